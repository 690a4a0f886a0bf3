#pragma once
// frmCalcolatriceNastro, the tape window: the whole tape of operations with
// the number in entry as its last, bold row; clear, copy and print it.

#include "calculator/DialogoCalcolatrice.h"
#include <QStringList>
#include <functional>

class QPainter;
class QPushButton;
class TA_DBStringGrid;

// Prints the lines one below the other in "Courier New" 12 point, the last
// one bold, starting a new page as each one fills. nuova_pagina turns the
// page of the device the painter paints on.
void Stampa_Righe(QPainter& pittore, const QRect& pagina, const QStringList& righe,
                  const std::function<void()>& nuova_pagina);

class TfrmCalcolatriceNastro : public TDialogo_Calcolatrice {
    Q_OBJECT
public:
    explicit TfrmCalcolatriceNastro(TfrmCalcolatrice* principale);

    bool Imposta_Lingua() override;
    void Carica_Nastro(bool svuotato);
    // The rows as copied (values in 20 characters) or printed (30).
    QStringList Righe_Testo(int larghezza) const;

    void btnPulisciClick();
    void btnCopiaClick();
    void btnStampaClick();

protected:
    void FormShow() override;
    bool Tasto(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TA_DBStringGrid* dbsgOper;
    QPushButton *btnPulisci, *btnCopia, *btnStampa, *btnChiudi;
};
