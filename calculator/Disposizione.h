#pragma once
// The calculator's windows keep their design layout in pixels at 96 dots per
// inch; these helpers scale it to the screen's logical dots per inch.

class QFont;
class QWidget;

// True when the screen of the widget has 96 logical dots per inch.
bool Dpi_96(const QWidget* w);
// A design length in the widget's screen pixels.
int Px(const QWidget* w, int pixel);
// Places and sizes a control in design pixels.
void Metti(QWidget* w, int x, int y, int larghezza, int altezza);
// "MS Sans Serif", or a font of its width where it is missing.
QFont Carattere_Sistema();
// The font of the calculator's windows, "MS Sans Serif" 8 point.
void Imposta_Carattere_Finestra(QWidget* finestra);
// A font of the windows' family at pixel size px (design pixels).
QFont Carattere_Pixel(const QWidget* w, int px, bool grassetto);
