#pragma once
// A disk that really fills: a small tmpfs that the test mounts on a new
// folder of the test folder, filled until only a given number of bytes is
// free, and unmounted when the object goes. Mounting needs root (the tests
// run as root in CI); where it is refused, Montato() is false and
// ZOQ_RICHIEDI_DISCO skips the test, saying why.

#include <QString>

namespace zoqtest {

class DiscoPieno {
public:
    // A disk of `dimensione` bytes, empty.
    explicit DiscoPieno(qint64 dimensione = 4 << 20);
    ~DiscoPieno();
    DiscoPieno(const DiscoPieno&) = delete;
    DiscoPieno& operator=(const DiscoPieno&) = delete;

    bool Montato() const { return montato_; }
    // A folder of the disk for the test's files, with a final "/" (the
    // filling lies beside it, outside it).
    QString Cartella() const { return radice_ + QStringLiteral("dati/"); }
    // Fills the disk until `liberi` bytes are free for files, rounded up to
    // whole pages (0: not one byte), taking back an earlier filling first.
    void Riempi(qint64 liberi = 0);
    // Gives the filled space back.
    void Svuota();
    // The bytes free for files now.
    qint64 Liberi() const;

private:
    QString radice_;
    bool montato_ = false;
};

// The error report of a write that a full disk refused, naming the file,
// under procedura.
QString RapportoDiscoPienoDi(const QString& file, const QString& procedura);

}  // namespace zoqtest

// Skips the test when no disk could be mounted.
#define ZOQ_RICHIEDI_DISCO(disco)                                                         \
    do {                                                                                  \
        if (!(disco).Montato())                                                           \
            QSKIP("a small tmpfs cannot be mounted here (root is needed): no full disk"); \
    } while (false)
