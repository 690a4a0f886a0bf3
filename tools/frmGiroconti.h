#pragma once
// "Gestione giroconti": the transfers of one month, two grid rows each (the
// accounts above, the amounts below), with the month and year lists, new,
// edit and delete (through the transfer editor; every leg in one write) and
// the print "Giroconti". Modal, resizable, its placement kept in section
// "frmGiroconti". Help topic 47.
//
// Grid columns: 1 the ">" button beside the selected transfer, 2 the date,
// 3 the withdrawal, 4 to 6 the deposits, 7 the description; hidden, 8 to 11
// the legs' MovIDs and 12 the transfer number, on the transfer's first row.

#include <QDialog>
#include <QVariant>

#include "platform/win/IstanzaUnica.h"

class F1Book;
class QComboBox;
class QLabel;
class QPushButton;

class frmGiroconti : public QDialog {
public:
    // The window, made over the owner on first use.
    static frmGiroconti& Istanza(QWidget* proprietario = nullptr);
    static bool Caricata();
    // The window deleted: the next Istanza makes a new one.
    static void Scarica();

    QComboBox* cboAnno;
    QComboBox* cboMese;
    QPushButton* cmdPrecMese;
    QPushButton* cmdProssMese;
    QWidget* pan;
    F1Book* grd;
    QLabel* Label1;  // "Nessun giroconto nel mese selezionato!", behind the grid
    QLabel* Label2;
    QWidget* panBot;
    QPushButton* cmdNuovo;
    QPushButton* cmdModifica;
    QPushButton* cmdCancella;
    QPushButton* cmdStampe;
    QPushButton* cmdEsci;
    QPushButton* cmdAiuto;
    long IDPulsante = 0;  // the drawn ">" button

    // After the editor: shows the month of data and selects transfer
    // numero; nothing when numero is 0 or data Null.
    void AggiornaGiroconti(qint32 numero, const QVariant& data);
    // Reloads the month of the lists (numero is not used; callers pass 0).
    void CaricaGiroconti(qint32 numero);
    void DimensionaGrigliaGiroconti();
    // Selects d's month and year without reloading.
    void ImpostaData(const QDate& d);
    // Transfer numero into slot posizione (rows 2 posizione - 1 and 2 posizione).
    void TB2Grd(qint32 numero, int posizione);
    // The colours of the transfer whose first row is riga.
    void GrdColor(bool saldato, int riga);

    // Handlers.
    void cboAnno_Click();
    void cboMese_Click();
    void cmdPrecMese_Click();
    void cmdProssMese_Click();
    void cmdNuovo_Click();
    void cmdModifica_Click();
    void cmdCancella_Click();
    void cmdStampe_Click();
    void cmdEsci_Click();
    void cmdAiuto_Click();
    void grd_SelChange();
    void grd_KeyDown(int& KeyCode, int Shift);

protected:
    // Every way out (Esci, the close box, Escape): Form_Unload.
    void done(int r) override;

private:
    friend class win::IstanzaUnica<frmGiroconti>;
    explicit frmGiroconti(QWidget* proprietario);
    void Form_Load();
    // The transfer number of the active row (0 on an empty slot).
    qint32 NumeroSelezionato() const;

    bool caricamento_ = false;
};
