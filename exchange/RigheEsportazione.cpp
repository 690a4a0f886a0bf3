#include "exchange/RigheEsportazione.h"

#include <QDate>
#include <algorithm>

namespace {

// The serial of the 1st of the month after the day of serial s.
double MeseSeguente(double s) {
    const QDate d = jet::DataDaSeriale(s).date();
    return jet::SerialeDaData(QDate(d.year(), d.month(), 1).addMonths(1));
}

}  // namespace

RigheEsportazione::RigheEsportazione(jet::Database& db, const QVariant& dal, const QVariant& al)
    : db_(db) {
    double da = 0, a = 0;
    // Up to a itself (the archive's last row), else before a.
    bool finoAdA = true;
    if (jet::IsNull(dal)) {
        periodi_.push_back({QStringLiteral("dtA IS NULL"), {}});
        jet::RecordsetPtr rs = db_.OpenRecordset(
            QStringLiteral("SELECT min(dtA), max(dtA) FROM T_Mov"), jet::dbOpenSnapshot);
        const QVariant primo = rs->Fields(0).Value(), ultimo = rs->Fields(1).Value();
        rs->Close();
        if (jet::IsNull(primo)) return;
        da = primo.toDouble();
        a = ultimo.toDouble();
    } else {
        const QVariant d = jet::ComeData(dal), f = jet::ComeData(al);
        if (jet::IsNull(d) || jet::IsNull(f)) return;
        da = jet::SerialeDaData(d.toDateTime());
        // The last day whole: a row whose date carries a time of day is in it.
        a = jet::SerialeDaData(f.toDateTime().date().addDays(1));
        finoAdA = false;
    }
    for (double inizio = da; finoAdA ? inizio <= a : inizio < a;) {
        const double fine = MeseSeguente(inizio);
        if (finoAdA && fine > a)
            periodi_.push_back({QStringLiteral("dtA >= ? AND dtA <= ?"), {inizio, a}});
        else
            periodi_.push_back({QStringLiteral("dtA >= ? AND dtA < ?"),
                                {inizio, finoAdA ? fine : std::min(fine, a)}});
        inizio = fine;
    }
}

jet::RecordsetPtr RigheEsportazione::Apri(const Periodo& p) {
    return db_.OpenRecordset(QStringLiteral("SELECT * FROM Q_Mov WHERE ") + p.condizione +
                                 QStringLiteral(" ORDER BY dtA, Giroconto, MovID"),
                             jet::dbOpenSnapshot, p.valori);
}

qint64 RigheEsportazione::Conta() {
    // Q_Mov joins each row of T_Mov to the names it refers to by their
    // unique keys: it has T_Mov's rows, which the index on dtA counts
    // without the joins and the view's order.
    qint64 n = 0;
    for (Periodo& p : periodi_) {
        jet::RecordsetPtr rs =
            db_.OpenRecordset(QStringLiteral("SELECT count(*) FROM T_Mov WHERE ") + p.condizione,
                              jet::dbOpenSnapshot, p.valori);
        p.righe = rs->Fields(0).Value().toLongLong();
        rs->Close();
        n += p.righe;
    }
    return n;
}

jet::Recordset* RigheEsportazione::Prossima() {
    if (rs_) {
        rs_->MoveNext();
        if (!rs_->Eof()) return rs_.get();
        rs_->Close();
        rs_.reset();
    }
    while (++corrente_ < periodi_.size()) {
        const Periodo& p = periodi_[corrente_];
        if (p.righe == 0) continue;
        rs_ = Apri(p);
        if (!rs_->Eof()) return rs_.get();
        rs_->Close();
        rs_.reset();
    }
    return nullptr;
}
