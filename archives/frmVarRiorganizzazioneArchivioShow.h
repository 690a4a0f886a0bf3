#pragma once
// The progress window of the reorganisation: shown modally, it rebuilds the
// balances and totals once and closes itself.

#include "archives/FinestraAvanzamento.h"
#include "platform/win/IstanzaUnica.h"

class frmVarRiorganizzazioneArchivioShow : public FinestraAvanzamento {
public:
    static frmVarRiorganizzazioneArchivioShow& Istanza();
    static bool Caricata();
    static void Scarica();

    // True: keep the current balances and compute the opening balances back.
    bool Fin2Ini = false;
    // True when the rebuild was committed.
    bool Riuscita = false;

    void RiorganizzazioneArchivi();

protected:
    void showEvent(QShowEvent* e) override;

private:
    friend class win::IstanzaUnica<frmVarRiorganizzazioneArchivioShow>;
    explicit frmVarRiorganizzazioneArchivioShow(QWidget* parent = nullptr);
    bool fatto_ = false;
};
