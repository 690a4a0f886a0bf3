// The transfer editor's data: loading a stored or a planned transfer, the
// checks of Conferma, and writing the transfer or the planned one back.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVector>

#include "platform/win/CasellaMascherata.h"
#include "register/MovimentoSaldato.h"
#include "register/ScritturaMovimenti.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/Importi.h"
#include "startup/Liste.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"
#include "tools/frmGirocontiEdit.h"

namespace {

// One row of T_Mov held in memory between the two passes of CaricaGiroconto. A nonzero usc marks
// the withdrawal; a row with usc at 0 is taken as a deposit and its ent is the amount.
struct Gamba {
    QVariant dtA, desc, check, rif, sal, risorsa, modalita;
    double ent = 0, usc = 0;
};

}  // namespace

// Fills the dialog from the rows that carry numero_. The first pass reads and counts the legs
// without touching a control, the second spreads them over the slots, so a refused transfer leaves
// the dialog as it was. False comes back after the message.
bool frmGirocontiEdit::CaricaGiroconto() {
    // Read whole first: a transfer the dialog cannot hold is not shown, as
    // saving it would drop a leg.
    QVector<Gamba> gambe;
    int prelievi = 0;
    {
        jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT * FROM T_Mov WHERE Giroconto=?"), jet::dbOpenSnapshot,
            {numero_});
        for (; !rs->Eof(); rs->MoveNext()) {
            Gamba g;
            g.dtA = rs->Fields("dtA").Value();
            g.desc = rs->Fields("Desc").Value();
            g.check = rs->Fields("check").Value();
            g.rif = rs->Fields("Rif").Value();
            g.sal = rs->Fields("sal").Value();
            g.risorsa = rs->Fields("RisorsaID").Value();
            g.modalita = rs->Fields("ModalitaID").Value();
            g.ent = NzNum(rs->Fields("Ent").Value()).toDouble();
            g.usc = NzNum(rs->Fields("Usc").Value()).toDouble();
            if (g.usc != 0) ++prelievi;
            gambe << g;
        }
        rs->Close();
    }
    // The dialog has one withdrawal slot and three deposit slots. One withdrawal with four
    // deposits gives 5 - 1 = 4, which is over 3, and is refused.
    if (prelievi > 1 || gambe.size() - prelievi > 3) {
        Avviso(
            QStringLiteral("Impossibile modificare il giroconto: ha più di un prelievo o più "
                           "di tre versamenti!"));
        return false;
    }

    // Slot 0 is the withdrawal. Deposits take 1, 2, 3 in the order the query returns them, and the
    // check above keeps k inside the arrays.
    int k = 0;
    for (const Gamba& g : gambe) {
        if (g.usc != 0) {
            txtDta->ImpostaData(jet::ComeData(g.dtA).toDate());
            txtDesc->setText(NzStr(g.desc));
            txtChk->setText(NzStr(g.check));
            txtRif->setText(NzStr(g.rif));
            txtImp[0]->ImpostaValore(g.usc);
            SelezionaID(cboRis[0], NzNum(g.risorsa).toInt());
            // CaricaModalita runs after the account is chosen and before the mode is, here and in
            // CaricaScadenza; keep that order.
            CaricaModalita();
            if (!g.modalita.isNull()) SelezionaID(cboMod, NzNum(g.modalita).toInt());
            chkSal->setChecked(MovimentoSaldato(g.sal));
        } else {
            ++k;
            // setChecked emits a signal when the state changes. The flag is up for that one call,
            // so that the change can be told from a click by the user.
            caricamento_ = true;
            chkAbil[k]->setChecked(true);
            caricamento_ = false;
            txtImp[k]->ImpostaValore(g.ent);
            SelezionaID(cboRis[k], NzNum(g.risorsa).toInt());
        }
    }
    return true;
}

// Fills the dialog from a planned transfer. No count of legs is needed, as the record itself has
// three deposit slots.
void frmGirocontiEdit::CaricaScadenza(const GirocontoScadenza& g, const QString& descrizione) {
    // Dashes stand where the date would be. With modoScadenza_ set, Controlla does not read this
    // box.
    txtDta->setText(QStringLiteral("-------"));
    txtDesc->setText(descrizione);
    txtChk->setText(g.GirCheck);
    txtRif->setText(g.GirRif);
    txtImp[0]->ImpostaValore(g.GirImp);
    if (g.GirRisorsaID != 0) SelezionaID(cboRis[0], g.GirRisorsaID);
    CaricaModalita();
    SelezionaID(cboMod, g.GirModalitaID);
    // Entry 0 is a filler so that k is the same number in the record and in the controls: k = 2
    // takes GirRisorsa2ID and GirImp2 into slot 2.
    const qint32 risorse[] = {0, g.GirRisorsa1ID, g.GirRisorsa2ID, g.GirRisorsa3ID};
    const double importi[] = {0, g.GirImp1, g.GirImp2, g.GirImp3};
    for (int k = 1; k <= 3; ++k) {
        // Account 0 means an unused slot, and its amount is ignored. Gaps are kept: with just
        // GirRisorsa3ID set, slot 3 is ticked and slots 1 and 2 stay as they are.
        if (risorse[k] == 0) continue;
        caricamento_ = true;
        chkAbil[k]->setChecked(true);
        caricamento_ = false;
        txtImp[k]->ImpostaValore(importi[k]);
        SelezionaID(cboRis[k], risorse[k]);
    }
}

// Stops at the first value refused and hands its control to RifiutaValore. Nothing is stored in
// the archive here, but DataGiroconto is already set when a later check fails.
bool frmGirocontiEdit::Controlla() {
    if (!modoScadenza_) {
        const QString rifiuto = txtDta->RifiutoDataMovimento();
        if (!rifiuto.isEmpty()) return RifiutaValore(rifiuto, txtDta);
        DataGiroconto = txtDta->Data();
    }
    // An unticked leg is not looked at, so text left in its amount box does not block Conferma.
    for (int i = 0; i < 4; ++i)
        if (chkAbil[i]->isChecked() && !ImportoValido(i))
            return RifiutaValore(kImportiNonValidi, txtImp[i]);
    if (Valore(0) == 0)
        return RifiutaValore(QStringLiteral("Il valore del giroconto non deve essere ZERO!"),
                             txtImp[0]);
    // A leg without an account would be stored with account 0.
    const qint32 prelievo = LeggiID(cboRis[0]);
    if (prelievo == 0)
        return RifiutaValore(QStringLiteral("Selezionare la risorsa di prelievo!"), cboRis[0]);
    for (int k = 1; k <= 3; ++k) {
        if (!chkAbil[k]->isChecked()) continue;
        const qint32 versamento = LeggiID(cboRis[k]);
        if (versamento == 0)
            return RifiutaValore(QStringLiteral("Selezionare la risorsa di versamento!"),
                                 cboRis[k]);
        // Each deposit is compared with the withdrawal alone; two deposits into the same account
        // pass.
        if (versamento == prelievo)
            return RifiutaValore(QStringLiteral("Le risorse di versamento devono essere diverse da "
                                                "quella di prelievo!"),
                                 cboRis[k]);
    }
    return true;
}

// The reverse of CaricaScadenza: copies the controls into the record scadenza_ points to, which
// must exist. The archive is not touched, and neither the date nor the description is written.
void frmGirocontiEdit::ScriviScadenza() {
    GirocontoScadenza& g = *scadenza_;
    g.GirCheck = txtChk->text().trimmed();
    g.GirRif = txtRif->text().trimmed();
    g.GirImp = Valore(0);
    g.GirRisorsaID = LeggiID(cboRis[0]);
    g.GirModalitaID = LeggiID(cboMod);
    // Pointers to the fields let one loop fill the three slots. The null entry at 0 is never
    // followed, since k starts at 1.
    qint32* risorse[] = {nullptr, &g.GirRisorsa1ID, &g.GirRisorsa2ID, &g.GirRisorsa3ID};
    double* importi[] = {nullptr, &g.GirImp1, &g.GirImp2, &g.GirImp3};
    // An unticked slot is written as 0 and 0, which wipes a leg the record held before and reads
    // back as unused.
    for (int k = 1; k <= 3; ++k) {
        *risorse[k] = chkAbil[k]->isChecked() ? LeggiID(cboRis[k]) : 0;
        *importi[k] = chkAbil[k]->isChecked() ? Valore(k) : 0;
    }
}

// Stores the ticked legs as the rows of one transfer, replacing the old rows or adding a new
// transfer. The values are taken as they stand; checking them is the job of Controlla.
bool frmGirocontiEdit::Salva() {
    TDatiArchivio& d = DatiArchivio();
    const QVariant data = txtDta->Data();
    const QString desc = txtDesc->text().trimmed();
    const QString sal = MarcaSaldato(chkSal->isChecked());
    const QString check = txtChk->text().trimmed();
    const QString rif = txtRif->text().trimmed();
    // Works on a copy, so numero_ keeps its old value when the write throws.
    qint32 numero = numero_;
    try {
        // The old legs go and the new ones come in one write: after an error
        // the archive, the totals and the dialog are as they were.
        ScritturaMovimenti scrittura;
        const QVariant modalita = NullSeVuoto(LeggiID(cboMod));
        QVector<CompilaMov> gambe;
        // Leg 0 puts its amount in the outgoing argument, the others in the incoming one. With 100
        // moved to slot 2, leg 0 gets 0 and 100, leg 2 gets 100 and 0, and the unticked slots make
        // no row.
        for (int i = 0; i < 4; ++i) {
            if (!chkAbil[i]->isChecked()) continue;
            const CompilaMov campi =
                CampiMovimento(data, desc, LeggiID(cboRis[i]), i == 0 ? 0.0 : Valore(i),
                               i == 0 ? Valore(0) : 0.0, sal);
            // Captured by value, because the function is kept in gambe and called after this turn
            // of the loop has ended. The mode goes on the withdrawal alone, the row
            // CaricaGiroconto reads it from.
            gambe << [=](jet::Recordset& mov) {
                campi(mov);
                mov["check"] = check;
                mov["Rif"] = rif;
                if (i == 0) mov["ModalitaID"] = modalita;
            };
        }
        // Number 0 means a transfer not stored yet; AggiungiGiroconto then returns the number it
        // was given.
        if (numero != 0)
            scrittura.SostituisciGiroconto(numero, gambe);
        else
            numero = scrittura.AggiungiGiroconto(gambe);
        scrittura.Commit();
    } catch (...) {
        SegnalaErroreMovimenti(QStringLiteral("frmGirocontiEdit!cmdConferma_Click"));
        return false;
    }
    // Reached after the commit. From here a further Salva replaces these rows instead of adding a
    // second transfer.
    numero_ = numero;
    d.bMovModificati = true;
    return true;
}
