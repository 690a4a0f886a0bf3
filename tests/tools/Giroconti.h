#pragma once
// The transfer tools' tests: an open master copy with Banca (EUR, rate 1),
// Cassa (EUR), Conto USA (USD, 0.8) and Conto X (XXX, 0.3), the editor
// driven through its controls while it is up, and transfers as the archive
// holds them.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registromov.h"

class frmGirocontiEdit;

namespace zoqtest {

// One leg as typed: the account (0 none) and the amount's text.
struct Gamba {
    int risorsa = 0;
    QString importo;
};

class Giroconti : public Registro {
public:
    Giroconti();

    int usd = 0, xxx = 0;
    int banca = 0, cassa = 0, contoUsa = 0, contoX = 0;
    Copione copione;
    Modali modali;

    // The next showing of the editor gets the action; the editor is left
    // with Annulla afterwards when the action did not close it.
    void Editor(std::function<void(frmGirocontiEdit&)> azione);

    // Picks an account in a list as a user does (0: no selection).
    static void Scegli(frmGirocontiEdit& f, int gamba, int risorsa);
    // Fills the editor: date text, withdrawal, deposits (2 and 3 ticked
    // when given), description.
    static void Compila(frmGirocontiEdit& f, const QString& data, const Gamba& prelievo,
                        const QList<Gamba>& versamenti, const QString& desc = QString());
    // A settled transfer saved through the editor; its number.
    int Nuovo(const QString& data, const Gamba& prelievo, const QList<Gamba>& versamenti,
              const QString& desc = QString());

    // n message boxes answered OK.
    void Ok(int n = 1);
    // The texts of the message boxes shown since the last call.
    QStringList Messaggi();
    // T_Mov as "account|Ent|Usc|sal|Giroconto|ScadenzaID|Desc|check|Rif|mode"
    // lines in ID order.
    QStringList Gambe();

private:
    int messaggiVisti_ = 0;
};

}  // namespace zoqtest
