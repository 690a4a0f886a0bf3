#pragma once
// Texts and colours of the chart: its fonts (pixel sizes, so that a print
// scales them with everything else), the size of multi-line texts, colour values, and
// the text of a point label.

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

namespace chart {

QColor ColoreQt(long colore);  // r + g * 256 + b * 65536
// Each at the given share of the desktop's text (win::ScalaCarattere): 1 is
// the design's size.
QFont FontTitolo(double scala = 1);
QFont FontTesti(double scala = 1);  // footnote, legend, axes
// A font given in points, as the point labels give it.
QFont FontInPunti(const QString& nome, double punti, short stile, double scala = 1);
QSizeF MisuraTesto(const QFont& font, const QString& testo);

}  // namespace chart
