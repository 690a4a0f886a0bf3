#pragma once
// The one-line input window of ChiediTesto: a prompt, a text box and the
// buttons "Conferma" and "Annulla". Its close box and Esc act as "Annulla".

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmAsk : public QDialog {
    Q_OBJECT
public:
    explicit frmAsk(QWidget* parent = nullptr);

    QLabel* lblAsk;
    QLineEdit* txtAsk;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;

    void reject() override;  // close box and Esc: as cmdAnnulla

private slots:
    void cmdConferma_Click();
    void cmdAnnulla_Click();
};
