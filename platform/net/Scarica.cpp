#include "platform/net/Scarica.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <cerrno>

namespace net {

bool TlsDisponibile() { return QSslSocket::supportsSsl(); }

Scarica::Scarica(QObject* parent) : QObject(parent), rete_(new QNetworkAccessManager(this)) {}

Scarica::~Scarica() { Annulla(); }

void Scarica::Annulla() {
    if (!risposta_) return;
    annullato_ = true;
    risposta_->abort();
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

    QNetworkRequest richiesta(url);
    // The bytes as sent: the length stays comparable with what is written.
    richiesta.setRawHeader("Accept-Encoding", "identity");
    // Silence ends it too, no later than the whole time does.
    richiesta.setTransferTimeout(TempoMassimoMs);
    annullato_ = false;
    stato(kConnessione);
    QNetworkReply* r = rete_->get(richiesta);
    // Qt reads ahead without limit by default: a fast server would fill the
    // memory with the body faster than the file takes it.
    r->setReadBufferSize(kBufferLettura);
    risposta_ = r;
    qint64 ricevuti = 0;  // every byte of every reply, the file's or not
    bool ricevendo = false;
    bool scritturaFallita = false;
    bool troppoGrande = false;
    bool rifiutata = false;  // a final status other than 200: its body is no file
    bool scaduta = false;
    const auto leggiStato = [&] {
        const QVariant codice = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!codice.isValid()) return;
        e.Stato = codice.toInt();
        const bool http2 = r->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
        e.RigaStato = (http2 ? QStringLiteral("HTTP/2 ") : QStringLiteral("HTTP/1.1 ")) +
                      QString::number(e.Stato);
        const QString frase = r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (!frase.isEmpty()) e.RigaStato += ' ' + frase;
        bool ok = false;
        const qint64 n = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        e.Lunghezza = ok && n > 0 ? n : 0;
    };
    QEventLoop attesa;
    // The whole transfer, however the server trickles its bytes.
    QTimer tempo;
    tempo.setSingleShot(true);
    connect(&tempo, &QTimer::timeout, &attesa, [&] {
        scaduta = true;
        r->abort();
    });
    connect(r, &QNetworkReply::metaDataChanged, &attesa, [&] {
        leggiStato();
        // A redirection is followed by the manager; any other status but
        // 200 is the answer, and nothing of its body is needed.
        const bool rinvio = e.Stato >= 300 && e.Stato < 400;
        if (e.Stato != 200 && !rinvio) {
            rifiutata = true;
            r->abort();
        } else if (e.Lunghezza > DimensioneMassima) {
            troppoGrande = true;
            r->abort();
        }
    });
    const auto leggi = [&] {
        if (!ricevendo) {
            ricevendo = true;
            stato(kTrasferimento);
        }
        while (r->bytesAvailable() > 0 && !troppoGrande && !scritturaFallita && !rifiutata &&
               !scaduta) {
            const QByteArray parte = r->read(kBufferLettura);
            if (parte.isEmpty()) break;
            ricevuti += parte.size();
            if (ricevuti > DimensioneMassima) {
                troppoGrande = true;
                r->abort();
                return;
            }
            if (e.Stato != 200) continue;
            if (e.Lunghezza != 0 && e.Scritti + parte.size() > e.Lunghezza) {
                // More than announced: whatever follows is not the file.
                e.Scritti += parte.size();
                r->abort();
                return;
            }
            if (uscita.write(parte) != parte.size()) {
                e.ErroreFile = errno ? errno : EIO;
                scritturaFallita = true;
                r->abort();
                return;
            }
            e.Scritti += parte.size();
        }
    };
    connect(r, &QNetworkReply::readyRead, &attesa, leggi);
    connect(r, &QNetworkReply::finished, &attesa, &QEventLoop::quit);
    tempo.start(TempoMassimoMs);
    if (!r->isFinished()) attesa.exec();
    tempo.stop();
    risposta_ = nullptr;
    const bool troppoLungo = e.Lunghezza != 0 && e.Scritti > e.Lunghezza;

    leggiStato();
    const QVariant codice = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (e.Stato == 200 && !scritturaFallita && !troppoGrande && !troppoLungo && !scaduta &&
        r->isOpen())
        leggi();
    const QNetworkReply::NetworkError errore = r->error();
    if (annullato_) {
        e.Annullato = true;
        e.Numero = 0;
    } else if (rifiutata) {
        // Told by its status line.
    } else if (scaduta) {
        e.Numero = kTempoEsaurito;
        e.Descrizione = QStringLiteral("il trasferimento non si è concluso entro %1 secondi")
                            .arg(TempoMassimoMs / 1000);
    } else if (troppoGrande) {
        e.Numero = kTroppoGrande;
        e.Descrizione = QStringLiteral("il file supera la dimensione massima ammessa (%1 byte)")
                            .arg(DimensioneMassima);
    } else if (troppoLungo) {
        // Told by the lengths, as a body shorter than announced.
    } else if (scritturaFallita) {
        e.Numero = 75;
        e.Descrizione = uscita.errorString();
    } else if (errore != QNetworkReply::NoError && !(codice.isValid() && e.Stato != 200 &&
                                                    errore >= QNetworkReply::ContentAccessDenied)) {
        // A network failure; an HTTP status other than 200 is no failure of
        // the transfer and is told by its status line.
        switch (errore) {
            case QNetworkReply::HostNotFoundError:
            case QNetworkReply::ConnectionRefusedError:
                e.Numero = kHostNonRaggiungibile;
                break;
            case QNetworkReply::TimeoutError:
            case QNetworkReply::OperationCanceledError:
                e.Numero = kTempoEsaurito;
                break;
            default:
                e.Numero = long(errore);
                break;
        }
        e.Descrizione = r->errorString();
    }
    r->deleteLater();
    uscita.close();
    if (!e.Riuscito() || (e.Lunghezza != 0 && e.Scritti != e.Lunghezza)) {
        uscita.remove();
        stato(kErrore);
    } else {
        stato(kCompletato);
    }
    return e;
}

}  // namespace net
