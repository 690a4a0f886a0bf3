/*
 * Looks up single values in INI-style text files and returns them as text or as a 32-bit integer.
 * Both public functions go through valore, which keeps one parsed table for each path in a static
 * map and parses again when CopiaFile reports a change. The map has no lock, so calls must not
 * overlap between threads.
 */
#include "platform/win/FileIni.h"

#include <QHash>
#include <optional>

#include "platform/win/LetturaImpostazioni.h"

namespace win {

namespace {

QString indice(QStringView nome) { return nome.trimmed().toString().toCaseFolded(); }

// Section → key → value, the first of each as a search from the top finds it.
using Valori = QHash<QString, QHash<QString, QString>>;

// Keys that come before the first section header are dropped. A header that appears twice reopens
// the same table, so its later keys join the earlier ones.
Valori analizza(const QByteArray& dati) {
    Valori v;
    QString testo = QString::fromUtf8(dati);
    if (testo.startsWith(QChar(0xFEFF))) testo.remove(0, 1);
    QHash<QString, QString>* sezione = nullptr;
    for (QStringView riga : QStringView(testo).split(QLatin1Char('\n'))) {
        riga = riga.trimmed();
        if (riga.isEmpty() || riga.startsWith(QLatin1Char(';'))) continue;
        if (riga.startsWith(QLatin1Char('['))) {
            const auto fine = riga.indexOf(QLatin1Char(']'));
            // For "[Rete]" fine is 5, and mid(1, 4) gives "Rete"; without a "]" the rest of the
            // line is the name. The pointer stays valid because v gains entries only here, where
            // it is set anew.
            sezione = &v[indice(fine < 0 ? riga.mid(1) : riga.mid(1, fine - 1))];
            continue;
        }
        const auto uguale = riga.indexOf(QLatin1Char('='));
        if (!sezione || uguale < 0) continue;
        const QString chiave = indice(riga.left(uguale));
        // QHash::insert would replace the earlier value, so the check is what makes the first one
        // win.
        if (!sezione->contains(chiave))
            sezione->insert(chiave, riga.mid(uguale + 1).trimmed().toString());
    }
    return v;
}

struct Copia {
    CopiaFile file;
    Valori valori;
};

std::optional<QString> valore(const QString& file, const QString& sezione, const QString& chiave) {
    if (file.isEmpty()) return std::nullopt;
    static QHash<QString, Copia> copie;
    std::optional<QString> v;
    {
        Copia& c = copie[file];
        if (c.file.Aggiorna(file))
            c.valori = c.file.Esito() == EsitoLettura::Letto ? analizza(c.file.Dati()) : Valori();
        const auto s = c.valori.constFind(indice(sezione));
        if (s != c.valori.cend()) {
            const auto k = s->constFind(indice(chiave));
            if (k != s->cend()) v = *k;
        }
    }
    // The value has been copied out and the reference into copie is gone by now, so a lookup made
    // during this call may grow the map.
    AvvisaFileFuoriLimite();
    return v;
}

}  // namespace

QString IniTesto(const QString& file, const QString& sezione, const QString& chiave,
                 const QString& predefinito, int dimensione) {
    const QString v = valore(file, sezione, chiave).value_or(predefinito);
    // A size of 10 leaves at most 9 characters; zero or less gives an empty text.
    return dimensione > 0 ? v.left(dimensione - 1) : QString();
}

qint32 IniIntero(const QString& file, const QString& sezione, const QString& chiave,
                 qint32 predefinito) {
    const auto v = valore(file, sezione, chiave);
    if (!v) return predefinito;
    qsizetype i = 0;
    bool negativo = false;
    if (i < v->size() && ((*v)[i] == '-' || (*v)[i] == '+')) negativo = (*v)[i++] == '-';
    const qsizetype cifre = i;
    qint64 n = 0;
    for (; i < v->size() && (*v)[i] >= '0' && (*v)[i] <= '9'; ++i) {
        n = n * 10 + ((*v)[i].unicode() - '0');
        // Checked at each digit, so n cannot overflow however long the value is. The bound is one
        // above the largest qint32 to let -2147483648 through; the check after the sign refuses
        // +2147483648.
        if (n > 2147483648LL) return predefinito;
    }
    // A sign alone, or no digit at all, is not a number.
    if (i == cifre) return predefinito;
    if (negativo) n = -n;
    if (n > 2147483647LL) return predefinito;
    return static_cast<qint32>(n);
}

}  // namespace win
