#pragma once
// "Tabella valute": the currencies (T_Valute) with name, symbol and rate,
// the value of one unit in the main currency, shown with its unit ("EUR /
// USD"). The main currency shows "Valuta principale" in place of its rate,
// which stays 1; it cannot be deleted and is changed only through
// "Valuta principale" (cmdSelezValPrincipale). Leaving rewrites the shown
// month's VALUTA column and recomputes the totals.

#include "masterdata/EditorTabella.h"
#include "platform/win/IstanzaUnica.h"

class CasellaMascherata;

class frmTabValute : public EditorTabella {
public:
    // The window, created (hidden) on first use.
    static frmTabValute& Istanza();
    static bool Caricata();

    // As the base's, with the main currency's symbol read first.
    void Carica(qint32 ID);
    void Prepara(qint32 ID);

    // The main currency's symbol ("" when there is none).
    void CaricaValutaPrincipale();
    // lblCambio := main symbol, " / ", the symbol in txtValuta.
    void AggiornaLabCambio();

    QLabel* Label8_1;  // "Sigla", object name "Label8(1)"
    QLineEdit* txtValuta;
    QLabel* lblDescCambio;
    CasellaMascherata* txtCambio;
    QLabel* lblCambio;
    QLabel* lblValutaPrincipale;
    QPushButton* cmdSelezValPrincipale;

    void cmdSelezValPrincipale_Click();

protected:
    void MostraCampi(jet::Recordset& rs) override;
    void CancellaCampi() override;
    void NuovaVoce() override;
    bool ControllaDati() override;
    void ScriviCampi(jet::Recordset& rs) override;
    // The symbol too is unique.
    void ControllaNomiLiberi(qint32 id) override;
    QString TestoDuplicato() const override;
    void AggiornaRegistro() override;
    bool PuoEliminare() override;
    void EliminaVoce() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class win::IstanzaUnica<frmTabValute>;
    frmTabValute();
    void MostraCambio(bool principale);
    QString siglaPrincipale_;
};
