/*
 * Multiplies an account's stored amounts by a conversion factor and rounds each one.
 * ConvertiImportiRisorsa goes through the transactions first, then the due dates that name the
 * account in any of their four account fields, and finally runs the reorganization. An optional
 * progress bar is restarted for each of the two passes.
 */
#include "masterdata/ConversioneImporti.h"

#include <QApplication>
#include <QProgressBar>

#include "platform/errore.h"
#include "platform/win/Clessidra.h"
#include "startup/AvviaRiorganizzazione.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Progresso.h"
#include "startup/modUtil.h"

namespace {

// Hides and resets the bar on every way out, exceptions included; a null bar is allowed.
struct BarraNascosta {
    QProgressBar* bar;
    ~BarraNascosta() {
        if (!bar) return;
        bar->setVisible(false);
        bar->setValue(0);
    }
};

// Without a bar, pending events are still processed after each row, so the windows keep
// repainting.
void avanza(QProgressBar* bar) {
    if (bar)
        AvanzaProgresso(bar);
    else
        QCoreApplication::processEvents();
}

}  // namespace

// Each amount is rounded by itself after the multiplication, so a converted total can differ
// slightly from the sum of the converted rows.
double ImportoConvertito(const QVariant& importo, double fattore, short decimali) {
    return ArrotondaValore(QVariant(NzNum(importo).toDouble() * fattore), decimali).toDouble();
}

void ConvertiImportiRisorsa(qint32 risorsaID, double fattore, short decimali,
                            QProgressBar* progresso) {
    jet::Database& db = *DatiArchivio().DbArchivio;
    BarraNascosta barra{progresso};
    win::Clessidra clessidra;  // also on an error

    // The transactions, streamed and rewritten one by one.
    jet::RecordsetPtr mov = db.OpenRecordset(
        QStringLiteral("SELECT * FROM T_Mov WHERE RisorsaID=?"), jet::dbOpenDynaset, {risorsaID});
    if (progresso) ImpostaProgresso(progresso, mov);
    for (; !mov->Eof(); mov->MoveNext()) {
        mov->Edit();
        mov->Fields("Ent") = ImportoConvertito(mov->Fields("Ent").Value(), fattore, decimali);
        mov->Fields("Usc") = ImportoConvertito(mov->Fields("Usc").Value(), fattore, decimali);
        mov->Update();
        avanza(progresso);
    }
    mov->Close();

    // The due dates: the account's own amount, and what a planned transfer
    // deposits into it, so the transfers it generates still balance.
    jet::RecordsetPtr scad = db.OpenRecordset(
        QStringLiteral("SELECT * FROM T_Scadenze WHERE RisorsaID=? OR risorsa1id=? OR "
                       "risorsa2id=? OR risorsa3id=?"),
        jet::dbOpenDynaset, {risorsaID, risorsaID, risorsaID, risorsaID});
    if (progresso) ImpostaProgresso(progresso, scad);
    for (; !scad->Eof(); scad->MoveNext()) {
        scad->Edit();
        // A row is selected if any of its four fields matches, so each amount is checked against
        // its own account. Converting account 5 on a row with RisorsaID 3 and risorsa2id 5 changes
        // imp2 alone; imp stays in the currency of account 3.
        if (NzNum(scad->Fields("RisorsaID").Value()).toLongLong() == risorsaID)
            scad->Fields("imp") = ImportoConvertito(scad->Fields("imp").Value(), fattore, decimali);
        for (int k = 1; k <= 3; ++k) {
            const QString conto = QStringLiteral("risorsa%1id").arg(k);
            const QString importo = QStringLiteral("imp%1").arg(k);
            if (NzNum(scad->Fields(conto).Value()).toLongLong() == risorsaID)
                scad->Fields(importo) =
                    ImportoConvertito(scad->Fields(importo).Value(), fattore, decimali);
        }
        scad->Update();
        avanza(progresso);
    }
    scad->Close();

    // The hourglass ends here explicitly, before the reorganization starts, instead of at the end
    // of the function.
    clessidra.Fine();
    // A false result reaches the caller as an Errore with number 0, after both passes have gone
    // through.
    if (!AvviaRiorganizzazione(false))
        throw Errore(0, QStringLiteral("Riorganizzazione non completata"));
}
