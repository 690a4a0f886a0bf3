/*
 * Hands the start-up layer the functions it calls on the main window, so that layer needs no
 * knowledge of the register. CollegaLivelli only stores these callbacks, after linking the
 * platform; the work happens when they are called. Showing an archive then loads the column
 * layout, shows a month, refills the lists and picks the window's mode.
 */
#include "register/CollegaLivelli.h"

#include "platform/jet/jet.h"
#include "platform/win/Interfaccia.h"
#include "register/Aperture.h"
#include "register/ColonneGriglia.h"
#include "register/ConfigGriglia.h"
#include "register/GrigliaMese.h"
#include "register/RicaricaListe.h"
#include "register/RiempiAperture.h"
#include "register/StiliRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/CollegaPiattaforma.h"
#include "startup/DatiArchivio.h"
#include "startup/FinestraPrincipale.h"

namespace {

void MostraArchivioAperto(double meseApertura) {
    // The descriptors must be loaded before they are applied to the grid, and both come before
    // MostraData fills rows by column.
    CaricaConfigGriglia();
    ApplicaConfigGriglia();
    PulisciFoglio();

    frmMain& f = frmMain::Istanza();
    f.Aggiorna();
    // The count of month reads is taken before MostraData and compared at the end, so ModalitaMain
    // learns whether a read really took place.
    const int letture = f.LettureMese();
    if (meseApertura != 0)
        f.MostraData(jet::DataDaSeriale(meseApertura).date());
    else
        f.MostraData(win::Interfaccia::Corrente().Oggi());

    RicaricaListe();

    // MostraData has read the month: the register shows it as it is.
    f.ModalitaMain(DatiArchivio().StartHP ? ModoPrincipale::PaginaIniziale : ModoPrincipale::Registro,
                   f.LettureMese() != letture);
}

}  // namespace

void CollegaLivelli() {
    CollegaPiattaforma();
    TFinestraPrincipale& p = FinestraPrincipale();
    p.RiempiAperture = RiempiAperture;
    p.MostraArchivio = MostraArchivioAperto;
    p.ValutaPrincipale = [](const QString& simbolo) { TotaliCorrenti().ValutaCorrente = simbolo; };
    p.Mostra = [] { frmMain::Istanza().show(); };
    p.Distruggi = frmMain::Distruggi;
}
