#pragma once
// Whether the rollback journal a dead writer left beside an archive belongs
// to the archive as it now is, judged before the engine rolls anything of it
// back. The engine replays any journal it finds under the archive's name:
// one left by a crash beside a file that a copy has since replaced would
// write that other state's pages into the copy (and, beside a coded
// archive, the other file's first page over this one's salt).
//
// The journal is read as the engine reads it: its header (its page size,
// the archive's size in pages when the write began), then its records
// segment by segment, each checked by its checksum, up to the first that
// the engine would not replay. It belongs when:
// - its page size is the archive's;
// - when it holds the first page as it was (a write that changed it):
//   that image is of this archive (for a coded one: the same salt, and it
//   decrypts under the archive's key) and its change counter is the
//   file's (the write had not yet written its first page) or one less
//   (it had: the engine adds one whenever it writes the first page);
// - when it does not (the first page was never changed, so the file's is
//   the one the write began from): the file's first page gives the size in
//   pages that the journal recorded, and, for a coded archive, the pages
//   it holds decrypt under the archive's key.
// A coded archive's first page needs its code: without it the journal can
// only be told foreign (another salt), never to belong. Under a code the
// file's first page does not read with, it waits for the right code,
// unless the journal's image of that page reads (the same archive, whose
// first page the write that died left half written): it belongs.

#include <QtGlobal>
#include <functional>

namespace jet::giornale {

enum class Verdetto { Appartiene, Estraneo, AttendeCodice };

// Reads n bytes at a position of a file: false when they are not all there.
using Leggi = std::function<bool(qint64 posizione, unsigned char* dati, int n)>;
// A coded page (of the format's size) decrypted in place as the archive's
// page pgno: false when it does not authenticate under the archive's key.
using Decifra = std::function<bool(unsigned char* pagina, quint32 pgno)>;

struct Esame {
    Leggi archivio;
    qint64 dimensioneArchivio = 0;
    Leggi giornale;
    qint64 dimensioneGiornale = 0;
    bool cifrato = false;
    Decifra decifra;  // a coded archive given its code; empty otherwise
};

Verdetto Giudica(const Esame& e);

}  // namespace jet::giornale
