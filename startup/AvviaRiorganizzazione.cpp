/*
 * Runs the rebuild window modally and reads Riuscita before Scarica, because the outcome is held
 * by the window's instance.
 */
#include "startup/AvviaRiorganizzazione.h"

#include "archives/frmVarRiorganizzazioneArchivioShow.h"

bool AvviaRiorganizzazione(bool daFinale) {
    frmVarRiorganizzazioneArchivioShow& f = frmVarRiorganizzazioneArchivioShow::Istanza();
    f.Fin2Ini = daFinale;
    f.exec();
    const bool riuscita = f.Riuscita;
    frmVarRiorganizzazioneArchivioShow::Scarica();
    return riuscita;
}
