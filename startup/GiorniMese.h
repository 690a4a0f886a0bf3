#pragma once
// The day cells of a month calendar: seven weekday headings "L" ... "D"
// (Label1_0 ... Label1_6) over 37 day labels cmdGiorno_0 ... cmdGiorno_36,
// label i in row i / 7 and column i % 7, the week starting on Monday.

#include <QtGlobal>

class QGridLayout;
class QLabel;
class QObject;
class QWidget;

// Makes the headings in row 0 of the layout and the day labels in rows 1 to
// 6; every day label sends its events to the filter first.
void CreaGiorniMese(QWidget* genitore, QGridLayout* griglia, QLabel* (&intestazioni)[7],
                    QLabel* (&giorni)[37], QObject* filtro);
// Writes the day numbers of the month into their labels and empties the
// others; the result is the cell of day 1 (Monday 0 ... Sunday 6).
short DisegnaGiorniMese(QLabel* const (&giorni)[37], short mese, short anno);
