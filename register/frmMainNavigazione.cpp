// The shown period and account of the main window: caption and account
// list, year combo, month buttons, previous and next month, account combo
// (and the shown account chosen in it again after its list changed).
//
// Changing one of these controls from code raises its handler at once, as a
// click does: bCambioLista (shared) and the one-shot bIgnoraEvento tell the
// handler that the change is not the user's.
#include <QComboBox>
#include <QPushButton>

#include "platform/grid/F1Book.h"
#include "platform/win/TestoSemplice.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/AnniRegistro.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/Liste.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"

namespace {

void FuocoAllaGriglia(frmMain& f) { f.grd->setFocus(); }

}  // namespace

void frmMain::Aggiorna() {
    setWindowTitle(QStringLiteral("Vobra Fintello") + QLatin1Char(' ') + QStringLiteral("5.0") +
                   QStringLiteral(" Rev. ") + QStringLiteral("18") +
                   QStringLiteral(" - Archivio in uso: ") +
                   win::TitoloLetterale(NomeFile(DatiArchivio().NomeArchivio)));
    // Refilling selects an entry as it goes: not a choice of the user. The
    // shown account stays what it was until the next CambiaRisorsa.
    bCambioLista = true;
    CaricaCTR(QStringLiteral("T_RISORSE"), Lista(cboRisorsa), QStringLiteral(" << Tutte >> "),
              QStringLiteral("InUso=-1"));
    Lista(cboRisorsa).setListIndex(0);
    bCambioLista = false;
}

// A change made by code: while a list is refilled, or once after
// bIgnoraEvento was set (the flag is then cleared).
bool frmMain::EventoDaIgnorare() {
    if (bCambioLista) return true;
    if (bIgnoraEvento) {
        bIgnoraEvento = false;
        return true;
    }
    return false;
}

void frmMain::CambiaRisorsa() {
    if (EventoDaIgnorare()) return;
    try {
        SalvaRec();
        if (RigaInModifica != 0) {
            bIgnoraEvento = true;
            SelezionaID(Lista(cboRisorsa), Mostrato().Risorsa());
            if (cboRisorsa->currentIndex() < 0) {
                bIgnoraEvento = true;
                Lista(cboRisorsa).setListIndex(0);
            }
            FuocoAllaGriglia(*this);
            bIgnoraEvento = false;
            return;
        }
        Mostrato().ImpostaRisorsa(LeggiID(Lista(cboRisorsa)));
        FiltraLettura();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!CambiaRisorsa"));
    }
}

bool frmMain::SelezionaRisorsaCorrente() {
    SelezionaID(Lista(cboRisorsa), Mostrato().Risorsa());
    if (cboRisorsa->currentIndex() >= 0) return true;
    bCambioLista = true;
    Lista(cboRisorsa).setListIndex(0);
    bCambioLista = false;
    return false;
}

void frmMain::cboRisorsa_Click() {
    CambiaRisorsa();
    FuocoAllaGriglia(*this);
}

void frmMain::MeseCorrenteBold() {
    for (short i = 1; i <= 12; ++i) {
        QFont f = cmdMese[i]->font();
        f.setBold(i == Mostrato().Mese());
        cmdMese[i]->setFont(f);
    }
}

void frmMain::MostraData(const QDate& data) {
    if (!data.isValid()) throw Errore(6, QStringLiteral("Overflow"));
    bCambioLista = true;
    Mostrato().ImpostaMese(short(data.month()));
    cmdMese[Mostrato().Mese()]->setChecked(true);
    int anno = data.year();
    if (!AnnoNelRegistro(anno)) anno = PrimoAnnoRegistro;
    cboAnno->setCurrentIndex(anno - PrimoAnnoRegistro);
    Mostrato().ImpostaAnno(short(anno));
    bCambioLista = false;
    MeseCorrenteBold();
    CambiaRisorsa();
}

void frmMain::cboAnno_Click() {
    if (EventoDaIgnorare()) return;
    try {
        SalvaRec();
        if (RigaInModifica != 0) {
            bIgnoraEvento = true;
            cboAnno->setCurrentIndex(Mostrato().Anno() - PrimoAnnoRegistro);
            // The same year again raises nothing: the flag is not left set.
            bIgnoraEvento = false;
        } else {
            Mostrato().ImpostaAnno(short(cboAnno->currentText().toInt()));
            MeseCorrenteBold();
            FiltraLettura();
        }
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!cboAnno_Click"));
    }
    // The grid, refused or not: the Modifica menu's commands act on the
    // month shown.
    FuocoAllaGriglia(*this);
}

void frmMain::cmdMese_Click(short indice, bool premuto) {
    if (DatiArchivio().bCaricamentoMese || !premuto || EventoDaIgnorare()) return;
    try {
        SalvaRec();
        if (RigaInModifica != 0) {
            bIgnoraEvento = true;
            cmdMese[Mostrato().Mese()]->setChecked(true);
            bIgnoraEvento = false;
        } else {
            Mostrato().ImpostaMese(indice);
            MeseCorrenteBold();
            FiltraLettura();
        }
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!cmdMese_Click"));
    }
    FuocoAllaGriglia(*this);
}

void frmMain::cmdMese_MouseUp() { FuocoAllaGriglia(*this); }

// One month back (passo -1) or forward (+1). Past January or December the
// year changes with it; at the ends of the year list the month wraps round
// within the same year.
void frmMain::SpostaMese(short passo, const QString& origine) {
    if (DatiArchivio().bCaricamentoMese) return;
    try {
        SalvaRec();
        if (RigaInModifica != 0) {
            FuocoAllaGriglia(*this);
            return;
        }
        const short ultimo = passo < 0 ? 1 : 12;
        if (Mostrato().Mese() == ultimo) {
            const short primo = 13 - ultimo;
            bIgnoraEvento = true;
            cmdMese[primo]->setChecked(true);
            bIgnoraEvento = false;
            Mostrato().ImpostaMese(primo);
            const int anno = Mostrato().Anno() + passo;
            if (passo < 0 ? anno >= PrimoAnnoRegistro : anno <= UltimoAnnoRegistro) {
                cboAnno->setCurrentIndex(anno - PrimoAnnoRegistro);
            } else {
                MeseCorrenteBold();
                FiltraLettura();
            }
        } else {
            cmdMese[Mostrato().Mese() + passo]->setChecked(true);
        }
    } catch (...) {
        GestioneErrore(origine);
    }
    FuocoAllaGriglia(*this);
}

void frmMain::cmdPrecMese_Click() { SpostaMese(-1, QStringLiteral("frmMain!cmdPrecMese_Click")); }

void frmMain::cmdProssMese_Click() { SpostaMese(1, QStringLiteral("frmMain!cmdProssMese_Click")); }
