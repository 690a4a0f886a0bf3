/*
 * Each operation finds or begins a row in the shared rsMov, then Scrivi or Togli does the common
 * part: the row, its totals and, if asked, the limit check. The object's life frames the
 * transaction, which opens in the constructor and ends in Commit or Annulla; the destructor calls
 * the latter, which does nothing once the write is closed. Warnings wait in one queue shared by
 * nested writes, marked with their transaction level, so that a rollback drops its own and leaves
 * those of the writes around it.
 */
#include "register/ScritturaMovimenti.h"

#include <QVector>
#include <algorithm>
#include <utility>

#include "register/AggiornaTotali.h"
#include "register/ControllaLimitiSaldo.h"
#include "register/Grid2Mov.h"
#include "register/TotaliADD.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

struct AvvisoInAttesa {
    int livello;  // the transaction level it was queued at
    QString testo;
};

QVector<AvvisoInAttesa>& Coda() {
    static QVector<AvvisoInAttesa> c;
    return c;
}

int LivelloCorrente() {
    const jet::DatabasePtr& db = DatiArchivio().DbArchivio;
    return db && db->IsOpen() ? db->LivelloTransazione() : 0;
}

void MostraAvvisi() {
    QVector<AvvisoInAttesa> avvisi;
    // The queue is emptied before the first warning shows, so one queued meanwhile neither
    // disturbs this loop nor gets lost.
    std::swap(avvisi, Coda());
    for (const AvvisoInAttesa& a : avvisi) Avviso(a.testo);
}

jet::Recordset& RecordsetMov() { return *DatiArchivio().rsMov; }

}  // namespace

CompilaMov CampiMovimento(const QVariant& data, const QString& desc, qint32 risorsa, double ent,
                          double usc, const QString& sal) {
    // Captured by value, because the filler runs later, when the references passed in may be gone.
    return [=](jet::Recordset& mov) {
        mov["dtA"] = data;
        mov["Desc"] = desc;
        mov["Ent"] = ent;
        mov["Usc"] = usc;
        mov["sal"] = sal;
        mov["RisorsaID"] = risorsa;
    };
}

ScritturaMovimenti::ScritturaMovimenti(ModoScrittura modo) : modo_(modo), prima_(TotaliCorrenti()) {
    Q_ASSERT(!(modo_.totaliRaccolti && modo_.limiti));
    if (modo_.totaliRaccolti) raccolti_ = std::make_unique<TotaliRaccolti>();
    jet::Database& db = *DatiArchivio().DbArchivio;
    db.BeginTrans();
    // Read after BeginTrans, so it counts this write too: 1 for an outermost write, 2 for one
    // nested in it.
    livello_ = db.LivelloTransazione();
}

ScritturaMovimenti::~ScritturaMovimenti() {
    try {
        Annulla();
    } catch (...) {
        // No throw from a destructor: it most often runs for an error, which
        // is the one told.
    }
}

qint32 ScritturaMovimenti::Aggiungi(const CompilaMov& compila) {
    jet::Recordset& mov = RecordsetMov();
    mov.AddNew();
    Scrivi(compila);
    return NzNum(mov["MovID"].Value()).toInt();
}

bool ScritturaMovimenti::Modifica(qint32 movID, const CompilaMov& compila) {
    if (!TrovaMov(movID)) return false;
    jet::Recordset& mov = RecordsetMov();
    // Must come before the edit, while the record still holds the amounts, date and account that
    // were counted.
    TotaliADD(mov, VersoTotali::Togli, modo_.totaliMostrati);
    mov.Edit();
    Scrivi(compila);
    return true;
}

bool ScritturaMovimenti::Elimina(qint32 movID) {
    if (!TrovaMov(movID)) return false;
    Togli(modo_.limiti);
    return true;
}

qint32 ScritturaMovimenti::AggiungiGiroconto(const QVector<CompilaMov>& gambe) {
    const qint32 numero = NuovoNumeroGiroconto();
    ScriviGambe(numero, gambe, nullptr);
    return numero;
}

void ScritturaMovimenti::SostituisciGiroconto(qint32 numero, const QVector<CompilaMov>& gambe) {
    QVariant scadenza;
    // Gambe returns the IDs as a finished list, so deleting rows here does not disturb the query
    // that found them.
    for (qint32 id : Gambe(numero)) {
        if (!TrovaMov(id)) continue;
        // Read before Togli deletes the row. Each leg found overwrites the value, so the last
        // one's link goes to all the new legs.
        scadenza = RecordsetMov()["ScadenzaID"].Value();
        Togli(false);
    }
    ScriviGambe(numero, gambe, &scadenza);
}

void ScritturaMovimenti::EliminaGiroconto(qint32 numero) {
    for (qint32 id : Gambe(numero)) Elimina(id);
}

void ScritturaMovimenti::Scrivi(const CompilaMov& compila) {
    jet::Recordset& mov = RecordsetMov();
    try {
        compila(mov);
        mov.Update();
    } catch (...) {
        // The record left half written by the failure goes.
        mov.AnnullaModifica();
        throw;
    }
    // Makes the stored row current, since the totals, the limit check and the MovID read by
    // Aggiungi are all taken from it.
    mov.setBookmark(mov.LastModified());
    TotaliADD(mov, VersoTotali::Aggiungi, modo_.totaliMostrati);
    if (modo_.limiti) ControllaLimitiSaldo(NzNum(mov["RisorsaID"].Value()).toInt());
}

void ScritturaMovimenti::Togli(bool limiti) {
    jet::Recordset& mov = RecordsetMov();
    TotaliADD(mov, VersoTotali::Togli, modo_.totaliMostrati);
    // The account's limits without this transaction.
    if (limiti) ControllaLimitiSaldo(NzNum(mov["RisorsaID"].Value()).toInt());
    // The delete comes last because the steps above still read the row's fields.
    mov.Delete();
}

void ScritturaMovimenti::ScriviGambe(qint32 numero, const QVector<CompilaMov>& gambe,
                                     const QVariant* scadenza) {
    jet::Recordset& mov = RecordsetMov();
    for (const CompilaMov& gamba : gambe) {
        mov.AddNew();
        Scrivi([&](jet::Recordset& m) {
            gamba(m);
            // Set after the leg's own filler, so the transfer number holds whatever that filler
            // wrote.
            m["Giroconto"] = numero;
            if (scadenza) m["ScadenzaID"] = *scadenza;
        });
    }
}

QVector<qint32> ScritturaMovimenti::Gambe(qint32 numero) const {
    QVector<qint32> gambe;
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT MovID FROM T_Mov WHERE Giroconto=?"), jet::dbOpenSnapshot, {numero});
    for (; !rs->Eof(); rs->MoveNext()) gambe << rs->Fields(0).Value().toInt();
    rs->Close();
    return gambe;
}

void ScritturaMovimenti::Commit() {
    if (chiusa_) return;
    // Still inside the transaction, so the totals are committed or lost together with the rows. If
    // this or CommitTrans throws, chiusa_ is still false and the destructor rolls back.
    if (raccolti_) raccolti_->Scrivi();
    DatiArchivio().DbArchivio->CommitTrans();
    chiusa_ = true;
    // What this level queued now belongs to the one around it.
    for (AvvisoInAttesa& a : Coda())
        if (a.livello >= livello_) a.livello = livello_ - 1;
    // A nested write at level 2 has just passed its warnings to level 1; they show when that one
    // commits, or go with its rollback.
    if (livello_ == 1) MostraAvvisi();
}

void ScritturaMovimenti::Annulla() {
    if (chiusa_) return;
    // Set before the rollback, so that one which throws is not tried again by the destructor.
    chiusa_ = true;
    QVector<AvvisoInAttesa>& coda = Coda();
    coda.erase(std::remove_if(coda.begin(), coda.end(),
                              [this](const AvvisoInAttesa& a) { return a.livello >= livello_; }),
               coda.end());
    // The shown totals go back to what stays in the archive; they are drawn
    // once the rollback has ended, never from the rows it drops.
    if (!(TotaliCorrenti() == prima_)) {
        TotaliCorrenti() = prima_;
        AggiornaTotaliDopoLeScritture();
    }
    DatiArchivio().DbArchivio->Rollback();
}

void AvvisoDopoCommit(const QString& testo) {
    const int livello = LivelloCorrente();
    if (livello == 0)
        Avviso(testo);
    else
        Coda().push_back({livello, testo});
}

void SegnalaErroreMovimenti(const QString& procedura) {
    try {
        // Rethrows the exception being handled to sort it by type; with none in flight this would
        // end the program.
        throw;
    } catch (const ErroreTotali& e) {
        GestioneErrore(e, QStringLiteral("TotaliADD!TotaliADD"));
    } catch (...) {
        GestioneErrore(procedura);
    }
}

qint32 NuovoNumeroGiroconto() {
    const qint32 numero = NuovoID();
    if (numero == 0)
        throw SenzaContatoreGiroconti(
            jet::err::NessunRecordCorrente,
            QStringLiteral("Contatore dei giroconti non trovato (T_Cont)."));
    return numero;
}
