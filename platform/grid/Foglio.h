#pragma once
// The sheet behind a grid: sparse cells with their formats, column widths and
// headings, row heights, drawn objects. Sizes are in twips (1/1440 inch).
// Rows and columns count from 1. Formats are pooled: a cell, a row or a
// column holds the index of its format, 0 meaning "inherited" (cell from row,
// row from column, column from the sheet's standard format).

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace grid {

// Colours are whole numbers as the program writes them: red + green * 256 +
// blue * 65536 (255 is red, 16777215 white).
struct Bordo {
    short stile = 0;  // 0 none, 1 thin, 2 medium, 6 double (others drawn thin)
    long colore = 0;
    bool operator==(const Bordo&) const = default;
};

struct Formato {
    QString numero;  // number format; empty = general
    QString carattere = QStringLiteral("Arial");
    double dimensione = 10;
    bool grassetto = false;
    bool corsivo = false;
    long colore = 0;
    short motivo = 0;  // fill pattern: 0 none, 1 solid
    long coloreMotivo = 16777215;
    long coloreFondo = 16777215;
    Bordo sinistro, destro, sopra, sotto;
    short orizzontale = 1;  // 1 general, 2 left, 3 centre, 4 right
    short verticale = 3;    // 1 top, 2 centre, 3 bottom
    bool aCapo = false;
    short orientamento = 0;
    bool operator==(const Formato&) const = default;
};
size_t qHash(const Formato& f, size_t base = 0);

struct Cella {
    enum Tipo : uint8_t { Vuota, Testo, Numero };
    Tipo tipo = Vuota;
    uint32_t formato = 0;
    double numero = 0;
    QString testo;
};

struct Colonna {
    int larghezza = -1;  // twips; -1 standard width
    bool nascosta = false;
    QString titolo;  // empty: the letter heading
    uint32_t formato = 0;
    bool nellaCella = false;  // texts stay inside their cell, never running into neighbours
};

struct InfoRiga {
    int altezza = -1;  // twips; -1 standard height
    uint32_t formato = 0;
};

// A formula cell: the sum of the number cells of one column from r1 to r2.
// Formulas lie apart from the rows: inserting, deleting or sorting rows
// leaves their address and range, and a smaller row count keeps them.
struct Formula {
    int colonna = 1, r1 = 1, r2 = 1;
    QString testo;  // as written
    double valore = 0;
    mutable Cella vista;  // the cell the sheet shows at the formula's address
};

// A range; -1 for both rows means whole columns, -1 for both columns whole
// rows.
struct Area {
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
    bool colonneIntere() const { return r1 == -1 && r2 == -1; }
    bool righeIntere() const { return c1 == -1 && c2 == -1; }
};

class Foglio {
public:
    static constexpr int LarghezzaStandard = 960;  // twips
    static constexpr int AltezzaStandard = 255;     // twips
    static constexpr int MaxRighe = 65536;
    static constexpr int MaxColonne = 256;

    Foglio();

    int righe() const { return righe_; }
    int colonne() const { return int(colonne_.size()); }
    void impostaRighe(int n);
    void impostaColonne(int n);

    // Cells. A write beyond the extent widens it.
    const Cella* cella(int r, int c) const;
    Cella& cellaScrivibile(int r, int c);
    // Rows r, r + 1, ... replaced whole by those given, which are moved.
    void sostituisciRighe(int r, std::vector<std::vector<Cella>>&& righe);
    void scriviTesto(int r, int c, const QString& t);
    void scriviNumero(int r, int c, double v);
    // The cell as shown: within the row count a formula's value stands in
    // for the cell at its address.
    const Cella* cellaVista(int r, int c) const;
    QString testoMostrato(int r, int c, long* coloreNumero = nullptr) const;
    // The text of one cell as the in-cell editor starts it.
    QString testoModifica(int r, int c) const;

    // Formats.
    const Formato& formato(uint32_t indice) const { return formati_[indice]; }
    const Formato& formatoCella(int r, int c) const;
    uint32_t indiceFormatoCella(int r, int c) const;
    uint32_t registra(const Formato& f);
    const Formato& standard() const { return formati_[standard_]; }
    void modificaFormato(const Area& a, const std::function<void(Formato&)>& modifica);
    // Border edits that depend on the cell's place in the range.
    void modificaBordi(const Area& a, const std::function<void(Formato&, bool sx, bool dx, bool su,
                                                              bool giu)>& modifica);

    // Columns and rows.
    const Colonna& colonna(int c) const { return colonne_[c - 1]; }
    Colonna& colonnaScrivibile(int c) { return colonne_[c - 1]; }
    int larghezza(int c) const;  // 0 when hidden
    int larghezzaImpostata(int c) const;
    int altezza(int r) const;
    void impostaAltezza(int r, int twips);
    int altezzaStandard() const { return altezzaStandard_; }

    // Ranges resolved on the extent: 1-based inclusive bounds.
    void risolvi(const Area& a, int& r1, int& c1, int& r2, int& c2) const;

    // Formulas, keyed by their address.
    const Formula* formula(int r, int c) const;
    void impostaFormula(int r, int c, const Formula& f);
    void togliFormula(int r, int c);
    const std::map<std::pair<int, int>, Formula>& formule() const { return formule_; }
    // Recomputes every formula from the cells.
    void ricalcola();
    // Whether a formula's range meets rows r1..r2 of columns c1..c2.
    bool toccaFormule(int r1, int c1, int r2, int c2) const;

    InfoRiga infoRiga(int r) const;
    void impostaInfoRiga(int r, const InfoRiga& i);

    void cancella(const Area& a, bool contenuti, bool formati);
    // n empty rows before row r; the rows from r move down and the row count
    // grows by n.
    void inserisciRighe(int r, int n);
    void eliminaRighe(int r1, int r2);
    void eliminaColonne(int c1, int c2);
    void spostaSu(const Area& a);
    void spostaSinistra(const Area& a);

    // Widths and heights fitted to the content, in twips; the texts of the
    // rows listed in etichette (labels) do not count, their figures do.
    int larghezzaContenuto(int c, int r1, int r2, const std::vector<int>& etichette = {}) const;
    int altezzaContenuto(int r, int c1, int c2) const;

    double larghezzaTesto(const Formato& f, const QString& t) const;  // twips
    const std::vector<float>& tabellaCaratteri(const Formato& f) const;
    const std::vector<float>& tabellaCaratteri(uint32_t indiceFormato) const;
    double larghezzaTesto(const Formato& f, const std::vector<float>& tab, QStringView t) const;
    double altezzaCarattere(const Formato& f) const;  // twips
    // The lines a text takes with word wrap in a width of larghezza twips:
    // each of its own lines wrapped at blanks as the drawing wraps it.
    int lineeACapo(const Formato& f, const QString& t, double larghezza) const;
    // Those lines: each of the text's own lines broken at the last blank
    // that fits the width, and anywhere in a word wider than the width
    // alone; the blanks at a break are dropped.
    QStringList righeACapo(const Formato& f, const QString& t, double larghezza) const;

    // The last row holding a cell.
    int ultimaRigaUsata() const;

    std::vector<std::vector<Cella>>& righeCelle() { return celle_; }
    const std::vector<std::vector<Cella>>& righeCelle() const { return celle_; }

private:
    void allarga(int r, int c);
    uint32_t formatoEreditato(int r, int c) const;

    int righe_ = 1;
    std::vector<Colonna> colonne_;
    std::vector<InfoRiga> infoRighe_;
    std::vector<std::vector<Cella>> celle_;
    std::map<std::pair<int, int>, Formula> formule_;
    std::vector<Formato> formati_;
    QHash<Formato, uint32_t> indici_;
    uint32_t standard_ = 0;
    int altezzaStandard_ = AltezzaStandard;
    // Node-based: the per-format pointers into it stay valid.
    mutable std::unordered_map<QString, std::vector<float>> larghezzeCaratteri_;
    // Pointers into this sheet's own tables: a copy of the sheet starts with
    // none (its tables are its own copies) and finds them again.
    struct TabellePerFormato {
        std::vector<const std::vector<float>*> v;
        TabellePerFormato() = default;
        TabellePerFormato(const TabellePerFormato&) {}
        TabellePerFormato& operator=(const TabellePerFormato&) {
            v.clear();
            return *this;
        }
    };
    mutable TabellePerFormato tabellePerFormato_;
    const std::vector<float>& tabellaDelCarattere(const Formato& f) const;
    // The fonts last asked for, the latest first, and their tables: a print
    // goes from a bold name to plain values and italic labels row by row.
    struct UltimaTabella {
        const Foglio* di = nullptr;
        QString carattere;
        double dimensione = 0;
        bool grassetto = false, corsivo = false;
        const std::vector<float>* tabella = nullptr;
    };
    static constexpr int kTabelleRecenti = 4;
    mutable UltimaTabella ultimeTabelle_[kTabelleRecenti];
};

}  // namespace grid
