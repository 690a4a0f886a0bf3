#include <QWidget>

#include "startup/DatiArchivio.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"
#include "startup/modUtilKTV.h"

void TABCancella(const jet::RecordsetPtr& rs, Lista lista, const QString& messaggio,
                 const std::function<void(qint32 id)>& insieme) {
    try {
        const qint32 id = LeggiID(lista);
        if (id == 0 || !TrovaID(rs, id)) return;
        if (Messaggio(
                QStringLiteral("Vuoi cancellare la voce ") + lista.Text() + QStringLiteral(" ?"),
                2) != 1)
            return;
        try {
            if (insieme) {
                // The guard rolls back before the message below is shown.
                jet::Transazione t(*DatiArchivio().DbArchivio);
                insieme(id);
                rs->Delete();
                t.Commit();
            } else {
                rs->Delete();
            }
        } catch (const Errore& e) {
            if (e.Number != jet::err::InUsoEliminazione && e.Number != 3396) throw;
            Messaggio(messaggio.isEmpty() ? QStringLiteral("Impossibile cancellare una voce "
                                                           "utilizzata nei movimenti o nello "
                                                           "scadenzario!")
                                          : messaggio,
                      0);
            return;
        }
        RimuoviSelezionato(lista);
        if (lista.Controllo()) lista.Controllo()->setFocus();
    } catch (...) {
        GestioneErrore(QStringLiteral("modUtilKTV.TABCancella"));
    }
}
