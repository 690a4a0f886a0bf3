#pragma once
// "Monitor Statistiche": for a period and one account or all accounts, the
// settled transactions counted and summed by the grouping chosen on the
// ribbon (category, category and sub-category, account, destination, payee,
// month, class of amount), with the shares in per cent, each group's balance
// and a total row (analyses/Statistiche.h). One face: the options band panOpz
// above the grid, the commands below it. Opened modal from the main window;
// it only reads the archive and unloads itself when closed.

#include "analyses/FinestraAnalisi.h"
#include "platform/win/IstanzaUnica.h"

class CasellaData;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

class frmAnaMonitorStat : public FinestraAnalisi {
public:
    // The window, made and loaded on first use; the same one until it closes.
    static frmAnaMonitorStat& Istanza();
    static bool Caricata();

    QWidget* panOpz;
    QLabel* Label1[5];  // (0) "R&isorsa", (2) the ribbon's caption, (3) "Compresi tra il", (4) "e il"
    QToolButton* cmdRag[7];  // by index: the groupings of statistiche::Raggruppamento
    CasellaData* txt_Da;
    QPushButton* Command3D1;  // calendar of txt_Da
    CasellaData* txt_A;
    QPushButton* Command3D2;  // calendar of txt_A
    QComboBox* cboRisorsa;
    QWidget* panCmd;
    QPushButton* cmdRicalcola;
    QCheckBox* chkPerc;

    // The grouping: the lowest pressed ribbon button, 0 when none is.
    int Raggruppamento() const;
    // Builds the table for the options into grd; false when a date of the
    // period was refused (its box has the keyboard).
    bool Ricalcola();
    // Columns 3, 5, 7 and 9: fitted to their contents when chkPerc is ticked,
    // else given width 0.
    void ColonnePercentuali();

    void cmdRicalcola_Click();
    // On paper the two heading rows top every page, and the shown columns
    // of each heading (Entrate, Uscite, Saldo) stay in one band.
    grid::DisposizioneStampa DisposizioneStampa() const override;

private:
    friend class win::IstanzaUnica<frmAnaMonitorStat>;
    frmAnaMonitorStat();
    void Form_Load();
    void CostruisciOpzioni();
};
