#include "platform/jet/pagineavanti.h"

#include <openssl/crypto.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/jet/cifrario.h"

namespace jet {

namespace {

using cifra::kPagina;

// Pages in a batch: one read of the disk, one hand-over to the helper.
constexpr int kPagineLotto = 32;

// A page of a batch: not yet decrypted, decrypted, or not authenticated.
enum StatoPagina : quint8 { kDaFare, kChiara, kCifrata };

// The forks of this process: a child has no helper thread, whatever the
// parent had (and its mutex may have stayed locked by it).
std::atomic<unsigned> figliate{0};
void Figliato() { figliate.fetch_add(1, std::memory_order_relaxed); }

struct Lotto {
    unsigned char cifrate[kPagineLotto * kPagina];  // as the disk has them
    unsigned char chiare[kPagineLotto * kPagina];   // decrypted
    std::atomic<quint8> stato[kPagineLotto];
    // The next page for a thread to take: the helper and the engine's
    // thread take the pages in turn, so that neither waits for the other.
    std::atomic<int> prossima{kPagineLotto};
    bool scritta[kPagineLotto] = {};  // written since: the engine's thread's only
    // The pages held, changed only while the helper is not on the batch.
    quint32 da = 0, quante = 0;
    bool affidato = false;  // waiting for the helper (under the mutex)

    bool Tiene(quint32 pgno) const { return pgno - da < quante; }
    // Page j decrypted with c, and marked for the other thread.
    void Decifra(cifra::Cifrario& c, int j) {
        const size_t o = size_t(j) * kPagina;
        const bool ok = c.Decifra(cifrate + o, chiare + o, da + quint32(j));
        stato[j].store(ok ? kChiara : kCifrata, std::memory_order_release);
    }
    // The pages not yet taken, decrypted with c.
    void Lavora(cifra::Cifrario& c) {
        for (int j; (j = prossima.fetch_add(1, std::memory_order_relaxed)) < int(quante);)
            Decifra(c, j);
    }
};

}  // namespace

struct PagineAvanti::Dati {
    explicit Dati(cifra::Cifrario& c) : cifrario(c) {}
    cifra::Cifrario& cifrario;
    Lotto lotti[2];
    int corrente = 0;     // the batch the engine reads in
    quint32 tentata = 0;  // the first page of the batch last read after it

    // The helper, started at the first batch given to it; without it (no
    // thread, no copy of the keys) the engine's thread decrypts every page.
    cifra::Cifrario suo;
    std::unique_ptr<std::thread> aiutante;
    bool senzaAiutante = false;
    unsigned figliateAllAvvio = 0;
    std::mutex m;
    std::condition_variable cv;
    Lotto* inLavoro = nullptr;  // the batch the helper is on
    bool fine = false;

    bool ConAiutante() const {
        return aiutante && figliate.load(std::memory_order_relaxed) == figliateAllAvvio;
    }

    void Aiuta() {
        std::unique_lock<std::mutex> k(m);
        for (;;) {
            cv.wait(k, [&] { return fine || lotti[0].affidato || lotti[1].affidato; });
            if (fine) return;
            // The earlier batch first: the engine reaches it first.
            Lotto& l = lotti[0].affidato && (!lotti[1].affidato || lotti[0].da < lotti[1].da)
                           ? lotti[0]
                           : lotti[1];
            l.affidato = false;
            inLavoro = &l;
            k.unlock();
            l.Lavora(suo);
            k.lock();
            inLavoro = nullptr;
            cv.notify_all();
        }
    }

    bool Avvia() {
        if (aiutante) return ConAiutante();
        if (senzaAiutante) return false;
        static const bool seguite = pthread_atfork(nullptr, nullptr, Figliato) == 0;
        senzaAiutante = !seguite || !suo.ImpostaCome(cifrario);
        if (senzaAiutante) return false;
        try {
            figliateAllAvvio = figliate.load(std::memory_order_relaxed);
            aiutante = std::make_unique<std::thread>([this] { Aiuta(); });
        } catch (const std::system_error&) {
            senzaAiutante = true;
        }
        return !senzaAiutante;
    }

    // l handed to the helper.
    void Affida(Lotto& l) {
        if (!Avvia()) return;
        {
            std::lock_guard<std::mutex> k(m);
            l.affidato = true;
        }
        cv.notify_one();
    }

    // No thread on l any longer: its pages may be read anew.
    void Ferma(Lotto& l) {
        l.prossima.store(kPagineLotto, std::memory_order_relaxed);
        if (!ConAiutante()) return;
        std::unique_lock<std::mutex> k(m);
        l.affidato = false;
        cv.wait(k, [&] { return inLavoro != &l; });
    }

    // The pages from pgno read from s into l, for any thread to decrypt.
    bool Leggi(sqlite3_file* s, Lotto& l, quint32 pgno) {
        Ferma(l);
        l.quante = 0;
        sqlite3_int64 dimensione = 0;
        if (s->pMethods->xFileSize(s, &dimensione) != SQLITE_OK) return false;
        const sqlite3_int64 quante =
            std::min<sqlite3_int64>(kPagineLotto, dimensione / kPagina - (sqlite3_int64(pgno) - 1));
        if (quante < 2 || s->pMethods->xRead(s, l.cifrate, int(quante * kPagina),
                                             sqlite3_int64(pgno - 1) * kPagina) != SQLITE_OK)
            return false;
        l.da = pgno;
        l.quante = quint32(quante);
        for (int j = 0; j < kPagineLotto; ++j) {
            l.stato[j].store(kDaFare, std::memory_order_relaxed);
            l.scritta[j] = false;
        }
        l.prossima.store(0, std::memory_order_relaxed);
        return true;
    }
};

PagineAvanti::PagineAvanti(cifra::Cifrario& cifrario) : d_(std::make_unique<Dati>(cifrario)) {}

PagineAvanti::~PagineAvanti() {
    if (d_->ConAiutante()) {
        {
            std::lock_guard<std::mutex> k(d_->m);
            d_->fine = true;
        }
        d_->cv.notify_all();
        d_->aiutante->join();
    } else if (d_->aiutante) {
        // A forked child's: the thread is the parent's alone.
        (void)d_->aiutante.release();
    }
    for (Lotto& l : d_->lotti) OPENSSL_cleanse(l.chiare, sizeof l.chiare);
}

bool PagineAvanti::LeggiDa(sqlite3_file* s, quint32 pgno) {
    d_->tentata = 0;
    Lotto& l = d_->lotti[d_->corrente];
    if (!d_->Leggi(s, l, pgno)) return false;
    d_->Affida(l);
    return true;
}

PagineAvanti::Pagina PagineAvanti::Prendi(sqlite3_file* s, quint32 pgno, unsigned char* b) {
    Dati& d = *d_;
    int n = d.corrente;
    if (!d.lotti[n].Tiene(pgno)) n = 1 - n;
    Lotto& l = d.lotti[n];
    if (!l.Tiene(pgno)) return Pagina::Assente;
    const int i = int(pgno - l.da);
    if (l.scritta[i]) return Pagina::Assente;
    d.corrente = n;
    // Entering a full batch, the engine will want the next one: read now,
    // for the helper to decrypt while the engine goes through this one.
    Lotto& altro = d.lotti[1 - n];
    const quint32 dopo = l.da + l.quante;
    if (l.quante == kPagineLotto && !(altro.quante != 0 && altro.da == dopo) && d.tentata != dopo) {
        d.tentata = dopo;
        if (d.Leggi(s, altro, dopo)) d.Affida(altro);
    }
    const size_t o = size_t(i) * kPagina;
    quint8 e = l.stato[i].load(std::memory_order_acquire);
    while (e == kDaFare) {
        const int j = l.prossima.fetch_add(1, std::memory_order_relaxed);
        if (j >= int(l.quante)) {
            // The helper is on this very page: decrypted here as well rather
            // than waited for.
            if (d.cifrario.Decifra(l.cifrate + o, b, pgno)) return Pagina::Chiara;
            std::memcpy(b, l.cifrate + o, kPagina);
            return Pagina::Cifrata;
        }
        l.Decifra(d.cifrario, j);
        e = l.stato[i].load(std::memory_order_acquire);
    }
    std::memcpy(b, (e == kChiara ? l.chiare : l.cifrate) + o, kPagina);
    return e == kChiara ? Pagina::Chiara : Pagina::Cifrata;
}

bool PagineAvanti::Coppia(quint32 pgno, const unsigned char** cifrata,
                          const unsigned char** chiara) {
    for (Lotto& l : d_->lotti) {
        if (!l.Tiene(pgno)) continue;
        const int i = int(pgno - l.da);
        if (l.scritta[i] || l.stato[i].load(std::memory_order_acquire) != kChiara) return false;
        *cifrata = l.cifrate + size_t(i) * kPagina;
        *chiara = l.chiare + size_t(i) * kPagina;
        return true;
    }
    return false;
}

void PagineAvanti::Scritta(quint32 pgno) {
    for (Lotto& l : d_->lotti)
        if (l.Tiene(pgno)) l.scritta[pgno - l.da] = true;
}

void PagineAvanti::Lascia() {
    d_->tentata = 0;
    for (Lotto& l : d_->lotti) {
        d_->Ferma(l);
        l.quante = 0;
    }
}

}  // namespace jet
