// The conversion of frmImportaKTV: every table of the earlier archive copied
// row by row into the new one, fields matched by name and IDs kept, in an
// order that puts each table before those that refer to it.
#include <QListWidget>
#include <QProgressBar>
#include <algorithm>

#include "exchange/frmImportaKTV.h"
#include "masterdata/ModalitaPredefinite.h"
#include "startup/Griglie.h"
#include "startup/ServiziDatabase.h"
#include "startup/modGenerale.h"

namespace {

// The rows of a source table, streamed or taken in memory and sorted.
class RigheSorgente {
public:
    RigheSorgente(const mdb::RecordsetPtr& rs, const QString& ordinaPer) : rs_(rs) {
        if (ordinaPer.isEmpty()) return;
        const int i = rs->IndiceCampo(ordinaPer);
        if (i < 0) jet::Solleva(jet::err::ElementoNonTrovato, ordinaPer);
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantList r;
            for (int k = 0; k < rs->FieldCount(); ++k) r << rs->Fields(k).Value();
            memoria_.push_back(r);
        }
        // Null first, then by value; ties keep table order.
        std::stable_sort(memoria_.begin(), memoria_.end(),
                         [i](const QVariantList& a, const QVariantList& b) {
                             const bool na = !a[i].isValid(), nb = !b[i].isValid();
                             if (na || nb) return na && !nb;
                             return a[i].toDouble() < b[i].toDouble();
                         });
        inMemoria_ = true;
    }
    long Numero() const { return inMemoria_ ? long(memoria_.size()) : rs_->RecordCount(); }
    bool Fine() const { return inMemoria_ ? prossima_ >= memoria_.size() : rs_->Eof(); }
    QVariant Valore(int campo) const {
        return inMemoria_ ? memoria_[prossima_][campo] : rs_->Fields(campo).Value();
    }
    void Avanti() {
        if (inMemoria_)
            ++prossima_;
        else
            rs_->MoveNext();
    }

private:
    mdb::RecordsetPtr rs_;
    std::vector<QVariantList> memoria_;
    size_t prossima_ = 0;
    bool inMemoria_ = false;
};

}  // namespace

bool frmImportaKTV::ModoNullo(const QString& tabella, const QString& campo) const {
    if (modalitaCopiate_) return false;
    const auto uguale = [](const QString& a, const char* b) {
        return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
    };
    return ((uguale(tabella, "T_Mov") || uguale(tabella, "T_Scadenze")) &&
            uguale(campo, "ModalitaID")) ||
           (uguale(tabella, "T_Risorse") && uguale(campo, "ModalitaPredefID"));
}

void frmImportaKTV::TableCopy(const QString& etichetta, const QString& sorgente,
                              const QString& destinazione, const QString& ordinaPer) {
    const QString tabella = destinazione.isEmpty() ? sorgente : destinazione;
    if (!etichetta.isEmpty()) AggiungiRigaStato(etichetta + QStringLiteral(" ..... "), true);
    mdb::RecordsetPtr rs = dbKtv_->OpenRecordset(sorgente);
    jet::RecordsetPtr dst = dbNuovo_->OpenRecordset(tabella, jet::dbOpenDynaset);

    // Each source field's target field, or -1 to write Null.
    QVector<int> destinazioni;
    for (const jet::FieldInfo& f : rs->FieldInfos()) {
        const int j = dst->IndiceCampo(f.Name);
        if (j < 0) jet::Solleva(jet::err::ElementoNonTrovato, tabella + QLatin1Char('.') + f.Name);
        destinazioni << (ModoNullo(tabella, f.Name) ? -1 : j);
    }
    RigheSorgente righe(rs, ordinaPer);
    ImpostaProgresso(Progress, righe.Numero());
    long n = 0;
    for (; !righe.Fine(); righe.Avanti()) {
        AvanzaProgresso(Progress);
        ++n;
        dst->AddNew();
        for (int i = 0; i < destinazioni.size(); ++i) {
            const int j = destinazioni[i];
            if (j < 0) continue;
            dst->Fields(j) = righe.Valore(i);
        }
        dst->Update();
    }
    if (!etichetta.isEmpty())
        AggiungiRigaStato(QLatin1Char(' ') + QString::number(n) + QStringLiteral(" rec."), false);
    dst->Close();
    rs->Close();
}

void frmImportaKTV::TableCopyCFG() {
    AggiungiRigaStato(QStringLiteral("CFG ..... "), true);
    mdb::RecordsetPtr rs = dbKtv_->OpenRecordset(QStringLiteral("CFG"));
    jet::RecordsetPtr dst =
        dbNuovo_->OpenRecordset(QStringLiteral("SELECT * FROM CFG"), jet::dbOpenDynaset);
    long n = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        ++n;
        const QVariant chiave = rs->Fields(QStringLiteral("dsc")).Value();
        // The key is bound, so every key text is compared as it is; the
        // column compares without regard to case.
        dst->FindFirst(QStringLiteral("dsc = ?"), {chiave});
        if (dst->NoMatch())
            dst->AddNew();
        else
            dst->Edit();
        dst->Fields("dsc") = chiave;
        dst->Fields("sVal") = rs->Fields(QStringLiteral("sVal")).Value();
        dst->Fields("nVal") = rs->Fields(QStringLiteral("nVal")).Value();
        dst->Update();
    }
    AggiungiRigaStato(QLatin1Char(' ') + QString::number(n) + QStringLiteral(" rec."), false);
    dst->Close();
    rs->Close();
    dbNuovo_->Execute(QStringLiteral("UPDATE CFG SET nVal=51 WHERE dsc='DB_VERSION'"));
}

bool frmImportaKTV::Converti4To5() {
    try {
        Progress->setVisible(true);
        jet::Transazione t(*dbNuovo_);
        for (const char* tabella :
             {"T_Mov", "T_Ricerche", "T_Gruppi", "T_Risorse", "T_Cont", "T_Valute"})
            SvuotaTabella(*dbNuovo_, QString::fromLatin1(tabella));

        modalitaCopiate_ = dbKtv_->EsisteTabella(QStringLiteral("T_Modalita"));
        TableCopy(QStringLiteral("Descrizioni"), QStringLiteral("T_Descrizioni"));
        TableCopy(QStringLiteral("Destinazioni"), QStringLiteral("T_Destinazioni"));
        TableCopy(QStringLiteral("Soggetti"), QStringLiteral("T_Soggetti"));
        TableCopy(QStringLiteral("Gruppi"), QStringLiteral("T_Gruppi"));
        TableCopy(QStringLiteral("Sottogruppi"), QStringLiteral("T_Sottogruppi"));
        TableCopy(QStringLiteral("Valute"), QStringLiteral("T_Valute"));
        // Accounts that name no linked account first.
        TableCopy(QStringLiteral("Risorse"), QStringLiteral("T_Risorse"),
                  QStringLiteral("T_Risorse"), QStringLiteral("RisorsaLinkID"));
        // An account without a currency shows in the main one.
        dbNuovo_->Execute(QStringLiteral(
            "UPDATE T_Risorse SET ValutaID=(SELECT ValutaID FROM T_Valute WHERE Principale<>0 "
            "ORDER BY ValutaID LIMIT 1) WHERE ValutaID IS NULL"));
        if (modalitaCopiate_) TableCopy(QStringLiteral("Modalità"), QStringLiteral("T_Modalita"));
        TableCopy(QStringLiteral("Scadenze"), QStringLiteral("T_Scadenze"));
        TableCopy(QStringLiteral("Movimenti"), QStringLiteral("T_Mov"));
        TableCopy(QString(), QStringLiteral("T_Raggruppamenti"));
        TableCopy(QStringLiteral("Raggruppamenti"), QStringLiteral("T_RaggruppamentiRighe"));
        TableCopy(QString(), QStringLiteral("T_SchedeLibere"));
        TableCopy(QStringLiteral("Schede libere"), QStringLiteral("T_SchedeLibereRighe"));
        TableCopy(QStringLiteral("Investimenti"), QStringLiteral("T_Investimenti"));
        TableCopy(QStringLiteral("Rubrica"), QStringLiteral("T_Rubrica"));
        TableCopy(QString(), QStringLiteral("T_Ricerche"));
        TableCopy(QStringLiteral("Note"), QStringLiteral("T_Note"));
        TableCopy(QStringLiteral("Agenda"), QStringLiteral("T_Agenda"));
        TableCopy(QString(), QStringLiteral("T_Cont"));
        // Without a counter row new transfers would all get number 0.
        dbNuovo_->Execute(QStringLiteral(
            "INSERT INTO T_Cont (ID) SELECT n FROM (SELECT COALESCE(MAX(Giroconto), 0) AS n "
            "FROM T_Mov) WHERE NOT EXISTS (SELECT 1 FROM T_Cont)"));
        TableCopyCFG();

        // Every account without modes of its own gets its kind's defaults.
        jet::RecordsetPtr conti = dbNuovo_->OpenRecordset(
            QStringLiteral("SELECT RisorsaID, Tipo FROM T_Risorse r WHERE NOT EXISTS "
                           "(SELECT 1 FROM T_Modalita m WHERE m.RisorsaID=r.RisorsaID) "
                           "ORDER BY RisorsaID"),
            jet::dbOpenSnapshot);
        for (; !conti->Eof(); conti->MoveNext())
            AggiungiModalitaPredefinite(*dbNuovo_, conti->Fields("RisorsaID").Value().toInt(),
                                        short(conti->Fields("Tipo").Value().toInt()));
        conti->Close();
        t.Commit();
        Progress->setVisible(false);
        return true;
    } catch (...) {
        AggiungiRigaStato(QStringLiteral("  ERRORE"), false);
        GestioneErrore(objectName() + QStringLiteral("!Converti4to5"));
        return false;
    }
}
