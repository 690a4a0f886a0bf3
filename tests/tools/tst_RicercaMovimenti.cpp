// The search of the find window against the row-by-row search it replaced
// (each month of the register read and every row tested), on an archive of
// accented and folded texts, names, amounts, unsettled marks, transfers and
// dates over several years: every mode, direction and starting row, one
// account and all accounts, two sort columns. Then the progress it tells.
#include <QTest>
#include <algorithm>

#include "register/ColonneGriglia.h"
#include "register/GrdRefresh.h"
#include "register/GrigliaMese.h"
#include "register/LettoriSaldi.h"
#include "register/MovimentoSaldato.h"
#include "register/OrdinamentoColonna.h"
#include "startup/DatiArchivio.h"
#include "startup/modUtil.h"
#include "tests/support/mese.h"
#include "tools/RicercaMovimenti.h"

using namespace zoqtest;

namespace {

// --- the row-by-row search --------------------------------------------------

bool CorrispondeRigaVecchia(jet::Recordset& rs, const CriterioRicerca& c) {
    // The two text modes expect c.testo in upper case already, because contains is case-sensitive
    // and only the row's side is raised here.
    switch (c.modo) {
        case RicercaTuttiICampi:
            return RigaRicerca(rs).contains(c.testo);
        case RicercaDescrizioni:
            return NzStr(rs.Fields("Desc").Value()).toUpper().contains(c.testo);
        case RicercaImporti:
            // Amounts are compared exactly, with no tolerance, and either side may match. A search
            // for 0 therefore also finds a withdrawal of 12.5 whose deposit is 0.
            return NzNum(rs.Fields("Ent").Value()).toDouble() == c.numero ||
                   NzNum(rs.Fields("Usc").Value()).toDouble() == c.numero;
        default:
            return !MovimentoSaldato(rs.Fields("sal").Value());
    }
}

std::optional<MovimentoTrovato> NelMeseRiga(const QDate& mese, const PartenzaRicerca& p,
                                            const CriterioRicerca& c, bool avanti, qint32 daMovID,
                                            bool& inizio) {
    // Reads one month in the register's order. With daMovID 0 the whole month counts; otherwise
    // only the rows after it (avanti) or before it. inizio tells the caller whether the starting
    // row was met, which is a different outcome from a month with no match.
    inizio = daMovID == 0;
    std::optional<MovimentoTrovato> trovato;
    const jet::RecordsetPtr rs = RigheMeseRegistro(mese, p.risorsa, p.ordine);
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint32 id = rs->Fields("MovID").Value().toInt();
        if (daMovID != 0 && id == daMovID) {
            inizio = true;
            // Going backward, each match overwrites the one before, so the nearest to the starting
            // row is left when the loop stops here: with matches 5 and 8 ahead of row 9, the
            // result is 8. The starting row itself is never tested, in either direction.
            if (!avanti) break;
            continue;
        }
        if (avanti && !inizio) continue;
        if (!CorrispondeRigaVecchia(*rs, c)) continue;
        // Only the day is kept; a time of day stored in dtA is dropped from the result.
        trovato =
            MovimentoTrovato{id, jet::ComeData(rs->Fields("dtA").Value()).toDateTime().date()};
        if (avanti) break;
    }
    rs->Close();
    // Backward, matches pile up before it is known whether the starting row is in this month at
    // all. If it never turned up they have no meaning and are discarded.
    if (!inizio) return std::nullopt;
    return trovato;
}

// The months of 1980-2079 with rows, in turn.
std::optional<MovimentoTrovato> RigaPerRiga(const CriterioRicerca& c, short direzione,
                                            const PartenzaRicerca& da, const QList<QDate>& mesi) {
    // Builds the expected answer for all four directions. Precedente and Successiva first finish
    // the starting row's own month, then go on to the others; Prima and Ultima go straight to the
    // list of months.
    const bool avanti = direzione == RicercaSuccessiva || direzione == RicercaPrima;
    QDate mese;
    if (direzione == RicercaPrecedente || direzione == RicercaSuccessiva) {
        if (da.movID == 0 || !da.mese.isValid()) return std::nullopt;
        mese = QDate(da.mese.year(), da.mese.month(), 1);
        bool inizio = false;
        const auto t = NelMeseRiga(mese, da, c, avanti, da.movID, inizio);
        // Two outcomes end the search here: a match, and a starting row that is not in its stated
        // month, which gives no result. Only a starting row that was met without a match lets the
        // other months be tried.
        if (t || !inizio) return t;
    }
    for (int i = 0; i < mesi.size(); ++i) {
        // mesi is in ascending order, so going backward reads it from the end: with three months
        // the indexes are 2, 1, 0.
        const QDate& m = mesi[avanti ? i : mesi.size() - 1 - i];
        // mese stays invalid for Prima and Ultima, so no month is skipped for them. For the other
        // two the starting month is excluded along with those behind it, since its remaining rows
        // were tested above.
        if (mese.isValid() && (avanti ? m <= mese : m >= mese)) continue;
        bool inizio = false;
        if (auto t = NelMeseRiga(m, da, c, avanti, 0, inizio)) return t;
    }
    return std::nullopt;
}

// --- the archive ---------------------------------------------------------------

struct ArchivioRicerca {
    Mese m;
    QList<int> risorse;
    QPair<int, int> molte;  // the MovIDs of Carta's rows

    // Adds a named row to a lookup table, with at most one further column, and returns its ID.
    // Without altro the statement is INSERT INTO T_Soggetti (Desc) VALUES (?); with it, a second
    // column and placeholder are added, and the list of bound values must grow to match.
    int Nome(const char* tabella, const QString& nome, const QString& altro = {},
             const QVariant& valore = {}) {
        m.archivio.db().Execute(
            QString("INSERT INTO %1 (Desc%2) VALUES (?%3)")
                .arg(tabella, altro.isEmpty() ? "" : ", " + altro, altro.isEmpty() ? "" : ",?"),
            altro.isEmpty() ? QVariantList{nome} : QVariantList{nome, valore});
        // Has to follow the insert directly, as another insert on the same connection would change
        // the answer.
        return m.archivio.Valore("SELECT last_insert_rowid()").toInt();
    }

    ArchivioRicerca() {
        // One write to the disk for the whole archive.
        jet::Transazione transazione(m.archivio.db());
        const int banca = m.Risorsa("Banca Intesa");
        const int cassa = m.Risorsa("Cassa città");
        risorse = {banca, cassa};
        const int caffe = Nome("T_Gruppi", "Caffè", "tpo", 1);
        const int strasse = Nome("T_Gruppi", "Straße", "tpo", 2);
        const int fiori = Nome("T_Sottogruppi", "ﬁori", "GruppoID", caffe);
        const int casa = Nome("T_Destinazioni", "Casa\\Ufficio");
        const int rossi = Nome("T_Soggetti", "Rossi & figli");
        const int ildiz = Nome("T_Soggetti", "ılgın");
        const int bonifico = Nome("T_Modalita", "Bonifico SEPA", "RisorsaID", banca);
        // One transaction in full. A 0 in sotto, dest, sogg or modo and a null pointer in rif or
        // check end up as NULL in the table; a null desc makes the row's description and deposit
        // NULL.
        struct RigaFissa {
            int risorsa;
            QDate giorno;
            double ent, usc;
            bool saldato;
            int giroconto;
            const char* desc;
            int gruppo, sotto, dest, sogg, modo;
            const char* rif;
            const char* check;
        };
        // The first and last dates lie just outside 1980-2079. The row of 2080 has the same group
        // and amount as rows inside the range, so a search that ignored the limit would return it
        // for CAFFÈ or 12.5. Other rows share a day across the two accounts, as on 9 January 2003,
        // so that results also depend on how equal dates are ordered.
        const RigaFissa righe[] = {
            {banca,
             {1979, 12, 20},
             0,
             7,
             true,
             0,
             "prima del 1980",
             0,
             0,
             0,
             0,
             0,
             nullptr,
             nullptr},
            {banca,
             {2003, 1, 5},
             0,
             12.5,
             true,
             0,
             "Caffè al bar",
             caffe,
             fiori,
             0,
             rossi,
             bonifico,
             "A1",
             "x"},
            {banca,
             {2003, 1, 9},
             1000,
             0,
             true,
             0,
             "STIPENDIO",
             strasse,
             0,
             casa,
             0,
             0,
             nullptr,
             nullptr},
            {cassa,
             {2003, 1, 9},
             0,
             12.5,
             false,
             0,
             "caffe senza accento",
             caffe,
             0,
             0,
             ildiz,
             0,
             "b\\2",
             nullptr},
            {banca, {2003, 2, 14}, 0, 100, true, 4, "prelievo", 0, 0, 0, 0, 0, nullptr, nullptr},
            {cassa, {2003, 2, 14}, 100, 0, true, 4, "prelievo", 0, 0, 0, 0, 0, nullptr, nullptr},
            {cassa,
             {2004, 6, 1},
             0,
             0.1,
             true,
             0,
             "strasse al mercato",
             0,
             0,
             casa,
             0,
             0,
             nullptr,
             nullptr},
            {banca, {2004, 6, 30}, 1e15, 0, true, 0, "grande", 0, 0, 0, 0, 0, nullptr, nullptr},
            {banca,
             {2006, 3, 3},
             0,
             45.75,
             false,
             0,
             "ﬁne mese",
             strasse,
             0,
             0,
             rossi,
             bonifico,
             "Rif. è",
             "*"},
            {cassa, {2006, 3, 3}, 0, 0, true, 0, nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
            {banca,
             {2006, 3, 31},
             0,
             12.5,
             true,
             0,
             "ultimo giorno",
             caffe,
             fiori,
             0,
             0,
             0,
             nullptr,
             nullptr},
            {banca, {2009, 11, 2}, 3.5, 0, true, 0, "Iİıi", 0, 0, casa, ildiz, 0, "ß", nullptr},
            {cassa,
             {2080, 1, 2},
             0,
             12.5,
             true,
             0,
             "dopo il 2079",
             caffe,
             0,
             0,
             0,
             0,
             nullptr,
             nullptr},
        };
        jet::Database& db = m.archivio.db();
        // An account of many rows: the set of all accounts is then most of
        // the table, read in the table's order; each other account's is
        // walked through the date index.
        const int carta = m.Risorsa("Carta");
        m.Righe(carta, QDate(2007, 5, 5), 150);
        // Taken while T_Mov holds nothing but Carta's rows. Once the fixed rows are in, the
        // maximum would cover them too, and Righe would leave them out as inner rows.
        molte = {m.archivio.Valore("SELECT min(MovID) FROM T_Mov").toInt(),
                 m.archivio.Valore("SELECT max(MovID) FROM T_Mov").toInt()};
        for (const RigaFissa& r : righe) {
            const int id = m.Mov(r.risorsa, r.giorno, r.ent, r.usc, r.saldato, r.giroconto,
                                 r.desc ? QString::fromUtf8(r.desc) : QString(), r.gruppo);
            // Turns the 0 of the table above into NULL, so that an absent name is stored as
            // missing and not as a reference to ID 0.
            const auto o = [](int v) { return v ? QVariant(v) : QVariant(); };
            const auto t = [](const char* v) {
                return v ? QVariant(QString::fromUtf8(v)) : QVariant();
            };
            // The group went in through Mov; these columns are not among the arguments passed to
            // it, so they are set afterwards by MovID.
            db.Execute(
                "UPDATE T_Mov SET SottogruppoID=?, DestinazioneID=?, SoggettoID=?, "
                "ModalitaID=?, Rif=?, [check]=? WHERE MovID=?",
                {o(r.sotto), o(r.dest), o(r.sogg), o(r.modo), t(r.rif), t(r.check), id});
            // Gives the search a row with NULL in a text field and in an amount, which both the
            // text and the amount modes have to read without failing.
            if (!r.desc) db.Execute("UPDATE T_Mov SET Desc=Null, Ent=Null WHERE MovID=?", {id});
        }
        // A row dated past the last midnight of its month: its month shows
        // it.
        db.Execute("UPDATE T_Mov SET dtA=dtA+0.5 WHERE Desc='ultimo giorno'");
        // Unsettled as an empty mark too, and as a mark of another letter.
        db.Execute("UPDATE T_Mov SET sal='' WHERE Desc='grande'");
        db.Execute("UPDATE T_Mov SET sal='x' WHERE Desc='Iİıi'");
        transazione.Commit();
    }

    // The months of 1980-2079 with rows, in order.
    QList<QDate> Mesi() {
        QList<QDate> mesi;
        // Counts each of the 1200 months over a half-open interval, from its first midnight up to
        // but excluding the next month's. A row at noon on 31 March is thus counted in March.
        for (QDate mese(1980, 1, 1); mese < QDate(2080, 1, 1); mese = mese.addMonths(1))
            if (m.archivio
                    .Valore("SELECT count(*) FROM T_Mov WHERE dtA>=? AND dtA<?",
                            {mese, mese.addMonths(1)})
                    .toInt() > 0)
                mesi << mese;
        return mesi;
    }

    // The register's rows of every month, as (MovID, month), but the
    // inner ones of Carta.
    QList<QPair<int, QDate>> Righe(const PartenzaRicerca& p, const QList<QDate>& mesi) {
        QList<QPair<int, QDate>> r;
        for (const QDate& mese : mesi) {
            const jet::RecordsetPtr rs = RigheMeseRegistro(mese, p.risorsa, p.ordine);
            for (; !rs->Eof(); rs->MoveNext()) {
                const int id = rs->Fields("MovID").Value().toInt();
                // Of Carta's rows, all alike, the first and the last.
                if (id > molte.first && id < molte.second) continue;
                r << qMakePair(id, mese);
            }
            rs->Close();
        }
        return r;
    }
};

QString TestoTrovato(const std::optional<MovimentoTrovato>& t) {
    // Puts the ID and the day in one string, with "-" for no result, so that one comparison covers
    // both cases and a failure prints something readable.
    return t ? QString("%1 %2").arg(t->movID).arg(t->data.toString("dd/MM/yyyy")) : "-";
}

}  // namespace

// Each test builds its own archive. The first compares CercaMovimento with the reference search
// above over many combinations; the others check fixed results for progress, for rows entered out
// of date order and for dates with a time of day. The sort column lives in DatiArchivio(), which
// is shared state, so a test that changes it has to put it back.
class tst_RicercaMovimenti : public QObject {
    Q_OBJECT
private slots:
    void comeRigaPerRiga_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<double>("numero");
        // True when at least one of the row's many searches should find something. It guards
        // against a case that passes merely because both searches find nothing.
        QTest::addColumn<bool>("trova");
        // Texts are upper-cased by the window before the search.
        const struct {
            const char* nome;
            int modo;
            const char* testo;
            double numero;
            // Most cases leave this out. "due colonne" needs false because its text keeps the
            // small ligature ﬁ, while upper-casing a row turns that into FI; the next case,
            // spelled with FI, does match.
            bool trova = true;
        } casi[] = {
            {"accento", 0, "CAFFÈ", 0},
            {"accento no e", 0, "CAFFE", 0},
            {"ß in due lettere", 0, "STRASSE", 0},
            {"legatura", 0, "FI", 0},
            {"i senza punto", 0, "IL", 0},
            {"i con punto", 0, "İ", 0},
            {"nome con barra", 0, "CASA\\UFFICIO", 0},
            {"due colonne", 0, "CAFFÈ\\ﬁORI", 0, false},
            {"due colonne maiuscole", 0, "CAFFÈ\\FIORI", 0},
            {"importo e colonna", 0, "\\12,5\\", 0},
            {"importo", 0, "12,5", 0},
            {"zero", 0, "0", 0},
            {"esponente", 0, "E+15", 0},
            {"segno", 0, "-", 0, false},
            {"risorsa", 0, "CITTÀ", 0},
            {"modalità", 0, "SEPA", 0},
            {"rif", 0, "RIF. È", 0},
            {"check", 0, "*", 0},
            {"nessuno", 0, "§NESSUNO§", 0, false},
            {"descrizione", 1, "CAFFÈ", 0},
            {"descrizione ß", 1, "SS", 0},
            {"descrizione non nomi", 1, "ROSSI", 0, false},
            {"importo esatto", 2, "12,5", 12.5},
            {"importo zero", 2, "", 0},
            {"importo piccolo", 2, "0,1", 0.1},
            {"importo grande", 2, "", 1e15},
            {"non saldati", 3, "", 0},
        };
        for (const auto& c : casi)
            QTest::newRow(c.nome) << c.modo << QString::fromUtf8(c.testo) << c.numero << c.trova;
    }
    // Runs one criterion through two sort settings, three account choices (0 for all) and every
    // direction, and asks both searches the same question each time.
    void comeRigaPerRiga() {
        QFETCH(int, modo);
        QFETCH(QString, testo);
        QFETCH(double, numero);
        QFETCH(bool, trova);
        ArchivioRicerca a;
        // One list serves every combination, as nothing below changes the archive.
        const QList<QDate> mesi = a.Mesi();
        const short colonnaOrdine = DatiArchivio().ColonnaOrdine;
        CriterioRicerca c;
        c.modo = short(modo);
        c.testo = testo;
        c.numero = numero;
        int trovati = 0;
        for (const char* colonna : {"", "DESCRIZIONE"}) {
            // The empty name leaves the sort column as it was found, so the first pass uses the
            // current setting and the second sorts by description.
            if (*colonna) DatiArchivio().ColonnaOrdine = IndiceColonna(colonna);
            for (const int risorsa : {0, a.risorse[0], a.risorse[1]}) {
                PartenzaRicerca p;
                p.risorsa = risorsa;
                p.ordine = OrdinamentoColonna(DatiArchivio().ColonnaOrdine);
                for (const short d : {RicercaPrima, RicercaUltima}) {
                    // No starting row is set at this point: p is new for each account, and the
                    // reference search does not read movID or mese for these two directions.
                    const auto atteso = RigaPerRiga(c, d, p, mesi);
                    QCOMPARE(TestoTrovato(CercaMovimento(c, d, p)), TestoTrovato(atteso));
                    trovati += atteso ? 1 : 0;
                }
                // From every row of the register, and from a month without it.
                QList<QPair<int, QDate>> partenze = a.Righe(p, mesi);
                // May 2005 has no rows, so the starting row cannot be met there and both searches
                // must answer "-". first() relies on each account choice having at least one row.
                partenze << qMakePair(partenze.first().first, QDate(2005, 5, 1));
                for (const auto& [id, mese] : partenze) {
                    p.movID = id;
                    p.mese = mese;
                    for (const short d : {RicercaPrecedente, RicercaSuccessiva}) {
                        const auto atteso = RigaPerRiga(c, d, p, mesi);
                        const QString t = TestoTrovato(CercaMovimento(c, d, p));
                        // Compared by hand so that the failure message can name the starting row,
                        // direction and account, which the two results alone would not reveal.
                        if (t != TestoTrovato(atteso))
                            QFAIL(qPrintable(
                                QString("da %1, direzione %2, risorsa %3: %4 invece di %5")
                                    .arg(id)
                                    .arg(d)
                                    .arg(risorsa)
                                    .arg(t, TestoTrovato(atteso))));
                        trovati += atteso ? 1 : 0;
                    }
                }
            }
        }
        DatiArchivio().ColonnaOrdine = colonnaOrdine;
        // Whether the case finds anything at all.
        QCOMPARE(trovati > 0, trova);
    }

    // A search through the archive tells how far it has gone, up to the
    // whole, read in the table's order (all accounts) or year by year through
    // the index (one account); one that stops in the first year tells nothing.
    void avanzamento() {
        ArchivioRicerca a;
        PartenzaRicerca p;
        p.ordine = OrdinamentoColonna(DatiArchivio().ColonnaOrdine);
        CriterioRicerca c;
        // No row contains this text, so the search cannot stop early and has to report progress to
        // the very end.
        c.testo = "§NESSUNO§";
        for (const int risorsa : {0, a.risorse[0]})
            for (const short d : {RicercaPrima, RicercaUltima}) {
                p.risorsa = risorsa;
                QList<double> fatti;
                // The count of seven also shows that Banca's row of 1979 adds no year, being
                // outside the range.
                QVERIFY(!CercaMovimento(c, d, p, [&](double f) { fatti << f; }));
                // Banca: 2003 to 2009, seven years.
                QCOMPARE(fatti.size(), risorsa ? 7 : 2);
                // The fraction measures work done, not the date reached, so it must rise for
                // Ultima as well, although that direction goes back in time.
                QVERIFY(std::is_sorted(fatti.begin(), fatti.end()));
                QVERIFY(fatti.first() > 0);
                QCOMPARE(fatti.last(), 1.0);
            }
        p.risorsa = 0;
        // The earliest row in range, 5 January 2003, already matches, so the search ends before
        // its first report.
        c.testo = "CAFFÈ";
        QList<double> fatti;
        QVERIFY(CercaMovimento(c, RicercaPrima, p, [&](double f) { fatti << f; }));
        QVERIFY(fatti.isEmpty());
    }

    // The table read in stretches of MovIDs: the match is the earliest
    // (latest) date of all stretches, whatever order the rows were entered
    // in (a later stretch holding both an earlier and a later date).
    void scansioneATratti() {
        Mese m;
        jet::Database& db = m.archivio.db();
        int primo = 0, ultimo = 0;
        {
            jet::Transazione t(db);
            const int banca = m.Risorsa("Banca");
            // A decoy for both directions: it matches and comes first in the table, yet an earlier
            // and a later match follow. A search that settled for the first stretch with a match
            // would return this row.
            m.Mov(banca, QDate(2000, 3, 3), 0, 5, true, 0, "AGO");
            // Filler that puts 60000 MovIDs between the first match and the other two.
            m.Righe(banca, QDate(2005, 6, 1), 60000);
            // The latest date of all, with a different text: Ultima must pick the latest matching
            // row, not simply the latest row.
            m.Mov(banca, QDate(2020, 6, 1), 0, 1, true, 0, "ALTRO");
            // The row of 2010 is entered before the one of 1995, so MovID order contradicts date
            // order and cannot stand in for it.
            ultimo = m.Mov(banca, QDate(2010, 3, 3), 0, 5, true, 0, "AGO");
            primo = m.Mov(banca, QDate(1995, 3, 3), 0, 5, true, 0, "AGO");
            t.Commit();
        }
        PartenzaRicerca p;
        p.ordine = OrdinamentoColonna(DatiArchivio().ColonnaOrdine);
        CriterioRicerca c;
        c.modo = RicercaDescrizioni;
        c.testo = "AGO";
        const auto u = CercaMovimento(c, RicercaUltima, p);
        QVERIFY(u);
        QCOMPARE(u->movID, ultimo);
        const auto f = CercaMovimento(c, RicercaPrima, p);
        QVERIFY(f);
        QCOMPARE(f->movID, primo);
    }

    // A row whose date carries a time of day on the month's last day is in
    // that month: the register shows it, Trova finds it there, the month's
    // totals count it. The next month's first midnight is not January's, nor
    // the evening of 31 December.
    void oraDellUltimoGiorno() {
        Mese m;
        const int banca = m.Risorsa("Banca");
        const int primo = m.Mov(banca, QDate(2026, 1, 10), 0, 5, true, 0, "primo");
        // Inserts directly because the dates given to Mov carry no time. The amounts 5, 7, 11 and
        // 13 all differ, so the month's total shows which rows were counted.
        const auto conOra = [&](const QDateTime& d, const char* desc, double usc) {
            m.archivio.db().Execute(
                "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto, Desc) "
                "VALUES (?,?,0,?,'*',0,?)",
                {d, banca, usc, QString(desc)});
            // The row just added has the highest MovID, since nothing is deleted in this test.
            return m.archivio.Valore("SELECT max(MovID) FROM T_Mov").toInt();
        };
        const int sera = conOra(QDateTime(QDate(2026, 1, 31), QTime(18, 30)), "sera", 7);
        conOra(QDateTime(QDate(2026, 2, 1), QTime(0, 0)), "febbraio", 11);
        conOra(QDateTime(QDate(2025, 12, 31), QTime(23, 59)), "dicembre", 13);
        m.Vedi(1, 2026, banca);
        // Expects the evening row after the one of 10 January, and neither neighbour: midnight of
        // 1 February and 23:59 of 31 December belong to other months.
        QCOMPARE(m.IDs(), (QList<int>{primo, sera}));
        QCOMPARE(MovimentiMeseRegistro(QDate(2026, 1, 1), banca), 2L);

        PartenzaRicerca p;
        p.risorsa = banca;
        p.ordine = OrdinamentoColonna(DatiArchivio().ColonnaOrdine);
        CriterioRicerca c;
        c.modo = RicercaDescrizioni;
        c.testo = "SERA";
        const auto prima = CercaMovimento(c, RicercaPrima, p);
        QCOMPARE(TestoTrovato(prima), QString("%1 31/01/2026").arg(sera));
        // Starting from the other row of January, the next match lies in the same month, so this
        // also tests the end of the starting month and not only a search from the beginning.
        p.movID = primo;
        p.mese = QDate(2026, 1, 1);
        QCOMPARE(TestoTrovato(CercaMovimento(c, RicercaSuccessiva, p)), TestoTrovato(prima));

        double es = 0, us = 0, en = 0, un = 0;
        CalcolaTotaliMese(QDate(2026, 1, 1), banca, es, us, en, un);
        // 5 + 7 = 12. Counting the February row as well would give 23, counting December's 25, and
        // losing the evening row 5.
        QCOMPARE(us, 12.0);
    }
};

ZOQ_TEST(tst_RicercaMovimenti)
#include "tst_RicercaMovimenti.moc"
