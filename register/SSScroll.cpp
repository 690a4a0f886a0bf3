/*
 * Converts between page twips and pixels through the desktop's text scale, and drives a scroll
 * area by figures in twips. Setters keep the twips asked for and hand pixels to Qt; the position
 * is recomputed from the bar only when its pixel value has changed, so rounding does not creep in.
 * Placed controls keep their twips too, as properties.
 */
#include "register/SSScroll.h"

#include <QScrollBar>

#include "platform/win/ScalaCarattere.h"
#include "startup/PosizioneForm.h"

int PixelPaginaX(int twips) { return PixelDaTwipsX(qRound(twips * win::ScalaCarattere())); }
int PixelPaginaY(int twips) { return PixelDaTwipsY(qRound(twips * win::ScalaCarattere())); }
int TwipsPaginaX(int pixel) { return qRound(TwipsDaPixelX(pixel) / win::ScalaCarattere()); }
int TwipsPaginaY(int pixel) { return qRound(TwipsDaPixelY(pixel) / win::ScalaCarattere()); }
double PuntiPagina(double punti) { return punti * win::ScalaCarattere(); }

SSScroll::SSScroll(QWidget* genitore) : QScrollArea(genitore) {
    setObjectName(QStringLiteral("scrStart"));
    setFrameShape(QFrame::NoFrame);
    // adattaPagina alone sizes the page; if it were resizable, Qt would fit it to the viewport
    // itself.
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
    if (px != pixelPosizione_) return TwipsPaginaY(px);
    return posizione_;
}

// The range has to be set first, since the bar limits the value to the page height it knows at
// this moment.
void SSScroll::Posizione(int twips) {
    posizione_ = twips < 0 ? 0 : twips;
    verticalScrollBar()->setValue(PixelPaginaY(posizione_));
    // Read back because the bar may have cut the value; the stored twips then follow what it
    // really took.
    pixelPosizione_ = verticalScrollBar()->value();
    if (PixelPaginaY(posizione_) != pixelPosizione_) posizione_ = TwipsPaginaY(pixelPosizione_);
}

void SSScroll::Intervallo(int twips) {
    intervallo_ = twips < 0 ? 0 : twips;
    adattaPagina();
}

void SSScroll::Passo(int twips) {
    passo_ = twips;
    verticalScrollBar()->setSingleStep(qMax(1, PixelPaginaY(twips)));
}

void SSScroll::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    adattaPagina();
}

void SSScroll::adattaPagina() {
    // With a range of 400 pixels in a viewport of 600 the page is 600 high, and nothing scrolls.
    widget()->resize(viewport()->width(), qMax(PixelPaginaY(intervallo_), viewport()->height()));
}

void PosizionaTwips(QWidget* w, int sinistra, int sopra, int larghezza, int altezza) {
    w->setProperty("Left", sinistra);
    w->setProperty("Top", sopra);
    if (larghezza >= 0) w->setProperty("Width", larghezza);
    if (altezza >= 0) w->setProperty("Height", altezza);
    const int wpx = larghezza >= 0 ? PixelPaginaX(larghezza) : w->width();
    const int hpx = altezza >= 0 ? PixelPaginaY(altezza) : w->height();
    w->setGeometry(PixelPaginaX(sinistra), PixelPaginaY(sopra), wpx, hpx);
}

int TopTwips(const QWidget* w) {
    const QVariant v = w->property("Top");
    return v.isValid() ? v.toInt() : TwipsPaginaY(w->y());
}

int HeightTwips(const QWidget* w) {
    const QVariant v = w->property("Height");
    return v.isValid() ? v.toInt() : TwipsPaginaY(w->height());
}
