#pragma once
// "Stampa Agenda": the agenda's notes of a range of days laid out in the
// dialog's own grid, as wide as the page, one block per day (the heading
// "Lunedi 14 Dicembre 2026" in bold, kept on the page of its note, then the
// note, its rows as tall as their lines on paper, a line under the block and
// one above the first heading), and handed to the grid print service as
// "Agenda". The range is read with the earlier day first, in
// whatever order the boxes hold it. Modal; it stays up after a print.

#include <QDate>
#include <QDialog>
#include <vector>

class CasellaData;
class F1Book;
class QPushButton;

class frmStrAgendaStampa : public QDialog {
public:
    // Shows the dialog modal over the owner with the range in its boxes,
    // and unloads it when it closes.
    static void Mostra(const QDate& da, const QDate& a, QWidget* proprietario);
    // While the dialog is up, the one shown; else none.
    static frmStrAgendaStampa* Aperto();

    CasellaData* txt_Da;
    CasellaData* txt_A;
    QPushButton* Command3D1;
    QPushButton* Command3D2;
    QPushButton* cmdStampa;
    QPushButton* cmdEsci;
    F1Book* grd;  // the print's sheet; never shown

    void cmdStampa_Click();
    // Lays out the notes of the range; the last row written (0: none).
    int Componi(const QDate& da, const QDate& a);

private:
    explicit frmStrAgendaStampa(QWidget* proprietario);
    std::vector<int> giorni_;  // the rows of the days' headings
};
