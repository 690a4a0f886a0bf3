/*
 * Runs the rebuild of the archive once per window instance, with a progress bar. Showing the
 * window queues RiorganizzazioneArchivi, which hands RiorganizzaArchivio two callbacks for the
 * bar, records the outcome in Riuscita and closes the window. Fin2Ini must be set before the
 * showing, and Riuscita read afterwards.
 */
#include "archives/frmVarRiorganizzazioneArchivioShow.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "archives/RiorganizzazioneArchivio.h"
#include "startup/PosizioneForm.h"
#include "startup/modGenerale.h"

namespace {

using Unica = win::IstanzaUnica<frmVarRiorganizzazioneArchivioShow>;

}  // namespace

frmVarRiorganizzazioneArchivioShow& frmVarRiorganizzazioneArchivioShow::Istanza() {
    return Unica::Istanza();
}

bool frmVarRiorganizzazioneArchivioShow::Caricata() { return Unica::Caricata(); }

void frmVarRiorganizzazioneArchivioShow::Scarica() { Unica::Scarica(win::Eliminazione::Differita); }

frmVarRiorganizzazioneArchivioShow::frmVarRiorganizzazioneArchivioShow(QWidget* parent)
    : FinestraAvanzamento(QStringLiteral("frmVarRiorganizzazioneArchivioShow"),
                          QStringLiteral("Riorganizzazione archivio in corso..."), parent) {}

void frmVarRiorganizzazioneArchivioShow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    CentraForm(this);
    if (fatto_ || inCorso_) return;
    // The zero timer lets the show event finish before the long work starts.
    QTimer::singleShot(0, this, [this] { RiorganizzazioneArchivi(); });
}

void frmVarRiorganizzazioneArchivioShow::RiorganizzazioneArchivi() {
    // Tested again because two showings can queue two calls before the first one runs.
    if (fatto_ || inCorso_) return;
    inCorso_ = true;
    Riuscita = false;
    Progress->setValue(0);
    Progress->setVisible(true);
    win::Clessidra clessidra;
    MostraDipinta();
    try {
        AvanzamentoRiorganizzazione a;
        a.Inizio = [this](long massimo) {
            Progress->setMinimum(0);
            Progress->setMaximum(int(std::min<long>(massimo, INT_MAX)));
            Progress->setValue(0);
            Progress->setVisible(true);
        };
        a.Passo = [this](long fatte) {
            // QProgressBar ignores a value beyond its maximum, so the count is capped: 120 of 100
            // shows as 100.
            Progress->setValue(int(std::min<long>(fatte, Progress->maximum())));
            QCoreApplication::processEvents();
        };
        RiorganizzaArchivio(Fin2Ini, a);
        Riuscita = true;
    } catch (...) {
        GestioneErrore(
            QStringLiteral("frmVarRiorganizzazioneArchivioShow!RiorganizzazioneArchivi"));
    }
    clessidra.Fine();
    inCorso_ = false;
    fatto_ = true;
    // The dialog result is the same after success and failure; only Riuscita tells them apart.
    QDialog::reject();
}
