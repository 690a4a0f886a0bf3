#pragma once
// The publisher's signature of a downloaded file: Ed25519ph (libsodium's
// multi-part signature), the file read in pieces, the 64-byte signature
// from its own file, the 32-byte public key given as 64 hex characters.

#include <QString>

namespace net {

// True only when the signature file holds exactly 64 bytes that sign the
// file's bytes under the key; any failure to read counts as no.
bool FirmaValida(const QString& file, const QString& fileFirma, const QString& chiaveHex);

// The public key of a key file: its first line, blanks around ignored; ""
// when the file cannot be read.
QString LeggiChiavePubblica(const QString& fileChiave);

}  // namespace net
