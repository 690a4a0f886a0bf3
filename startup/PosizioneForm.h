#pragma once
// Window placement: centring, keeping a window on the screen, centring a
// pop-up over a control, and the saved position, size and state of the
// resizable windows (settings-store section named after the window: Win_RePos,
// Win_Stato, Win_X, Win_Y, Win_Alt, Win_Lar).
//
// Positions and sizes are in twips (pixels × 1440 / the screen's logical
// DPI) and name the window's outer frame; "the screen" is the primary
// screen. Under Wayland a window may not be free to place itself: the
// positions are then best effort.

#include <QString>

class QWidget;

// In Form_Load: centres the window and, unless bSoloCentra, gives it back its
// saved placement. A window closed maximised comes back maximised either
// way. fileIni is not used.
void CaricaPosizioneForm(QWidget* finestra, const QString& fileIni, bool bSoloCentra);
// In Form_Unload: writes the placement into the window's section of the store.
void SalvaPosizioneForm(QWidget* finestra, const QString& fileIni);
void CentraForm(QWidget* finestra);
// Adds to x and y the control's position on the screen, in twips.
void PosizioneAssoluta(QWidget* controllo, qint32& x, qint32& y);
void CentraFormSuControllo(QWidget* finestra, QWidget* controllo);
void TieniFormInSchermo(QWidget* finestra);
// Gives the window the focus unless it is the active one.
void RiattivaForm(QWidget* finestra);

// Twips on the primary screen, across and down.
int TwipsDaPixelX(int pixel);
int TwipsDaPixelY(int pixel);
int PixelDaTwipsX(int twips);
int PixelDaTwipsY(int twips);
