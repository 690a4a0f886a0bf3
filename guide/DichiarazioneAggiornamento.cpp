/*
 * Checks the signed statement of an update and then a file against it. LeggiDichiarazione cuts the
 * signature line off the raw bytes, verifies it and only then parses the fields, so no unsigned
 * value gets into the result. FileDichiarato takes that result and compares size and hash.
 * ConfrontaVersioni orders versions and also serves the reader as their syntax check, while
 * TestoDichiarazione goes the other way, from the fields to the text to be signed.
 */
#include "guide/DichiarazioneAggiornamento.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QStringList>

#include "platform/net/Firma.h"

namespace {

// The numbers of a version, empty when it is none: digits (at most 9 each)
// joined by single dots.
QList<int> Numeri(const QString& versione) {
    QList<int> n;
    for (const QString& parte : versione.split(u'.')) {
        // Nine digits cannot overflow toInt (999999999 fits an int); an empty part comes from "",
        // "5..1" or a final dot.
        if (parte.isEmpty() || parte.size() > 9) return {};
        for (QChar c : parte)
            if (c < u'0' || c > u'9') return {};
        n << parte.toInt();
    }
    return n;
}

bool Esadecimale(const QByteArray& t, qsizetype lunghezza) {
    if (t.size() != lunghezza) return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

}  // namespace

// Missing numbers count as 0 and leading zeros drop out: "5.18" becomes 5, 18, 0, so it is older
// than "05.18.01" and the same as "5.18.0".
std::optional<int> ConfrontaVersioni(const QString& a, const QString& b) {
    QList<int> x = Numeri(a), y = Numeri(b);
    if (x.isEmpty() || y.isEmpty()) return std::nullopt;
    while (x.size() < y.size()) x << 0;
    while (y.size() < x.size()) y << 0;
    for (qsizetype i = 0; i < x.size(); ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

QByteArray TestoDichiarazione(const DichiarazioneAggiornamento& d) {
    QByteArray t = "Prodotto=" + d.Prodotto.toUtf8() + "\nVersione=" + d.Versione.toUtf8() + "\n";
    if (!d.AmmessaDalla.isEmpty()) t += "AmmessaDalla=" + d.AmmessaDalla.toUtf8() + "\n";
    t += "File=" + d.File.toUtf8() + "\nDimensione=" + QByteArray::number(d.Dimensione) +
         "\nSHA256=" + d.Sha256.toHex() + "\n";
    return t;
}

std::optional<DichiarazioneAggiornamento> LeggiDichiarazione(const QString& file,
                                                             const QString& chiaveHex) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Asking for one byte past the limit tells a longer file from one of exactly 4096 bytes.
    const QByteArray testo = f.read(kMassimoDichiarazione + 1);
    if (testo.size() > kMassimoDichiarazione) return std::nullopt;
    // The signature's line, the last; what comes before it is signed.
    const qsizetype inizio = testo.lastIndexOf("\nFirma=");
    if (inizio < 0) return std::nullopt;
    // The LF before "Firma=" belongs to the signed bytes, hence + 1; the + 7 below skips that LF
    // and "Firma=".
    const QByteArray firmato = testo.left(inizio + 1);
    QByteArray firma = testo.mid(inizio + 7);
    if (firma.endsWith('\n')) firma.chop(1);
    if (firma.endsWith('\r')) firma.chop(1);
    // QByteArray::fromHex skips characters that are not hex digits, so length and digits are
    // checked first.
    if (!Esadecimale(firma, 128) ||
        !net::FirmaValida(firmato, QByteArray::fromHex(firma), chiaveHex))
        return std::nullopt;

    DichiarazioneAggiornamento d;
    QSet<QByteArray> viste;
    QList<QByteArray> righe = firmato.split('\n');
    righe.removeLast();  // after the last LF
    for (QByteArray riga : righe) {
        if (riga.endsWith('\r')) riga.chop(1);
        const qsizetype uguale = riga.indexOf('=');
        // Refuses a line without "=" (-1) as well as one with an empty key (0).
        if (uguale <= 0) return std::nullopt;
        const QByteArray chiave = riga.left(uguale);
        const QByteArray valore = riga.mid(uguale + 1);
        if (viste.contains(chiave)) return std::nullopt;
        viste.insert(chiave);
        const QString testoValore = QString::fromUtf8(valore);
        if (chiave == "Prodotto") {
            d.Prodotto = testoValore;
        } else if (chiave == "Versione") {
            d.Versione = testoValore;
        } else if (chiave == "AmmessaDalla") {
            d.AmmessaDalla = testoValore;
        } else if (chiave == "File") {
            d.File = testoValore;
        } else if (chiave == "Dimensione") {
            // At most 15 digits stay well inside qint64, and the loop refuses signs and blanks.
            if (valore.isEmpty() || valore.size() > 15) return std::nullopt;
            for (char c : valore)
                if (c < '0' || c > '9') return std::nullopt;
            d.Dimensione = valore.toLongLong();
            if (d.Dimensione <= 0) return std::nullopt;
        } else if (chiave == "SHA256") {
            if (!Esadecimale(valore, 64)) return std::nullopt;
            d.Sha256 = QByteArray::fromHex(valore);
        } else {
            return std::nullopt;
        }
    }
    for (const char* richiesta : {"Prodotto", "Versione", "File", "Dimensione", "SHA256"})
        if (!viste.contains(richiesta)) return std::nullopt;
    // A version compared with itself gives 0 when well formed and nullopt when not, so this tests
    // only the form. An AmmessaDalla line that is present but empty is refused too.
    if (d.Prodotto.isEmpty() || !ConfrontaVersioni(d.Versione, d.Versione) ||
        (viste.contains("AmmessaDalla") && !ConfrontaVersioni(d.AmmessaDalla, d.AmmessaDalla)) ||
        d.File.isEmpty() || d.File.contains(u'/') || d.File.contains(u'\\'))
        return std::nullopt;
    return d;
}

bool FileDichiarato(const QString& file, const DichiarazioneAggiornamento& d) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() != d.Dimensione) return false;
    QCryptographicHash h(QCryptographicHash::Sha256);
    // The position after hashing shows how far the file was read, so one whose length changed
    // since the size check fails.
    if (!h.addData(&f) || f.pos() != d.Dimensione) return false;
    return h.result() == d.Sha256;
}
