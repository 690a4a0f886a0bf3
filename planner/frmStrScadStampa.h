#pragma once
// The print of one due-date rule: the rule, its schedule in words and the
// rows it generated, with totals for a transaction rule. A hidden window,
// never shown, made for one print: its two sheets, grdMov for a transaction
// rule and grdGir for a transfer rule, are laid out afresh each time and
// handed to the grid print service ("ElencoScad").

#include <QString>
#include <QWidget>

#include "platform/jet/jet.h"

class F1Book;
class frmStrScad;

// The words the planner window shows for the period of a monthly rule: the
// period list's text, and the weekday's when that list is shown.
struct TestiPeriodo {
    QString Periodo;
    QString Giorno;
    bool ConGiorno = false;
};

// "Dal 01/02/2024 per 12 volte ogni 1 mesi il primo Lunedi del mese": the
// schedule of the rule under rs's cursor.
QString RicorrenzaInParole(jet::Recordset& rs, const TestiPeriodo& testi);

class frmStrScadStampa : public QWidget {
public:
    // finestra: the planner window showing the rule to print.
    explicit frmStrScadStampa(const frmStrScad& finestra);

    F1Book* grdMov;
    F1Book* grdGir;

    // Fills the sheet of the rule's kind and hands it to the print service;
    // nothing for a rule that is not found or of another kind.
    void Stampa(qint32 ScadenzaID);
    // The filling alone: the sheet filled, or none.
    F1Book* Prepara(qint32 ScadenzaID);

private:
    void RiempiMov(jet::Recordset& regola, const QString& ricorrenza);
    void RiempiGir(jet::Recordset& regola, const QString& ricorrenza);

    const frmStrScad& finestra_;
};
