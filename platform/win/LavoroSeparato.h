#pragma once
// Work that runs on a thread of its own while the caller's event loop runs:
// a write the kernel does not answer (a frozen file system, a network
// folder that stopped answering) never freezes the window that waits for
// it. Attendi returns when the work is done, or as soon as Abbandona is
// called from the event loop (an "Annulla" button, Esc, the close box).
// An abandoned work goes on detached: it ends, and cleans up after itself,
// when the kernel answers, if ever. The work touches no widget and no
// object of the caller's: what it needs it gets by value, what it gives back
// goes through state it shares by shared_ptr.

#include <functional>
#include <memory>

namespace win {

class LavoroSeparato {
public:
    // Starts the work at once.
    explicit LavoroSeparato(std::function<void()> lavoro);
    // Abandons a work not yet done.
    ~LavoroSeparato();
    LavoroSeparato(const LavoroSeparato&) = delete;
    LavoroSeparato& operator=(const LavoroSeparato&) = delete;

    // Runs the event loop until the work is done (true) or abandoned
    // (false), calling `passo` on this thread now and then (a progress bar).
    // What the work threw, Attendi throws once it is done; an abandoned
    // work's error goes with it.
    bool Attendi(const std::function<void()>& passo = {});
    void Abbandona();
    bool Finito() const;

    // The abandoned works still running, and a wait (up to ms milliseconds)
    // for all of them to end: true when none runs. For tests.
    static int Abbandonati();
    static bool AttendiAbbandonati(int ms);

private:
    // True, or the work's error thrown; called with the state's lock held.
    bool Fatto();

    struct Stato;
    std::shared_ptr<Stato> stato_;
};

}  // namespace win
