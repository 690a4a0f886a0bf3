#include "platform/net/Firma.h"

#include <QFile>
#include <sodium.h>

namespace net {

bool FirmaValida(const QString& file, const QString& fileFirma, const QString& chiaveHex) {
    if (sodium_init() < 0) return false;
    unsigned char chiave[crypto_sign_PUBLICKEYBYTES];
    const QByteArray hex = chiaveHex.trimmed().toLatin1();
    size_t letti = 0;
    if (hex.size() != 2 * crypto_sign_PUBLICKEYBYTES ||
        sodium_hex2bin(chiave, sizeof chiave, hex.constData(), size_t(hex.size()), nullptr,
                       &letti, nullptr) != 0 ||
        letti != sizeof chiave)
        return false;

    QFile f(fileFirma);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray firma = f.read(crypto_sign_BYTES + 1);
    f.close();
    if (firma.size() != crypto_sign_BYTES) return false;

    QFile dati(file);
    if (!dati.open(QIODevice::ReadOnly)) return false;
    crypto_sign_state stato;
    crypto_sign_init(&stato);
    QByteArray pezzo(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = dati.read(pezzo.data(), pezzo.size());
        if (n < 0) return false;
        if (n == 0) break;
        crypto_sign_update(&stato, reinterpret_cast<const unsigned char*>(pezzo.constData()),
                           quint64(n));
    }
    return crypto_sign_final_verify(&stato,
                                    reinterpret_cast<const unsigned char*>(firma.constData()),
                                    chiave) == 0;
}

QString LeggiChiavePubblica(const QString& fileChiave) {
    QFile f(fileChiave);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(f.readLine(256)).trimmed();
}

}  // namespace net
