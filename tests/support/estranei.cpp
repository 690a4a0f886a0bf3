#include "tests/support/estranei.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <atomic>

#include "platform/jet/jet.h"
#include "tests/support/ambiente.h"

namespace zoqtest {

namespace {

const char* Istruzioni(const QString& caso) {
    if (caso == QLatin1String("tabella da una select"))
        return "CREATE TABLE zz(x); PRAGMA writable_schema=ON; "
               "UPDATE sqlite_master SET sql='CREATE TABLE zz AS SELECT 1' WHERE name='zz';";
    if (caso == QLatin1String("T_Mov vista su FTS3"))
        return "DROP TABLE T_Mov; CREATE VIRTUAL TABLE testi USING fts3(x); "
               "CREATE VIEW T_Mov AS SELECT * FROM testi;";
    if (caso == QLatin1String("trigger"))
        return "CREATE TRIGGER scatta AFTER INSERT ON T_Note BEGIN SELECT 1; END;";
    qFatal("unknown case %s", qPrintable(caso));
}

}  // namespace

QStringList CasiEstranei() {
    return {QStringLiteral("tabella da una select"), QStringLiteral("T_Mov vista su FTS3"),
            QStringLiteral("trigger")};
}

QString ArchivioEstraneo(const QString& caso, const QString& nome, const QString& codice) {
    static std::atomic<int> n{0};
    const QString cartella = CartellaProva() + QStringLiteral("estraneo%1/").arg(++n);
    QDir().mkpath(cartella);
    const QString p = cartella + nome;
    QFile::copy(CartellaProgramma() + "master.db", p);
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!codice.isEmpty()) {
        jet::DatabasePtr db = jet::OpenDatabase(p, true);
        db->NewPassword(QString(), codice);
        db->Close();
    }
    const QString chiave = codice.isEmpty() ? QString() : "PRAGMA key='" + codice + "'; ";
    QProcess tool;
    tool.start(QStringLiteral("sqlcipher"), {p, chiave + QString::fromLatin1(Istruzioni(caso))});
    if (!tool.waitForFinished() || tool.exitCode() != 0)
        qFatal("sqlcipher: %s", tool.readAllStandardError().constData());
    return p;
}

}  // namespace zoqtest
