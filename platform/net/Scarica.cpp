#include "platform/net/Scarica.h"

#include <curl/curl.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

namespace net {

namespace {

// Redirections followed, at most, from one address.
constexpr long kMassimoRinvii = 20;
// The status phrase kept for the status line, at most.
constexpr qsizetype kMassimaFrase = 200;
// The longest the transfer's thread waits for the network before it looks
// at the header's deadline again (Annulla wakes it at once).
constexpr int kAttesaMassimaMs = 1000;

// The local file could not be made or written.
constexpr long kErroreFile = 75;

// The library's global state, made once before the first transfer.
bool CurlPronto() {
    static const bool pronto = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return pronto;
}

// The server as the messages name it: its host, and its port when the
// address gives one.
QString NomeServer(const QUrl& url) {
    QString host = url.host();
    if (host.contains(u':')) host = u'[' + host + u']';
    return url.port() < 0 ? host : host + u':' + QString::number(url.port());
}

// Printable ASCII of the server's bytes, the rest left out.
QString FraseStampabile(QByteArrayView b) {
    QString t;
    for (const char c : b.first(qMin(b.size(), kMassimaFrase)))
        if (c >= 0x20 && c < 0x7f) t += QLatin1Char(c);
    return t.trimmed();
}

// The status line as Esito keeps it: version, status and the printable
// part of the phrase.
QString TestoStato(const QByteArray& stato) {
    const QList<QByteArray> parti = stato.split(' ');
    const QByteArray versione = parti.value(0);
    const QByteArray codice = parti.value(1);
    QString t = QString::fromLatin1(versione) + u' ' + QString::fromLatin1(codice);
    const QString frase = FraseStampabile(
        QByteArrayView(stato).sliced(qMin(stato.size(), versione.size() + codice.size() + 1)));
    if (!frase.isEmpty()) t += u' ' + frase;
    return t;
}

// The statuses whose Location the library follows.
bool Rinvio(long stato) {
    return stato == 301 || stato == 302 || stato == 303 || stato == 307 || stato == 308;
}

// An address the download may use: https, with a host.
bool IndirizzoSicuro(const QUrl& url) {
    return url.isValid() &&
           url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

bool ErroreTls(CURLcode r) {
    switch (r) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
            return true;
        default:
            return false;
    }
}

void ErroreDiFile(Esito& e, const QFile& f) {
    e.ErroreFile = errno ? errno : EIO;
    e.Numero = kErroreFile;
    e.Descrizione = f.errorString();
}

void Segnala(const Scarica& s, int stato) {
    if (s.CambioStato) s.CambioStato(stato);
}

struct LiberaEasy {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct LiberaMulti {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct LiberaLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

// One Esegui: the library's transfer of the address, run on a thread of its
// own (the window's events, and in the tests the local server, go on in
// the caller's loop meanwhile), its reply's header watched as it comes. The
// thread alone touches the transfer, the file and the outcome until it
// ends; what the window must know (the body begins, the end) reaches it
// through its event queue, in order.
class Trasferimento : public QObject {
public:
    Trasferimento(Scarica& s, Esito& e, QFile& uscita) : s_(s), e_(e), uscita_(uscita) {}

    void Esegui(const QUrl& url) {
        server_ = url;
        if (!CurlPronto() || !Prepara(url)) {
            Fallisci(kErroreRete, QStringLiteral("libcurl non è utilizzabile"));
            return;
        }
        std::thread filo([this] {
            Ciclo();
            QMetaObject::invokeMethod(
                this, [this] { ciclo_.quit(); }, Qt::QueuedConnection);
        });
        ciclo_.exec();
        filo.join();
    }

    // From the caller's thread, while Esegui waits.
    void Annulla() {
        annulla_ = true;
        if (multi_) curl_multi_wakeup(multi_.get());
    }

    bool Completo() const { return completo_; }

private:
    bool Prepara(const QUrl& url) {
        easy_.reset(curl_easy_init());
        multi_.reset(curl_multi_init());
        if (!easy_ || !multi_) return false;
        tempoIntestazioneMs_ = s_.TempoIntestazioneMs;
        tempoMassimoMs_ = s_.TempoMassimoMs;
        massimo_ = s_.DimensioneMassima;
        CURL* h = easy_.get();
        const auto opzione = [h](CURLoption o, auto v) {
            return curl_easy_setopt(h, o, v) == CURLE_OK;
        };
        intestazioni_.reset(curl_slist_append(nullptr, "Accept-Encoding: identity"));
        curl_slist_append(intestazioni_.get(), "Connection: close");
        const QByteArray indirizzo = url.toEncoded();
        bool ok = opzione(CURLOPT_URL, indirizzo.constData()) &&
                  opzione(CURLOPT_PROTOCOLS_STR, "https") &&
                  opzione(CURLOPT_REDIR_PROTOCOLS_STR, "https") &&
                  opzione(CURLOPT_FOLLOWLOCATION, 1L) &&
                  opzione(CURLOPT_MAXREDIRS, kMassimoRinvii) &&
                  opzione(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1)) &&
                  opzione(CURLOPT_USERAGENT, "Mozilla/5.0") &&
                  opzione(CURLOPT_HTTPHEADER, intestazioni_.get()) &&
                  // The system's proxy variables are not read, as the
                  // toolkit's sockets never did.
                  opzione(CURLOPT_PROXY, "") && opzione(CURLOPT_NOSIGNAL, 1L) &&
                  opzione(CURLOPT_SSL_VERIFYPEER, 1L) && opzione(CURLOPT_SSL_VERIFYHOST, 2L) &&
                  opzione(CURLOPT_TIMEOUT_MS, long(tempoMassimoMs_)) &&
                  opzione(CURLOPT_BUFFERSIZE, long(Scarica::kBufferLettura)) &&
                  opzione(CURLOPT_ERRORBUFFER, errore_) &&
                  opzione(CURLOPT_HEADERFUNCTION, &Trasferimento::SuIntestazione) &&
                  opzione(CURLOPT_HEADERDATA, this) &&
                  opzione(CURLOPT_WRITEFUNCTION, &Trasferimento::SuCorpo) &&
                  opzione(CURLOPT_WRITEDATA, this);
        return ok && Autorita();
    }

    // The authorities the certificate is checked against: the system's, as
    // the library finds them, unless the process's default TLS
    // configuration names its own (a test's CA), which are then the only
    // ones.
    bool Autorita() {
        for (const QSslCertificate& c : QSslConfiguration::defaultConfiguration().caCertificates())
            autorita_ += c.toPem();
        if (autorita_.isEmpty()) return true;
        curl_blob b{autorita_.data(), size_t(autorita_.size()), CURL_BLOB_NOCOPY};
        return curl_easy_setopt(easy_.get(), CURLOPT_CAINFO_BLOB, &b) == CURLE_OK &&
               curl_easy_setopt(easy_.get(), CURLOPT_CAPATH, nullptr) == CURLE_OK;
    }

    // The transfer's thread: the library driven until it ends, the header's
    // deadline and Annulla looked at between its rounds.
    void Ciclo() {
        CURLM* m = multi_.get();
        curl_multi_add_handle(m, easy_.get());
        tempoIntestazione_.start();
        CURLcode esito = CURLE_OK;
        for (int attivi = 1;;) {
            if (curl_multi_perform(m, &attivi) != CURLM_OK) {
                esito = CURLE_FAILED_INIT;
                break;
            }
            if (attivi == 0) {
                esito = Risultato();
                break;
            }
            if (annulla_) {
                e_.Annullato = true;
                break;
            }
            const int attesa = Attesa();
            if (attesa < 0) break;
            curl_multi_poll(m, nullptr, 0, attesa, nullptr);
        }
        curl_multi_remove_handle(m, easy_.get());
        if (!e_.Annullato && !fermato_) Concludi(esito);
    }

    // How long the thread may wait for the network; -1 when the header's
    // time ran out, which is then told.
    int Attesa() {
        if (intestazioneFinita_) return kAttesaMassimaMs;
        const qint64 resto = tempoIntestazioneMs_ - tempoIntestazione_.elapsed();
        if (resto > 0) return int(qMin<qint64>(kAttesaMassimaMs, resto));
        Rifiuta(QStringLiteral("non ha completato l'intestazione della risposta entro %1 secondi")
                    .arg(tempoIntestazioneMs_ / 1000));
        fermato_ = true;
        return -1;
    }

    CURLcode Risultato() {
        int resto = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_.get(), &resto))
            if (msg->msg == CURLMSG_DONE) return msg->data.result;
        return CURLE_OK;
    }

    // The library's outcome, when the transfer was not stopped here.
    void Concludi(CURLcode r) {
        const QString descrizione =
            errore_[0] ? QString::fromUtf8(errore_) : QString::fromUtf8(curl_easy_strerror(r));
        long sistema = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_OS_ERRNO, &sistema);
        switch (r) {
            case CURLE_OK:
                completo_ = e_.Stato == 200;
                return;
            case CURLE_OPERATION_TIMEDOUT:
                return Fallisci(
                    kTempoEsaurito,
                    QStringLiteral("il trasferimento non si è concluso entro %1 secondi")
                        .arg(tempoMassimoMs_ / 1000));
            case CURLE_TOO_MANY_REDIRECTS:
                return Rifiuta(
                    QStringLiteral("ha rinviato la richiesta oltre %1 volte").arg(kMassimoRinvii));
            case CURLE_UNSUPPORTED_PROTOCOL:
            case CURLE_URL_MALFORMAT:
                // The address asked was https: one the library refuses came
                // from a redirection; else the reply was no HTTP/1.x one.
                if (rinvio_)
                    return Rifiuta(
                        QStringLiteral("ha rinviato la richiesta a un indirizzo non sicuro"));
                if (r == CURLE_URL_MALFORMAT)
                    return Fallisci(kUrlNonCorretto, QStringLiteral("URL non corretto"));
                return NonValida();
            case CURLE_WEIRD_SERVER_REPLY:
            case CURLE_BAD_CONTENT_ENCODING:
                return NonValida();
            case CURLE_OUT_OF_MEMORY:
#if LIBCURL_VERSION_NUM >= 0x080600
            case CURLE_TOO_LARGE:
#endif
                // The library's own bound of one header line.
                if (!intestazioneFinita_) return IntestazioneTroppoGrande();
                return Fallisci(kErroreRete, descrizione);
            case CURLE_GOT_NOTHING:
            case CURLE_PARTIAL_FILE:
                return Chiusa();
            case CURLE_RECV_ERROR:
                // A broken chunk is the library's failure to read, with no
                // error of the system behind it.
                if (pezzi_ && intestazioneFinita_ && sistema == 0)
                    return Rifiuta(QStringLiteral("ha inviato un corpo della risposta non valido"));
                return Chiusa();
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_CONNECT:
                return Fallisci(kHostNonRaggiungibile, descrizione);
            default:
                return Fallisci(ErroreTls(r) ? kErroreTls : kErroreRete, descrizione);
        }
    }

    static size_t SuIntestazione(char* dati, size_t, size_t n, void* t) {
        return static_cast<Trasferimento*>(t)->Intestazione(QByteArrayView(dati, qsizetype(n)));
    }
    static size_t SuCorpo(char* dati, size_t, size_t n, void* t) {
        return static_cast<Trasferimento*>(t)->Corpo(QByteArrayView(dati, qsizetype(n)));
    }

    // One whole line of a reply's header, or of the trailer after its
    // chunks; all of them, with any interim reply's, at most
    // kMassimoIntestazione bytes.
    size_t Intestazione(QByteArrayView riga) {
        const size_t preso = size_t(riga.size());
        byteIntestazione_ += riga.size();
        if (byteIntestazione_ > Scarica::kMassimoIntestazione) {
            IntestazioneTroppoGrande();
            return Ferma();
        }
        if (intestazioneFinita_) return preso;
        QByteArray testo = riga.toByteArray();
        while (testo.endsWith('\n') || testo.endsWith('\r')) testo.chop(1);
        if (attesaStato_) {
            attesaStato_ = false;
            rigaStato_ = testo;
            rinvio_ = conLuogo_ = pezzi_ = false;
            const char* qui = nullptr;
            curl_easy_getinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &qui);
            if (qui) server_ = QUrl(QString::fromUtf8(qui));
            return preso;
        }
        if (!testo.isEmpty()) return Campo(testo) ? preso : Ferma();
        return FineIntestazione() ? preso : Ferma();
    }

    // A header field: whether it can be taken.
    bool Campo(const QByteArray& testo) {
        const qsizetype duepunti = testo.indexOf(':');
        if (duepunti <= 0) return true;
        const QByteArray nome = testo.first(duepunti).trimmed().toLower();
        const QByteArray valore = testo.sliced(duepunti + 1).trimmed();
        if (nome == "location") conLuogo_ = !valore.isEmpty();
        if (nome == "transfer-encoding") {
            // Chunks, and no other coding: the bytes go to the file as sent.
            if (valore.toLower() != "chunked") {
                NonValida();
                return false;
            }
            pezzi_ = true;
        }
        return true;
    }

    // The empty line after a reply's fields: whether the transfer goes on.
    bool FineIntestazione() {
        long stato = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &stato);
        attesaStato_ = true;
        // An interim reply: the final one follows, its bytes counted with it.
        if (stato >= 100 && stato < 200 && stato != 101) return true;
        if (Rinvio(stato) && conLuogo_) {
            // The library follows it on a new connection, whose header has
            // its own bounds.
            rinvio_ = true;
            byteIntestazione_ = 0;
            tempoIntestazione_.restart();
            return true;
        }
        intestazioneFinita_ = true;
        e_.Stato = int(stato);
        e_.RigaStato = TestoStato(rigaStato_);
        // Any other status but 200 is the answer, and nothing of its body is
        // needed.
        if (stato != 200) return false;
        // The body's announced length, checked here rather than by the
        // library's own cap, which looks at every reply's length before its
        // status, and would tell a 404 that announces a long page as a file
        // too large.
        curl_off_t lunghezza = -1;
        curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &lunghezza);
        if (lunghezza > 0) e_.Lunghezza = lunghezza;
        if (lunghezza > massimo_) {
            TroppoGrande();
            return false;
        }
        QMetaObject::invokeMethod(
            this, [this] { Segnala(s_, kTrasferimento); }, Qt::QueuedConnection);
        return true;
    }

    size_t Corpo(QByteArrayView d) {
        ricevuti_ += d.size();
        if (ricevuti_ > massimo_) {
            TroppoGrande();
            return Ferma();
        }
        if (uscita_.write(d.constData(), d.size()) != d.size()) {
            ErroreDiFile(e_, uscita_);
            return Ferma();
        }
        e_.Scritti += d.size();
        return size_t(d.size());
    }

    // The transfer stopped here, for a cause already in the outcome (or a
    // reply other than 200, which is the answer).
    size_t Ferma() {
        fermato_ = true;
        return CURL_WRITEFUNC_ERROR;
    }

    // The connection's end before the reply, or before the body's end.
    void Chiusa() {
        Fallisci(kConnessioneChiusa,
                 intestazioneFinita_
                     ? QStringLiteral("Il server %1 ha chiuso la connessione prima della fine "
                                      "del file")
                           .arg(NomeServer(server_))
                     : QStringLiteral("Il server %1 ha chiuso la connessione senza rispondere")
                           .arg(NomeServer(server_)));
    }
    void IntestazioneTroppoGrande() {
        Rifiuta(QStringLiteral("ha inviato un'intestazione di risposta di oltre %1 KB")
                    .arg(Scarica::kMassimoIntestazione / 1024));
    }
    void TroppoGrande() {
        Fallisci(
            kTroppoGrande,
            QStringLiteral("il file supera la dimensione massima ammessa (%1 byte)").arg(massimo_));
    }
    void NonValida() {
        Rifiuta(QStringLiteral("ha inviato un'intestazione di risposta non valida"));
    }
    // What the server sent broke the bounds or the form of a reply.
    void Rifiuta(const QString& cosa) {
        Fallisci(kRispostaNonValida, QStringLiteral("Il server ") + NomeServer(server_) + u' ' +
                                         cosa +
                                         QStringLiteral(": lo scaricamento è stato interrotto."));
    }
    void Fallisci(long numero, const QString& descrizione) {
        if (e_.Numero != 0) return;
        e_.Numero = numero;
        e_.Descrizione = descrizione;
    }

    Scarica& s_;
    Esito& e_;
    QFile& uscita_;
    QEventLoop ciclo_;
    // The address whose reply is being read: the one the messages name.
    QUrl server_;
    // What the transfer points to, made before it and gone after it.
    std::unique_ptr<curl_slist, LiberaLista> intestazioni_;
    QByteArray autorita_;
    char errore_[CURL_ERROR_SIZE] = {};
    std::unique_ptr<CURL, LiberaEasy> easy_;
    std::unique_ptr<CURLM, LiberaMulti> multi_;
    std::atomic<bool> annulla_{false};
    // What the transfer's thread alone reads and writes while it runs: the
    // caller's bounds as they were at the start, and the reply's state.
    int tempoIntestazioneMs_ = 0;
    int tempoMassimoMs_ = 0;
    qint64 massimo_ = 0;
    QElapsedTimer tempoIntestazione_;
    qint64 byteIntestazione_ = 0;
    qint64 ricevuti_ = 0;
    QByteArray rigaStato_;
    bool attesaStato_ = true;
    bool conLuogo_ = false;
    bool rinvio_ = false;
    bool pezzi_ = false;
    bool intestazioneFinita_ = false;
    bool fermato_ = false;
    bool completo_ = false;
};

Scarica::Scarica(QObject* parent) : QObject(parent) {}

Scarica::~Scarica() { Annulla(); }

bool TlsDisponibile() {
    const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
    return v && (v->features & CURL_VERSION_SSL);
}

void Scarica::Annulla() {
    if (corrente_) corrente_->Annulla();
}

Esito Scarica::Esegui(const QString& indirizzo, const QString& file) {
    Esito e;
    const QUrl url(indirizzo.trimmed(), QUrl::StrictMode);
    if (!IndirizzoSicuro(url)) {
        e.Numero = kUrlNonCorretto;
        e.Descrizione = QStringLiteral("URL non corretto");
        Segnala(*this, kErrore);
        return e;
    }
    // Unbuffered: a write the disk refuses fails at once, with its errno,
    // and nothing is left to fail unseen when the file closes.
    QFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        ErroreDiFile(e, uscita);
        Segnala(*this, kErrore);
        return e;
    }
    Segnala(*this, kConnessione);
    const bool completo = Trasferisci(url, e, uscita);
    if (e.Annullato) e.Numero = 0;
    uscita.close();
    const bool riuscito = e.Riuscito() && completo;
    if (!riuscito) uscita.remove();
    Segnala(*this, riuscito ? kCompletato : kErrore);
    return e;
}

bool Scarica::Trasferisci(const QUrl& url, Esito& e, QFile& uscita) {
    Trasferimento t(*this, e, uscita);
    corrente_ = &t;
    t.Esegui(url);
    corrente_ = nullptr;
    return t.Completo();
}

}  // namespace net
