#pragma once
// A path a window shows whole: on one line while the screen's available area
// has room for it (the window grows to hold it), wrapped at its blanks past
// that, never cut at the label's edge.

#include <QString>

class QLabel;

void MostraPercorso(QLabel* etichetta, const QString& percorso);
