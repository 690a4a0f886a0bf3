/*
 * A label that changes its text colour while the mouse is over it and emits a signal when clicked,
 * with a factory that prepares it as a link. Enter saves the current colour and leave puts it
 * back, so a colour set in between is lost.
 */
#include "calculator/HighlightLabel.h"

#include <QMouseEvent>

#include "platform/win/Contrasto.h"

THighlightLabel::THighlightLabel(QWidget* parent) : QLabel(parent) {}

void THighlightLabel::Colore_Testo(const QColor& colore) {
    QPalette colori = palette();
    colori.setColor(foregroundRole(), colore);
    setPalette(colori);
}

void THighlightLabel::enterEvent(QEnterEvent* e) {
    // Read before the highlight goes in; the other way round, leaving would restore the highlight.
    colore_normale = palette().color(foregroundRole());
    Colore_Testo(HighlightColor);
    QLabel::enterEvent(e);
}

void THighlightLabel::leaveEvent(QEvent* e) {
    if (colore_normale.isValid()) Colore_Testo(colore_normale);
    QLabel::leaveEvent(e);
}

void THighlightLabel::mouseReleaseEvent(QMouseEvent* e) {
    // A release outside the label emits nothing: dragging off it cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Clic();
    QLabel::mouseReleaseEvent(e);
}

THighlightLabel* Nuovo_Collegamento(QWidget* padre, const char* nome, const QFont& carattere,
                                    const QColor& colore, Qt::Alignment allineamento) {
    auto* l = new THighlightLabel(padre);
    l->setObjectName(QLatin1String(nome));
    l->setFont(carattere);
    l->setAlignment(allineamento);
    // The colours are chosen for a light background: on a dark one, their
    // shades that read there.
    QPalette colori = l->palette();
    const QColor sfondo = colori.color(QPalette::Window);
    l->HighlightColor = win::ColoreSuSfondo(Qt::red, sfondo);
    l->setCursor(Qt::PointingHandCursor);
    colori.setColor(QPalette::WindowText, win::ColoreSuSfondo(colore, sfondo));
    l->setPalette(colori);
    return l;
}
