#pragma once
// Windows placed as they show. A window placed while it is still hidden has
// no size of its own yet (a dialog is 100 x 30 pixels until its layout runs):
// each request of startup/PosizioneForm.h made then is done again when the
// window shows, after its layout has given it its size. A window that asked
// for nothing is centred the first time it shows, unless code moved it; a
// form larger than the screen is made to fit; then every window is kept on
// the screen. A window shows with the keyboard on one of its controls
// (FuocoNellaFinestra); a message box is centred on its own window.

#include <initializer_list>

class QWidget;

// Once, after the application object exists.
void AttivaPosizionamentoFinestre();

// The window's keyboard on a control of its own that can take it: the one
// its code gave the focus (before showing it, too), or else its first field
// in Tab order (its first button when it has nothing else).
void FuocoNellaFinestra(QWidget* finestra);
// The first field of a window or of a part of it, in Tab order: its first
// control that takes the focus by Tab and is no button, its first button
// when it has nothing else, nullptr when nothing of it takes the focus.
QWidget* PrimoCampo(QWidget* contenitore);

// Controls that come and go with a window's mode keep their room while
// hidden, so the window keeps its size and nothing moves under the pointer.
void TieniPostoDaNascosti(std::initializer_list<QWidget*> controlli);
