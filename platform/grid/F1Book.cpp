/*
 * Shows a spreadsheet in a scroll area and lets the user move, select and edit in it, with drawn
 * buttons over the cells and printing. The cells live in foglio_. Most setters check their
 * arguments, change foglio_ or a field, then call geometriaCambiata when sizes or extents may have
 * changed, cambiato when the picture has, and celleCambiate when contents have. Positions are kept
 * in twips or in fractions of columns and rows, and k() turns them into device pixels at painting
 * and hit testing. Keys and clicks on cells end in vaiA, which moves the active cell or the
 * selection. While editor_ is set a cell is being edited, and TerminaModifica must succeed before
 * the user can move on.
 */
#include "platform/grid/F1Book.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Valori.h"
#include "platform/errore.h"
#include "platform/grid/DisegnoFoglio.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/grid/TastiVB.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/RiprendiCasella.h"
#include "platform/win/ScalaCarattere.h"
#include "platform/win/StampaDocumento.h"

using grid::Area;
using grid::Cella;
using grid::Formato;

namespace {

// Being noreturn, it serves as a guard: a setter that calls it stops there, so arguments are
// tested before the sheet is touched.
[[noreturn]] void valoreNonValido() { throw Errore(380, QStringLiteral("Valore della proprietà non valido")); }

}  // namespace

F1Book::F1Book(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(false);
    viewport()->installEventFilter(this);
    // paintEvent fills the whole viewport: nothing under it is painted first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The sheet starts with one column. This and the text scale must be in place before
    // aggiornaBarre below, which measures the columns through k().
    foglio_.impostaColonne(1);
    scalaCarattere_ = win::ScalaCarattere(font());
    // The signal belongs to the application, so the slot hears of focus changes everywhere and has
    // to sort out its own.
    connect(qApp, &QApplication::focusChanged, this, &F1Book::focusCambiato);
    aggiornaBarre();
}

// ~QWidget moves the focus away and so emits focusChanged once more, when
// this object is no longer a grid: the slot must be gone by then.
F1Book::~F1Book() {
    disconnect(qApp, &QApplication::focusChanged, this, &F1Book::focusCambiato);
}

// ---- repaint -------------------------------------------------------------

void F1Book::cambiato() {
    // Repaints asked for while Ridisegno is off are dropped, not queued; Ridisegno(true) makes up
    // for them with one repaint of the whole viewport.
    if (ridisegno_) viewport()->update();
}

// Recomputing the bars walks rows and columns, so a run of size changes is gathered into one pass:
// the first call starts a zero timer and later ones find the flag set. While Ridisegno is off the
// flag alone is set, and Ridisegno(true) does the work.
void F1Book::geometriaCambiata() {
    if (!ridisegno_) {
        geometriaInSospeso_ = true;
        return;
    }
    if (geometriaInSospeso_) return;
    geometriaInSospeso_ = true;
    QTimer::singleShot(0, this, [this] {
        // Ridisegno was turned off after the timer started. The flag stays set on purpose, so that
        // Ridisegno(true) still knows the layout is due.
        if (!ridisegno_) return;
        geometriaInSospeso_ = false;
        aggiornaBarre();
        posizionaEditor();
        viewport()->update();
    });
}

void F1Book::Ridisegno(bool b) {
    if (b == ridisegno_) return;
    ridisegno_ = b;
    // Only the cells wait: the scroll bars and the frame repaint when they
    // change, not because the cells were rewritten. Enabling repaints the
    // cells once.
    viewport()->setUpdatesEnabled(b);
    if (b) {
        if (geometriaInSospeso_) {
            // The bars and the editor are brought up to date before the repaint, since
            // aggiornaBarre may change the first visible row and column.
            geometriaInSospeso_ = false;
            aggiornaBarre();
            posizionaEditor();
        }
        viewport()->update();
    }
}

// The zoom percentage times the desktop's text scale: a zoom of 150 with a scale of 1.2 gives 1.8.
double F1Book::ingrandimento() const { return zoom_ / 100.0 * scalaCarattere_; }

long F1Book::TwipsDaPixel(double pixel) const {
    // There are 1440 twips to an inch, so at 96 dpi a pixel is 15 twips and 10 pixels give 150.
    // The zoom does not enter here: these two conversions serve coordinates of the control, while
    // k() serves those of the sheet.
    return std::lround(pixel * (1440.0 / (logicalDpiX() > 0 ? logicalDpiX() : 96)));
}

int F1Book::PixelDaTwips(double twips) const {
    return int(std::lround(twips * ((logicalDpiX() > 0 ? logicalDpiX() : 96) / 1440.0)));
}

// Device pixels per twip of the sheet, zoom included. At 96 dpi and an enlargement of 1 it is 96 /
// 1440, or 1/15; at 1.5 it is 1/10.
double F1Book::k() const {
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return ingrandimento() * dpi / 1440.0;
}

// A hidden heading counts as zero wide or high, so the code that places cells needs no separate
// case for it. Shown, the row headings take 600 twips, 40 pixels at 96 dpi without enlargement.
double F1Book::titoloRighePx() const { return titoliRighe_ ? 600 * k() : 0; }
double F1Book::titoloColonnePx() const { return titoliColonne_ ? altezzaTitoli_ * k() : 0; }

// Turns a position counted in columns into twips from the sheet's left edge: the whole part adds
// full columns, the fraction a share of the next. With columns 1000, 2000 and 1500 wide, 2.5 gives
// 1000 + 2000 + 0.5 * 1500 = 3750.
double F1Book::xFoglio(double x) const {
    // Columns beyond the extent count with the standard width.
    const int intera = int(std::floor(x));
    double t = 0;
    for (int c = 1; c <= intera; ++c)
        t += c <= foglio_.colonne() ? foglio_.larghezza(c) : grid::Foglio::LarghezzaStandard;
    const int c = intera + 1;
    const double w = c <= foglio_.colonne() ? foglio_.larghezza(c) : grid::Foglio::LarghezzaStandard;
    return t + (x - intera) * w;
}

double F1Book::yFoglio(double y) const {
    const int intera = int(std::floor(y));
    double t = 0;
    for (int r = 1; r <= intera; ++r) t += foglio_.altezza(r);
    return t + (y - intera) * foglio_.altezza(intera + 1);
}

// The left edge of column c in the viewport. It is measured from the first visible column, so
// columns scrolled off to the left get positions before the heading's edge; the right edge of c is
// xColonna(c + 1).
double F1Book::xColonna(int c) const {
    return titoloRighePx() + (xFoglio(c - 1) - xFoglio(primaColonna_ - 1)) * k();
}

// Adds up only the rows between r and the first visible one, so the cost depends on the distance
// between them and not on how far down the sheet is scrolled. Rows above the view come out with a
// negative offset.
double F1Book::yRiga(int r) const {
    double t = 0;
    if (r >= primaRiga_)
        for (int i = primaRiga_; i < r; ++i) t += foglio_.altezza(i);
    else
        for (int i = r; i < primaRiga_; ++i) t -= foglio_.altezza(i);
    return titoloColonnePx() + t * k();
}

// Counts a row cut by the bottom edge as visible: rows of 20 pixels in a height of 50 give 3. The
// result is at least 1, so Page Up and Page Down move even in a tiny window.
int F1Book::righeVisibili() const {
    const double h = viewport()->height() - titoloColonnePx();
    double y = 0;
    int n = 0;
    for (int r = primaRiga_; r <= foglio_.righe() && y < h; ++r, ++n) y += foglio_.altezza(r) * k();
    return std::max(1, n);
}

void F1Book::aggiornaBarre() {
    // The last position shows the last row (column) at the bottom (right).
    const double h = std::max(1.0, viewport()->height() - titoloColonnePx());
    double y = 0;
    // Walks up from the last row while rows still fit. What is left in r is both the number of
    // rows that can be scrolled away and the bar's last value: 100 rows of 20 pixels in a height
    // of 410 leave 80, so the last position starts at row 81.
    int r = foglio_.righe();
    while (r >= 1 && y + foglio_.altezza(r) * k() <= h) y += foglio_.altezza(r--) * k();
    const int maxR = std::max(0, r);
    const double w = std::max(1.0, viewport()->width() - titoloRighePx());
    double x = 0;
    int c = foglio_.colonne();
    while (c >= 1 && x + foglio_.larghezza(c) * k() <= w) x += foglio_.larghezza(c--) * k();
    const int maxC = std::max(0, c);
    QScrollBar* v = verticalScrollBar();
    QScrollBar* o = horizontalScrollBar();
    // With the signals blocked, setting range and value does not come back through
    // scrollContentsBy, which would overwrite the first visible row and column while they are
    // being settled.
    const QSignalBlocker bv(v), bo(o);
    v->setRange(0, maxR);
    v->setPageStep(std::max(1, foglio_.righe() - maxR));
    o->setRange(0, maxC);
    o->setPageStep(std::max(1, foglio_.colonne() - maxC));
    // The first visible row and column stay at 1 or more even when the sheet is empty, because the
    // bars hold them less one.
    primaRiga_ = std::clamp(primaRiga_, 1, std::max(1, foglio_.righe()));
    primaColonna_ = std::clamp(primaColonna_, 1, std::max(1, foglio_.colonne()));
    v->setValue(primaRiga_ - 1);
    o->setValue(primaColonna_ - 1);
}

// The distances passed in are ignored: the bars count rows and columns, not pixels, so the first
// visible ones are read back from their values, where 0 stands for row or column 1. For the same
// reason the viewport is repainted whole rather than shifted.
void F1Book::scrollContentsBy(int, int) {
    primaRiga_ = verticalScrollBar()->value() + 1;
    primaColonna_ = horizontalScrollBar()->value() + 1;
    posizionaEditor();
    viewport()->update();
}

void F1Book::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    aggiornaBarre();
    posizionaEditor();
}

// ---- painting ------------------------------------------------------------

void F1Book::paintEvent(QPaintEvent*) {
    ++disegni_;
    QPainter p(viewport());
    const double kk = k();
    const QRect area = viewport()->rect();
    p.fillRect(area, palette().base());
    const double x0 = titoloRighePx(), y0 = titoloColonnePx();
    // Both start one before the first visible track and advance until the viewport is filled, so
    // the last one may be cut by the edge. With no rows or columns the range stays empty.
    int ultimaR = primaRiga_ - 1, ultimaC = primaColonna_ - 1;
    for (double y = y0; ultimaR < foglio_.righe() && y < area.height();)
        y += foglio_.altezza(++ultimaR) * kk;
    for (double x = x0; ultimaC < foglio_.colonne() && x < area.width();)
        x += foglio_.larghezza(++ultimaC) * kk;

    grid::OpzioniDisegno o;
    o.pxPerTwip = kk;
    o.sfondo = sfondo_;
    // DisegnaCelle needs to know where the buttons lie before it draws, because it sets the cells'
    // text beside them; the buttons themselves are painted later, on top.
    o.pulsanti = pulsantiInCella();
    p.save();
    // Cells, selection and buttons may start left of or above the visible part, so they are
    // clipped to the area beside the headings.
    p.setClipRect(QRectF(x0, y0, area.width() - x0, area.height() - y0));
    // The limit for texts that run over is the sheet's last column, not ultimaC, so a text at the
    // right edge is not laid out as if the sheet ended there.
    grid::DisegnaCelle(p, foglio_, primaRiga_, primaColonna_, ultimaR, ultimaC, QPointF(x0, y0), o,
                       foglio_.colonne());

    if (mostraSelezione_ && modoSelezione_ != Selezione::Nascosta && foglio_.righe() > 0 &&
        foglio_.colonne() > 0) {
        int r1, c1, r2, c2;
        foglio_.risolvi(selezione_, r1, c1, r2, c2);
        // The selection may be set beyond the extent, so its end is brought back to the last row
        // and column before it is drawn.
        r2 = std::min(r2, foglio_.righe());
        c2 = std::min(c2, foglio_.colonne());
        const QRectF sel(QPointF(xColonna(c1), yRiga(r1)), QPointF(xColonna(c2 + 1), yRiga(r2 + 1)));
        QColor evidenza = palette().highlight().color();
        evidenza.setAlpha(60);
        // The tint is drawn over the cells with an alpha of 60 out of 255, so the texts show
        // through it. A single cell gets the frame alone.
        if (r1 != r2 || c1 != c2) p.fillRect(sel, evidenza);
        // Choosing whole rows, the active row is framed whole: a text that
        // runs over its cell is not cut.
        const QRectF attiva =
            modoSelezione_ == Selezione::Righe
                ? QRectF(QPointF(xColonna(1), yRiga(rigaAttiva_)),
                         QPointF(xColonna(foglio_.colonne() + 1), yRiga(rigaAttiva_ + 1)))
                : QRectF(QPointF(xColonna(colonnaAttiva_), yRiga(rigaAttiva_)),
                         QPointF(xColonna(colonnaAttiva_ + 1), yRiga(rigaAttiva_ + 1)));
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        // The pen is two pixels wide and centred on its line, so the rectangle is drawn one pixel
        // inside for the frame to stay within the cell.
        p.drawRect(attiva.adjusted(1, 1, -1, -1));
    }

    // Later objects are painted over earlier ones; oggettoDa searches in the opposite order to
    // match.
    for (const Oggetto& ob : oggetti_) {
        if (!ob.visibile) continue;
        QStyleOptionButton b;
        b.initFrom(this);
        b.rect = rettangoloOggetto(ob).toRect();
        b.text = ob.testo;
        b.state |= QStyle::State_Raised;
        QFont f = font();
        // The caption grows with the sheet from 8 points. The floor of 1 keeps the size positive,
        // as QFont requires.
        f.setPointSizeF(std::max(1.0, 8 * ingrandimento()));
        p.setFont(f);
        style()->drawControl(QStyle::CE_PushButton, &b, &p, this);
    }
    p.restore();

    if (titoliColonne_) {
        p.save();
        p.setClipRect(QRectF(x0, 0, area.width() - x0, y0));
        // The same first and last column and the same scale as for the cells keep each heading
        // above its column.
        grid::DisegnaTitoliColonne(p, foglio_, primaColonna_, ultimaC, QPointF(x0, 0), y0, o);
        p.restore();
    }
    if (titoliRighe_) {
        p.save();
        p.setClipRect(QRectF(0, y0, x0, area.height() - y0));
        grid::DisegnaTitoliRighe(p, foglio_, primaRiga_, ultimaR, QPointF(0, y0), x0, o);
        p.restore();
    }
    if (titoliRighe_ && titoliColonne_) p.fillRect(QRectF(0, 0, x0, y0), QColor(230, 230, 230));
}

// ---- cells ---------------------------------------------------------------

QString F1Book::TestoCella(int r, int c) const {
    // A formula shows its value also beyond the row count.
    if (const grid::Formula* f = foglio_.formula(r, c))
        return grid::FormattaNumeroCella(f->valore, foglio_.formatoCella(r, c).numero);
    return foglio_.testoMostrato(r, c);
}

void F1Book::TestoCella(int r, int c, const QString& testo) {
    if (r < 1 || c < 1) valoreNonValido();
    // Writing outside the extent can enlarge the sheet. Comparing the extent before and after
    // saves a new layout for the usual write to an existing cell.
    const int righe = foglio_.righe(), colonne = foglio_.colonne();
    foglio_.scriviTesto(r, c, testo);
    if (foglio_.righe() != righe || foglio_.colonne() != colonne) geometriaCambiata();
    cambiato();
    celleCambiate(r, c, r, c);
}

// A formula's value comes first, then a stored number. A text or a missing cell gives 0, so the
// result alone does not tell a zero from a blank.
double F1Book::NumeroCella(int r, int c) const {
    if (const grid::Formula* f = foglio_.formula(r, c)) return f->valore;
    const Cella* x = foglio_.cella(r, c);
    return x && x->tipo == Cella::Numero ? x->numero : 0;
}

void F1Book::NumeroCella(int r, int c, double v) {
    if (r < 1 || c < 1) valoreNonValido();
    const int righe = foglio_.righe(), colonne = foglio_.colonne();
    foglio_.scriviNumero(r, c, v);
    if (foglio_.righe() != righe || foglio_.colonne() != colonne) geometriaCambiata();
    cambiato();
    celleCambiate(r, c, r, c);
}

// Writes rows that may differ in length; cells past the end of a short row are left alone. The
// report covers the widest row: two rows of 3 and 5 values written at row 2, column 2 are reported
// as rows 2 to 3, columns 2 to 6.
void F1Book::ScriviBlocco(int riga, int colonna, const QVector<QVector<QVariant>>& valori) {
    if (riga < 1 || colonna < 1) valoreNonValido();
    int larghezza = 0;
    for (int i = 0; i < valori.size(); ++i) {
        larghezza = std::max(larghezza, int(valori[i].size()));
        const auto& v = valori[i];
        // The row's cells made at once, not one more at each value.
        if (!v.isEmpty()) foglio_.cellaScrivibile(riga + i, colonna + int(v.size()) - 1);
        for (int j = 0; j < v.size(); ++j) {
            const QVariant& x = v[j];
            // Numeric values are stored as numbers, so that number formats apply to them. An
            // invalid or null value writes an empty text instead of being skipped, which replaces
            // what the cell held.
            if (ValoreNumerico(x))
                foglio_.scriviNumero(riga + i, colonna + j, x.toDouble());
            else if (!x.isValid() || x.isNull())
                foglio_.scriviTesto(riga + i, colonna + j, QString());
            else
                foglio_.scriviTesto(riga + i, colonna + j, x.toString());
        }
    }
    geometriaCambiata();
    cambiato();
    celleCambiate(riga, colonna, riga + int(valori.size()) - 1, colonna + larghezza - 1);
}

void F1Book::SostituisciRighe(int riga, std::vector<std::vector<Cella>> righe) {
    if (riga < 1 || riga + int(righe.size()) - 1 > grid::Foglio::MaxRighe) valoreNonValido();
    if (righe.empty()) return;
    int larghezza = 0;
    for (const auto& r : righe) larghezza = std::max(larghezza, int(r.size()));
    // The last row and the width are taken before the rows are moved into the sheet, since the
    // vector must not be counted afterwards.
    const int ultima = riga + int(righe.size()) - 1;
    foglio_.sostituisciRighe(riga, std::move(righe));
    geometriaCambiata();
    cambiato();
    celleCambiate(riga, 1, ultima, std::max(larghezza, 1));
}

int F1Book::UltimaRiga() const { return foglio_.righe(); }
// Shrinking reports the rows that were lost: going from 100 to 80 reports rows 81 to 100 across
// all columns. Growing reports nothing. The active row is pulled back into the sheet, and stays at
// 1 when no rows are left.
void F1Book::UltimaRiga(int n) {
    if (n < 0 || n > grid::Foglio::MaxRighe) valoreNonValido();
    const int prima = foglio_.righe();
    foglio_.impostaRighe(n);
    rigaAttiva_ = std::clamp(rigaAttiva_, 1, std::max(1, n));
    geometriaCambiata();
    cambiato();
    if (n < prima) celleCambiate(n + 1, 1, prima, grid::Foglio::MaxColonne);
}
int F1Book::UltimaColonna() const { return foglio_.colonne(); }
// Works as UltimaRiga does, along the other axis: the columns cut off are reported for all rows,
// and the active column is pulled back.
void F1Book::UltimaColonna(int n) {
    if (n < 0 || n > grid::Foglio::MaxColonne) valoreNonValido();
    const int prima = foglio_.colonne();
    foglio_.impostaColonne(n);
    colonnaAttiva_ = std::clamp(colonnaAttiva_, 1, std::max(1, n));
    geometriaCambiata();
    cambiato();
    if (n < prima) celleCambiate(1, n + 1, grid::Foglio::MaxRighe, prima);
}

// ---- active cell and selection -------------------------------------------

void F1Book::RigaAttiva(int r) {
    // The open editor belongs to the active cell, and TerminaModifica writes its text there, so
    // the edit has to end before the row changes. If the text is refused the move is dropped and
    // no signal goes out.
    if (editor_ && !TerminaModifica()) return;
    rigaAttiva_ = std::max(1, r);
    // Moving the active cell through a property reduces the selection to that one cell. SelChange
    // is emitted even when the row is the same as before, unlike in vaiA.
    selezione_ = {rigaAttiva_, colonnaAttiva_, rigaAttiva_, colonnaAttiva_};
    cambiato();
    emit SelChange();
}

void F1Book::ColonnaAttiva(int c) {
    if (editor_ && !TerminaModifica()) return;
    colonnaAttiva_ = std::max(1, c);
    selezione_ = {rigaAttiva_, colonnaAttiva_, rigaAttiva_, colonnaAttiva_};
    cambiato();
    emit SelChange();
}

// Scrolls as little as needed. A cell above or left of the view becomes the first one shown; for
// one below or to the right, the code looks for the earliest start that still shows it whole.
void F1Book::MostraCellaAttiva() {
    if (rigaAttiva_ < primaRiga_)
        primaRiga_ = rigaAttiva_;
    else if (rigaAttiva_ >= primaRiga_ + righeVisibili() - 1) {
        // Bring the row up until it fits at the bottom.
        const double h = viewport()->height() - titoloColonnePx();
        double y = 0;
        int r = rigaAttiva_;
        while (r >= 1 && y + foglio_.altezza(r) * k() <= h) y += foglio_.altezza(r--) * k();
        // With rows of 20 pixels, a height of 50 and row 10 active, rows 10 and 9 fit and r stops
        // at 8, so row 9 becomes the first. The inner min covers a row taller than the view, which
        // then starts at the top; the outer max prevents scrolling back up.
        primaRiga_ = std::max(primaRiga_, std::min(rigaAttiva_, r + 1));
    }
    if (colonnaAttiva_ < primaColonna_)
        primaColonna_ = colonnaAttiva_;
    else {
        const double w = viewport()->width() - titoloRighePx();
        double x = 0;
        int c = colonnaAttiva_;
        while (c >= 1 && x + foglio_.larghezza(c) * k() <= w) x += foglio_.larghezza(c--) * k();
        // Columns go through the search every time. When the column is already whole in view, c +
        // 1 is not beyond the first visible column, and the max leaves the view where it was.
        primaColonna_ = std::max(primaColonna_, std::min(colonnaAttiva_, c + 1));
    }
    aggiornaBarre();
    posizionaEditor();
    cambiato();
}

void F1Book::PrimaRigaVisibile(int r) {
    primaRiga_ = std::clamp(r, 1, std::max(1, foglio_.righe()));
    aggiornaBarre();
    posizionaEditor();
    cambiato();
}

void F1Book::PrimaColonnaVisibile(int c) {
    primaColonna_ = std::clamp(c, 1, std::max(1, foglio_.colonne()));
    aggiornaBarre();
    posizionaEditor();
    cambiato();
}

// A pair of -1 stands for all rows or all columns and is stored as given; only the active cell
// needs real numbers. It becomes the top left corner whatever the order of the ends: (8, 4, 2, 6)
// makes row 2, column 4 active, and (-1, 3, -1, 5) row 1, column 3. No SelChange is emitted.
void F1Book::SelezionaArea(int r1, int c1, int r2, int c2) {
    selezione_ = {r1, c1, r2, c2};
    if (r1 == -1 && r2 == -1) r1 = 1;
    if (c1 == -1 && c2 == -1) c1 = 1;
    rigaAttiva_ = std::max(1, std::min(r1, r2 == -1 ? r1 : r2));
    colonnaAttiva_ = std::max(1, std::min(c1, c2 == -1 ? c1 : c2));
    cambiato();
}

// Takes the active cell from the saved state, where SelezionaArea would move it to the top left
// corner and lose the one the user was on.
void F1Book::RipristinaSelezione(const StatoSelezione& stato) {
    selezione_ = stato.area;
    rigaAttiva_ = std::max(1, stato.riga);
    colonnaAttiva_ = std::max(1, stato.colonna);
    cambiato();
}

// Gives the selection as it is stored, so whole rows or columns come out with their -1. Callers
// that need cell numbers test for that, as tastoGriglia does.
void F1Book::LeggiSelezione(int, int& r1, int& c1, int& r2, int& c2) const {
    r1 = selezione_.r1;
    c1 = selezione_.c1;
    r2 = selezione_.r2;
    c2 = selezione_.c2;
}

void F1Book::ModoSelezione(Selezione modo) {
    modoSelezione_ = modo;
    cambiato();
}

void F1Book::MostraSelezione(bool b) {
    mostraSelezione_ = b;
    cambiato();
}

// ---- deleting ------------------------------------------------------------

void F1Book::EliminaArea(Spostamento tipo) {
    int r1, c1, r2, c2;
    // The bounds are worked out before the deletion, because they are needed again for the report
    // once the sheet has changed.
    foglio_.risolvi(selezione_, r1, c1, r2, c2);
    switch (tipo) {
    case Spostamento::Sinistra: foglio_.spostaSinistra(selezione_); break;
    case Spostamento::Su: foglio_.spostaSu(selezione_); break;
    case Spostamento::RigheIntere: foglio_.eliminaRighe(r1, std::min(r2, foglio_.righe())); break;
    case Spostamento::ColonneIntere:
        foglio_.eliminaColonne(c1, std::min(c2, foglio_.colonne()));
        break;
    default: valoreNonValido();
    }
    geometriaCambiata();
    cambiato();
    // What moved up or left: everything from the first row (column) deleted.
    celleCambiate(r1, tipo == Spostamento::RigheIntere ? 1 : c1, grid::Foglio::MaxRighe,
                  grid::Foglio::MaxColonne);
}

// EliminaArea works on the selection, so the range is lent to it as the selection. The user's own
// selection is put back on both ways out, also when the deletion throws; the active cell is not
// touched.
void F1Book::EliminaIntervallo(int r1, int c1, int r2, int c2, Spostamento tipo) {
    const Area prima = selezione_;
    selezione_ = {r1, c1, r2, c2};
    try {
        EliminaArea(tipo);
    } catch (...) {
        selezione_ = prima;
        throw;
    }
    selezione_ = prima;
}

// Four times -1 selects the whole sheet, so every row within the extent is deleted. Afterwards the
// whole sheet stays selected, with row 1, column 1 active.
void F1Book::Svuota() {
    SelezionaArea(-1, -1, -1, -1);
    EliminaArea(Spostamento::RigheIntere);
}

void F1Book::CancellaArea(Cancellazione tipo) {
    // The test relies on Formati being the first value of the enumeration and Tutto the last.
    if (tipo < Cancellazione::Formati || tipo > Cancellazione::Tutto) valoreNonValido();
    // The two flags are contents and formats. Each is off only for the kind that names the other
    // one, so Tutto clears both.
    foglio_.cancella(selezione_, tipo != Cancellazione::Formati, tipo != Cancellazione::Contenuti);
    cambiato();
    if (tipo != Cancellazione::Formati) {
        int r1, c1, r2, c2;
        foglio_.risolvi(selezione_, r1, c1, r2, c2);
        celleCambiate(r1, c1, r2, c2);
    }
}

// ---- formats -------------------------------------------------------------

void F1Book::applicaFormato(const std::function<void(Formato&)>& m) {
    // Each setter below passes a change to a single property, so the cells of the selection keep
    // the rest of their formats. The setters act on the whole selection, while the matching
    // getters read the active cell alone.
    foglio_.modificaFormato(selezione_, m);
    cambiato();
}

QString F1Book::FormatoNumeroSelezione() const {
    return foglio_.formatoCella(rigaAttiva_, colonnaAttiva_).numero;
}
void F1Book::FormatoNumeroSelezione(const QString& formato) {
    applicaFormato([&](Formato& f) { f.numero = formato; });
}
long F1Book::ColoreCarattere() const { return foglio_.formatoCella(rigaAttiva_, colonnaAttiva_).colore; }
void F1Book::ColoreCarattere(long colore) {
    applicaFormato([&](Formato& f) { f.colore = colore; });
}
bool F1Book::Grassetto() const { return foglio_.formatoCella(rigaAttiva_, colonnaAttiva_).grassetto; }
void F1Book::Grassetto(bool b) {
    applicaFormato([&](Formato& f) { f.grassetto = b; });
}
bool F1Book::Corsivo() const { return foglio_.formatoCella(rigaAttiva_, colonnaAttiva_).corsivo; }
void F1Book::Corsivo(bool b) {
    applicaFormato([&](Formato& f) { f.corsivo = b; });
}
double F1Book::DimensioneCarattere() const {
    return foglio_.formatoCella(rigaAttiva_, colonnaAttiva_).dimensione;
}
void F1Book::DimensioneCarattere(double punti) {
    if (punti <= 0 || punti > 409) valoreNonValido();
    applicaFormato([&](Formato& f) { f.dimensione = punti; });
}
QString F1Book::NomeCarattere() const {
    return foglio_.formatoCella(rigaAttiva_, colonnaAttiva_).carattere;
}
void F1Book::NomeCarattere(const QString& nome) {
    applicaFormato([&](Formato& f) { f.carattere = nome; });
}

void F1Book::ImpostaAllineamento(short orizzontale, bool aCapo, short verticale, short orientamento) {
    applicaFormato([&](Formato& f) {
        // An alignment out of range leaves the cell's own as it is, so a caller can pass 0 to
        // change the wrapping only. Wrapping and orientation have no such value and are always
        // written.
        if (orizzontale >= 1 && orizzontale <= 7) f.orizzontale = orizzontale;
        f.aCapo = aCapo;
        if (verticale >= 1 && verticale <= 3) f.verticale = verticale;
        f.orientamento = orientamento;
    });
}

void F1Book::LeggiAllineamento(short& orizzontale, bool& aCapo, short& verticale,
                               short& orientamento) const {
    const Formato& f = foglio_.formatoCella(rigaAttiva_, colonnaAttiva_);
    orizzontale = f.orizzontale;
    aCapo = f.aCapo;
    verticale = f.verticale;
    orientamento = f.orientamento;
}

void F1Book::ImpostaBordi(const Bordi& bordi) {
    // For both style and colour -1 means leave as it is, so a caller can recolour a border without
    // knowing its style.
    auto lato = [](grid::Bordo& b, const Lato& l) {
        if (l.stile != -1) b.stile = l.stile;
        if (l.colore != -1) b.colore = l.colore;
    };
    const Lato& contorno = bordi.contorno;
    foglio_.modificaBordi(selezione_, [&](Formato& f, bool sx, bool dx, bool su, bool giu) {
        lato(f.sinistro, bordi.sinistro);
        lato(f.destro, bordi.destro);
        lato(f.sopra, bordi.sopra);
        lato(f.sotto, bordi.sotto);
        // The outline comes after the four sides and so wins at the rim. With a left side of style
        // 1 and an outline of style 5 over three columns, the first column gets 5 on its left and
        // the other two get 1.
        if (contorno.stile != -1 || contorno.colore != -1) {
            if (sx) lato(f.sinistro, contorno);
            if (dx) lato(f.destro, contorno);
            if (su) lato(f.sopra, contorno);
            if (giu) lato(f.sotto, contorno);
        }
    });
    cambiato();
}

void F1Book::ImpostaRiempimento(short motivo, long primo, long secondo) {
    applicaFormato([&](Formato& f) {
        f.motivo = motivo;
        f.coloreMotivo = primo;
        f.coloreFondo = secondo;
    });
}

// ---- columns and rows ----------------------------------------------------

int F1Book::larghezzaCifra() const {
    // The width of a "0" in the standard font. It is kept at 1 or more because LarghezzaColonna
    // divides by it.
    return std::max(1, int(std::lround(foglio_.larghezzaTesto(foglio_.standard(), "0"))));
}

int F1Book::LarghezzaColonnaTwip(int c) const { return foglio_.larghezza(c); }

void F1Book::LarghezzaColonnaTwip(int c, int twips) {
    if (c < 1 || c > grid::Foglio::MaxColonne || twips < 0) valoreNonValido();
    // Setting a width beyond the last column enlarges the sheet up to that column.
    if (c > foglio_.colonne()) foglio_.impostaColonne(c);
    auto& col = foglio_.colonnaScrivibile(c);
    col.larghezza = twips;
    // Width and hidden flag are kept in step: 0 hides the column, and any other width shows it
    // again.
    col.nascosta = twips == 0;
    geometriaCambiata();
}

// The unit is 1/256 of a digit's width. With a digit 110 twips wide, a column of 990 twips gives
// 990 * 256 / 110 = 2304, nine digits, and the setter turns 2304 back into 990. Both ways round,
// so other values may come back slightly changed.
int F1Book::LarghezzaColonna(int c) const {
    return int(std::lround(double(foglio_.larghezza(c)) * 256 / larghezzaCifra()));
}

void F1Book::LarghezzaColonna(int c, int unita) {
    LarghezzaColonnaTwip(c, int(std::lround(double(unita) * larghezzaCifra() / 256)));
}

void F1Book::ImpostaLarghezzaColonne(int c1, int c2, int unita, bool standard) {
    for (int c = std::max(1, c1); c <= c2; ++c) LarghezzaColonna(c, unita);
}

// Goes by the width the sheet reports, and columns outside the extent do not count as hidden.
bool F1Book::ColonnaNascosta(int c) const {
    return c >= 1 && c <= foglio_.colonne() && foglio_.larghezza(c) == 0;
}

void F1Book::ColonnaNascosta(int c, bool b) {
    if (c < 1 || c > foglio_.colonne()) valoreNonValido();
    auto& col = foglio_.colonnaScrivibile(c);
    col.nascosta = b;
    // A column hidden by setting its width to 0 has no width to go back to, so -1 gives it the
    // standard one. A column hidden through this flag still has its own width and returns to that.
    if (!b && col.larghezza == 0) col.larghezza = -1;
    geometriaCambiata();
}

// Gives what the heading shows: the column's title or, without one, its letters. Outside the
// extent the result is empty.
QString F1Book::TitoloColonna(int c) const {
    if (c < 1 || c > foglio_.colonne()) return QString();
    const QString t = foglio_.colonna(c).titolo;
    return t.isEmpty() ? grid::LettereColonna(c) : t;
}

void F1Book::TitoloColonna(int c, const QString& t) {
    if (c < 1 || c > grid::Foglio::MaxColonne) valoreNonValido();
    if (c > foglio_.colonne()) foglio_.impostaColonne(c);
    foglio_.colonnaScrivibile(c).titolo = t;
    cambiato();
}

void F1Book::AdattaColonne(int r1, int c1, int r2, int c2, bool standard,
                           const std::vector<int>& etichette) {
    int a, b, y, z;
    foglio_.risolvi({r1, c1, r2, c2}, a, b, y, z);
    // The area may reach past the sheet, so the loop stops at the last real column. No column is
    // added by fitting.
    for (int c = b; c <= std::min(z, foglio_.colonne()); ++c) {
        const int w = foglio_.larghezzaContenuto(c, a, y, etichette);
        // A shown heading stays readable: the column is never narrower than
        // it, an empty one included.
        int titolo = 0;
        if (titoliColonne_) {
            QString t = foglio_.colonna(c).titolo;
            // The line breaks are brought to one kind before splitting, the pair first: otherwise
            // CR LF would turn into two breaks. The widest line then counts, plus 120 twips: lines
            // of 700 and 1000 need 1120.
            t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
            for (const QString& riga : t.split('\n'))
                if (!riga.isEmpty())
                    titolo = std::max(
                        titolo, int(std::ceil(foglio_.larghezzaTesto(grid::Formato(), riga))) + 120);
        }
        auto& col = foglio_.colonnaScrivibile(c);
        // A column with contents takes the larger of contents and heading, and is shown again if
        // it was hidden. With contents of 900 and a heading needing 1120 it becomes 1120 wide.
        if (w > 0) {
            col.larghezza = std::max(w, titolo);
            col.nascosta = false;
        } else if (standard) {
            // An empty column goes back to the standard width, written as -1, unless its heading
            // needs more than that.
            col.larghezza = titolo > grid::Foglio::LarghezzaStandard ? titolo : -1;
            col.nascosta = false;
        } else if (foglio_.larghezza(c) > 0 && foglio_.larghezza(c) < titolo) {
            col.larghezza = titolo;  // a shown empty column keeps its width, or its heading's
        }
    }
    geometriaCambiata();
}

void F1Book::AdattaRighe(int r1, int c1, int r2, int c2, bool) {
    int a, b, y, z;
    foglio_.risolvi({r1, c1, r2, c2}, a, b, y, z);
    // Like AdattaColonne it stays within the extent. The height is computed from the columns of
    // the area, so a taller text outside them does not count.
    for (int r = a; r <= std::min(y, foglio_.righe()); ++r)
        foglio_.impostaAltezza(r, foglio_.altezzaContenuto(r, b, z));
    geometriaCambiata();
}

int F1Book::AltezzaRiga(int r) const { return foglio_.altezza(r); }

void F1Book::AltezzaRiga(int r, int twips) {
    if (r < 1 || twips < 0) valoreNonValido();
    foglio_.impostaAltezza(r, twips);
    geometriaCambiata();
}

void F1Book::MostraIntestazioniRighe(bool b) {
    titoliRighe_ = b;
    geometriaCambiata();
}

void F1Book::MostraIntestazioniColonne(bool b) {
    titoliColonne_ = b;
    geometriaCambiata();
}

void F1Book::BarraVerticale(short modo) {
    setVerticalScrollBarPolicy(modo == BarraSempre ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

// Any value other than 1 and 11 removes the viewport's own cursor, and it then shows the one it
// inherits.
void F1Book::PuntatoreMouse(short puntatore) {
    switch (puntatore) {
    case 11: viewport()->setCursor(Qt::WaitCursor); break;
    case 1: viewport()->setCursor(Qt::ArrowCursor); break;
    default: viewport()->unsetCursor(); break;
    }
}

// ---- display -------------------------------------------------------------

void F1Book::ZoomFoglio(int percento) {
    if (percento < 10 || percento > 400) valoreNonValido();
    zoom_ = percento;
    // Every position in pixels depends on the zoom, so the bars and the editor's place have to be
    // worked out again, not just the cells painted.
    geometriaCambiata();
    cambiato();
}

void F1Book::ColoreSfondoFoglio(long colore) {
    sfondo_ = colore;
    cambiato();
}

void F1Book::ImpostazioneFoglio(int altezzaTitoli) {
    if (altezzaTitoli < 0) valoreNonValido();
    altezzaTitoli_ = altezzaTitoli;
    stampa_.altezzaTitoli = altezzaTitoli;  // the printed heading row as high as on screen
    geometriaCambiata();
}

// ---- drawn objects -------------------------------------------------------

F1Book::Oggetto* F1Book::oggetto(long id) {
    for (auto& o : oggetti_)
        if (o.id == id) return &o;
    // Throwing instead of returning null lets the accessors below use the result without a test.
    // The pointer leads into oggetti_, so it is for immediate use and not to be kept while objects
    // are added.
    throw Errore(20002, QStringLiteral("Oggetto inesistente"));
}

const F1Book::Oggetto* F1Book::oggetto(long id) const {
    return const_cast<F1Book*>(this)->oggetto(id);
}

void F1Book::CreaOggetto(short tipo, double x1, double y1, double x2, double y2, long& id) {
    Oggetto o{prossimoOggetto_++, tipo, x1, y1, x2, y2, QString(), QString(), true};
    o.nome = QStringLiteral("Oggetto %1").arg(o.id);
    id = o.id;
    oggetti_.push_back(o);
    cambiato();
}

void F1Book::PosizionaOggetto(long id, double x1, double y1, double x2, double y2) {
    Oggetto* o = oggetto(id);
    o->x1 = x1;
    o->y1 = y1;
    o->x2 = x2;
    o->y2 = y2;
    cambiato();
}

void F1Book::LeggiPosizioneOggetto(long id, double& x1, double& y1, double& x2, double& y2) const {
    const Oggetto* o = oggetto(id);
    x1 = o->x1;
    y1 = o->y1;
    x2 = o->x2;
    y2 = o->y2;
}

bool F1Book::OggettoVisibile(long id) const { return oggetto(id)->visibile; }
void F1Book::OggettoVisibile(long id, bool b) {
    oggetto(id)->visibile = b;
    cambiato();
}
QString F1Book::NomeOggetto(long id) const { return oggetto(id)->nome; }
// No repaint here: the name is not drawn, it only goes out with ObjClick.
void F1Book::NomeOggetto(long id, const QString& n) { oggetto(id)->nome = n; }
QString F1Book::TestoOggetto(long id) const { return oggetto(id)->testo; }
void F1Book::TestoOggetto(long id, const QString& t) {
    oggetto(id)->testo = t;
    cambiato();
}

// First finds where the sheet's own top left corner would lie in the viewport, which is beyond the
// edge once the sheet is scrolled, then adds the object's corners. The corners may be given in any
// order.
QRectF F1Book::rettangoloOggetto(const Oggetto& o) const {
    const double ox = titoloRighePx() - xFoglio(primaColonna_ - 1) * k();
    const double oy = titoloColonnePx() - yFoglio(primaRiga_ - 1) * k();
    return QRectF(QPointF(ox + xFoglio(std::min(o.x1, o.x2)) * k(),
                          oy + yFoglio(std::min(o.y1, o.y2)) * k()),
                  QPointF(ox + xFoglio(std::max(o.x1, o.x2)) * k(),
                          oy + yFoglio(std::max(o.y1, o.y2)) * k()));
}

// Cell positions are relative to the viewport; the shift by its position makes the result relative
// to the control.
QRect F1Book::RettangoloCella(int r, int c) const {
    return QRectF(QPointF(xColonna(c), yRiga(r)), QPointF(xColonna(c + 1), yRiga(r + 1)))
        .toRect()
        .translated(viewport()->pos());
}

void F1Book::RettangoloSchermo(double x1, double y1, double x2, double y2, long& x, long& y,
                               long& larghezza, long& altezza, bool& visibile) const {
    // A temporary object lets the area go through the same computation as the drawn ones. It is
    // never added to oggetti_, so its id of 0 does not matter.
    Oggetto o{0, 0, x1, y1, x2, y2, {}, {}, true};
    const QRectF q = rettangoloOggetto(o).translated(viewport()->pos());
    x = TwipsDaPixel(q.x());
    y = TwipsDaPixel(q.y());
    larghezza = TwipsDaPixel(q.width());
    altezza = TwipsDaPixel(q.height());
    // The headings are left out, so an area scrolled behind them does not count as visible. Merely
    // touching the edge of the cells does.
    const QRectF celle = QRectF(viewport()->rect())
                             .adjusted(titoloRighePx(), titoloColonnePx(), 0, 0)
                             .translated(viewport()->pos());
    visibile = q.right() >= celle.left() && q.left() <= celle.right() &&
               q.bottom() >= celle.top() && q.top() <= celle.bottom();
}

std::vector<grid::PulsanteInCella> F1Book::pulsantiInCella() const {
    std::vector<grid::PulsanteInCella> v;
    for (const Oggetto& ob : oggetti_) {
        if (!ob.visibile || ob.tipo != 7) continue;
        // Column c spans c-1 to c, row r spans r-1 to r.
        const double sinistra = std::min(ob.x1, ob.x2), destra = std::max(ob.x1, ob.x2);
        const double sopra = std::min(ob.y1, ob.y2), sotto = std::max(ob.y1, ob.y2);
        // A button from 1.25 to 1.75 starts in column 2 and ends before 2, so it belongs to that
        // column. One from 1.5 to 2.3 also starts in column 2 but ends past it, and is left out
        // below.
        const int c = int(std::floor(sinistra)) + 1, r = int(std::floor(sopra)) + 1;
        if (destra > c || sotto > r) continue;  // across cells: not a cell's button
        const QRectF q = rettangoloOggetto(ob);
        v.push_back({r, c, q.left(), q.right()});
    }
    return v;
}

// Searches from the last object to the first, the reverse of the painting order, so where two
// overlap the one on top is found.
const F1Book::Oggetto* F1Book::oggettoDa(QPoint pos) const {
    for (auto it = oggetti_.rbegin(); it != oggetti_.rend(); ++it)
        if (it->visibile && rettangoloOggetto(*it).contains(pos)) return &*it;
    return nullptr;
}

// ---- mouse ---------------------------------------------------------------

bool F1Book::cellaDa(QPoint pos, int& r, int& c) const {
    // On success -1 means that the point lies on a heading: r for the column headings, c for the
    // row headings, both for the corner. False means past the last row or column. A hidden column
    // adds no width and so cannot be hit.
    r = c = -1;
    if (pos.x() >= titoloRighePx()) {
        double x = titoloRighePx();
        for (int i = primaColonna_; i <= foglio_.colonne(); ++i) {
            x += foglio_.larghezza(i) * k();
            if (pos.x() < x) {
                c = i;
                break;
            }
        }
        if (c < 0) return false;
    }
    if (pos.y() >= titoloColonnePx()) {
        double y = titoloColonnePx();
        for (int i = primaRiga_; i <= foglio_.righe(); ++i) {
            y += foglio_.altezza(i) * k();
            if (pos.y() < y) {
                r = i;
                break;
            }
        }
        if (r < 0) return false;
    }
    return true;
}

// When whole rows are chosen the selection spans all columns, whatever column was clicked; the
// active column is still remembered apart from it.
Area F1Book::selezioneUtente(int r, int c) const {
    if (modoSelezione_ == Selezione::Righe) return {r, -1, r, -1};
    return {r, c, r, c};
}

// The common end of keyboard and mouse moves. The target is first brought into the sheet, so
// callers may pass a row or column beyond it. When extending, the active cell stays as the fixed
// corner and (r, c) becomes the opposite one.
void F1Book::vaiA(int r, int c, bool estendi) {
    r = std::clamp(r, 1, std::max(1, foglio_.righe()));
    c = std::clamp(c, 1, std::max(1, foglio_.colonne()));
    const Area prima = selezione_;
    const int pr = rigaAttiva_, pc = colonnaAttiva_;
    if (estendi) {
        selezione_ = {rigaAttiva_, colonnaAttiva_, r, c};
        if (modoSelezione_ == Selezione::Righe) selezione_ = {rigaAttiva_, -1, r, -1};
    } else {
        rigaAttiva_ = r;
        colonnaAttiva_ = c;
        selezione_ = selezioneUtente(r, c);
    }
    // Keep the moved corner in view.
    const int ar = rigaAttiva_, ac = colonnaAttiva_;
    // MostraCellaAttiva scrolls to the active cell, so the moved corner takes its place for the
    // call and the real one is put back right after.
    rigaAttiva_ = r;
    colonnaAttiva_ = c;
    MostraCellaAttiva();
    rigaAttiva_ = ar;
    colonnaAttiva_ = ac;
    // SelChange goes out only for a real change: Up on row 1 with a single cell selected is
    // brought back to row 1 and emits nothing.
    const bool cambiata = pr != rigaAttiva_ || pc != colonnaAttiva_ || prima.r1 != selezione_.r1 ||
                          prima.c1 != selezione_.c1 || prima.r2 != selezione_.r2 ||
                          prima.c2 != selezione_.c2;
    cambiato();
    if (cambiata) emit SelChange();
}

void F1Book::mousePressEvent(QMouseEvent* e) {
    setFocus();
    const QPoint pos = e->position().toPoint();
    // A press on an object is only noted. The click is decided at the release, and the selection
    // does not move.
    oggettoPremuto_ = oggettoDa(pos);
    idPremuto_ = oggettoPremuto_ ? oggettoPremuto_->id : 0;
    if (oggettoPremuto_) return;
    int r, c;
    if (!cellaDa(pos, r, c)) return;
    // The edit must end before the click moves the active cell. When its text is refused, the
    // click has no effect.
    if (editor_ && !TerminaModifica()) return;
    const bool estendi = e->modifiers() & Qt::ShiftModifier;
    // The corner between the headings selects the whole sheet. The active cell stays where it was.
    if (r == -1 && c == -1) {
        const Area prima = selezione_;
        selezione_ = {-1, -1, -1, -1};
        cambiato();
        if (prima.r1 != -1 || prima.c1 != -1) emit SelChange();
        return;
    }
    if (e->button() == Qt::LeftButton || !estendi) {
        if (r == -1) {  // column heading: the whole column
            // The active row becomes the first visible one, so choosing a column does not scroll
            // the sheet. Row headings do the same with the column.
            rigaAttiva_ = primaRiga_;
            colonnaAttiva_ = c;
            selezione_ = {-1, c, -1, c};
            cambiato();
            emit SelChange();
            return;
        }
        if (c == -1) {  // row heading: the whole row
            rigaAttiva_ = r;
            colonnaAttiva_ = primaColonna_;
            selezione_ = {r, -1, r, -1};
            cambiato();
            emit SelChange();
            return;
        }
        vaiA(r, c, estendi);
        trascina_ = e->button() == Qt::LeftButton;
    }
}

void F1Book::mouseMoveEvent(QMouseEvent* e) {
    if (!trascina_) return;
    int r, c;
    if (!cellaDa(e->position().toPoint(), r, c) || r < 0 || c < 0) return;
    int r1, c1, r2, c2;
    LeggiSelezione(0, r1, c1, r2, c2);
    // The mouse moves many times within one cell, and vaiA would repaint for each. In row mode the
    // stored column is -1 and cannot be compared, so the row alone decides.
    if (r2 == r && (c2 == c || modoSelezione_ == Selezione::Righe)) return;
    vaiA(r, c, true);
}

void F1Book::mouseReleaseEvent(QMouseEvent* e) {
    trascina_ = false;
    const QPoint pos = e->position().toPoint();
    // A click needs press and release on the same object, compared by id. Once an object was
    // pressed, the release gives no MouseUp, even if it happens elsewhere.
    if (idPremuto_) {
        const Oggetto* o = oggettoDa(pos);
        const long id = idPremuto_;
        // The press is forgotten before the signal goes out, so the handler runs with no click
        // pending.
        idPremuto_ = 0;
        oggettoPremuto_ = nullptr;
        if (o && o->id == id) emit ObjClick(o->nome, id);
        return;
    }
    int bottone = 0;
    if (e->button() == Qt::LeftButton) bottone = 1;
    if (e->button() == Qt::RightButton) bottone = 2;
    if (e->button() == Qt::MiddleButton) bottone = 4;
    // The modifiers add up as bits: Shift with Ctrl gives 3. The position sent below is in twips
    // from the control's corner, not the viewport's.
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    const QPoint nelControllo = pos + viewport()->pos();
    emit MouseUp(bottone, shift, TwipsDaPixel(nelControllo.x()), TwipsDaPixel(nelControllo.y()));
}

void F1Book::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (oggettoDa(pos)) return;
    int r, c;
    // On a heading r or c is -1, so a double click there gives no signal.
    if (cellaDa(pos, r, c) && r > 0 && c > 0) emit DblClick(r, c);
}

void F1Book::wheelEvent(QWheelEvent* e) { QAbstractScrollArea::wheelEvent(e); }

// ---- keys ----------------------------------------------------------------

bool F1Book::event(QEvent* e) {
    // The desktop's text grew or shrank: so do the sheet's cells.
    if (e->type() == QEvent::FontChange) {
        const double scala = win::ScalaCarattere(font());
        if (scala != scalaCarattere_) {
            scalaCarattere_ = scala;
            geometriaCambiata();
            posizionaEditor();
        }
    }
    // Tab and Shift+Tab come to the key handlers before Qt moves the focus.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void F1Book::keyPressEvent(QKeyEvent* e) {
    // A key the grid does not use goes on to its window (Escape, Enter to
    // the default button), as from any other control.
    e->accept();
    int codice = grid::CodiceTasto(e);
    const int shift = grid::StatoMaiuscole(e);
    if (codice == 0) {
        e->ignore();
        return;
    }
    // The handlers can change the code: setting it to 0 swallows the key, and nothing below runs.
    // The character sent with KeyPress works the same way.
    emit KeyDown(codice, shift);
    if (codice == 0) return;
    int ch = grid::CarattereTasto(e);
    if (ch) {
        emit KeyPress(ch);
        if (ch == 0) return;
        // Characters from 32 up are typed text: they open the editor with that character in place
        // of the cell's contents, unless the StartEdit handler cancels. Control characters go on
        // to the movement keys below.
        if (ch >= 32) {
            if (!modificaInCella_) {
                e->ignore();
            } else if (!editor_) {
                QString s = QString(QChar(char16_t(ch)));
                bool annulla = false;
                emit StartEdit(s, annulla);
                // An edit started by typing lets the arrow keys end it and move on, as the second
                // argument says.
                if (!annulla) apriEditor(s, true);
            }
            return;
        }
    }
    // A grid whose cells are not edited is one control of its window: Tab
    // and Shift+Tab go on to the next and the previous one.
    if (!modificaInCella_ && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)) {
        focusNextPrevChild(e->key() == Qt::Key_Tab && !(shift & 1));
        return;
    }
    if (!tastoGriglia(e, codice, shift)) e->ignore();
}

// Returns false for a key that does not move, so that the caller can pass it on. It does not check
// limits: vaiA brings the target back into the sheet.
bool F1Book::tastoGriglia(QKeyEvent* e, int, int shift) {
    const bool estendi = (shift & 1) && e->key() != Qt::Key_Backtab && e->key() != Qt::Key_Tab;
    int r = rigaAttiva_, c = colonnaAttiva_;
    // With Shift it is the far corner that moves, not the active cell: from a selection of rows 2
    // to 4, Down gives 2 to 5. A corner of -1, left by whole rows or columns, is replaced by the
    // active cell's number.
    if (estendi) {
        int r1, c1;
        LeggiSelezione(0, r1, c1, r, c);
        if (r < 1) r = rigaAttiva_;
        if (c < 1) c = colonnaAttiva_;
    }
    switch (e->key()) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_Tab: ++c; break;
    case Qt::Key_Backtab: --c; break;
    case Qt::Key_PageUp: r -= righeVisibili(); break;
    case Qt::Key_PageDown: r += righeVisibili(); break;
    case Qt::Key_Home:
        c = 1;
        if (shift & 2) r = 1;
        break;
    case Qt::Key_End:
        c = foglio_.colonne();
        if (shift & 2) r = foglio_.righe();
        break;
    default: return false;
    }
    vaiA(r, c, estendi);
    return true;
}

// Creates the line edit over the active cell. A non-null editor_ is what marks an edit in progress
// for the rest of the class.
bool F1Book::apriEditor(const QString& testo, bool frecceEscono) {
    if (!editor_) {
        editor_ = new QLineEdit(viewport());
        editor_->setFrame(false);
        editor_->setObjectName(QStringLiteral("F1BookEditor"));
        // The filter lets tastoEditor see each key before the line edit does.
        editor_->installEventFilter(this);
    }
    testoPrima_ = foglio_.testoModifica(rigaAttiva_, colonnaAttiva_);
    frecceEscono_ = frecceEscono;
    const Formato& f = foglio_.formatoCella(rigaAttiva_, colonnaAttiva_);
    QFont font(f.carattere);
    // The sheet's enlargement is applied to the cell's font, so the text being edited has the size
    // of the drawn one.
    font.setPointSizeF(std::max(1.0, f.dimensione * ingrandimento()));
    font.setBold(f.grassetto);
    font.setItalic(f.corsivo);
    editor_->setFont(font);
    editor_->setText(testo);
    editor_->setCursorPosition(testo.size());
    // The cell is scrolled into view first, so that the editor is placed where the cell ends up.
    MostraCellaAttiva();
    posizionaEditor();
    editor_->show();
    editor_->setFocus();
    return true;
}

void F1Book::posizionaEditor() {
    if (!editor_) return;
    const QRectF q(QPointF(xColonna(colonnaAttiva_), yRiga(rigaAttiva_)),
                   QPointF(xColonna(colonnaAttiva_ + 1), yRiga(rigaAttiva_ + 1)));
    editor_->setGeometry(q.toRect().adjusted(1, 1, -1, -1));
}

void F1Book::chiudiEditor() {
    if (!editor_) return;
    QLineEdit* e = editor_;
    // editor_ is cleared before anything else, because hiding and the focus change can call back
    // into the grid, where focusInEvent would send the focus to the closing editor.
    editor_ = nullptr;
    // Read before hiding, since a hidden widget loses the focus. The grid takes it back only if
    // the editor had it.
    const bool aveva = e->hasFocus();
    e->removeEventFilter(this);
    e->hide();
    // The closing often starts in the editor's own key event, so deletion waits for the event
    // loop.
    e->deleteLater();
    if (aveva) setFocus();
    cambiato();
}

// A refused text stays in the editor, selected, for the user to type over.
void F1Book::riprendiEditor() { win::RiprendiCasella(editor_); }

// While a cell is being edited the grid's focus is the editor's: the
// window's activation, or a command giving the grid the focus back, lands
// in the editor.
void F1Book::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    if (editor_ && editor_->isVisible()) editor_->setFocus();
}

bool F1Book::InModifica() const { return editor_ != nullptr; }

void F1Book::ModificaInCella(bool b) { modificaInCella_ = b; }

// Does nothing during an edit. The StartEdit handler may change the text the editor opens with, or
// cancel the opening.
void F1Book::IniziaModifica(const InizioModifica& come) {
    if (editor_) return;
    QString s = come.cancella ? QString() : foglio_.testoModifica(rigaAttiva_, colonnaAttiva_);
    bool annulla = false;
    emit StartEdit(s, annulla);
    if (!annulla) apriEditor(s, come.frecceEscono);
}

// Meant to be called from an EndEdit handler: TerminaModifica clears the value just before the
// signal and takes it right after, so one set at another time is lost.
void F1Book::NumeroModifica(double valore) {
    if (editor_) numeroModifica_ = valore;
}

// Returns true when no edit is left open, also if there was none, and false when the handler
// refused the text. Callers move the active cell only after true.
bool F1Book::TerminaModifica() {
    if (!editor_) return true;
    QString s = editor_->text();
    bool annulla = false;
    numeroModifica_.reset();
    emit EndEdit(s, annulla);
    const std::optional<double> dato = std::exchange(numeroModifica_, std::nullopt);
    if (!editor_) return true;  // the handler ended or cancelled it itself
    if (annulla) {
        riprendiEditor();
        return false;
    }
    // The cell is noted before the editor closes, so the value is written where it was typed.
    const int r = rigaAttiva_, c = colonnaAttiva_;
    chiudiEditor();
    bool numero = false;
    const QString pulito = s.trimmed();
    double v = 0;
    if (dato) {
        // The handler's own reading of the text: its value, as it is.
        numero = true;
        v = *dato;
    } else if (!pulito.isEmpty() && grid::FormatoData(foglio_.formatoCella(r, c).numero))
        numero =
            grid::LeggiDataCella(pulito, win::Interfaccia::Corrente().Adesso().date().year(), v);
    else if (!pulito.isEmpty())
        v = QLocale().toDouble(pulito, &numero);
    if (!std::isfinite(v)) numero = false;  // "nan" and "inf" stay texts
    if (numero)
        foglio_.scriviNumero(r, c, v);
    else
        foglio_.scriviTesto(r, c, s);
    cambiato();
    celleCambiate(r, c, r, c);
    return true;
}

void F1Book::AnnullaModifica() {
    if (!editor_) return;
    // The editor is closed before the signal, so a handler of CancelEdit finds the grid no longer
    // in edit.
    chiudiEditor();
    emit CancelEdit();
}

// Returns true when the key is used up and false to let the line edit handle it. Since the
// handlers may end the edit themselves, editor_ is tested again after each signal.
bool F1Book::tastoEditor(QKeyEvent* e) {
    int codice = grid::CodiceTasto(e);
    const int shift = grid::StatoMaiuscole(e);
    if (codice == 0) return false;  // the editor's own (a dead key)
    emit KeyDown(codice, shift);
    if (codice == 0) return true;
    if (!editor_) return true;
    const int originale = grid::CarattereTasto(e);
    int ch = originale;
    if (ch) {
        emit KeyPress(ch);
        if (ch == 0 || !editor_) return true;
        // A character replaced by the handler is inserted here in place of the typed one: if "a"
        // (97) comes back as 65, "A" goes in. An unchanged character is left to the line edit.
        if (ch != originale && ch >= 32) {
            editor_->insert(QString(QChar(char16_t(ch))));
            return true;
        }
    } else if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::AltModifier &&
               !e->text().isEmpty() && e->text()[0].isPrint()) {
        // Alt makes a command, no character: the editor types nothing that
        // the character handlers did not see.
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: TerminaModifica(); return true;
    case Qt::Key_Escape: AnnullaModifica(); return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The grid moves only if the text was accepted; a refused one keeps the user in the cell.
        if (TerminaModifica()) tastoGriglia(e, codice, shift);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // An edit opened without this flag keeps the arrows for the cursor inside the text.
        if (!frecceEscono_) return false;
        // The shift state is passed as 0, so the arrow moves to the next cell and does not extend
        // the selection.
        if (TerminaModifica()) tastoGriglia(e, codice, 0);
        return true;
    default: return false;
    }
}

bool F1Book::eventFilter(QObject* o, QEvent* e) {
    // The filter is installed on the viewport too, so the sender is checked; everything but the
    // editor's keys goes to the base class.
    if (editor_ && o == editor_ && e->type() == QEvent::KeyPress)
        return tastoEditor(static_cast<QKeyEvent*>(e));
    return QAbstractScrollArea::eventFilter(o, e);
}

void F1Book::focusCambiato(QWidget* prima, QWidget* dopo) {
    // Child widgets count as the grid itself, so the focus passing from the grid to its editor is
    // not reported as a loss.
    auto mio = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    // As a control of its window counts it: the focus leaving for a menu,
    // another window or none (the window deactivated) is no loss, and
    // coming back from there no gain.
    if (!dopo || dopo->window() != window() || qobject_cast<QMenuBar*>(dopo) ||
        qobject_cast<QMenu*>(dopo))
        return;
    const bool ora = mio(dopo);
    // dentro_ holds the last state reported, so each signal goes out once per crossing, however
    // the focus moves inside.
    if (ora == dentro_) return;
    dentro_ = ora;
    if (ora)
        emit GotFocus();
    else
        emit LostFocus();
}

// ---- printing ------------------------------------------------------------

void F1Book::ScalaStampa(int percento, bool adatta, int pagineAltezza, int pagineLarghezza) {
    // Unlike the other setters, values out of range are brought to the nearest limit instead of
    // raising an error: a scale of 5 becomes 10. The pages in height may be 0, those in width at
    // least 1.
    stampa_.scala = std::clamp(percento, 10, 400);
    stampa_.adatta = adatta;
    stampa_.pagineAltezza = std::clamp(pagineAltezza, 0, 32767);
    stampa_.pagineLarghezza = std::clamp(pagineLarghezza, 1, 32767);
}

void F1Book::AreaStampaDaSelezione() {
    // The area is copied, so later changes of the selection do not affect what is printed.
    stampa_.area = selezione_;
    stampa_.areaImpostata = true;
}

// Both the preview and the printing come through here, so they use the same settings and the same
// sheet. The result is passed on to StampaFoglio as the number of pages.
int F1Book::StampaSu(QPrinter& p) {
    return grid::StampaSuStampante(foglio_, stampa_, sfondo_, p, nomeDocumento_,
                                   win::Interfaccia::Corrente().Adesso());
}

QPrinter* F1Book::stampanteCorrente() {
    QString motivo;
    QPrinter* p = win::Interfaccia::Corrente().StampanteCorrente(motivo);
    // A missing printer becomes an error carrying the reason given by the interface, so callers
    // always get a pointer they can use.
    if (!p) throw Errore(482, motivo);
    return p;
}

void F1Book::AnteprimaStampa() {
    QPrinter* p = stampanteCorrente();
    win::Interfaccia::Corrente().AnteprimaStampa(*p, [this](QPrinter* q) { StampaSu(*q); });
}

void F1Book::StampaFoglio(bool) {
    QPrinter* p = stampanteCorrente();
    const int pagine =
        win::StampaDocumento(*p, nomeDocumento_, [this](QPrinter& q) { return StampaSu(q); });
    // No page printed counts as a printer failure and is raised as an error, so the caller does
    // not take it for success.
    if (pagine == 0) throw Errore(482, QStringLiteral("Errore della stampante"));
}
