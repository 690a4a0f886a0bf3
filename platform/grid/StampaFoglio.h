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
#include <functional>
#include <utility>
#include <vector>

class QPrinter;

namespace grid {

// What the window that prints a sheet says of its layout on paper.
struct DisposizioneStampa {
    // The columns that name the rows, repeated at the left of every band of
    // columns, as many as fit half the page's width (empty: the columns left
    // of the first one holding a figure).
    std::vector<int> colonneTitolo{};
    // Heading rows of the sheet, repeated at the top of every page after
    // the one that holds them.
    std::vector<int> righeTitolo{};
    // Rows that stay on the page of the row after them (a heading with its
    // first line), and columns that stay in the band of the column after
    // them (two columns under one heading).
    std::vector<int> conLaSeguente{};
    std::vector<int> colonneConLaSeguente{};
    // Rows that head the rows after them, by level (a list's sections, then
    // the groups within a section): a page that goes on with a group has its
    // heading rows again at its top, under the sheet's own, and a heading
    // row stays on the page of the row after it.
    std::vector<std::vector<int>> righeGruppo{};
    // A sheet to write on: its grid lines print whatever the print window
    // says of them.
    bool lineeGriglia = false;
};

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
    int pagineAltezza = 1, pagineLarghezza = 1;  // pagineAltezza 0: as many as the rows need
    bool areaImpostata = false;
    Area area;
    DisposizioneStampa disposizione;
};

// The text of a header or footer part after its codes.
struct PartiIntestazione {
    QString sinistra, centro, destra;
};
PartiIntestazione EspandiIntestazione(const QString& testo, int pagina, int pagine,
                                      const QDateTime& quando);

// The pages of a sheet. A sheet wider than its page is printed in bands of
// columns (each band down its rows, then the next band): every band has the
// title columns at its left and the heading row over it, so that each page
// reads on its own. A column is never wider on paper than the page leaves it
// beside the title columns, nor narrower than its figures; a text longer
// than its cell runs over the empty cells after it or wraps within its cell,
// and its row is as tall as its lines.
class ImpaginazioneFoglio {
public:
    // paginaTwips: the sheet of paper in twips, already turned for landscape.
    ImpaginazioneFoglio(const Foglio& foglio, const ImpostazioniStampa& imp, QSizeF paginaTwips,
                        long sfondo);
    int pagine() const { return int(bandeColonne_.size() * bandeRighe_.size()); }
    // The pages side by side that the columns take, and one above the other
    // that the rows take.
    int pagineLarghezza() const { return int(bandeColonne_.size()); }
    int pagineAltezza() const { return int(bandeRighe_.size()); }
    // Whether the last of several bands of columns holds one column alone.
    bool ultimaColonnaSola() const {
        return bandeColonne_.size() > 1 && bandeColonne_.back().da == bandeColonne_.back().a;
    }
    double scala() const { return scala_; }
    // The sheet's columns and rows of a page (0-based), in their order on
    // paper with their printed sizes in twips.
    std::vector<Traccia> colonnePagina(int pagina) const;
    std::vector<Traccia> righePagina(int pagina) const;
    // Draws one page (0-based) with the paper's top-left corner at the
    // painter's origin; pxPerTwip is the device's pixels per twip.
    void disegna(QPainter& p, int pagina, double pxPerTwip, const QDateTime& quando) const;

private:
    struct Banda {
        int da, a;  // positions in the columns laid out in bands, or in the rows
    };
    static std::vector<Banda> taglia(std::vector<double>& misure, const std::vector<bool>& legate,
                                     double disponibile, const std::function<double(int)>& gia,
                                     const std::function<double(int, double)>& stringi = {});
    // The steps of the constructor: the print area's shown rows and
    // columns, the columns' widths, the title columns, the rows' roles, the
    // headings' sizes, and the scale that fits the pages asked.
    void righeEColonne();
    void larghezzeColonne();
    void colonneDiTitolo();
    void ruoliRighe();
    void misureTitoli();
    void adattaAPagine();
    void calcola(double scala);
    // The steps of calcola: the columns at a scale, the first band narrowed
    // to carry figures, the bands laid out with the title columns tw wide,
    // and the narrower ways tried for fewer pages.
    struct PianoColonne;
    PianoColonne pianoColonne(double scala) const;
    void primaBandaConCifre(PianoColonne& c) const;
    void disponi(const PianoColonne& c, const std::vector<double>& tw, double parte);
    void menoPagine(const PianoColonne& c);
    bool diTesti(size_t j) const;
    double minimo(size_t j, double w, double parte) const;
    std::vector<double> minime(const std::vector<size_t>& pos, const std::vector<double>& w,
                               double parte) const;
    std::pair<std::vector<Banda>, std::vector<double>> bande(const PianoColonne& c,
                                                             const std::vector<double>& tw,
                                                             double parte) const;
    void altezze();
    void bandeDiRighe(double disponibile);
    std::vector<Traccia> colonneBanda(const Banda& b) const;
    std::vector<Traccia> righeBanda(const Banda& b) const;

    const Foglio& foglio_;
    ImpostazioniStampa imp_;
    QSizeF pagina_;
    long sfondo_;
    double scala_ = 1;
    double titoloRighe_ = 0, titoloColonne_ = 0;  // twips, unscaled
    // The shown columns and rows of the print area (sheet numbers), the
    // columns' widths as set and as wide as their figures.
    std::vector<int> colonne_, righe_;
    std::vector<double> larghezzeMinime_, larghezzeStrette_;
    std::vector<bool> colonnePiene_;   // holding a value in some row
    std::vector<bool> colonneCifre_;   // holding a figure in some row
    std::vector<bool> colonneLegate_;  // staying in the band of the next one
    std::vector<size_t> candidati_;    // positions in colonne_ of the title columns asked
    std::vector<bool> titoloRiga_, unitaAllaSeguente_;  // by position in righe_
    std::vector<int> livelloGruppo_;                    // -1: no group's heading
    std::vector<int> posTitoli_;                        // the heading rows' positions
    // By level, then position in righe_ from 0 to its size: the position of
    // that level's last group heading before it (-1: none).
    std::vector<std::vector<int>> gruppoPrima_;
    // The layout at the scale chosen: the title columns, the others in
    // bands, with their widths on paper; the rows' heights and bands.
    std::vector<Traccia> titoli_, flusso_;
    std::vector<double> altezze_;
    double metaPagina_ = 0;  // twips of rows, unscaled
    std::vector<Banda> bandeColonne_, bandeRighe_;
};

// Whether a sheet that takes more than one page's width upright is better
// turned (paginaVerticale: the sheet of paper upright, in twips), with the
// settings imp but for their orientation: turned it takes one page's width,
// or fewer pages' without the column alone that upright leaves on its last.
bool MeglioGirato(const Foglio& foglio, ImpostazioniStampa imp, QSizeF paginaVerticale,
                  long sfondo);

// Prints every page on a printer (or a PDF writer set up as one); the result
// is the number of pages.
int StampaSuStampante(const Foglio& foglio, const ImpostazioniStampa& imp, long sfondo,
                      QPrinter& stampante, const QString& nomeDocumento, const QDateTime& quando);

}  // namespace grid
