#pragma once
// The folder picker: mounted volumes in cboDrive; in lstDir the shown folder
// as an open branch from its volume's root down (the folder itself current),
// then the folders it holds; a double click or Enter on any of them goes
// there. The chosen folder is in lblDir. Confirm or cancel hide the window; the caller
// reads lblDir and unloads it.

#include <QDialog>
#include <QIcon>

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
    QStringList Risalita(const QString& assoluta) const;
    void AggiungiVoce(const QString& percorso, int livello, bool aperta);

    friend class win::IstanzaUnica<frmManArcSceltaDir>;
    explicit frmManArcSceltaDir(QWidget* parent = nullptr);
    QString iniziale_;
    QString cartella_;
    bool caricamento_ = false;
    QIcon iconaAperta_;
    QIcon iconaChiusa_;
};
