#pragma once
// One https download into a file, through libcurl: https alone (also for
// redirections, at most 20 followed), HTTP/1.1, no content encoding, no
// proxy, the server's certificate checked against the system's authorities
// (or those of the process's default TLS configuration, when a test gives
// it its own) and a certificate error a failure, never ignored. What the
// server sends is taken within bounds: its status line and header fields
// at most kMassimoIntestazione bytes (a single line the library stops at its
// own bound of 100 KB), ended within TempoIntestazioneMs of each
// connection's start (a header endless in one line or in many lines is cut
// off there, with a message naming the server); the body streamed into the
// file as it arrives, by its Content-Length, in chunks or up to the
// connection's end; a cap on the bytes of the body of a 200 reply (a
// longer one, or one announced longer, is cut off and fails; bytes past the
// Content-Length are not the file's); 120 s for the whole transfer however the server trickles
// its bytes; a status other than 200 is the answer at once, its body
// unread. The transfer runs on a thread of its own while a local event loop
// keeps the window's events running; Annulla stops it at once.

#include <QObject>
#include <QString>
#include <functional>

class QFile;
class QUrl;

namespace net {

// Whether the download library has TLS at all on this machine.
bool TlsDisponibile();

// The failure numbers the update window knows.
constexpr long kUrlNonCorretto = 35752;
constexpr long kHostNonRaggiungibile = 35754;
constexpr long kTempoEsaurito = 35761;
// The body (announced or received) passes DimensioneMassima.
constexpr long kTroppoGrande = 35790;
// The reply's header passed its bounds in bytes or in time, or was no
// HTTP/1.x header, or the body's framing was broken, or a redirection led
// nowhere safe: Descrizione says which, naming the server, as a whole
// sentence for the user.
constexpr long kRispostaNonValida = 35791;
// Failures of the connection, numbered as the toolkit numbers them.
constexpr long kConnessioneChiusa = 2;
constexpr long kErroreTls = 6;
constexpr long kErroreRete = 99;

// The transfer states the update window shows: 3 connecting, 7 receiving,
// 12 complete, 11 failed.
constexpr int kConnessione = 3;
constexpr int kTrasferimento = 7;
constexpr int kErrore = 11;
constexpr int kCompletato = 12;

struct Esito {
    // A reply arrived: its status (0 none), its status line
    // ("HTTP/1.1 404 Not Found", the server's phrase as plain text) and its
    // Content-Length (0 none).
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

class Trasferimento;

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
    bool InCorso() const { return corrente_ != nullptr; }

    std::function<void(int stato)> CambioStato;
    // The whole transfer, from the request to the last byte.
    int TempoMassimoMs = 120000;
    // From each connection's start to the end of its reply's header.
    int TempoIntestazioneMs = 30000;
    // The most bytes taken from any body.
    qint64 DimensioneMassima = 512LL * 1024 * 1024;
    // The status line and header fields of a reply (and of the interim
    // replies before it), at most; a trailer of chunks counts too.
    static constexpr qint64 kMassimoIntestazione = 64 * 1024;
    // What the transfer holds in memory before it is written to the file.
    static constexpr qint64 kBufferLettura = 256 * 1024;

private:
    // The transfer of a checked address into the open file; whether the
    // body came whole.
    bool Trasferisci(const QUrl& url, Esito& e, QFile& uscita);

    Trasferimento* corrente_ = nullptr;
};

}  // namespace net
