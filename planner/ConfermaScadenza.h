#pragma once
// The confirmation of a due-date rule: the checks of what the window holds,
// in their order, and the writing of the T_Scadenze row.

#include <QString>
#include <QtGlobal>

#include "planner/Ricorrenza.h"
#include "platform/jet/jet.h"
#include "tools/GirocontoScadenza.h"

// What the due-date window holds: texts as typed, list positions (-1 for
// none), IDs (0 for none).
struct ValoriScadenza {
    bool Giroconto = false;  // "Giroconto" chosen, else "Movimento"
    QString Descrizione;
    qint32 GruppoID = 0, SottogruppoID = 0, RisorsaID = 0, ModalitaID = 0, SoggettoID = 0,
           DestinazioneID = 0;
    QString Importo, Rif, Check;  // of a transaction rule
    QString OgniN, PerN, Dal, Al;
    int TpoPer = -1, Per = -1, Gio = -1;
    bool PerNVolte = true;  // "per n." chosen, else "fino alla data"
    GirocontoScadenza Trasferimento;  // the planned transfer of a transfer rule
};

struct EsitoControllo {
    QString Messaggio;  // "" when every check passed
    QString Fuoco;      // object name of the control to get the focus, "" to leave it
};

// The checks in their order. Without a description only that is reported;
// otherwise every check runs and the last failing one gives the message,
// while the focus goes where the last failure that moves it says. Boxes are
// corrected in place: an empty amount becomes "0", every-n and count boxes
// that are no number "0", and a failing every-n or count box is emptied.
// When all pass, a rule whose start or end date, or last date of n, falls
// outside the register's years is refused last, and so is a rule until a
// date whose first date falls after it (it would make no row).
EsitoControllo ControllaScadenza(ValoriScadenza& v);

// Writes the rule's fields into rs's row, in add or edit state; the caller
// stores it. A transfer rule leaves the category, sub-category, payee and
// destination as the row held them; lastdate and nrscadenze are the
// generation's.
void ScriviScadenza(jet::Recordset& rs, const ValoriScadenza& v);

// The schedule boxes among the values, as the generation reads them.
CaselleRicorrenza CaselleDi(const ValoriScadenza& v);
