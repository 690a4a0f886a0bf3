#pragma once
// What the progress windows of the archive's upkeep share: a line of text
// over a progress bar under the program's title, and no closing (close box,
// Esc) while their work runs.

#include <QDialog>

class QLabel;
class QProgressBar;

class FinestraAvanzamento : public QDialog {
public:
    QLabel* Label1;
    QProgressBar* Progress;

protected:
    FinestraAvanzamento(const QString& nome, const QString& testo, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    bool inCorso_ = false;  // the work runs: the window stays
};
