#pragma once
// A local https server for the update's tests: QSslServer on 127.0.0.1
// with the committed test certificate (or one no test CA signed), each path
// answered from a table, requests counted. It serves in the test's own
// event loop (the client waits in a local loop), closes every connection
// after one reply and stops with the object. While it lives, the test CA is
// the only root of the process's default TLS configuration.

#include <QByteArray>
#include <QMap>
#include <QSslConfiguration>
#include <QSslServer>
#include <QStringList>

namespace zoqtest {

struct RispostaProva {
    int stato = 200;
    QByteArray corpo;
    // Announced length larger than the body: the connection closes early.
    qint64 lunghezzaAnnunciata = -1;
    // Sends the headers and this much of the body, then waits for the client.
    bool sospesa = false;
    // After the body, bytes without end, as the socket drains, until the
    // client goes; Content-Length only when announced.
    bool senzaFine = false;
    // The body one byte at a time, one every so many ms (0: all at once).
    int gocciaMs = 0;
    // A header that never ends, after the status line: one field whose
    // value has no end, fields without end, as fast as the socket drains,
    // or one short field every 100 ms.
    enum class Intestazione { Normale, RigaSenzaFine, RigheSenzaFine, Lenta };
    Intestazione intestazione = Intestazione::Normale;
    // 302 to this address instead (relative or whole).
    QByteArray rinvio;
    // The body in chunks of this many bytes (0: by its length), each size
    // with an extension, and a trailer field after the last; or, with
    // pezzoSenzaFine, a chunk's size line that never ends.
    int pezzi = 0;
    bool pezzoSenzaFine = false;
    // These bytes as they are in place of a reply, then the connection closed.
    QByteArray grezza;
};

class ServerProva : public QObject {
public:
    explicit ServerProva(bool certificatoEstraneo = false);
    ~ServerProva() override;

    QString Indirizzo(const QString& percorso) const;  // "https://127.0.0.1:port/..."
    QMap<QString, RispostaProva> Risposte;              // by path
    QStringList Richieste;                              // "path?query" in order
    qint64 Inviati = 0;                                 // bytes handed to the sockets
    int Conta(const QString& percorso) const;

private:
    void servi(QSslSocket* s);
    void IntestazioneSenzaFine(QSslSocket* s, RispostaProva::Intestazione come);
    QSslServer server_;
    QSslConfiguration primaClient_;
};

}  // namespace zoqtest
