#include "calculator/HighlightLabel.h"

#include <QMouseEvent>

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

void THighlightLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Clic();
    QLabel::mouseReleaseEvent(e);
}

THighlightLabel* Nuovo_Collegamento(QWidget* padre, const char* nome, const QFont& carattere,
                                    const QColor& colore, Qt::Alignment allineamento) {
    auto* l = new THighlightLabel(padre);
    l->setObjectName(QLatin1String(nome));
    l->setFont(carattere);
    l->setAlignment(allineamento);
    l->HighlightColor = Qt::red;
    l->setCursor(Qt::PointingHandCursor);
    QPalette colori = l->palette();
    colori.setColor(QPalette::WindowText, colore);
    l->setPalette(colori);
    return l;
}
