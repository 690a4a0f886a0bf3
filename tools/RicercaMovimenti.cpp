#include "tools/RicercaMovimenti.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <initializer_list>

#include "register/GrdRefresh.h"
#include "register/GrigliaMese.h"
#include "register/MovimentoSaldato.h"
#include "startup/AnniRegistro.h"
#include "startup/DatiArchivio.h"
#include "startup/IntervalloMovimenti.h"
#include "startup/modUtil.h"

namespace {

// The register shows no month outside its years.
const QDate kPrimoGiorno(PrimoAnnoRegistro, 1, 1);
const QDate kDopoUltimo = DopoAnniRegistro();

// The columns of the row text, in their order; the amounts among them.
constexpr const char* kColonneRiga[] = {"Gruppo",  "Sottogruppo",  "Ent",      "Usc",
                                        "risorsa", "destinazione", "Soggetto", "Desc",
                                        "Rif",     "modalita",     "check"};
constexpr int kNrColonneRiga = int(std::size(kColonneRiga));

int Indice(const jet::Recordset& rs, const char* nome) {
    const int i = rs.IndiceCampo(QString::fromLatin1(nome));
    if (i < 0) jet::Solleva(jet::err::ElementoNonTrovato, QString::fromLatin1(nome));
    return i;
}

// The tests of one criterion on the rows of one recordset, its field
// positions looked up once.
class Prova {
public:
    Prova(jet::Recordset& rs, const CriterioRicerca& c) : rs_(rs), c_(c) {
        for (int i = 0; i < kNrColonneRiga; ++i) riga_[i] = Indice(rs, kColonneRiga[i]);
        movID_ = Indice(rs, "MovID");
        dtA_ = Indice(rs, "dtA");
        desc_ = Indice(rs, "Desc");
        ent_ = Indice(rs, "Ent");
        usc_ = Indice(rs, "Usc");
        sal_ = Indice(rs, "sal");
    }

    QString Riga() const {
        QString t;
        for (int i = 0; i < kNrColonneRiga; ++i) {
            if (i > 0) t += QLatin1Char('\\');
            const QVariant v = rs_.Fields(riga_[i]).Value();
            if (riga_[i] == ent_ || riga_[i] == usc_)
                t += jet::TestoNumero(NzNum(v).toDouble());
            else
                t += NzStr(v);
        }
        // QString folds every letter, accented ones too (SQL's UPPER only ASCII).
        return t.toUpper();
    }

    bool Corrisponde() const {
        switch (c_.modo) {
            case RicercaTuttiICampi:
                return Riga().contains(c_.testo);
            case RicercaDescrizioni:
                return NzStr(rs_.Fields(desc_).Value()).toUpper().contains(c_.testo);
            case RicercaImporti:
                return NzNum(rs_.Fields(ent_).Value()).toDouble() == c_.numero ||
                       NzNum(rs_.Fields(usc_).Value()).toDouble() == c_.numero;
            case RicercaNonSaldati:
                return !MovimentoSaldato(rs_.Fields(sal_).Value());
        }
        return false;
    }

    qint32 MovID() const { return rs_.Fields(movID_).Value().toInt(); }
    QDate Data() const { return jet::ComeData(rs_.Fields(dtA_).Value()).toDateTime().date(); }

private:
    jet::Recordset& rs_;
    const CriterioRicerca& c_;
    int riga_[kNrColonneRiga];
    int movID_, dtA_, desc_, ent_, usc_, sal_;
};

// The condition of the rows a search over [da, a) concerns: the shown
// account's, or with every account shown all but the transfers; its values
// added to valori.
QString RigheDelPeriodo(qint32 risorsa, const QDate& da, const QDate& a, QVariantList& valori) {
    QString sql;
    if (risorsa != 0) {
        sql = QStringLiteral("RisorsaID=? AND ");
        valori << risorsa;
    } else {
        sql = QStringLiteral("Giroconto=0 AND ");
    }
    valori << da << a;
    return sql + QStringLiteral("dtA>=? AND dtA<?");
}

// The month of the set's first (primo) or last row dated from da (included)
// to a (excluded); null when there is none. An index probe.
QDate MeseConRighe(qint32 risorsa, const QDate& da, const QDate& a, bool primo) {
    if (da >= a) return QDate();
    QString sql = primo ? QStringLiteral("SELECT min(dtA) FROM T_Mov WHERE ")
                        : QStringLiteral("SELECT max(dtA) FROM T_Mov WHERE ");
    QVariantList valori;
    sql += RigheDelPeriodo(risorsa, da, a, valori);
    const jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0).Value();
    rs->Close();
    const QDate d = jet::ComeData(v).toDateTime().date();
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

// The IDs of the names of a master table whose upper-cased text holds the
// search text, as a list for IN; empty when none does.
QString NomiCheContengono(const char* tabella, const char* chiave, const QString& testo) {
    const jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT %1, \"Desc\" FROM %2")
            .arg(QLatin1String(chiave), QLatin1String(tabella)),
        jet::dbOpenSnapshot);
    QStringList id;
    for (; !rs->Eof(); rs->MoveNext())
        if (NzStr(rs->Fields(1).Value()).toUpper().contains(testo))
            id << QString::number(rs->Fields(0).Value().toLongLong());
    rs->Close();
    return id.join(QLatin1Char(','));
}

// Whether the text can lie inside a number as TestoNumero writes it, upper-cased.
bool PuoEssereNumero(const QString& testo) {
    if (QStringLiteral("-INF").contains(testo) || QStringLiteral("NAN").contains(testo))
        return true;
    const QString segni = QStringLiteral("0123456789+-E") + QLocale().decimalPoint();
    for (const QChar c : testo)
        if (!segni.contains(c)) return false;
    return true;
}

// The test of a criterion as SQL over T_Mov (the joins of Q_Mov only when the
// text of all fields holds a "\", which may match across two columns), with
// its values. The texts are compared by TROVATESTO, which upper-cases them as
// the row text of RigaRicerca is.
struct CondizioneSql {
    QString join;
    QString dove;
    QVariantList valori;
};

CondizioneSql Condizione(const CriterioRicerca& c) {
    CondizioneSql r;
    switch (c.modo) {
        case RicercaDescrizioni:
            r.dove = QStringLiteral("TROVATESTO(?, T_Mov.\"Desc\")");
            r.valori << c.testo;
            break;
        case RicercaImporti:
            r.dove = QStringLiteral("(ifnull(T_Mov.Ent,0)=? OR ifnull(T_Mov.Usc,0)=?)");
            r.valori << c.numero << c.numero;
            break;
        case RicercaNonSaldati:
            r.dove = SqlMovimentoNonSaldato(QStringLiteral("T_Mov"));
            break;
        default:
            if (c.testo.contains(QLatin1Char('\\'))) {
                r.join = QStringLiteral(
                    " LEFT JOIN T_Gruppi AS G ON G.GruppoID = T_Mov.GruppoID"
                    " LEFT JOIN T_Sottogruppi AS S ON S.SottogruppoID = T_Mov.SottogruppoID"
                    " LEFT JOIN T_Risorse AS R ON R.RisorsaID = T_Mov.RisorsaID"
                    " LEFT JOIN T_Destinazioni AS D ON D.DestinazioneID = T_Mov.DestinazioneID"
                    " LEFT JOIN T_Soggetti AS P ON P.SoggettoID = T_Mov.SoggettoID"
                    " LEFT JOIN T_Modalita AS M ON M.ModalitaID = T_Mov.ModalitaID");
                r.dove = QStringLiteral(
                    "TROVATESTO(?, G.\"Desc\", S.\"Desc\", ifnull(T_Mov.Ent,0), "
                    "ifnull(T_Mov.Usc,0), R.\"Desc\", D.\"Desc\", P.\"Desc\", T_Mov.\"Desc\", "
                    "T_Mov.Rif, M.\"Desc\", T_Mov.\"check\")");
                r.valori << c.testo;
                // Each piece between the "\" lies within one column: a row
                // none of whose columns holds the longest is no match, and is
                // told so before the names are joined.
                CriterioRicerca parte = c;
                parte.testo.clear();
                for (const QString& pezzo : c.testo.split(QLatin1Char('\\')))
                    if (pezzo.size() > parte.testo.size()) parte.testo = pezzo;
                if (!parte.testo.isEmpty()) {
                    const CondizioneSql prima = Condizione(parte);
                    r.dove = prima.dove + QStringLiteral(" AND ") + r.dove;
                    r.valori = prima.valori + r.valori;
                }
                break;
            }
            // Without a "\" the text matches inside one column: the names by
            // the IDs whose name holds it, the row's own texts in SQL, the
            // amounts only when it can be part of a number.
            QStringList o;
            const struct {
                const char* tabella;
                const char* chiave;
            } nomi[] = {{"T_Gruppi", "GruppoID"},     {"T_Sottogruppi", "SottogruppoID"},
                        {"T_Risorse", "RisorsaID"},   {"T_Destinazioni", "DestinazioneID"},
                        {"T_Soggetti", "SoggettoID"}, {"T_Modalita", "ModalitaID"}};
            for (const auto& n : nomi) {
                const QString id = NomiCheContengono(n.tabella, n.chiave, c.testo);
                if (!id.isEmpty())
                    o << QStringLiteral("T_Mov.%1 IN (%2)").arg(QLatin1String(n.chiave), id);
            }
            o << (PuoEssereNumero(c.testo)
                      ? QStringLiteral("TROVATESTO(?, ifnull(T_Mov.Ent,0), ifnull(T_Mov.Usc,0), "
                                       "T_Mov.\"Desc\", T_Mov.Rif, T_Mov.\"check\")")
                      : QStringLiteral(
                            "TROVATESTO(?, T_Mov.\"Desc\", T_Mov.Rif, T_Mov.\"check\")"));
            r.valori << c.testo;
            r.dove = QLatin1Char('(') + o.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    return r;
}

// The first value of a statement (Null when it gives no row).
QVariant Valore(const QString& sql, const QVariantList& valori) {
    const jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0).Value();
    rs->Close();
    return v;
}

// The set's condition with the dates from da (included) to a (excluded) and
// the criterion's, for a WHERE; its values appended to valori. With perIndice
// false the terms use no index ("+"), so that the rows are read in the
// table's order.
QString Dove(qint32 risorsa, const CondizioneSql& c, const QDate& da, const QDate& a,
             bool perIndice, QVariantList& valori) {
    const QString piu = perIndice ? QString() : QStringLiteral("+");
    QString dove;
    if (risorsa != 0) {
        dove = piu + QStringLiteral("T_Mov.RisorsaID=? AND ");
        valori << risorsa;
    } else {
        dove = piu + QStringLiteral("T_Mov.Giroconto=0 AND ");
    }
    dove += piu + QStringLiteral("T_Mov.dtA>=? AND ") + piu + QStringLiteral("T_Mov.dtA<? AND ") +
            c.dove;
    valori << da << a;
    valori += c.valori;
    return dove;
}

QDate MeseDi(const QVariant& dtA) {
    const QDate d = jet::ComeData(dtA).toDateTime().date();
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

// The month of the set's first (primo) or last row dated from da (included)
// to a (excluded) that meets the condition; null when there is none. The
// date index is walked in order and the walk stops at the match: about six
// times the cost of a row read in the table's own order, for each row it
// passes.
QDate MeseConCorrispondenza(qint32 risorsa, const CondizioneSql& c, const QDate& da, const QDate& a,
                            bool primo) {
    if (da >= a) return QDate();
    QVariantList valori;
    const QString sql = QStringLiteral("SELECT T_Mov.dtA FROM T_Mov") + c.join +
                        QStringLiteral(" WHERE ") + Dove(risorsa, c, da, a, true, valori) +
                        (primo ? QStringLiteral(" ORDER BY T_Mov.dtA LIMIT 1")
                               : QStringLiteral(" ORDER BY T_Mov.dtA DESC LIMIT 1"));
    return MeseDi(Valore(sql, valori));
}

// Rows of the table read in a stretch of the scan below.
constexpr qint64 kRigheTratto = 50000;

// The same month found by reading the whole table in its own order, in
// stretches of MovIDs, each telling avanzamento how far the scan has gone:
// the earliest (latest) matching date of each stretch, the earliest (latest)
// of them all.
QDate MeseConScansione(qint32 risorsa, const CondizioneSql& c, const QDate& da, const QDate& a,
                       bool primo, const std::function<void(double)>& avanzamento) {
    if (da >= a) return QDate();
    const auto [primoID, ultimoID] = IntervalloMovimenti(*DatiArchivio().DbArchivio);
    QVariant migliore;
    double meglio = 0;
    for (qint64 id = primoID; id <= ultimoID; id += kRigheTratto) {
        QVariantList valori{id, id + kRigheTratto - 1};
        const QString sql = QStringLiteral("SELECT T_Mov.dtA FROM T_Mov") + c.join +
                            QStringLiteral(" WHERE T_Mov.MovID BETWEEN ? AND ? AND ") +
                            Dove(risorsa, c, da, a, false, valori) +
                            (primo ? QStringLiteral(" ORDER BY +T_Mov.dtA LIMIT 1")
                                   : QStringLiteral(" ORDER BY +T_Mov.dtA DESC LIMIT 1"));
        const QVariant v = Valore(sql, valori);
        if (!jet::IsNull(v)) {
            const double d = double(jet::ComeData(v).toDateTime().toMSecsSinceEpoch());
            if (jet::IsNull(migliore) || (primo ? d < meglio : d > meglio)) {
                migliore = v;
                meglio = d;
            }
        }
        if (avanzamento)
            avanzamento(double(std::min(ultimoID, id + kRigheTratto - 1) - primoID + 1) /
                        double(ultimoID - primoID + 1));
    }
    return MeseDi(migliore);
}

// Whether the set's rows dated from da to a are few enough beside the
// table's that walking them through the date index costs less than reading
// the whole table.
bool PocheRighe(qint32 risorsa, const QDate& da, const QDate& a) {
    QString sql = QStringLiteral("SELECT count(*) FROM T_Mov WHERE ");
    QVariantList valori;
    sql += RigheDelPeriodo(risorsa, da, a, valori);
    const qint64 righe = Valore(sql, valori).toLongLong();
    const IntervalloMovID intervallo = IntervalloMovimenti(*DatiArchivio().DbArchivio);
    const qint64 tabella = intervallo.ultimo - intervallo.primo + 1;
    return righe * 6 < tabella;
}

// One month in the register's order. Forward: the first match after the
// transaction daMovID (the whole month when 0); backward: the last match
// before it. inizio tells whether daMovID was among the month's rows.
std::optional<MovimentoTrovato> CercaNelMese(const QDate& mese, const PartenzaRicerca& p,
                                             const CriterioRicerca& c, bool avanti, qint32 daMovID,
                                             bool& inizio) {
    inizio = daMovID == 0;
    std::optional<MovimentoTrovato> trovato;
    const jet::RecordsetPtr rs = RigheMeseRegistro(mese, p.risorsa, p.ordine);
    const Prova prova(*rs, c);
    for (; !rs->Eof(); rs->MoveNext()) {
        if (daMovID != 0 && prova.MovID() == daMovID) {
            inizio = true;
            if (!avanti) break;
            continue;
        }
        if (avanti && !inizio) continue;
        if (!prova.Corrisponde()) continue;
        trovato = MovimentoTrovato{prova.MovID(), prova.Data()};
        if (avanti) break;
    }
    rs->Close();
    if (!inizio) return std::nullopt;
    return trovato;
}

}  // namespace

QString RigaRicerca(jet::Recordset& rs) { return Prova(rs, CriterioRicerca()).Riga(); }

std::optional<MovimentoTrovato> CercaMovimento(const CriterioRicerca& criterio, short direzione,
                                               const PartenzaRicerca& da,
                                               const std::function<void(double)>& avanzamento) {
    const bool avanti = direzione == RicercaSuccessiva || direzione == RicercaPrima;
    QDate mese;
    if (direzione == RicercaPrecedente || direzione == RicercaSuccessiva) {
        if (da.movID == 0 || !da.mese.isValid()) return std::nullopt;
        mese = QDate(da.mese.year(), da.mese.month(), 1);
        bool inizio = false;
        const auto t = CercaNelMese(mese, da, criterio, avanti, da.movID, inizio);
        if (t || !inizio) return t;
    }
    // The months still to search, [inizio, fine), narrowed to those with rows.
    QDate inizio = avanti ? (mese.isValid() ? mese.addMonths(1) : kPrimoGiorno) : kPrimoGiorno;
    QDate fine = avanti ? kDopoUltimo : (mese.isValid() ? mese : kDopoUltimo);
    inizio = MeseConRighe(da.risorsa, inizio, fine, true);
    if (!inizio.isValid()) return std::nullopt;
    const QDate ultimo = MeseConRighe(da.risorsa, inizio, fine, false);
    fine = ultimo.addMonths(1);
    const CondizioneSql condizione = Condizione(criterio);
    // The year next to the start through the date index, where a match
    // close by is found at once; then the rest, a year at a time through the
    // index when the set's rows there are few, else by one read of the whole
    // table. A month whose rows, tested one by one, hold no match after all
    // sends the search on past that month.
    const double giorni = double(inizio.daysTo(fine));
    QDate da1 = inizio, a1 = fine;
    bool vicino = true;
    while (da1 < a1) {
        QDate m;
        if (vicino || PocheRighe(da.risorsa, da1, a1)) {
            const QDate pezzoDa = avanti ? da1 : std::max(da1, a1.addYears(-1));
            const QDate pezzoA = avanti ? std::min(a1, da1.addYears(1)) : a1;
            m = MeseConCorrispondenza(da.risorsa, condizione, pezzoDa, pezzoA, avanti);
            if (!m.isValid()) {
                if (avanti)
                    da1 = pezzoA;
                else
                    a1 = pezzoDa;
                vicino = false;
                if (avanzamento) avanzamento(double(inizio.daysTo(da1) + a1.daysTo(fine)) / giorni);
                continue;
            }
        } else {
            // The scan's share of the months still to search.
            const double base = double(inizio.daysTo(da1) + a1.daysTo(fine)) / giorni;
            const auto parte = [&](double f) {
                if (avanzamento) avanzamento(base + (1 - base) * f);
            };
            m = MeseConScansione(da.risorsa, condizione, da1, a1, avanti, parte);
            if (!m.isValid()) break;
        }
        bool nelMese = false;
        if (auto t = CercaNelMese(m, da, criterio, avanti, 0, nelMese)) return t;
        if (avanti)
            da1 = m.addMonths(1);
        else
            a1 = m;
        vicino = true;
    }
    return std::nullopt;
}
