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
//
// The journals of our own VFS carry a tie to the file as it was when their
// transaction began, in the padding of their first header, which the
// engine writes as zeros and never reads: a digest of the file's first page
// as it lay on the disk, and the mark the transaction gives that page (its
// user_version, a new random number for every write transaction of ours,
// so that no two states of an archive written by us share their first
// page). Such a journal belongs when the file's first page is still the one
// it began from, or is the one its commit wrote (its mark, its change
// counter the start's or one more). One without a tie and without the
// first page (another program's, an earlier build's) can be told foreign
// by its page count, never to belong: the user is asked (Incerto).

#include <QtGlobal>
#include <functional>

namespace jet::giornale {

enum class Verdetto { Appartiene, Estraneo, AttendeCodice, Incerto };

// The tie, in the first header of a journal.
constexpr int kInizioLegame = 28;  // after the header's own fields
constexpr int kLegame = 28;        // its magic, the mark, the digest
constexpr int kImpronta = 16;

// Whether the n bytes written at a journal's start are its first header as
// the engine writes it (its fields, the padding still zeros), room for the
// tie included; its page size then.
bool IntestazioneDaLegare(const unsigned char* h, int n, quint32* pagina);
// The digest of a file's first page as it lies on the disk.
void Impronta(const unsigned char* pagina, int n, unsigned char* impronta);
// The tie written into that header.
void ScriviLegame(unsigned char* h, quint32 marca, const unsigned char* impronta);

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
