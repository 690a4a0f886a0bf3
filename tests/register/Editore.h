#pragma once
// The register being edited as a user edits it: frmMain shown and active on
// the register panel, master rows to pick from (categories of each type, two
// accounts, one with a default payment mode, payees, destinations,
// descriptions), the pick lists filled, keys typed where the focus is.

#include <QString>

#include "tests/support/mese.h"

namespace zoqtest {

class Editore : public Mese {
public:
    Editore();
    ~Editore();

    // Master rows.
    int stipendio, spesa, varie;  // categories of type 0, 1, 2
    int frutta, pane;             // sub-categories of spesa
    int banca, cassa;             // banca pays by "Bonifico" unless told
    int bonifico, assegno;        // payment modes of banca
    int rossi, casa, affitto;     // payee, destination, description

    // Names that begin alike, for typing ahead in the pick lists: the
    // expense categories "Tasse", "Tempo libero", "Abbigliamento",
    // "Alimentari" and the accounts "Conto Posta", "Conto USA"; their lists
    // filled again.
    void NomiSimili();

    // Balances and totals rebuilt over the rows written straight into T_Mov,
    // so the store starts from exact figures; then the month is shown.
    void Vedi(int mese, int anno, int risorsa);

    // The active cell: the row and the column of that key (SelChange runs).
    void Vai(int riga, const char* chiave);
    // A key or characters typed into the grid, or into its editor while one
    // is open.
    void Premi(int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier);
    void Digita(const QString& testo);
    QWidget* Bersaglio() const;
    bool InModifica() const;
    QString TestoEditor() const;

    // T_Totali and every account's Saldo are what a full rebuild from the
    // transactions gives.
    bool ComeRicostruiti();
};

}  // namespace zoqtest
