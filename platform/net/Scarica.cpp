#include "platform/net/Scarica.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QUrl>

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
    QFile uscita(file);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        e.Numero = 75;
        e.Descrizione = uscita.errorString();
        stato(kErrore);
        return e;
    }

    QNetworkRequest richiesta(url);
    // The bytes as sent: the length stays comparable with what is written.
    richiesta.setRawHeader("Accept-Encoding", "identity");
    richiesta.setTransferTimeout(TempoMassimoMs);
    annullato_ = false;
    stato(kConnessione);
    QNetworkReply* r = rete_->get(richiesta);
    risposta_ = r;
    bool scriviCorpo = false;
    bool ricevendo = false;
    bool scritturaFallita = false;
    QEventLoop attesa;
    connect(r, &QNetworkReply::metaDataChanged, &attesa, [&] {
        e.Stato = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        scriviCorpo = e.Stato == 200;
    });
    connect(r, &QNetworkReply::readyRead, &attesa, [&] {
        if (!ricevendo) {
            ricevendo = true;
            stato(kTrasferimento);
        }
        const QByteArray parte = r->readAll();
        if (!scriviCorpo || scritturaFallita) return;
        if (uscita.write(parte) != parte.size()) {
            scritturaFallita = true;
            r->abort();
            return;
        }
        e.Scritti += parte.size();
    });
    connect(r, &QNetworkReply::finished, &attesa, &QEventLoop::quit);
    if (!r->isFinished()) attesa.exec();
    risposta_ = nullptr;

    const QVariant codice = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (codice.isValid()) {
        e.Stato = codice.toInt();
        const bool http2 = r->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
        e.RigaStato = (http2 ? QStringLiteral("HTTP/2 ") : QStringLiteral("HTTP/1.1 ")) +
                      QString::number(e.Stato);
        const QString frase = r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (!frase.isEmpty()) e.RigaStato += ' ' + frase;
        bool ok = false;
        const qint64 n = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        e.Lunghezza = ok ? n : 0;
    }
    if (e.Stato == 200 && !scritturaFallita && r->isOpen()) {
        const QByteArray resto = r->readAll();
        if (!resto.isEmpty() && uscita.write(resto) == resto.size()) e.Scritti += resto.size();
    }
    const QNetworkReply::NetworkError errore = r->error();
    if (annullato_) {
        e.Annullato = true;
        e.Numero = 0;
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
