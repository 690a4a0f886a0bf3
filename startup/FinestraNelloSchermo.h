#pragma once
// A window within the screen's available area whatever its layout needs. A
// window whose layout needs more room than that area gives it (a small or
// scaled screen, a large desktop font) is fitted to it once, as it shows:
// what it holds goes into a scrolled area, and its command buttons (the row
// at its foot, or the column at its side, found at the end of its layouts)
// come out of it and stay in view. The main window scrolls its central part;
// its menus and toolbar stay. Qt's own dialogs are left to Qt. Called by the
// placement (startup/PosizionamentoFinestre.h) for every window it places.

#include <QMargins>
#include <QRect>

class QWidget;

// The area windows may take: the primary screen's, less the desktop's panels.
QRect AreaSchermo();

// The frame the window system puts round the window: its own once it has
// one, before that the frame of another window of the program (the frames
// of one desktop are alike), else, before an X window manager has framed
// the first window, a title bar and border as the style draws them.
QMargins CorniceFinestra(const QWidget* finestra);

// Fits the window to the area when its layout needs more than the area less
// its frame; then (fitted or not) a window larger than the area is made as
// large as it, or as small as its layout allows. Only a window in its
// normal state is resized.
void AdattaAlloSchermo(QWidget* finestra);

// Whether the window was fitted: its content scrolls.
bool AdattataAlloSchermo(const QWidget* finestra);
