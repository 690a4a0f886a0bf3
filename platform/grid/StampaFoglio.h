#pragma once
// The paged print of a sheet: the print area laid out as on screen, split
// into pages (down, then across), scaled or fitted to pages, with header and
// footer codes &L &C &R &D &T &P &N.

#include "platform/grid/DisegnoFoglio.h"
#include "platform/grid/Foglio.h"

#include <QDateTime>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <vector>

class QPrinter;

namespace grid {

struct ImpostazioniStampa {
    QString intestazione;
    QString piePagina;
    double margineSinistro = 0.75, margineDestro = 0.75;  // inches
    double margineSuperiore = 1, margineInferiore = 1;
    double margineIntestazione = 0.5, marginePiePagina = 0.5;
    bool centraOrizzontalmente = false, centraVerticalmente = false;
    bool lineeGriglia = false, biancoNero = false, orizzontale = false;
    bool intestazioniRighe = false, intestazioniColonne = false;
    // Column headings show a column's letters where it has no title of its
    // own (else nothing there); the heading row is altezzaTitoli twips high
    // (0: a standard row), and never lower than its titles' lines.
    bool lettereColonne = true;
    int altezzaTitoli = 0;
    int scala = 100;  // percent, 10 to 400
    bool adatta = false;
    int pagineAltezza = 1, pagineLarghezza = 1;
    bool areaImpostata = false;
    Area area;
};

// The text of a header or footer part after its codes.
struct PartiIntestazione {
    QString sinistra, centro, destra;
};
PartiIntestazione EspandiIntestazione(const QString& testo, int pagina, int pagine,
                                      const QDateTime& quando);

class ImpaginazioneFoglio {
public:
    // paginaTwips: the sheet of paper in twips, already turned for landscape.
    ImpaginazioneFoglio(const Foglio& foglio, const ImpostazioniStampa& imp, QSizeF paginaTwips,
                        long sfondo);
    int pagine() const { return int(bandeColonne_.size() * bandeRighe_.size()); }
    double scala() const { return scala_; }
    // Draws one page (0-based) with the paper's top-left corner at the
    // painter's origin; pxPerTwip is the device's pixels per twip.
    void disegna(QPainter& p, int pagina, double pxPerTwip, const QDateTime& quando) const;

private:
    struct Banda {
        int da, a;
    };
    static std::vector<Banda> bande(const std::vector<int>& misure, double disponibile,
                                    double scala);
    void calcola(double scala);

    const Foglio& foglio_;
    ImpostazioniStampa imp_;
    QSizeF pagina_;
    long sfondo_;
    int r1_ = 1, c1_ = 1, r2_ = 0, c2_ = 0;
    double scala_ = 1;
    double titoloRighe_ = 0, titoloColonne_ = 0;  // twips, unscaled
    std::vector<int> larghezze_, altezze_;
    std::vector<Banda> bandeColonne_, bandeRighe_;
};

// Prints every page on a printer (or a PDF writer set up as one); the result
// is the number of pages.
int StampaSuStampante(const Foglio& foglio, const ImpostazioniStampa& imp, long sfondo,
                      QPrinter& stampante, const QString& nomeDocumento, const QDateTime& quando);

}  // namespace grid
