#pragma once
// The folder picker: mounted volumes in cboDrive, the folders of the shown
// folder in lstDir (".." goes up, a double click or Enter goes in), the
// chosen folder in lblDir. Confirm or cancel hide the window; the caller
// reads lblDir and unloads it.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class frmManArcSceltaDir : public QDialog {
public:
    static frmManArcSceltaDir& Istanza();
    static bool Caricata();
    static void Scarica();

    // The starting folder (write only).
    void setPath(const QString& percorso);

    QComboBox* cboDrive;
    QListWidget* lstDir;
    QLabel* lblDir;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;

    // The folder lstDir shows, "" when none.
    QString CartellaLista() const { return cartella_; }
    // Shows the folder in lstDir; false when it cannot be read.
    bool MostraCartella(const QString& cartella);

    void cboDrive_Click();
    void lstDir_DblClick(QListWidgetItem* voce);
    void cmdConferma_Click();
    void cmdAnnulla_Click();
    void reject() override;  // close box and Esc: as cmdAnnulla

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class win::IstanzaUnica<frmManArcSceltaDir>;
    explicit frmManArcSceltaDir(QWidget* parent = nullptr);
    QString iniziale_;
    QString cartella_;
    bool caricamento_ = false;
};
