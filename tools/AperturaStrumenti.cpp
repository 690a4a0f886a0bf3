#include "tools/AperturaStrumenti.h"

#include "register/Aperture.h"
#include "register/frmMain.h"
#include "tools/frmGiroconti.h"
#include "tools/frmGirocontiEdit.h"
#include "tools/frmOperAddebitoCartaCr.h"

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
}
