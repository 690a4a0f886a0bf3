#include "register/SSScroll.h"

#include <QScrollBar>

#include "startup/PosizioneForm.h"

SSScroll::SSScroll(QWidget* genitore) : QScrollArea(genitore) {
    setObjectName(QStringLiteral("scrStart"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("scrStartPagina"));
    setWidget(pagina);
    Passo(passo_);
}

int SSScroll::Posizione() const {
    const int px = verticalScrollBar()->value();
    // Moved by the user since it was set: read it from the bar.
    if (px != pixelPosizione_) return TwipsDaPixelY(px);
    return posizione_;
}

void SSScroll::Posizione(int twips) {
    posizione_ = twips < 0 ? 0 : twips;
    verticalScrollBar()->setValue(PixelDaTwipsY(posizione_));
    pixelPosizione_ = verticalScrollBar()->value();
    if (PixelDaTwipsY(posizione_) != pixelPosizione_) posizione_ = TwipsDaPixelY(pixelPosizione_);
}

void SSScroll::Intervallo(int twips) {
    intervallo_ = twips < 0 ? 0 : twips;
    adattaPagina();
}

void SSScroll::Passo(int twips) {
    passo_ = twips;
    verticalScrollBar()->setSingleStep(qMax(1, PixelDaTwipsY(twips)));
}

void SSScroll::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    adattaPagina();
}

void SSScroll::adattaPagina() {
    widget()->resize(viewport()->width(), qMax(PixelDaTwipsY(intervallo_), viewport()->height()));
}

void PosizionaTwips(QWidget* w, int sinistra, int sopra, int larghezza, int altezza) {
    w->setProperty("Left", sinistra);
    w->setProperty("Top", sopra);
    if (larghezza >= 0) w->setProperty("Width", larghezza);
    if (altezza >= 0) w->setProperty("Height", altezza);
    const int wpx = larghezza >= 0 ? PixelDaTwipsX(larghezza) : w->width();
    const int hpx = altezza >= 0 ? PixelDaTwipsY(altezza) : w->height();
    w->setGeometry(PixelDaTwipsX(sinistra), PixelDaTwipsY(sopra), wpx, hpx);
}

int TopTwips(const QWidget* w) {
    const QVariant v = w->property("Top");
    return v.isValid() ? v.toInt() : TwipsDaPixelY(w->y());
}

int HeightTwips(const QWidget* w) {
    const QVariant v = w->property("Height");
    return v.isValid() ? v.toInt() : TwipsDaPixelY(w->height());
}
