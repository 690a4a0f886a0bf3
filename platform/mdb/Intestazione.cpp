#include "platform/mdb/Intestazione.h"

#include <QtEndian>
#include <cmath>

namespace mdb {

namespace {

// RC4 over buf with a 4-byte key.
void Rc4(unsigned char* buf, int n, const unsigned char chiave[4]) {
    // The state is rebuilt on each call, so a second run produces the same stream and undoes the
    // first.
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + chiave[i % 4]) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int k = 0, i = 0, j = 0; k < n; ++k) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        buf[k] ^= s[(s[i] + s[j]) & 0xff];
    }
}

}  // namespace

void OffuscaPagina0(QByteArray& pagina0, bool jet4) {
    const int n = jet4 ? 128 : 126;
    // Jet 4 needs 24 + 128 = 152 bytes; a shorter page is left unchanged.
    if (pagina0.size() < kInizioRc4 + n) return;
    const unsigned char chiave[4] = {0xc7, 0xda, 0x39, 0x6b};  // 0x6b39dac7, little-endian
    Rc4(reinterpret_cast<unsigned char*>(pagina0.data()) + kInizioRc4, n, chiave);
}

QByteArray MascheraCodice(double dataCreazione) {
    const double intera = std::trunc(dataCreazione);
    // Not-a-number and out-of-range dates give 0, as converting them would be undefined. A date of
    // 36526.75 gives 36526, bytes AE 8E 00 00.
    const qint32 n = (intera >= -2147483648.0 && intera <= 2147483647.0) ? qint32(intera) : 0;
    QByteArray m(4, '\0');
    qToLittleEndian(n, m.data());
    return m;
}

int DimensionePagina(const QByteArray& inizio) {
    if (inizio.size() < 0x18) return 0;
    if (inizio.at(0) != 0) return 0;
    if (inizio.mid(4, 15) != QByteArray("Standard Jet DB")) return 0;
    const quint32 versione = qFromLittleEndian<quint32>(inizio.constData() + 0x14);
    if (versione == 0) return kPaginaJet3;
    if (versione == 1) return kPaginaJet4;
    return 0;
}

QString CodicePagina0(QByteArray pagina0) {
    const int pagina = DimensionePagina(pagina0);
    if (pagina == 0) return QString();
    const bool jet4 = pagina == kPaginaJet4;
    OffuscaPagina0(pagina0, jet4);
    if (!jet4) {
        QByteArray b = pagina0.mid(kOffsetCodice, 20);
        const int fine = b.indexOf('\0');
        if (fine >= 0) b.truncate(fine);
        return QString::fromLatin1(b);
    }
    QByteArray b = pagina0.mid(kOffsetCodice, 40);
    const QByteArray m =
        MascheraCodice(qFromLittleEndian<double>(pagina0.constData() + kOffsetCreazione));
    // With that mask, the first UTF-16 unit is XORed with 0x8EAE, the second with 0, and so on in
    // turn.
    for (int i = 0; i < b.size(); ++i) b[i] = char(b[i] ^ m[i % 4]);
    QString codice;
    for (int i = 0; i + 1 < b.size(); i += 2) {
        const char16_t c = qFromLittleEndian<quint16>(b.constData() + i);
        if (c == 0) break;
        codice += QChar(c);
    }
    return codice;
}

}  // namespace mdb
