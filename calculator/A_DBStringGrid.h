#pragma once
// TA_DBStringGrid: the calculator's string grid (display register, tape list,
// currency table). It keeps its own text store Dati beside the visible cells,
// paints cells and check pictures for its owners' paint hook, lets one column
// take the free width, can show a strip along its right edge, and opens its
// in-place editor only when its owner allows it.
//
// Rows count as in a grid with fixed rows: the first Righe_Fisse() rows are
// fixed (heading) rows, data row 0 of Dati is the first row below them.

#include <QColor>
#include <QLineEdit>
#include <QStringList>
#include <QTableWidget>
#include <functional>

class QPainter;

// The grid's text store: columns, each of data rows.
using TStringArrayDoppio = QList<QStringList>;

// State bits of a painted cell.
namespace Stato_Cella {
enum : int { Selezionata = 1, Fuoco = 2, Fissa = 4 };
}

// Alignments of Disegna_Cella and Disegna_Check.
enum Allineamento_Cella : int { Cella_Sinistra = 0, Cella_Destra = 1, Cella_Centro = 2 };

// The in-place editor: no border, not a tab stop.
class TA_InplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TA_InplaceEdit(QWidget* parent);
};

class TA_DBStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TA_DBStringGrid(QWidget* parent = nullptr);
    ~TA_DBStringGrid() override;

    TStringArrayDoppio Dati;
    int qt_righe_Nette = 0;  // data rows the owner put in Dati; 0 or less: empty
    QColor Colore_Testo_Sel;
    QColor Colore_Back_Sel;
    int Colonna_espansa = -1;  // the column that takes the free width; negative: none
    bool Avanza_con_invio_on = false;
    bool Lascia_zero_in_edit_on = true;
    int Editor_MaxLength = 0;  // 0: no limit

    // Asked whether the editor may open on the current cell.
    std::function<void(TA_DBStringGrid* Sender, bool& can_edit_on)> OnEditor_on;
    // The grid's own events. OnDrawCell paints a cell (painter, column, row,
    // rectangle, Stato_Cella bits); without it the cell's text is painted
    // left with a margin of 2.
    std::function<void(QPainter* canvas, int colonna, int riga, const QRect& rettangolo, int stato)>
        OnDrawCell;
    std::function<void(int colonna, int riga, bool& can_select)> OnSelectCell;
    std::function<void(int colonna, int riga, QString& testo)> OnGetEditText;
    std::function<void(int colonna, int riga, const QString& testo)> OnSetEditText;

    bool Bordo_Destro_on() const { return bordo_destro_on; }
    void Imposta_Bordo_Destro_on(bool on);
    int Righe_Fisse() const { return righe_fisse; }
    void Imposta_Righe_Fisse(int righe);

    // The visible cells.
    QString Cella(int colonna, int riga) const;
    void Imposta_Cella(int colonna, int riga, const QString& testo);

    void Dimensiona_Dati(int colonne, int righe);
    // Empties every visible cell without raising edit events.
    void Pulisci_Celle();
    // Opens the editor on the current cell when allowed, hides it.
    void Apri_Editor();
    void Chiudi_Editor();
    bool Editor_Aperto() const { return state() == EditingState; }
    // Gives Colonna_espansa the width the other columns leave free.
    void Adatta_Colonna_Espansa();

    // Painters for the owners' OnDrawCell. A colour that is not valid keeps
    // the default; larghezza -1 paints the whole cell.
    void Disegna_Cella(QPainter* canvas, int colonna, int riga, const QRect& rettangolo, int stato,
                       int allineamento, int margine, const QColor& colore_testo,
                       const QColor& colore_sfondo, int larghezza);
    void Disegna_Check(QPainter* canvas, const QRect& rettangolo, int stato, bool spuntato,
                       int allineamento, int margine, const QColor& colore_sfondo, bool riempi);

    // Live grids: the check pictures are shared while there is one.
    static int dbsg_Count();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    bool edit(const QModelIndex& indice, EditTrigger trigger, QEvent* evento) override;
    QModelIndex moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void currentChanged(const QModelIndex& corrente, const QModelIndex& precedente) override;

private:
    friend class Delegato_Griglia;
    bool Selezionabile(int colonna, int riga) const;
    QModelIndex Prossima_Riga_Accettata() const;
    QColor Colore_Sfondo(int stato, const QColor& colore_sfondo) const;
    void Posiziona_Bordo_Destro();
    void Segui_Dimensioni();  // strip and expanded column after a resize
    int Larghezza_Bordo_Destro() const;
    // Hands the editor's text on, closes it, moves as a key would and opens
    // the editor again where that is allowed.
    void Lascia_Editor(QWidget* editor, CursorAction azione);
    void Testo_Confermato(const QModelIndex& indice, const QString& testo);

    bool bordo_destro_on = false;
    int righe_fisse = 0;
    QWidget* bordo_destro;
};
