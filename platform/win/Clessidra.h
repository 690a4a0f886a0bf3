#pragma once
// The wait scope of the whole program: the hourglass for as long as a
// command works, and no key or click pressed meanwhile acting on its result.
//
// While a scope lives, the user's input (keys, mouse buttons, the wheel, a
// close request from the window system) reaches only what the work itself
// offers for that moment: a box or a progress window it shows (a modal
// window opened after the scope began); any other is dropped. A window
// frozen by the work reads what was pressed meanwhile only when the event
// loop runs again, after the result is shown: at the scope's end the X
// server's time is taken, and input stamped up to that time is dropped
// when it arrives. The release of a key or button whose press went through
// is always delivered; the program's own events (sent or posted, not from
// the window system) are never judged.
//
// A message box removes the hourglass (TogliClessidra, through the one way
// of boxes, MostraMessaggio in startup/modGenerale.h) and takes keys:
// it is the modal window the work opened. A work that can be stopped names
// its own window (`offerta`, a progress window with "Annulla", the dialog
// it runs from): that window's input goes through as well, for the scope's
// whole life.

class QWidget;

namespace win {

class Clessidra {
public:
    explicit Clessidra(QWidget* offerta = nullptr);
    ~Clessidra();
    // The end before the object's own (a box after the work); once only.
    void Fine();
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;

private:
    bool attiva_ = true;
};

// The same scope opened and ended by two calls, for code that shows and
// removes the hourglass in different places. Each InizioAttesa needs its
// FineAttesa.
void InizioAttesa(QWidget* offerta = nullptr);
void FineAttesa();

// The hourglass taken away, whoever set it, while the scopes go on: what a
// box does before it shows, and what leaves the work's input rule for it.
void TogliClessidra();

}  // namespace win
