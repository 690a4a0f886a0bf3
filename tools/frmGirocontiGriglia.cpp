// The transfer register's grid: the month's transfers written two rows each,
// their colours, and the selection that always takes a whole transfer.
#include <QComboBox>
#include <QPushButton>

#include "platform/grid/F1Book.h"
#include "register/MovimentoSaldato.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "tools/frmGiroconti.h"

namespace {

constexpr long kNero = 0;
// Colours are packed as red + green * 256 + blue * 65536. 100 in each channel gives this grey, and
// 255 alone is pure red.
constexpr long kGrigio = 100 + 100 * 256 + 100 * 65536;
constexpr long kRosso = 255;

// The guard of the grid's selection events while it is being rewritten.
struct Guardia {
    // The flag is lowered on every way out, exceptions included. It is set to false and not to its
    // earlier value, so guards must not be nested: CaricaGiroconti ends its own block before
    // TB2Grd raises the flag again.
    bool& b;
    explicit Guardia(bool& flag) : b(flag) { b = true; }
    ~Guardia() { b = false; }
};

}  // namespace

// Rebuilds the grid for the year and month chosen in the two lists. The argument is not used.
void frmGiroconti::CaricaGiroconti(qint32) {
    try {
        {
            Guardia g(caricamento_);
            grd->SelezionaArea(-1, -1, -1, -1);
            grd->CancellaArea(F1Book::Cancellazione::Tutto);
            grd->ColoreCarattere(kNero);
            grd->UltimaRiga(2);
            grd->setVisible(false);
        }
        const int anno = cboAnno->currentText().toInt();
        // The list counts from 0 and QDate from 1: index 0 is January.
        const int mese = cboMese->currentIndex() + 1;
        // The month ends before the next one's 1st: its last day whole.
        const QDate dal(anno, mese, 1);
        // For December 2023 the range runs from 1 December 2023 up to, but without, 1 January
        // 2024, so addMonths also carries the year over.
        jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT Giroconto FROM Q_Giroconti WHERE dtA>=? AND dtA<?"),
            jet::dbOpenSnapshot, {dal, dal.addMonths(1)});
        int n = 0;
        // Positions count from 1: the first transfer fills rows 1 and 2, the second rows 3 and 4.
        for (; !rs->Eof(); rs->MoveNext())
            TB2Grd(NzNum(rs->Fields(0).Value()).toInt(), ++n);
        rs->Close();
        grd->PrimaRigaVisibile(1);
        grd->SelezionaArea(1, 1, 1, 1);
        // A month without transfers leaves the grid hidden and the three buttons disabled, so they
        // cannot act on an empty selection.
        const bool pieno = n > 0;
        grd->setVisible(pieno);
        cmdModifica->setEnabled(pieno);
        cmdCancella->setEnabled(pieno);
        cmdStampe->setEnabled(pieno);
        // Called directly, so the button object is placed even when the selection above raised no
        // event.
        if (pieno) grd_SelChange();
        DimensionaGrigliaGiroconti();
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!CaricaGiroconti"));
    }
}

// Fits the text columns 2 to 7. Columns 8 to 12 hold the ids TB2Grd stores and are left out.
void frmGiroconti::DimensionaGrigliaGiroconti() { grd->AdattaColonne(-1, 2, -1, 7, false); }

// Writes one transfer into its pair of rows. The pair is cleared first, so a transfer can also be
// rewritten in place.
void frmGiroconti::TB2Grd(qint32 numero, int posizione) {
    Guardia g(caricamento_);
    // Position 3 gives r = 5, so the transfer takes rows 5 and 6.
    const int r = 2 * posizione - 1;
    if (grd->UltimaRiga() < r + 1) grd->UltimaRiga(r + 1);
    grd->SelezionaArea(r, -1, r + 1, -1);
    grd->CancellaArea(F1Book::Cancellazione::Tutto);

    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT sal, Usc, Ent, dtA, Desc, [check], MovID, risorsa, modalita, "
                       "Valuta FROM Q_Mov WHERE Giroconto=?"),
        jet::dbOpenSnapshot, {numero});
    int versamenti = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const bool saldato = MovimentoSaldato(rs->Fields("sal").Value());
        GrdColor(saldato, r);
        if (!saldato) grd->TestoCella(r + 1, 2, QStringLiteral("non saldato"));
        const QString valuta = NzStr(rs->Fields("Valuta").Value()) + ' ';
        const double uscita = NzNum(rs->Fields("Usc").Value()).toDouble();
        // A positive Usc is the withdrawal and goes to column 3; any other row is treated as a
        // deposit.
        if (uscita > 0) {
            grd->TestoCella(r, 2, NzStr(rs->Fields("dtA").Value()));
            grd->TestoCella(r, 3, NzStr(rs->Fields("risorsa").Value()));
            grd->TestoCella(r + 1, 3, valuta + FormattaNumero(uscita));
            grd->TestoCella(r, 7, NzStr(rs->Fields("Desc").Value()));
            QString note;
            const QString modalita = NzStr(rs->Fields("modalita").Value());
            const QString check = NzStr(rs->Fields("check").Value());
            if (!modalita.isEmpty()) note = QStringLiteral("Modalità: ") + modalita + "   ";
            if (!check.isEmpty()) note += QStringLiteral("Contr.: ") + check;
            grd->TestoCella(r + 1, 7, note);
            // The ids travel with the row: column 8 has the withdrawal's MovID, 9 to 11 those of
            // the deposits, 12 the transfer number.
            grd->NumeroCella(r, 8, NzNum(rs->Fields("MovID").Value()).toDouble());
            grd->NumeroCella(r, 12, numero);
        } else if (versamenti < 3) {  // a fourth deposit has no slot
            // k runs from 1 to 3. The second deposit has its texts in column 5 and its MovID in
            // column 10.
            const int k = ++versamenti;
            grd->TestoCella(r, k + 3, NzStr(rs->Fields("risorsa").Value()));
            grd->TestoCella(r + 1, k + 3,
                            valuta + FormattaNumero(NzNum(rs->Fields("Ent").Value())));
            grd->NumeroCella(r, k + 8, NzNum(rs->Fields("MovID").Value()).toDouble());
        }
    }
    rs->Close();
    // The border goes under the second row, to part this transfer from the next.
    grd->SelezionaArea(r + 1, -1, r + 1, -1);
    grd->ImpostaBordi({.sotto = {.stile = 2}});
}

// Colours the pair black when settled, with the withdrawal in column 3 red, and wholly grey when
// not. Colours apply to the selection, so it has to be moved and then put back.
void frmGiroconti::GrdColor(bool saldato, int riga) {
    int r1, c1, r2, c2;
    grd->LeggiSelezione(0, r1, c1, r2, c2);
    // The drawing state is saved and restored rather than switched on at the end, so a caller that
    // had turned it off keeps it off.
    const bool ridisegno = grd->Ridisegno();
    grd->Ridisegno(false);
    grd->SelezionaArea(riga, -1, riga + 1, -1);
    grd->ColoreCarattere(saldato ? kNero : kGrigio);
    grd->SelezionaArea(riga, 3, riga + 1, 3);
    grd->ColoreCarattere(saldato ? kRosso : kGrigio);
    // The selection and its active cell as they were, without an event.
    grd->SelezionaArea(r1, c1, r2, c2);
    grd->Ridisegno(ridisegno);
}

// Widens the user's selection to the whole transfer and moves the button object beside it. It does
// nothing while the grid is being rewritten.
void frmGiroconti::grd_SelChange() {
    if (caricamento_) return;
    const int r = grd->RigaAttiva();
    // The first row of a pair is odd: rows 5 and 6 both give r0 = 5.
    const int r0 = r % 2 == 1 ? r : r - 1;
    // The object's coordinates are cell edges counted from 0: with r0 = 5 it spans 4 to 6, which
    // is rows 5 and 6.
    grd->PosizionaOggetto(IDPulsante, 0.0, r0 - 1, 1.0, r0 + 1);
    grd->OggettoVisibile(IDPulsante, true);
    // The first column of both rows, the active cell (r0, 1): no event.
    grd->SelezionaArea(r0, 1, r0 + 1, 1);
}
