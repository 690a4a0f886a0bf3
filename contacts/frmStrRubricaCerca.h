#pragma once
// "Ricerca nella rubrica": finds, in the address book's name list, the next
// entry whose chosen fields contain, equal or begin with a text. One dialog,
// loaded on first use; "C&erca" searches from the top and hides it with its
// settings kept, so that the address book's find next searches on from the
// selected entry with them. "&Annulla", its close box and the address book's
// closing unload it, which drops the settings.

#include <QDialog>
#include <array>

#include "platform/win/IstanzaUnica.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmStrRubricaCerca : public QDialog {
public:
    static frmStrRubricaCerca& Istanza();
    static bool Caricata();
    static void Scarica();
    // RicercaAttiva of the loaded dialog; false while none is loaded.
    static bool Attiva();

    // True once a search was started with cmdCerca.
    bool RicercaAttiva = false;

    // Selects the first matching entry of the address book's list, from the
    // top or from the entry after the selected one; "Ricerca terminata!"
    // when none is left.
    void Cerca(bool dallInizio);

    QLineEdit* txtCerca;
    std::array<QCheckBox*, 6> chkDov;
    std::array<QRadioButton*, 3> optCor;
    QCheckBox* chkDis;
    QPushButton *cmdCerca, *cmdAnnulla;

    void cmdCerca_Click();
    void cmdAnnulla_Click();
    // Escape: Annulla.
    void reject() override;

protected:
    // The focus goes to the text at each showing and each activation.
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class win::IstanzaUnica<frmStrRubricaCerca>;
    explicit frmStrRubricaCerca(QWidget* parent);
    bool CampoCorrisponde(const QString& campo, const QString& testo) const;
};
