#include "tools/VariazioniAutomatiche.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "register/RegolaTotali.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/TotaliCorrenti.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

// A row of T_Totali: account, date (day number), transfer flag.
using ChiaveTotaliVar = std::tuple<qint64, qint64, bool>;

struct SommeVar {
    double Ent = 0;
    double Usc = 0;
};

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
            m.Progress->setRange(0, 1000);
            Mostra(m, true);
        }
        m.Progress->setValue(int(std::clamp(fatto, 0.0, 1.0) * 1000));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        dipinto_ = tempo_.elapsed();
    }
    ~BarraVariazione() {
        if (mostrata_ && frmMain::Caricata()) Mostra(frmMain::Istanza(), false);
    }

private:
    void Mostra(frmMain& m, bool mostra) {
        m.lblDay->setVisible(!mostra);
        m.lblHelp->setVisible(!mostra);
        m.Progress->setVisible(mostra);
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

// The balances and T_Totali of the accounts rebuilt from their transactions
// as the reorganisation rebuilds every account's: the balance from the
// opening one, each transaction once in MovID order through RegolaTotali.
// The bar goes from da to 1 meanwhile.
void RicostruisciRisorse(jet::Database& db, const QList<qint64>& risorse, BarraVariazione& barra,
                         double da) {
    if (risorse.isEmpty()) return;
    QStringList id;
    for (qint64 r : risorse) id << QString::number(r);
    const QString elenco = QLatin1Char('(') + id.join(QLatin1Char(',')) + QLatin1Char(')');
    db.Execute(
        QStringLiteral("UPDATE T_Risorse SET Saldo = ifnull(SaldoIni, 0) WHERE RisorsaID IN ") +
        elenco);
    db.Execute(QStringLiteral("DELETE FROM T_Totali WHERE RisorsaID IN ") + elenco);

    QHash<qint64, double> saldi;
    QHash<qint64, bool> cambiati;
    {
        const jet::RecordsetPtr r = db.OpenRecordset(
            QStringLiteral("SELECT RisorsaID, Saldo FROM T_Risorse WHERE RisorsaID IN ") + elenco,
            jet::dbOpenSnapshot);
        for (; !r->Eof(); r->MoveNext())
            saldi.insert(r->Fields(0).Value().toLongLong(), NzNum(r->Fields(1).Value()).toDouble());
    }
    qint64 righe = 0, tabella = 0;
    {
        const jet::RecordsetPtr n = db.OpenRecordset(
            QStringLiteral("SELECT count(*), (SELECT max(MovID) - min(MovID) + 1 FROM T_Mov) FROM "
                           "T_Mov WHERE RisorsaID IN ") +
                elenco,
            jet::dbOpenSnapshot);
        righe = n->Fields(0).Value().toLongLong();
        tabella = n->Fields(1).Value().toLongLong();
    }
    // The accounts' rows in MovID order: through their index and sorted when
    // they are few beside the table, else read in the table's own order
    // ("+": no index), which needs no sort.
    const QString scelta = righe * 6 < tabella ? QString() : QStringLiteral("+");
    std::map<ChiaveTotaliVar, SommeVar> totali;
    const auto aggiungi = [&totali](qint64 risorsa, const QDate& data, bool giroconto, double e,
                                    double u) {
        SommeVar& s = totali[ChiaveTotaliVar{risorsa, data.toJulianDay(), giroconto}];
        s.Ent += e;
        s.Usc += u;
    };
    {
        const jet::RecordsetPtr m = db.OpenRecordset(
            QStringLiteral("SELECT sal, Ent, Usc, RisorsaID, dtA, Giroconto FROM T_Mov WHERE ") +
                scelta + QStringLiteral("RisorsaID IN ") + elenco +
                QStringLiteral(" ORDER BY MovID"),
            jet::dbOpenSnapshot);
        qint64 fatte = 0;
        for (; !m->Eof(); m->MoveNext()) {
            const EffettoTotali e =
                RegolaTotali(m->Fields(0).Value(), m->Fields(1).Value(), m->Fields(2).Value(),
                             m->Fields(3).Value(), m->Fields(4).Value(), m->Fields(5).Value(), 0);
            if (e.Conta && !jet::IsNull(e.RisorsaID)) {
                const qint64 risorsa = e.RisorsaID.toLongLong();
                aggiungi(risorsa, e.DataMese, e.Giroconto, e.E, e.U);
                aggiungi(risorsa, e.DataAnno, e.Giroconto, e.E, e.U);
                auto s = saldi.find(risorsa);
                if (s != saldi.end()) {
                    *s = e.Saldo(*s);
                    cambiati.insert(risorsa, true);
                }
            }
            if (++fatte % 1000 == 0 && righe > 0)
                barra.Quota(da + (1 - da) * double(fatte) / double(righe));
        }
    }
    const QString inserisci = QStringLiteral(
        "INSERT INTO T_Totali (dtA, RisorsaID, Giroconto, Ent, Usc) VALUES (?,?,?,?,?)");
    for (const auto& [chiave, somme] : totali)
        db.Execute(inserisci, {QDate::fromJulianDay(std::get<1>(chiave)), std::get<0>(chiave),
                               std::get<2>(chiave), somme.Ent, somme.Usc});
    const QString saldo = QStringLiteral("UPDATE T_Risorse SET Saldo=? WHERE RisorsaID=?");
    for (auto it = cambiati.constBegin(); it != cambiati.constEnd(); ++it)
        db.Execute(saldo, {saldi.value(it.key()), it.key()});
}

}  // namespace

bool EseguiVariazione(const Variazione& v) {
    jet::Database& db = *DatiArchivio().DbArchivio;
    // The question just answered is gone from the screen before the work:
    // what it covered is painted now, not when the work is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->repaint();
    win::InizioAttesa();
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
            if (v.istruzione.startsWith(QLatin1String("DELETE"))) {
                // A deletion a stretch of MovIDs at a time, so that the bar
                // moves through its seconds: the same rows as at once. A
                // change runs at once: in stretches the engine took twice as
                // long over it.
                const qint64 primo =
                    db.OpenRecordset(QStringLiteral("SELECT min(MovID) FROM T_Mov"),
                                     jet::dbOpenSnapshot)
                        ->Fields(0)
                        .Value()
                        .toLongLong();
                const qint64 ultimo =
                    db.OpenRecordset(QStringLiteral("SELECT max(MovID) FROM T_Mov"),
                                     jet::dbOpenSnapshot)
                        ->Fields(0)
                        .Value()
                        .toLongLong();
                const QString sql = v.istruzione +
                                    QStringLiteral(" WHERE MovID BETWEEN ? AND ? AND (") + v.dove +
                                    QLatin1Char(')');
                for (qint64 id = primo; id <= ultimo; id += kTrattoVariazione) {
                    db.Execute(sql, {id, id + kTrattoVariazione - 1});
                    barra.Quota(quotaIstruzione * double(id + kTrattoVariazione - primo) /
                                double(ultimo - primo + 1));
                }
            } else {
                db.Execute(v.istruzione + QStringLiteral(" WHERE ") + v.dove, v.valori);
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
    win::FineAttesa();
    if (fallita)
        Avviso(QStringLiteral("Si è verificato il seguente errore durante la variazione: ") +
               QString::number(errore.Number) + QLatin1Char('-') + TestoErrore(errore));
    // What the windows show, once, from what was committed.
    if (fatta && frmMain::Caricata()) RicalcolaTotali();
    return fatta;
}
