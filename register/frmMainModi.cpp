// The two panels of the main window (home page and register) and the entry
// to the per-archive settings.
#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/RicalcolaTotali.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/GiornoCorrente.h"
#include "startup/Liste.h"
#include "startup/modUtil.h"

void frmMain::ModalitaMain(ModoPrincipale modo, bool meseCaricato) {
    // A page about to be shown shows today's day, also after a midnight
    // that passed unseen.
    const QDate oggi = GiornoCorrente::Istanza().Controlla();
    TDatiArchivio& d = DatiArchivio();
    if (modo == d.ModoMain) return;
    d.ModoMain = modo;
    if (modo == ModoPrincipale::Nessuno) return;

    bCambioLista = true;
    // F1 opens the page of the panel shown: the home page's or the register's.
    setProperty("HelpContextID", modo == ModoPrincipale::PaginaIniziale ? ArgomentoPaginaIniziale
                                                                        : ArgomentoRegistro);
    if (modo == ModoPrincipale::PaginaIniziale) {
        MostraOggiBarra(oggi);
        lblHelp->clear();
        HPComandiAbilitati(false);
        if (!cmdHP->isChecked()) cmdHP->setChecked(true);
        panMain->hide();
        HPRefresh();
        panStart->show();
        if (auto* b = findChild<QWidget*>(QStringLiteral("cmdHPToMov"))) b->setFocus();
    } else {
        HPComandiAbilitati(true);
        if (!cmdMov->isChecked()) cmdMov->setChecked(true);
        panStart->hide();
        panMain->show();
        if (!meseCaricato) FiltraLettura();
        grd->setFocus();
    }
    bCambioLista = false;
}

void frmMain::MostraImpostazioni(short scheda) {
    // The settings window comes with the program settings; until then its
    // callers are disabled.
    if (!aperture::frmVarImpostazioni.Disponibile()) return;
    QDialog* f = aperture::frmVarImpostazioni();
    if (!f) return;
    if (auto* tab = f->findChild<QTabWidget*>(QStringLiteral("tab"))) tab->setCurrentIndex(scheda);
    MostraModale(f, this);
    CaricaValutaCorrente();
    FiltraLettura();
    HPRefresh();
}
