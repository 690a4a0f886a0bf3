/*
 * Feeds the availability chart with rows in drawing order, and looks up category names by MovID.
 * The constructor loads the exchange rates when all accounts are asked for, then either counts the
 * rows of a short period or gathers a long one into stretches of MovIDs. After that, Leggi hands
 * out one row a call and lets LeggiAnno refill righe_ whenever it runs dry. For a short period a
 * year is queried and sorted directly; for a long one the date index supplies the order and Trova
 * supplies the amounts already in memory.
 */
#include "analyses/RigheDisponibilita.h"

#include <algorithm>
#include <cmath>

#include "platform/jet/jet.h"
#include "platform/jet/raccolta.h"
#include "register/MovimentoSaldato.h"
#include "startup/DatiArchivio.h"
#include "startup/IntervalloMovimenti.h"

namespace {

// MovIDs of one read of the table in a long period: the bar moves after each.
constexpr qint64 kTrattoTabella = 50000;
// The highest account ID whose rate a table holds (beyond it, a hash).
constexpr qint64 kMassimoIDTabella = 100000;
// Transactions named in one statement (each a bound value).
constexpr int kMovimentiPerLettura = 500;

jet::Database& Archivio() { return *DatiArchivio().DbArchivio; }

// Runs a statement whose single RACCOLTA column packs all its rows into one value, so one fetch
// replaces a walk over the recordset. A statement that yields no record gives a Raccolta built
// from an empty QVariant. The values must follow the order of the question marks.
jet::Raccolta Raccogli(const QString& sql, const QVariantList& valori) {
    jet::RecordsetPtr rs = Archivio().OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    jet::Raccolta r(rs->Eof() ? QVariant() : rs->Fields(0).Value());
    rs->Close();
    return r;
}

// Ordinary rows carry 0 and so precede the positive transfer numbers of the same instant. The
// dates are compared as exact doubles, time included. MovID comes last to settle ties, since
// std::sort promises no order among equal rows.
bool PrimaNelGrafico(const RigaDisponibilita& x, const RigaDisponibilita& y) {
    if (x.dta != y.dta) return x.dta < y.dta;
    if (x.giroconto != y.giroconto) return x.giroconto < y.giroconto;
    return x.movID < y.movID;
}

}  // namespace

// A long period is read from the table here, so avanza can already be called during construction.
// The year counter starts one before the first year because LeggiAnno increments it before use.
// Periods whose ends lie up to 366 days apart, such as 1 January 2004 to 1 January 2005, still
// count as short.
RigheDisponibilita::RigheDisponibilita(qint32 risorsa, const QDate& da, const QDate& a,
                                       std::function<void(long, long)> avanza)
    : risorsa_(risorsa),
      da_(da),
      a_(a),
      avanza_(std::move(avanza)),
      lungo_(da.daysTo(a) > 366),
      anno_(da.year() - 1) {
    // The rates must be in place before RaccogliTabella runs, which multiplies each amount by
    // Cambio as it stores it. The left join keeps accounts with no currency row, whose Null rate
    // becomes 0.
    if (risorsa_ == 0) {
        jet::RecordsetPtr rs =
            Archivio().OpenRecordset(QStringLiteral("SELECT R.RisorsaID, V.cambio FROM T_Risorse "
                                                    "AS R LEFT JOIN T_Valute AS V ON V.ValutaID "
                                                    "= R.ValutaID"),
                                     jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            cambi_.insert(rs->Fields(0).Value().toLongLong(), rs->Fields(1).Value().toDouble());
        rs->Close();
        bool tabella = true;
        qint64 massimo = 0;
        for (auto k = cambi_.cbegin(); k != cambi_.cend(); ++k) {
            tabella = tabella && k.key() >= 0 && k.key() <= kMassimoIDTabella;
            massimo = std::max(massimo, k.key());
        }
        // One ID that is negative or above the limit leaves the table empty, and Cambio then falls
        // back on the hash. Gaps hold 0: accounts 1 and 4 make five places, with 0 at places 0, 2
        // and 3.
        if (tabella) {
            cambiPerID_.assign(size_t(massimo + 1), 0.0);
            for (auto k = cambi_.cbegin(); k != cambi_.cend(); ++k)
                cambiPerID_[size_t(k.key())] = k.value();
        }
    }
    // The gathering sets numero_ and passi_ itself, so the count below is for short periods only.
    if (lungo_) {
        RaccogliTabella();
        return;
    }
    // Counted on T_Mov alone, through the indexes the reading takes.
    QString sql = QStringLiteral("SELECT count(*) FROM T_Mov WHERE ") + SqlMovimentoSaldato() +
                  QStringLiteral(" AND dtA >= ? AND dtA < ?");
    QVariantList valori{da_, a_.addDays(1)};
    if (risorsa_ != 0) {
        sql += QStringLiteral(" AND RisorsaID = ?");
        valori << risorsa_;
    }
    jet::RecordsetPtr rs = Archivio().OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    numero_ = long(rs->Fields(0).Value().toLongLong());
    rs->Close();
    // A short period moves the bar once for each row that Leggi returns.
    passi_ = numero_;
}

// The period's settled rows in the table's own order, a stretch of MovIDs at
// a time (the unary + keeps the indexes out): their MovIDs and charted
// amounts, each stretch's by MovID; the transfers from their own index.
void RigheDisponibilita::RaccogliTabella() {
    const IntervalloMovID intervallo = IntervalloMovimenti(Archivio());
    primo_ = intervallo.primo;
    const qint64 ultimo = intervallo.ultimo;
    // A period that holds every date of the table needs no test of the date
    // at each row: the date index's walk leaves out the rows without one.
    jet::RecordsetPtr rs = Archivio().OpenRecordset(
        QStringLiteral("SELECT (SELECT min(dtA) FROM T_Mov) >= ? AND (SELECT max(dtA) FROM T_Mov) "
                       "< ?"),
        jet::dbOpenSnapshot, {da_, a_.addDays(1)});
    // An empty table gives Null here, which reads as 0, so the date tests stay in the statement.
    const bool tutte = rs->Fields(0).Value().toInt() == 1;
    rs->Close();
    // Two ranges rather than an inequality, so that an index on Giroconto can serve them; rows
    // with Null or 0 are ordinary and stay out.
    const jet::Raccolta g = Raccogli(QStringLiteral("SELECT RACCOLTA(MovID, Giroconto) FROM T_Mov "
                                                    "WHERE Giroconto > 0 OR Giroconto < 0"),
                                     {});
    giroconti_.reserve(size_t(g.Righe()));
    for (qsizetype i = 0; i < g.Righe(); ++i)
        giroconti_.emplace_back(qint32(g.Valore(i, 0)), qint32(g.Valore(i, 1)));
    // Both the binary search in Giroconto and the marking of dense stretches need this order by
    // MovID.
    std::sort(giroconti_.begin(), giroconti_.end());

    // With MovIDs from 1 to 120000, 119999 / 50000 + 1 gives three stretches, starting at 1, 50001
    // and 100001.
    tratti_.resize(size_t((ultimo - primo_) / kTrattoTabella + 1));
    // One step for each stretch read here, plus one for each calendar year that LeggiAnno reads
    // later: 2004 to 2006 adds three.
    passi_ = long(tratti_.size()) + (a_.year() - da_.year() + 1);
    QString sql = QStringLiteral(
                      "SELECT RACCOLTA(MovID, ifnull(Ent, 0) - ifnull(Usc, 0), RisorsaID) FROM "
                      "T_Mov WHERE MovID >= ? AND MovID < ? AND ") +
                  SqlMovimentoSaldato();
    // The first two places are the MovID bounds, rewritten for each stretch; the dates and the
    // account are appended in the same order as their conditions.
    QVariantList valori{0, 0};
    if (!tutte) {
        sql += QStringLiteral(" AND +dtA >= ? AND +dtA < ?");
        valori << da_ << a_.addDays(1);
    }
    if (risorsa_ != 0) {
        sql += QStringLiteral(" AND +RisorsaID = ?");
        valori << risorsa_;
    }
    for (size_t t = 0; t < tratti_.size(); ++t) {
        const qint64 inizio = primo_ + qint64(t) * kTrattoTabella;
        valori[0] = inizio;
        valori[1] = inizio + kTrattoTabella;
        const jet::Raccolta r = Raccogli(sql, valori);
        Tratto& tratto = tratti_[t];
        // Most MovIDs of the stretch among the rows: kept by their place in
        // it (8 bytes a MovID); else the rows alone, by MovID (16 a row).
        tratto.denso = r.Righe() * 4 > kTrattoTabella * 3;
        if (tratto.denso) {
            // NaN can mark a missing row because the statement turns Null amounts into 0.
            tratto.importi.assign(size_t(kTrattoTabella), std::nan(""));
            for (qsizetype i = 0; i < r.Righe(); ++i)
                tratto.importi[size_t(qint64(r.Valore(i, 0)) - inizio)] =
                    r.Valore(i, 1) * Cambio(r.Valore(i, 2));
            tratto.giroconti.assign(size_t(kTrattoTabella), false);
            // The transfer list spans the whole table, so a mark may fall on a MovID that has no
            // amount here; Trova tests the amount first.
            for (auto k = std::lower_bound(giroconti_.begin(), giroconti_.end(),
                                           std::pair<qint32, qint32>(qint32(inizio), 0));
                 k != giroconti_.end() && k->first < inizio + kTrattoTabella; ++k)
                tratto.giroconti[size_t(k->first - inizio)] = true;
        } else {
            tratto.righe.reserve(size_t(r.Righe()));
            for (qsizetype i = 0; i < r.Righe(); ++i) {
                const qint32 id = qint32(r.Valore(i, 0));
                tratto.righe.push_back(
                    {id, Giroconto(id), r.Valore(i, 1) * Cambio(r.Valore(i, 2))});
            }
            // Trova searches the listed rows by halves, and the statement itself asks for no
            // order.
            std::sort(tratto.righe.begin(), tratto.righe.end(),
                      [](const RigaTabella& x, const RigaTabella& y) { return x.id < y.id; });
        }
        numero_ += long(r.Righe());
        if (avanza_) avanza_(++fatti_, passi_);
    }
}

// One account keeps its own currency, hence the factor 1. Over all accounts, a row with no account
// or with an unknown one is charted as 0. The bounds are checked before the conversion to an
// index.
double RigheDisponibilita::Cambio(double risorsa) const {
    if (risorsa_ != 0) return 1.0;
    if (std::isnan(risorsa)) return 0.0;
    if (!cambiPerID_.empty())
        return risorsa >= 0 && risorsa < double(cambiPerID_.size()) ? cambiPerID_[size_t(risorsa)]
                                                                    : 0.0;
    return cambi_.value(qint64(risorsa), 0.0);
}

// Only the MovIDs are compared, so the 0 in the searched pair has no effect on the result.
qint32 RigheDisponibilita::Giroconto(qint32 id) const {
    const auto k = std::lower_bound(giroconti_.begin(), giroconti_.end(),
                                    std::pair<qint32, qint32>(id, 0),
                                    [](const auto& x, const auto& y) { return x.first < y.first; });
    return k != giroconti_.end() && k->first == id ? k->second : 0;
}

// The address may hold NaN, as no check is made that the row exists; LeggiAnno uses it only to
// prefetch.
const double* RigheDisponibilita::Importo(qint64 id) const {
    if (id < primo_) return nullptr;
    const size_t t = size_t((id - primo_) / kTrattoTabella);
    if (t >= tratti_.size() || !tratti_[t].denso) return nullptr;
    return &tratti_[t].importi[size_t(id - primo_ - qint64(t) * kTrattoTabella)];
}

// False is an ordinary outcome: LeggiAnno's index statement doesn't test whether a row is settled,
// and those not gathered drop out here. With primo_ at 1, MovID 120000 falls in stretch 2 at place
// 19999.
bool RigheDisponibilita::Trova(qint64 id, RigaTabella& riga) const {
    if (id < primo_) return false;
    const size_t t = size_t((id - primo_) / kTrattoTabella);
    if (t >= tratti_.size()) return false;
    const Tratto& tratto = tratti_[t];
    if (tratto.denso) {
        const size_t i = size_t(id - primo_ - qint64(t) * kTrattoTabella);
        if (std::isnan(tratto.importi[i])) return false;
        // The mark spares ordinary rows the search through the transfer list.
        riga = {qint32(id), tratto.giroconti[i] ? Giroconto(qint32(id)) : 0, tratto.importi[i]};
        return true;
    }
    const auto k = std::lower_bound(tratto.righe.begin(), tratto.righe.end(), id,
                                    [](const RigaTabella& r, qint64 v) { return r.id < v; });
    if (k == tratto.righe.end() || k->id != id) return false;
    riga = *k;
    return true;
}

// A long period's year comes from an index by date, then MovID: within a
// date only its transfers need moving, after its ordinary rows (which keep
// their MovID order) and by number; unless the engine gave the rows
// otherwise, then all are sorted.
void RigheDisponibilita::OrdinaAnno() {
    // The test leaves transfers out of account, since it checks the order of the index and not
    // that of the chart.
    if (!std::is_sorted(righe_.begin(), righe_.end(),
                        [](const RigaDisponibilita& x, const RigaDisponibilita& y) {
                            return x.dta != y.dta ? x.dta < y.dta : x.movID < y.movID;
                        })) {
        std::sort(righe_.begin(), righe_.end(), PrimaNelGrafico);
        return;
    }
    std::vector<RigaDisponibilita> giroconti;
    // Ordinary rows close up in place while the transfers wait aside, then fill the gap left at
    // the end of the date. MovIDs 5 (transfer 2), 7 and 9 (transfer 1) become 7, 9, 5.
    for (auto inizio = righe_.begin(); inizio != righe_.end();) {
        auto fine = inizio;
        auto ordinarie = inizio;
        giroconti.clear();
        for (; fine != righe_.end() && fine->dta == inizio->dta; ++fine) {
            if (fine->giroconto != 0)
                giroconti.push_back(*fine);
            else
                *ordinarie++ = *fine;
        }
        if (!giroconti.empty()) {
            std::sort(giroconti.begin(), giroconti.end(), PrimaNelGrafico);
            std::copy(giroconti.begin(), giroconti.end(), ordinarie);
        }
        inizio = fine;
    }
}

// True means that a year was read, even one with no rows; false means that the period is over.
bool RigheDisponibilita::LeggiAnno() {
    if (++anno_ > a_.year()) return false;
    // The last year ends after the period's last day, the others before the
    // next 1 January, whatever the time of their rows.
    const QDate da = anno_ == da_.year() ? da_ : QDate(anno_, 1, 1);
    // The upper bound is excluded. From 15 March 2004 to 10 June 2006 the years end before 1
    // January 2005, 1 January 2006 and 11 June 2006, so no row falls in two years.
    const QDate a = anno_ == a_.year() ? a_.addDays(1) : QDate(anno_ + 1, 1, 1);
    righe_.clear();
    prossima_ = 0;
    if (lungo_) {
        // The year's rows by an index alone (it holds dtA and MovID), each
        // found among the period's; the row a few steps on asked for early,
        // for the rows lie all over the memory.
        QString sql =
            QStringLiteral("SELECT RACCOLTA(dtA, MovID) FROM T_Mov WHERE dtA >= ? AND dtA < ?");
        QVariantList valori{da, a};
        if (risorsa_ != 0) {
            sql += QStringLiteral(" AND RisorsaID = ?");
            valori << risorsa_;
        }
        const jet::Raccolta r = Raccogli(sql, valori);
        constexpr qsizetype kAvanti = 16;
        RigaTabella t;
        for (qsizetype i = 0; i < r.Righe(); ++i) {
            if (i + kAvanti < r.Righe())
                if (const double* p = Importo(qint64(r.Valore(i + kAvanti, 1))))
                    __builtin_prefetch(p);
            if (Trova(qint64(r.Valore(i, 1)), t))
                righe_.push_back({r.Valore(i, 0), t.importo, t.giroconto, t.id});
        }
        OrdinaAnno();
        if (avanza_) avanza_(++fatti_, passi_);
        return true;
    }
    QString sql = QStringLiteral(
                      "SELECT RACCOLTA(dtA, ifnull(Ent, 0) - ifnull(Usc, 0), RisorsaID, "
                      "ifnull(Giroconto, 0), MovID) FROM T_Mov WHERE ") +
                  SqlMovimentoSaldato() + QStringLiteral(" AND dtA >= ? AND dtA < ?");
    QVariantList valori{da, a};
    if (risorsa_ != 0) {
        sql += QStringLiteral(" AND RisorsaID = ?");
        valori << risorsa_;
    }
    const jet::Raccolta r = Raccogli(sql, valori);
    righe_.reserve(size_t(r.Righe()));
    for (qsizetype i = 0; i < r.Righe(); ++i)
        righe_.push_back({r.Valore(i, 0), r.Valore(i, 1) * Cambio(r.Valore(i, 2)),
                          qint32(r.Valore(i, 3)), qint32(r.Valore(i, 4))});
    // The statement asks for no order, so the whole year is sorted here.
    std::sort(righe_.begin(), righe_.end(), PrimaNelGrafico);
    return true;
}

bool RigheDisponibilita::Leggi(RigaDisponibilita& r) {
    // A loop and not a single test, because years without rows must be passed over. Once the last
    // year is done, further calls keep returning false.
    while (prossima_ >= righe_.size())
        if (!LeggiAnno()) return false;
    r = righe_[prossima_++];
    // Long periods report their progress by stretch and by year instead.
    if (!lungo_ && avanza_) avanza_(++fatti_, passi_);
    return true;
}

// Splits the list to bound the values in a statement: 1200 MovIDs are read as 500, 500 and 200. An
// empty list runs no statement, and a MovID not found in T_Mov has no entry in the result.
// Repeated MovIDs share one entry.
QHash<qint32, QString> GruppiDiMovimenti(const QVector<qint32>& movID) {
    QHash<qint32, QString> nomi;
    for (qsizetype inizio = 0; inizio < movID.size(); inizio += kMovimentiPerLettura) {
        const qsizetype n = std::min<qsizetype>(kMovimentiPerLettura, movID.size() - inizio);
        QString segni;
        QVariantList valori;
        for (qsizetype i = 0; i < n; ++i) {
            segni += i ? QStringLiteral(",?") : QStringLiteral("?");
            valori << movID[inizio + i];
        }
        jet::RecordsetPtr rs = Archivio().OpenRecordset(
            QStringLiteral("SELECT M.MovID, G.\"Desc\" FROM T_Mov AS M LEFT JOIN T_Gruppi AS G ON "
                           "G.GruppoID = M.GruppoID WHERE M.MovID IN (") +
                segni + QLatin1Char(')'),
            jet::dbOpenSnapshot, valori);
        for (; !rs->Eof(); rs->MoveNext())
            nomi.insert(rs->Fields(0).Value().toInt(), rs->Fields(1).Value().toString());
        rs->Close();
    }
    return nomi;
}
