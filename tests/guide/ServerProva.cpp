/*
 * Answers https requests on a local port from a table of replies, including deliberately broken or
 * endless ones. Building the server swaps the process's default TLS configuration and destroying
 * it puts the old one back. Each accepted socket gathers its request, logs the target, looks up
 * the path and writes the reply chosen by the entry's fields. Everything runs on signals and
 * timers, so the event loop must turn for a reply to go out.
 */
#include "tests/guide/ServerProva.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTest>
#include <QTimer>
#include <memory>

#include "tests/support/ambiente.h"

namespace zoqtest {

namespace {

QByteArray Leggi(const QString& nome) {
    QFile f(CartellaSorgenti() + "tests/guide/certificati/" + nome);
    if (!f.open(QIODevice::ReadOnly)) qFatal("certificato di prova mancante: %s", qPrintable(nome));
    return f.readAll();
}

}  // namespace

ServerProva::ServerProva(bool estraneo) {
    // The old default is kept for the destructor. The setting is process-wide, so two servers
    // alive together must be destroyed in reverse order, or the wrong default stays behind.
    primaClient_ = QSslConfiguration::defaultConfiguration();
    QSslConfiguration client = primaClient_;
    client.setCaCertificates(QSslCertificate::fromData(Leggi("ca.pem")));
    QSslConfiguration::setDefaultConfiguration(client);

    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    const QString nome = estraneo ? "estraneo" : "server";
    c.setLocalCertificate(QSslCertificate(Leggi(nome + ".pem")));
    c.setPrivateKey(QSslKey(Leggi(nome + ".key"), QSsl::Rsa));
    c.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server asks no client certificate
    server_.setSslConfiguration(c);
    server_.setHandshakeTimeout(5000);
    // One signal may find several connections waiting, so the queue is emptied each time.
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (server_.hasPendingConnections())
            servi(static_cast<QSslSocket*>(server_.nextPendingConnection()));
    });
    // Port 0 lets the system pick a free one, which Indirizzo then reads from the server.
    if (!server_.listen(QHostAddress::LocalHost, 0)) qFatal("server di prova non avviato");
}

ServerProva::~ServerProva() {
    server_.close();
    QSslConfiguration::setDefaultConfiguration(primaClient_);
}

QString ServerProva::Indirizzo(const QString& percorso) const {
    return QString("https://127.0.0.1:%1%2").arg(server_.serverPort()).arg(percorso);
}

int ServerProva::Conta(const QString& percorso) const {
    int n = 0;
    // The query is cut off before comparing: "/a?x=1" and "/a?x=2" both count for "/a".
    for (const QString& r : Richieste)
        if (r.section('?', 0, 0) == percorso) ++n;
    return n;
}

void ServerProva::servi(QSslSocket* s) {
    // The buffer lives as long as the connection, since a request can arrive over several reads;
    // the disconnected handler frees it together with the socket.
    auto* richiesta = new QByteArray;
    connect(s, &QSslSocket::disconnected, s, [s, richiesta] {
        delete richiesta;
        s->deleteLater();
    });
    connect(s, &QSslSocket::readyRead, s, [this, s, richiesta] {
        richiesta->append(s->readAll());
        if (!richiesta->contains("\r\n\r\n")) return;
        const QByteArray riga = richiesta->left(richiesta->indexOf("\r\n"));
        richiesta->clear();
        // "GET /a?x=1 HTTP/1.1" gives "/a?x=1"; a line without a second word gives an empty
        // target. It is logged before the lookup, so requests that end in 404 count too.
        const QString bersaglio = QString::fromLatin1(riga.split(' ').value(1));
        Richieste << bersaglio;
        const QString percorso = bersaglio.section('?', 0, 0);
        RispostaProva r;
        // Indexing a path the map lacks would insert a default entry with status 200, so presence
        // is checked first.
        if (Risposte.contains(percorso))
            r = Risposte[percorso];
        else
            r.stato = 404;
        // From here the first matching case wins and returns: endless header, raw bytes, redirect,
        // chunks, then the ordinary reply. The status field matters only to the last.
        if (r.intestazione != RispostaProva::Intestazione::Normale) {
            IntestazioneSenzaFine(s, r.intestazione);
            return;
        }
        if (!r.grezza.isEmpty()) {
            s->write(r.grezza);
            // The close waits for the bytes still queued, so the reply goes out whole.
            s->disconnectFromHost();
            return;
        }
        if (!r.rinvio.isEmpty()) {
            s->write("HTTP/1.1 302 Found\r\nLocation: " + r.rinvio +
                     "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        if (r.pezzi > 0 || r.pezzoSenzaFine) {
            s->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
            if (r.pezzoSenzaFine) {
                // Tops the queue up to about 1 MiB in 64 KiB blocks and runs again as encrypted
                // bytes leave, so memory stays bounded however long the client reads. The zeros
                // are valid hex digits with no line end, so the size line never finishes.
                const auto manda = [this, s] {
                    static const QByteArray cifre(64 * 1024, '0');
                    while (s->state() == QAbstractSocket::ConnectedState &&
                           s->bytesToWrite() + s->encryptedBytesToWrite() < (1 << 20)) {
                        Inviati += cifre.size();
                        s->write(cifre);
                    }
                };
                connect(s, &QSslSocket::encryptedBytesWritten, s, manda);
                manda();
                return;
            }
            // The step is above zero here, as the endless case has returned. A 10-byte body with
            // pezzi 4 goes out as chunks of 4, 4 and 2; an empty body sends only the closing
            // chunk.
            for (qsizetype i = 0; i < r.corpo.size(); i += r.pezzi) {
                const QByteArray pezzo = r.corpo.mid(i, r.pezzi);
                s->write(QByteArray::number(pezzo.size(), 16) + ";x=1\r\n" + pezzo + "\r\n");
            }
            s->write("0\r\nX-Fine: 1\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        const QByteArray frase = r.stato == 200 ? "OK" : r.stato == 404 ? "Not Found" : "Errore";
        // Any value from 0 up replaces the real length: a 5-byte body announced as 10 closes five
        // bytes short.
        const qint64 lunghezza = r.lunghezzaAnnunciata >= 0 ? r.lunghezzaAnnunciata : r.corpo.size();
        QByteArray testa = "HTTP/1.1 " + QByteArray::number(r.stato) + ' ' + frase;
        // An endless body without an announced length carries no Content-Length, so only the end
        // of the connection could mark its end.
        if (!r.senzaFine || r.lunghezzaAnnunciata >= 0)
            testa += "\r\nContent-Length: " + QByteArray::number(lunghezza);
        testa += "\r\nConnection: close\r\n\r\n";
        s->write(testa);
        if (r.senzaFine) {
            s->write(r.corpo);
            const auto manda = [s] {
                static const QByteArray pezzo(64 * 1024, 'z');
                while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() + s->encryptedBytesToWrite() < (1 << 20))
                    s->write(pezzo);
            };
            connect(s, &QSslSocket::encryptedBytesWritten, s, manda);
            manda();
            return;
        }
        if (r.gocciaMs > 0) {
            // The timer belongs to the socket and goes with it; the shared pointer keeps the
            // unsent bytes between ticks. A 3-byte body takes three ticks, and the fourth closes
            // the connection.
            auto* goccia = new QTimer(s);
            auto resto = std::make_shared<QByteArray>(r.corpo);
            connect(goccia, &QTimer::timeout, s, [s, goccia, resto] {
                if (resto->isEmpty() || s->state() != QAbstractSocket::ConnectedState) {
                    goccia->stop();
                    if (s->state() == QAbstractSocket::ConnectedState) s->disconnectFromHost();
                    return;
                }
                s->write(resto->left(1));
                resto->remove(0, 1);
            });
            goccia->start(r.gocciaMs);
            return;
        }
        if (r.sospesa) {
            s->write(r.corpo);
            return;  // the client cancels, or the test ends
        }
        s->write(r.corpo);
        s->disconnectFromHost();
    });
}

void ServerProva::IntestazioneSenzaFine(QSslSocket* s, RispostaProva::Intestazione come) {
    const auto scrivi = [this, s](const QByteArray& b) {
        Inviati += b.size();
        s->write(b);
    };
    // The first form stops inside a field's value, the other after a complete line. The blank line
    // that would end the headers is never written in either.
    scrivi(come == RispostaProva::Intestazione::RigaSenzaFine ? "HTTP/1.1 200 OK\r\nX-A: "
                                                              : "HTTP/1.1 200 OK\r\n");
    if (come == RispostaProva::Intestazione::Lenta) {
        auto* goccia = new QTimer(s);
        connect(goccia, &QTimer::timeout, s, [s, scrivi] {
            if (s->state() == QAbstractSocket::ConnectedState) scrivi("X-A: a\r\n");
        });
        goccia->start(100);
        return;
    }
    QByteArray pezzo;
    if (come == RispostaProva::Intestazione::RigaSenzaFine)
        pezzo.fill('a', 64 * 1024);
    else
        while (pezzo.size() < 64 * 1024) pezzo += "X-A: a\r\n";
    // The block and the writer are captured by value because the handler goes on running after
    // this method returns.
    const auto manda = [s, scrivi, pezzo] {
        while (s->state() == QAbstractSocket::ConnectedState &&
               s->bytesToWrite() + s->encryptedBytesToWrite() < (1 << 20))
            scrivi(pezzo);
    };
    connect(s, &QSslSocket::encryptedBytesWritten, s, manda);
    manda();
}

}  // namespace zoqtest
