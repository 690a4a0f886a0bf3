/*
 * Fills the aperture slots with functions that reach the address book's windows. Nothing opens
 * while they are being filled: each Istanza() call sits inside a lambda and runs when its slot is
 * used.
 */
#include "contacts/AperturaRubrica.h"

#include <QApplication>

#include "contacts/frmStrCalcoloRendimenti.h"
#include "contacts/frmStrConversioneValute.h"
#include "contacts/frmStrDial.h"
#include "contacts/frmStrRubrica.h"
#include "register/Aperture.h"
#include "register/frmMain.h"

void RiempiApertureRubrica() {
    aperture::frmStrRubrica.Imposta([](qint32 id) { frmStrRubrica::Istanza().Carica(id); });
    aperture::frmStrCalcoloRendimenti.Imposta(
        [](qint32 id) { frmStrCalcoloRendimenti::Istanza().Carica(id); });
    aperture::frmStrConversioneValute.Imposta(
        []() -> QDialog* { return &frmStrConversioneValute::Istanza(); });
    aperture::frmStrDial.Imposta([](const QString& numero) {
        // Over the window that asked: the address book or the main window.
        QWidget* sopra = QApplication::activeModalWidget();
        // The main window is asked for only once Caricata() confirms it is loaded; otherwise the
        // dialer gets a null parent.
        if (!sopra && frmMain::Caricata()) sopra = &frmMain::Istanza();
        frmStrDial f(sopra);
        f.Mostra(numero);
    });
}
