#pragma once
// "Elenco gruppi / sottogruppi": every category, in use or not, under the
// heading of its type (income, expense, both), each followed by its
// sub-categories, in a read-only grid built when the window is created;
// printed as "Gruppi". Shown modal; closing it deletes it.

#include <QDialog>
#include <vector>

class F1Book;
class QFrame;
class QPushButton;

class frmVarElencoGruppi : public QDialog {
public:
    explicit frmVarElencoGruppi(QWidget* parent = nullptr);

    QFrame* Panel3D1;
    F1Book* grd;
    QPushButton* cmdStampa;
    QPushButton* cmdEsci;
    QPushButton* cmdAiuto;

    void cmdStampa_Click();
    void cmdEsci_Click();
    void cmdAiuto_Click();

private:
    void Form_Load();

    // The rows of the types' headings and of the categories: on paper a
    // page that goes on with a category repeats them.
    std::vector<int> righeTipi_, righeGruppi_;
};
