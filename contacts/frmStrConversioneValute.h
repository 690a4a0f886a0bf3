#pragma once
// "Conversione valute": every currency of the archive in a grid, modal. An
// amount typed against one currency shows in every other row converted
// through the rates to the main currency; nothing is written to the
// archive. "Valute ..." opens the currency table and reloads the grid.
//
// Grid columns: 1 name, 2 symbol, 3 amount (the only editable one; the
// active cell always stays in it), 4 the value of one unit in the main
// currency.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class F1Book;
class QComboBox;
class QLabel;
class QPushButton;

class frmStrConversioneValute : public QDialog {
public:
    static frmStrConversioneValute& Istanza();

    // Fills the grid from T_Valute, every amount 0, the cursor on row 1.
    void CaricaValute();
    // The chosen decimals' format on the amount column, negatives in red.
    void FormattaImporto();

    F1Book* grd;
    QComboBox* cboDec;  // "0" to "8"
    QLabel* lblIstruzioni;
    QPushButton *cmdValute, *cmdAiuto, *cmdEsci;

    void cmdValute_Click();

protected:
    // Each showing starts afresh: the archive's decimals, the grid reloaded.
    void showEvent(QShowEvent* e) override;

private:
    friend class win::IstanzaUnica<frmStrConversioneValute>;
    frmStrConversioneValute();
    void Form_Load();
    void grd_StartEdit(bool& annulla);
    void grd_SelChange();
    void grd_EndEdit(QString& testo, bool& annulla);
};
