/*
 * Lets one running copy serve the later starts of the same user. Avvia finds the socket path,
 * takes a lock file and first tries to hand over to a copy that listens; only when that fails does
 * it listen itself. The listening copy answers in Nuova_Connessione, which runs the callback given
 * to the constructor. Connections arrive as Qt signals, so an event loop must run.
 */
#include "calculator/Istanza.h"

#include "calculator/CartellaPrivata.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace {
const QByteArray RICHIESTA = "MOSTRA\n";
const QByteArray RISPOSTA = "OK\n";
constexpr int ATTESA_MS = 2000;
}  // namespace

Istanza_Unica::Istanza_Unica(std::function<void()> mostra) : mostra(std::move(mostra)) {}

Istanza_Unica::~Istanza_Unica() {
    if (server) server->close();  // removes the socket file
}

// The places are tried in a fixed order, so that separate starts look for the socket in the same
// place.
QString Istanza_Unica::Cartella() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        const QString cartella = runtime + QStringLiteral("/zoqcalc");
        if (Cartella_Privata(cartella)) return cartella;
    }
    const QString cartella = QDir::tempPath() + QStringLiteral("/zoqcalc-%1").arg(::getuid());
    if (Cartella_Privata(cartella)) return cartella;
    // Another user made that name first in the shared temporary folder (or
    // put a link there): a private folder of the user's own, the same for
    // every start.
    const QString propria = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (propria.isEmpty() || !QDir().mkpath(propria)) return QString();
    const QString nostra = propria + QStringLiteral("/zoqcalc-temp");
    return Cartella_Privata(nostra) ? nostra : QString();
}

QString Istanza_Unica::Percorso_Socket() {
    const QString cartella = Cartella();
    return cartella.isEmpty() ? QString() : cartella + QStringLiteral("/istanza");
}

bool Istanza_Unica::Consegna(const QString& percorso) {
    QLocalSocket socket;
    socket.connectToServer(percorso);
    if (!socket.waitForConnected(ATTESA_MS)) return false;
    socket.write(RICHIESTA);
    socket.waitForBytesWritten(ATTESA_MS);
    // The answer is awaited, not required: the copy that runs is there.
    QByteArray risposta;
    // One deadline for the whole answer: each round waits only for what is left of the 2000 ms, so
    // an answer in pieces cannot stretch the wait.
    QDeadlineTimer scadenza(ATTESA_MS);
    while (!risposta.contains('\n') && socket.waitForReadyRead(int(scadenza.remainingTime())))
        risposta += socket.readAll();
    return true;
}

Istanza_Unica::Esito Istanza_Unica::Avvia() {
    const QString percorso = Percorso_Socket();
    if (percorso.isEmpty()) return Senza;
    // One start at a time decides who listens.
    QLockFile blocco(percorso + QStringLiteral(".lock"));
    // The lock is held until Avvia returns, past listen: a second start waits here and then finds
    // a server to connect to.
    if (!blocco.tryLock(ATTESA_MS)) return Senza;
    if (Consegna(percorso)) return Consegnata;
    // Nobody answers on a socket left behind: it is taken anew.
    QLocalServer::removeServer(percorso);
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(percorso)) {
        delete server;
        server = nullptr;
        return Senza;
    }
    connect(server, &QLocalServer::newConnection, this, &Istanza_Unica::Nuova_Connessione);
    return Prima;
}

void Istanza_Unica::Nuova_Connessione() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The request may come in pieces: an incomplete line waits for the next readyRead, but
            // more than its 7 bytes without a line end cannot be it.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > RICHIESTA.size()) socket->abort();
                return;
            }
            const QByteArray riga = socket->readLine(64);
            if (riga == RICHIESTA) {
                // Runs before the answer is written, so the answer tells that the callback has
                // returned.
                if (mostra) mostra();
                socket->write(RISPOSTA);
            }
            socket->disconnectFromServer();
        });
    }
}
