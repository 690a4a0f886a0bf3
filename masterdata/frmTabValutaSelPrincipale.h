#pragma once
// "Valuta principale": lists the currencies and makes the chosen one the
// main currency. The change rebases the archive in one transaction: every
// rate re-expressed against the new main currency and every monthly budget
// (an amount in the main currency) converted, after rounding it to a whole
// number, half to even. Transactions and balances keep their own currencies.
// DatiArchivio().IDValutaPrincipale changes only once the change is stored.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class frmTabValutaSelPrincipale : public QDialog {
public:
    // The window, created on first use with its list, owned by the window
    // given (else the main window); closing it unloads it.
    static frmTabValutaSelPrincipale& Istanza(QWidget* proprietario = nullptr);
    static bool Caricata();

    QLabel* Label1;
    QTreeWidget* lst;  // Valuta, Sigla, Cambio, "Principale"; rows in ID order
    QPushButton* cmdImposta;
    QPushButton* cmdEsci;
    QPushButton* cmdAiuto;

    // Refills the list and selects the main currency's line.
    void AggiornaLista();

    void cmdImposta_Click();
    void cmdEsci_Click();
    void cmdAiuto_Click();

private:
    friend class win::IstanzaUnica<frmTabValutaSelPrincipale>;
    explicit frmTabValutaSelPrincipale(QWidget* parent);
};

// The rebasing of the archive on the currency valutaID as its main
// currency, in one transaction; raises the first error with the archive as
// it was. Nothing happens for the current main currency or an unknown ID.
// False when nothing was changed.
bool ImpostaValutaPrincipale(qint32 valutaID);
