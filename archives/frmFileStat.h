#pragma once
// Facts about the open archive: its file, its transactions and transfers,
// their first and last day, and the rows of the other tables. It only reads.
// Shown modally over the main window; whoever makes it destroys it (it does
// not delete itself on closing), so every showing reads the archive afresh.

#include <QDialog>
#include <QVariant>

class F1Book;
class QPushButton;

class frmFileStat : public QDialog {
public:
    explicit frmFileStat(QWidget* proprietario = nullptr);

    F1Book* grd;
    QPushButton* cmdEsci;

    // One row more: the label in column 1, the value in column 2 (a text as
    // text, anything else as a number).
    void AddRow(const QString& etichetta, const QVariant& valore);
    // The rows of a table, or of a query's text.
    void TabCount(const QString& sorgente, long& conta);
    // The first or the last day of T_Mov as dd/mm/yyyy; "-" when empty.
    void TabMovData(bool primo, QString& testo);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    int righe_ = 0;
    bool adattata_ = false;
};
