#include "tools/VariazioniAutomatiche.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <optional>

#include "archives/RiorganizzazioneArchivio.h"
#include "platform/jet/cachepagine.h"
#include "register/RicalcolaTotali.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/IntervalloMovimenti.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

// The main window's bar for a run that takes more than a moment: shown
// after 200 ms with the share done, the windows repainted now and then, the
// user's input held back.
class BarraVariazione {
public:
    BarraVariazione() { tempo_.start(); }
    void Quota(double fatto) {
        if (!frmMain::Caricata() || tempo_.elapsed() < 200 || tempo_.elapsed() - dipinto_ < 50)
            return;
        frmMain& m = frmMain::Istanza();
        if (!mostrata_) {
            m.IntervalloAvanzamento(1000);
            Mostra(m, true);
        }
        m.ValoreAvanzamento(int(std::clamp(fatto, 0.0, 1.0) * 1000));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        dipinto_ = tempo_.elapsed();
    }
    ~BarraVariazione() {
        if (mostrata_ && frmMain::Caricata()) Mostra(frmMain::Istanza(), false);
    }

private:
    void Mostra(frmMain& m, bool mostra) {
        m.MostraAvanzamento(mostra);
        mostrata_ = mostra;
    }
    qint64 dipinto_ = 0;
    bool mostrata_ = false;
    QElapsedTimer tempo_;
};

// MovIDs of one statement of a run: the rows are changed a stretch at a time,
// so that the bar moves.
constexpr qint64 kTrattoVariazione = 100000;

// The accounts of the rows that meet the condition, added to elenco.
void RisorseDi(jet::Database& db, const QString& sql, const QVariantList& valori,
               QList<qint64>& elenco) {
    const jet::RecordsetPtr rs = db.OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant v = rs->Fields(0).Value();
        if (!jet::IsNull(v) && !elenco.contains(v.toLongLong())) elenco << v.toLongLong();
    }
    rs->Close();
}

// The statements of a change, each with its values. A field set to the
// value it holds costs the engine the rewrite of that field's index entry
// all the same (a Null sub-category set again on 113,936 rows: a fifth of
// the category change), so each row is given only the fields it changes,
// as far as the condition tells them without reading the rows again: a
// field whose source ID the condition names differs on every row or on
// none; one whose source is 0 and whose target Null differs on the rows
// holding 0 (found through the field's index), and is left out on the
// others; a field the condition says nothing of is set on every row. One
// statement for each set of fields, each row meeting exactly one of them
// before and after the others run.
QVector<QPair<QString, QVariantList>> IstruzioniCambio(const Variazione& v) {
    QList<const Variazione::Assegnazione*> sempre, divisi;
    for (const Variazione::Assegnazione& a : v.assegna) {
        const bool nullo = jet::IsNull(a.valore);
        if (a.da && *a.da != 0 && !nullo && a.valore.toLongLong() == *a.da) continue;
        if (a.da && *a.da == 0 && nullo)
            divisi << &a;
        else
            sempre << &a;
    }
    QVector<QPair<QString, QVariantList>> istruzioni;
    for (int insieme = (1 << divisi.size()) - 1; insieme >= 0; --insieme) {
        QList<const Variazione::Assegnazione*> campi = sempre;
        QString righe;
        for (int i = 0; i < divisi.size(); ++i) {
            const QLatin1String campo(divisi[i]->campo);
            if (insieme & (1 << i)) {
                campi << divisi[i];
                righe += QStringLiteral(" AND ") + campo + QStringLiteral("=0");
            } else {
                // "+": the condition's own index finds these rows.
                righe += QStringLiteral(" AND +") + campo + QStringLiteral(" IS NULL");
            }
        }
        if (campi.isEmpty()) continue;
        QStringList assegna;
        QVariantList valori;
        for (const Variazione::Assegnazione* a : campi) {
            assegna << QLatin1String(a->campo) + QStringLiteral("=?");
            valori << a->valore;
        }
        // The rows in MovID order, as the table holds them: found through
        // an index they came in its order, scattered over the file (a
        // quarter slower).
        istruzioni.push_back(
            {QStringLiteral("UPDATE T_Mov SET ") + assegna.join(QLatin1Char(',')) +
                 QStringLiteral(" WHERE MovID IN (SELECT MovID FROM T_Mov WHERE (") + v.dove +
                 QLatin1Char(')') + righe + QLatin1Char(')'),
             valori});
    }
    return istruzioni;
}

// The balances and T_Totali of the accounts rebuilt from their transactions
// as the reorganisation rebuilds every account's; the bar goes from da to 1
// meanwhile.
void RicostruisciRisorse(jet::Database& db, const QList<qint64>& risorse, BarraVariazione& barra,
                         double da) {
    if (risorse.isEmpty()) return;
    long righe = 0;
    AvanzamentoRiorganizzazione avanzamento;
    avanzamento.Inizio = [&righe](long massimo) { righe = massimo; };
    avanzamento.Passo = [&](long fatte) {
        barra.Quota(da + (1 - da) * double(fatte) / double(std::max(righe, 1L)));
    };
    RicostruisciSaldiETotali(db, avanzamento, risorse);
}

}  // namespace

bool EseguiVariazione(const Variazione& v) {
    jet::Database& db = *DatiArchivio().DbArchivio;
    // The question just answered is gone from the screen before the work:
    // what it covered is painted now, not when the work is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->repaint();
    win::Clessidra clessidra;
    bool fatta = false;
    bool fallita = false;
    Errore errore(0, QString());
    try {
        // With the relations checked the engine rewrites every index entry
        // of each changed row (T_Mov has ten indexes): a change runs without
        // the checks, its targets checked below. A deletion, which cannot
        // break a relation (no table refers to T_Mov), keeps them: measured,
        // the engine deletes many rows faster so.
        std::optional<jet::SenzaRelazioni> senzaRelazioni;
        if (!v.bersagli.isEmpty()) senzaRelazioni.emplace(db);
        jet::CachePagine cache(db);
        jet::Transazione transazione(db);
        BarraVariazione barra;
        // The share of the bar the statement takes when a rebuild follows.
        const double quotaIstruzione = v.totali ? 0.7 : 1.0;
        QList<qint64> risorse;
        try {
            for (const Variazione::Bersaglio& b : v.bersagli) {
                if (jet::IsNull(b.id) || b.id.toLongLong() == 0) continue;
                const jet::RecordsetPtr rs =
                    db.OpenRecordset(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=?")
                                         .arg(QLatin1String(b.tabella), QLatin1String(b.chiave)),
                                     jet::dbOpenSnapshot, {b.id});
                if (rs->Fields(0).Value().toLongLong() == 0)
                    jet::Solleva(jet::err::InUsoRiferimento, QLatin1String(b.tabella));
            }
            if (v.totali) {
                RisorseDi(db,
                          QStringLiteral("SELECT DISTINCT RisorsaID FROM T_Mov WHERE ") + v.dove,
                          {}, risorse);
                if (v.risorsaBersaglio != 0 && !risorse.contains(v.risorsaBersaglio))
                    risorse << v.risorsaBersaglio;
            }
            if (v.risorsaGiroconti != 0) {
                const QString giroconti = QStringLiteral(
                    "Giroconto IN (SELECT Giroconto FROM T_Mov WHERE RisorsaID=? AND "
                    "Giroconto<>0)");
                RisorseDi(db,
                          QStringLiteral("SELECT DISTINCT RisorsaID FROM T_Mov WHERE ") + giroconti,
                          {v.risorsaGiroconti}, risorse);
                db.Execute(QStringLiteral("DELETE FROM T_Mov WHERE ") + giroconti,
                           {v.risorsaGiroconti});
            }
            if (v.elimina) {
                // A deletion a stretch of MovIDs at a time, so that the bar
                // moves through its seconds: the same rows as at once. A
                // change runs at once: in stretches the engine took twice as
                // long over it.
                const auto [primo, ultimo] = IntervalloMovimenti(db);
                const QString sql =
                    QStringLiteral("DELETE FROM T_Mov WHERE MovID BETWEEN ? AND ? AND (") + v.dove +
                    QLatin1Char(')');
                for (qint64 id = primo; id <= ultimo; id += kTrattoVariazione) {
                    db.Execute(sql, {id, id + kTrattoVariazione - 1});
                    barra.Quota(quotaIstruzione * double(id + kTrattoVariazione - primo) /
                                double(ultimo - primo + 1));
                }
            } else {
                for (const auto& [sql, valori] : IstruzioniCambio(v)) db.Execute(sql, valori);
            }
        } catch (...) {
            errore = ErroreCorrente();
            fallita = true;
        }
        // The statement stands only with the rebuild it needs.
        if (!fallita) {
            RicostruisciRisorse(db, risorse, barra, quotaIstruzione);
            transazione.Commit();
            fatta = true;
        }
    } catch (...) {
        errore = ErroreCorrente();
        fallita = true;
    }
    clessidra.Fine();
    if (fallita)
        Avviso(QStringLiteral("Si è verificato il seguente errore durante la variazione: ") +
               QString::number(errore.Number) + QLatin1Char('-') + TestoErrore(errore));
    // What the windows show, once, from what was committed.
    if (fatta && frmMain::Caricata()) RicalcolaTotali();
    return fatta;
}
