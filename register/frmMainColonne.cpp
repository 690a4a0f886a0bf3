// The reload of the shown month, and the main window's column commands: the
// sort menu and the column set-up.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>

#include "platform/grid/F1Book.h"
#include "register/AggiornaTotali.h"
#include "register/ColonneGriglia.h"
#include "register/ConfigGriglia.h"
#include "register/GrdRefresh.h"
#include "register/GrigliaMese.h"
#include "register/RicalcolaTotali.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "register/StiliRegistro.h"
#include "register/frmGridConfig.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"

namespace {

// What a reload changes for its duration, put back on every way out: the
// loading flag (which keeps the month buttons from starting another load),
// the pointers and the grid's repaint.
class Caricamento {
public:
    explicit Caricamento(F1Book* g) : g_(g) {
        g_->PuntatoreMouse(11);
        DatiArchivio().bCaricamentoMese = true;
    }
    ~Caricamento() {
        DatiArchivio().bCaricamentoMese = false;
        clessidra_.Fine();
        g_->PuntatoreMouse(1);
        g_->Ridisegno(true);
    }
    Caricamento(const Caricamento&) = delete;
    Caricamento& operator=(const Caricamento&) = delete;

private:
    win::Clessidra clessidra_;  // made before the pointer changes
    F1Book* g_;
};

}  // namespace

void frmMain::FiltraLettura() {
    ++letture_;
    try {
        {
            Caricamento caricamento(grd);
            QCoreApplication::processEvents();
            TDatiArchivio& d = DatiArchivio();
            if (d.ColonnaOrdine < 0 || d.ColonnaOrdine > NrColonne ||
                !ColonneGriglia[d.ColonnaOrdine].visible)
                d.ColonnaOrdine = 0;
            for (short indice : IndiciMnuColonna()) {
                QAction* a = mnuColonna(indice);
                a->setChecked(a->property("Tag").toString().toInt() == d.ColonnaOrdine);
            }
            // A month not read shows no figures either, rather than the
            // previous period's; its failure is told once.
            if (GrdRefresh())
                RicalcolaTotali();
            else
                TotaliNonLetti();
            d.bMovModificati = false;
        }
        QCoreApplication::processEvents();
    } catch (...) {
        TotaliNonLetti();
        GestioneErrore(QStringLiteral("frmMain!FiltraLettura"));
    }
}

QAction* frmMain::mnuColonna(short indice) const { return mnuColonna_.value(indice, nullptr); }

QList<short> frmMain::IndiciMnuColonna() const { return mnuColonna_.keys(); }

QAction* frmMain::CaricaMnuColonna(short indice) {
    if (QAction* a = mnuColonna(indice)) return a;
    auto* a = new QAction(mnuOrdinamentoColonne);
    a->setObjectName(QStringLiteral("mnuColonna_") + QString::number(indice));
    a->setCheckable(true);
    if (QAction* modello = mnuColonna(0)) {
        a->setText(modello->text());
        a->setProperty("Tag", modello->property("Tag"));
    }
    // Elements stand in the menu in index order.
    const auto dopo = mnuColonna_.upperBound(indice);
    mnuOrdinamentoColonne->insertAction(dopo == mnuColonna_.end() ? nullptr : dopo.value(), a);
    mnuColonna_.insert(indice, a);
    connect(a, &QAction::triggered, this, [this, indice] { mnuColonna_Click(indice); });
    return a;
}

void frmMain::ScaricaMnuColonna(short indice) {
    QAction* a = mnuColonna_.take(indice);
    if (!a) return;
    mnuOrdinamentoColonne->removeAction(a);
    delete a;
}

void frmMain::mnuColonna_Click(short indice) {
    try {
        SalvaRec();
        if (RigaInModifica != 0) return;
        QAction* a = mnuColonna(indice);
        if (!a) return;
        DatiArchivio().ColonnaOrdine = short(a->property("Tag").toString().toInt());
        FiltraLettura();
        grd->ColonnaAttiva(indice);
        grd->setFocus();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuColonna_Click"));
    }
}

void frmMain::cmdOrdinaColonne_Click() { mnuOrdinamentoColonne->popup(QCursor::pos()); }

void frmMain::cmdGridConfig_Click() {
    try {
        SalvaRec();
        if (RigaInModifica != 0) return;
        frmGridConfig::Mostra(this);
        SalvaConfigGriglia();
        ApplicaConfigGriglia();
        PulisciFoglio();
        FiltraLettura();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!cmdGridConfig_Click"));
    }
}

void frmMain::mnuConfigColonne_Click() { cmdGridConfig_Click(); }
