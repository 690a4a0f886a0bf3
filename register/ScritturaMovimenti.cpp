#include "register/ScritturaMovimenti.h"

#include <QVector>
#include <algorithm>
#include <utility>

#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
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
    std::swap(avvisi, Coda());
    for (const AvvisoInAttesa& a : avvisi) Avviso(a.testo);
}

}  // namespace

ScritturaMovimenti::ScritturaMovimenti() : prima_(TotaliCorrenti()) {
    jet::Database& db = *DatiArchivio().DbArchivio;
    db.BeginTrans();
    livello_ = db.LivelloTransazione();
}

ScritturaMovimenti::~ScritturaMovimenti() { Annulla(); }

void ScritturaMovimenti::Commit() {
    if (chiusa_) return;
    DatiArchivio().DbArchivio->CommitTrans();
    chiusa_ = true;
    // What this level queued now belongs to the one around it.
    for (AvvisoInAttesa& a : Coda())
        if (a.livello >= livello_) a.livello = livello_ - 1;
    if (livello_ == 1) MostraAvvisi();
}

void ScritturaMovimenti::Annulla() {
    if (chiusa_) return;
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
    try {
        DatiArchivio().DbArchivio->Rollback();
    } catch (...) {
    }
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
        throw;
    } catch (const ErroreTotali& e) {
        GestioneErrore(e, QStringLiteral("modMov!TotaliADD"));
    } catch (...) {
        GestioneErrore(procedura);
    }
}

qint32 NuovoNumeroGiroconto() {
    const qint32 numero = NuovoID();
    if (numero == 0)
        throw Errore(jet::err::NessunRecordCorrente,
                     QStringLiteral("Contatore dei giroconti non trovato (T_Cont)."));
    return numero;
}
