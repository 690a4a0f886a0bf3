// The update's download: an updater of 100 MB and its signed statement
// from a loopback https server (the test certificate, its CA the only
// root), streamed into the file, then the statement's signature and the
// file's size and SHA-256 checked; and a body of 1 GB; time and peak
// memory.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <sodium.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "guide/DichiarazioneAggiornamento.h"
#include "platform/net/Scarica.h"

namespace {

// Both sizes are whole MiB, and must stay so: Prepara writes blocks of 1 MiB and puts this figure
// in the statement, so a remainder would leave the file shorter than declared.
const qint64 kDimensione = bench::Taglia(100LL * 1024 * 1024, 2LL * 1024 * 1024);
const qint64 kGrande = bench::Taglia(1024LL * 1024 * 1024, 8LL * 1024 * 1024);

QByteArray Leggi(const QString& nome) {
    QFile f(QStringLiteral(ZOQ_SOURCE_DIR "/tests/guide/certificati/") + nome);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Serves one file to every request, a piece at a time as the socket drains.
class Server : public QObject {
public:
    explicit Server(const QString& file) : file_(file) {
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        client.setCaCertificates(QSslCertificate::fromData(Leggi("ca.pem")));
        // The default is process-wide: sockets that bring no configuration of their own accept,
        // from here on, only chains that end at the test CA.
        QSslConfiguration::setDefaultConfiguration(client);
        QSslConfiguration c = client;
        c.setLocalCertificate(QSslCertificate(Leggi("server.pem")));
        c.setPrivateKey(QSslKey(Leggi("server.key"), QSsl::Rsa));
        // The server asks the client for no certificate; the client's check of the server is not
        // touched by this.
        c.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(c);
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (server_.hasPendingConnections())
                servi(static_cast<QSslSocket*>(server_.nextPendingConnection()));
        });
        // Port 0 lets the system pick a free one; Indirizzo reads it back, so it gives a usable
        // address only after this call.
        server_.listen(QHostAddress::LocalHost, 0);
    }
    QString Indirizzo(const QString& percorso) const {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(server_.serverPort()).arg(percorso);
    }

private:
    // One connection carries one answer. readyRead gathers the request and chooses the body, manda
    // fills the socket, and encryptedBytesWritten calls manda again until the body is out and the
    // connection closes. The socket owns the file as its parent, while the request buffer is freed
    // on disconnection.
    void servi(QSslSocket* s) {
        auto* f = new QFile(file_, s);
        auto* letto = new QByteArray;
        connect(s, &QSslSocket::disconnected, s, [s, letto] {
            delete letto;
            s->deleteLater();
        });
        // "/grande": kGrande bytes made up as they go, no file behind them.
        const auto generati = std::make_shared<qint64>(-1);
        // This lambda is copied into two slots, so the progress sits behind a shared pointer and
        // both copies see one count. -1 means a body read from the file, 0 or more the bytes of
        // "/grande" queued so far.
        const auto manda = [s, f, generati] {
            if (*generati >= 0) {
                static const QByteArray pezzo(1 << 18, 'g');
                // Both the plain and the encrypted queue count. A piece of 256 KiB is added only
                // below 1 MiB, so the plain data waiting stays near 1.25 MiB at most; the server
                // shares the benchmark's process, and a whole body queued here would show in the
                // measured peak.
                while (s->bytesToWrite() + s->encryptedBytesToWrite() < (1 << 20) && *generati < kGrande) {
                    // 1 GiB is exactly 4096 pieces; for a size that is no multiple of 256 KiB the
                    // last piece is cut, so the body never exceeds its Content-Length.
                    const qint64 n = std::min<qint64>(pezzo.size(), kGrande - *generati);
                    s->write(pezzo.constData(), n);
                    *generati += n;
                }
                if (*generati == kGrande && s->bytesToWrite() == 0) s->disconnectFromHost();
                return;
            }
            if (!f->isOpen()) return;  // no request yet
            while (s->bytesToWrite() + s->encryptedBytesToWrite() < (1 << 20) && !f->atEnd()) s->write(f->read(1 << 18));
            if (f->atEnd() && s->bytesToWrite() == 0) s->disconnectFromHost();
        };
        connect(s, &QSslSocket::encryptedBytesWritten, s, manda);
        connect(s, &QSslSocket::readyRead, s, [s, f, letto, manda, generati, this] {
            letto->append(s->readAll());
            // A request can arrive in several parts; nothing is answered before the blank line
            // that ends its headers.
            if (!letto->contains("\r\n\r\n")) return;
            // "GET /update.exe HTTP/1.1" split at the spaces gives "/update.exe" as its second
            // word.
            const QByteArray bersaglio = letto->split(' ').value(1);
            letto->clear();
            if (bersaglio == "/grande") {
                *generati = 0;
                s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kGrande) +
                         "\r\nConnection: close\r\n\r\n");
                manda();
                return;
            }
            // Only the ending matters: "/update.exe.firma" gets the statement beside the updater,
            // and any other target gets the updater itself. Opening the file is also what tells
            // manda that a request has come.
            f->setFileName(bersaglio.endsWith(".firma") ? file_ + ".firma" : file_);
            f->open(QIODevice::ReadOnly);
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(f->size()) +
                     "\r\nConnection: close\r\n\r\n");
            manda();
        });
    }
    QString file_;
    QSslServer server_;
};

// Prepara fills these once for both benchmarks: the updater's path and the public key in hex. The
// server pointer is set last and marks the preparation as done.
QString gFile, gChiave;
Server* gServer = nullptr;

// The updater of 100 MB in the bench data folder, signed with a key made now.
void Prepara() {
    gFile = bench::CartellaDati() + QStringLiteral("update-%1MB.exe").arg(kDimensione >> 20);
    // An updater left by an earlier run is used again if its size is right; a missing or
    // half-written one is made anew.
    if (QFileInfo(gFile).size() != kDimensione) {
        QFile f(gFile);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QByteArray pezzo(1 << 20, '\0');
        for (qint64 i = 0; i < kDimensione / pezzo.size(); ++i) {
            // k is a multiple of 4096, so the low byte of i + k is that of i: block 3 carries the
            // value 3 at every 4096th byte and zeros between, and neighbouring blocks differ.
            for (int k = 0; k < pezzo.size(); k += 4096) pezzo[k] = char(i + k);
            f.write(pezzo);
        }
    }
    sodium_init();
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    // The key pair lasts for this run only, so the statement is signed again each time, even when
    // the updater is reused.
    crypto_sign_keypair(pk, sk);
    QFile f(gFile);
    f.open(QIODevice::ReadOnly);
    QCryptographicHash h(QCryptographicHash::Sha256);
    // The hash reads from the device piece by piece, without the whole updater in memory.
    h.addData(&f);
    DichiarazioneAggiornamento d;
    d.Prodotto = QStringLiteral("Vobra Fintello");
    d.Versione = QStringLiteral("05.18.01");
    d.File = QStringLiteral("update.exe");
    d.Dimensione = kDimensione;
    d.Sha256 = h.result();
    const QByteArray testo = TestoDichiarazione(d);
    unsigned char firma[crypto_sign_BYTES];
    // The signature covers exactly the bytes of testo. The "Firma=" line is added afterwards and
    // is no part of what is signed.
    crypto_sign_detached(firma, nullptr, reinterpret_cast<const unsigned char*>(testo.constData()),
                         quint64(testo.size()), sk);
    QFile s(gFile + ".firma");
    s.open(QIODevice::WriteOnly | QIODevice::Truncate);
    s.write(testo + "Firma=" +
            QByteArray(reinterpret_cast<const char*>(firma), sizeof firma).toHex() + "\n");
    gChiave = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(pk), sizeof pk).toHex());
    gServer = new Server(gFile);
}


void BM_ScaricaEVerifica(benchmark::State& state) {
    if (!gServer) Prepara();
    const QString destinazione = QDir::tempPath() + "/bench-update.ex_";
    // The reset follows Prepara, so writing and hashing the updater do not enter the peak.
    bench::AzzeraPicco();
    for (auto _ : state) {
        net::Scarica s;
        const net::Esito e = s.Esegui(gServer->Indirizzo("/update.exe"), destinazione);
        const net::Esito f =
            s.Esegui(gServer->Indirizzo("/update.exe.firma"), destinazione + ".firma");
        if (!e.Riuscito() || !f.Riuscito() || e.Scritti != kDimensione) {
            const QString motivo = QString("scaricamento non riuscito: %1 %2 %3 %4")
                                       .arg(e.Stato)
                                       .arg(e.Numero)
                                       .arg(e.Descrizione)
                                       .arg(e.Scritti);
            static std::string testo;
            testo = motivo.toStdString();
            state.SkipWithError(testo.c_str());
            break;
        }
        // The time includes the checks. The statement is read with the public key first, and only
        // a statement that was accepted is compared with the downloaded file.
        const std::optional<DichiarazioneAggiornamento> d =
            LeggiDichiarazione(destinazione + ".firma", gChiave);
        if (!d || !FileDichiarato(destinazione, *d)) {
            state.SkipWithError("firma non valida");
            break;
        }
    }
    state.counters["picco_MB"] = bench::PiccoMB();
    state.counters["MB"] = double(kDimensione) / (1024 * 1024);
    // A failed round leaves the loop by break and so passes here too: no download stays in the
    // temporary folder.
    QFile::remove(destinazione);
    QFile::remove(destinazione + ".firma");
}
BENCHMARK(BM_ScaricaEVerifica)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));

// A body of 1 GB streamed into a file (the cap raised past it): memory
// must not follow the body's size.
void BM_ScaricaGrande(benchmark::State& state) {
    if (!gServer) Prepara();
    const QString destinazione = QDir::tempPath() + "/bench-grande.ex_";
    bench::AzzeraPicco();
    for (auto _ : state) {
        net::Scarica s;
        // Twice the body, 2 GiB for 1 GiB, so the size limit cannot stop the transfer.
        s.DimensioneMassima = 2 * kGrande;
        const net::Esito e = s.Esegui(gServer->Indirizzo("/grande"), destinazione);
        if (!e.Riuscito() || e.Scritti != kGrande) {
            state.SkipWithError("scaricamento non riuscito");
            break;
        }
    }
    state.counters["picco_MB"] = bench::PiccoMB();
    state.counters["MB"] = double(kGrande) / (1024 * 1024);
    QFile::remove(destinazione);
}
BENCHMARK(BM_ScaricaGrande)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(1));

}  // namespace

int main(int argc, char** argv) {
    bench::SenzaFinestre interfaccia("bench_aggiornamento");
    return bench::Esegui(argc, argv, interfaccia, [] {
        // The pointer is still null if no benchmark ran, and deleting null does nothing.
        delete gServer;
        gServer = nullptr;
    });
}
