#pragma once
// General procedures every window and module uses: the error report.

#include "platform/errore.h"

#include <QString>
#include <functional>

// The error report, called first in every error handler (a catch block): it
// reads the exception being handled, as the pending error, and shows it with
// the procedure text ("modMov!SalvaRec"). Nothing is shown for number 0.
void GestioneErrore(const QString& procedura = QString());
// The same for an error already caught by value.
void GestioneErrore(const Errore& errore, const QString& procedura = QString());

// The number and description of the exception being handled: Errore as it
// is, other exceptions as an internal error.
Errore ErroreCorrente();

// The text of the report, CR standing for one carriage return.
QString TestoGestioneErrore(long numero, const QString& descrizione, const QString& procedura);

// Who shows the report: by default the text goes to standard error.
using SegnalatoreErrori =
    std::function<void(long numero, const QString& descrizione, const QString& procedura)>;
void ImpostaSegnalatoreErrori(SegnalatoreErrori segnalatore);  // empty restores the default
// Run before the report is shown (start-up closes its splash window here).
void ImpostaPrimaDelRapporto(std::function<void()> azione);
