#pragma once
// A CUPS server of the test's own: cupsd started on a socket in a new folder
// of its own, with its print queues, each on a PPD whose default paper is
// the queue's; the test's process reaches it alone (CUPS_SERVER, set before
// anything asked for a printer), so the machine's own CUPS is neither asked
// nor changed. The jobs go nowhere (file:/dev/null), and the server keeps
// what it was sent: each job's name, its paper and its document. Needs root
// (cupsd runs its jobs as the user lp) and cupsd (Debian's cups-daemon);
// where it could not start, Avviato() is false and Motivo() says why.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace zoqtest {

struct CodaCups {
    QString nome;
    QString carta;  // the PPD's DefaultPageSize: "Letter", "A4", "A5"
};

struct LavoroCups {
    QString nome;       // job-name, as the queue lists it
    QString carta;      // media
    QString documento;  // the file the server keeps of what it was sent
};

class ServerCups {
public:
    // The first queue is the default one.
    explicit ServerCups(const std::vector<CodaCups>& code);
    ~ServerCups();
    ServerCups(const ServerCups&) = delete;
    ServerCups& operator=(const ServerCups&) = delete;

    bool Avviato() const { return avviato_; }
    QString Motivo() const { return motivo_; }
    // The jobs done so far, in their order, once at least `almeno` are done
    // (waiting up to a few seconds for them).
    std::vector<LavoroCups> Lavori(int almeno = 1) const;

private:
    bool avvia(const std::vector<CodaCups>& code);

    QTemporaryDir cartella_;
    QProcess cupsd_;
    bool avviato_ = false;
    QString motivo_;
};

}  // namespace zoqtest
