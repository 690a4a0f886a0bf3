#pragma once
// What the progress windows of the archive's upkeep share: a line of text
// over a progress bar under the program's title, and no closing (close box,
// Esc) while their work runs. The work starts once the window is on the
// screen and painted (MostraDipinta): no empty frame while it runs.

#include <QDialog>

class QLabel;
class QProgressBar;

class FinestraAvanzamento : public QDialog {
public:
    QLabel* Label1;
    QProgressBar* Progress;

    // Shown, centred and painted on the screen before it returns: the
    // window system's map and expose are waited for, then the window paints
    // at once, since the work that follows lets the event loop run only now
    // and then.
    void MostraDipinta();

protected:
    FinestraAvanzamento(const QString& nome, const QString& testo, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    bool inCorso_ = false;  // the work runs: the window stays
};
