#pragma once
// The set-up wizard (frmZumboImpostazioni) that every opening of an archive
// without accounts shows. Tests about something else meet it as a user who
// closes it at once: while no GuidaImpostazioni lives, each showing is closed
// from its own event loop (it stores nothing) and counted. A GuidaImpostazioni
// gives each showing the next action queued instead; a showing with none is
// closed and fails the test.

#include <QObject>
#include <deque>
#include <functional>

class QWidget;

namespace zoqtest {

// Installed once by the test main.
void OsservaImpostazioni();
// Showings closed at once since the process started.
int ImpostazioniChiuse();

class GuidaImpostazioni : public QObject {
public:
    GuidaImpostazioni();
    ~GuidaImpostazioni() override;

    using Azione = std::function<void(QWidget*)>;
    void Quando(Azione azione);
    int Rimaste() const { return int(coda_.size()); }
    int Viste = 0;

    // Called by the watcher for each showing.
    void Agisci(QWidget* finestra);

private:
    std::deque<Azione> coda_;
};

}  // namespace zoqtest
