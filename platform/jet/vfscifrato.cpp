// The layer's VFS (platform/jet/motore.h): coded archives' pages encrypted on
// their way to the disk and decrypted on their way back, in the engine's own
// reads and writes of the database file and of its rollback journal.
//
// The database file. The engine reads and writes whole pages, and reads
// parts of page 1 (its header, its change counter): a part is read as the
// whole page, decrypted aside. A page whose HMAC does not match reads as a
// page of zeros when it is read from the file's start (page 1, at the page
// size the engine assumes until page 1 has told it the real one: the engine
// then tells "not a database", the answer to a wrong code) or when the file
// holds only zeros there past the pages page 1 counts (a page never
// written, as the format has it), and as damaged (SQLITE_CORRUPT)
// otherwise: a page of zeros among the archive's own is a page lost. Pages
// the engine reads one after the other are read from the disk many at a
// time and decrypted by a thread of their own (pagineavanti.h), each
// authenticated before the engine has it.
//
// Every archive, plain or coded. A read the disk fails is marked on the
// file (LetturaFallita), and told to the engine as a failed read, never as
// the damage it makes of the system's EIO (SQLITE_IOERR_CORRUPTFS). No file
// is memory-mapped (a failing disk would then kill the program) and none
// runs in the write-ahead mode: its "-wal" file, which would take the
// pages in clear, and the shared memory beside it are refused, and so is
// the pragma that switches to it. A journal of a dead writer is replayed
// only when it belongs to the file as it now is (giornale.h): otherwise its
// opening is refused (SQLITE_CANTOPEN), and a handle that was told so sets
// it aside under a name of its own first. Every journal written here
// carries, in the padding of its first header, the tie to the file as it
// was when its transaction began (the digest of the file's first page, and
// the mark the handle's transaction gives that page: NuovaMarca).
//
// The rollback journal. Each of its records is the page number (4 bytes), the
// page as it was, and a checksum of the page (4 bytes) that the engine
// computes over what it wrote. The page is encrypted as the database's page
// of that number (a new vector): the journal holds what the file held, and
// the checksum is corrected to cover the encrypted bytes, as the format has
// it. A page the engine journals as it was read lately (the same bytes in
// clear) is journaled as the disk holds it, which is such an encryption
// already, rather than encrypted anew. The engine writes a record in three
// writes; it goes to the disk in one, before anything else is done with the
// journal or the database file. So a handle without the code rolls a
// journal back byte for byte, and the sqlcipher tool's journals roll back
// here. Reading, the engine gets the page decrypted and its checksum
// corrected back; a record that does not decrypt is a read error
// (SQLITE_IOERR_DATA): the journal stays, and nothing of it is written into
// the file under another code.

#include <errno.h>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include "platform/FileSostitutivo.h"
#include "platform/jet/cifrario.h"
#include "platform/jet/giornale.h"
#include "platform/jet/jet.h"
#include "platform/jet/motore.h"
#include "platform/jet/pagineavanti.h"
#include "platform/jet/vfsinoltro.h"

namespace jet {

namespace {

using cifra::kPagina;

// File controls of a database file: its access code (Codice*); whether it
// sets aside a journal that does not belong to it, and what it does with
// one whose belonging cannot be told (TrattaIncerto*); what became of
// the last journal refused and of its reads (EsitoVfs*); the mark of the
// write transaction it begins (quint32*, out).
constexpr int kFcntlCodice = 0x7a6f7101;
constexpr int kFcntlAccantona = 0x7a6f7102;
constexpr int kFcntlEsito = 0x7a6f7103;
constexpr int kFcntlMarca = 0x7a6f7104;

struct Codice {
    const char* testo;
    int n;
    bool nuovo;  // out: the file was empty
};

// A page read lately on its own, as the disk has it and in clear; kLette
// of them, page pgno in place pgno % kLette.
struct Letta {
    quint32 pgno = 0;  // 0: none
    unsigned char cifrata[kPagina];
    unsigned char chiara[kPagina];
};
constexpr int kLette = 64;

// The pages of a copy the engine writes into a private file (AperturaAttesa)
// gathered into runs: consecutive pages encrypted into one buffer and
// written in one call when the run breaks, when it is full, or before
// anything else is done with the file (a page a call was most of a coded
// copy's time in the kernel). A run written after the engine's last write
// may fail where the engine no longer hears of it (at its closing): the
// first failure is kept, fails every later write of the file and is handed
// to FineAperturaAttesa when the file closes.
struct Fila {
    // 64 KB a call: the engine's own VFS writes less than 128 KB in one
    // (it masks a larger count to 17 bits).
    static constexpr int kPagine = 64;
    unsigned char dati[kPagine * kPagina];
    sqlite3_int64 da = 0;  // where the run begins in the file
    int pagine = 0;        // the pages it holds
    int fallita = SQLITE_OK;
    int errore = 0;  // the system's errno of that failure
};

// The cipher of a coded database file, a page's room, and the pages its
// first page counts (0 until it is read, or when its writer kept no count).
// The pages read ahead hold only while the file's lock does (no other
// writer can change them then).
struct Stato {
    cifra::Cifrario cifrario;
    unsigned char pagina[kPagina];
    quint32 pagine = 0;
    std::unique_ptr<PagineAvanti> avanti;  // made at the first pass
    std::unique_ptr<Letta[]> lette;        // made at the first page read
    std::unique_ptr<Fila> fila;            // a copy's pages in runs
    quint32 ultima = 0;                    // the page read last
    int blocco = SQLITE_LOCK_NONE;         // the file's lock
    ~Stato() {
        avanti.reset();
        OPENSSL_cleanse(pagina, sizeof pagina);
        if (lette) OPENSSL_cleanse(lette.get(), sizeof(Letta) * kLette);
    }
    // The pages read ahead and read lately dropped.
    void Lascia() {
        if (avanti) avanti->Lascia();
        if (lette)
            for (int i = 0; i < kLette; ++i) lette[i].pgno = 0;
    }
};

struct File;

// What a database file's handle keeps of its journal and its reads.
struct Vigilanza {
    std::string giornale;  // its journal's name
    File* aperto = nullptr;  // its journal while open
    bool accantona = false;
    TrattaIncerto incerto = TrattaIncerto::Rifiuta;
    quint32 marca = 0;  // the mark of the write transaction begun, for its journal
    EsitoVfs esito;
};

struct File {
    sqlite3_file base;
    sqlite3_file* sotto;  // the file of the VFS below, allocated apart
    sqlite3_vfs* vfs;     // that VFS
    bool database;
    Stato* stato;       // a database file given a code
    Vigilanza* vigila;  // a database file's
    File* db;           // a journal's database file
    // A journal's records as the engine goes through them: where the last
    // page number was written or read (-1: none just before), and the
    // checksum to correct next (where, and by how much).
    sqlite3_int64 numeroDa;
    quint32 numero;
    sqlite3_int64 sommaDa;
    quint32 correzione;
    // A coded journal's record (page number, page, checksum) as the engine
    // writes it in three writes: kept here from the page number on and
    // written in one when its checksum comes; whatever else the engine
    // does with the journal, or with its database file, writes it first.
    unsigned char* record;
    sqlite3_int64 recordDa;  // where it goes
    int recordN;             // the bytes it holds (0: none waits)
};

// A journal's record: the page number, the page, its checksum.
constexpr int kRecord = 4 + kPagina + 4;

sqlite3_vfs* vfsIniziale = nullptr;  // the default one when ours was registered
sqlite3_vfs* nostro = nullptr;       // ours, once registered

// The VFS below ours for a file opened now.
sqlite3_vfs* Sotto() {
    sqlite3_vfs* d = sqlite3_vfs_find(nullptr);
    return d && d != nostro ? d : vfsIniziale;
}

File* F(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* S(sqlite3_file* f) { return F(f)->sotto; }

Stato* StatoDi(File* f) { return f->database ? f->stato : (f->db ? f->db->stato : nullptr); }

quint32 Intero32(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}

void Scrivi32(unsigned char* b, quint32 v) {
    b[0] = quint8(v >> 24);
    b[1] = quint8(v >> 16);
    b[2] = quint8(v >> 8);
    b[3] = quint8(v);
}

// The bytes of a page the engine's journal checksum adds up.
quint32 Campioni(const unsigned char* pagina) {
    quint32 s = 0;
    for (int i = kPagina - 200; i > 0; i -= 200) s += pagina[i];
    return s;
}

bool SoloZeri(const unsigned char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

quint32 Be32(const unsigned char* p) { return Intero32(p); }

// The pages a clear first page counts, when its writer kept the count.
quint32 PagineContate(const unsigned char* primaPagina) {
    return Be32(primaPagina + 24) == Be32(primaPagina + 92) ? Be32(primaPagina + 28) : 0;
}

// A read of the file (or of its journal) the disk failed, marked on the
// database file and given to the engine as the failed read it is.
int Letto(File* f, int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ) return rc;
    File* db = f->database ? f : f->db;
    if (db && db->vigila) db->vigila->esito.letturaFallita = true;
    return rc == SQLITE_IOERR_CORRUPTFS ? SQLITE_IOERR_READ : rc;
}

// The engine's journal header begins with these bytes: never a page image.
bool IntestazioneGiornale(const void* p) {
    static const unsigned char magia[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    return std::memcmp(p, magia, sizeof magia) == 0;
}

// --- the database file ---------------------------------------------------------

// Page pgno from the pages read ahead into b, or read ahead with the pages
// after it when it follows the page read last: Assente when neither.
PagineAvanti::Pagina LeggiAvanti(File* f, Stato* st, unsigned char* b, quint32 pgno) {
    sqlite3_file* s = f->sotto;
    const bool seguente =
        st->ultima != 0 && pgno == st->ultima + 1 && st->blocco >= SQLITE_LOCK_SHARED;
    st->ultima = pgno;
    PagineAvanti::Pagina p =
        st->avanti ? st->avanti->Prendi(s, pgno, b) : PagineAvanti::Pagina::Assente;
    if (p != PagineAvanti::Pagina::Assente || !seguente) return p;
    try {
        if (!st->avanti) st->avanti = std::make_unique<PagineAvanti>(st->cifrario);
    } catch (const std::bad_alloc&) {
        return p;  // the page's own read, as without the pages ahead
    }
    return st->avanti->LeggiDa(s, pgno) ? st->avanti->Prendi(s, pgno, b) : p;
}

// Page pgno read from the disk on its own and decrypted into b (a page's
// room), kept among those read lately (*chiara); b holds it as the disk has
// it when its HMAC does not match.
int LeggiEDecifra(File* f, Stato* st, unsigned char* b, quint32 pgno, bool* chiara) {
    sqlite3_file* s = f->sotto;
    if (!st->lette) st->lette.reset(new (std::nothrow) Letta[kLette]);
    Letta* l = st->lette ? &st->lette[pgno % kLette] : nullptr;
    unsigned char* letta = l ? l->cifrata : b;
    if (l) l->pgno = 0;
    const int rc =
        Letto(f, s->pMethods->xRead(s, letta, kPagina, sqlite3_int64(pgno - 1) * kPagina));
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    *chiara = rc == SQLITE_OK && st->cifrario.Decifra(letta, b, pgno);
    if (!l) return rc;
    if (!*chiara) {
        std::memcpy(b, l->cifrata, kPagina);
    } else {
        std::memcpy(l->chiara, b, kPagina);
        l->pgno = pgno;
    }
    return rc;
}

// Page pgno into b: decrypted (*chiara), or as the disk has it when its HMAC
// does not match.
int LeggiPagina(File* f, Stato* st, unsigned char* b, quint32 pgno, bool* chiara) {
    const PagineAvanti::Pagina p = LeggiAvanti(f, st, b, pgno);
    *chiara = p == PagineAvanti::Pagina::Chiara;
    if (p != PagineAvanti::Pagina::Assente) return SQLITE_OK;
    return LeggiEDecifra(f, st, b, pgno, chiara);
}

// The bytes that page pgno holding chiaro has on the disk when it was read
// lately (a copy of them: an encryption of chiaro for pgno), else nullptr.
const unsigned char* ComeSulDisco(Stato* st, quint32 pgno, const unsigned char* chiaro) {
    if (st->lette) {
        const Letta& l = st->lette[pgno % kLette];
        if (l.pgno == pgno && std::memcmp(l.chiara, chiaro, kPagina) == 0) return l.cifrata;
    }
    const unsigned char *cifrata = nullptr, *chiara = nullptr;
    if (st->avanti && st->avanti->Coppia(pgno, &cifrata, &chiara) &&
        std::memcmp(chiara, chiaro, kPagina) == 0)
        return cifrata;
    return nullptr;
}

void LasciaAvanti(File* f) {
    if (f->stato) f->stato->Lascia();
}

int LeggiDatabase(File* f, void* p, int n, sqlite3_int64 da) {
    Stato* st = f->stato;
    auto* uscita = static_cast<unsigned char*>(p);
    int esito = SQLITE_OK;
    for (sqlite3_int64 pos = da, fine = da + n; pos < fine;) {
        const sqlite3_int64 inizio = pos / kPagina * kPagina;
        const int dentro = int(pos - inizio);
        const int quanti = int(std::min<sqlite3_int64>(kPagina - dentro, fine - pos));
        const auto pgno = quint32(inizio / kPagina + 1);
        unsigned char* qui = uscita + (pos - da);
        // A whole page is decrypted where the engine wants it.
        unsigned char* b = quanti == kPagina ? qui : st->pagina;
        bool chiara = false;
        const int rc = LeggiPagina(f, st, b, pgno, &chiara);
        if (rc == SQLITE_IOERR_SHORT_READ) {
            std::memset(qui, 0, size_t(quanti));
            esito = rc;
        } else if (rc != SQLITE_OK) {
            return rc;
        } else {
            // A read from the file's start is the engine's page 1 at the
            // page size it assumes until page 1 tells it the real one.
            if (!chiara) {
                const bool maiScritta = st->pagine > 0 && pgno > st->pagine && SoloZeri(b, kPagina);
                if (da != 0 && !maiScritta) return SQLITE_CORRUPT;
                std::memset(b, 0, kPagina);
            } else if (pgno == 1) {
                st->pagine = PagineContate(b);
            }
            if (b != qui) std::memcpy(qui, b + dentro, size_t(quanti));
        }
        pos += quanti;
    }
    return esito;
}

// The run waiting in a copy written out. Its failure, kept, is told again
// with the system's errno it had, where the engine asks for it.
int Svuota(File* f) {
    Fila* l = f->database && f->stato ? f->stato->fila.get() : nullptr;
    if (!l) return SQLITE_OK;
    if (l->fallita == SQLITE_OK && l->pagine > 0) {
        sqlite3_file* s = f->sotto;
        const int n = l->pagine;
        l->pagine = 0;
        errno = 0;
        const int rc = s->pMethods->xWrite(s, l->dati, n * kPagina, l->da);
        if (rc != SQLITE_OK) {
            l->fallita = rc;
            l->errore = errno;
        }
    }
    if (l->fallita != SQLITE_OK) errno = l->errore;
    return l->fallita;
}

// Page pgno (chiaro) encrypted into the run of a copy, where the file has
// byte pos: after the run's pages when it goes on from them, else in a new
// run once the one waiting is written.
int Accoda(File* f, Fila* l, const unsigned char* chiaro, quint32 pgno, sqlite3_int64 pos) {
    const bool segue = pos == l->da + sqlite3_int64(l->pagine) * kPagina;
    if (l->pagine > 0 && (!segue || l->pagine == Fila::kPagine))
        if (const int rc = Svuota(f); rc != SQLITE_OK) return rc;
    if (l->pagine == 0) l->da = pos;
    if (!f->stato->cifrario.Cifra(chiaro, l->dati + l->pagine * kPagina, pgno)) {
        l->fallita = SQLITE_IOERR_WRITE;
        l->errore = 0;
        return l->fallita;
    }
    ++l->pagine;
    return SQLITE_OK;
}

int ScriviDatabase(File* f, const void* p, int n, sqlite3_int64 da) {
    sqlite3_file* s = f->sotto;
    Stato* st = f->stato;
    // The engine writes whole pages of the coded size only.
    if (da % kPagina != 0 || n % kPagina != 0) return SQLITE_IOERR_WRITE;
    if (st->fila && st->fila->fallita != SQLITE_OK) return Svuota(f);
    const auto* chiaro = static_cast<const unsigned char*>(p);
    for (int k = 0; k < n; k += kPagina) {
        const auto pgno = quint32((da + k) / kPagina + 1);
        // The page read ahead or lately is no longer the file's.
        if (st->avanti) st->avanti->Scritta(pgno);
        if (st->lette && st->lette[pgno % kLette].pgno == pgno) st->lette[pgno % kLette].pgno = 0;
        if (pgno == 1) st->pagine = PagineContate(chiaro + k);
        if (st->fila) {
            if (const int rc = Accoda(f, st->fila.get(), chiaro + k, pgno, da + k); rc != SQLITE_OK)
                return rc;
            continue;
        }
        if (!st->cifrario.Cifra(chiaro + k, st->pagina, pgno)) return SQLITE_IOERR_WRITE;
        const int rc = s->pMethods->xWrite(s, st->pagina, kPagina, da + k);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// A journal beside the file whose header is not cleared.
bool GiornaleDaRipristinare(const std::string& giornale) {
    const int fd = ::open(giornale.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char primo = 0;
    const bool caldo = ::pread(fd, &primo, 1, 0) == 1 && primo != 0;
    ::close(fd);
    return caldo;
}

int ImpostaChiave(File* f, Codice* c) {
    sqlite3_file* s = f->sotto;
    delete f->stato;
    f->stato = nullptr;
    sqlite3_int64 dimensione = 0;
    int rc = s->pMethods->xFileSize(s, &dimensione);
    if (rc != SQLITE_OK) return rc;
    c->nuovo = dimensione == 0;
    if (c->n == 0) return SQLITE_OK;
    unsigned char sale[cifra::kSale];
    if (dimensione == 0) {
        if (!cifra::NuovoSale(sale)) return SQLITE_ERROR;
    } else if (dimensione < cifra::kSale) {
        return SQLITE_NOTADB;
    } else if ((rc = s->pMethods->xRead(s, sale, cifra::kSale, 0)) != SQLITE_OK) {
        return rc;
    }
    auto* st = new (std::nothrow) Stato;
    if (!st) return SQLITE_NOMEM;
    if (!st->cifrario.Imposta(c->testo, c->n, sale)) {
        delete st;
        return SQLITE_NOMEM;
    }
    f->stato = st;
    if (dimensione == 0) return SQLITE_OK;
    // The code is the file's when page 1 authenticates under it. When only
    // the next page does, the code is right and page 1 is damaged.
    const auto autentica = [&](quint32 pgno) {
        return dimensione >= qint64(pgno) * kPagina &&
               s->pMethods->xRead(s, st->pagina, kPagina, qint64(pgno - 1) * kPagina) ==
                   SQLITE_OK &&
               st->cifrario.Autentica(st->pagina, pgno);
    };
    if (autentica(1)) return SQLITE_OK;
    // A first page half written by a writer that died is put back by its
    // journal, which is judged under this code before it is replayed (a
    // wrong code is told then).
    if (f->vigila && GiornaleDaRipristinare(f->vigila->giornale)) return SQLITE_OK;
    return autentica(2) ? SQLITE_CORRUPT : SQLITE_NOTADB;
}

// --- the journal -----------------------------------------------------------------

// The record waiting in a coded journal written out.
int ScriviRecord(File* g) {
    if (g->recordN == 0) return SQLITE_OK;
    const int n = g->recordN;
    g->recordN = 0;
    return g->sotto->pMethods->xWrite(g->sotto, g->record, n, g->recordDa);
}

// The record waiting in f's journal (f a journal, or a database file)
// written out.
int ScriviRecordDi(File* f) {
    File* g = f->database ? (f->vigila ? f->vigila->aperto : nullptr) : f;
    return g ? ScriviRecord(g) : SQLITE_OK;
}

int ScriviGiornale(File* f, Stato* st, const void* p, int n, sqlite3_int64 da) {
    sqlite3_file* s = f->sotto;
    if (!f->record) f->record = static_cast<unsigned char*>(sqlite3_malloc(kRecord));
    if (!f->record) return SQLITE_IOERR_NOMEM;
    // The record's checksum, after the page number and the page it follows.
    if (n == 4 && da == f->sommaDa) {
        f->sommaDa = -1;
        const quint32 somma = Intero32(p) + f->correzione;
        if (f->recordN == kRecord - 4 && f->recordDa + kRecord - 4 == da) {
            Scrivi32(f->record + kRecord - 4, somma);
            f->recordN = kRecord;
            return ScriviRecord(f);
        }
        unsigned char b[4];
        Scrivi32(b, somma);
        const int rc = ScriviRecord(f);
        return rc != SQLITE_OK ? rc : s->pMethods->xWrite(s, b, 4, da);
    }
    // The record's page, after its page number.
    if (n == kPagina && da == f->numeroDa + 4 && !IntestazioneGiornale(p)) {
        f->numeroDa = -1;
        const auto* chiaro = static_cast<const unsigned char*>(p);
        unsigned char* cifrato = f->record + 4;
        if (const unsigned char* sulDisco = ComeSulDisco(st, f->numero, chiaro))
            std::memcpy(cifrato, sulDisco, kPagina);
        else if (!st->cifrario.Cifra(chiaro, cifrato, f->numero))
            return SQLITE_IOERR_WRITE;
        f->correzione = Campioni(cifrato) - Campioni(chiaro);
        f->sommaDa = da + kPagina;
        if (f->recordN == 4 && f->recordDa + 4 == da) {
            f->recordN = kRecord - 4;
            return SQLITE_OK;
        }
        const int rc = ScriviRecord(f);
        return rc != SQLITE_OK ? rc : s->pMethods->xWrite(s, cifrato, kPagina, da);
    }
    const int rc = ScriviRecord(f);
    if (rc != SQLITE_OK) return rc;
    f->numeroDa = -1;
    // A page number, perhaps: it waits for its page.
    if (n == 4) {
        f->numeroDa = da;
        f->numero = Intero32(p);
        std::memcpy(f->record, p, 4);
        f->recordDa = da;
        f->recordN = 4;
        return SQLITE_OK;
    }
    return s->pMethods->xWrite(s, p, n, da);
}

int LeggiGiornale(File* f, Stato* st, void* p, int n, sqlite3_int64 da) {
    sqlite3_file* s = f->sotto;
    if (const int rc = ScriviRecord(f); rc != SQLITE_OK) return rc;
    const bool pagina = n == kPagina && da == f->numeroDa + 4;
    const bool somma = n == 4 && da == f->sommaDa;
    f->numeroDa = -1;
    const int rc = Letto(f, s->pMethods->xRead(s, p, n, da));
    if (rc != SQLITE_OK) return rc;
    auto* b = static_cast<unsigned char*>(p);
    if (somma) {
        f->sommaDa = -1;
        Scrivi32(b, Intero32(b) - f->correzione);
    } else if (pagina) {
        // No page number or no bytes: the engine's own checks end the
        // rollback there.
        if (f->numero == 0 || SoloZeri(b, kPagina)) return SQLITE_OK;
        const quint32 cifrati = Campioni(b);
        if (!st->cifrario.Decifra(b, f->numero)) return SQLITE_IOERR_DATA;
        f->correzione = cifrati - Campioni(b);
        f->sommaDa = da + kPagina;
    } else if (n == 4) {
        f->numeroDa = da;
        f->numero = Intero32(b);
    }
    return SQLITE_OK;
}

// --- methods ---------------------------------------------------------------------

using Inoltro = inoltro::File<S>;

void TieniFallita(int rc, int errore);

int Chiudi(sqlite3_file* file) {
    File* f = F(file);
    int scritto = ScriviRecordDi(f);
    if (const int rc = Svuota(f); rc != SQLITE_OK) {
        TieniFallita(rc, f->stato->fila->errore);
        scritto = rc;
    }
    if (f->db && f->db->vigila && f->db->vigila->aperto == f) f->db->vigila->aperto = nullptr;
    if (f->vigila && f->vigila->aperto) f->vigila->aperto->db = nullptr;
    const int chiuso = f->sotto->pMethods->xClose(f->sotto);
    const int rc = scritto != SQLITE_OK ? scritto : chiuso;
    sqlite3_free(f->sotto);
    f->sotto = nullptr;
    delete f->stato;
    f->stato = nullptr;
    delete f->vigila;
    f->vigila = nullptr;
    if (f->record) OPENSSL_cleanse(f->record, kRecord);
    sqlite3_free(f->record);
    f->record = nullptr;
    return rc;
}

int Leggi(sqlite3_file* file, void* p, int n, sqlite3_int64 da) {
    File* f = F(file);
    if (Stato* st = StatoDi(f)) {
        if (f->database) {
            // The engine reads back what it wrote.
            if (const int rc = Svuota(f); rc != SQLITE_OK) return rc;
            return LeggiDatabase(f, p, n, da);
        }
        return LeggiGiornale(f, st, p, n, da);
    }
    return Letto(f, Inoltro::Leggi(file, p, n, da));
}

// A journal's first header, as the engine writes it at the start of a
// transaction (the database file not yet written), given the tie to the
// file as it is now (giornale.h) in its padding. False when the bytes are
// not that header; the buffer then is not used.
bool Legato(File* f, const void* p, int n, sqlite3_int64 da, std::string* legato) {
    quint32 pagina = 0;
    const auto* h = static_cast<const unsigned char*>(p);
    if (!f->db || da != 0 || !giornale::IntestazioneDaLegare(h, n, &pagina)) return false;
    sqlite3_file* s = f->db->sotto;
    if (Svuota(f->db) != SQLITE_OK) return false;
    const int n1 = f->db->stato ? kPagina : int(pagina);
    std::string prima(size_t(n1), '\0');
    const int rc = s->pMethods->xRead(s, prima.data(), n1, 0);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return false;
    unsigned char impronta[giornale::kImpronta];
    giornale::Impronta(reinterpret_cast<const unsigned char*>(prima.data()), n1, impronta);
    quint32 marca = 0;
    if (f->db->vigila) std::swap(marca, f->db->vigila->marca);
    legato->assign(static_cast<const char*>(p), size_t(n));
    giornale::ScriviLegame(reinterpret_cast<unsigned char*>(legato->data()), marca, impronta);
    return true;
}

int Scrivi(sqlite3_file* file, const void* dati, int n, sqlite3_int64 da) {
    File* f = F(file);
    std::string legato;
    const void* p = Legato(f, dati, n, da, &legato) ? legato.data() : dati;
    if (Stato* st = StatoDi(f)) {
        if (!f->database) return ScriviGiornale(f, st, p, n, da);
        // The journal's record before any page it keeps the old image of.
        const int rc = ScriviRecordDi(f);
        return rc != SQLITE_OK ? rc : ScriviDatabase(f, p, n, da);
    }
    return Inoltro::Scrivi(file, p, n, da);
}

// The journal's record, or the copy's run, before whatever else is done
// with the file.
int Scritti(File* f) {
    const int rc = ScriviRecordDi(f);
    return rc != SQLITE_OK ? rc : Svuota(f);
}

int Tronca(sqlite3_file* f, sqlite3_int64 d) {
    if (const int rc = Scritti(F(f)); rc != SQLITE_OK) return rc;
    F(f)->numeroDa = F(f)->sommaDa = -1;
    LasciaAvanti(F(f));
    return Inoltro::Tronca(f, d);
}

int Sincronizza(sqlite3_file* f, int modo) {
    if (const int rc = Scritti(F(f)); rc != SQLITE_OK) return rc;
    return Inoltro::Sincronizza(f, modo);
}

int Dimensione(sqlite3_file* f, sqlite3_int64* d) {
    if (const int rc = Scritti(F(f)); rc != SQLITE_OK) return rc;
    return Inoltro::Dimensione(f, d);
}

int Blocca(sqlite3_file* file, int livello) {
    const int rc = Inoltro::Blocca(file, livello);
    if (rc == SQLITE_OK && F(file)->stato) F(file)->stato->blocco = livello;
    return rc;
}

// Without the lock another writer may change the file: the pages read
// ahead go.
int Sblocca(sqlite3_file* file, int livello) {
    // A run's failure stays kept for the file's closing.
    Svuota(F(file));
    if (Stato* st = F(file)->stato) {
        st->blocco = std::min(st->blocco, livello);
        if (livello < SQLITE_LOCK_SHARED) st->Lascia();
    }
    return Inoltro::Sblocca(file, livello);
}

// A pragma that would put the file in the write-ahead mode.
bool VersoWal(char** argomenti) {
    return argomenti[1] && argomenti[2] && sqlite3_stricmp(argomenti[1], "journal_mode") == 0 &&
           sqlite3_stricmp(argomenti[2], "wal") == 0;
}

int Controllo(sqlite3_file* file, int op, void* a) {
    File* f = F(file);
    if (op == kFcntlCodice)
        return f->database ? ImpostaChiave(f, static_cast<Codice*>(a)) : SQLITE_NOTFOUND;
    if (op == kFcntlAccantona || op == kFcntlEsito || op == kFcntlMarca) {
        if (!f->vigila) return SQLITE_NOTFOUND;
        if (op == kFcntlAccantona) {
            f->vigila->accantona = true;
            f->vigila->incerto = *static_cast<TrattaIncerto*>(a);
        } else if (op == kFcntlMarca) {
            quint32 marca = 0;
            while (marca == 0) sqlite3_randomness(sizeof marca, &marca);
            f->vigila->marca = marca;
            *static_cast<quint32*>(a) = marca;
        } else {
            *static_cast<EsitoVfs*>(a) = f->vigila->esito;
            f->vigila->esito = EsitoVfs{};
        }
        return SQLITE_OK;
    }
    if (op == SQLITE_FCNTL_PRAGMA && f->database && VersoWal(static_cast<char**>(a))) {
        static_cast<char**>(a)[0] = sqlite3_mprintf("gli archivi non usano la modalit\u00e0 WAL");
        return SQLITE_ERROR;
    }
    // A copy's run on the disk before the file below is asked anything.
    if (const int rc = Svuota(f); rc != SQLITE_OK) return rc;
    return Inoltro::Controllo(file, op, a);
}

// No page is ever mapped: every read passes through xRead, which decrypts a
// coded file's pages and tells a failed read as one (a mapped page the disk
// fails to read ends the process).
int Preleva(sqlite3_file*, sqlite3_int64, int, void** p) {
    *p = nullptr;
    return SQLITE_OK;
}

// No shared memory: no file runs in the write-ahead mode.
int ShmRifiutata(sqlite3_file*, int, int, int, void volatile** p) {
    *p = nullptr;
    return SQLITE_IOERR_SHMMAP;
}
int ShmBloccoRifiutato(sqlite3_file*, int, int, int) { return SQLITE_IOERR_SHMLOCK; }
void ShmNessunaBarriera(sqlite3_file*) {}
int ShmNessunaMappa(sqlite3_file*, int) { return SQLITE_OK; }

const sqlite3_io_methods kMetodi = [] {
    sqlite3_io_methods m = Inoltro::Metodi();
    m.xClose = Chiudi;
    m.xRead = Leggi;
    m.xWrite = Scrivi;
    m.xTruncate = Tronca;
    m.xSync = Sincronizza;
    m.xFileSize = Dimensione;
    m.xLock = Blocca;
    m.xUnlock = Sblocca;
    m.xFileControl = Controllo;
    m.xShmMap = ShmRifiutata;
    m.xShmLock = ShmBloccoRifiutato;
    m.xShmBarrier = ShmNessunaBarriera;
    m.xShmUnmap = ShmNessunaMappa;
    m.xFetch = Preleva;
    return m;
}();

// --- the journal of a dead writer ------------------------------------------------

// A free name beside the journal for it to be kept under.
int Accantona(const char* giornale, std::string* nome) {
    const std::string base = std::string(giornale) + ".estraneo";
    for (int n = 1; n < 1000; ++n) {
        *nome = n == 1 ? base : base + std::to_string(n);
        if (::renameat2(AT_FDCWD, giornale, AT_FDCWD, nome->c_str(), RENAME_NOREPLACE) == 0 ||
            ((errno == EINVAL || errno == ENOSYS) && ::link(giornale, nome->c_str()) == 0 &&
             ::unlink(giornale) == 0)) {
            SincronizzaCartella(QFileInfo(QFile::decodeName(giornale)).absolutePath());
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// The journal just opened (giornale, below ours) against its database file:
// SQLITE_OK when it may be replayed, else SQLITE_CANTOPEN, the refusal
// marked on the database file, the journal set aside first when its handle
// was told to and it is another file's.
int GiudicaGiornale(File* db, sqlite3_file* giornale, const char* nome) {
    sqlite3_file* s = db->sotto;
    unsigned char primo = 0;
    sqlite3_int64 dimensioneArchivio = 0, dimensioneGiornale = 0;
    if (giornale->pMethods->xFileSize(giornale, &dimensioneGiornale) != SQLITE_OK ||
        s->pMethods->xFileSize(s, &dimensioneArchivio) != SQLITE_OK)
        return SQLITE_CANTOPEN;
    // An empty journal, or one whose header is cleared, replays nothing.
    if (dimensioneGiornale == 0 || giornale->pMethods->xRead(giornale, &primo, 1, 0) != SQLITE_OK ||
        primo == 0)
        return SQLITE_OK;
    const auto leggi = [](sqlite3_file* x) {
        return [x](qint64 da, unsigned char* dati, int n) {
            return x->pMethods->xRead(x, dati, n, da) == SQLITE_OK;
        };
    };
    unsigned char inizio[16] = {};
    giornale::Esame e;
    e.archivio = leggi(s);
    e.dimensioneArchivio = dimensioneArchivio;
    e.giornale = leggi(giornale);
    e.dimensioneGiornale = dimensioneGiornale;
    e.cifrato = !(s->pMethods->xRead(s, inizio, 16, 0) == SQLITE_OK &&
                  std::memcmp(inizio, "SQLite format 3", 16) == 0);
    if (Stato* st = db->stato)
        e.decifra = [st](unsigned char* pagina, quint32 pgno) {
            return st->cifrario.Decifra(pagina, pgno);
        };
    const giornale::Verdetto v = giornale::Giudica(e);
    if (v == giornale::Verdetto::Appartiene) return SQLITE_OK;
    const bool incerto = v == giornale::Verdetto::Incerto;
    if (incerto && db->vigila && db->vigila->incerto == TrattaIncerto::Applica) return SQLITE_OK;
    if (db->vigila) {
        EsitoVfs& esito = db->vigila->esito;
        esito.giornale = nome;
        esito.giornaleEstraneo = v == giornale::Verdetto::Estraneo;
        esito.giornaleIncerto = incerto;
        esito.accantonato.clear();
        const bool daParte = esito.giornaleEstraneo ||
                             (incerto && db->vigila->incerto == TrattaIncerto::Accantona);
        std::string accantonato;
        if (daParte && db->vigila->accantona && Accantona(nome, &accantonato) == 0)
            esito.accantonato = accantonato;
    }
    return SQLITE_CANTOPEN;
}

// The private file the engine is to open itself (AperturaAttesa).
struct AperturaInAttesa {
    std::mutex m;
    std::string nome;  // as the engine names it: its path, links resolved
    dev_t dev = 0;
    ino_t ino = 0;
    QByteArray codice;
    bool presa = false;
    int fallita = SQLITE_OK;  // the first write of the file that failed
    int errore = 0;
    void Togli() {
        if (!codice.isEmpty()) OPENSSL_cleanse(codice.data(), size_t(codice.size()));
        codice.clear();
        nome.clear();
    }
};

AperturaInAttesa& InAttesa() {
    static AperturaInAttesa a;
    return a;
}

// A run of the awaited file's that failed, kept for FineAperturaAttesa.
void TieniFallita(int rc, int errore) {
    AperturaInAttesa& a = InAttesa();
    std::lock_guard<std::mutex> l(a.m);
    if (a.fallita != SQLITE_OK) return;
    a.fallita = rc;
    a.errore = errore;
}

// The database file just opened under nome: the private file awaited under
// that name takes its code; another file found under it (put there
// meanwhile) is refused before the engine writes a page into it.
int ApertoComeAtteso(File* f, const char* nome) {
    AperturaInAttesa& a = InAttesa();
    std::lock_guard<std::mutex> l(a.m);
    if (a.nome.empty() || a.nome != nome) return SQLITE_OK;
    struct stat st {};
    int rc = SQLITE_CANTOPEN;
    if (::lstat(nome, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == a.dev &&
        st.st_ino == a.ino) {
        Codice c{a.codice.constData(), int(a.codice.size()), false};
        rc = a.codice.isEmpty() ? SQLITE_OK : ImpostaChiave(f, &c);
        a.presa = rc == SQLITE_OK;
        // Without the room for a run, page by page.
        if (a.presa && f->stato) f->stato->fila.reset(new (std::nothrow) Fila);
    }
    a.Togli();
    return rc;
}

int Apri(sqlite3_vfs*, const char* nome, sqlite3_file* file, int flag, int* flagUscita) {
    File* f = F(file);
    std::memset(f, 0, sizeof *f);
    f->numeroDa = f->sommaDa = -1;
    if (flag & SQLITE_OPEN_WAL) return SQLITE_CANTOPEN;
    sqlite3_vfs* sotto = Sotto();
    if ((flag & SQLITE_OPEN_MAIN_JOURNAL) && nome) {
        // A journal goes where its database goes, and follows its code.
        sqlite3_file* d = sqlite3_database_file_object(nome);
        if (d && d->pMethods == &kMetodi) {
            f->db = F(d);
            sotto = f->db->vfs;
        }
    }
    f->sotto = static_cast<sqlite3_file*>(sqlite3_malloc(sotto->szOsFile));
    if (!f->sotto) return SQLITE_NOMEM;
    std::memset(f->sotto, 0, size_t(sotto->szOsFile));
    const int rc = sotto->xOpen(sotto, nome, f->sotto, flag, flagUscita);
    // The engine closes a file whose methods are set, also when its opening failed.
    if (!f->sotto->pMethods) {
        sqlite3_free(f->sotto);
        f->sotto = nullptr;
        return rc;
    }
    // A journal that exists when it is opened for writing is a dead
    // writer's, about to be replayed (the engine holds the file alone).
    if (rc == SQLITE_OK && f->db && !(flag & SQLITE_OPEN_READONLY)) {
        const int giudizio = GiudicaGiornale(f->db, f->sotto, nome);
        if (giudizio != SQLITE_OK) {
            f->sotto->pMethods->xClose(f->sotto);
            sqlite3_free(f->sotto);
            f->sotto = nullptr;
            return giudizio;
        }
    }
    f->base.pMethods = &kMetodi;
    f->vfs = sotto;
    if (f->db && f->db->vigila) f->db->vigila->aperto = f;
    f->database = (flag & SQLITE_OPEN_MAIN_DB) != 0;
    if (f->database) {
        f->vigila = new (std::nothrow) Vigilanza;
        if (f->vigila && nome) f->vigila->giornale = std::string(nome) + "-journal";
        if (rc == SQLITE_OK && nome) return ApertoComeAtteso(f, nome);
    }
    return rc;
}

// An empty "-wal" beside a file (a writer in that mode left it, or another
// program made it) holds no page: the engine would open the file in the
// write-ahead mode for it, which no archive uses, so it is not there.
int Accesso(sqlite3_vfs*, const char* nome, int flag, int* risultato) {
    sqlite3_vfs* v = Sotto();
    const int rc = v->xAccess(v, nome, flag, risultato);
    if (rc == SQLITE_OK && *risultato && flag == SQLITE_ACCESS_EXISTS && WalVuoto(nome))
        *risultato = 0;
    return rc;
}

}  // namespace

bool WalVuoto(const char* nome) {
    static const char kWal[] = "-wal";
    const size_t n = std::strlen(nome);
    struct stat st {};
    return n > sizeof kWal - 1 && std::strcmp(nome + n - (sizeof kWal - 1), kWal) == 0 &&
           ::lstat(nome, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

const char* VfsArchivi() {
    static sqlite3_vfs v = [] {
        vfsIniziale = sqlite3_vfs_find(nullptr);
        sqlite3_vfs w = inoltro::Vfs<Sotto>::Nuovo("zoq", int(sizeof(File)));
        w.xOpen = Apri;
        w.xAccess = Accesso;
        return w;
    }();
    static const char* nome = [] {
        nostro = &v;
        sqlite3_vfs_register(&v, 0);
        return v.zName;
    }();
    return nome;
}

int ApriMotore(const QByteArray& file, int flag, sqlite3** db) {
    *db = nullptr;
    const int rc = sqlite3_open_v2(file.constData(), db, flag, VfsArchivi());
    if (!*db) return rc;
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (rc == SQLITE_OK) sqlite3_exec(*db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    return rc;
}

int ImpostaCodice(sqlite3* db, const char* schema, const QByteArray& codice) {
    Codice c{codice.constData(), int(codice.size()), false};
    const int rc = sqlite3_file_control(db, schema, kFcntlCodice, &c);
    if (rc != SQLITE_OK || codice.isEmpty() || !c.nuovo) return rc;
    // A new coded file: the format's pages from its first one on.
    const QByteArray pragma = QByteArrayLiteral("PRAGMA \"") + schema +
                              QByteArrayLiteral("\".page_size=") + QByteArray::number(kPagina);
    const int r = sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    if (r != SQLITE_OK) return r;
    int riserva = cifra::kRiserva;
    return sqlite3_file_control(db, schema, SQLITE_FCNTL_RESERVE_BYTES, &riserva);
}

bool AperturaAttesa(const QString& file, int fd, const QByteArray& codice) {
    AperturaInAttesa& a = InAttesa();
    std::lock_guard<std::mutex> l(a.m);
    a.Togli();
    a.presa = false;
    a.fallita = SQLITE_OK;
    a.errore = 0;
    // Named as the engine will name it when it opens it.
    sqlite3_vfs* v = Sotto();
    std::string pieno(size_t(v->mxPathname) + 1, '\0');
    struct stat st {};
    if (::fstat(fd, &st) != 0 ||
        (v->xFullPathname(v, QFile::encodeName(file).constData(), v->mxPathname + 1, pieno.data()) &
         0xff) != SQLITE_OK)
        return false;
    a.nome = pieno.c_str();
    a.dev = st.st_dev;
    a.ino = st.st_ino;
    a.codice = QByteArray(codice.constData(), codice.size());
    return true;
}

bool FineAperturaAttesa(int* scritturaFallita, int* errore) {
    AperturaInAttesa& a = InAttesa();
    std::lock_guard<std::mutex> l(a.m);
    a.Togli();
    const bool presa = a.presa;
    a.presa = false;
    if (scritturaFallita) *scritturaFallita = a.fallita;
    if (errore) *errore = a.errore;
    a.fallita = SQLITE_OK;
    a.errore = 0;
    return presa;
}

void AccantonaGiornaliEstranei(sqlite3* db, TrattaIncerto incerto) {
    sqlite3_file_control(db, "main", kFcntlAccantona, &incerto);
}

quint32 NuovaMarca(sqlite3* db) {
    quint32 marca = 0;
    return sqlite3_file_control(db, "main", kFcntlMarca, &marca) == SQLITE_OK ? marca : 0;
}

EsitoVfs EsitoDelFile(sqlite3* db) {
    EsitoVfs e;
    if (db) sqlite3_file_control(db, "main", kFcntlEsito, &e);
    return e;
}

QString VersioneCifratura() {
    if (!EVP_aes_256_cbc() || !EVP_sha1()) return QString();
    return QStringLiteral("AES-256-CBC, HMAC-SHA1, PBKDF2-HMAC-SHA1 %1 (%2)")
        .arg(cifra::kIterazioni)
        .arg(QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION)));
}

}  // namespace jet
