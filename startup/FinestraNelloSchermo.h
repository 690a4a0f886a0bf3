#pragma once
// A window within the screen's available area whatever its layout needs. A
// window whose layout needs more room than that area gives it (a small or
// scaled screen, a large desktop font) is fitted to it once, as it shows:
// the parts of it that it names (ParteScorrevole) scroll; a window that
// names none has all it holds put into a scrolled area, and its command
// buttons (the row at its foot, or the column at its side, found at the end
// of its layouts, with the labels beside them) come out of it and stay in
// view. The main window scrolls its central part; its menus and toolbar
// stay. Qt's own dialogs are left to Qt. Called by the placement
// (startup/PosizionamentoFinestre.h) for every window it places.

#include <QMargins>
#include <QRect>
#include <Qt>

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

// Names a part of its window that scrolls, up and down or sideways, when
// the window is fitted: only the parts named go into scrolled areas, each in
// its place (of a part within another of its way, the inner one); the rest of
// the window (a list that scrolls itself, the buttons under a part, the
// command buttons) stays in view. A window still too wide then has its row of
// command buttons across its foot, and a part that scrolls up and down
// scrolls sideways too; a window that still does not fit has all it holds
// put in one scrolled area, as a window that names none.
void ParteScorrevole(QWidget* parte, Qt::Orientation verso = Qt::Vertical);

// Whether the window was fitted: its content scrolls.
bool AdattataAlloSchermo(const QWidget* finestra);
