#include "calculator/HighlightLabel.h"

THighlightLabel::THighlightLabel(QWidget* parent) : QLabel(parent) {}

void THighlightLabel::Colore_Testo(const QColor& colore) {
    QPalette colori = palette();
    colori.setColor(foregroundRole(), colore);
    setPalette(colori);
}

void THighlightLabel::enterEvent(QEnterEvent* e) {
    colore_normale = palette().color(foregroundRole());
    Colore_Testo(HighlightColor);
    QLabel::enterEvent(e);
}

void THighlightLabel::leaveEvent(QEvent* e) {
    if (colore_normale.isValid()) Colore_Testo(colore_normale);
    QLabel::leaveEvent(e);
}
