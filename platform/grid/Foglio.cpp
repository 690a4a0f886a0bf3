/*
 * Stores a sheet's cells and works out what each one shows, how it is formatted and how much room
 * it needs. Cells, rows and columns hold an index into one shared list of formats; index 0 passes
 * the question on from cell to row to column to the standard format. Cells are stored only as far
 * as something was written, so reads check the bounds and writes grow the storage first. Formulas
 * lie apart from the cells, and ricalcola must run after an edit to renew their values. Texts are
 * measured in twips through width tables kept per font.
 */
#include "platform/grid/Foglio.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/grid/FormatoNumero.h"

namespace grid {

namespace {

// A paint device of 1440 dots per inch: one dot is one twip.
const QImage& immagineTwips() {
    // 1440 dots per inch divided by 0.0254 metres is 56692.9, rounded to 56693. Only the
    // resolution matters to the font metrics; the single pixel is not used.
    static QImage i = [] {
        QImage x(1, 1, QImage::Format_ARGB32);
        x.setDotsPerMeterX(56693);
        x.setDotsPerMeterY(56693);
        return x;
    }();
    return i;
}

QFont fontTwips(const Formato& f) {
    QFont font(f.carattere);
    font.setPointSizeF(f.dimensione);
    font.setBold(f.grassetto);
    font.setItalic(f.corsivo);
    return font;
}

}  // namespace

size_t qHash(const Formato& f, size_t base) {
    // Equal formats must hash alike, or registra would not find them again: a field that the
    // comparison ignores must not be added here.
    return ::qHashMulti(base, f.numero, f.carattere, f.dimensione, f.grassetto, f.corsivo, f.colore,
                        f.motivo, f.coloreMotivo, f.coloreFondo, f.sinistro.stile,
                        f.sinistro.colore, f.destro.stile, f.destro.colore, f.sopra.stile,
                        f.sopra.colore, f.sotto.stile, f.sotto.colore, f.orizzontale,
                        f.verticale, f.aCapo, f.orientamento);
}

Foglio::Foglio() {
    formati_.push_back(Formato());  // index 0: "inherited", never looked up
    // The list already has its entry 0, so this one gets index 1. No registered format can get 0,
    // which leaves 0 free to mean "inherited".
    standard_ = registra(Formato());
    colonne_.resize(1);
}

void Foglio::impostaRighe(int n) {
    n = std::clamp(n, 0, MaxRighe);
    righe_ = n;
    // Shrinking drops the cells and row records beyond the new end. Growing only raises the count,
    // as rows are stored when written.
    if (int(celle_.size()) > n) celle_.resize(n);
    if (int(infoRighe_.size()) > n) infoRighe_.resize(n);
}

void Foglio::impostaColonne(int n) {
    n = std::clamp(n, 0, MaxColonne);
    // Unlike rows, columns have a record each over the whole extent, so the size of colonne_ is
    // the extent itself.
    colonne_.resize(n);
    for (auto& riga : celle_)
        if (int(riga.size()) > n) riga.resize(n);
}

void Foglio::allarga(int r, int c) {
    // Grows the extent and does not shrink it; each direction stops at the sheet's limit.
    if (r > righe_) righe_ = std::min(r, int(MaxRighe));
    if (c > int(colonne_.size())) colonne_.resize(std::min(c, int(MaxColonne)));
}

const Cella* Foglio::cella(int r, int c) const {
    // A null result means that the cell was never stored, which callers treat as empty. The
    // pointer goes stale when a later write enlarges the storage it points into.
    if (r < 1 || c < 1 || r > int(celle_.size())) return nullptr;
    const auto& riga = celle_[r - 1];
    if (c > int(riga.size())) return nullptr;
    return &riga[c - 1];
}

Cella& Foglio::cellaScrivibile(int r, int c) {
    allarga(r, c);
    // Needs r and c of at least 1. Writing row 5, column 3 of a blank sheet stores five rows: four
    // without cells and the fifth with three. The reference goes stale once the storage grows
    // again.
    if (int(celle_.size()) < r) celle_.resize(r);
    auto& riga = celle_[r - 1];
    if (int(riga.size()) < c) riga.resize(c);
    return riga[c - 1];
}

void Foglio::sostituisciRighe(int r, std::vector<std::vector<Cella>>&& righe) {
    if (righe.empty()) return;
    size_t larghezza = 0;
    for (const auto& riga : righe) larghezza = std::max(larghezza, riga.size());
    // Three rows put in at row 4 end at row 4 + 3 - 1 = 6. r must be at least 1.
    const int ultima = r + int(righe.size()) - 1;
    allarga(ultima, int(larghezza));
    if (int(celle_.size()) < ultima) celle_.resize(size_t(ultima));
    // Within the sheet's columns, as a write of each cell would leave them.
    for (auto& riga : righe)
        if (riga.size() > colonne_.size()) riga.resize(colonne_.size());
    // Whole rows are replaced: a new row shorter than the old one also removes the old cells to
    // its right, with their formats.
    std::move(righe.begin(), righe.end(), celle_.begin() + (r - 1));
}

void Foglio::scriviTesto(int r, int c, const QString& t) {
    // The cell's format is left alone, so new content shows in the old format.
    Cella& x = cellaScrivibile(r, c);
    if (t.isEmpty()) {
        x.tipo = Cella::Vuota;
        x.testo.clear();
    } else {
        x.tipo = Cella::Testo;
        x.testo = t;
    }
    // A cell holds one kind of value at a time, so no old number remains behind a text.
    x.numero = 0;
}

void Foglio::scriviNumero(int r, int c, double v) {
    Cella& x = cellaScrivibile(r, c);
    x.tipo = Cella::Numero;
    x.numero = v;
    x.testo.clear();
}

uint32_t Foglio::formatoEreditato(int r, int c) const {
    // A row's format wins over a column's. modificaBordi has to allow for this order whenever it
    // formats whole rows or columns.
    if (r >= 1 && r <= int(infoRighe_.size()) && infoRighe_[r - 1].formato)
        return infoRighe_[r - 1].formato;
    if (c >= 1 && c <= int(colonne_.size()) && colonne_[c - 1].formato)
        return colonne_[c - 1].formato;
    return standard_;
}

uint32_t Foglio::indiceFormatoCella(int r, int c) const {
    const Cella* x = cella(r, c);
    if (x && x->formato) return x->formato;
    return formatoEreditato(r, c);
}

const Formato& Foglio::formatoCella(int r, int c) const { return formati_[indiceFormatoCella(r, c)]; }

const Cella* Foglio::cellaVista(int r, int c) const {
    // Formulas below the last row of the extent are kept but not shown.
    if (!formule_.empty() && r <= righe_) {
        if (const Formula* f = formula(r, c)) {
            const Cella* sotto = cella(r, c);
            // The shown cell lives inside the formula and is filled in afresh on each call. The
            // pointer is good until the formula is removed; its content can change with the next
            // call.
            f->vista.tipo = Cella::Numero;
            f->vista.numero = f->valore;
            // The format comes from the cell beneath; 0 lets the row, column or standard format
            // apply as usual.
            f->vista.formato = sotto ? sotto->formato : 0;
            return &f->vista;
        }
    }
    return cella(r, c);
}

const Formula* Foglio::formula(int r, int c) const {
    if (formule_.empty()) return nullptr;
    auto it = formule_.find({r, c});
    return it == formule_.end() ? nullptr : &it->second;
}

// The value is taken as f brings it; the sum is right only after the next ricalcola.
void Foglio::impostaFormula(int r, int c, const Formula& f) { formule_[{r, c}] = f; }

void Foglio::togliFormula(int r, int c) { formule_.erase({r, c}); }

void Foglio::ricalcola() {
    for (auto& [indirizzo, f] : formule_) {
        double somma = 0;
        // Rows that were never stored add nothing, so sum(C1:C9999) stops at the last stored row.
        const int fine = std::min(f.r2, int(celle_.size()));
        for (int r = std::max(f.r1, 1); r <= fine; ++r) {
            const auto& riga = celle_[r - 1];
            // Texts and empty cells are passed over. The stored cells are read, not what formulas
            // show, so the order in which formulas are worked out does not matter.
            if (f.colonna <= int(riga.size()) && riga[f.colonna - 1].tipo == Cella::Numero)
                somma += riga[f.colonna - 1].numero;
        }
        f.valore = somma;
    }
}

bool Foglio::toccaFormule(int r1, int c1, int r2, int c2) const {
    // Two row ranges meet when each begins no later than the other ends. A sum over rows 2 to 9
    // meets a change in rows 9 to 12 (2 <= 12, 9 >= 9) but not one in rows 10 to 12 (9 < 10).
    for (const auto& [indirizzo, f] : formule_)
        if (f.colonna >= c1 && f.colonna <= c2 && f.r1 <= r2 && f.r2 >= r1) return true;
    return false;
}

InfoRiga Foglio::infoRiga(int r) const {
    if (r < 1 || r > int(infoRighe_.size())) return InfoRiga();
    return infoRighe_[r - 1];
}

void Foglio::impostaInfoRiga(int r, const InfoRiga& i) {
    // Rows outside the sheet are ignored. A record may lie beyond the last row of the extent, as
    // the row count is not raised here.
    if (r < 1 || r > MaxRighe) return;
    if (int(infoRighe_.size()) < r) infoRighe_.resize(r);
    infoRighe_[r - 1] = i;
}

QString Foglio::testoMostrato(int r, int c, long* coloreNumero) const {
    // Set first so that texts and empty cells also report -1, which stands for no colour from the
    // number format.
    if (coloreNumero) *coloreNumero = -1;
    const Cella* x = cellaVista(r, c);
    if (!x) return QString();
    switch (x->tipo) {
    case Cella::Testo: return x->testo;
    case Cella::Numero: return FormattaNumeroCella(x->numero, formatoCella(r, c).numero, coloreNumero);
    default: return QString();
    }
}

QString Foglio::testoModifica(int r, int c) const {
    // Reads the stored cell and not cellaVista, so under a formula this is the content beneath it.
    // A number comes without the cell's own number format.
    const Cella* x = cella(r, c);
    if (!x) return QString();
    if (x->tipo == Cella::Numero) return NumeroGenerale(x->numero);
    return x->testo;
}

uint32_t Foglio::registra(const Formato& f) {
    // Equal formats share one index, and entries are not removed, so an index held by a cell stays
    // valid.
    auto it = indici_.constFind(f);
    if (it != indici_.constEnd()) return *it;
    const uint32_t i = uint32_t(formati_.size());
    formati_.push_back(f);
    indici_.insert(f, i);
    return i;
}

void Foglio::risolvi(const Area& a, int& r1, int& c1, int& r2, int& c2) const {
    // Whole columns take their rows from the extent. In a sheet without rows r2 is 0 and r1
    // becomes 1, so loops from r1 to r2 do not run.
    if (a.colonneIntere()) {
        r1 = 1;
        r2 = righe_;
    } else {
        r1 = std::min(a.r1, a.r2);
        r2 = std::max(a.r1, a.r2);
    }
    if (a.righeIntere()) {
        c1 = 1;
        c2 = colonne();
    } else {
        c1 = std::min(a.c1, a.c2);
        c2 = std::max(a.c1, a.c2);
    }
    // Only the lower bounds are enforced; callers limit r2 and c2 themselves where it matters.
    r1 = std::max(r1, 1);
    c1 = std::max(c1, 1);
}

void Foglio::modificaFormato(const Area& a, const std::function<void(Formato&)>& modifica) {
    // A plain format edit is a border edit that ignores which edges of the area the cell touches.
    modificaBordi(a, [&](Formato& f, bool, bool, bool, bool) { modifica(f); });
}

void Foglio::modificaBordi(const Area& a,
                           const std::function<void(Formato&, bool, bool, bool, bool)>& modifica) {
    int r1, c1, r2, c2;
    risolvi(a, r1, c1, r2, c2);
    QHash<uint32_t, uint32_t> fatti;  // same edit, same result: one lookup per format
    auto nuovo = [&](uint32_t da, bool sx, bool dx, bool su, bool giu) {
        // The four edge flags fill the low four bits: format 3 at the left and top edges gives 3 *
        // 16 + 1 + 4 = 53. The same format at another edge may get a different result, so it needs
        // a key of its own.
        const uint32_t chiave = da * 16 + (sx ? 1 : 0) + (dx ? 2 : 0) + (su ? 4 : 0) + (giu ? 8 : 0);
        auto it = fatti.constFind(chiave);
        if (it != fatti.constEnd()) return *it;
        // Edited as a copy, because other cells may still use the entry at da.
        Formato f = formati_[da];
        modifica(f, sx, dx, su, giu);
        const uint32_t i = registra(f);
        fatti.insert(chiave, i);
        return i;
    };
    const bool tutto = a.colonneIntere() && a.righeIntere();
    if (tutto) {
        // The whole sheet: the standard format and every row, column and cell.
        standard_ = nuovo(standard_, true, true, true, true);
        // Entries of 0 are left alone here and below: they inherit and follow the new standard
        // format by themselves.
        for (auto& col : colonne_)
            if (col.formato) col.formato = nuovo(col.formato, true, true, true, true);
        for (auto& ir : infoRighe_)
            if (ir.formato) ir.formato = nuovo(ir.formato, true, true, true, true);
        for (auto& riga : celle_)
            for (auto& x : riga)
                if (x.formato) x.formato = nuovo(x.formato, true, true, true, true);
        return;
    }
    if (a.colonneIntere()) {
        // A column formatted before anything is written in it keeps the
        // format for what is written later, as any column of the sheet.
        if (c2 > colonne()) colonne_.resize(std::min(c2, int(MaxColonne)));
        for (int c = c1; c <= c2 && c <= colonne(); ++c) {
            Colonna& col = colonne_[c - 1];
            // A column without its own format starts from the standard one. The left and right
            // flags hold only for the first and last column of the area.
            col.formato = nuovo(col.formato ? col.formato : standard_, c == c1, c == c2, true, true);
        }
        // Rows with a format of their own and cells with one follow too.
        for (int r = 1; r <= int(infoRighe_.size()); ++r) {
            // Since a row's format hides the column's, the cells where the two cross first take
            // over the row's format. This must come before the loop over the cells, which then
            // applies the edit to them.
            if (!infoRighe_[r - 1].formato) continue;
            for (int c = c1; c <= c2; ++c) {
                Cella& x = cellaScrivibile(r, c);
                if (!x.formato) x.formato = infoRighe_[r - 1].formato;
            }
        }
        for (int r = 1; r <= int(celle_.size()); ++r) {
            auto& riga = celle_[r - 1];
            for (int c = c1; c <= c2 && c <= int(riga.size()); ++c)
                if (riga[c - 1].formato)
                    riga[c - 1].formato = nuovo(riga[c - 1].formato, c == c1, c == c2, true, true);
        }
        return;
    }
    if (a.righeIntere()) {
        if (int(infoRighe_.size()) < r2) infoRighe_.resize(std::min(r2, int(MaxRighe)));
        for (int r = r1; r <= r2 && r <= int(infoRighe_.size()); ++r) {
            InfoRiga& ir = infoRighe_[r - 1];
            // Columns with a format of their own keep it inside the row.
            if (!ir.formato) {
                // The row's new format would hide these columns' formats, so they are first
                // written into the row's cells. With a bold column 2, colouring row 5 red gives
                // its second cell the bold format here, and the edit below makes it bold red.
                for (int c = 1; c <= colonne(); ++c) {
                    if (!colonne_[c - 1].formato) continue;
                    Cella& x = cellaScrivibile(r, c);
                    if (!x.formato) x.formato = colonne_[c - 1].formato;
                }
            }
            ir.formato = nuovo(ir.formato ? ir.formato : standard_, true, true, r == r1, r == r2);
            if (r <= int(celle_.size())) {
                for (auto& x : celle_[r - 1])
                    if (x.formato) x.formato = nuovo(x.formato, true, true, r == r1, r == r2);
            }
        }
        return;
    }
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            // The edit starts from the format the cell shows. The result becomes the cell's own,
            // so later changes to a row or column reach it only through modificaBordi or cancella.
            const uint32_t da = indiceFormatoCella(r, c);
            Cella& x = cellaScrivibile(r, c);
            // In a block of rows 2 to 3 and columns 2 to 3, the cell at row 2, column 2 gets the
            // left and top flags and the one at row 3, column 3 the right and bottom flags.
            x.formato = nuovo(da, c == c1, c == c2, r == r1, r == r2);
        }
}

int Foglio::larghezzaImpostata(int c) const {
    if (c < 1 || c > colonne()) return LarghezzaStandard;
    const int w = colonne_[c - 1].larghezza;
    // A negative width means that none was set; 0 is a real width. The hidden flag plays no part
    // here, only in larghezza.
    return w < 0 ? LarghezzaStandard : w;
}

int Foglio::larghezza(int c) const {
    if (c < 1 || c > colonne()) return 0;
    if (colonne_[c - 1].nascosta) return 0;
    return larghezzaImpostata(c);
}

int Foglio::altezza(int r) const {
    if (r < 1 || r > int(infoRighe_.size())) return altezzaStandard_;
    const int h = infoRighe_[r - 1].altezza;
    // As with widths, a negative height means not set, and 0 is kept as a row of no height.
    return h < 0 ? altezzaStandard_ : h;
}

void Foglio::impostaAltezza(int r, int twips) {
    if (r < 1 || r > MaxRighe) return;
    if (int(infoRighe_.size()) < r) infoRighe_.resize(r);
    infoRighe_[r - 1].altezza = twips;
}

void Foglio::cancella(const Area& a, bool contenuti, bool formati) {
    int r1, c1, r2, c2;
    risolvi(a, r1, c1, r2, c2);
    // Only stored cells are visited: the others are empty already, and clearing must not enlarge
    // the sheet.
    for (int r = r1; r <= r2 && r <= int(celle_.size()); ++r) {
        auto& riga = celle_[r - 1];
        for (int c = c1; c <= c2 && c <= int(riga.size()); ++c) {
            Cella& x = riga[c - 1];
            if (contenuti) {
                x.tipo = Cella::Vuota;
                x.testo.clear();
                x.numero = 0;
            }
            // The cell inherits again, so in a formatted row it now shows the row's format.
            if (formati) x.formato = 0;
        }
    }
    if (!formati) return;
    if (a.righeIntere())
        for (int r = r1; r <= r2 && r <= int(infoRighe_.size()); ++r) infoRighe_[r - 1].formato = 0;
    if (a.colonneIntere())
        for (int c = c1; c <= c2 && c <= colonne(); ++c) colonne_[c - 1].formato = 0;
    // With everything selected the standard format goes back to its initial value too, or cells
    // that inherit it would keep the old look.
    if (a.righeIntere() && a.colonneIntere()) standard_ = registra(Formato());
}

void Foglio::inserisciRighe(int r, int n) {
    r = std::max(r, 1);
    n = std::clamp(n, 0, MaxRighe);
    if (n == 0) return;
    // Nothing has to move when r lies below the last stored row. Cells and row records are shifted
    // alike, so heights and formats stay with their rows.
    if (r <= int(celle_.size())) celle_.insert(celle_.begin() + (r - 1), size_t(n), {});
    if (r <= int(infoRighe_.size())) infoRighe_.insert(infoRighe_.begin() + (r - 1), size_t(n), {});
    righe_ = std::min(righe_ + n, int(MaxRighe));
    // Rows pushed past the sheet's limit are dropped here. InserisciArea refuses an insertion that
    // would lose filled ones.
    if (int(celle_.size()) > righe_) celle_.resize(righe_);
    if (int(infoRighe_.size()) > righe_) infoRighe_.resize(righe_);
}

void Foglio::eliminaRighe(int r1, int r2) {
    r1 = std::max(r1, 1);
    if (r2 < r1) return;
    // Rows 3 to 5 are the elements 2 to 4; the end is cut to what is stored. The row count stays,
    // so blank rows appear at the bottom.
    if (r1 <= int(celle_.size()))
        celle_.erase(celle_.begin() + (r1 - 1), celle_.begin() + std::min(r2, int(celle_.size())));
    if (r1 <= int(infoRighe_.size()))
        infoRighe_.erase(infoRighe_.begin() + (r1 - 1),
                         infoRighe_.begin() + std::min(r2, int(infoRighe_.size())));
}

void Foglio::eliminaColonne(int c1, int c2) {
    c1 = std::max(c1, 1);
    if (c2 < c1) return;
    // Rows differ in stored length, so each is cut on its own, and those ending before c1 have
    // nothing to lose.
    for (auto& riga : celle_)
        if (c1 <= int(riga.size()))
            riga.erase(riga.begin() + (c1 - 1), riga.begin() + std::min(c2, int(riga.size())));
    const int n = colonne();
    if (c1 <= n) {
        colonne_.erase(colonne_.begin() + (c1 - 1), colonne_.begin() + std::min(c2, n));
        colonne_.resize(n);  // the extent stays; new columns at the right
    }
}

void Foglio::spostaSu(const Area& a) {
    int r1, c1, r2, c2;
    risolvi(a, r1, c1, r2, c2);
    // The area's height is the distance of the move: with rows 3 and 4 selected, n is 2 and row 5
    // goes to row 3. Going downwards, each source is read before it is overwritten.
    const int n = r2 - r1 + 1;
    const int fine = int(celle_.size());
    for (int c = c1; c <= c2; ++c)
        for (int r = r1; r <= fine; ++r) {
            const Cella* sorgente = cella(r + n, c);
            Cella copia = sorgente ? *sorgente : Cella();
            // The last n rows have no source and become empty. Where neither source nor target
            // exists, nothing is stored.
            if (sorgente || cella(r, c)) cellaScrivibile(r, c) = copia;
        }
}

void Foglio::spostaSinistra(const Area& a) {
    int r1, c1, r2, c2;
    risolvi(a, r1, c1, r2, c2);
    const int n = c2 - c1 + 1;
    for (int r = r1; r <= r2 && r <= int(celle_.size()); ++r) {
        auto& riga = celle_[r - 1];
        if (c1 > int(riga.size())) continue;
        // Erasing draws the rest of the row to the left: columns 2 and 3 taken from five cells
        // leave 1, 4 and 5. Column widths and formats stay in place.
        riga.erase(riga.begin() + (c1 - 1), riga.begin() + std::min(c1 - 1 + n, int(riga.size())));
    }
}

const std::vector<float>& Foglio::tabellaCaratteri(uint32_t indice) const {
    // One pointer per format index, filled on first use; formats with the same font point to one
    // table. This requires that larghezzeCaratteri_ leaves its elements in place as it grows.
    std::vector<const std::vector<float>*>& tabelle = tabellePerFormato_.v;
    if (tabelle.size() <= indice) tabelle.resize(indice + 1, nullptr);
    if (!tabelle[indice]) tabelle[indice] = &tabellaCaratteri(formati_[indice]);
    return *tabelle[indice];
}

const std::vector<float>& Foglio::tabellaCaratteri(const Formato& f) const {
    // Cells one after the other are mostly in a few fonts: their tables are
    // at hand without making their keys. (A copied sheet has tables of its
    // own.)
    UltimaTabella* u = ultimeTabelle_;
    for (int i = 0; i < kTabelleRecenti; ++i) {
        if (u[i].di == this && u[i].dimensione == f.dimensione && u[i].grassetto == f.grassetto &&
            u[i].corsivo == f.corsivo && u[i].carattere == f.carattere) {
            // The table found moves to the front and those before it go one place back: A, B, C
            // with a hit on C becomes C, A, B.
            if (i > 0) std::rotate(u, u + i, u + i + 1);
            return *u[0].tabella;
        }
    }
    const std::vector<float>& tab = tabellaDelCarattere(f);
    // The table unused for longest is turned to the front and then overwritten by the new one.
    std::rotate(u, u + kTabelleRecenti - 1, u + kTabelleRecenti);
    u[0] = {this, f.carattere, f.dimensione, f.grassetto, f.corsivo, &tab};
    return tab;
}

const std::vector<float>& Foglio::tabellaDelCarattere(const Formato& f) const {
    // Advances of the first 592 characters per font, measured once in twips.
    const QString chiave = f.carattere + QChar('|') + QString::number(f.dimensione) +
                           (f.grassetto ? "b" : "") + (f.corsivo ? "i" : "");
    auto it = larghezzeCaratteri_.find(chiave);
    if (it == larghezzeCaratteri_.end()) {
        // Measured on the image of 1440 dots per inch, so the advances come out in twips and can
        // be added without scaling.
        QFontMetricsF fm(fontTwips(f), &immagineTwips());
        std::vector<float> tab(592);
        for (int i = 0; i < 592; ++i) tab[i] = float(fm.horizontalAdvance(QChar(i)));
        it = larghezzeCaratteri_.emplace(chiave, std::move(tab)).first;
    }
    return it->second;
}

double Foglio::larghezzaTesto(const Formato& f, const QString& t) const {
    return larghezzaTesto(f, tabellaCaratteri(f), t);
}

double Foglio::larghezzaTesto(const Formato& f, const std::vector<float>& tab,
                              QStringView t) const {
    // The width of a text is that of its widest line, as a sum of single advances. CR LF closes a
    // line twice, but the second one has width 0 and does not change the maximum.
    double w = 0, riga = 0;
    for (QChar ch : t) {
        const ushort u = ch.unicode();
        if (u == '\r' || u == '\n') {
            w = std::max(w, riga);
            riga = 0;
        } else if (u < 592) {
            riga += tab[u];
        } else {
            // Characters outside the table are measured one by one, which builds the font each
            // time and is much slower.
            riga += QFontMetricsF(fontTwips(f), &immagineTwips()).horizontalAdvance(ch);
        }
    }
    return std::max(w, riga);
}

int Foglio::lineeACapo(const Formato& f, const QString& t, double larghezza) const {
    // A little narrower than the cell: a screen font's hinted letters can be
    // wider than the measure, and a line more is better than one cut.
    larghezza = std::max(1.0, larghezza * 0.95);
    // Each of the text's own lines (ended by CR LF, CR or LF) is one line
    // when it fits, as most do; only the others are broken.
    const std::vector<float>& tab = tabellaCaratteri(f);
    const qsizetype n = t.size();
    // An empty text counts as one line, and a line end at the close of the text opens another: "a"
    // followed by LF gives 2.
    int linee = 0;
    for (qsizetype da = 0;;) {
        qsizetype a = da;
        while (a < n && t[a] != '\r' && t[a] != '\n') ++a;
        const QStringView paragrafo = QStringView(t).mid(da, a - da);
        linee += larghezzaTesto(f, tab, paragrafo) <= larghezza
                     ? 1
                     : int(righeACapo(f, paragrafo.toString(), larghezza).size());
        if (a == n) return linee;
        // CR LF is stepped over as a single line end; taken apart, it would count an empty line in
        // between.
        da = a + (t[a] == '\r' && a + 1 < n && t[a + 1] == '\n' ? 2 : 1);
    }
}

QStringList Foglio::righeACapo(const Formato& f, const QString& t, double larghezza) const {
    const std::vector<float>& tab = tabellaCaratteri(f);
    const auto misura = [&](QChar ch) {
        return ch.unicode() < 592
                   ? double(tab[ch.unicode()])
                   : QFontMetricsF(fontTwips(f), &immagineTwips()).horizontalAdvance(ch);
    };
    QString testo = t;
    // CR LF is replaced before the lone CR, or each pair would turn into two line ends.
    if (testo.contains('\r'))
        testo.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    QStringList righe;
    for (QStringView paragrafo : QStringView(testo).split('\n')) {
        // A paragraph that fits is its own line (most texts are).
        if (larghezzaTesto(f, tab, paragrafo) <= larghezza) {
            // A text of a single paragraph is returned as the string itself, without making a copy
            // of its characters.
            righe << (paragrafo.size() == testo.size() ? testo : paragrafo.toString());
            continue;
        }
        const qsizetype n = paragrafo.size();
        qsizetype da = 0;
        bool prima = true;
        do {
            // A line after a break starts at its first letter.
            if (!prima)
                while (da < n && paragrafo[da] == ' ') ++da;
            prima = false;
            double usato = 0;
            qsizetype a = da;
            // The first character is taken even when it is wider than the line. Without that a
            // very narrow cell would never advance and the loop would not end.
            while (a < n && (a == da || usato + misura(paragrafo[a]) <= larghezza)) {
                usato += misura(paragrafo[a]);
                ++a;
            }
            // Never halve a letter: back before it, or the whole of it when
            // it alone begins the line.
            if (a < n && paragrafo[a].isLowSurrogate()) a += a - 1 > da ? -1 : 1;
            // In "ab cd ef" with room for seven characters, a stops at the "f" and goes back to
            // the "e", so the line is "ab cd" and the next begins with "ef". A word longer than
            // the line is broken where the room ends.
            if (a < n && paragrafo[a] != ' ') {
                // Back to the last blank of the line, if it has one.
                qsizetype b = a;
                while (b > da && paragrafo[b - 1] != ' ') --b;
                if (b > da) a = b;
            }
            // Blanks before a break are cut off; those at the very end of the paragraph are kept.
            qsizetype fine = a;
            while (fine > da && paragrafo[fine - 1] == ' ' && a < n) --fine;
            righe << paragrafo.mid(da, fine - da).toString();
            da = a;
        } while (da < n && [&] {
            // Goes on only if something other than blanks is left, so trailing blanks do not make
            // an empty line.
            qsizetype x = da;
            while (x < n && paragrafo[x] == ' ') ++x;
            return x < n;
        }());
    }
    return righe;
}

double Foglio::altezzaCarattere(const Formato& f) const {
    // Line height of a font: 1.2 times its size, in twips.
    return f.dimensione * 20 * 1.2;
}

int Foglio::larghezzaContenuto(int c, int r1, int r2, const std::vector<int>& etichette) const {
    double w = 0;
    r2 = std::min(r2, int(celle_.size()));
    r1 = std::max(r1, 1);
    // No format has this index, so the first cell measured fetches its table.
    uint32_t ultimo = UINT32_MAX;
    const std::vector<float>* tab = nullptr;
    // Marked by row, so the loop need not search the list for each cell. In the marked rows only
    // texts are skipped; numbers are still measured.
    std::vector<bool> etichetta(size_t(std::max(r2 - r1 + 1, 0)), false);
    for (int r : etichette)
        if (r >= r1 && r <= r2) etichetta[size_t(r - r1)] = true;
    // Each distinct number is measured once in its format, by its bits (a
    // negative zero is not a zero); so is each text whose characters other
    // cells share (a name down a column, every cell holding the one string
    // of the names in memory), by where those characters lie: the sheet
    // does not change while it is measured.
    QHash<std::pair<uint32_t, quint64>, double> numeri;
    struct Condiviso {
        uint32_t formato;
        const QChar* dati;
        qsizetype lunghezza;
        bool operator==(const Condiviso&) const = default;
    };
    struct HashCondiviso {
        size_t operator()(const Condiviso& k) const {
            return std::hash<const void*>()(k.dati) ^ (size_t(k.lunghezza) << 20) ^ k.formato;
        }
    };
    std::unordered_map<Condiviso, double, HashCondiviso> condivisi;
    for (int r = r1; r <= r2; ++r) {
        const auto& riga = celle_[r - 1];
        if (c > int(riga.size())) continue;
        const Cella& x = riga[c - 1];
        if (x.tipo == Cella::Vuota) continue;
        if (x.tipo == Cella::Testo && etichetta[size_t(r - r1)]) continue;
        const uint32_t i = x.formato ? x.formato : formatoEreditato(r, c);
        const Formato& f = formati_[i];
        if (i != ultimo) {
            tab = &tabellaCaratteri(i);
            ultimo = i;
        }
        if (x.tipo == Cella::Testo) {
            // A string that no one else holds cannot turn up again in another cell, so it is
            // measured without being remembered.
            if (x.testo.isDetached()) {
                w = std::max(w, larghezzaTesto(f, *tab, x.testo));
                continue;
            }
            // A single lookup finds the entry or makes it with 0; only a new one is then measured.
            // The format is part of the key because the same text is wider in a larger font.
            const auto [n, nuovo] =
                condivisi.try_emplace(Condiviso{i, x.testo.constData(), x.testo.size()}, 0.0);
            if (nuovo) n->second = larghezzaTesto(f, *tab, x.testo);
            w = std::max(w, n->second);
        } else {
            const std::pair chiave(i, std::bit_cast<quint64>(x.numero));
            auto n = numeri.constFind(chiave);
            if (n == numeri.constEnd())
                n = numeri.insert(chiave,
                                  larghezzaTesto(f, *tab, FormattaNumeroCella(x.numero, f.numero)));
            w = std::max(w, *n);
        }
    }
    // 0 says that there was nothing to measure. Any measured width gives at least 1 + 120 = 121,
    // so the two cannot be confused.
    if (w <= 0) return 0;
    return int(std::ceil(w)) + 120;  // a margin of 60 twips on each side
}

int Foglio::altezzaContenuto(int r, int c1, int c2) const {
    double h = 0;
    for (int c = std::max(c1, 1); c <= c2 && c <= colonne(); ++c) {
        const Formato& f = formatoCella(r, c);
        const Cella* x = cella(r, c);
        int linee = 1;
        if (x && x->tipo == Cella::Testo) {
            const QString t = x->testo;
            // The 120 twips are the side margins that larghezzaContenuto adds; a column with no
            // room beyond them is not wrapped. Otherwise only the text's own line ends count: "a",
            // CR LF, "b" gives 1 + (1 + 1 - 1) = 2 lines.
            if (f.aCapo && larghezza(c) > 120)
                linee = lineeACapo(f, t, larghezza(c) - 120);  // wrapped: the lines the width makes
            else
                linee = 1 + int(t.count('\n') + t.count('\r') - t.count(QLatin1String("\r\n")));
        }
        // The tallest cell decides. Empty cells count as one line of their font, so a large font
        // raises the row before anything is written.
        h = std::max(h, linee * altezzaCarattere(f));
    }
    // One line of a 10 point font takes 10 * 20 * 1.2 = 240 twips, and 255 with the extra 15. The
    // result is not less than the standard height.
    return std::max(int(std::ceil(h)) + 15, altezzaStandard_);
}

int Foglio::ultimaRigaUsata() const {
    // Searched from the bottom, so the first filled cell decides. Cells that only carry a format
    // do not count, and 0 means that no row is filled.
    for (int r = int(celle_.size()); r >= 1; --r)
        for (const auto& x : celle_[r - 1])
            if (x.tipo != Cella::Vuota) return r;
    return 0;
}

}  // namespace grid
