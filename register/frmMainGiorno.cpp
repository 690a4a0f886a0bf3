// A new day while the main window is open: what it shows of today goes on
// to the new day.
#include <QLabel>
#include <QLocale>

#include "platform/grid/F1Book.h"
#include "register/AggiornaTotali.h"
#include "register/CelleRegistro.h"
#include "register/CelleRiga.h"
#include "register/ChiaviGriglia.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

void frmMain::MostraOggiBarra(const QDate& oggi) {
    lblDay->setText(
        NomeGiorno(oggi).left(3) + QLatin1Char(' ') +
        QLocale(QLocale::Italian, QLocale::Italy).toString(oggi, QStringLiteral("dd MMM yyyy")));
}

// The alerts' day follows when it was today: a day the user moved them to
// stays. The home page is rebuilt while shown (its alerts and the backup's
// age), the balance panel's date shown again, and the day column's hint,
// which names today, written again.
void frmMain::NuovoGiorno(const QDate& prima, const QDate& oggi) {
    if (DataAvvisi == prima) DataAvvisi = oggi;
    const TDatiArchivio& d = DatiArchivio();
    if (d.ModoMain == ModoPrincipale::PaginaIniziale) MostraOggiBarra(oggi);
    if (!d.DbArchivio || !d.DbArchivio->IsOpen()) return;
    try {
        AggiornaTotaliDopoLeScritture();
        if (d.ModoMain == ModoPrincipale::Registro &&
            ChiaveColonna(grd->ColonnaAttiva()) == QLatin1String(ChiaviGriglia::Giorno) &&
            NumeroColonna(grd, grd->RigaAttiva(), ChiaviGriglia::Giroconto) == 0)
            MostraHelp();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!NuovoGiorno"));
    }
}
