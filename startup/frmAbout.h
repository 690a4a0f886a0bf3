#pragma once
// The splash and about window: the program's picture, sized to it, with the
// version panel. A click anywhere unloads it.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class QLabel;

class frmAbout : public QDialog {
public:
    // The window, loaded on first use (its picture raises to the caller when
    // it cannot be read).
    static frmAbout& Istanza();
    static bool Caricata();
    // Unloads it when loaded.
    static void Scarica();

    QLabel* Picture1;
    QLabel* panVersione;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class win::IstanzaUnica<frmAbout>;
    frmAbout();
    void Form_Load();
};
