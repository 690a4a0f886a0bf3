// The cash-journal entries of an invoicing archive: the period's rows with
// their names and documents in order, the texts, which entries are offered
// and which rows a registration writes of the ticked ones.
#include <QTest>

#include "exchange/ElencoPrimaNota.h"
#include "exchange/PrimaNotaQuarzeo.h"
#include "exchange/TestiPrimaNota.h"
#include "platform/errore.h"
#include "tests/fixtures/ArchivioQuarzeo09.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// An invalid QVariant, used as the Null of a column or field in the data below.
const QVariant N;

// Reads through a real file: the fixture is written to a new path, opened and read for a period
// whose first and last day both count, March 2024 by default. Errors are not caught here, because
// tabelleOCampiMancanti() needs to see them.
QVector<VocePrimaNota> Leggi(const ArchivioQZ09& a, QDate dal = QDate(2024, 3, 1),
                             QDate al = QDate(2024, 3, 31)) {
    const QString file = NuovoPercorso(".qzt");
    ScriviArchivioQZ09(file, a);
    return LeggiPrimaNota(*mdb::OpenDatabase(file), dal, al);
}

// Turns positions in voci, the form in which Candidati() answers, into entry ids and keeps their
// order. The positions must be valid indexes of voci.
QVector<qint64> Id(const QVector<VocePrimaNota>& voci, const QVector<int>& quali) {
    QVector<qint64> id;
    for (int i : quali) id << voci[i].IDPrimaNota;
    return id;
}

// Fields not set here keep their defaults, so a test that checks texts fills them in afterwards.
// The date is stored as midnight UTC, the form righeDaScrivere() compares with.
VocePrimaNota Voce(qint64 id, QVariant giroconto = QVariant(), double importo = 10,
                   QDate data = QDate(2024, 3, 15)) {
    VocePrimaNota v;
    v.IDPrimaNota = id;
    v.Data = QDateTime(data, QTime(0, 0), Qt::UTC);
    v.Importo = importo;
    v.IDGiroconto = giroconto;
    return v;
}

}  // namespace

class tst_PrimaNotaQuarzeo : public QObject {
    Q_OBJECT
private slots:
    void periodoNomiDocumentiEOrdine() {
        ArchivioQZ09 a;
        // Table order 1..7; the period keeps 2..7; Null sorts first.
        a.PrimaNota = {
            {1, QDate(2024, 2, 29), 5, true, N, N, N, N, N, N, N, N, N},
            {2, QDate(2024, 3, 31), 7, false, QString("ultimo"), N, N, N, N, N, 1, 9, 8},
            {3, QDate(2024, 3, 1), -4, true, N, QString("Banca"), N, N, N, 50, 2, 4, N},
            {4, QDate(2024, 3, 1), 4, true, N, N, N, N, N, 50, 2, N, 99},
            {5, QDate(2024, 3, 1), 1, true, N, N, N, N, N, N, 2, N, N},
            {6, QDate(2024, 3, 1), 2, true, N, N, N, N, N, N, N, N, N},
            {7, QDate(2024, 3, 1), 3, true, N, N, N, N, N, 0, 2, N, N},
        };
        // Id 4 appears twice: entry 3 must take the first name, Rossi, and still come out once
        // rather than once per match.
        a.Anagrafica = {{4, "Rossi"}, {9, "Bianchi"}, {4, "doppio"}};
        a.Documenti = {{8, QString("I"), QDate(2024, 1, 10), QString("12")}};
        const QVector<VocePrimaNota> v = Leggi(a);
        QVector<qint64> ordine;
        for (const VocePrimaNota& x : v) ordine << x.IDPrimaNota;
        // The date leads, so 2 comes last although its eleventh column is 1. On 1 March the
        // eleventh column decides next: Null (6) before the 2s. Among those the tenth column, the
        // transfer, gives Null (5), 0 (7), then 50 (3 and 4).
        QCOMPARE(ordine, (QVector<qint64>{6, 5, 7, 3, 4, 2}));
        QCOMPARE(v[3].Nome.toString(), QString("Rossi"));
        // v[4] is entry 4, which names no person: nothing may carry over from entry 3 just before
        // it, which found Rossi.
        QVERIFY(jet::IsNull(v[4].Nome));
        QVERIFY(jet::IsNull(v[4].TipoDoc));  // document 99 does not exist
        QVERIFY(jet::IsNull(v[4].NumDoc));
        QCOMPARE(v[5].Nome.toString(), QString("Bianchi"));
        QCOMPARE(v[5].TipoDoc.toString(), QString("I"));
        QCOMPARE(v[5].NumDoc.toString(), QString("12"));
        QCOMPARE(v[5].DataDoc.toDateTime().date(), QDate(2024, 1, 10));
        QCOMPARE(v[3].Importo, -4.0);
        QCOMPARE(v[3].Giroconto(), 50);
        QVERIFY(!v[5].Saldato);
    }

    void tabelleOCampiMancanti_data() {
        QTest::addColumn<QString>("senza");
        QTest::addColumn<int>("errore");
        QTest::newRow("TPrimaNota") << "TPrimaNota" << int(jet::err::TabellaSconosciuta);
        QTest::newRow("TAnagrafica") << "TAnagrafica" << int(jet::err::TabellaSconosciuta);
        QTest::newRow("TDocTestate") << "TDocTestate" << int(jet::err::TabellaSconosciuta);
    }
    void tabelleOCampiMancanti() {
        QFETCH(QString, senza);
        QFETCH(int, errore);
        ArchivioQZ09 a;
        a.Senza = {senza};
        // Zero means that no error was thrown, so a read that succeeds without the table fails the
        // comparison.
        int numero = 0;
        try {
            Leggi(a);
        } catch (const Errore& e) {
            numero = e.Number;
        }
        QCOMPARE(numero, errore);
    }

    void testi_data() {
        QTest::addColumn<QVariant>("tipo");
        QTest::addColumn<QVariant>("pagamento");
        QTest::addColumn<QVariant>("desc");
        QTest::addColumn<QString>("atteso");
        const QVariant saldo("saldo"), rb("RB 30gg");
        QTest::newRow("fattura") << QVariant("I") << rb << saldo
                                 << "Fatt. 12 del 10/01/2024 (RB 30gg) - saldo";
        // The document has a date in this row too; the text of type W leaves it out.
        QTest::newRow("W senza data") << QVariant("W") << rb << saldo
                                      << "F.C. Iva 12 (RB 30gg) - saldo";
        QTest::newRow("senza pagamento") << QVariant("U") << N << N
                                         << "Fatt. forn. 12 del 10/01/2024";
        // An unknown type has an empty label, but the blank after it stays, hence the leading
        // space.
        QTest::newRow("tipo ignoto") << QVariant("Z") << N << saldo << " 12 del 10/01/2024 - saldo";
        // Without a type the whole document part goes, payment and dash included, even though
        // testi() still sets a number and a date.
        QTest::newRow("senza documento") << N << rb << saldo << "saldo";
        QTest::newRow("niente") << N << N << N << "";
    }
    void testi() {
        QFETCH(QVariant, tipo);
        QFETCH(QVariant, pagamento);
        QFETCH(QVariant, desc);
        QFETCH(QString, atteso);
        VocePrimaNota v = Voce(1);
        v.TipoDoc = tipo;
        v.NumDoc = QString("12");
        v.DataDoc = QDateTime(QDate(2024, 1, 10), QTime(0, 0), Qt::UTC);
        v.NomePagamDoc = pagamento;
        v.Desc = desc;
        QCOMPARE(primanota::GETMovimentoDesc(v), atteso);
    }

    void righeDellElenco() {
        ArchivioAperto archivio;
        VocePrimaNota v = Voce(1, N, 1234.5);
        v.risorsa = QString("Banca");
        v.CategPagamento = QString("Bonifico");
        v.Desc = QString("Saldo");
        v.Nome = QString("Rossi");
        // A positive amount gets a plus sign and a blank before the closing bracket; thousands are
        // split by a point and decimals by a comma.
        QCOMPARE(primanota::TestoElenco(v),
                 QString("15/03/2024 Banca (Bonifico +1.234,50 ) - Saldo - Rossi"));
        v.Importo = -3;
        v.risorsa = v.CategPagamento = v.Desc = v.Nome = N;
        // Null parts leave their blanks behind: two after the date for the missing account, one
        // after the bracket for the missing payment category.
        QCOMPARE(primanota::TestoElenco(v), QString("15/03/2024  ( -3,00 )"));
        VocePrimaNota g = Voce(2, 7, -100);
        g.Desc = QString("a banca");
        g.risorsa = QString("Cassa");
        // A transfer shows the word giroconto in place of its account, so Cassa does not appear,
        // and the amount without its sign.
        QCOMPARE(primanota::TestoElenco(g), QString("15/03/2024 giroconto ( 100,00) - a banca"));
    }

    void offerti() {
        ArchivioAperto archivio;
        // A transfer's rows 3 and 6 lie apart; 8 is a lone transfer row.
        const QVector<VocePrimaNota> voci = {Voce(1),         Voce(3, 40, -100), Voce(4, 0),
                                             Voce(5),         Voce(6, 40, 100),  Voce(8, 41, 5),
                                             Voce(77, N, 20), Voce(78, N, 30),   Voce(79, N, 30)};
        // Without the check for earlier imports only entry 6 drops out, since entry 3 already
        // offers transfer 40. A transfer number of 0 counts as no transfer, so 4 is offered as an
        // ordinary entry.
        QCOMPARE(Id(voci, primanota::Candidati(voci, 5, false)),
                 (QVector<qint64>{1, 3, 4, 5, 8, 77, 78, 79}));

        // Key "5-77" and an earlier "5/78" of the same date and amount; "5/79"
        // of another amount; keys of other imports (6, 50) and other
        // identifiers count for nothing.
        jet::Database& db = archivio.db();
        // Stores a movement as an earlier import would have left it. Its date is the default one
        // of Voce(), so the rows with a "5/" key can differ from their entry in the amount alone.
        const auto mov = [&](const QString& chiave, double ent, double usc) {
            db.Execute("INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, ImportQZ) VALUES (?, "
                       "(SELECT MIN(RisorsaID) FROM T_Risorse), ?, ?, ?)",
                       {QDate(2024, 3, 15), ent, usc, chiave});
        };
        mov("5-77", 0, 1);
        mov("5/78", 40, 10);
        mov("5/78", 1, 0);  // only the first row with the key is compared
        mov("5/79", 31, 0);
        mov("6-1", 0, 0);
        mov("50-79", 0, 0);
        mov("5-0079", 0, 0);
        // 77 goes by its key alone, though the amounts differ (-1 against 20). 78 goes because the
        // first "5/78" row nets 40 - 10 = 30, its own amount. 79 stays, as 31 is not 30.
        QCOMPARE(Id(voci, primanota::Candidati(voci, 5, true)),
                 (QVector<qint64>{1, 3, 4, 5, 8, 79}));
        QCOMPARE(primanota::ChiaveImportazione(5, 77), QString("5-77"));
    }

    void righeDaScrivere() {
        const QVector<VocePrimaNota> voci = {
            Voce(1), Voce(3, 40, -100), Voce(6, 40, 100, QDate(2024, 3, 20)), Voce(8, 41, 5),
            Voce(9)};
        // Ticked: 1, the transfer at its second row, the lone row 8, 9.
        const primanota::PianoPrimaNota p = primanota::Pianifica(voci, {0, 2, 3, 4});
        // Entry 8 has no partner: it is counted here and writes no row, so four ticks still give
        // four rows, two of them from transfer 40.
        QCOMPARE(p.GirocontiIncompleti, 1);
        QCOMPARE(p.righe.size(), 4);
        const QDateTime venti(QDate(2024, 3, 20), QTime(0, 0), Qt::UTC);
        QCOMPARE(p.righe[0].voce, 0);
        QCOMPARE(p.righe[0].giroconto, 0);
        // The ticked half comes first and its partner follows, whatever their order in voci. Both
        // carry the number 1, which ties them together; ordinary entries carry 0.
        QCOMPARE(p.righe[1].voce, 2);
        QCOMPARE(p.righe[2].voce, 1);
        QCOMPARE(p.righe[1].giroconto, 1);
        QCOMPARE(p.righe[2].giroconto, 1);
        // Both halves take the date of the ticked one: entry 3 is dated 15 March and is written on
        // the 20th.
        QCOMPARE(p.righe[1].data.toDateTime(), venti);
        QCOMPARE(p.righe[2].data.toDateTime(), venti);
        QCOMPARE(p.righe[3].voce, 4);
    }
};

ZOQ_TEST(tst_PrimaNotaQuarzeo)
#include "tst_PrimaNotaQuarzeo.moc"
