#pragma once
// Helpers of the start-up and open-archive tests: archives in folders of
// their own, values of closed archives, the reorganisation windows seen.

#include <QObject>
#include <QString>
#include <QVariant>

namespace zoqtest {

// A copy of the master archive as `nome` in a new folder of the test folder.
QString NuovoArchivio(const QString& nome = QStringLiteral("Casa.zoq"));
// Runs SQL on a closed archive; one value of a closed archive.
void EseguiSu(const QString& percorso, const QString& sql, const QVariantList& valori = {});
QVariant ValoreDi(const QString& percorso, const QString& sql);
QVariant CfgDi(const QString& percorso, const QString& dsc, const char* campo = "nVal");
qint64 Inode(const QString& percorso);
// ManArcConfig as the opening tests start it: the shipped extensions, the
// manager shown, no compaction by count.
void ManArcDiProva();

// Counts the showings of the reorganisation's progress window while it lives.
class Riorganizzazioni : public QObject {
public:
    Riorganizzazioni();
    ~Riorganizzazioni() override;
    int Viste = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace zoqtest
