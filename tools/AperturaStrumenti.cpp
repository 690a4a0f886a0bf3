#include "tools/AperturaStrumenti.h"

#include "register/Aperture.h"
#include "register/frmMain.h"
#include "tools/frmGiroconti.h"
#include "tools/frmGirocontiEdit.h"
#include "tools/frmModTrova.h"
#include "tools/frmOperAddebitoCartaCr.h"
#include "tools/frmSpostaMov.h"
#include "tools/frmVarImpostazioni.h"
#include "tools/frmVarVariazioni.h"

void RiempiApertureStrumenti() {
    aperture::frmGiroconti.Imposta([](const QDate& data, qint32 giroconto) {
        QWidget* proprietario = frmMain::Caricata() ? &frmMain::Istanza() : nullptr;
        frmGiroconti& f = frmGiroconti::Istanza(proprietario);
        f.ImpostaData(data);
        f.CaricaGiroconti(giroconto);
        MostraModale(&f, proprietario);
        frmGiroconti::Scarica();
    });
    aperture::NuovoGiroconto.Imposta([] { return frmGirocontiEdit::NuovoGiroconto(); });
    aperture::frmGirocontiEdit.Imposta(
        [](qint32 giroconto) { frmGirocontiEdit::ModificaGiroconto(giroconto); });
    aperture::frmOperAddebitoCartaCr.Imposta([] { frmOperAddebitoCartaCr::Carica(); });
    // The find window stays open beside the main window: asked again, it
    // comes to the front. Shown first, so that it can be activated and its
    // search box take the keyboard.
    aperture::frmModTrova.Imposta([]() -> QWidget* {
        frmModTrova& f = frmModTrova::Istanza();
        f.show();
        f.raise();
        f.activateWindow();
        f.Form_Activate();
        return &f;
    });
    aperture::frmSpostaMov.Imposta([]() -> QDialog* { return &frmSpostaMov::Istanza(); });
    aperture::frmVarVariazioni.Imposta([]() -> QDialog* { return &frmVarVariazioni::Istanza(); });
    // Made once over the main window; each opening reads the values in force.
    aperture::frmVarImpostazioni.Imposta([]() -> QDialog* {
        frmVarImpostazioni& f =
            frmVarImpostazioni::Istanza(frmMain::Caricata() ? &frmMain::Istanza() : nullptr);
        f.Form_Load();
        return &f;
    });
}
