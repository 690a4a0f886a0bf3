#pragma once
// The home page's scroll area: a page of absolutely placed controls whose
// scroll position, range (the page's height) and step are set and read in
// twips, as the page builder counts them; Qt scrolls in pixels underneath.
// The page's twips grow with the desktop's text (win::ScalaCarattere): its
// fonts do, and so its places and sizes, so that what it says still fits.

#include <QScrollArea>

class SSScroll : public QScrollArea {
public:
    explicit SSScroll(QWidget* genitore = nullptr);

    // The page the controls lie on.
    QWidget* Pagina() const { return widget(); }

    int Posizione() const;
    void Posizione(int twips);
    int Intervallo() const { return intervallo_; }
    void Intervallo(int twips);  // the page's height
    int Passo() const { return passo_; }
    void Passo(int twips);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void adattaPagina();

    int intervallo_ = 0;
    int passo_ = 240;
    int posizione_ = 0;  // as last set, while the bar stays where it was put
    int pixelPosizione_ = 0;
};

// Twips of the page to pixels and back, across and down.
int PixelPaginaX(int twips);
int PixelPaginaY(int twips);
int TwipsPaginaX(int pixel);
int TwipsPaginaY(int pixel);
// A font size of the page's design in points, at the desktop's text size.
double PuntiPagina(double punti);

// Places a control of the page in twips and keeps the figures as its
// properties "Left", "Top", "Width" and "Height", so they read back as set;
// -1 leaves a size as it is.
void PosizionaTwips(QWidget* w, int sinistra, int sopra, int larghezza = -1, int altezza = -1);
int TopTwips(const QWidget* w);
int HeightTwips(const QWidget* w);
