#pragma once
// The guided mode's tests: an open master copy with Banca and Cassa (EUR),
// Conto Due and Conto Quattro (currencies at rates 2 and 4), an income, an
// expense and a both-kind category, a sub-category of the expense one, a
// payee and a destination; the guided entry driven through its controls
// while it is up, the registration's wait shortened.

#include <QStringList>
#include <functional>

#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/mese.h"

class frmZumboInsMov;
class QComboBox;

namespace zoqtest {

class Guida : public Mese {
public:
    Guida();

    int due = 0, quattro = 0;
    int banca = 0, cassa = 0, contoDue = 0, contoQuattro = 0;
    int stipendio = 0, spesa = 0, bollette = 0, soggetto = 0, destinazione = 0;
    Copione copione;
    Modali modali;

    // The next showing of the guided entry gets the action (the wait is 0
    // unless the action sets it). Left afterwards, when the action did not
    // close it, with Annulla and a "Yes" to the question when one comes.
    void Entrata(std::function<void(frmZumboInsMov&)> azione);
    // Entrata, then the window shown and unloaded (frmZumboInsMov::Mostra).
    void Esegui(std::function<void(frmZumboInsMov&)> azione);

    // From page 0 with the kind chosen (0 income, 1 expense, 2 transfer),
    // Successivo until the page is shown.
    static void FinoA(frmZumboInsMov& f, int tipo, int pagina);
    // Picks a list entry by ID as a user does (0: no selection).
    static void Scegli(QComboBox* lista, int id);

    // n message boxes answered OK.
    void Ok(int n = 1);
    // The texts of the message boxes shown since the last call.
    QStringList Messaggi();
    // T_Mov as "account|dtA|Ent|Usc|sal|Giroconto|category|sub|payee|destination|mode|Desc"
    // lines in ID order, Null as "null".
    QStringList Righe();
    // The archive's rows this window writes: T_Mov, T_Totali, balances, the counter.
    QStringList Stato();

    void Tutti() { ComeRiorganizzato({banca, cassa, contoDue, contoQuattro}); }

private:
    int messaggiVisti_ = 0;
};

}  // namespace zoqtest
