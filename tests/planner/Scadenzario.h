#pragma once
// The due-date engine's test archive: the register's archive with two
// accounts, a category of each type, and rules stored as the window stores
// them.

#include <QStringList>

class QComboBox;

#include "planner/ConfermaScadenza.h"
#include "planner/Ricorrenza.h"
#include "tests/support/registromov.h"

namespace zoqtest {

class Scadenzario {
public:
    Scadenzario();

    Registro r;
    int banca = 0, cassa = 0, carta = 0;  // accounts
    int entrate = 0, uscite = 0, varie = 0;  // categories of type 0, 1, 2

    // A transaction rule on banca (category and amount as given), every
    // month on day 10 from 10/01/2024, five times.
    ValoriScadenza Movimento(int gruppo, const QString& importo,
                             const QString& desc = QStringLiteral("Affitto"));
    // A transfer rule from banca, 100 into cassa and, with tre, 30 into carta
    // in leg 3; same schedule.
    ValoriScadenza Giroconto(bool tre, const QString& desc = QStringLiteral("Risparmio"));

    // Stores the rule (new when id is 0); its ID. Errors reach the caller.
    int Salva(const ValoriScadenza& v, int id = 0);
    // Ricalcola of the rule with the values' schedule, no bar.
    bool Genera(int id, const ValoriScadenza& v);

    // The rule's rows as "dd/mm/yyyy account Ent Usc sal giroconto" in date
    // and ID order (giroconto 0 or "G" for a transfer leg).
    QStringList Righe(int id);
    QVariant Campo(int id, const QString& campo);
    // The IDs of the rule's rows in date and ID order.
    QList<int> MovID(int id);
    // Settles the transaction through the store, totals and balance with it.
    void Salda(int movID);
    // The totals and balances rebuilt from the transactions are the ones held.
    void TotaliEsatti();
};

// The window's list entry with that text (which must be there), or with
// that ID in its item data, selected as the user selects it.
void Scegli(QComboBox* c, const QString& testo);
void ScegliID(QComboBox* c, qint32 id);

}  // namespace zoqtest
