// Settings rows of the open archive and lookups by key.

#include "startup/modUtilKTV.h"

#include "archives/ConfManArc.h"
#include "startup/DatiArchivio.h"
#include "startup/NomiUguali.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

using jet::RecordsetPtr;

namespace {

// Rows are found by key on the index "00i".
void IndiceChiave(const RecordsetPtr& rs) { rs->setIndex(QStringLiteral("00i")); }

// The open archive's CFG recordset; an error when no archive is open.
RecordsetPtr RecordsetCFG() {
    // Callers ask for this inside their try block, so a closed archive reaches GestioneErrore like
    // any other failure.
    RecordsetPtr rs = DatiArchivio().rsCFG;
    if (!rs) throw Errore(jet::err::OggettoChiuso, QStringLiteral("Nessun archivio aperto."));
    return rs;
}

}  // namespace

void ConfWrite(const QString& dsc, const QString& sVal, double nVal) {
    // Taken outside the try block so that the handler can reach it; it is null when no archive is
    // open, and then there is no edit to cancel.
    RecordsetPtr rs = DatiArchivio().rsCFG;
    try {
        ScriviConfManArc(RecordsetCFG(), dsc, sVal, nVal);
    } catch (...) {
        // A failure between Edit and Update would leave the shared recordset in edit mode, so the
        // pending change is dropped before the error is handled.
        if (rs) rs->AnnullaModifica();
        GestioneErrore(QStringLiteral("modUtilKTV!ConfWrite"));
    }
}

// letto tells a failed read from a missing row: it is true once the lookup has returned, found or
// not. ConfReadNum converts the number only then, so after an error the caller's variable keeps
// its value.
bool ConfReadNumValore(const QString& dsc, double& valore, bool& letto) {
    letto = false;
    try {
        QString testo;
        const bool trovato = LeggiConfManArc(RecordsetCFG(), dsc, testo, valore);
        letto = true;
        return trovato;
    } catch (...) {
        GestioneErrore(QStringLiteral("modUtilKTV!ConfReadNum"));
        return false;
    }
}

// False means either that the key has no row or that the read failed; the row's number is
// discarded.
bool ConfReadStr(const QString& dsc, QString& testo) {
    try {
        double numero = 0;
        return LeggiConfManArc(RecordsetCFG(), dsc, testo, numero);
    } catch (...) {
        GestioneErrore(QStringLiteral("modUtilKTV.ConfReadStr"));
        return false;
    }
}

// On success the found row is the current record, and callers read its fields straight away. A
// Null id returns before the seek and leaves the current record where it was.
bool TrovaID(const RecordsetPtr& rs, const QVariant& id) {
    if (!id.isValid()) return false;
    IndiceChiave(rs);
    rs->Seek("=", id);
    return !rs->NoMatch();
}

// Null comes back both for a missing row and for a field that is Null. The recordset is shared, so
// its current record moves.
QVariant LeggiCampoID(const RecordsetPtr& rs, qint32 id, const QString& campo) {
    IndiceChiave(rs);
    rs->Seek("=", id);
    if (rs->NoMatch()) return QVariant();
    return rs->Fields(campo).Value();
}

QString LeggiDescID(const RecordsetPtr& rs, const QVariant& id) {
    if (!id.isValid()) return QString();
    return NzStr(LeggiCampoID(rs, id.toInt(), QStringLiteral("Desc")));
}

qint32 CercaIDDesc(const QString& tabella, const QString& testo) {
    return IDStessoNome({tabella}, testo);
}

// Takes the next number from the counter row and stores it at once, so the next call goes on from
// there: a stored 41 becomes 42, and 42 is returned. A Null counter starts at 1; without a counter
// row the result is 0.
qint32 NuovoID() {
    RecordsetPtr rs = DatiArchivio().rsCont;
    IndiceChiave(rs);
    rs->Seek(">=", 0);
    if (rs->NoMatch()) return 0;
    const qint32 n = NzNum(rs->Fields("ID").Value()).toInt() + 1;
    // A field can be assigned only between Edit and Update, and Update is what stores it.
    rs->Edit();
    rs->Fields("ID") = n;
    rs->Update();
    return n;
}

// Account 0 stands for the main currency. The lookup goes from account to currency, and a gap at
// either step, a Null ValutaID included, gives an empty text.
QString DescValutaRisorsa(qint32 risorsaID) {
    TDatiArchivio& d = DatiArchivio();
    if (risorsaID == 0)
        return NzStr(LeggiCampoID(d.rsValute, d.IDValutaPrincipale, QStringLiteral("Valuta")));
    if (!TrovaID(d.rsRisorse, risorsaID)) return QString();
    const QVariant valuta = d.rsRisorse->Fields("ValutaID").Value();
    if (!TrovaID(d.rsValute, valuta)) return QString();
    return NzStr(d.rsValute->Fields("Valuta").Value());
}

// An account or currency that is not found counts at a rate of 1, which leaves amounts unchanged.
QString CambioRisorsa(qint32 risorsaID) {
    TDatiArchivio& d = DatiArchivio();
    if (!TrovaID(d.rsRisorse, risorsaID)) return QStringLiteral("1");
    const QVariant valuta = d.rsRisorse->Fields("ValutaID").Value();
    if (!TrovaID(d.rsValute, valuta)) return QStringLiteral("1");
    return jet::TestoNumero(NzNum(d.rsValute->Fields("cambio").Value()).toDouble());
}

qint32 ValutaPrincipale() {
    RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("select * from [T_Valute] where [principale]=-1"), jet::dbOpenDynaset);
    // An empty result has no current record to read, so it is tested first and gives 0.
    const qint32 id = (rs->Eof() || rs->Bof()) ? 0 : rs->Fields("ValutaID").Value().toInt();
    rs->Close();
    return id;
}

// A category that is not found gives 2, while a row whose tpo is Null gives 0.
short TipoGruppo(qint32 gruppoID) {
    RecordsetPtr rs = DatiArchivio().rsGruppi;
    IndiceChiave(rs);
    rs->Seek("=", gruppoID);
    if (rs->NoMatch()) return 2;
    return short(NzNum(rs->Fields("tpo").Value()).toInt());
}
