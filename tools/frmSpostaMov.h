#pragma once
// "Modifica data movimento": gives the transaction of the register's active
// row a date in another month, in one write of the transaction store that
// takes it out of the totals, changes its dtA and adds it back. Modal, its
// date box empty at each opening. Help topic 43.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class CasellaData;
class QLabel;
class QPushButton;

class frmSpostaMov : public QDialog {
public:
    // The window, made over the main window on first use.
    static frmSpostaMov& Istanza();
    static bool Caricata();
    static void Scarica();

    QLabel* Label1;
    CasellaData* txtDta;
    QPushButton* Command3D1;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;

    // Handlers.
    void cmdConferma_Click();
    void cmdAnnulla_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    friend class win::IstanzaUnica<frmSpostaMov>;
    explicit frmSpostaMov(QWidget* proprietario);
    // The move in one write; true when the window closes (moved, or the
    // transaction is gone, reported), false after an error (reported).
    bool Sposta(qint32 movID, const QDate& data);
};
