#pragma once
// " Zumbo", the guided menu: five large buttons in place of the main window
// (a guided transaction, the availability, charts and summaries through
// their guided choosers, back to the full program), with the explanation of
// the button under the mouse. Closing it, however it is closed, shows the
// main window again on the shown month. Help topic 77.

#include <QWidget>

#include "platform/win/IstanzaUnica.h"

class QLabel;
class QToolButton;

class frmZumboMain : public QWidget {
public:
    // Shows the menu modeless (made on first use).
    static void Mostra();
    static frmZumboMain* Attuale();

    QToolButton* cmd[5];
    QLabel* lbl;
    QLabel* Label1;

    int UltimoPulsante() const { return ultimo_; }
    // The explanation shown while the mouse is over button i.
    static QString Spiegazione(int i);

    void cmd_Click(int i);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class win::IstanzaUnica<frmZumboMain>;
    frmZumboMain();

    int ultimo_ = -1;
};
