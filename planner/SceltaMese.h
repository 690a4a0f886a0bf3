#pragma once
// The month chooser of the windows that show one month: the month list
// cboMese (the twelve names), the year list cboAnno (the register's years,
// startup/AnniRegistro.h) and beside them the spinner UpDown1 (UpDown1_Su
// next month, UpDown1_Giu previous).
// Every change of a list that code does not make through Imposta calls the
// window's handler once; the spinner changes the month list and, at January
// or December, the year list too, so a change of year reaches the handler
// twice. The year list does not wrap: December 2079 forward gives January
// 2079, January 1980 back December 1980. A window whose handler puts the
// month list back (it could not leave its month) keeps the year as well.

#include <QList>
#include <QString>
#include <functional>

class QComboBox;
class QHBoxLayout;
class QWidget;

class SceltaMese {
public:
    SceltaMese(QWidget* genitore, std::function<void()> cambio);

    QComboBox* cboMese;
    QComboBox* cboAnno;
    QWidget* UpDown1;
    QHBoxLayout* riga;  // the three side by side, for the window's layout

    // True while code sets the lists: their changes call no handler.
    bool bCaricamento = false;

    // Selects the month and the year (a year outside the list keeps the
    // year selected) without calling the handler.
    void Imposta(short mese, short anno);
    short Mese() const;  // 1 to 12; 1 when no month is selected
    short Anno() const;  // the number of the year list's text
    QString Testo() const;  // "Marzo 2024"

    // The lists and the arrows in their Tab order.
    QList<QWidget*> OrdineTab() const;

    void Precedente();  // the spinner's down arrow
    void Successivo();  // its up arrow

private:
    std::function<void()> cambio_;
};
