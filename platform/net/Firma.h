#pragma once
// The publisher's signature: Ed25519 (libsodium's crypto_sign_detached) of
// a few bytes, the 64-byte signature given beside them, the 32-byte public
// key given as 64 hex characters.

#include <QByteArrayView>
#include <QString>

namespace net {

// True only when firma holds exactly the 64 bytes that sign dati under the
// key; a key that is not 64 hex characters counts as no.
bool FirmaValida(QByteArrayView dati, QByteArrayView firma, const QString& chiaveHex);

// The public key of a key file: its first line, blanks around ignored; ""
// when the file cannot be read.
QString LeggiChiavePubblica(const QString& fileChiave);

}  // namespace net
