// The check and repair of a whole archive file, and the progress the engine
// tells while it works on one.
//
// The check is the engine's check of the structure (every page, the page
// lists, the records and the constraints) and then a check that every index
// holds exactly its table's rows (verificaindici.cpp).

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/FileSostitutivo.h"
#include "platform/jet/interno.h"

namespace jet {

// --- progress ------------------------------------------------------------------

namespace {
constexpr int kPassiAvanzamento = 20000;  // engine steps between two calls
}  // namespace

ConAvanzamento::ConAvanzamento(sqlite3* db, const Avanzamento& a, std::function<double()> misura)
    : db_(db), a_(a), misura_(std::move(misura)) {
    if (!a_) return;
    chiama(0.0);
    sqlite3_progress_handler(db_, kPassiAvanzamento, &ConAvanzamento::richiamo, this);
}

ConAvanzamento::~ConAvanzamento() {
    if (!a_) return;
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    chiama(1.0);
}

void ConAvanzamento::chiama(double fatto) {
    try {
        a_(std::clamp(fatto, 0.0, 1.0));
    } catch (...) {
        // Called from the engine's progress handler, whose C frames no
        // exception may cross: a bar that could not move leaves the work as it is.
    }
}

int ConAvanzamento::richiamo(void* p) {
    auto* self = static_cast<ConAvanzamento*>(p);
    double x = 0;
    try {
        x = self->misura_();
    } catch (...) {
        // As above: a measure that failed shows no progress.
    }
    self->chiama(x);
    return 0;
}

qint64 ValorePragma(Connessione& c, const char* pragma) {
    Istruzione s = c.prepara(QString::fromLatin1(pragma), false);
    return s.passo() ? s.valore(0).toLongLong() : 0;
}

namespace {

bool StrutturaIntegra(Connessione& c) {
    Istruzione s = c.prepara(QStringLiteral("PRAGMA quick_check"), false);
    return s.passo() && s.valore(0).toString() == QLatin1String("ok");
}

}  // namespace

bool ArchivioIntegro(Connessione& c) { return StrutturaIntegra(c) && IndiciConformi(c); }

// --- repair --------------------------------------------------------------------

namespace {

// The archive opened for its repair: when the engine cannot even read it,
// the cause named when it can be told, else 3049. A catalogue schema does
// not admit is refused as it is (3170), the file not read any further.
std::shared_ptr<Connessione> ApriDaRiparare(const QString& nome, const QString& connect,
                                            bool altriLettori, const SchemaArchivi* schema,
                                            bool tralascia = false) {
    try {
        return ApriArchivio(nome, true, false, connect, altriLettori, schema, tralascia);
    } catch (const Errore& e) {
        if (e.Number == err::ErroreRiservato || e.Number == err::Danneggiato ||
            e.Number == err::NonUnDatabase)
            NominaDanno(nome, connect);
        if (e.Number == err::ErroreRiservato) Solleva(err::Danneggiato, nome);
        throw;
    }
}

// The connection closed when the repair is done. An exclusive connection
// keeps its journal, cleared, after a write: the repair's own goes with it.
class FineRiparazione {
public:
    explicit FineRiparazione(std::shared_ptr<Connessione> c)
        : c_(std::move(c)),
          giornale_(c_->percorso + QStringLiteral("-journal")),
          giornalePrima_(QFile::exists(giornale_)) {}
    ~FineRiparazione() {
        c_->chiudi();
        TogliGiornale();
    }
    // The repair's journal goes now, while the connection still holds the
    // file: before a copy takes the file's name, whose journal may then be
    // another user's.
    void TogliGiornale() {
        if (!giornalePrima_ && GiornaleVuoto(giornale_)) QFile::remove(giornale_);
        giornalePrima_ = true;
    }
    FineRiparazione(const FineRiparazione&) = delete;
    FineRiparazione& operator=(const FineRiparazione&) = delete;

private:
    std::shared_ptr<Connessione> c_;
    QString giornale_;
    bool giornalePrima_;
};

// The share done of a check on c, which reads every page about twice: the
// pages read from now on.
std::function<double()> PagineLette(Connessione& c, const Avanzamento& avanzamento) {
    const double pagine = avanzamento ? double(ValorePragma(c, "PRAGMA page_count")) : 0.0;
    int letture = 0, massimo = 0;
    sqlite3_db_status(c.db, SQLITE_DBSTATUS_CACHE_MISS, &letture, &massimo, 1);
    sqlite3* db = c.db;
    return [db, pagine] {
        int n = 0, m = 0;
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &n, &m, 0);
        return pagine > 0 ? n / (2 * pagine) : 0.0;
    };
}

enum class Esito { Integro, IndiciDifformi, Danneggiato };

// The whole check on c: sound, every page sound but some index disagreeing
// with its table, or pages damaged.
Esito Verifica(Connessione& c, const Avanzamento& avanzamento) {
    ConAvanzamento a(c.db, avanzamento, PagineLette(c, avanzamento));
    try {
        if (!StrutturaIntegra(c)) return Esito::Danneggiato;
        return IndiciConformi(c) ? Esito::Integro : Esito::IndiciDifformi;
    } catch (const Errore&) {
        return Esito::Danneggiato;
    }
}

// The indexes rebuilt in place and the whole check again: for an archive
// whose pages are sound and whose indexes list no row its tables lack.
bool IndiciRicostruiti(Connessione& c, const Avanzamento& avanzamento) {
    ConAvanzamento a(c.db, avanzamento, PagineLette(c, avanzamento));
    try {
        c.esegui(QStringLiteral("REINDEX"));
        return ArchivioIntegro(c);
    } catch (const Errore&) {
        return false;
    }
}

// The rows the indexes list and the tables no longer give, the window kept
// up meanwhile: the share done is the pages read.
QVector<RighePerdute> Perdite(Connessione& c, const Avanzamento& avanzamento) {
    ConAvanzamento a(c.db, avanzamento, PagineLette(c, avanzamento));
    return RighePerduteDi(c);
}

// The rows the new file temp lacks, asked about before it replaces anything:
// the name the damaged archive will be kept under (none when the archive
// stays where it is). Not accepted: temp removed, ArchivioIrreparabile.
QString PerditaAccettata(const QVector<RighePerdute>& perdite, const ConfermaPerdita& conferma,
                         const QString& archivio, bool alPosto, const QString& temp) {
    const QString conservato = alPosto ? NomeConservato(archivio) : QString();
    if (conferma && conferma(perdite, alPosto ? QFileInfo(conservato).fileName() : QString()))
        return conservato;
    QFile::remove(temp);
    QStringList tabelle;
    for (const RighePerdute& p : perdite)
        tabelle << p.Tabella + QLatin1Char(' ') + QString::number(p.Rowid.size());
    throw ArchivioIrreparabile(ArchivioIrreparabile::Causa::RighePerdute,
                               DescrizioneErrore(err::Danneggiato) + QStringLiteral(" (") +
                                   tabelle.join(QStringLiteral(", ")) + QLatin1Char(')'),
                               {}, {}, perdite);
}

// The new file temp in the archive's place while the repair still holds the
// old one, which is first kept under conservato when a name is given. Only
// while the path still names the file held: one another program put there
// meanwhile (a sync client's rename) stays as it is, and a file moved away
// leaves nothing new under its old name (3025, temp removed).
void Sostituisci(FineRiparazione& fine, const Connessione& c, const QString& temp,
                 const QString& conservato) {
    const QString& percorso = c.percorso;
    try {
        c.verificaPercorso();
    } catch (...) {
        RimuoviNominato(temp);
        throw;
    }
    fine.TogliGiornale();
    if (!conservato.isEmpty()) {
        try {
            ConservaDanneggiato(percorso, conservato);
        } catch (...) {
            QFile::remove(temp);
            throw;
        }
    }
    SostituisciConCopia(temp, percorso);
}

// The share done of one of the two stages of a repair that goes on after
// the first check: the first half, or the second.
Avanzamento Meta(const Avanzamento& avanzamento, bool seconda) {
    if (!avanzamento) return {};
    return [&avanzamento, seconda](double x) { avanzamento((seconda ? 0.5 : 0.0) + x / 2); };
}

// The handles the index check reads the file with: the cores left beside
// the copy and the structure's check, at least one and at most
// kLettoriIndiciMassimi (beyond that the file's pages, read by every
// handle of its own, no longer come faster).
constexpr int kLettoriIndiciMassimi = 4;
constexpr int kCoreAltrui = 2;  // the copy's and the structure check's

int LettoriIndici() {
    const int core = int(std::thread::hardware_concurrency());
    return std::clamp(core - kCoreAltrui, 1, kLettoriIndiciMassimi);
}

// A check handle reads each page once, in order: the engine's own small
// page cache (2 MB) serves it as well as a large one, and keeps memory
// down with several handles at work.
constexpr int kCacheVerificaKB = -2000;

// One of the two checks of a file, on read-only handles of its own and on
// threads of their own, while the caller's connection copies the same file:
// each reads (and decrypts) the file on a core of its own. The caller's
// connection keeps every other writer out meanwhile. The structure's check
// is the engine's, on one handle; the index check shares its pieces
// between several (ControlloIndici).
class VerificaAccanto {
public:
    enum class Tipo { Struttura, Indici };

    VerificaAccanto(const Connessione& c, Tipo tipo, double pagine)
        : tipo_(tipo),
          pagine_(pagine),
          percorso_(c.percorso),
          lettori_(tipo == Tipo::Indici ? LettoriIndici() : 1),
          lette_(new std::atomic<double>[size_t(lettori_)]) {
        for (int k = 0; k < lettori_; ++k) lette_[k] = 0;
        // A copy of its own, wiped when the check is over.
        if (c.cifrato) codice_ = QByteArray(c.codice.constData(), c.codice.size());
        inCorso_ = lettori_;
        for (int k = 0; k < lettori_; ++k) {
            try {
                t_.emplace_back([this, k] { esegui(k); });
            } catch (const std::system_error&) {
                // No more threads to be had: the pieces left go to the
                // handles at work, or, with none, are done here and now.
                {
                    std::lock_guard<std::mutex> l(m_);
                    inCorso_ -= lettori_ - k - (k == 0 ? 1 : 0);
                }
                if (k == 0) esegui(0);
                break;
            }
        }
    }
    ~VerificaAccanto() {
        for (std::thread& t : t_)
            if (t.joinable()) t.join();
        codice_.fill('\0');
    }
    VerificaAccanto(const VerificaAccanto&) = delete;
    VerificaAccanto& operator=(const VerificaAccanto&) = delete;

    // The share done, 0 to 1; any thread.
    double Fatto() const {
        if (inCorso_ == 0) return 1.0;
        double lette = 0;
        for (int k = 0; k < lettori_; ++k) lette += lette_[k].load();
        return pagine_ > 0 ? std::min(1.0, lette / pagine_) : 0.0;
    }

    // Whether the file passed, once the check is over; attesa is called now
    // and then meanwhile.
    bool Esito(const std::function<void()>& attesa) {
        {
            std::unique_lock<std::mutex> l(m_);
            while (inCorso_ > 0) {
                l.unlock();
                attesa();
                l.lock();
                finito_cv_.wait_for(l, std::chrono::milliseconds(40),
                                    [this] { return inCorso_ == 0; });
            }
        }
        for (std::thread& t : t_)
            if (t.joinable()) t.join();
        if (!esito_) return false;
        if (tipo_ == Tipo::Struttura) return true;
        try {
            return indici_.Conformi();
        } catch (...) {
            return false;
        }
    }

private:
    struct Lettore {
        VerificaAccanto* verifica;
        sqlite3* db;
        int k;
    };

    void esegui(int k) {
        bool ok = false;
        try {
            Connessione c;
            if (ApriHandle(c, percorso_, true, codice_, false) == SQLITE_OK) {
                PreparaConnessione(c);
                c.esegui(QStringLiteral("PRAGMA cache_size=") + QString::number(kCacheVerificaKB));
                Lettore lettore{this, c.db, k};
                sqlite3_progress_handler(c.db, kPassiAvanzamento, &VerificaAccanto::letture,
                                         &lettore);
                if (tipo_ == Tipo::Struttura) {
                    ok = StrutturaIntegra(c);
                } else {
                    indici_.Lavora(c);  // its failures are told by Conformi
                    ok = true;
                }
                sqlite3_progress_handler(c.db, 0, nullptr, nullptr);
            }
        } catch (...) {
            ok = false;
        }
        // A handle that could not be had fails the check: the others need
        // not go on.
        if (!ok && tipo_ == Tipo::Indici) indici_.Interrompi();
        {
            std::lock_guard<std::mutex> l(m_);
            esito_ = esito_ && ok;
            --inCorso_;
        }
        finito_cv_.notify_all();
    }

    // On a check's own thread, from inside the engine.
    static int letture(void* p) {
        auto* l = static_cast<Lettore*>(p);
        int n = 0, m = 0;
        sqlite3_db_status(l->db, SQLITE_DBSTATUS_CACHE_MISS, &n, &m, 0);
        l->verifica->lette_[l->k] = n;
        return 0;
    }

    const Tipo tipo_;
    const double pagine_;
    const QString percorso_;
    const int lettori_;
    std::unique_ptr<std::atomic<double>[]> lette_;  // pages read, per handle
    QByteArray codice_;
    ControlloIndici indici_;
    std::vector<std::thread> t_;
    std::mutex m_;
    std::condition_variable finito_cv_;
    std::atomic<int> inCorso_{0};  // handles at work; changed under m_
    bool esito_ = true;
};

}  // namespace

void RepairDatabase(const QString& nome, const QString& connect, const Avanzamento& avanzamento,
                    const ConfermaPerdita& conferma, const SchemaArchivi* schema) {
    std::shared_ptr<Connessione> c = ApriDaRiparare(nome, connect, false, schema);
    FineRiparazione fine(c);
    const Esito esito = Verifica(*c, Meta(avanzamento, false));
    if (esito == Esito::Integro) return;
    // Rows the indexes still list are never dropped by a rebuild in place.
    const QVector<RighePerdute> perdite = Perdite(*c, Meta(avanzamento, false));
    if (esito == Esito::IndiciDifformi && perdite.isEmpty() &&
        IndiciRicostruiti(*c, Meta(avanzamento, false)))
        return;
    const QString temp = FileTemporaneoAccanto(c->percorso);
    RicostruisciDaTabelle(*c, temp, c->cifrato ? c->codice : QByteArray(), Meta(avanzamento, true));
    const QString conservato = perdite.isEmpty()
                                   ? QString()
                                   : PerditaAccettata(perdite, conferma, c->percorso, true, temp);
    Sostituisci(fine, *c, temp, conservato);
}

bool RicostruisciDalleProprie(const QString& nome, const QString& connect,
                              const SchemaArchivi& schema,
                              const std::function<bool(const QString& conservato)>& conferma,
                              const Avanzamento& avanzamento) {
    // Opened without the check of its catalogue, which refuses it: the
    // engine parses the catalogue on a defensive connection that trusts
    // none of it and passes over the entries it cannot parse, and nothing
    // but the program's own tables is read.
    std::shared_ptr<Connessione> c = ApriDaRiparare(nome, connect, false, nullptr, true);
    FineRiparazione fine(c);
    EsameCatalogo esame;
    const int rc = VerificaCatalogo(*c, schema, &esame);
    if (rc == SQLITE_OK) return false;
    if (rc != kCatalogoEstraneo) c->errore(rc, Operazione::Lettura);
    if (!esame.ricostruibile)
        throw ArchivioAltrui(ArchivioAltrui::Forma::Catalogo, nome, esame.estranee, false);
    const QString conservato = NomeConservato(c->percorso, QStringLiteral(".originale"));
    if (!conferma || !conferma(QFileInfo(conservato).fileName())) return false;
    QSet<QString> tralasciate;
    for (const VoceEstranea& v : esame.estranee) tralasciate << v.Tipo + QLatin1Char('\n') + v.Nome;
    const QByteArray codice = c->cifrato ? c->codice : QByteArray();
    const QString temp = FileTemporaneoAccanto(c->percorso);
    RicostruisciDaTabelle(*c, temp, codice, avanzamento, tralasciate);
    // The new file is one of the program's archives, whole.
    {
        Connessione nuovo;
        if (ApriHandle(nuovo, temp, true, codice, false, &schema) != SQLITE_OK) {
            nuovo.chiudi();
            QFile::remove(temp);
            Solleva(err::Danneggiato, nome);
        }
    }
    Sostituisci(fine, *c, temp, conservato);
    return true;
}

void RiparaECompatta(const QString& nome, const QString& destinazione, const QString& connect,
                     const Avanzamento& avanzamento, const ConfermaPerdita& conferma,
                     const SchemaArchivi* schema) {
    // Links followed: a link to the archive is the archive.
    const auto reale = [](const QString& p) {
        const QFileInfo fi(p);
        const QString r = fi.canonicalFilePath();
        return r.isEmpty() ? fi.absoluteFilePath() : r;
    };
    const bool alPosto = reale(destinazione) == reale(nome);
    if (!alPosto) VerificaNuovoFile(destinazione);
    std::exception_ptr erroreCopia;
    QString temp;
    {
        // Nobody else writes the file meanwhile; the checks' handles read it.
        std::shared_ptr<Connessione> c = ApriDaRiparare(nome, connect, true, schema);
        FineRiparazione fine(c);
        const QByteArray codice = c->cifrato ? c->codice : QByteArray();
        // In place, beside the file the connection holds (a link's own
        // folder may be on another disk).
        temp = FileTemporaneoAccanto(alPosto ? c->percorso : destinazione);
        bool strutturaIntegra = false, integro = false;
        {
            const double pagine = double(ValorePragma(*c, "PRAGMA page_count"));
            VerificaAccanto struttura(*c, VerificaAccanto::Tipo::Struttura, pagine);
            VerificaAccanto indici(*c, VerificaAccanto::Tipo::Indici, pagine);
            // The share done: the copy's, the structure's and the indexes' alike.
            double copiato = 0;
            const auto tutto = [&](double copia) {
                copiato = copia;
                if (avanzamento) avanzamento((copia + struttura.Fatto() + indici.Fatto()) / 3);
            };
            try {
                Esporta(*c, temp, codice, tutto);
            } catch (...) {
                erroreCopia = std::current_exception();
            }
            const auto attesa = [&] { tutto(copiato); };
            strutturaIntegra = struttura.Esito(attesa);
            integro = indici.Esito(attesa) && strutturaIntegra;
        }
        QString conservato;
        if (!integro) {
            // Indexes that disagree with their rows are rebuilt and checked
            // again, then a new copy is made, one after the other as a
            // repair alone goes. Damaged pages, indexes the rebuild cannot
            // mend, or rows the indexes list and the tables lack: the copy
            // is made from the tables instead, and a loss is asked about
            // before it replaces anything.
            QFile::remove(temp);
            erroreCopia = nullptr;
            const QVector<RighePerdute> perdite = Perdite(*c, Meta(avanzamento, false));
            if (strutturaIntegra && perdite.isEmpty() &&
                IndiciRicostruiti(*c, Meta(avanzamento, false))) {
                try {
                    Esporta(*c, temp, codice, Meta(avanzamento, true));
                } catch (...) {
                    erroreCopia = std::current_exception();
                }
            } else {
                RicostruisciDaTabelle(*c, temp, codice, Meta(avanzamento, true));
                if (!perdite.isEmpty())
                    conservato = PerditaAccettata(perdite, conferma, c->percorso, alPosto, temp);
            }
        }
        // Repaired, or made anew: the copy stands for the archive, in its
        // place while our exclusive lock still holds the old file: nobody
        // can have opened it meanwhile, and whoever opens the path from now
        // on finds the copy.
        if (alPosto && !erroreCopia) Sostituisci(fine, *c, temp, conservato);
    }
    if (erroreCopia) std::rethrow_exception(erroreCopia);
    if (!alPosto) SostituisciConCopia(temp, destinazione);
}

}  // namespace jet
