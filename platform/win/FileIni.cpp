#include "platform/win/FileIni.h"

#include <QFile>
#include <optional>

namespace win {

namespace {

std::optional<QString> valore(const QString& file, const QString& sezione, const QString& chiave) {
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    QString testo = QString::fromUtf8(f.readAll());
    if (testo.startsWith(QChar(0xFEFF))) testo.remove(0, 1);
    const QString s = sezione.trimmed();
    const QString k = chiave.trimmed();
    bool dentro = false;
    for (QStringView riga : QStringView(testo).split(QLatin1Char('\n'))) {
        riga = riga.trimmed();
        if (riga.isEmpty() || riga.startsWith(QLatin1Char(';'))) continue;
        if (riga.startsWith(QLatin1Char('['))) {
            const auto fine = riga.indexOf(QLatin1Char(']'));
            const QStringView nome = fine < 0 ? riga.mid(1) : riga.mid(1, fine - 1);
            dentro = nome.trimmed().compare(s, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!dentro) continue;
        const auto uguale = riga.indexOf(QLatin1Char('='));
        if (uguale < 0) continue;
        if (riga.left(uguale).trimmed().compare(k, Qt::CaseInsensitive) == 0)
            return riga.mid(uguale + 1).trimmed().toString();
    }
    return std::nullopt;
}

}  // namespace

QString IniTesto(const QString& file, const QString& sezione, const QString& chiave,
                 const QString& predefinito, int dimensione) {
    const QString v = valore(file, sezione, chiave).value_or(predefinito);
    return dimensione > 0 ? v.left(dimensione - 1) : QString();
}

qint32 IniIntero(const QString& file, const QString& sezione, const QString& chiave,
                 qint32 predefinito) {
    const auto v = valore(file, sezione, chiave);
    if (!v || v->isEmpty()) return predefinito;
    int i = 0;
    bool negativo = false;
    if (i < v->size() && ((*v)[i] == '-' || (*v)[i] == '+')) negativo = (*v)[i++] == '-';
    qint64 n = 0;
    for (; i < v->size() && (*v)[i] >= '0' && (*v)[i] <= '9'; ++i) {
        n = n * 10 + ((*v)[i].unicode() - '0');
        if (n > 2147483648LL) n = 2147483648LL;
    }
    if (negativo) n = -n;
    if (n > 2147483647LL) n = 2147483647LL;
    return static_cast<qint32>(n);
}

}  // namespace win
