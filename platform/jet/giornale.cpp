// The judgement of a rollback journal against its archive (giornale.h), as
// the engine's own rollback reads the journal's header and records.

#include "platform/jet/giornale.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/jet/blocchi.h"
#include "platform/jet/cifrario.h"

namespace jet::giornale {

namespace {

// The first bytes of every header of a journal.
constexpr unsigned char kMagia[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr int kIntestazione = 28;  // magic, records, checksum seed, pages, sector, page size
constexpr quint32 kSenzaConto = 0xffffffff;  // records to the journal's end
constexpr char kFormato[16] = "SQLite format 3";
// The tie's first bytes: a journal of ours.
constexpr unsigned char kMagiaLegame[8] = {'z', 'o', 'q', 'l', 'e', 'g', 'a', '1'};
constexpr int kUserVersion = 60;  // where the first page keeps it

void Scrivi32(unsigned char* p, quint32 v) {
    p[0] = quint8(v >> 24);
    p[1] = quint8(v >> 16);
    p[2] = quint8(v >> 8);
    p[3] = quint8(v);
}

quint32 Be32(const unsigned char* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

bool PotenzaDiDue(quint32 v, quint32 minimo, quint32 massimo) {
    return v >= minimo && v <= massimo && (v & (v - 1)) == 0;
}

// The engine's checksum of a record's page.
quint32 Somma(quint32 seme, const unsigned char* pagina, int n) {
    for (int i = n - 200; i > 0; i -= 200) seme += pagina[i];
    return seme;
}

// What the engine would replay of a journal: the first page's image, when
// it holds one, and the first other page it replays.
struct Contenuto {
    quint32 pagina = 0;                // page size
    quint32 pagineInizio = 0;          // the archive's pages when the write began
    std::vector<unsigned char> prima;  // the first page as it was
    std::vector<unsigned char> altra;  // another page as it was
    quint32 numeroAltra = 0;
    bool legato = false;  // the tie of our VFS, in its first header
    quint32 marca = 0;
    unsigned char impronta[kImpronta] = {};
};

enum class Lettura { Letta, NonGiornale };

Lettura LeggiGiornale(const Esame& e, Contenuto* c) {
    unsigned char h[kIntestazione];
    if (e.dimensioneGiornale < kIntestazione || !e.giornale(0, h, kIntestazione) ||
        std::memcmp(h, kMagia, sizeof kMagia) != 0)
        return Lettura::NonGiornale;
    const quint32 settore = Be32(h + 20);
    c->pagina = Be32(h + 24);
    c->pagineInizio = Be32(h + 16);
    if (!PotenzaDiDue(settore, 32, 65536) || !PotenzaDiDue(c->pagina, 512, 65536))
        return Lettura::NonGiornale;
    unsigned char legame[kLegame];
    if (settore >= quint32(kInizioLegame + kLegame) &&
        e.dimensioneGiornale >= kInizioLegame + kLegame &&
        e.giornale(kInizioLegame, legame, kLegame) &&
        std::memcmp(legame, kMagiaLegame, sizeof kMagiaLegame) == 0) {
        c->legato = true;
        c->marca = Be32(legame + sizeof kMagiaLegame);
        std::memcpy(c->impronta, legame + sizeof kMagiaLegame + 4, kImpronta);
    }
    const int pagina = int(c->pagina);
    // The page that holds the engine's pending byte, which it never writes.
    const quint32 pending = quint32(kBytePending / pagina) + 1;
    quint32 record = Be32(h + 8);
    quint32 seme = Be32(h + 12);
    if (record == kSenzaConto) record = quint32((e.dimensioneGiornale - settore) / (pagina + 8));
    std::vector<unsigned char> p(size_t(pagina) + 8);
    qint64 da = settore;
    for (;;) {
        for (quint32 i = 0; i < record; ++i) {
            if (da + pagina + 8 > e.dimensioneGiornale || !e.giornale(da, p.data(), pagina + 8))
                return Lettura::Letta;
            const quint32 numero = Be32(p.data());
            // Where the engine's replay ends.
            if (numero == 0 || numero == pending ||
                Be32(p.data() + 4 + pagina) != Somma(seme, p.data() + 4, pagina))
                return Lettura::Letta;
            da += pagina + 8;
            // Pages the archive did not have yet are not written back.
            if (numero > c->pagineInizio) continue;
            if (numero == 1) {
                c->prima.assign(p.begin() + 4, p.begin() + 4 + pagina);
                return Lettura::Letta;
            }
            if (c->altra.empty()) {
                c->altra.assign(p.begin() + 4, p.begin() + 4 + pagina);
                c->numeroAltra = numero;
            }
        }
        // The next segment's header, at the next multiple of the sector.
        da = (da + settore - 1) / settore * settore;
        if (da + kIntestazione > e.dimensioneGiornale || !e.giornale(da, h, kIntestazione) ||
            std::memcmp(h, kMagia, sizeof kMagia) != 0)
            return Lettura::Letta;
        record = Be32(h + 8);
        seme = Be32(h + 12);
        da += settore;
    }
}

// A copy of the page decrypted; false when it does not authenticate.
bool Decifrata(const Esame& e, std::vector<unsigned char> pagina, quint32 numero,
               std::vector<unsigned char>* chiara) {
    if (int(pagina.size()) != cifra::kPagina || !e.decifra(pagina.data(), numero)) return false;
    *chiara = std::move(pagina);
    return true;
}


// The first n bytes of the archive, zeros past its end.
bool LeggiInizio(const Esame& e, int n, std::vector<unsigned char>* b) {
    b->assign(size_t(n), 0);
    const int letti = int(std::min<qint64>(n, e.dimensioneArchivio));
    return letti <= 0 || e.archivio(0, b->data(), letti);
}

// A tied journal whose first page the file no longer has as it began:
// the file's is the one its commit wrote (the transaction's mark, the
// change counter the start's or one more) or another state's.
Verdetto PrimaPaginaDelCommit(const Esame& e, const Contenuto& c,
                              const std::vector<unsigned char>& file) {
    std::vector<unsigned char> prima = c.prima;
    if (e.cifrato && !Decifrata(e, c.prima, 1, &prima)) return Verdetto::Estraneo;
    const quint32 inizio = Be32(prima.data() + 24);
    const quint32 contatore = Be32(file.data() + 24);
    return Be32(file.data() + kUserVersion) == c.marca &&
                   (contatore == inizio || contatore == inizio + 1)
               ? Verdetto::Appartiene
               : Verdetto::Estraneo;
}

}  // namespace

bool IntestazioneDaLegare(const unsigned char* h, int n, quint32* pagina) {
    if (n < kInizioLegame + kLegame) return false;
    static const unsigned char zeri[8] = {};
    if (std::memcmp(h, zeri, 8) != 0 && std::memcmp(h, kMagia, sizeof kMagia) != 0) return false;
    const quint32 settore = Be32(h + 20);
    *pagina = Be32(h + 24);
    if (!PotenzaDiDue(settore, 32, 65536) || !PotenzaDiDue(*pagina, 512, 65536)) return false;
    for (int i = kInizioLegame; i < n; ++i)
        if (h[i]) return false;
    return true;
}

void Impronta(const unsigned char* pagina, int n, unsigned char* impronta) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    if (!EVP_Digest(pagina, size_t(n), d, &lunghezza, EVP_sha256(), nullptr)) lunghezza = 0;
    std::memset(impronta, 0, kImpronta);
    std::memcpy(impronta, d, std::min<size_t>(lunghezza, kImpronta));
}

void ScriviLegame(unsigned char* h, quint32 marca, const unsigned char* impronta) {
    unsigned char* l = h + kInizioLegame;
    std::memcpy(l, kMagiaLegame, sizeof kMagiaLegame);
    Scrivi32(l + sizeof kMagiaLegame, marca);
    std::memcpy(l + sizeof kMagiaLegame + 4, impronta, kImpronta);
}

Verdetto Giudica(const Esame& e) {
    Contenuto c;
    if (LeggiGiornale(e, &c) != Lettura::Letta) return Verdetto::Estraneo;
    // The archive's first page as it lies on the disk, then in clear.
    std::vector<unsigned char> disco;
    const int primaPagina = e.cifrato ? cifra::kPagina : int(c.pagina);
    if (e.dimensioneArchivio < 100 || !LeggiInizio(e, primaPagina, &disco))
        return Verdetto::Estraneo;
    std::vector<unsigned char> file = disco;
    if (e.cifrato) {
        // Another salt is another archive, whatever the code.
        if (c.pagina != quint32(cifra::kPagina) ||
            (!c.prima.empty() && std::memcmp(c.prima.data(), file.data(), cifra::kSale) != 0))
            return Verdetto::Estraneo;
        if (!e.decifra) return Verdetto::AttendeCodice;
        // The file's first page unreadable under this code: a wrong code,
        // unless the journal's image of it reads (the same archive, its
        // first page half written by the write that died).
        std::vector<unsigned char> chiara;
        if (!Decifrata(e, file, 1, &chiara)) {
            std::vector<unsigned char> prima;
            return !c.prima.empty() && Decifrata(e, c.prima, 1, &prima) ? Verdetto::Appartiene
                                                                       : Verdetto::AttendeCodice;
        }
        file = std::move(chiara);
    } else {
        if (std::memcmp(file.data(), kFormato, sizeof kFormato) != 0) return Verdetto::Estraneo;
        quint32 pagina = quint32(file[16]) << 8 | file[17];
        if (pagina == 1) pagina = 65536;
        if (c.pagina != pagina) return Verdetto::Estraneo;
    }
    if (c.legato) {
        unsigned char impronta[kImpronta];
        Impronta(disco.data(), int(disco.size()), impronta);
        if (std::memcmp(impronta, c.impronta, kImpronta) == 0) return Verdetto::Appartiene;
        // Never changed, the first page would still be the one it began from.
        if (c.prima.empty()) return Verdetto::Estraneo;
        if (c.marca != 0) return PrimaPaginaDelCommit(e, c, file);
    }
    const quint32 contatore = Be32(file.data() + 24);
    if (!c.prima.empty()) {
        std::vector<unsigned char> prima = c.prima;
        if (e.cifrato ? !Decifrata(e, c.prima, 1, &prima)
                      : std::memcmp(prima.data(), kFormato, sizeof kFormato) != 0)
            return Verdetto::Estraneo;
        const quint32 inizio = Be32(prima.data() + 24);
        return contatore == inizio || contatore == inizio + 1 ? Verdetto::Appartiene
                                                              : Verdetto::Estraneo;
    }
    // The first page never changed, and nothing tells the state the write
    // began from: another page count is another state, the same one may be
    // any state of that size.
    std::vector<unsigned char> altra;
    if (e.cifrato && !c.altra.empty() && !Decifrata(e, c.altra, c.numeroAltra, &altra))
        return Verdetto::Estraneo;
    const bool contoValido = Be32(file.data() + 24) == Be32(file.data() + 92);
    return contoValido && Be32(file.data() + 28) == c.pagineInizio ? Verdetto::Incerto
                                                                   : Verdetto::Estraneo;
}

}  // namespace jet::giornale
