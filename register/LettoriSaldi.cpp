// The readers of balances and totals: from T_Totali and the accounts'
// balances, never by adding up transactions, except the two that must tell
// settled from unsettled ones.
#include <QHash>

#include "register/LettoriSaldi.h"
#include "register/MovimentoSaldato.h"
#include "register/TassoRisorsa.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

jet::Database& Db() { return *DatiArchivio().DbArchivio; }

// The condition on the rows from the day dal to before the day dopo (a row
// whose date carries a time of day counts in its day): of one account, or
// of all accounts without transfer legs (Giroconto 0 or Null, as the totals
// count them). There the range stands in both branches, so that each
// searches the Giroconto, dtA index.
QString CondizioneRighe(const QDate& dal, const QDate& dopo, qint32 risorsaID,
                        QVariantList& valori) {
    if (risorsaID != 0) {
        valori << dal << dopo << risorsaID;
        return QStringLiteral("dtA>=? AND dtA<? AND RisorsaID=?");
    }
    valori << dal << dopo << dal << dopo;
    return QStringLiteral(
        "((Giroconto=0 AND dtA>=? AND dtA<?) OR (Giroconto IS NULL AND dtA>=? AND dtA<?))");
}

// The rate of an account's currency for its opening or current balance:
// a missing currency (or rate) cannot be converted.
double CambioValuta(const QVariant& valutaID) {
    const QVariant cambio =
        LeggiCampoID(DatiArchivio().rsValute, NzNum(valutaID).toInt(), QStringLiteral("cambio"));
    if (jet::IsNull(cambio)) throw Errore(94, QStringLiteral("Uso non valido di Null"));
    return cambio.toDouble();
}

// SaldoIni or Saldo of one account, or of all converted.
double SommaRisorse(const char* campo, qint32 risorsaID) {
    QString sql = QStringLiteral("SELECT %1, ValutaID FROM T_Risorse").arg(QLatin1String(campo));
    QVariantList valori;
    if (risorsaID != 0) {
        sql += QStringLiteral(" WHERE RisorsaID=?");
        valori << risorsaID;
    }
    jet::RecordsetPtr rs = Db().OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    double somma = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const double v = NzNum(rs->Fields(0).Value()).toDouble();
        somma += risorsaID == 0 ? v * CambioValuta(rs->Fields(1).Value()) : v;
    }
    rs->Close();
    return somma;
}

}  // namespace

double SaldiRead(const QDate& d, qint32 risorsaID) {
    try {
        double saldo = SommaRisorse("SaldoIni", risorsaID);

        // The year rows of the earlier years and the month rows of d's year
        // up to d's month, summed per account. (Another account's year row
        // is never taken for a month row.)
        const QDate primo(d.year(), d.month(), 1);
        const QDate gennaio(d.year(), 1, 1);
        QString sql = QStringLiteral(
            "SELECT RisorsaID, sum(ifnull(Ent,0)-ifnull(Usc,0)) FROM T_Totali "
            "WHERE ((dtA>=0 AND dtA<? AND Month(dtA)=12 AND Day(dtA)=31) "
            "OR (dtA>=? AND dtA<=?))");
        QVariantList valori{gennaio, gennaio, primo};
        if (risorsaID != 0) {
            sql += QStringLiteral(" AND RisorsaID=?");
            valori << risorsaID;
        }
        sql += QStringLiteral(" GROUP BY RisorsaID");
        jet::RecordsetPtr rs = Db().OpenRecordset(sql, jet::dbOpenSnapshot, valori);
        QHash<qint32, double> somme;
        for (; !rs->Eof(); rs->MoveNext())
            somme[NzNum(rs->Fields(0).Value()).toInt()] += NzNum(rs->Fields(1).Value()).toDouble();
        rs->Close();
        for (auto it = somme.constBegin(); it != somme.constEnd(); ++it)
            saldo += risorsaID == 0 ? it.value() * TassoRisorsa(it.key()) : it.value();
        return saldo;
    } catch (...) {
        GestioneErrore(QStringLiteral("LettoriSaldi!SaldiRead"));
        return 0;
    }
}

void TotaliRead(QDate d, qint32 risorsaID, PeriodoTotali periodo, TotaliDi di, double& entrate,
                double& uscite) {
    entrate = 0;
    uscite = 0;
    const bool giroconti = di == TotaliDi::SoloGiroconti;
    try {
        if (periodo == PeriodoTotali::Anno) d = QDate(d.year(), 12, 31);
        QString sql = QStringLiteral("SELECT Ent, Usc, ConvEnt, ConvUsc FROM Q_Totali WHERE dtA=?");
        QVariantList valori{d};
        if (risorsaID != 0) {
            sql += QStringLiteral(" AND RisorsaID=?");
            valori << risorsaID;
            if (giroconti) sql += QStringLiteral(" AND Giroconto<>0");
        } else {
            sql += giroconti ? QStringLiteral(" AND Giroconto<>0")
                             : QStringLiteral(" AND Giroconto=0");
        }
        jet::RecordsetPtr rs = Db().OpenRecordset(sql, jet::dbOpenSnapshot, valori);
        const int e = risorsaID != 0 ? 0 : 2;
        for (; !rs->Eof(); rs->MoveNext()) {
            entrate += NzNum(rs->Fields(e).Value()).toDouble();
            uscite += NzNum(rs->Fields(e + 1).Value()).toDouble();
        }
        rs->Close();
    } catch (...) {
        GestioneErrore(QStringLiteral("LettoriSaldi!TotaliRead"));
    }
}

void CalcolaTotaliMese(const QDate& d, qint32 risorsaID, double& entrateSaldate,
                       double& usciteSaldate, double& entrateNonSaldate, double& usciteNonSaldate) {
    try {
        const QDate primo(d.year(), d.month(), 1);
        QVariantList valori;
        const QString sql = QStringLiteral("SELECT sal, Ent, Usc, cambio FROM Q_Mov WHERE ") +
                            CondizioneRighe(primo, primo.addMonths(1), risorsaID, valori);
        jet::RecordsetPtr rs = Db().OpenRecordset(sql, jet::dbOpenSnapshot, valori);
        for (; !rs->Eof(); rs->MoveNext()) {
            const double k = risorsaID != 0 ? 1.0 : NzNum(rs->Fields(3).Value()).toDouble();
            const double ent = NzNum(rs->Fields(1).Value()).toDouble() * k;
            const double usc = NzNum(rs->Fields(2).Value()).toDouble() * k;
            if (MovimentoSaldato(rs->Fields(0).Value())) {
                entrateSaldate += ent;
                usciteSaldate += usc;
            } else {
                entrateNonSaldate += ent;
                usciteNonSaldate += usc;
            }
        }
        rs->Close();
    } catch (...) {
        GestioneErrore(QStringLiteral("LettoriSaldi!CalcolaTotaliMese"));
    }
}

void TotaliNonSaldati(const QDate& dal, const QDate& al, qint32 risorsaID, double& entrate,
                      double& uscite) {
    entrate = 0;
    uscite = 0;
    // No index knows the settled mark: a range longer than a year is read
    // in one pass through the table (the unary + keeps the indexes out),
    // which costs far less than an index walk over most of it; a shorter
    // one searches the date indexes.
    const bool lungo = dal.daysTo(al) > 366;
    // al's whole day, its rows with a time of day too.
    const QDate dopo = al.addDays(1);
    QString sql;
    QVariantList valori;
    if (risorsaID != 0) {
        sql = lungo ? QStringLiteral("+dtA>=? AND +dtA<? AND +RisorsaID=?")
                    : QStringLiteral("dtA>=? AND dtA<? AND RisorsaID=?");
        valori << dal << dopo << risorsaID;
        sql = QStringLiteral(
                  "SELECT sum(ifnull(Ent,0)), sum(ifnull(Usc,0)) FROM T_Mov "
                  "WHERE ") + SqlMovimentoNonSaldato() + QStringLiteral(" AND ") + sql;
    } else {
        // Every account but transfer legs, each amount at its currency's rate.
        if (lungo) {
            sql = QStringLiteral("+M.dtA>=? AND +M.dtA<? AND ifnull(+M.Giroconto,0)=0");
            valori << dal << dopo;
        } else {
            sql = QStringLiteral(
                "((M.Giroconto=0 AND M.dtA>=? AND M.dtA<?) OR "
                "(M.Giroconto IS NULL AND M.dtA>=? AND M.dtA<?))");
            valori << dal << dopo << dal << dopo;
        }
        sql = QStringLiteral(
                  "SELECT sum(ifnull(M.Ent,0)*ifnull(V.cambio,0)), "
                  "sum(ifnull(M.Usc,0)*ifnull(V.cambio,0)) FROM T_Mov AS M "
                  "LEFT JOIN T_Risorse AS R ON R.RisorsaID=M.RisorsaID "
                  "LEFT JOIN T_Valute AS V ON V.ValutaID=R.ValutaID "
                  "WHERE ") + SqlMovimentoNonSaldato(QStringLiteral("M")) +
              QStringLiteral(" AND ") + sql;
    }
    jet::RecordsetPtr rs = Db().OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    if (!rs->Eof()) {
        entrate = NzNum(rs->Fields(0).Value()).toDouble();
        uscite = NzNum(rs->Fields(1).Value()).toDouble();
    }
    rs->Close();
}

double SaldoRisREAD(qint32 risorsaID) {
    try {
        return SommaRisorse("Saldo", risorsaID);
    } catch (...) {
        GestioneErrore(QStringLiteral("LettoriSaldi!SaldoRisREAD"));
        return 0;
    }
}
