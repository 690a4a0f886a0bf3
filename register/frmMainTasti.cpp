// The register grid's keys and characters: what every key does in every
// column, the character filters, Enter, the letters that open a pick list,
// the check-mark column, Delete, and the transfer rows.
#include <QAction>
#include <QFrame>

#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/CelleRegistro.h"
#include "register/CelleRiga.h"
#include "register/ColonneGriglia.h"
#include "register/GrigliaMese.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/PosizioneForm.h"
#include "startup/TotaliCorrenti.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

constexpr int kTab = 9;
constexpr int kInvio = 13;
constexpr int kEsc = 27;
constexpr int kDestra = 39;
constexpr int kCanc = 46;
constexpr int kF2 = 113;
constexpr int kF4 = 115;

bool Cifra(int c) { return c >= '0' && c <= '9'; }

}  // namespace

void frmMain::grd_KeyDown(int& KeyCode, int Shift) {
    try {
        const int riga = grd->RigaAttiva(), colonna = grd->ColonnaAttiva();
        const short indice = IndiceDaNumColonna(short(colonna));
        const ColonnaGriglia* descrittore = indice >= 0 ? &ColonneGriglia[indice] : nullptr;
        const QString chiave = ChiaveColonna(colonna);

        if (picStop->isVisible()) MostraStop(false, QString());
        if (!grd->ModificaInCella()) {
            KeyCode = 0;
            return;
        }
        if (KeyCode == kEsc && !bModificaInCorso) {
            KeyCode = 0;
            return;
        }

        // Transfer legs change only in the transfer editor.
        const qint32 giroconto =
            qint32(std::llround(NumeroColonna(grd, riga, QStringLiteral("GIROCONTO"))));
        if (giroconto != 0) {
            if (KeyCode == kF2 || KeyCode == kF4) {
                ApriGiroconto(giroconto);
                KeyCode = 0;
                return;
            }
            if (KeyCode != kInvio && KeyCode != kTab && (KeyCode < 33 || KeyCode > 40)) {
                KeyCode = 0;
                return;
            }
        }

        if (descrittore && descrittore->editallowed) {
            if (KeyCode == kEsc) {
                grd->AnnullaModifica();
                return;
            }
            if (KeyCode == kF4) {
                grd->IniziaModifica(false, true, false);
                return;
            }
        }

        switch (KeyCode) {
            case kEsc:
                KeyCode = 0;
                break;
            case kTab:
            case kDestra:
                if (chiave == QLatin1String("RISORSA")) {
                    const short tipo =
                        TipoGruppo(qint32(NumeroColonna(grd, riga, QStringLiteral("GRUPPOID"))));
                    const short destinazione = NumColonna(tipo == 1 ? QStringLiteral("USCITA")
                                                                    : QStringLiteral("ENTRATA"));
                    if (destinazione >= 1) grd->ColonnaAttiva(destinazione);
                    KeyCode = 0;
                }
                break;
            case kCanc:
                if (Shift == 1 || bModificaInCorso) break;
                KeyCode = 0;
                // Whole rows selected (a row heading clicked): the rows are
                // deleted after the question, as Shift+Delete does, never
                // the row's first visible cell emptied.
                if (grd->LeggiStatoSelezione().area.righeIntere()) {
                    QAction* elimina = findChild<QAction*>(QStringLiteral("mnuElimina"));
                    if (elimina && elimina->isEnabled()) elimina->trigger();
                    break;
                }
                CancellaCella(riga, colonna);
                CambiaRiga(short(riga));
                AutoLarghezzaColonnaGrd(grd, short(colonna));
                break;
            case kF2:
                TastoF2();
                KeyCode = 0;
                break;
            default:
                break;
        }
    } catch (...) {
        KeyCode = 0;
        GestioneErrore(objectName() + QStringLiteral("!grd_KeyDown"));
    }
}

void frmMain::CancellaCella(int riga, int colonna) {
    const short indice = IndiceDaNumColonna(short(colonna));
    if (indice < 0) return;
    const ColonnaGriglia& c = ColonneGriglia[indice];
    const QString chiave = c.name.toUpper();
    const QString tipo = c.type.toUpper();
    if (tipo == QLatin1String("NUM")) {
        grd->NumeroCella(riga, colonna, 0);
    } else if (tipo != QLatin1String("TAB")) {
        grd->TestoCella(riga, colonna, QString());
        if (chiave == QLatin1String("SALDO")) ColoraRigaSaldata(false, riga);
    } else if (chiave != QLatin1String("VALUTA")) {
        grd->TestoCella(riga, colonna, QString());
        ScriviNumeroColonna(grd, riga, chiave + QStringLiteral("ID"), 0);
        if (chiave == QLatin1String("RISORSA"))
            ScriviTestoColonna(grd, riga, QStringLiteral("VALUTA"), QString());
    }
}

void frmMain::ApriGiroconto(qint32 giroconto) {
    // Until the transfer editor exists a transfer row cannot be opened.
    if (!aperture::frmGirocontiEdit.Disponibile()) return;
    aperture::frmGirocontiEdit(giroconto);
    RiattivaForm(this);
    if (DatiArchivio().bMovModificati) {
        FiltraLettura();
        TrovaValoreColonna(double(giroconto), NumColonna(QStringLiteral("GIROCONTO")), true);
    }
}

void frmMain::grd_KeyPress(int& KeyAscii) {
    const int riga = grd->RigaAttiva(), colonna = grd->ColonnaAttiva();
    const QString chiave = ChiaveColonna(colonna);
    const short indice = IndiceDaNumColonna(short(colonna));
    const bool tab = indice >= 0 && ColonneGriglia[indice].type.compare(QLatin1String("TAB"),
                                                                        Qt::CaseInsensitive) == 0;

    if (chiave == QLatin1String("ENTRATA") || chiave == QLatin1String("USCITA")) {
        // No sign can be typed.
        if (KeyAscii == '.' || KeyAscii == ',') KeyAscii = SeparatoreDecimale.unicode();
        if (KeyAscii != SeparatoreDecimale.unicode() && !Cifra(KeyAscii) && KeyAscii != 8 &&
            KeyAscii != kInvio)
            KeyAscii = 0;
    }
    if (chiave == QLatin1String("GIORNO") && !Cifra(KeyAscii) && KeyAscii != 8 &&
        KeyAscii != kInvio)
        KeyAscii = 0;
    if (KeyAscii == 0) return;

    if (KeyAscii == kInvio) {
        bAnnullaInizioModifica = true;
        KeyAscii = 0;
        // A refused text keeps its editor, and the row.
        if (grd->InModifica() && !grd->TerminaModifica()) return;
        grd->ColonnaAttiva(1);
        grd->RigaAttiva(grd->RigaAttiva() + 1);
        grd->PrimaColonnaVisibile(1);
        return;
    }

    if (tab && KeyAscii >= 32) {
        TastoRicerca = KeyAscii;
        KeyAscii = 0;
        bAnnullaInizioModifica = true;
        int f2 = kF2;
        grd_KeyDown(f2, 0);
        return;
    }

    if (chiave == QLatin1String("CHECK") && KeyAscii >= 32 && KeyAscii != '=') {
        grd->TestoCella(riga, colonna,
                        KeyAscii == ' ' ? QString() : QString(QChar(char16_t(KeyAscii))));
        CambiaRiga(short(riga));
        AutoLarghezzaColonnaGrd(grd, short(colonna));
    }
}
