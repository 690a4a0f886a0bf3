#pragma once
// One window of a class at a time: made on first use, known until it is
// unloaded or destroyed (a QPointer forgets a deleted window by itself).
// Each window class keeps its own static Istanza(), Caricata(), Scarica()
// and lets these do the work; it declares
//     friend class win::IstanzaUnica<ClasseFinestra>;
// so that its private constructor and Form_Load can be reached.

#include <QPointer>
#include <utility>

namespace win {

// How an unloaded window goes: deleted at once, or by the event loop
// (deleteLater: safe from within the window's own handlers).
enum class Eliminazione { Subito, Differita };

template <class F>
class IstanzaUnica {
public:
    // The window; made with `argomenti` when there is none.
    template <class... A>
    static F& Istanza(A&&... argomenti) {
        if (!attuale()) attuale() = new F(std::forward<A>(argomenti)...);
        return *attuale();
    }

    // The window; made and loaded (Form_Load) when there is none. It becomes
    // known only once loaded: a failed load deletes it and the error goes on.
    template <class... A>
    static F& IstanzaCaricata(A&&... argomenti) {
        if (!attuale()) {
            auto* f = new F(std::forward<A>(argomenti)...);
            try {
                f->Form_Load();
            } catch (...) {
                delete f;
                throw;
            }
            attuale() = f;
        }
        return *attuale();
    }

    static bool Caricata() { return !attuale().isNull(); }

    // Takes the window out, so that the next Istanza() makes a new one, and
    // returns it (nullptr when there is none) for the caller to dispose of.
    static F* Stacca() {
        F* f = attuale();
        attuale() = nullptr;
        return f;
    }

    // Forgets `f` when it is the window (one that closes by itself).
    static void Dimentica(const F* f) {
        if (attuale() == f) attuale() = nullptr;
    }

    // Takes the window out, hides it and deletes it; nothing when there is none.
    static void Scarica(Eliminazione e) {
        F* f = Stacca();
        if (!f) return;
        f->hide();
        if (e == Eliminazione::Subito)
            delete f;
        else
            f->deleteLater();
    }

private:
    static QPointer<F>& attuale() {
        static QPointer<F> f;
        return f;
    }
};

}  // namespace win
