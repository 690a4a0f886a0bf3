/*
 * Turns the left button's press, release and double click into signals and accepts the events,
 * which therefore stop at this label.
 */
#include "calculator/Immagine.h"

#include <QMouseEvent>

TImmagine::TImmagine(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
}

void TImmagine::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit Premuto();
    e->accept();
}

void TImmagine::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Clic();
    e->accept();
}

// Its two releases emit Clic as well.
void TImmagine::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit Doppio_Clic();
    e->accept();
}
