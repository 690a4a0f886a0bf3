// The register row being edited and the active cell: saving the row when
// another one becomes active, the day caption, the in-grid button and the
// hints, the defaults of the new-transaction line, and the grid's mouse and
// focus events.
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <cmath>

#include "platform/grid/F1Book.h"
#include "platform/grid/TastiVB.h"
#include "platform/win/Interfaccia.h"
#include "register/CelleRegistro.h"
#include "register/CelleRiga.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/GrigliaMese.h"
#include "register/MovimentoSaldato.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "register/StiliRegistro.h"
#include "register/VistaAggiornata.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

// Follows the user through the register grid and keeps the row being edited, the day caption, the
// in-grid button and the hint line in step with the active cell. The grid's signals are connected
// here once, and a change of selection then drives most of the work: the pending row is saved
// first, and only afterwards is the active cell read and the display rebuilt around it.
// RigaInModifica is the shared state, 0 when no row is pending; CambiaRiga sets it and also turns
// the last line into a real row with a fresh one below. Mouse actions are translated into F2 or
// into the Modifica menu.
void frmMain::CollegaGriglia() {
    // Keys reach grd_KeyDown through the key preview only; characters of the
    // open editor too (Form_KeyPress), the others come from the grid.
    connect(grd, &F1Book::KeyPress, this, [this](int& KeyAscii) {
        // While a cell is being edited its characters already arrive through the form, so handling
        // them here too would process each one twice.
        if (bModificaInCorso) return;
        grd_KeyPress(KeyAscii);
        // This grid starts no edit from a dropped character.
        if (KeyAscii == 0) bAnnullaInizioModifica = false;
    });
    // Text and cancel flag are passed on by reference, so what grd_StartEdit does to them reaches
    // the grid. The same holds for EndEdit below.
    connect(grd, &F1Book::StartEdit, this,
            [this](QString& testo, bool& annulla) { grd_StartEdit(testo, annulla); });
    connect(grd, &F1Book::EndEdit, this,
            [this](QString& testo, bool& annulla) { grd_EndEdit(testo, annulla); });
    connect(grd, &F1Book::CancelEdit, this, [this] { grd_CancelEdit(); });
    connect(grd, &F1Book::SelChange, this, [this] { grd_SelChange(); });
    connect(grd, &F1Book::DblClick, this, [this](int r, int c) { grd_DblClick(r, c); });
    connect(grd, &F1Book::ObjClick, this,
            [this](const QString& nome, long id) { grd_ObjClick(nome, id); });
    connect(grd, &F1Book::MouseUp, this,
            [this](int b, int s, long x, long y) { grd_MouseUp(b, s, x, y); });
    connect(grd, &F1Book::GotFocus, this, [this] { grd_GotFocus(); });
    connect(grd, &F1Book::LostFocus, this, [this] { grd_lostfocus(); });
}

// Shows the day of the active row in the caption, or clears it if the row holds no valid day.
// While the home page is shown it returns early and leaves the caption alone.
void AggiornaGiornoBarra() {
    if (!frmMain::Caricata() || DatiArchivio().ModoMain != ModoPrincipale::Registro) return;
    frmMain& f = frmMain::Istanza();
    const double numero = NumeroColonna(f.grd, f.grd->RigaAttiva(), ChiaviGriglia::Giorno);
    const int giorno = GiornoDaNumero(numero);
    // The upper limit depends on the month shown: 31 is refused in April, and 29 in February
    // except in leap years. This keeps the QDate below valid.
    if (numero > 0 && giorno >= 1 &&
        giorno <= UltimoGiornoMese(Mostrato().Mese(), Mostrato().Anno())) {
        const QDate data(Mostrato().Anno(), Mostrato().Mese(), giorno);
        // For 5 March 2024 this joins the first three letters of the weekday's name, "5", the
        // first three of the month's name and "24".
        f.lblDay->setText(NomeGiorno(data).left(3) + QLatin1Char(' ') + QString::number(giorno) +
                          QLatin1Char(' ') + NomeMese(Mostrato().Mese()).left(3) +
                          QLatin1Char(' ') + QString::number(Mostrato().Anno()).right(2));
    } else {
        f.lblDay->clear();
    }
}

void frmMain::grd_SelChange() {
    try {
        // Moving inside the same row saves nothing; the save comes when another row becomes
        // active. It has to come before the reads below, because it can move the active cell.
        if (RigaInModifica != 0 && RigaInModifica != grd->RigaAttiva()) SalvaRec();
        // A save that fails makes its missing cell active.
        int riga = grd->RigaAttiva();
        // Rows beyond the one after the month's last are not to be entered. With NrRigheMese at
        // 20, row 21 is accepted, while row 25 sends the active row back to 21 and the rest is
        // skipped.
        if (riga > NrRigheMese + 1) {
            grd->RigaAttiva(NrRigheMese + 1);
            return;
        }
        const int colonna = grd->ColonnaAttiva();
        const QString chiave = ChiaveColonna(colonna);

        // Done before the transfer test, so that the caption is right for transfer rows too, which
        // return early.
        AggiornaGiornoBarra();

        // Hidden first, so every early return below leaves no button at the former cell.
        grd->OggettoVisibile(IDPulsante, false);
        // A transfer row is selected as a unit and gets its own hint in place of the column's, and
        // no button.
        if (NumeroColonna(grd, riga, ChiaviGriglia::Giroconto) != 0) {
            grd->SelezionaArea(riga, -1, riga, -1);
            lblHelp->setText(
                QStringLiteral("Movimento di giroconto (trasferimento di denaro da o verso altre "
                               "risorse): premere F2 per modificare"));
            return;
        }

        // Left and right edge of the button in column units, where column c runs from c - 1 to c.
        // In column 5 the default is 4.85 to 4.999, the right end of the cell; the day column
        // would use 4.05 to 4.299, an amount 4 to 4.149.
        double da = colonna - 0.15, a = colonna - 0.001;
        if (chiave == QLatin1String(ChiaviGriglia::Giorno)) {
            da = colonna - 0.95;
            a = colonna - 0.701;
        } else if (chiave == QLatin1String(ChiaviGriglia::Entrata) ||
                   chiave == QLatin1String(ChiaviGriglia::Uscita)) {
            da = colonna - 1;
            a = colonna - 0.851;
        } else if (chiave == QLatin1String(ChiaviGriglia::Descrizione)) {
            da = colonna - 0.05;
        }
        // A negative index means the column has no entry in ColonneGriglia, so it is tested before
        // the array is read. The account column gets no button while a single account is shown, as
        // there is nothing to choose.
        const short indice = IndiceDaNumColonna(short(colonna));
        if (indice >= 0 && ColonneGriglia[indice].Showbutton &&
            !(chiave == QLatin1String(ChiaviGriglia::Risorsa) && Mostrato().Risorsa() != 0)) {
            // Rows are measured like columns: row 7 runs from 6 to 7, so the button is as high as
            // its cell.
            grd->PosizionaOggetto(IDPulsante, da, riga - 1, a, riga);
            grd->OggettoVisibile(IDPulsante, true);
        }
        MostraHelp();
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!grd_SelChange"));
    }
}

// Marks the row as pending, so that leaving it saves it. Calling it again for the same row is
// harmless: after the first call the row is no longer the last one, and the defaults are not
// written twice.
void frmMain::CambiaRiga(short riga) {
    RigaInModifica = riga;
    if (riga != grd->UltimaRiga()) return;

    // The new-transaction line: its defaults, and the next line below it.
    TDatiArchivio& d = DatiArchivio();
    ScriviTestoColonna(grd, riga, ChiaviGriglia::Saldo, MarcaSaldato(d.AutoSaldo));
    ColoraRigaSaldata(d.AutoSaldo, riga);
    // An account already in the row is kept. The name, the ID and the currency are written
    // together, since other methods read the ID and not the name.
    if (Mostrato().Risorsa() != 0 &&
        TestoColonna(grd, riga, ChiaviGriglia::Risorsa).trimmed().isEmpty()) {
        ScriviTestoColonna(grd, riga, ChiaviGriglia::Risorsa,
                           LeggiDescID(d.rsRisorse, Mostrato().Risorsa()));
        ScriviNumeroColonna(grd, riga, ChiaviGriglia::RisorsaID, Mostrato().Risorsa());
        ScriviTestoColonna(grd, riga, ChiaviGriglia::Valuta,
                           DescValutaRisorsa(Mostrato().Risorsa()));
        // A number below 1 means the column is not in the grid, and there is no width to adjust.
        const short colonna = NumColonna(ChiaviGriglia::Risorsa);
        if (colonna >= 1) AutoLarghezzaColonnaGrd(grd, colonna);
        ModalitaPredefinita(riga, Mostrato().Risorsa());
    }
    ScriviNuovoMov(false);
    // The two ScriviNuovoMov calls must stay on either side of this increment. If row 21 was the
    // last, the first call runs while 21 still is, the second when 22 has taken its place.
    grd->UltimaRiga(grd->UltimaRiga() + 1);
    ScriviNuovoMov(true);
}

// Chooses the hint from the active column's key. A column without a hint returns early and leaves
// the former text, whereas the account column sets an empty text while one account is shown.
void frmMain::MostraHelp() {
    const QString chiave = ChiaveColonna(grd->ColonnaAttiva());
    const auto elenco = [](const char* cosa) {
        return QStringLiteral("Premere F2 od un tasto alfanumerico per richiamare l'elenco ") +
               QString::fromUtf8(cosa);
    };
    QString testo;
    if (chiave == QLatin1String(ChiaviGriglia::Giorno))
        testo = QStringLiteral(
                    "Digitare il giorno del mese o premere F2 per attivare il "
                    "calendario - Data odierna: ") +
                QLocale().toString(win::Interfaccia::Corrente().Oggi(), QLocale::LongFormat);
    else if (chiave == QLatin1String(ChiaviGriglia::Gruppo))
        testo = elenco("dei gruppi");
    else if (chiave == QLatin1String(ChiaviGriglia::Sottogruppo))
        testo = elenco("dei sottogruppi");
    else if (chiave == QLatin1String(ChiaviGriglia::Risorsa))
        testo = Mostrato().Risorsa() != 0 ? QString() : elenco("delle risorse");
    else if (chiave == QLatin1String(ChiaviGriglia::Valuta))
        testo = QStringLiteral("Valuta associata alla risorsa");
    else if (chiave == QLatin1String(ChiaviGriglia::Entrata) ||
             chiave == QLatin1String(ChiaviGriglia::Uscita))
        testo = QStringLiteral(
            "Digitare l'importo o premere F2 per attivare la calcolatrice o "
            "premere F4 per modificare");
    else if (chiave == QLatin1String(ChiaviGriglia::Saldo))
        testo = QStringLiteral("Premere F2 per invertire lo stato del saldo");
    else if (chiave == QLatin1String(ChiaviGriglia::Destinazione))
        testo = elenco("delle destinazioni");
    else if (chiave == QLatin1String(ChiaviGriglia::Descrizione))
        testo = QStringLiteral(
            "Digitare la descrizione o premere F2 per richiamare l'elenco o "
            "premere F4 per modificare");
    else if (chiave == QLatin1String(ChiaviGriglia::Soggetto))
        testo = elenco("dei soggetti");
    else if (chiave == QLatin1String(ChiaviGriglia::Modalita))
        testo = elenco("delle modalità");
    else if (chiave == QLatin1String(ChiaviGriglia::Rif))
        testo = QStringLiteral("Digitare il riferimento o premere F4 per modificare");
    else if (chiave == QLatin1String(ChiaviGriglia::Check))
        testo = QStringLiteral("Digitare un carattere alfanumerico");
    else
        return;
    lblHelp->setText(testo);
}

// Goes through grd_KeyDown like the key itself, so a double click and F2 cannot drift apart.
void frmMain::grd_DblClick(int, int) {
    int tasto = grid::TastoF2;
    grd_KeyDown(tasto, 0);
}

void frmMain::grd_ObjClick(const QString&, long) {
    int tasto = grid::TastoF2;
    grd_KeyDown(tasto, 0);
}

// Button 2 is the right one. The position comes in twips relative to the grid, and is converted to
// pixels and then to screen coordinates, which popup expects.
void frmMain::grd_MouseUp(int Button, int, long x, long y) {
    if (Button != 2) return;
    mnuModifica->popup(grd->mapToGlobal(QPoint(grd->PixelDaTwips(x), grd->PixelDaTwips(y))));
}

// Focus alone does not enable the edit commands; a cell editor must be open. Losing the focus
// disables them in either case.
void frmMain::grd_GotFocus() {
    if (grd->ModificaInCella()) AbilitaMenuModifica(this, true);
}

void frmMain::grd_lostfocus() { AbilitaMenuModifica(this, false); }
