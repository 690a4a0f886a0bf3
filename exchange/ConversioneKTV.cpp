// The conversion of frmImportaKTV: every table of the earlier archive copied
// row by row into the new one, fields matched by name and IDs kept, in an
// order that puts each table before those that refer to it.
//
// What is copied is checked as the imports check what they write: numbers
// finite and within the amounts' range, keys not negative (counters
// positive), and a transaction dated within the register's years with both
// amounts. A transaction that fails is left out and listed; any other row
// that fails ends the conversion, since other rows may refer to it. The
// balances and totals are then rebuilt in the same write, so a conversion
// the rebuild would fail on never ends as a success.
#include <QListWidget>
#include <QProgressBar>
#include <algorithm>

#include "archives/RiorganizzazioneArchivio.h"
#include "exchange/RigheEstere.h"
#include "exchange/frmImportaKTV.h"
#include "masterdata/ModalitaPredefinite.h"
#include "platform/win/Numeri.h"
#include "startup/Griglie.h"
#include "startup/Progresso.h"
#include "startup/ServiziDatabase.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

bool Uguale(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A key field: a counter, a reference to another table's row, a transfer.
bool Chiave(const QString& campo) {
    return campo.endsWith(QLatin1String("ID"), Qt::CaseInsensitive) || Uguale(campo, "Giroconto");
}

// Why the value cannot be copied into the field ("" when it can); contatore:
// the field is the target table's counter.
QString Difetto(const jet::FieldInfo& campo, bool contatore, const QVariant& v) {
    if (jet::IsNull(v)) return QString();
    switch (campo.Type) {
        case jet::dbSingle:
        case jet::dbDouble:
        case jet::dbCurrency:
        case jet::dbDecimal: {
            if (!win::ImportoNeiLimiti(v.toDouble()))
                return campo.Name + QStringLiteral(" non è un numero valido");
            break;
        }
        case jet::dbByte:
        case jet::dbInteger:
        case jet::dbLong: {
            const qint64 n = v.toLongLong();
            if (contatore ? n <= 0 : n < 0 && Chiave(campo.Name))
                return campo.Name + QStringLiteral(" non è una chiave valida");
            break;
        }
        default: break;
    }
    return QString();
}

// What a transaction needs besides valid values: a date within the
// register's years and both amounts.
QString DifettoMovimento(const jet::FieldInfo& campo, const QVariant& v) {
    if (Uguale(campo.Name, "dtA")) {
        const QVariant d = jet::ComeData(v);
        if (jet::IsNull(d) || !DataNegliAnni(d.toDateTime().date()))
            return QStringLiteral("data non valida");
    } else if ((Uguale(campo.Name, "Ent") || Uguale(campo.Name, "Usc")) && jet::IsNull(v)) {
        return campo.Name + QStringLiteral(" mancante");
    }
    return QString();
}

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
    return ((Uguale(tabella, "T_Mov") || Uguale(tabella, "T_Scadenze")) &&
            Uguale(campo, "ModalitaID")) ||
           (Uguale(tabella, "T_Risorse") && Uguale(campo, "ModalitaPredefID"));
}

void frmImportaKTV::TableCopy(const QString& etichetta, const QString& sorgente,
                              const QString& destinazione, const QString& ordinaPer) {
    const QString tabella = destinazione.isEmpty() ? sorgente : destinazione;
    if (!etichetta.isEmpty()) AggiungiRigaStato(etichetta + QStringLiteral(" ..... "), true);
    mdb::RecordsetPtr rs = dbKtv_->OpenRecordset(sorgente);
    jet::RecordsetPtr dst = dbNuovo_->OpenRecordset(tabella, jet::dbOpenDynaset);
    const bool movimenti = Uguale(tabella, "T_Mov");

    // Each source field's target field, or -1 to write Null.
    QVector<int> destinazioni;
    QVector<bool> contatori;
    const QVector<jet::FieldInfo>& campi = rs->FieldInfos();
    for (const jet::FieldInfo& f : campi) {
        const int j = dst->IndiceCampo(f.Name);
        if (j < 0) jet::Solleva(jet::err::ElementoNonTrovato, tabella + QLatin1Char('.') + f.Name);
        destinazioni << (ModoNullo(tabella, f.Name) ? -1 : j);
        contatori << bool(dst->FieldInfos()[j].Attributes & jet::dbAutoIncrField);
    }
    // Transactions without dates would all be left out.
    const bool conDate = !movimenti || rs->IndiceCampo(QStringLiteral("dtA")) >= 0;
    RigheSorgente righe(rs, ordinaPer);
    ImpostaProgresso(Progress, righe.Numero());
    long n = 0;
    QStringList esclusi;
    // The transfers a left-out leg belonged to: their other legs go too.
    const int giroconto = movimenti ? rs->IndiceCampo(QStringLiteral("Giroconto")) : -1;
    QList<qint64> giroconti;
    for (; !righe.Fine(); righe.Avanti()) {
        AvanzaProgresso(Progress);
        QString difetto = conDate ? QString() : QStringLiteral("data non valida");
        for (int i = 0; i < campi.size() && difetto.isEmpty(); ++i) {
            if (destinazioni[i] < 0) continue;  // written as Null
            const QVariant v = righe.Valore(i);
            difetto = Difetto(campi[i], contatori[i], v);
            if (difetto.isEmpty() && movimenti) difetto = DifettoMovimento(campi[i], v);
        }
        if (!difetto.isEmpty()) {
            const QString riga = campi.isEmpty() ? QString() : NzStr(righe.Valore(0));
            if (!movimenti)
                jet::Solleva(jet::err::RegolaDiConvalida,
                             tabella + QLatin1Char(' ') + campi[0].Name + QLatin1Char(' ') + riga +
                                 QStringLiteral(": ") + difetto);
            esclusi << QStringLiteral("  Movimento ") + riga + QStringLiteral(" non importato: ") +
                           difetto;
            const qint64 g = giroconto >= 0 ? righe.Valore(giroconto).toLongLong() : 0;
            if (g > 0 && !giroconti.contains(g)) giroconti << g;
            continue;
        }
        ++n;
        dst->AddNew();
        for (int i = 0; i < destinazioni.size(); ++i) {
            const int j = destinazioni[i];
            if (j < 0) continue;
            dst->Fields(j) = righe.Valore(i);
        }
        dst->Update();
    }
    dst->Close();
    for (const qint64 g : giroconti) {
        jet::RecordsetPtr altri = dbNuovo_->OpenRecordset(
            QStringLiteral("SELECT MovID FROM T_Mov WHERE Giroconto=? ORDER BY MovID"),
            jet::dbOpenSnapshot, {g});
        for (; !altri->Eof(); altri->MoveNext(), --n)
            esclusi << QStringLiteral("  Movimento ") + NzStr(altri->Fields(0).Value()) +
                           QStringLiteral(" non importato: l'altro movimento del giroconto ") +
                           QString::number(g) + QStringLiteral(" non è importato");
        altri->Close();
        dbNuovo_->Execute(QStringLiteral("DELETE FROM T_Mov WHERE Giroconto=?"), {g});
    }
    if (!etichetta.isEmpty())
        AggiungiRigaStato(QLatin1Char(' ') + QString::number(n) + QStringLiteral(" rec."), false);
    for (const QString& e : esclusi) AggiungiRigaStato(e, true);
    movimentiEsclusi_ += esclusi.size();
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
        win::Clessidra attesa;
        Progress->setVisible(true);
        movimentiEsclusi_ = 0;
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
        RicostruisciSaldiETotali(*dbNuovo_);
        t.Commit();
        Progress->setVisible(false);
        return true;
    } catch (...) {
        AggiungiRigaStato(QStringLiteral("  ERRORE"), false);
        SegnalaErrore(objectName() + QStringLiteral("!Converti4to5"));
        return false;
    }
}
