#pragma once
// What the two budget analyses share ("Prospetto budget annuale" and "Analisi
// scostamenti budget"): a resizable modal window with the read-only grid grd
// in panGrid, the progress bar Progress and the buttons cmdStampa,
// cmdToExcel, cmdAiuto and cmdEsci; the build of the table on the first
// activation only (grid hidden meanwhile); the sheet reset and the fitting of
// the columns; printing and the spreadsheet export.

#include <QDialog>
#include <QString>
#include <QStringList>

class F1Book;
class QBoxLayout;
class QHBoxLayout;
class QProgressBar;
class QPushButton;

namespace colori_budget {
constexpr long Rosso = 255;
constexpr long Nero = 0;
constexpr long GrigioChiaro = 227 + 227 * 256 + 227 * 65536;
constexpr long VerdeChiaro = 192 + 255 * 256 + 192 * 65536;
constexpr long GrigioLinea = 128 + 128 * 256 + 128 * 65536;
}  // namespace colori_budget

class AnalisiBudget : public QDialog {
public:
    QWidget* panGrid;
    F1Book* grd;
    QProgressBar* Progress;
    QPushButton* cmdStampa;
    QPushButton* cmdToExcel;
    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;

    // Builds the whole table.
    virtual void Ricalcola() = 0;
    // Every column fitted to its content, then columns 2 to the last given
    // the width of the widest of them.
    void RidimensionaGriglia();

    virtual void cmdStampa_Click();
    void cmdToExcel_Click();
    void cmdAiuto_Click();
    void cmdEsci_Click();

    // Shows the window modal over the owner (the active window when null).
    void MostraModale(QWidget* proprietario = nullptr);

protected:
    struct Descrizione {
        QString nome;    // object name: settings section and error reports
        QString titolo;  // caption
        int argomentoGuida = 0;
        QString tipoStampa;  // print-type key of the grid print service
    };
    AnalisiBudget(const Descrizione& d, QWidget* parent);

    // The first activation's work, run once from the event loop after the
    // window first shows.
    virtual void PrimaAttivazione() = 0;

    // The start of both builds: every cell and format deleted, font black, the
    // view back to row 1 and column 1, the columns with their headings, one row.
    void AzzeraFoglio(const QStringList& titoli);
    // Solid fill of a range; -1, -1 for the columns means whole rows.
    void Riempi(int r1, int c1, int r2, int c2, long colore);
    // A line along the top edge of whole row r: 1 thin, 2 medium.
    void LineaSopra(int r, short stile, long colore);

    // The row of buttons under the grid: cmdStampa and cmdToExcel on the left,
    // cmdAiuto and cmdEsci on the right; a window puts its own before them.
    QHBoxLayout* pulsanti;
    // The window's layout, grid first: a window puts its controls above it.
    QBoxLayout* corpo;

    QString NomeFinestra() const { return descrizione_.nome; }

    void showEvent(QShowEvent* e) override;
    // Every way out (Esci, the close box, Escape) ends here: Form_Unload.
    void done(int r) override;

    bool bAttivato = false;

private:
    Descrizione descrizione_;
};
