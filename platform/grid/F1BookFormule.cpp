// The grid's formulas and their recalculation, inserting rows, copy and
// paste through the grid's own buffer, sorting, and the column flag that
// keeps texts inside their cells.
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

#include "platform/errore.h"
#include "platform/grid/F1Book.h"

using grid::Cella;

namespace {

// Throws, so a call works as a guard: the callers here test their arguments with it before they
// change the sheet.
[[noreturn]] void valoreNonValido() {
    throw Errore(380, QStringLiteral("Valore della proprietà non valido"));
}

// "A" is 1, "Z" 26, "AA" 27; 0 for a column beyond the sheet.
int NumeroColonna(const QString& lettere) {
    // Base 26 without a zero digit: "AB" gives 1 * 26 + 2 = 28. LeggiSomma passes one or two
    // letters, so n is at most 702 before the limit is applied.
    int n = 0;
    for (QChar ch : lettere) n = n * 26 + (ch.toUpper().unicode() - 'A' + 1);
    return n <= grid::Foglio::MaxColonne ? n : 0;
}

// The parts of "sum(C1:C9999)"; false for any other text.
bool LeggiSomma(const QString& testo, grid::Formula& f) {
    // Compiled once, on the first call. The anchors demand that the whole text is a single sum
    // over two addresses.
    static const QRegularExpression re(
        QStringLiteral("^sum\\(([a-z]{1,2})([0-9]{1,5}):([a-z]{1,2})([0-9]{1,5})\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(testo.trimmed());
    if (!m.hasMatch()) return false;
    const int c = NumeroColonna(m.captured(1));
    // Both ends must name the same column. A second column beyond the sheet gives 0 and so differs
    // from c.
    if (c == 0 || c != NumeroColonna(m.captured(3))) return false;
    // At most five digits reach toInt, so the numbers fit an int; row 0 and rows beyond the sheet
    // are refused next.
    const int a = m.captured(2).toInt(), b = m.captured(4).toInt();
    if (a < 1 || b < 1 || a > grid::Foglio::MaxRighe || b > grid::Foglio::MaxRighe) return false;
    f.colonna = c;
    // "sum(C9:C2)" is kept as rows 2 to 9. ricalcola and toccaFormule rely on r1 <= r2, while
    // testo keeps the order as typed.
    f.r1 = std::min(a, b);
    f.r2 = std::max(a, b);
    f.testo = testo.trimmed();
    return true;
}

// Sort order of two keys: numbers, then texts without letter case, then
// empty cells.
int Classe(const Cella* x) {
    if (!x || x->tipo == Cella::Vuota) return 2;
    return x->tipo == Cella::Numero ? 0 : 1;
}

// A strict order, as std::stable_sort needs: two empty cells give false both ways and so count as
// equal. The pointers are followed only in classes 0 and 1, where neither can be null.
bool Prima(const Cella* a, const Cella* b) {
    const int ca = Classe(a), cb = Classe(b);
    if (ca != cb) return ca < cb;
    if (ca == 0) return a->numero < b->numero;
    if (ca == 1) return a->testo.compare(b->testo, Qt::CaseInsensitive) < 0;
    return false;
}

}  // namespace

QString F1Book::FormulaCella(int r, int c) const {
    const grid::Formula* f = foglio_.formula(r, c);
    return f ? f->testo : QString();
}

void F1Book::FormulaCella(int r, int c, const QString& testo) {
    if (r < 1 || c < 1 || r > grid::Foglio::MaxRighe || c > grid::Foglio::MaxColonne)
        valoreNonValido();
    // A blank text removes the formula, and the cell's stored content shows again.
    if (testo.trimmed().isEmpty()) {
        foglio_.togliFormula(r, c);
        cambiato();
        return;
    }
    // Parsed into a local first, so a refused text leaves an earlier formula of the cell as it
    // was.
    grid::Formula f;
    if (!LeggiSomma(testo, f)) valoreNonValido();
    foglio_.impostaFormula(r, c, f);
    // Its value at once; the signal only while recalculation is automatic.
    foglio_.ricalcola();
    cambiato();
    if (ricalcoloAutomatico_) emit Ricalcolo();
}

void F1Book::RicalcoloAutomatico(bool b) {
    if (b == ricalcoloAutomatico_) return;
    ricalcoloAutomatico_ = b;
    // Switching on catches up with the edits made while it was off; a sheet without formulas sends
    // no signal.
    if (b && !foglio_.formule().empty()) ricalcolaOra();
}

void F1Book::celleCambiate(int r1, int c1, int r2, int c2) {
    if (!ricalcoloAutomatico_ || foglio_.formule().empty()) return;
    // The corners may come in any order, but toccaFormule expects the smaller ones first.
    if (foglio_.toccaFormule(std::min(r1, r2), std::min(c1, c2), std::max(r1, r2),
                             std::max(c1, c2)))
        ricalcolaOra();
}

// The values are renewed before the signal goes out, so whoever receives it reads the new sums.
void F1Book::ricalcolaOra() {
    foglio_.ricalcola();
    cambiato();
    emit Ricalcolo();
}

void F1Book::InserisciArea(Spostamento tipo) {
    if (tipo != Spostamento::RigheIntere) valoreNonValido();
    int r1, c1, r2, c2;
    foglio_.risolvi(selezione_, r1, c1, r2, c2);
    if (selezione_.colonneIntere()) r2 = r1;  // whole columns: one row at the active row
    // Rows past the extent do not count: rows 3 to 5 selected in a sheet of 4 rows insert 2. A
    // selection wholly below the extent inserts nothing.
    const int n = std::min(r2, foglio_.righe()) - r1 + 1;
    if (n <= 0) return;
    // No filled row may be pushed off the sheet.
    const int usata = foglio_.ultimaRigaUsata();
    // The last filled row moves from usata to usata + n only when it lies at r1 or below; rows
    // above r1 stay where they are.
    if (usata >= r1 && usata + n > grid::Foglio::MaxRighe) valoreNonValido();
    foglio_.inserisciRighe(r1, n);
    geometriaCambiata();
    cambiato();
    // Everything from r1 down has moved, so sums reaching row r1 or beyond have to be added up
    // again.
    celleCambiate(r1, 1, grid::Foglio::MaxRighe, grid::Foglio::MaxColonne);
}

void F1Book::CopiaArea() {
    int r1, c1, r2, c2;
    foglio_.risolvi(selezione_, r1, c1, r2, c2);
    r2 = std::min(r2, foglio_.righe());
    c2 = std::min(c2, foglio_.colonne());
    Copia k;
    k.righeIntere = selezione_.righeIntere();
    // A selection outside the extent gives 0 here, and IncollaArea then does nothing.
    k.righe = std::max(0, r2 - r1 + 1);
    k.colonne = std::max(0, c2 - c1 + 1);
    k.celle.reserve(size_t(k.righe) * size_t(k.colonne));
    for (int r = r1; r <= r2; ++r) {
        if (k.righeIntere) k.infoRighe.push_back(foglio_.infoRiga(r));
        for (int c = c1; c <= c2; ++c) {
            const Cella* x = foglio_.cella(r, c);
            Cella y = x ? *x : Cella();
            // Row and column formats are thus written into the copy, and the pasted cell looks the
            // same under another row or column.
            y.formato = foglio_.indiceFormatoCella(r, c);  // the format as it shows
            k.celle.push_back(y);
        }
    }
    copia_ = std::move(k);
}

void F1Book::IncollaArea() {
    if (copia_.righe == 0 || copia_.colonne == 0) return;
    // Whole rows go back from column 1, whatever the active column is; other copies start at the
    // active cell.
    const int r0 = rigaAttiva_, c0 = copia_.righeIntere ? 1 : colonnaAttiva_;
    // Writing cells can enlarge the sheet, so the extent is noted here and compared after the
    // loop.
    const int righe = foglio_.righe(), colonne = foglio_.colonne();
    for (int i = 0; i < copia_.righe; ++i) {
        // What does not fit below or to the right of the sheet's limits is dropped without an
        // error.
        if (r0 + i > grid::Foglio::MaxRighe) break;
        if (copia_.righeIntere) foglio_.impostaInfoRiga(r0 + i, copia_.infoRighe[size_t(i)]);
        for (int j = 0; j < copia_.colonne && c0 + j <= grid::Foglio::MaxColonne; ++j)
            foglio_.cellaScrivibile(r0 + i, c0 + j) =
                copia_.celle[size_t(i) * size_t(copia_.colonne) + size_t(j)];
    }
    if (foglio_.righe() != righe || foglio_.colonne() != colonne) geometriaCambiata();
    cambiato();
    celleCambiate(r0, c0, r0 + copia_.righe - 1, c0 + copia_.colonne - 1);
}

void F1Book::OrdinaArea(int r1, int c1, int r2, int c2, int colonna) {
    if (r1 < 1 || c1 < 1 || r2 < 1 || c2 < 1) valoreNonValido();
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    if (colonna < c1 || colonna > c2) valoreNonValido();
    r2 = std::min(r2, foglio_.righe());
    if (r2 <= r1) return;
    // Row numbers are sorted, not rows. Keys 5, empty and 2 in rows 3 to 5 give the order 5, 3, 4;
    // rows with equal keys keep their sequence because the sort is stable.
    std::vector<int> ordine(size_t(r2 - r1 + 1));
    std::iota(ordine.begin(), ordine.end(), r1);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        return Prima(foglio_.cella(a, colonna), foglio_.cella(b, colonna));
    });
    // The cells of the range, with their own formats, in the new order.
    std::vector<std::vector<Cella>> righe;
    // All rows are copied out before one is written back, since a write could overwrite a row
    // still to be read.
    righe.reserve(ordine.size());
    for (int r : ordine) {
        std::vector<Cella> riga;
        for (int c = c1; c <= c2; ++c) {
            const Cella* x = foglio_.cella(r, c);
            riga.push_back(x ? *x : Cella());
        }
        righe.push_back(std::move(riga));
    }
    for (size_t i = 0; i < righe.size(); ++i)
        for (int c = c1; c <= c2; ++c) {
            const Cella& x = righe[i][size_t(c - c1)];
            // An empty cell is written only over a cell that exists, which must lose its old
            // content; elsewhere it would just use up storage.
            if (x.tipo != Cella::Vuota || x.formato || foglio_.cella(r1 + int(i), c))
                foglio_.cellaScrivibile(r1 + int(i), c) = x;
        }
    cambiato();
    celleCambiate(r1, c1, r2, c2);
}

bool F1Book::TestoNellaCella(int c) const {
    return c >= 1 && c <= foglio_.colonne() && foglio_.colonna(c).nellaCella;
}

void F1Book::TestoNellaCella(int c, bool b) {
    if (c < 1 || c > grid::Foglio::MaxColonne) valoreNonValido();
    // A column beyond the extent widens the sheet up to it, so that it has a record to hold the
    // flag.
    if (c > foglio_.colonne()) foglio_.impostaColonne(c);
    foglio_.colonnaScrivibile(c).nellaCella = b;
    cambiato();
}
