#pragma once
// frmCalcolatriceNastro, the tape window: the whole tape of operations with
// the number in entry as its last, bold row; clear, copy and print it.

#include <QDialog>
#include <QStringList>
#include <functional>

class QPainter;
class QPushButton;
class TA_DBStringGrid;
class TfrmCalcolatrice;

// Prints the lines one below the other in "Courier New" 12 point, the last
// one bold, starting a new page as each one fills. nuova_pagina turns the
// page of the device the painter paints on.
void Stampa_Righe(QPainter& pittore, const QRect& pagina, const QStringList& righe,
                  const std::function<void()>& nuova_pagina);

class TfrmCalcolatriceNastro : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcolatriceNastro(TfrmCalcolatrice* principale);

    bool Imposta_Lingua();
    void Carica_Nastro(bool svuotato);
    // The rows as copied (values in 20 characters) or printed (30).
    QStringList Righe_Testo(int larghezza) const;

    void btnPulisciClick();
    void btnCopiaClick();
    void btnStampaClick();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool Tasto(QKeyEvent* e);

    TfrmCalcolatrice* principale;
    TA_DBStringGrid* dbsgOper;
    QPushButton *btnPulisci, *btnCopia, *btnStampa, *btnChiudi;
};
