#pragma once
// Helpers of the windows with spreadsheet grids and progress bars: formatted
// cells, long texts over several rows, fitting and widening columns, amounts
// in labels and boxes. Progress bars are startup/Progresso.h, a grid sent to
// the spreadsheet program startup/EsportaGriglia.h.

#include "platform/jet/jet.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

class F1Book;
class QLabel;
class QProgressBar;
class QWidget;

// Cells and texts.
QString TestoFormulaSicuro(const QString& testo);  // " =..." for a text starting with "="
QString FormattaNumero(const QVariant& valore);   // DatiArchivio().FormatoNumeri, trimmed
// How ScriviCella writes its cell: bold, italic, the font colour; with
// rossoSeNegativo the colour is red for a negative number and black
// otherwise, whatever colore says. A call names what it sets:
// {.grassetto = true, .rossoSeNegativo = true}.
struct StileCella {
    bool grassetto = false;
    bool corsivo = false;
    bool rossoSeNegativo = false;
    long colore = 0;
};
void ScriviCella(F1Book* grd, const QVariant& valore, int riga, int colonna, short allineamento,
                 const StileCella& stile = {});
// A text of 256 characters or more goes over the rows of the column from
// riga on, a line at each line break and lines of at most 200 characters,
// broken at a blank where there is one; the result is the last row written.
int ScriviTestoLungo(F1Book* grd, const QString& testo, int riga, int colonna);
// The colour of an amount shown (startup/ColoreTesto.h): red where rosso,
// RGB 255, 0, 0 on a light background and its lighter shade on a dark one;
// else the palette's colour for text on the control's background.
void ColoraImporto(QWidget* ctl, bool rosso);
// The caption, in red when 0 or less.
void MostraImportoLabel(QLabel* lbl, double importo);
// In place of an amount that cannot be given, the reason, in red.
void MostraMotivoLabel(QLabel* lbl, const QString& motivo);
// The text of a label, box or button, in red when 0 or less.
void MostraImportoCtl(QWidget* ctl, double importo, std::optional<short> decimali = std::nullopt);

// Columns and sheets.
void AllargaColonna(F1Book* grd, int colonna, qint32 margine, bool soloSeStretto);
// Every column as wide as its values; the texts of the rows of labels (a
// total's name, a title) widen none: on paper they run over the empty cells
// after them or wrap in their cell.
void AutoLarghezzaColonne(F1Book* grd, const std::vector<int>& etichette = {});
void AutoLarghezzaColonnaGrd(F1Book* grd, short colonna);  // -1: every column not hidden

// While one lives for a grid, AutoLarghezzaColonnaGrd on that grid only notes
// the columns asked for, and the outermost one fits them when it goes: a
// loop over many rows measures each column's texts once, at its end, with
// the widths a fit after every row would have left.
class AdattamentoRinviato {
public:
    explicit AdattamentoRinviato(F1Book* grd);
    ~AdattamentoRinviato();
    AdattamentoRinviato(const AdattamentoRinviato&) = delete;
    AdattamentoRinviato& operator=(const AdattamentoRinviato&) = delete;

private:
    bool esterno_;
};
void InizializzaGriglia(F1Book* grd);
