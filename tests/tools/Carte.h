#pragma once
// The card settlement's tests: the transfer fixture (Banca EUR 1000, Cassa,
// Conto USA USD 0.8, Conto X XXX 0.3) with two cards paid from Banca,
// "Carta" (EUR, balance -250.50) and "Carta USA" (USD, -100), and the
// categories "- Banca" (sub-categories "Bolli", "Spese"), "- Zeta",
// "± Altro", "± Varie", the income-only "Stipendio" and "Auto" out of use.

#include <QStringList>
#include <functional>

#include "tests/tools/Giroconti.h"

class QComboBox;
class frmOperAddebitoCartaCr;

namespace zoqtest {

class Carte : public Giroconti {
public:
    Carte();

    int carta = 0, cartaUsa = 0;
    int gruppoBanca = 0, spese = 0, bolli = 0;

    // A card of that currency and balance paid from `banca` (0: no link).
    int Carta(const QString& desc, int valutaID, double saldo, int banca);

    // The next showing of the window gets the action; the window is left
    // with Annulla afterwards when the action did not close it.
    void Finestra(std::function<void(frmOperAddebitoCartaCr&)> azione);
    // The window opened with Carica, filled and confirmed: amount and fee as
    // typed, the category and sub-category picked (0: none), the date's text
    // ("" keeps the proposed one).
    void Salda(const QString& importo, const QString& spese = QString(), int gruppo = -1,
               int sottogruppo = -1, const QString& data = QString());

    // Picks the entry of that item data as a user does (0: no selection).
    static void Scegli(QComboBox* c, int id);
    // n questions answered Sì, or No.
    void Si(int n = 1);
    void No();
    // T_Mov as "account|Desc|Ent|Usc|sal|Giroconto|GruppoID|SottogruppoID"
    // lines in ID order; a payee, destination, mode, check mark, reference
    // or due date on a row is added as "+field".
    QStringList Righe();
    // The CRED_ rows of CFG as "key=nVal|sVal" in key order.
    QStringList Ricordati();
};

}  // namespace zoqtest
