#pragma once
// "Aggiunta di gruppi e sottogruppi al raggruppamento": adds to one grouping
// whole categories (lstGrp, the categories in use not yet whole in it) or
// single sub-categories (lstSub, those in use of the selected category not
// yet in it) and removes its rows (lstVoci); every change is stored at once.
// A category and one of its own sub-categories never stand together: adding
// the category whole first deletes its sub-category rows, and adding a
// sub-category of a whole category is refused. Each change is one database
// transaction.

#include <QDialog>

#include "platform/jet/jet.h"

class QLabel;
class QListWidget;
class QPushButton;

class frmTabRaggruppamentiAdd : public QDialog {
public:
    // The dialog for the grouping of that ID (the one selected in the
    // groupings editor); shown modal by the caller, deleted when closed.
    frmTabRaggruppamentiAdd(qint32 raggruppamentoID, QWidget* parent);
    ~frmTabRaggruppamentiAdd() override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Image1;
    QListWidget* lstGrp;
    QListWidget* lstSub;
    QListWidget* lstVoci;
    QPushButton* cmdAggiungiGruppo;
    QPushButton* cmdAggiungiSottogruppo;
    QPushButton* cmdElimina;
    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;

    // lstVoci filled with the grouping's rows; the categories and
    // sub-categories they name leave lstGrp and lstSub.
    void AggiornaVoci(qint32 ID);

    void lstGrp_Click();
    void cmdAggiungiGruppo_Click();
    void cmdAggiungiSottogruppo_Click();
    void cmdElimina_Click();
    void cmdEsci_Click();
    void cmdAiuto_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    // Each button enabled while its list has an entry selected.
    void AbilitaPulsanti();
    qint32 raggruppamento_;
    jet::RecordsetPtr rsRighe_;
    bool inAggiornamento_ = false;
};
