/*
 * Verifies detached Ed25519 signatures with libsodium and reads the hex key from a file, leaving
 * the key's form to be judged at verification.
 */
#include "platform/net/Firma.h"

#include <QFile>
#include <sodium.h>

namespace net {

bool FirmaValida(QByteArrayView dati, QByteArrayView firma, const QString& chiaveHex) {
    // sodium_init gives 1 when already initialised, so repeated calls pass.
    if (sodium_init() < 0) return false;
    unsigned char chiave[crypto_sign_PUBLICKEYBYTES];
    const QByteArray hex = chiaveHex.trimmed().toLatin1();
    size_t letti = 0;
    if (hex.size() != 2 * crypto_sign_PUBLICKEYBYTES ||
        sodium_hex2bin(chiave, sizeof chiave, hex.constData(), size_t(hex.size()), nullptr,
                       &letti, nullptr) != 0 ||
        letti != sizeof chiave)
        return false;
    // The verify call takes no signature length and would read 64 bytes even from a shorter view.
    if (firma.size() != crypto_sign_BYTES) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(firma.data()),
                                       reinterpret_cast<const unsigned char*>(dati.data()),
                                       quint64(dati.size()), chiave) == 0;
}

QString LeggiChiavePubblica(const QString& fileChiave) {
    QFile f(fileChiave);
    // An empty key fails the 64-digit check in FirmaValida.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(f.readLine(256)).trimmed();
}

}  // namespace net
