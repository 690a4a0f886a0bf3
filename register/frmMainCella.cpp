// Editing one register cell in place: which cells may be typed into, and the
// check and cleaning of the typed text when the edit ends.
#include <QLabel>
#include <cmath>

#include "platform/grid/F1Book.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/Numeri.h"
#include "register/CelleRegistro.h"
#include "register/CelleRiga.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/MostraStop.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Importi.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

bool Importo(const QString& chiave) {
    return chiave == QLatin1String(ChiaviGriglia::Entrata) ||
           chiave == QLatin1String(ChiaviGriglia::Uscita);
}

// The category's type of the row, 2 (both) without one.
short TipoRiga(F1Book* grd, int riga) {
    return TipoGruppo(qint32(NumeroColonna(grd, riga, ChiaviGriglia::GruppoID)));
}

}  // namespace

void frmMain::grd_StartEdit(QString&, bool& Cancel) {
    if (bAnnullaInizioModifica) {
        bAnnullaInizioModifica = false;
        Cancel = true;
        return;
    }
    const int riga = grd->RigaAttiva(), colonna = grd->ColonnaAttiva();
    const short indice = IndiceDaNumColonna(short(colonna));
    if (indice < 0 || !ColonneGriglia[indice].editallowed) {
        Cancel = true;
        return;
    }
    const QString chiave = ColonneGriglia[indice].name.toUpper();
    static const QStringList modificabili{ChiaviGriglia::Entrata,     ChiaviGriglia::Uscita,
                                          ChiaviGriglia::Descrizione, ChiaviGriglia::Check,
                                          ChiaviGriglia::Giorno,      ChiaviGriglia::Rif};
    bool rifiuta = !modificabili.contains(chiave);
    QString motivo;
    if (!rifiuta) {
        lblHelp->setText(QStringLiteral("Premi ESC per annullare le modifiche"));
        if (Importo(chiave)) {
            // Only the amount the category's type allows; what is typed into
            // the other is refused with the bubble saying where it goes.
            const short tipo = TipoRiga(grd, riga);
            rifiuta = tipo == 0   ? chiave == QLatin1String(ChiaviGriglia::Uscita)
                      : tipo == 1 ? chiave == QLatin1String(ChiaviGriglia::Entrata)
                                  : tipo != 2;
            if (tipo == 0)
                motivo = QStringLiteral("Movimento di entrata: digitare l'importo in Entrate");
            else if (tipo == 1)
                motivo = QStringLiteral("Movimento di uscita: digitare l'importo in Uscite");
        }
    }
    if (rifiuta) {
        Cancel = true;
        win::Interfaccia::Corrente().Beep();
        if (!motivo.isEmpty()) MostraStop(true, motivo);
        return;
    }
    CambiaRiga(short(riga));
    bModificaInCorso = true;
}

void frmMain::grd_EndEdit(QString& EditString, bool& Cancel) {
    MostraHelp();
    const int colonna = grd->ColonnaAttiva();
    const QString chiave = ChiaveColonna(colonna);
    QString margine = QStringLiteral("++");
    bool rifiuta = false;
    if (!EditString.trimmed().isEmpty()) {
        if (chiave == QLatin1String(ChiaviGriglia::Giorno)) {
            double giorno = 0;
            const bool numero = win::TestoNumerico(EditString, &giorno);
            if (!numero || giorno != std::floor(giorno) || giorno < 1 ||
                giorno > UltimoGiornoMese(Mostrato().Mese(), Mostrato().Anno())) {
                Avviso(QStringLiteral("Numero giorno non valido!"));
                rifiuta = true;
            }
        } else if (chiave == QLatin1String(ChiaviGriglia::Descrizione) ||
                   chiave == QLatin1String(ChiaviGriglia::Check) ||
                   chiave == QLatin1String(ChiaviGriglia::Rif)) {
            const int massimo = chiave == QLatin1String(ChiaviGriglia::Descrizione) ? 80
                                : chiave == QLatin1String(ChiaviGriglia::Check)     ? 1
                                                                                    : 30;
            // A one-line cell: a TAB or a line's end (a block of a spreadsheet's
            // cells pasted) becomes a blank.
            QString testo = EditString.left(massimo);
            for (QChar& c : testo)
                if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
            // A date or a number stays a text. A description or reference is
            // asked as it is kept: digits beyond the cut make no number of
            // the whole text, but the cut text is one.
            const bool marca = chiave == QLatin1String(ChiaviGriglia::Check)
                                   ? DataDaTesto(EditString).isValid()
                                   : DataDaTesto(testo).isValid() || win::TestoNumerico(testo);
            EditString = marca ? (QStringLiteral("* ") + testo).left(massimo) : testo;
        } else if (Importo(chiave)) {
            const short decimali = short(DatiArchivio().NumDecimali);
            margine = QString(decimali + 1, QChar('8'));
            // "1.234,56" typed arrives as "1,234,56": no number, and no amount
            // is stored for it; nor for one beyond the amounts' range, nor for
            // "1.234" (1,234) with more decimals than the archive keeps.
            double importo = 0;
            if (!ImportoCellaDigitato(grd, EditString, &importo)) {
                Avviso(QStringLiteral("Importo non valido!"));
                rifiuta = true;
            } else if (importo < 0) {  // a pasted sign
                Avviso(QStringLiteral("L'importo non può essere negativo!"));
                rifiuta = true;
            } else {
                EditString = grid::NumeroGenerale(importo);
            }
        }
    }
    if (!rifiuta) {
        // The column fits the text with its slack; the grid then keeps the text.
        grd->TestoCella(grd->RigaAttiva(), colonna, EditString + margine);
        AutoLarghezzaColonnaGrd(grd, short(colonna));
    }
    Cancel = rifiuta;
    bModificaInCorso = rifiuta;
}

void frmMain::grd_CancelEdit() {
    bModificaInCorso = false;
    MostraHelp();
}
