#pragma once
// The colour of a control's text. A text takes the palette's colour for
// text on the background it stands on; a colour of the program's own (the
// red of a negative amount, a highlight, a link) is one chosen for the light
// backgrounds of a light desktop, shown as chosen there and, on a dark
// background, in its lighter shade that reads at 4.5:1 (platform/win/Contrasto.h).

#include <QColor>
#include <optional>

class QWidget;

// The text of the control (as a label, a box and a button draw it) in that
// colour on its background (the control's background colour when none is
// given); with none, in the palette's colour again, following the
// desktop's palette as if never set.
void ColoraTesto(QWidget* w, const std::optional<QColor>& perSfondoChiaro,
                 const std::optional<QColor>& sfondo = std::nullopt);
