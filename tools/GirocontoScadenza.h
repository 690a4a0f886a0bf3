#pragma once
// The planned transfer of a due-date rule, as the due-date window holds it
// and the transfer editor (ModificaScadGiroconto) edits it: amounts in each
// account's own currency, 0 for an account or mode that is not set.

#include <QString>
#include <QtGlobal>

struct GirocontoScadenza {
    qint32 GirRisorsaID = 0;   // the account the money is taken from
    qint32 GirRisorsa1ID = 0;  // the receiving accounts
    qint32 GirRisorsa2ID = 0;
    qint32 GirRisorsa3ID = 0;
    qint32 GirModalitaID = 0;  // payment mode of the withdrawal
    QString GirRif;            // reference
    QString GirCheck;          // check mark
    double GirImp = 0;         // amount taken
    double GirImp1 = 0;        // amounts received
    double GirImp2 = 0;
    double GirImp3 = 0;
};
