#pragma once
// " Zumbo": seven ready-made summaries relative to today and five kinds of
// item. A choice clears the summaries window's filters, presets its kind,
// mode and periods, and the window then computes. Shown modal over the
// summaries window (its button "Riepiloghi predefiniti") or by its Zumbo.

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class frmAnaRiepiloghi;

class frmAnaRiepiloghiSimple : public QDialog {
public:
    // True once a choice was made; False again at every activation. It
    // stays readable after the chooser has gone.
    static bool Confermato;

    // Shows the chooser modal for the summaries window; after a choice the
    // chooser is gone and the window computes the summary.
    static void Mostra(frmAnaRiepiloghi& finestra);

    QLabel* lblDesc;
    QLabel* Label3;
    QRadioButton* optTipo[5];
    QPushButton* cmdScelta[7];
    QPushButton* cmdEsci;

    void cmdScelta_Click(int indice);

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    frmAnaRiepiloghiSimple(frmAnaRiepiloghi& finestra, QWidget* proprietario);
    frmAnaRiepiloghi& finestra_;
};
