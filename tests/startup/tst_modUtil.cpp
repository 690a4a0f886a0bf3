// Conversions of values, SQL pieces, rounding and dates.

#include "startup/modUtil.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

#include <QTest>

// Compares the conversion helpers of modUtil with fixed expectations, in four groups: rounding,
// empty values, SQL text and calendar dates. Most checks pass literals straight in and look at the
// returned value. The SQL group goes further and runs the produced text inside real statements on
// an open archive, so both its spelling and its effect are held. The groups share no members, and
// the one that needs a fixed clock sets it in a block of its own.
class tst_modUtil : public QObject {
    Q_OBJECT
private slots:
    // Halves go towards plus infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2, and
    // -0.125 gives -0.12. 1.005 has no exact binary form and is stored slightly low, yet 1.01 is
    // expected.
    void arrotondaImporto() {
        struct Caso {
            double valore;
            short decimali;
            double atteso;
        } casi[] = {{0.125, 2, 0.13}, {-0.125, 2, -0.12}, {2.5, 0, 3},       {-2.5, 0, -2},
                    {1.005, 2, 1.01}, {1936.274, 2, 1936.27}, {-0.0049, 2, 0}, {123456.789, 1, 123456.8},
                    {7, 2, 7},        {0.5, 0, 1},         {-0.5, 0, 0},      {1e-20, 2, 0}};
        // QCOMPARE_EQ uses ==, while QCOMPARE on doubles allows a small relative error. A result
        // wrong in its last bit fails here, but a negative zero still equals 0.
        for (const Caso& c : casi)
            QCOMPARE_EQ(ArrotondaImporto(c.valore, c.decimali), c.atteso);
        QCOMPARE(ArrotondaValore(QVariant(2.345), 2).toDouble(), 2.35);
        QCOMPARE(ArrotondaValore(QVariant(5), 2), QVariant(5));
    }

    void nullEValori() {
        QVERIFY(!NullSeVuoto(0).isValid());
        // Emptiness depends on the type: the number 0 becomes an invalid variant, the text "0"
        // stays.
        QCOMPARE(NullSeVuoto(QString("0")), QVariant(QString("0")));
        QVERIFY(!NullSeVuoto(QString()).isValid());
        QVERIFY(!NullSeVuoto(QVariant()).isValid());
        QCOMPARE(NullSeVuoto(12), QVariant(12));
        QCOMPARE(NzNum(QVariant()).toInt(), 0);
        QCOMPARE(NzNum(2.5).toDouble(), 2.5);
        QCOMPARE(NzStr(QVariant()), QString());
        QCOMPARE(NzStr(1936.27), "1936,27");
        QCOMPARE(ValoreNum("1.234,5"), 1234.5);
        QCOMPARE(ValoreNum("abc"), 0.0);
        QCOMPARE(DataDaTesto("1/3/2005").toDate(), QDate(2005, 3, 1));
        QCOMPARE(DataDaTesto("31-12-99").toDate(), QDate(1999, 12, 31));
        // A day that does not exist is refused here, whereas DateSerial below carries 31 February
        // over into March.
        QVERIFY(!DataDaTesto("31/02/2005").isValid());
        QVERIFY(!DataDaTesto("domani").isValid());
        {
            zoqtest::Copione c;  // a missing year is the clock's
            // The year decides the outcome: 29/2 exists in 2004 but not in 2005.
            c.Ora = QDateTime(QDate(2004, 2, 29), QTime(9, 0));
            QCOMPARE(DataDaTesto("29/2").toDate(), QDate(2004, 2, 29));
        }
    }

    void testoSql() {
        // Month comes first, so 1 March is 03/01, and the year is padded to four digits.
        QCOMPARE(DataSQL(QDate(2005, 3, 1)), "#03/01/2005#");
        QCOMPARE(DataSQL(QVariant(QDate(987, 12, 31))), "#12/31/0987#");
        QCOMPARE(CondizioneID("GruppoID", 0), " (GruppoID=0 or GruppoID is null)");
        QCOMPARE(CondizioneID("GruppoID", 5), " GruppoID=5 ");

        // The pieces work in the archive: 0 matching Null.
        zoqtest::ArchivioAperto a;
        a.db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Cassa',0,1)");
        a.db().Execute("INSERT INTO T_Gruppi (Desc) VALUES ('Casa')");
        // One movement with a Null group and one with group 1: the condition for 0 must count the
        // first and leave out the second.
        a.db().Execute("INSERT INTO T_Mov (dtA, RisorsaID, GruppoID) VALUES (1, 1, NULL)");
        a.db().Execute("INSERT INTO T_Mov (dtA, RisorsaID, GruppoID) VALUES (" + DataSQL(QDate(2005, 3, 1)) + ", 1, 1)");
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Mov WHERE" + CondizioneID("GruppoID", 0)).toInt(), 1);
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Mov WHERE dtA=" + DataSQL(QDate(2005, 3, 1))).toInt(), 1);
    }

    void date() {
        // The two-digit pivot lies between 79 and 80. 1899 gets 1900 added and becomes 3799, while
        // 2004 stays as it is.
        struct Anno {
            short a, atteso;
        } anni[] = {{32, 2032}, {79, 2079}, {80, 1980}, {85, 1985}, {0, 2000},
                    {99, 1999}, {1899, 3799}, {2004, 2004}};
        for (const Anno& c : anni) QCOMPARE(AnnoQuattroCifre(c.a), c.atteso);

        // Day 0 is the last day of the month before and month 0 the December before. 60 January
        // 2005 passes 31 and then 28 days, which leaves 1 March.
        struct Norm {
            int g, m, a, gg, mm, aa;
        } norm[] = {{31, 4, 2005, 1, 5, 2005}, {1, 13, 2005, 1, 1, 2006}, {0, 3, 2004, 29, 2, 2004},
                    {0, 1, 2005, 31, 12, 2004}, {15, 0, 2005, 15, 12, 2004}, {60, 1, 2005, 1, 3, 2005}};
        for (const Norm& c : norm) {
            int g = c.g, m = c.m, a = c.a;
            NormalizzaData(g, m, a);
            QCOMPARE(QDate(a, m, g), QDate(c.aa, c.mm, c.gg));
        }
        int g = 1, m = 1, a = 10000;
        QVERIFY_THROWS_EXCEPTION(Errore, NormalizzaData(g, m, a));
        // Month 1 - 36 is -35, exactly three years before January 2024.
        QCOMPARE(DateSerial(2024, 1 - 36, 15), QDate(2021, 1, 15));
        QCOMPARE(DateSerial(2023, 2, 31), QDate(2023, 3, 3));

        QCOMPARE(UltimoGiornoMese(2, 2004), short(29));
        QCOMPARE(UltimoGiornoMese(2, 1900), short(28));
        QCOMPARE(UltimoGiornoMese(12, 2005), short(31));
        QCOMPARE(FineMese(QDate(2005, 4, 10)), QDate(2005, 4, 30));
        QCOMPARE(NomeGiorno(QDate(2005, 3, 6)), "Domenica");
        QCOMPARE(NomeGiorno(QDate(2005, 3, 7)), "Lunedi");
        QCOMPARE(NomeMese(12), "Dicembre");
        QCOMPARE(NomeMese(13), QString());
        QCOMPARE(NumeroMese("dicembre"), short(12));
        // Three letters are enough to find a month, two give 0.
        QCOMPARE(NumeroMese("Mag"), short(5));
        QCOMPARE(NumeroMese("De"), short(0));
    }
};

ZOQ_TEST(tst_modUtil)
#include "tst_modUtil.moc"
