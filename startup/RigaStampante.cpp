/*
 * Puts the current printer's description in a dialog's label, or warns and reports failure.
 */
#include "startup/RigaStampante.h"

#include <QLabel>

#include "platform/win/Interfaccia.h"
#include "platform/win/StampaDocumento.h"
#include "startup/modGenerale.h"

bool AggiornaRigaStampante(QLabel* riga) {
    QString motivo;
    QPrinter* p = win::Interfaccia::Corrente().StampanteCorrente(motivo);
    if (!p) {
        Avviso(motivo + QStringLiteral("\r\n") +
               QStringLiteral(
                   "E' probabile che non sia stata installata alcuna stampante nel sistema!"));
        return false;
    }
    // The label is touched only once a printer is found, and it must not be null.
    riga->setText(win::DescrizioneStampante(*p));
    return true;
}
