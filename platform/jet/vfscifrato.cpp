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
// holds only zeros there (a page never written, as the format has it), and
// as damaged (SQLITE_CORRUPT) otherwise.
//
// The rollback journal. Each of its records is the page number (4 bytes), the
// page as it was, and a checksum of the page (4 bytes) that the engine
// computes over what it wrote. The page is encrypted as the database's page
// of that number (a new vector): the journal holds what the file held, and
// the checksum is corrected to cover the encrypted bytes, as the format has
// it. So a handle without the code rolls a journal back byte for byte, and
// the sqlcipher tool's journals roll back here. Reading, the engine gets the
// page decrypted and its checksum corrected back; a record that does not
// decrypt is a read error (SQLITE_IOERR_DATA): the journal stays, and nothing
// of it is written into the file under another code.

#include "platform/jet/motore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/jet/cifrario.h"
#include "platform/jet/jet.h"
#include "platform/jet/vfsinoltro.h"

namespace jet {

namespace {

using cifra::kPagina;

// File control: the access code of a database file (Codice*).
constexpr int kFcntlCodice = 0x7a6f7101;

struct Codice {
    const char* testo;
    int n;
    bool nuovo;  // out: the file was empty
};

// The cipher of a coded database file, and a page's room.
struct Stato {
    cifra::Cifrario cifrario;
    unsigned char pagina[kPagina];
    ~Stato() { OPENSSL_cleanse(pagina, sizeof pagina); }
};

struct File {
    sqlite3_file base;
    sqlite3_file* sotto;  // the file of the VFS below, allocated apart
    sqlite3_vfs* vfs;     // that VFS
    bool database;
    Stato* stato;  // a database file given a code
    File* db;      // a journal's database file
    // A journal's records as the engine goes through them: where the last
    // page number was written or read (-1: none just before), and the
    // checksum to correct next (where, and by how much).
    sqlite3_int64 numeroDa;
    quint32 numero;
    sqlite3_int64 sommaDa;
    quint32 correzione;
    unsigned char* pagina;  // a journal's page's room
};

sqlite3_vfs* vfsIniziale = nullptr;  // the default one when ours was registered
sqlite3_vfs* nostro = nullptr;        // ours, once registered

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

// The engine's journal header begins with these bytes: never a page image.
bool IntestazioneGiornale(const void* p) {
    static const unsigned char magia[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    return std::memcmp(p, magia, sizeof magia) == 0;
}

// --- the database file ---------------------------------------------------------

int LeggiDatabase(File* f, void* p, int n, sqlite3_int64 da) {
    sqlite3_file* s = f->sotto;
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
        const int rc = s->pMethods->xRead(s, b, kPagina, inizio);
        if (rc == SQLITE_IOERR_SHORT_READ) {
            std::memset(qui, 0, size_t(quanti));
            esito = rc;
        } else if (rc != SQLITE_OK) {
            return rc;
        } else {
            // A read from the file's start is the engine's page 1 at the
            // page size it assumes until page 1 tells it the real one.
            if (!st->cifrario.Decifra(b, pgno)) {
                if (da != 0 && !SoloZeri(b, kPagina)) return SQLITE_CORRUPT;
                std::memset(b, 0, kPagina);
            }
            if (b != qui) std::memcpy(qui, b + dentro, size_t(quanti));
        }
        pos += quanti;
    }
    return esito;
}

int ScriviDatabase(File* f, const void* p, int n, sqlite3_int64 da) {
    sqlite3_file* s = f->sotto;
    Stato* st = f->stato;
    // The engine writes whole pages of the coded size only.
    if (da % kPagina != 0 || n % kPagina != 0) return SQLITE_IOERR_WRITE;
    const auto* chiaro = static_cast<const unsigned char*>(p);
    for (int k = 0; k < n; k += kPagina) {
        const auto pgno = quint32((da + k) / kPagina + 1);
        if (!st->cifrario.Cifra(chiaro + k, st->pagina, pgno)) return SQLITE_IOERR_WRITE;
        const int rc = s->pMethods->xWrite(s, st->pagina, kPagina, da + k);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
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
    return SQLITE_OK;
}

// --- the journal -----------------------------------------------------------------

int ScriviGiornale(File* f, Stato* st, const void* p, int n, sqlite3_int64 da) {
    sqlite3_file* s = f->sotto;
    if (n == 4 && da == f->sommaDa) {
        unsigned char b[4];
        Scrivi32(b, Intero32(p) + f->correzione);
        f->sommaDa = -1;
        return s->pMethods->xWrite(s, b, 4, da);
    }
    if (n == kPagina && da == f->numeroDa + 4 && !IntestazioneGiornale(p)) {
        f->numeroDa = -1;
        if (!f->pagina) f->pagina = static_cast<unsigned char*>(sqlite3_malloc(kPagina));
        if (!f->pagina) return SQLITE_IOERR_NOMEM;
        const auto* chiaro = static_cast<const unsigned char*>(p);
        if (!st->cifrario.Cifra(chiaro, f->pagina, f->numero)) return SQLITE_IOERR_WRITE;
        f->correzione = Campioni(f->pagina) - Campioni(chiaro);
        f->sommaDa = da + kPagina;
        return s->pMethods->xWrite(s, f->pagina, kPagina, da);
    }
    f->numeroDa = -1;
    if (n == 4) {
        f->numeroDa = da;
        f->numero = Intero32(p);
    }
    return s->pMethods->xWrite(s, p, n, da);
}

int LeggiGiornale(File* f, Stato* st, void* p, int n, sqlite3_int64 da) {
    sqlite3_file* s = f->sotto;
    const bool pagina = n == kPagina && da == f->numeroDa + 4;
    const bool somma = n == 4 && da == f->sommaDa;
    f->numeroDa = -1;
    const int rc = s->pMethods->xRead(s, p, n, da);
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

int Chiudi(sqlite3_file* file) {
    File* f = F(file);
    const int rc = f->sotto->pMethods->xClose(f->sotto);
    sqlite3_free(f->sotto);
    f->sotto = nullptr;
    delete f->stato;
    f->stato = nullptr;
    if (f->pagina) OPENSSL_cleanse(f->pagina, kPagina);
    sqlite3_free(f->pagina);
    f->pagina = nullptr;
    return rc;
}

int Leggi(sqlite3_file* file, void* p, int n, sqlite3_int64 da) {
    File* f = F(file);
    if (Stato* st = StatoDi(f)) {
        if (f->database) return LeggiDatabase(f, p, n, da);
        return LeggiGiornale(f, st, p, n, da);
    }
    return Inoltro::Leggi(file, p, n, da);
}

int Scrivi(sqlite3_file* file, const void* p, int n, sqlite3_int64 da) {
    File* f = F(file);
    if (Stato* st = StatoDi(f)) {
        if (f->database) return ScriviDatabase(f, p, n, da);
        return ScriviGiornale(f, st, p, n, da);
    }
    return Inoltro::Scrivi(file, p, n, da);
}

int Tronca(sqlite3_file* f, sqlite3_int64 d) {
    F(f)->numeroDa = F(f)->sommaDa = -1;
    return Inoltro::Tronca(f, d);
}

int Controllo(sqlite3_file* file, int op, void* a) {
    File* f = F(file);
    if (op == kFcntlCodice) return f->database ? ImpostaChiave(f, static_cast<Codice*>(a)) : SQLITE_NOTFOUND;
    return Inoltro::Controllo(file, op, a);
}

// A coded file's pages are never mapped: they must pass through xRead.
int Preleva(sqlite3_file* f, sqlite3_int64 da, int n, void** p) {
    if (!StatoDi(F(f))) return Inoltro::Preleva(f, da, n, p);
    *p = nullptr;
    return SQLITE_OK;
}

const sqlite3_io_methods kMetodi = [] {
    sqlite3_io_methods m = Inoltro::Metodi();
    m.xClose = Chiudi;
    m.xRead = Leggi;
    m.xWrite = Scrivi;
    m.xTruncate = Tronca;
    m.xFileControl = Controllo;
    m.xFetch = Preleva;
    return m;
}();

int Apri(sqlite3_vfs*, const char* nome, sqlite3_file* file, int flag, int* flagUscita) {
    File* f = F(file);
    std::memset(f, 0, sizeof *f);
    f->numeroDa = f->sommaDa = -1;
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
    f->base.pMethods = &kMetodi;
    f->vfs = sotto;
    f->database = (flag & SQLITE_OPEN_MAIN_DB) != 0;
    return rc;
}

}  // namespace

const char* VfsArchivi() {
    static sqlite3_vfs v = [] {
        vfsIniziale = sqlite3_vfs_find(nullptr);
        sqlite3_vfs w = inoltro::Vfs<Sotto>::Nuovo("zoq", int(sizeof(File)));
        w.xOpen = Apri;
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

QString VersioneCifratura() {
    if (!EVP_aes_256_cbc() || !EVP_sha1()) return QString();
    return QStringLiteral("AES-256-CBC, HMAC-SHA1, PBKDF2-HMAC-SHA1 %1 (%2)")
        .arg(cifra::kIterazioni)
        .arg(QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION)));
}

}  // namespace jet
