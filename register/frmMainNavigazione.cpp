// The shown period and account of the main window: caption and account
// list, year combo, month buttons, previous and next month, account combo.
//
// Changing one of these controls from code raises its handler at once, as a
// click does: bCambioLista (shared) and the one-shot bIgnoraEvento tell the
// handler that the change is not the user's.
#include <QComboBox>
#include <QPushButton>

#include "platform/grid/F1Book.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "register/modMov.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/Liste.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"

namespace {

constexpr short kPrimoAnno = 1980;
constexpr short kUltimoAnno = 2030;

void FuocoAllaGriglia(frmMain& f) { f.grd->setFocus(); }

}  // namespace

void frmMain::Aggiorna() {
    setWindowTitle(QStringLiteral("Vobra Fintello") + QLatin1Char(' ') + QStringLiteral("5.0") +
                   QStringLiteral(" Rev. ") + QStringLiteral("18") +
                   QStringLiteral(" - Archivio in uso: ") + NomeFile(DatiArchivio().NomeArchivio));
    // Refilling selects an entry as it goes: not a choice of the user. The
    // shown account stays what it was until the next CambiaRisorsa.
    bCambioLista = true;
    CaricaCTR(QStringLiteral("T_RISORSE"), Lista(cboRisorsa), QStringLiteral(" << Tutte >> "),
              QStringLiteral("InUso=-1"));
    Lista(cboRisorsa).setListIndex(0);
    bCambioLista = false;
}

void frmMain::CambiaRisorsa() {
    if (bCambioLista) return;
    if (bIgnoraEvento) {
        bIgnoraEvento = false;
        return;
    }
    try {
        SalvaRec();
        if (RigaInModifica != 0) {
            bIgnoraEvento = true;
            SelezionaID(Lista(cboRisorsa), RisorsaCorrente);
            if (cboRisorsa->currentIndex() < 0) {
                bIgnoraEvento = true;
                Lista(cboRisorsa).setListIndex(0);
            }
            FuocoAllaGriglia(*this);
            bIgnoraEvento = false;
            return;
        }
        RisorsaCorrente = LeggiID(Lista(cboRisorsa));
        FiltraLettura();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!CambiaRisorsa"));
    }
}

void frmMain::cboRisorsa_Click() {
    CambiaRisorsa();
    FuocoAllaGriglia(*this);
}

void frmMain::MeseCorrenteBold() {
    for (short i = 1; i <= 12; ++i) {
        QFont f = cmdMese[i]->font();
        f.setBold(i == MeseCorrente);
        cmdMese[i]->setFont(f);
    }
}

void frmMain::MostraData(const QDate& data) {
    if (!data.isValid()) throw Errore(6, QStringLiteral("Overflow"));
    bCambioLista = true;
    MeseCorrente = short(data.month());
    cmdMese[MeseCorrente]->setChecked(true);
    int anno = data.year();
    if (anno < kPrimoAnno || anno > kUltimoAnno) anno = kPrimoAnno;
    cboAnno->setCurrentIndex(anno - kPrimoAnno);
    AnnoCorrente = short(anno);
    bCambioLista = false;
    MeseCorrenteBold();
    CambiaRisorsa();
}

void frmMain::cboAnno_Click() {
    if (bCambioLista) return;
    if (bIgnoraEvento) {
        bIgnoraEvento = false;
        return;
    }
    try {
        SalvaRec();
        if (RigaInModifica != 0) {
            bIgnoraEvento = true;
            cboAnno->setCurrentIndex(AnnoCorrente - kPrimoAnno);
            // The same year again raises nothing: the flag is not left set.
            bIgnoraEvento = false;
            FuocoAllaGriglia(*this);
            return;
        }
        AnnoCorrente = short(cboAnno->currentText().toInt());
        MeseCorrenteBold();
        FiltraLettura();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!cboAnno_Click"));
    }
}

void frmMain::cmdMese_Click(short indice, bool premuto) {
    if (DatiArchivio().bCaricamentoMese || !premuto || bCambioLista) return;
    if (bIgnoraEvento) {
        bIgnoraEvento = false;
        return;
    }
    try {
        SalvaRec();
        if (RigaInModifica != 0) {
            bIgnoraEvento = true;
            cmdMese[MeseCorrente]->setChecked(true);
            bIgnoraEvento = false;
            FuocoAllaGriglia(*this);
            return;
        }
        MeseCorrente = indice;
        MeseCorrenteBold();
        FiltraLettura();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!cmdMese_Click"));
    }
}

void frmMain::cmdPrecMese_Click() {
    if (DatiArchivio().bCaricamentoMese) return;
    try {
        SalvaRec();
        if (RigaInModifica != 0) {
            FuocoAllaGriglia(*this);
            return;
        }
        if (MeseCorrente == 1) {
            bIgnoraEvento = true;
            cmdMese[12]->setChecked(true);
            bIgnoraEvento = false;
            MeseCorrente = 12;
            if (AnnoCorrente - 1 >= kPrimoAnno) {
                cboAnno->setCurrentIndex(AnnoCorrente - 1 - kPrimoAnno);
            } else {
                // From January 1980: December of the same year.
                MeseCorrenteBold();
                FiltraLettura();
            }
        } else {
            cmdMese[MeseCorrente - 1]->setChecked(true);
        }
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!cmdPrecMese_Click"));
    }
    FuocoAllaGriglia(*this);
}

void frmMain::cmdProssMese_Click() {
    if (DatiArchivio().bCaricamentoMese) return;
    try {
        SalvaRec();
        if (RigaInModifica != 0) {
            FuocoAllaGriglia(*this);
            return;
        }
        if (MeseCorrente == 12) {
            bIgnoraEvento = true;
            cmdMese[1]->setChecked(true);
            bIgnoraEvento = false;
            MeseCorrente = 1;
            if (AnnoCorrente + 1 <= kUltimoAnno) {
                cboAnno->setCurrentIndex(AnnoCorrente + 1 - kPrimoAnno);
            } else {
                // From December 2030: January of the same year.
                MeseCorrenteBold();
                FiltraLettura();
            }
        } else {
            cmdMese[MeseCorrente + 1]->setChecked(true);
        }
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!cmdProssMese_Click"));
    }
    FuocoAllaGriglia(*this);
}
