// The register grid's keys and characters: what every key does in every
// column, the character filters, Enter, the letters that open a pick list,
// the check-mark column, Delete, and the transfer rows.
#include <QAction>
#include <QFrame>

#include "platform/grid/F1Book.h"
#include "platform/grid/TastiVB.h"
#include "register/Aperture.h"
#include "register/CelleRegistro.h"
#include "register/CelleRiga.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/Comandi.h"
#include "register/GrigliaMese.h"
#include "register/StiliRegistro.h"
#include "register/TrovaValoreColonna.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/PosizioneForm.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"

namespace {

bool Cifra(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// Runs as a chain of guards that may swallow a key before the switch handles what is left. KeyCode
// is a reference: setting it to 0 eats the key, while leaving it unchanged passes it on.
// grd_KeyPress also calls this method with a made-up F2, so the guards apply to that route too.
void frmMain::grd_KeyDown(int& KeyCode, int Shift) {
    try {
        const int riga = grd->RigaAttiva(), colonna = grd->ColonnaAttiva();
        const short indice = IndiceDaNumColonna(short(colonna));
        // Stays null for a column without an entry in ColonneGriglia, so it must be tested before
        // use, as the editallowed check below does.
        const ColonnaGriglia* descrittore = indice >= 0 ? &ColonneGriglia[indice] : nullptr;
        const QString chiave = ChiaveColonna(colonna);

        if (picStop->isVisible()) NascondiBollaStop();
        // With in-cell editing switched off, all keys stop here, including navigation, paste and
        // Delete.
        if (!grd->ModificaInCella()) {
            KeyCode = 0;
            return;
        }
        if (KeyCode == grid::TastoEsc && !bModificaInCorso) {
            KeyCode = 0;
            return;
        }
        // A paste on the grid, not inside a cell, that reaches it while
        // "Incolla e accoda" is off: the clipboard holds no copied rows, and
        // the paste says so (a block of a spreadsheet's cells, say).
        const bool incolla = (KeyCode == Qt::Key_V && Shift == 2) ||
                             (KeyCode == grid::TastoIns && Shift == 1);
        if (incolla && !grd->InModifica()) {
            KeyCode = 0;
            comandi::Esegui(QStringLiteral("mnuModificaIncolla"));
            return;
        }

        // Transfer legs change only in the transfer editor.
        const qint32 giroconto =
            qint32(std::llround(NumeroColonna(grd, riga, ChiaviGriglia::Giroconto)));
        // A non-zero transfer number marks the row as a transfer leg. F2 and F4 open its editor
        // instead of acting on the cell.
        if (giroconto != 0) {
            if (KeyCode == grid::TastoF2 || KeyCode == grid::TastoF4) {
                ApriGiroconto(giroconto);
                KeyCode = 0;
                return;
            }
            // Enter, Tab and the codes 33 to 40 (Page Up, Page Down, End, Home and the arrows) go
            // on, so the user can still move off a transfer row. Other keys are eaten, Delete
            // among them, so the Delete case below is not reached for a leg.
            if (KeyCode != grid::TastoInvio && KeyCode != grid::TastoTab &&
                (KeyCode < 33 || KeyCode > 40)) {
                KeyCode = 0;
                return;
            }
        }

        // Esc and F4 return with KeyCode unchanged here. The Esc case in the switch therefore
        // serves only columns that have no descriptor or are not editable.
        if (descrittore && descrittore->editallowed) {
            if (KeyCode == grid::TastoEsc) {
                grd->AnnullaModifica();
                return;
            }
            if (KeyCode == grid::TastoF4) {
                grd->IniziaModifica();
                return;
            }
        }

        switch (KeyCode) {
            case grid::TastoEsc:
                KeyCode = 0;
                break;
            case grid::TastoTab:
            case grid::TastoDestra:
                // Leaving the account column skips straight to the amount column that suits the
                // row's group: Uscita for group type 1, Entrata for any other type. If that column
                // has no valid number the active cell stays put, but the key is eaten all the
                // same.
                if (chiave == QLatin1String(ChiaviGriglia::Risorsa)) {
                    const short tipo =
                        TipoGruppo(qint32(NumeroColonna(grd, riga, ChiaviGriglia::GruppoID)));
                    const short destinazione =
                        NumColonna(tipo == 1 ? ChiaviGriglia::Uscita : ChiaviGriglia::Entrata);
                    if (destinazione >= 1) grd->ColonnaAttiva(destinazione);
                    KeyCode = 0;
                }
                break;
            case grid::TastoCanc:
                // Shift+Delete and a Delete pressed during an edit leave with KeyCode intact, so
                // neither clears the cell here.
                if (Shift == 1 || bModificaInCorso) break;
                KeyCode = 0;
                // Whole rows selected (a row heading clicked): the rows are
                // deleted after the question, as Shift+Delete does, never
                // the row's first visible cell emptied.
                if (grd->LeggiStatoSelezione().area.righeIntere()) {
                    // Going through the action rather than calling the deletion directly keeps the
                    // menu's enabled state in force: a disabled mnuElimina deletes nothing.
                    QAction* elimina = findChild<QAction*>(QStringLiteral("mnuElimina"));
                    if (elimina && elimina->isEnabled()) elimina->trigger();
                    break;
                }
                // The cell is emptied first, so that CambiaRiga and the column width both work on
                // the new content.
                CancellaCella(riga, colonna);
                CambiaRiga(short(riga));
                AutoLarghezzaColonnaGrd(grd, short(colonna));
                break;
            case grid::TastoF2:
                TastoF2();
                KeyCode = 0;
                break;
            default:
                break;
        }
    } catch (...) {
        // After an error the key is dropped, so the grid does not act on a key whose handling
        // stopped halfway.
        KeyCode = 0;
        GestioneErrore(objectName() + QStringLiteral("!grd_KeyDown"));
    }
}

// Empties one cell according to its column type: NUM gets 0, TAB loses both its text and the ID
// behind it, and other types lose their text. A column missing from ColonneGriglia is left alone.
// It changes only the sheet; the caller follows with CambiaRiga.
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
        // Clearing the settled mark also takes the settled colouring off the row, which would
        // otherwise still look settled.
        if (chiave == QLatin1String(ChiaviGriglia::Saldo)) ColoraRigaSaldata(false, riga);
    } else if (chiave != QLatin1String(ChiaviGriglia::Valuta)) {
        // Valuta is kept out of this branch because it goes with the account: Delete on it changes
        // nothing, and it is emptied only when Risorsa is.
        grd->TestoCella(riga, colonna, QString());
        // The hidden ID column is found by name, the key plus "ID", so a TAB column with key X
        // needs a companion XID. Clearing the text alone would leave the row still pointing at the
        // old entry.
        ScriviNumeroColonna(grd, riga, chiave + QStringLiteral("ID"), 0);
        if (chiave == QLatin1String(ChiaviGriglia::Risorsa))
            ScriviTestoColonna(grd, riga, ChiaviGriglia::Valuta, QString());
    }
}

void frmMain::ApriGiroconto(qint32 giroconto) {
    // Until the transfer editor exists a transfer row cannot be opened.
    if (!aperture::frmGirocontiEdit.Disponibile()) return;
    aperture::frmGirocontiEdit(giroconto);
    RiattivaForm(this);
    // Only a real change costs a reload. The reload can move rows, so the leg is looked up again
    // by its transfer number rather than by its former row.
    if (DatiArchivio().bMovModificati) {
        FiltraLettura();
        TrovaValoreColonna(double(giroconto), NumColonna(ChiaviGriglia::Giroconto), true);
    }
}

// Filters first, then acts: the amount and day filters may zero the character, and only a
// surviving one reaches Enter, the pick lists or the check column.
void frmMain::grd_KeyPress(int& KeyAscii) {
    const int riga = grd->RigaAttiva(), colonna = grd->ColonnaAttiva();
    const QString chiave = ChiaveColonna(colonna);
    const short indice = IndiceDaNumColonna(short(colonna));
    const bool tab = indice >= 0 && ColonneGriglia[indice].type.compare(QLatin1String("TAB"),
                                                                        Qt::CaseInsensitive) == 0;

    // Both decimal keys give the locale's separator, so with a decimal comma typing 12.5 enters
    // 12,5. Code 8 is Backspace, which must pass or typing could not be corrected.
    if (chiave == QLatin1String(ChiaviGriglia::Entrata) ||
        chiave == QLatin1String(ChiaviGriglia::Uscita)) {
        // No sign can be typed.
        if (KeyAscii == '.' || KeyAscii == ',') KeyAscii = SeparatoreDecimale.unicode();
        if (KeyAscii != SeparatoreDecimale.unicode() && !Cifra(KeyAscii) && KeyAscii != 8 &&
            KeyAscii != grid::TastoInvio)
            KeyAscii = 0;
    }
    if (chiave == QLatin1String(ChiaviGriglia::Giorno) && !Cifra(KeyAscii) && KeyAscii != 8 &&
        KeyAscii != grid::TastoInvio)
        KeyAscii = 0;
    if (KeyAscii == 0) return;

    if (KeyAscii == grid::TastoInvio) {
        bAnnullaInizioModifica = true;
        KeyAscii = 0;
        // A refused text keeps its editor, and the row.
        if (grd->InModifica() && !grd->TerminaModifica()) return;
        // Enter works like a carriage return: from any column of row 7 it goes to column 1 of row
        // 8 and scrolls the first column back into view.
        grd->ColonnaAttiva(1);
        grd->RigaAttiva(grd->RigaAttiva() + 1);
        grd->PrimaColonnaVisibile(1);
        return;
    }

    // A printable character in a pick-list column is not typed into the cell. It is kept in
    // TastoRicerca, which must be set before the list is opened through the F2 path.
    if (tab && KeyAscii >= 32) {
        TastoRicerca = KeyAscii;
        KeyAscii = 0;
        bAnnullaInizioModifica = true;
        // A separate variable is needed because grd_KeyDown takes the key by reference and zeroes
        // it. On a transfer row this same call opens the transfer editor instead of a list.
        int f2 = grid::TastoF2;
        grd_KeyDown(f2, 0);
        return;
    }

    // The character replaces the whole content instead of being added to it: x over an old mark
    // leaves just x, and a space empties the cell. The equals sign is not written here.
    if (chiave == QLatin1String(ChiaviGriglia::Check) && KeyAscii >= 32 && KeyAscii != '=') {
        grd->TestoCella(riga, colonna,
                        KeyAscii == ' ' ? QString() : QString(QChar(char16_t(KeyAscii))));
        CambiaRiga(short(riga));
        AutoLarghezzaColonnaGrd(grd, short(colonna));
    }
}
