#pragma once
// How much larger than the design the desktop's text is. The program's sizes
// in twips (grids, the home page, the charts' labels) and its own fonts were
// drawn for text of the toolkit's default size, 9 points; a desktop set to
// larger text (14 points: 14/9) makes them grow as much, as the menus and
// boxes do that take the desktop's font. Scaling the screen's dots per inch
// already grows twips; this is the font's own share.

class QFont;

namespace win {

constexpr double kPuntiDiProgetto = 9;

// The font's size over the design's (of the application font when none).
double ScalaCarattere(const QFont& carattere);
double ScalaCarattere();

}  // namespace win
