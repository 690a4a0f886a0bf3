#pragma once
// One https download into a file: the default TLS configuration with the
// peer verified (a certificate error fails, it is never ignored), the body
// streamed into the file as it arrives through a bounded read buffer, no
// content encoding, 120 s for the whole transfer however the server trickles
// its bytes, a cap on the bytes of every reply (a longer body, or one longer
// than its Content-Length, is cut off and fails; a status other than 200 is
// the answer at once, its body unread). A local event loop waits with the
// window's events running; Annulla stops the transfer.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace net {

// Whether Qt has TLS at all on this machine.
bool TlsDisponibile();

// The failure numbers the update window knows.
constexpr long kUrlNonCorretto = 35752;
constexpr long kHostNonRaggiungibile = 35754;
constexpr long kTempoEsaurito = 35761;
// The body (announced or received) passes DimensioneMassima.
constexpr long kTroppoGrande = 35790;

// The transfer states the update window shows: 3 connecting, 7 receiving,
// 12 complete, 11 failed.
constexpr int kConnessione = 3;
constexpr int kTrasferimento = 7;
constexpr int kErrore = 11;
constexpr int kCompletato = 12;

struct Esito {
    // A reply arrived: its status (0 none), its status line
    // ("HTTP/1.1 404 Not Found") and its Content-Length (0 none).
    int Stato = 0;
    QString RigaStato;
    qint64 Lunghezza = 0;
    qint64 Scritti = 0;  // bytes written into the file
    // No reply: the failure's number and description (0 and "" otherwise).
    long Numero = 0;
    QString Descrizione;
    // The local file could not be made or written: the errno (0 otherwise).
    int ErroreFile = 0;
    bool Annullato = false;
    // Status 200 and every byte of the body written.
    bool Riuscito() const { return Numero == 0 && !Annullato && Stato == 200; }
};

class Scarica : public QObject {
public:
    explicit Scarica(QObject* parent = nullptr);
    ~Scarica() override;

    // GET of the https address into the file (created or replaced). A
    // reply other than 200 leaves no file; so does a failure, and a transfer
    // past TempoMassimoMs (kTempoEsaurito).
    Esito Esegui(const QString& indirizzo, const QString& file);
    // Stops the running transfer (AnnullaInet); nothing when none runs.
    void Annulla();
    bool InCorso() const { return !risposta_.isNull(); }

    std::function<void(int stato)> CambioStato;
    // The whole transfer, from the request to the last byte.
    int TempoMassimoMs = 120000;
    // The most bytes taken from any reply.
    qint64 DimensioneMassima = 512LL * 1024 * 1024;
    // What the reply holds in memory before it is written to the file.
    static constexpr qint64 kBufferLettura = 256 * 1024;

private:
    QNetworkAccessManager* rete_;
    QPointer<QNetworkReply> risposta_;
    bool annullato_ = false;
};

}  // namespace net
