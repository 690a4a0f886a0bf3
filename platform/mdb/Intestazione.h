#pragma once
// Page 0 of a Jet file: its check and its access code. The page is
// obfuscated from 0x18 by RC4 with a fixed key; the code lies at 0x42 (20
// bytes in Jet 3, 40 bytes UTF-16 in Jet 4), and in Jet 4 each byte is
// further XORed with the four bytes (little-endian) of the integer part of
// the creation date kept at 0x72.

#include <QByteArray>
#include <QString>

namespace mdb {

constexpr int kPaginaJet3 = 2048;
constexpr int kPaginaJet4 = 4096;
constexpr int kInizioRc4 = 0x18;
constexpr int kOffsetCodice = 0x42;
constexpr int kOffsetCreazione = 0x72;

// RC4 with the page's fixed key over the obfuscated part of page 0, in
// place (the same step hides and shows it).
void OffuscaPagina0(QByteArray& pagina0, bool jet4);

// The mask of a Jet 4 code: the creation date's integer part, 4 bytes.
QByteArray MascheraCodice(double dataCreazione);

// The page size of a file whose first bytes are these, 0 when they are not
// a Jet 3 or Jet 4 database header.
int DimensionePagina(const QByteArray& inizio);

// The access code held by a (still obfuscated) page 0, "" when none.
QString CodicePagina0(QByteArray pagina0);

}  // namespace mdb
