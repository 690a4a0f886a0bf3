#pragma once
// The progress window of the reorganisation: shown modally, it rebuilds the
// balances and totals once and closes itself.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class QLabel;
class QProgressBar;

class frmVarRiorganizzazioneArchivioShow : public QDialog {
public:
    static frmVarRiorganizzazioneArchivioShow& Istanza();
    static bool Caricata();
    static void Scarica();

    // True: keep the current balances and compute the opening balances back.
    bool Fin2Ini = false;
    // True when the rebuild was committed.
    bool Riuscita = false;

    QLabel* Label1;
    QProgressBar* Progress;

    void RiorganizzazioneArchivi();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    friend class win::IstanzaUnica<frmVarRiorganizzazioneArchivioShow>;
    explicit frmVarRiorganizzazioneArchivioShow(QWidget* parent = nullptr);
    bool inCorso_ = false;
    bool fatto_ = false;
};
