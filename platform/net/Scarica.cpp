#include "platform/net/Scarica.h"

#include <QEventLoop>
#include <QFile>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cerrno>

namespace net {

bool TlsDisponibile() { return QSslSocket::supportsSsl(); }

namespace {

// Redirections followed, at most, from one address.
constexpr int kMassimoRinvii = 20;
// A line of the body's framing (a chunk's size), at most.
constexpr qsizetype kMassimaRigaPezzo = 1024;
// The status phrase kept for the status line, at most.
constexpr qsizetype kMassimaFrase = 200;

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

// Header field values by name (the names in lower case).
struct CampiRisposta {
    QList<std::pair<QByteArray, QByteArray>> voci;
    QList<QByteArray> Valori(const char* nome) const {
        QList<QByteArray> v;
        for (const auto& [n, valore] : voci)
            if (n == nome) v << valore;
        return v;
    }
};

// A decimal length with no sign and no more digits than a length holds.
bool LunghezzaDecimale(QByteArrayView t, qint64& n) {
    t = t.trimmed();
    if (t.isEmpty() || t.size() > 18) return false;
    n = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

}  // namespace

// One Esegui: the connection of each address, the request, the reply read
// as its bytes come.
class Trasferimento : public QObject {
public:
    Trasferimento(Scarica& s, Esito& e, QFile& uscita)
        : s_(s), e_(e), uscita_(uscita) {
        tempo_.setSingleShot(true);
        connect(&tempo_, &QTimer::timeout, this, [this] {
            Fallisci(kTempoEsaurito,
                     QStringLiteral("il trasferimento non si è concluso entro %1 secondi")
                         .arg(s_.TempoMassimoMs / 1000));
        });
        tempoIntestazione_.setSingleShot(true);
        connect(&tempoIntestazione_, &QTimer::timeout, this, [this] {
            Rifiuta(QStringLiteral("non ha completato l'intestazione della risposta entro %1 "
                                   "secondi")
                        .arg(s_.TempoIntestazioneMs / 1000));
        });
    }
    ~Trasferimento() override { delete socket_; }

    void Esegui(const QUrl& url) {
        tempo_.start(s_.TempoMassimoMs);
        Connetti(url);
        if (!finito_) ciclo_.exec();
        tempo_.stop();
        tempoIntestazione_.stop();
    }

    void Annulla() {
        e_.Annullato = true;
        Termina();
    }

private:
    enum class Passo { Intestazione, Corpo, DimensionePezzo, DatiPezzo, FinePezzo, Coda, Fine };
    enum class Modo { Lunghezza, Pezzi, Chiusura };

    void Connetti(const QUrl& url) {
        url_ = url;
        passo_ = Passo::Intestazione;
        riga_.clear();
        righe_.clear();
        byteIntestazione_ = 0;
        chiusaDurante_ = false;
        if (socket_) {
            socket_->disconnect(this);
            socket_->abort();
            socket_->deleteLater();
        }
        socket_ = new QSslSocket;
        socket_->setReadBufferSize(Scarica::kBufferLettura);
        socket_->setPeerVerifyMode(QSslSocket::VerifyPeer);
        connect(socket_, &QSslSocket::encrypted, this, &Trasferimento::Chiedi);
        connect(socket_, &QSslSocket::readyRead, this, &Trasferimento::Leggi);
        connect(socket_, &QSslSocket::disconnected, this, &Trasferimento::Chiusa);
        connect(socket_, &QAbstractSocket::errorOccurred, this, &Trasferimento::Guasto);
        tempoIntestazione_.start(s_.TempoIntestazioneMs);
        socket_->connectToHostEncrypted(url.host(QUrl::EncodeUnicode), quint16(url.port(443)));
    }

    void Chiedi() {
        QByteArray bersaglio = url_.path(QUrl::FullyEncoded).toLatin1();
        if (bersaglio.isEmpty()) bersaglio = "/";
        if (url_.hasQuery()) bersaglio += '?' + url_.query(QUrl::FullyEncoded).toLatin1();
        QByteArray host = url_.host(QUrl::EncodeUnicode).toLatin1();
        if (host.contains(':')) host = '[' + host + ']';
        if (url_.port() >= 0 && url_.port() != 443) host += ':' + QByteArray::number(url_.port());
        socket_->write("GET " + bersaglio + " HTTP/1.1\r\nHost: " + host +
                       "\r\nUser-Agent: Mozilla/5.0\r\n"
                       // The bytes as sent: the length stays comparable with
                       // what is written.
                       "Accept-Encoding: identity\r\n"
                       "Connection: close\r\n\r\n");
    }

    void Leggi() {
        // Once at a time: what a callback's event loop brings meanwhile is
        // read by the loop below.
        if (leggendo_) return;
        leggendo_ = true;
        while (!finito_ && socket_->bytesAvailable() > 0) {
            const QByteArray parte = socket_->read(Scarica::kBufferLettura);
            if (parte.isEmpty()) break;
            QByteArrayView resto(parte);
            const QSslSocket* letto = socket_;
            while (!resto.isEmpty() && !finito_ && socket_ == letto)
                resto = resto.sliced(Consuma(resto));
        }
        leggendo_ = false;
        if (chiusaDurante_) {
            chiusaDurante_ = false;
            Chiusa();
        }
    }

    // Takes what it can of the bytes; how many it took.
    qsizetype Consuma(QByteArrayView d) {
        switch (passo_) {
            case Passo::Intestazione:
            case Passo::Coda:
                return RigaIntestazione(d);
            case Passo::Corpo:
                return Corpo(d);
            case Passo::DimensionePezzo:
                return DimensionePezzo(d);
            case Passo::DatiPezzo: {
                const qsizetype n = qsizetype(qMin<qint64>(d.size(), restoPezzo_));
                if (!Ricevuti(n) || !Scrivi(d.first(n))) return d.size();
                restoPezzo_ -= n;
                if (restoPezzo_ == 0) passo_ = Passo::FinePezzo;
                return n;
            }
            case Passo::FinePezzo: {
                // The CR LF (or LF) after a chunk's bytes.
                if (!Ricevuti(1)) return d.size();
                if (d[0] == '\r' && !crVisto_) {
                    crVisto_ = true;
                    return 1;
                }
                crVisto_ = false;
                if (d[0] != '\n') {
                    Rifiuta(QStringLiteral("ha inviato un corpo della risposta non valido"));
                    return d.size();
                }
                passo_ = Passo::DimensionePezzo;
                return 1;
            }
            case Passo::Fine:
                break;
        }
        return d.size();
    }

    // One line, or what of it came, of the header or of the chunks' trailer;
    // all of them together at most kMassimoIntestazione bytes.
    qsizetype RigaIntestazione(QByteArrayView d) {
        const qsizetype fine = d.indexOf('\n');
        const qsizetype n = fine < 0 ? d.size() : fine + 1;
        byteIntestazione_ += n;
        if (byteIntestazione_ > Scarica::kMassimoIntestazione) {
            Rifiuta(QStringLiteral("ha inviato un'intestazione di risposta di oltre %1 KB")
                        .arg(Scarica::kMassimoIntestazione / 1024));
            return d.size();
        }
        riga_ += d.first(n);
        if (fine < 0) return n;
        QByteArray riga = riga_;
        riga_.clear();
        riga.chop(1);
        if (riga.endsWith('\r')) riga.chop(1);
        if (passo_ == Passo::Coda) {
            if (riga.isEmpty()) Completa();
            return n;
        }
        if (!riga.isEmpty())
            righe_ << riga;
        else if (!righe_.isEmpty())  // an empty line before the status line is passed over
            FineIntestazione();
        return n;
    }

    void FineIntestazione() {
        const QByteArray stato = righe_.takeFirst();
        CampiRisposta campi;
        for (const QByteArray& r : std::as_const(righe_)) {
            const qsizetype duepunti = r.indexOf(':');
            if (r.startsWith(' ') || r.startsWith('\t')) {
                // A value folded onto the next line.
                if (campi.voci.isEmpty()) return NonValida();
                campi.voci.last().second += ' ' + r.trimmed();
            } else if (duepunti <= 0) {
                return NonValida();
            } else {
                campi.voci.push_back({r.first(duepunti).trimmed().toLower(),
                                      r.sliced(duepunti + 1).trimmed()});
            }
        }
        righe_.clear();
        // "HTTP/1.x nnn phrase"
        const QList<QByteArray> parti = stato.split(' ');
        const QByteArray versione = parti.value(0);
        const QByteArray codice = parti.value(1);
        if ((versione != "HTTP/1.1" && versione != "HTTP/1.0") || codice.size() != 3 ||
            !std::all_of(codice.begin(), codice.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return NonValida();
        const int numero = codice.toInt();
        if (numero < 100) return NonValida();
        // An interim reply: the final one follows, its bytes counted with it.
        if (numero < 200 && numero != 101) return;
        tempoIntestazione_.stop();
        e_.Stato = numero;
        e_.RigaStato = QString::fromLatin1(versione) + u' ' + QString::fromLatin1(codice);
        const QString frase = FraseStampabile(QByteArrayView(stato).sliced(
            qMin(stato.size(), versione.size() + codice.size() + 1)));
        if (!frase.isEmpty()) e_.RigaStato += u' ' + frase;

        const QList<QByteArray> dove = campi.Valori("location");
        if ((numero == 301 || numero == 302 || numero == 303 || numero == 307 || numero == 308) &&
            !dove.isEmpty())
            return Rinvia(dove.first());
        // Any other status but 200 is the answer, and nothing of its body is
        // needed.
        if (numero != 200) return Termina();

        const QList<QByteArray> codifiche = campi.Valori("transfer-encoding");
        if (!codifiche.isEmpty()) {
            // Chunks, and no other coding: the bytes go to the file as sent.
            if (codifiche.size() != 1 || codifiche.first().trimmed().toLower() != "chunked")
                return NonValida();
            modo_ = Modo::Pezzi;
            passo_ = Passo::DimensionePezzo;
        } else if (const QList<QByteArray> lunghezze = campi.Valori("content-length");
                   !lunghezze.isEmpty()) {
            qint64 n = -1;
            for (const QByteArray& v : lunghezze)
                for (const QByteArray& l : v.split(',')) {
                    qint64 m = 0;
                    if (!LunghezzaDecimale(l, m) || (n >= 0 && m != n)) return NonValida();
                    n = m;
                }
            e_.Lunghezza = n;
            if (n > s_.DimensioneMassima) return TroppoGrande();
            modo_ = Modo::Lunghezza;
            passo_ = Passo::Corpo;
        } else {
            modo_ = Modo::Chiusura;
            passo_ = Passo::Corpo;
        }
        if (s_.CambioStato) s_.CambioStato(kTrasferimento);
        if (modo_ == Modo::Lunghezza && e_.Lunghezza == 0) Completa();
    }

    void Rinvia(const QByteArray& dove) {
        const QUrl nuovo = url_.resolved(QUrl::fromEncoded(dove.trimmed(), QUrl::StrictMode));
        if (++rinvii_ > kMassimoRinvii)
            return Rifiuta(QStringLiteral("ha rinviato la richiesta oltre %1 volte")
                               .arg(kMassimoRinvii));
        if (!nuovo.isValid() || nuovo.scheme().compare(QLatin1String("https"),
                                                       Qt::CaseInsensitive) != 0 ||
            nuovo.host().isEmpty())
            return Rifiuta(QStringLiteral("ha rinviato la richiesta a un indirizzo non sicuro"));
        e_ = Esito();
        Connetti(nuovo);
    }

    qsizetype Corpo(QByteArrayView d) {
        if (modo_ == Modo::Lunghezza) {
            // Bytes past the announced length are not the file's.
            const qsizetype n = qsizetype(qMin<qint64>(d.size(), e_.Lunghezza - e_.Scritti));
            if (Ricevuti(n) && Scrivi(d.first(n)) && e_.Scritti == e_.Lunghezza) Completa();
            return d.size();
        }
        if (Ricevuti(d.size())) Scrivi(d);
        return d.size();
    }

    qsizetype DimensionePezzo(QByteArrayView d) {
        const qsizetype fine = d.indexOf('\n');
        const qsizetype n = fine < 0 ? d.size() : fine + 1;
        if (!Ricevuti(n)) return d.size();
        riga_ += d.first(n);
        if (riga_.size() > kMassimaRigaPezzo) {
            Rifiuta(QStringLiteral("ha inviato un corpo della risposta non valido"));
            return d.size();
        }
        if (fine < 0) return n;
        // The size in hexadecimal, then any extensions after ";".
        QByteArray riga = riga_;
        riga_.clear();
        const qsizetype punto = riga.indexOf(';');
        const QByteArray cifre = (punto < 0 ? riga : riga.first(punto)).trimmed();
        bool ok = !cifre.isEmpty() && cifre.size() <= 15;
        const qint64 dimensione = ok ? cifre.toLongLong(&ok, 16) : 0;
        if (!ok || dimensione < 0) {
            Rifiuta(QStringLiteral("ha inviato un corpo della risposta non valido"));
            return d.size();
        }
        restoPezzo_ = dimensione;
        passo_ = dimensione == 0 ? Passo::Coda : Passo::DatiPezzo;
        return n;
    }

    // n more bytes of the body, within the cap.
    bool Ricevuti(qint64 n) {
        ricevuti_ += n;
        if (ricevuti_ <= s_.DimensioneMassima) return true;
        TroppoGrande();
        return false;
    }

    bool Scrivi(QByteArrayView d) {
        if (d.isEmpty()) return true;
        if (uscita_.write(d.constData(), d.size()) != d.size()) {
            e_.ErroreFile = errno ? errno : EIO;
            e_.Numero = 75;
            e_.Descrizione = uscita_.errorString();
            Termina();
            return false;
        }
        e_.Scritti += d.size();
        return true;
    }

    // The connection's end: the body that runs up to it is whole.
    void Chiusa() {
        if (finito_) return;
        if (leggendo_) {
            // Seen once what came before it is read.
            chiusaDurante_ = true;
            return;
        }
        const QSslSocket* chiusa = socket_;
        Leggi();
        if (finito_ || socket_ != chiusa) return;  // ended, or redirected elsewhere
        if (passo_ == Passo::Corpo && modo_ == Modo::Chiusura) return Completa();
        Fallisci(kConnessioneChiusa,
                 passo_ == Passo::Intestazione
                     ? QStringLiteral("Il server %1 ha chiuso la connessione senza rispondere")
                           .arg(NomeServer(url_))
                     : QStringLiteral("Il server %1 ha chiuso la connessione prima della fine "
                                      "del file")
                           .arg(NomeServer(url_)));
    }

    void Guasto(QAbstractSocket::SocketError errore) {
        if (finito_) return;
        switch (errore) {
            case QAbstractSocket::RemoteHostClosedError:
                return Chiusa();
            case QAbstractSocket::HostNotFoundError:
            case QAbstractSocket::ConnectionRefusedError:
            case QAbstractSocket::NetworkError:
                return Fallisci(kHostNonRaggiungibile, socket_->errorString());
            case QAbstractSocket::SocketTimeoutError:
                return Fallisci(kTempoEsaurito, socket_->errorString());
            case QAbstractSocket::SslHandshakeFailedError:
                return Fallisci(kErroreTls, socket_->errorString());
            default:
                return Fallisci(kErroreRete, socket_->errorString());
        }
    }

    void TroppoGrande() {
        Fallisci(kTroppoGrande,
                 QStringLiteral("il file supera la dimensione massima ammessa (%1 byte)")
                     .arg(s_.DimensioneMassima));
    }
    void NonValida() { Rifiuta(QStringLiteral("ha inviato un'intestazione di risposta non valida")); }
    // What the server sent broke the bounds or the form of a reply.
    void Rifiuta(const QString& cosa) {
        Fallisci(kRispostaNonValida, QStringLiteral("Il server ") + NomeServer(url_) + u' ' + cosa +
                                         QStringLiteral(": lo scaricamento è stato interrotto."));
    }
    void Fallisci(long numero, const QString& descrizione) {
        if (finito_) return;
        e_.Numero = numero;
        e_.Descrizione = descrizione;
        Termina();
    }
    void Completa() {
        passo_ = Passo::Fine;
        Termina();
    }
    void Termina() {
        if (finito_) return;
        finito_ = true;
        tempo_.stop();
        tempoIntestazione_.stop();
        if (socket_) {
            socket_->disconnect(this);
            socket_->abort();
        }
        ciclo_.quit();
    }

    Scarica& s_;
    Esito& e_;
    QFile& uscita_;
    QEventLoop ciclo_;
    QTimer tempo_, tempoIntestazione_;
    QSslSocket* socket_ = nullptr;
    QUrl url_;
    bool finito_ = false;
    bool leggendo_ = false;
    bool chiusaDurante_ = false;
    int rinvii_ = 0;
    Passo passo_ = Passo::Intestazione;
    Modo modo_ = Modo::Chiusura;
    QByteArray riga_;
    QList<QByteArray> righe_;
    qint64 byteIntestazione_ = 0;
    qint64 ricevuti_ = 0;  // the body's bytes, its framing included
    qint64 restoPezzo_ = 0;
    bool crVisto_ = false;

public:
    bool Completo() const { return passo_ == Passo::Fine; }
};

Scarica::Scarica(QObject* parent) : QObject(parent) {}

Scarica::~Scarica() { Annulla(); }

void Scarica::Annulla() {
    if (corrente_) corrente_->Annulla();
}

Esito Scarica::Esegui(const QString& indirizzo, const QString& file) {
    Esito e;
    const auto stato = [this](int s) {
        if (CambioStato) CambioStato(s);
    };
    const QUrl url(indirizzo.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty()) {
        e.Numero = kUrlNonCorretto;
        e.Descrizione = QStringLiteral("URL non corretto");
        stato(kErrore);
        return e;
    }
    // Unbuffered: a write the disk refuses fails at once, with its errno,
    // and nothing is left to fail unseen when the file closes.
    QFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        e.ErroreFile = errno ? errno : EIO;
        e.Numero = 75;
        e.Descrizione = uscita.errorString();
        stato(kErrore);
        return e;
    }
    stato(kConnessione);
    bool completo = false;
    {
        Trasferimento t(*this, e, uscita);
        corrente_ = &t;
        t.Esegui(url);
        corrente_ = nullptr;
        completo = t.Completo();
    }
    if (e.Annullato) e.Numero = 0;
    uscita.close();
    if (!e.Riuscito() || !completo) {
        uscita.remove();
        stato(kErrore);
    } else {
        stato(kCompletato);
    }
    return e;
}

}  // namespace net
