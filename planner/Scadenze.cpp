/*
 * Rebuilds the T_Mov rows that a due-date rule plans, and removes them when the rule is to be
 * deleted. Ricalcola works out the dates first; then, in one write, it copies the rule, drops its
 * unsettled rows, notes the days still taken by the rows left, fills the free dates and stores the
 * last date and the count on the rule. The functions share the rsScadenze recordset, and
 * EliminaNonSaldati works on whichever rule it stands on, so TrovaID has to come before it.
 */
#include "planner/Scadenze.h"
#include "register/MovimentoSaldato.h"

#include <QApplication>
#include <QProgressBar>
#include <QSet>
#include <QVector>
#include <cmath>

#include "register/ScritturaMovimenti.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Progresso.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

const QString kRicalcola = QStringLiteral("frmStrScad!Ricalcola");
const QString kScriviMov = QStringLiteral("frmStrScad!ScriviMov");

// The rule as its occurrences need it, read once.
struct Regola {
    qint32 ID = 0;
    QString Tipo;
    QVariant Desc, Check, Rif;
    QVariant GruppoID, SottogruppoID, RisorsaID, ModalitaID, SoggettoID, DestinazioneID;
    double Imp = 0;
    QVariant Risorse[3];
    double Importi[3] = {0, 0, 0};
};

// Takes copies of the fields, so that the occurrences no longer depend on where the shared
// recordset stands while they are written.
Regola LeggiRegola(jet::Recordset& rs) {
    Regola r;
    r.ID = rs["ScadenzaID"].Value().toInt();
    // Upper case, because ScriviMov compares with "M" and "G" exactly and writes nothing for
    // another type.
    r.Tipo = NzStr(rs["Tipo"].Value()).toUpper();
    r.Desc = rs["Desc"].Value();
    r.Check = rs["check"].Value();
    r.Rif = rs["Rif"].Value();
    r.GruppoID = rs["GruppoID"].Value();
    r.SottogruppoID = rs["SottogruppoID"].Value();
    r.RisorsaID = rs["RisorsaID"].Value();
    r.ModalitaID = rs["ModalitaID"].Value();
    r.SoggettoID = rs["SoggettoID"].Value();
    r.DestinazioneID = rs["DestinazioneID"].Value();
    r.Imp = NzNum(rs["imp"].Value()).toDouble();
    const char* risorse[] = {"risorsa1id", "risorsa2id", "risorsa3id"};
    const char* importi[] = {"imp1", "imp2", "imp3"};
    for (int k = 0; k < 3; ++k) {
        r.Risorse[k] = rs[risorse[k]].Value();
        r.Importi[k] = NzNum(rs[importi[k]].Value()).toDouble();
    }
    return r;
}

// The days (at midnight) on which a row of the rule stands.
QSet<qint64> GiorniOccupati(qint32 scadenzaID) {
    QSet<qint64> giorni;
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT DISTINCT dtA FROM T_Mov WHERE ScadenzaID=?"), jet::dbOpenSnapshot,
        {scadenzaID});
    for (; !rs->Eof(); rs->MoveNext()) {
        const QDateTime d = jet::ComeData(rs->Fields(0).Value()).toDateTime();
        // A row with a time of day does not take its day: only midnight rows, as the planner
        // writes them, block an occurrence.
        if (d.isValid() && d.time() == QTime(0, 0)) giorni.insert(d.date().toJulianDay());
    }
    rs->Close();
    return giorni;
}

// The planner's writes: its rows are unsettled, so neither the shown totals
// nor the balances' limits move.
const ModoScrittura kScritturaScadenze{.totaliMostrati = false, .limiti = false};

// Fills what both kinds of row share. ScadenzaID is the link by which a later run finds these rows
// again, to delete them or to see their day as taken.
void Comuni(jet::Recordset& mov, const Regola& r, const QDate& d) {
    mov["dtA"] = d;
    mov["Desc"] = r.Desc;
    mov["check"] = r.Check;
    mov["Rif"] = r.Rif;
    mov["ScadenzaID"] = r.ID;
}

void ScriviMovimento(ScritturaMovimenti& s, const Regola& r, const QDate& d) {
    // Without a category the amount's column cannot be chosen.
    if (jet::IsNull(r.GruppoID)) throw Errore(94, QStringLiteral("Uso non valido di Null"));
    const short tipo = TipoGruppo(r.GruppoID.toInt());
    s.Aggiungi([&](jet::Recordset& mov) {
        Comuni(mov, r, d);
        mov["RisorsaID"] = r.RisorsaID;
        mov["ModalitaID"] = r.ModalitaID;
        mov["GruppoID"] = r.GruppoID;
        mov["SottogruppoID"] = r.SottogruppoID;
        mov["SoggettoID"] = r.SoggettoID;
        mov["DestinazioneID"] = r.DestinazioneID;
        // The category's type picks the column and the sign is dropped: an amount of -50 gives Ent
        // 50 under type 0 and Usc 50 under type 1. Under type 2 the sign decides: 50 goes to Ent,
        // -50 to Usc 50, and 0 to Usc.
        if (tipo == 0)
            mov["Ent"] = std::fabs(r.Imp);
        else if (tipo == 1)
            mov["Usc"] = std::fabs(r.Imp);
        else if (tipo == 2) {
            if (r.Imp > 0)
                mov["Ent"] = r.Imp;
            else
                mov["Usc"] = std::fabs(r.Imp);
        }
    });
}

void ScriviGiroconto(ScritturaMovimenti& s, const Regola& r, const QDate& d) {
    // The withdrawal with the rule's payment mode, then each deposit.
    const auto gamba = [&](const QVariant& risorsa, const QVariant& modalita, double ent,
                           double usc) -> CompilaMov {
        // The leg's own values are captured by copy, since gamba's parameters end when it returns;
        // r and d belong to the enclosing function and can stay references.
        return [&, risorsa, modalita, ent, usc](jet::Recordset& mov) {
            Comuni(mov, r, d);
            mov["RisorsaID"] = risorsa;
            mov["ModalitaID"] = modalita;
            mov["Ent"] = ent;
            mov["Usc"] = usc;
            mov["sal"] = MarcaSaldato(false);
        };
    };
    // A rule of 100 with deposits of 60 and 40 gives three rows: Usc 100, Ent 60 and Ent 40.
    // Deposit accounts that are null or 0 add no leg.
    QVector<CompilaMov> gambe{gamba(r.RisorsaID, r.ModalitaID, 0.0, r.Imp)};
    for (int k = 0; k < 3; ++k)
        if (NzNum(r.Risorse[k]).toDouble() != 0)
            gambe << gamba(r.Risorse[k], QVariant(), r.Importi[k], 0.0);
    s.AggiungiGiroconto(gambe);
}

// The rows of one occurrence on d, unless a row of the rule stands there.
void ScriviMov(ScritturaMovimenti& s, const Regola& r, const QDate& d,
               const QSet<qint64>& occupati) {
    // The day is taken by a row that the deletion kept, such as a settled one. With a settled row
    // on 05-03 and dates 05-03 and 05-04, only 05-04 is written.
    if (occupati.contains(d.toJulianDay())) return;
    if (r.Tipo == QLatin1String("M"))
        ScriviMovimento(s, r, d);
    else if (r.Tipo == QLatin1String("G"))
        ScriviGiroconto(s, r, d);
}

// The run's surroundings: the bar shown from 0, the hourglass, the bar's
// window disabled; all back on every way out.
class InCorso {
public:
    InCorso(QProgressBar* bar, int passi) : bar_(bar) {
        if (!bar_) return;
        finestra_ = bar_->window();
        finestra_->setEnabled(false);
        // At least 1, because a QProgressBar with the range 0 to 0 shows a busy indicator instead
        // of progress.
        bar_->setRange(0, std::max(passi, 1));
        bar_->setValue(0);
        bar_->show();
    }
    ~InCorso() {
        if (bar_) {
            bar_->hide();
            finestra_->setEnabled(true);
        }
    }
    InCorso(const InCorso&) = delete;
    InCorso& operator=(const InCorso&) = delete;

private:
    win::Clessidra clessidra_;  // first made, last ended
    QProgressBar* bar_;
    QWidget* finestra_ = nullptr;
};

}  // namespace

// Works on the rule rsScadenze stands on and spares the settled rows, together with every leg of a
// transfer that has a settled leg.
void EliminaNonSaldati() {
    TDatiArchivio& d = DatiArchivio();
    const QVariant id = d.rsScadenze->Fields("ScadenzaID").Value();
    struct Riga {
        qint32 movID;
        qint32 giroconto;
        bool saldata;
    };
    // Read in full before anything is deleted: a settled leg may come after an unsettled one of
    // the same transfer, which must then be kept as well.
    QVector<Riga> righe;
    QSet<qint32> girocontiSaldati;
    {
        jet::RecordsetPtr rs = d.DbArchivio->OpenRecordset(
            QStringLiteral("SELECT MovID, Giroconto, sal FROM T_Mov WHERE ScadenzaID=?"),
            jet::dbOpenSnapshot, {id});
        for (; !rs->Eof(); rs->MoveNext()) {
            const Riga r{rs->Fields(0).Value().toInt(), NzNum(rs->Fields(1).Value()).toInt(),
                         MovimentoSaldato(rs->Fields(2).Value())};
            // Number 0 means no transfer and must stay out of the set; otherwise one settled plain
            // row would keep all the unsettled plain rows from being deleted.
            if (r.saldata && r.giroconto != 0) girocontiSaldati.insert(r.giroconto);
            righe << r;
        }
        rs->Close();
    }
    // A write of its own; inside the caller's (Ricalcola's, the deletion of
    // the rule's) a part of that one.
    ScritturaMovimenti scrittura(kScritturaScadenze);
    for (const Riga& r : righe)
        if (!r.saldata && !girocontiSaldati.contains(r.giroconto)) scrittura.Elimina(r.movID);
    scrittura.Commit();
}

// Clears the rule's unsettled rows and raises the in-use error if others remain; the T_Scadenze
// row itself is not deleted here. An id that is not found returns without an error.
void EliminaScadenza(qint32 id) {
    TDatiArchivio& d = DatiArchivio();
    if (!TrovaID(d.rsScadenze, id)) return;
    EliminaNonSaldati();
    // T_Mov keeps no relation to T_Scadenze: the check is made here.
    const bool inUso = !d.DbArchivio
                            ->OpenRecordset(
                                QStringLiteral("SELECT 1 FROM T_Mov WHERE ScadenzaID=? LIMIT 1"),
                                jet::dbOpenSnapshot, {id})
                            ->Eof();
    if (inUso) jet::Solleva(jet::err::InUsoEliminazione);
}

bool Ricalcola(qint32 scadenzaID, const CaselleRicorrenza& caselle, QProgressBar* bar) {
    TDatiArchivio& d = DatiArchivio();
    // Names the step under way for the error report: it changes to kScriviMov around each
    // occurrence and back afterwards.
    QString procedura = kRicalcola;
    try {
        if (!TrovaID(d.rsScadenze, scadenzaID)) return false;
        const Ricorrenza r = RicorrenzaDaCaselle(caselle);
        // Both questions come before any write, so a refusal returns false with the rows
        // untouched.
        if (r.N > 300 &&
            Messaggio(QStringLiteral("Stai creando molte scadenze, (%1), sei sicuro?").arg(r.N),
                      TipoMessaggio::Domanda) != RispostaMessaggio::Si)
            return false;
        if (r.Dal.isValid() && r.Al.isValid() && r.Dal.daysTo(r.Al) > 1500 &&
            Messaggio(QStringLiteral("L'intervallo di date (dal ") + r.TestoDal +
                          QStringLiteral(" al ") + r.Al.toString(QStringLiteral("dd-MM-yy")) +
                          QStringLiteral(") è elevato, vuoi continuare?"),
                      TipoMessaggio::Domanda) != RispostaMessaggio::Si)
            return false;

        // Worked out before the write opens, so a schedule that raises an error leaves the old
        // rows in place.
        const QVector<QDate> date = DateRicorrenza(r);
        // Declared outside the write's block, so the bar and the hourglass last until the write
        // has ended.
        InCorso inCorso(bar, int(date.size()));
        {
            ScritturaMovimenti scrittura(kScritturaScadenze);
            // The questions may have let other work move the shared recordset.
            if (!TrovaID(d.rsScadenze, scadenzaID)) return false;
            const Regola regola = LeggiRegola(*d.rsScadenze);
            // Has to come before GiorniOccupati: read earlier, the days of the rows about to go
            // would count as taken and stay empty.
            EliminaNonSaldati();
            const QSet<qint64> occupati = GiorniOccupati(scadenzaID);
            for (const QDate& c : date) {
                if (bar) AvanzaProgresso(bar);
                procedura = kScriviMov;
                ScriviMov(scrittura, regola, c, occupati);
                procedura = kRicalcola;
            }
            // Placed on the rule again before Edit, as the steps in between may have moved the
            // shared recordset and the result would go to another rule.
            if (!TrovaID(d.rsScadenze, scadenzaID)) return false;
            d.rsScadenze->Edit();
            if (date.isEmpty())
                d.rsScadenze->Fields("lastdate") = 0.0;
            else
                d.rsScadenze->Fields("lastdate") = date.last();
            // Counts the dates of the schedule, including those whose day was taken and got no new
            // row.
            d.rsScadenze->Fields("nrscadenze") = int(date.size());
            try {
                d.rsScadenze->Update();
            } catch (...) {
                // Gives up the pending edit, so that the shared recordset does not stay in edit
                // state, then passes the error on to the report below.
                d.rsScadenze->AnnullaModifica();
                throw;
            }
            scrittura.Commit();
        }
        // Set only after Commit, so a failed or refused run does not mark the movements as
        // changed.
        d.bMovModificati = true;
        return true;
    } catch (...) {
        SegnalaErroreMovimenti(procedura);
        return false;
    }
}
