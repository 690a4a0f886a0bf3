#pragma once
// "Scala di visualizzazione movimenti": the register's zoom typed as a
// percentage from 25 to 400, and the check box that switches the restoring
// of window placement on or off for the rest of the run (its state kept in
// the archive's CFG row WINREPOS, shown again next time).

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class frmVarScala : public QDialog {
public:
    // Loads the window over the main window, shows it modal and unloads it.
    static void Mostra(QWidget* proprietario);
    // The window while it is shown, else nullptr.
    static frmVarScala* Istanza();

    QLabel* Label1;
    QLineEdit* txtScala;
    QSpinBox* UpDown1;
    QCheckBox* chkAvvio;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;

    void cmdConferma_Click();
    void cmdAnnulla_Click();

private:
    explicit frmVarScala(QWidget* proprietario);
    void Form_Load();
};
