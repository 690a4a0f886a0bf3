#include "tests/support/ognifinestra.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "analyses/frmAnaTotali.h"
#include "archives/frmManArcCopieSic.h"
#include "archives/modManArc.h"
#include "guide/frmZumboInsMov.h"
#include "register/Aperture.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/frmCalendario.h"
#include "tests/support/ambiente.h"

namespace zoqtest {

namespace {

// Shows a window of a slot modal, over the main window.
void Modale(QDialog* d) { MostraModale(d, &frmMain::Istanza()); }

}  // namespace

QList<DaAprire> OgniFinestra() {
    using namespace aperture;
    return {
        {"frmMain", [] { frmMain::Istanza().hide(), frmMain::Istanza().show(); }},
        {"frmTabRisorse", [] { frmTabRisorse(0); }},
        {"frmTabSoggetti", [] { frmTabSoggetti(0); }},
        {"frmTabDescrizioni", [] { frmTabDescrizioni(0); }},
        {"frmTabDestinazioni", [] { frmTabDestinazioni(0); }},
        {"frmTabGruppi", [] { frmTabGruppi(0); }},
        {"frmTabValute", [] { frmTabValute(0); }},
        {"frmTabRaggruppamenti", [] { frmTabRaggruppamenti(0); }},
        {"frmTabGruppiBudget", [] { frmTabGruppiBudget(0); }},
        {"frmVarImpostazioni", [] { Modale(frmVarImpostazioni()); }},
        {"frmAnaDispGiornaliera", [] { Modale(frmAnaDispGiornaliera()); }},
        {"frmEsportazioni", [] { Modale(frmEsportazioni()); }},
        {"frmModTrova", [] { frmModTrova()->show(); }},
        {"frmGiroconti", [] { frmGiroconti(QDate(2005, 3, 1), 0); }},
        {"frmGirocontiEdit", [] { NuovoGiroconto(); }},
        {"frmAnaDisp", [] { Modale(frmAnaDisp()); }},
        {"frmAnaSaldi", [] { Modale(frmAnaSaldi()); }},
        {"frmAnaProiezione", [] { Modale(frmAnaProiezione()); }},
        {"frmAnaElencoMov", [] { Modale(frmAnaElencoMov()); }},
        {"frmAnaRiepiloghi", [] { Modale(frmAnaRiepiloghi()); }},
        {"frmAnaMonitorStat", [] { Modale(frmAnaMonitorStat()); }},
        {"frmAnaBudgetProspetto", [] { Modale(frmAnaBudgetProspetto()); }},
        {"frmAnaBudgetScostamento", [] { frmAnaBudgetScostamento(1, 12, 2005); }},
        {"frmStrScad", [] { frmStrScad(0); }},
        {"frmStrRubrica", [] { frmStrRubrica(0); }},
        {"frmStrAgenda", [] { frmStrAgenda(QDate(2005, 3, 15)); }},
        {"frmStrSchedeLibere", [] { frmStrSchedeLibere(0); }},
        {"frmStrConversioneValute", [] { Modale(frmStrConversioneValute()); }},
        {"frmStrCalcoloRendimenti", [] { frmStrCalcoloRendimenti(0); }},
        {"frmStrNote", [] { frmStrNote(QDate(2005, 3, 1)); }},
        {"frmStrScadenzeMese", [] { Modale(frmStrScadenzeMese()); }},
        {"frmVarVariazioni", [] { Modale(frmVarVariazioni()); }},
        {"frmVarElencoGruppi", [] { Modale(frmVarElencoGruppi()); }},
        {"frmZumboMain", [] { frmZumboMain(); }},
        {"frmZumboInsMov", [] { frmZumboInsMov::Mostra(&frmMain::Istanza()); }},
        {"frmManArcCopieSic",
         [] {
             ManArcConfig().db_DirCopie =
                 CartellaProva() + "home/Documents/Vobra Fintello/Copie di sicurezza";
             frmManArcCopieSic& d = frmManArcCopieSic::Istanza(&frmMain::Istanza());
             d.NomeArchivio = DatiArchivio().NomeArchivio;
             d.exec();
             frmManArcCopieSic::Scarica();
         }},
        // Placed by rules of their own: the totals where they were last
        // (the corner when never moved), a pop-up over a control at the
        // bottom of the main window.
        {"frmAnaTotali", [] { frmAnaTotali::Istanza().show(); }},
        {"frmCalendario", [] { ApriCalendario(frmMain::Istanza().lblDay); }},
    };
}

Finestra::Finestra(const QString& nome) : nome_(nome) { qApp->installEventFilter(this); }

bool Finestra::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (!w->isWindow()) return false;
    if (vista_ || inAttesa_ || w->objectName() != nome_) {
        // Any other modal window would hold the test: it goes, and fails it.
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isModal()) {
            Inattese << d->objectName() + " " + d->windowTitle();
            QTimer::singleShot(0, d, &QDialog::reject);
        }
        return false;
    }
    inAttesa_ = true;
    QTimer::singleShot(0, this, [this, p = QPointer<QWidget>(w)] {
        if (!p) return;
        Cornice = p->frameGeometry();
        if (Azione) Azione(p);
        vista_ = true;
        if (!p) return;
        if (auto* d = qobject_cast<QDialog*>(p.data()))
            d->reject();
        else if (p != &frmMain::Istanza())  // closing it would close the archive
            p->close();
    });
    return false;
}

}  // namespace zoqtest
