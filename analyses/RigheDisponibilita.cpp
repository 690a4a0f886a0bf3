#include "analyses/RigheDisponibilita.h"

#include <algorithm>
#include <cmath>

#include "platform/jet/jet.h"
#include "platform/jet/raccolta.h"
#include "startup/DatiArchivio.h"

namespace {

// MovIDs of one read of the table in a long period: the bar moves after each.
constexpr qint64 kTrattoTabella = 50000;
// Transactions named in one statement (each a bound value).
constexpr int kMovimentiPerLettura = 500;

jet::Database& Archivio() { return *DatiArchivio().DbArchivio; }

jet::Raccolta Raccogli(const QString& sql, const QVariantList& valori) {
    jet::RecordsetPtr rs = Archivio().OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    jet::Raccolta r(rs->Eof() ? QVariant() : rs->Fields(0).Value());
    rs->Close();
    return r;
}

bool PrimaNelGrafico(const RigaDisponibilita& x, const RigaDisponibilita& y) {
    if (x.dta != y.dta) return x.dta < y.dta;
    if (x.giroconto != y.giroconto) return x.giroconto < y.giroconto;
    return x.movID < y.movID;
}

}  // namespace

RigheDisponibilita::RigheDisponibilita(qint32 risorsa, const QDate& da, const QDate& a,
                                       std::function<void(long, long)> avanza)
    : risorsa_(risorsa),
      da_(da),
      a_(a),
      avanza_(std::move(avanza)),
      lungo_(da.daysTo(a) > 366),
      anno_(da.year() - 1) {
    if (risorsa_ == 0) {
        jet::RecordsetPtr rs =
            Archivio().OpenRecordset(QStringLiteral("SELECT R.RisorsaID, V.cambio FROM T_Risorse "
                                                    "AS R LEFT JOIN T_Valute AS V ON V.ValutaID "
                                                    "= R.ValutaID"),
                                     jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            cambi_.insert(rs->Fields(0).Value().toLongLong(), rs->Fields(1).Value().toDouble());
        rs->Close();
    }
    if (lungo_) {
        RaccogliTabella();
        return;
    }
    // Counted on T_Mov alone, through the indexes the reading takes.
    QString sql = QStringLiteral("SELECT count(*) FROM T_Mov WHERE sal = '*' AND dtA >= ? AND "
                                 "dtA < ?");
    QVariantList valori{da_, a_.addDays(1)};
    if (risorsa_ != 0) {
        sql += QStringLiteral(" AND RisorsaID = ?");
        valori << risorsa_;
    }
    jet::RecordsetPtr rs = Archivio().OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    numero_ = long(rs->Fields(0).Value().toLongLong());
    rs->Close();
    passi_ = numero_;
}

// The period's settled rows in the table's own order, a stretch of MovIDs at
// a time (the unary + keeps the indexes out): their MovIDs, transfers and
// charted amounts, each stretch's by MovID.
void RigheDisponibilita::RaccogliTabella() {
    jet::RecordsetPtr rs = Archivio().OpenRecordset(
        QStringLiteral("SELECT min(MovID), max(MovID) FROM T_Mov"), jet::dbOpenSnapshot);
    primo_ = rs->Fields(0).Value().toLongLong();
    const qint64 ultimo = rs->Fields(1).Value().toLongLong();
    rs->Close();
    tratti_.resize(size_t((ultimo - primo_) / kTrattoTabella + 1));
    passi_ = long(tratti_.size()) + (a_.year() - da_.year() + 1);
    QString sql = QStringLiteral(
        "SELECT RACCOLTA(MovID, ifnull(Ent, 0) - ifnull(Usc, 0), RisorsaID, ifnull(Giroconto, "
        "0)) FROM T_Mov WHERE MovID >= ? AND MovID < ? AND sal = '*' AND +dtA >= ? AND +dtA < ?");
    QVariantList valori{0, 0, da_, a_.addDays(1)};
    if (risorsa_ != 0) {
        sql += QStringLiteral(" AND +RisorsaID = ?");
        valori << risorsa_;
    }
    for (size_t t = 0; t < tratti_.size(); ++t) {
        valori[0] = primo_ + qint64(t) * kTrattoTabella;
        valori[1] = primo_ + qint64(t + 1) * kTrattoTabella;
        const jet::Raccolta r = Raccogli(sql, valori);
        std::vector<RigaTabella>& tratto = tratti_[t];
        tratto.reserve(size_t(r.Righe()));
        for (qsizetype i = 0; i < r.Righe(); ++i)
            tratto.push_back({qint32(r.Valore(i, 0)), qint32(r.Valore(i, 3)),
                              r.Valore(i, 1) * Cambio(r.Valore(i, 2))});
        std::sort(tratto.begin(), tratto.end(),
                  [](const RigaTabella& x, const RigaTabella& y) { return x.id < y.id; });
        numero_ += long(tratto.size());
        if (avanza_) avanza_(++fatti_, passi_);
    }
}

double RigheDisponibilita::Cambio(double risorsa) const {
    if (risorsa_ != 0) return 1.0;
    return std::isnan(risorsa) ? 0.0 : cambi_.value(qint64(risorsa), 0.0);
}

const RigheDisponibilita::RigaTabella* RigheDisponibilita::Trova(qint64 id) const {
    if (id < primo_) return nullptr;
    const size_t t = size_t((id - primo_) / kTrattoTabella);
    if (t >= tratti_.size()) return nullptr;
    const std::vector<RigaTabella>& tratto = tratti_[t];
    const auto k = std::lower_bound(tratto.begin(), tratto.end(), id,
                                    [](const RigaTabella& r, qint64 v) { return r.id < v; });
    return k != tratto.end() && k->id == id ? &*k : nullptr;
}

bool RigheDisponibilita::LeggiAnno() {
    if (++anno_ > a_.year()) return false;
    // The last year ends after the period's last day, the others before the
    // next 1 January, whatever the time of their rows.
    const QDate da = anno_ == da_.year() ? da_ : QDate(anno_, 1, 1);
    const QDate a = anno_ == a_.year() ? a_.addDays(1) : QDate(anno_ + 1, 1, 1);
    righe_.clear();
    prossima_ = 0;
    if (lungo_) {
        // The year's rows by the date index alone (it holds dtA and MovID),
        // each found among the period's.
        const jet::Raccolta r = Raccogli(
            QStringLiteral("SELECT RACCOLTA(dtA, MovID) FROM T_Mov WHERE dtA >= ? AND dtA < ?"),
            {da, a});
        for (qsizetype i = 0; i < r.Righe(); ++i)
            if (const RigaTabella* t = Trova(qint64(r.Valore(i, 1))))
                righe_.push_back({r.Valore(i, 0), t->importo, t->giroconto, t->id});
        if (avanza_) avanza_(++fatti_, passi_);
    } else {
        QString sql = QStringLiteral(
            "SELECT RACCOLTA(dtA, ifnull(Ent, 0) - ifnull(Usc, 0), RisorsaID, ifnull(Giroconto, "
            "0), MovID) FROM T_Mov WHERE sal = '*' AND dtA >= ? AND dtA < ?");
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
    }
    std::sort(righe_.begin(), righe_.end(), PrimaNelGrafico);
    return true;
}

bool RigheDisponibilita::Leggi(RigaDisponibilita& r) {
    while (prossima_ >= righe_.size())
        if (!LeggiAnno()) return false;
    r = righe_[prossima_++];
    if (!lungo_ && avanza_) avanza_(++fatti_, passi_);
    return true;
}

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
