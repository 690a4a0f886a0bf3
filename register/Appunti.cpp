// The clipboard of transactions. A copy writes the selected ordinary
// transactions into the archive's buffer T_MovBuffer, column by column in
// position (both tables keep the same column order), and puts on the
// clipboard the mark of copied transactions beside the rows as the text
// export writes them, for a spreadsheet program; a paste appends the
// buffer's rows to the shown month as new transactions, while the clipboard
// still holds the mark, and says so when it holds something else.
#include <QAction>
#include <QApplication>
#include <QHash>
#include <algorithm>

#include "platform/grid/F1Book.h"
#include "platform/win/Interfaccia.h"
#include "register/Appunti.h"
#include "register/CelleRegistro.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneEsportazione.h"
#include "register/ComandiFinestre.h"
#include "register/Grid2Mov.h"
#include "register/GrigliaMese.h"
#include "register/Mov2Grid.h"
#include "register/ScritturaMovimenti.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/AppuntiMovimenti.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/RigheTabulate.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

const QString kAltriAppunti =
    QStringLiteral("Negli appunti non ci sono movimenti copiati nel registro: la griglia "
                   "incolla solo le righe copiate o tagliate qui con \"Copia\" o \"Taglia\".");

frmMain& F() { return frmMain::Istanza(); }

QAction* VoceIncolla() { return F().findChild<QAction*>(QStringLiteral("mnuModificaIncolla")); }

// The IDs of the selection's ordinary transactions that the buffer took,
// for a cut to check its deletion against.
QList<qint32>& Copiati() {
    static QList<qint32> c;
    return c;
}

// Fills the buffer in one write: after an error it is as it was, and the
// error is raised. False when nothing was done (a row left in editing, an
// empty selection).
bool RiempiBuffer() {
    Copiati().clear();
    if (!CommitRiga()) return false;
    frmMain& f = F();
    qint32 riga1 = 0, riga2 = 0;
    if (!f.MostraSelezione(QString(), riga1, riga2)) return false;
    f.grd->ModoSelezione(F1Book::Selezione::Celle);

    TDatiArchivio& d = DatiArchivio();
    jet::Transazione scrittura(*d.DbArchivio);
    d.DbArchivio->Execute(QStringLiteral("Q_CancellaMovBuffer"));
    jet::RecordsetPtr buffer =
        d.DbArchivio->OpenRecordset(QStringLiteral("T_MovBuffer"), jet::dbOpenDynaset);
    jet::Recordset& mov = *d.rsMov;
    QList<qint32> copiati;
    for (qint32 riga = riga1; riga <= riga2; ++riga) {
        if (NumeroColonna(f.grd, riga, ChiaviGriglia::Giroconto) != 0) continue;
        const qint32 id = IDRiga(f.grd, riga);
        if (!TrovaMov(id)) continue;
        buffer->AddNew();
        for (int i = 1; i < mov.FieldCount(); ++i) buffer->Fields(i) = mov.Fields(i).Value();
        buffer->Update();
        copiati << id;
    }
    buffer->Close();
    scrittura.Commit();
    Copiati() = copiati;
    return true;
}

// The copy's first three steps: the row in editing stored, the paste item
// enabled, the mark on the clipboard in place of what it held. False while
// the row cannot be stored.
bool PreparaCopia() {
    if (!CommitRiga()) return false;
    if (QAction* a = VoceIncolla()) a->setEnabled(true);
    win::Interfaccia::Corrente().ImpostaAppunti(DatiMovimentiCopiati(QString()));
    return true;
}

// The rows the buffer took, as the text export writes them: a heading row,
// then one line each, in the grid's order, of the columns the register shows
// (the day as the whole date), with the export's forms of amounts and dates.
QString TestoCopiati(const QList<qint32>& copiati) {
    if (copiati.isEmpty()) return QString();
    QString segnaposti;
    QVariantList id;
    for (qint32 movID : copiati) {
        segnaposti += segnaposti.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        id << movID;
    }
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT DISTINCT * FROM Q_Mov WHERE MovID IN (%1)").arg(segnaposti),
        jet::dbOpenSnapshot, id);
    const QVector<ColonnaEsportata> colonne = ColonneEsportazione(*rs);
    const int giroconto = rs->IndiceCampo(QStringLiteral("Giroconto"));
    const int indiceID = rs->IndiceCampo(QStringLiteral("MovID"));
    QHash<qint32, QByteArray> righe;
    QVector<QVariant> valori;
    qint64 giroPrecedente = 0;  // no transfer leg is copied: no marker to place
    for (; !rs->Eof(); rs->MoveNext()) {
        ValoriRiga(*rs, colonne, giroconto, giroPrecedente, false, valori);
        AggiungiRigaTabulata(righe[rs->Fields(indiceID).Value().toInt()], valori);
    }
    rs->Close();
    QVector<QVariant> intestazioni;
    for (const ColonnaEsportata& c : colonne) intestazioni << c.Intestazione;
    QByteArray testo;
    AggiungiRigaTabulata(testo, intestazioni);
    for (qint32 movID : copiati) testo += righe.value(movID);
    return QString::fromUtf8(testo);
}

// The copied rows go on the clipboard beside the mark.
void RigheNegliAppunti() {
    const QString testo = TestoCopiati(Copiati());
    if (!testo.isEmpty())
        win::Interfaccia::Corrente().ImpostaAppunti(DatiMovimentiCopiati(testo));
}

// The master rows a paste names, each looked up once: the buffered rows
// name the same few again and again, and nothing removes one meanwhile.
class Riferimenti {
public:
    // A buffered ID kept when its row still exists in the table, else Null.
    QVariant SeEsiste(const jet::RecordsetPtr& rs, const QVariant& id) {
        if (id.isNull() || NzNum(id).toDouble() == 0) return QVariant();
        QHash<qint64, bool>& noti = esistenti_[rs.get()];
        auto it = noti.find(id.toLongLong());
        if (it == noti.end()) it = noti.insert(id.toLongLong(), TrovaID(rs, id));
        return *it ? id : QVariant();
    }
    // A buffered payment mode kept when it still exists and belongs to the
    // account: another account's is not kept.
    QVariant Modalita(const QVariant& id, const QVariant& risorsa) {
        jet::RecordsetPtr& modalita = DatiArchivio().rsModalita;
        if (SeEsiste(modalita, id).isNull()) return QVariant();
        auto it = risorsaModalita_.find(id.toLongLong());
        if (it == risorsaModalita_.end()) {
            TrovaID(modalita, id);
            it = risorsaModalita_.insert(id.toLongLong(),
                                         NzNum(modalita->Fields("RisorsaID").Value()).toLongLong());
        }
        return *it == NzNum(risorsa).toLongLong() ? id : QVariant();
    }

private:
    QHash<const jet::Recordset*, QHash<qint64, bool>> esistenti_;
    QHash<qint64, qint64> risorsaModalita_;
};

// What a pasted row takes from each column of the buffer: the value as it
// is, the account given, or an ID kept only while its row exists.
enum class Colonna { Valore, Risorsa, Sottogruppo, Destinazione, Soggetto, Modalita };

QVector<Colonna> ColonneBuffer(jet::Recordset& buffer) {
    QVector<Colonna> colonne(buffer.FieldCount(), Colonna::Valore);
    for (int i = 1; i < buffer.FieldCount(); ++i) {
        const QString nome = buffer.Fields(i).Name().toUpper();
        if (nome == QLatin1String(ChiaviGriglia::RisorsaID))
            colonne[i] = Colonna::Risorsa;
        else if (nome == QLatin1String(ChiaviGriglia::SottogruppoID))
            colonne[i] = Colonna::Sottogruppo;
        else if (nome == QLatin1String(ChiaviGriglia::DestinazioneID))
            colonne[i] = Colonna::Destinazione;
        else if (nome == QLatin1String(ChiaviGriglia::SoggettoID))
            colonne[i] = Colonna::Soggetto;
        else if (nome == QLatin1String(ChiaviGriglia::ModalitaID))
            colonne[i] = Colonna::Modalita;
    }
    return colonne;
}

// The new record of a pasted row: the buffered row's fields, its account
// (the shown one, when one is shown) and the IDs still in the archive, on
// its day of the shown month.
void CompilaDalBuffer(jet::Recordset& mov, jet::Recordset& buffer, const QVector<Colonna>& colonne,
                      Riferimenti& riferimenti, const QVariant& risorsa, short ultimo) {
    TDatiArchivio& d = DatiArchivio();
    for (int i = 1; i < buffer.FieldCount(); ++i) {
        const QVariant v = buffer.Fields(i).Value();
        switch (colonne[i]) {
            case Colonna::Valore:
                mov.Fields(i) = v;
                break;
            case Colonna::Risorsa:
                mov.Fields(i) = risorsa;
                break;
            case Colonna::Sottogruppo:
                mov.Fields(i) = riferimenti.SeEsiste(d.rsSottogruppi, v);
                break;
            case Colonna::Destinazione:
                mov.Fields(i) = riferimenti.SeEsiste(d.rsDestinazioni, v);
                break;
            case Colonna::Soggetto:
                mov.Fields(i) = riferimenti.SeEsiste(d.rsSoggetti, v);
                break;
            case Colonna::Modalita:
                mov.Fields(i) = riferimenti.Modalita(v, risorsa);
                break;
        }
    }
    const QVariant dataBuffer = buffer.Fields("dtA").Value();
    const QDate giorno = dataBuffer.toDateTime().date();
    mov["dtA"] = QDate(Mostrato().Anno(), Mostrato().Mese(),
                       std::min<int>(giorno.isValid() ? giorno.day() : 1, ultimo));
    // A copy of a planner-generated transaction whose source is still in the
    // archive loses its due-date link.
    const QVariant scadenza = buffer.Fields("ScadenzaID").Value();
    if (NzNum(scadenza).toDouble() != 0) {
        mov["ScadenzaID"] = 0;
        jet::RecordsetPtr fonte = d.DbArchivio->OpenRecordset(
            QStringLiteral("SELECT 1 FROM T_Mov WHERE ScadenzaID=? AND dtA=? LIMIT 1"),
            jet::dbOpenSnapshot, {scadenza, dataBuffer});
        if (fonte->Eof()) mov["ScadenzaID"] = scadenza;
        fonte->Close();
    }
}

}  // namespace

void frmMain::Mov2Buffer() {
    try {
        RiempiBuffer();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!Mov2Buffer"));
    }
}

void mnuModificaCopia_Click() {
    try {
        if (!PreparaCopia()) return;
        F().Mov2Buffer();
        RigheNegliAppunti();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuModificaCopia_Click"));
    }
}

void mnuModificaTaglia_Click() {
    frmMain& f = F();
    try {
        if (!PreparaCopia()) return;
        // The copy and the deletion stand or fall together: after an error
        // nothing is deleted and the buffer is as it was.
        ScritturaMovimenti scrittura;
        if (!RiempiBuffer()) return;
        RigheNegliAppunti();
        f.CancellaMovSelezionati(QString());
        // The deletion reports its own failure and rolls itself back; a
        // copied transaction still in the archive means it did.
        bool tutti = true;
        for (qint32 id : Copiati())
            if (TrovaMov(id)) tutti = false;
        if (!tutti) {
            scrittura.Annulla();
            f.FiltraLettura();
            return;
        }
        scrittura.Commit();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuModificaTaglia_Click"));
        f.FiltraLettura();
    }
}

void mnuModificaIncolla_Click() {
    frmMain& f = F();
    try {
        if (!AppuntiConMovimenti()) {
            if (QAction* a = VoceIncolla()) a->setEnabled(false);
            Avviso(kAltriAppunti);
            return;
        }
        if (!CommitRiga()) return;
        const int primaRiga = NrRigheMese + 1;
        TDatiArchivio& d = DatiArchivio();
        const short ultimo = UltimoGiornoMese(Mostrato().Mese(), Mostrato().Anno());
        int incollati = 0;
        int saltati = 0;
        {
            // The columns are fitted once, after the last appended row.
            AdattamentoRinviato adattamento(f.grd);
            ScritturaMovimenti scrittura;
            jet::RecordsetPtr buffer = d.DbArchivio->OpenRecordset(
                QStringLiteral("SELECT * FROM T_MovBuffer ORDER BY MovID"), jet::dbOpenSnapshot);
            jet::Recordset& mov = *d.rsMov;
            const QVector<Colonna> colonne = ColonneBuffer(*buffer);
            Riferimenti riferimenti;
            QVector<qint32> mostrati;  // appended to the sheet once all are written
            while (!buffer->Eof()) {
                const QVariant risorsaBuffer = buffer->Fields("RisorsaID").Value();
                const QVariant gruppo = buffer->Fields("GruppoID").Value();
                if (riferimenti.SeEsiste(d.rsRisorse, risorsaBuffer).isNull() ||
                    riferimenti.SeEsiste(d.rsGruppi, gruppo).isNull()) {
                    ++saltati;
                    buffer->MoveNext();
                    continue;
                }
                const QVariant risorsa =
                    Mostrato().Risorsa() != 0 ? QVariant(Mostrato().Risorsa()) : risorsaBuffer;
                const qint32 movID = scrittura.Aggiungi([&](jet::Recordset& nuovo) {
                    CompilaDalBuffer(nuovo, *buffer, colonne, riferimenti, risorsa, ultimo);
                });
                const qint32 risorsaMov = NzNum(mov["RisorsaID"].Value()).toInt();
                ++incollati;
                if (Mostrato().Risorsa() == 0 || Mostrato().Risorsa() == risorsaMov)
                    mostrati << movID;
                buffer->MoveNext();
            }
            buffer->Close();
            AccodaMov2Grid(mostrati);
            scrittura.Commit();
        }
        if (incollati > 0 && NrRigheMese >= primaRiga) {
            f.grd->RigaAttiva(primaRiga);
            f.grd->ColonnaAttiva(1);
            f.grd->MostraCellaAttiva();
            f.grd->SelezionaArea(primaRiga, -1, NrRigheMese, -1);
        }
        // Rows left out after a cut would be lost without a word.
        if (saltati > 0)
            Avviso(
                QStringLiteral("Movimenti non incollati perché la risorsa o il gruppo non esiste "
                               "più: ") +
                QString::number(saltati));
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuModificaIncolla"));
        // The rows appended so far went with the rollback.
        f.FiltraLettura();
    }
}

void mnuDupMov_Click() {
    frmMain& f = F();
    try {
        if (!CommitRiga() || NrRigheMese < 1) return;
        f.grd->RigaAttiva(NrRigheMese);
        f.grd->SelezionaArea(NrRigheMese, f.grd->ColonnaAttiva(), NrRigheMese,
                             f.grd->ColonnaAttiva());
        mnuModificaCopia_Click();
        mnuModificaIncolla_Click();
        f.cmdPosNuovoMov_Click();
        if (f.grd->RigaAttiva() > 1) f.grd->RigaAttiva(f.grd->RigaAttiva() - 1);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuDupMov_Click"));
    }
}
