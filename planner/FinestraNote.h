#pragma once
// The base of the modeless windows whose note saves itself (the agenda, the
// monthly notes): a window of its own beside the main window, unloaded when
// it closes, with F1 on its help topic and Escape as its cmdEsci. Closing
// saves the pending note first (Salva); when that fails the user's close
// (the close box, Esci, Escape) is refused, while a close by the program
// (the archive's closing) goes on after the report.

#include <QWidget>

class FinestraNote : public QWidget {
public:
    // Esci: a close by the user.
    void cmdEsci_Click();

protected:
    FinestraNote(const QString& nome, const QString& titolo, int argomentoGuida);
    // Stores the pending note; false when that failed (reported).
    virtual bool Salva() = 0;
    // After the save, as the window unloads.
    virtual void Scarica() = 0;
    void closeEvent(QCloseEvent* e) override;

private:
    bool chiusuraUtente_ = false;
};
