/*
 * Deletes a list's selected row from its table and then from the list, after a question. Optional
 * work on other rows runs first, in one transaction with the delete, so both are kept or undone
 * together unless the caller chose Tenuto. An in-use error becomes a warning; other errors go to
 * GestioneErrore.
 */
#include <QWidget>

#include "startup/DatiArchivio.h"
#include "startup/SupportoEditor.h"
#include "startup/TABCancella.h"
#include "startup/modGenerale.h"
#include "startup/modUtilKTV.h"

namespace {

bool RigaInUso(const Errore& e) {
    return e.Number == jet::err::InUsoEliminazione || e.Number == jet::err::InUsoCorrelati;
}

}  // namespace

void TABCancella(const jet::RecordsetPtr& rs, Lista lista, const QString& messaggio,
                 const std::function<void(qint32 id)>& insieme, LavoroSeInUso seInUso) {
    try {
        const qint32 id = LeggiID(lista);
        // The search also has to leave rs on the row, since Delete below acts on the current
        // record.
        if (id == 0 || !TrovaID(rs, id)) return;
        if (Messaggio(
                QStringLiteral("Vuoi cancellare la voce ") + lista.Text() + QStringLiteral(" ?"),
                TipoMessaggio::Domanda) != RispostaMessaggio::Si)
            return;
        try {
            if (insieme) {
                // The guard rolls back before the message below is shown.
                jet::Transazione t(*DatiArchivio().DbArchivio);
                try {
                    insieme(id);
                    rs->Delete();
                } catch (const Errore& e) {
                    // Committed before the rethrow, so the work stays while the outer handler
                    // still shows the in-use message.
                    if (seInUso == LavoroSeInUso::Tenuto && RigaInUso(e)) t.Commit();
                    throw;
                }
                t.Commit();
            } else {
                rs->Delete();
            }
        } catch (const Errore& e) {
            if (!RigaInUso(e)) throw;
            Avviso(messaggio.isEmpty() ? QStringLiteral("Impossibile cancellare una voce "
                                                        "utilizzata nei movimenti o nello "
                                                        "scadenzario!")
                                       : messaggio);
            return;
        }
        RimuoviSelezionato(lista);
        if (lista.Controllo()) lista.Controllo()->setFocus();
    } catch (...) {
        GestioneErrore(QStringLiteral("modUtilKTV.TABCancella"));
    }
}
