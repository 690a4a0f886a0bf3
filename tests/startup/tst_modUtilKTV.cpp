// Settings rows of the open archive and lookups by key.

#include "startup/modGenerale.h"
#include "startup/modUtilKTV.h"
#include "tests/support/archivio.h"
#include "tests/support/registro.h"

#include <QTest>

// Exercises the settings rows of CFG and the lookups by key on an archive opened inside the test,
// and the settings functions again with no archive open. Values written by ConfWrite are read back
// through ConfReadNum, ConfReadStr or plain SQL. The lookups expect IDs that follow from the order
// of the inserts, so a row added in the middle would shift the numbers checked after it.
class tst_modUtilKTV : public QObject {
    Q_OBJECT
private slots:
    void righeDiImpostazione() {
        zoqtest::ArchivioAperto a;
        // The name is written, read and counted in three different spellings, and exactly one row
        // must answer to it.
        ConfWrite("DECIMALS", "", 3);
        int decimali = -1;
        QVERIFY(ConfReadNum("Decimals", decimali));
        QCOMPARE(decimali, 3);
        QCOMPARE(a.Valore("SELECT count(*) FROM CFG WHERE dsc='decimals'").toInt(), 1);

        // The starting 9 and "x" show that a missing setting resets the output as well as
        // returning false.
        double d = 9;
        QString s = "x";
        QVERIFY(!ConfReadNum("Assente", d));
        QCOMPARE(d, 0.0);
        QVERIFY(!ConfReadStr("Assente", s));
        QCOMPARE(s, QString());

        // A row whose number is Null still counts as found: the result is true and the value 0.
        a.db().Execute("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('Vuota', NULL, 'testo')");
        QVERIFY(ConfReadNum("VUOTA", d));
        QCOMPARE(d, 0.0);
        ConfWrite("Vuota", "", 7);  // a number write empties the text
        QVERIFY(ConfReadStr("vuota", s));
        QCOMPARE(s, QString());

        // A date travels as its serial number and comes back through a QDate output.
        ConfWrite("MESEAPERTURA", "", jet::SerialeDaData(QDate(2005, 3, 1)));
        QDate mese;
        QVERIFY(ConfReadNum("MESEAPERTURA", mese));
        QCOMPARE(mese, QDate(2005, 3, 1));
        bool vero = false;
        ConfWrite("StartHP", "", -1);
        QVERIFY(ConfReadNum("StartHP", vero));
        QVERIFY(vero);
    }

    void senzaArchivioSegnalaEnonTocca() {
        QStringList procedure;
        ImpostaSegnalatoreErrori([&](long, const QString&, const QString& p) { procedure << p; });
        int valore = 42;
        QString testo = "prima";
        QVERIFY(!ConfReadNum("Decimals", valore));
        QVERIFY(!ConfReadStr("HPRiga1", testo));
        ConfWrite("Decimals", "", 2);
        // The handler holds a reference to the local list, so it is removed before the checks, any
        // of which may leave the function early.
        ImpostaSegnalatoreErrori(nullptr);
        QCOMPARE(valore, 42);
        QCOMPARE(testo, "prima");
        // The list fixes the order and number of reports, one for each call, and the separators
        // "!" and "." are compared literally.
        QCOMPARE(procedure, (QStringList{"modUtilKTV!ConfReadNum", "modUtilKTV.ConfReadStr",
                                         "modUtilKTV!ConfWrite"}));
    }

    void ricercheEContatore() {
        zoqtest::ArchivioAperto a;
        TDatiArchivio& d = DatiArchivio();
        // The doubled quote is SQL spelling; the lookup below receives the plain apostrophe and
        // must cope with it.
        a.db().Execute("INSERT INTO T_Soggetti (Desc) VALUES ('D''Angelo')");
        a.db().Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Rossi')");
        a.db().Execute("INSERT INTO T_Valute (Desc, Valuta, cambio) VALUES ('Dollaro','USD',0.8123)");
        // Currency 2 is the dollar just inserted, as the archive already holds its main currency
        // with ID 1.
        a.db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Conto USA',10,2)");
        a.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Stipendio',0)");
        QString nome = "D'Angelo";
        QCOMPARE(CercaIDDesc("T_Soggetti", nome), 1);
        QCOMPARE(nome, "D'Angelo");
        QCOMPARE(CercaIDDesc("T_Soggetti", "rossi"), 2);
        QCOMPARE(CercaIDDesc("T_Soggetti", "Bianchi"), 0);
        a.db().Execute("INSERT INTO T_Soggetti (Desc) VALUES ('CAFFÈ NERÒ')");
        QCOMPARE(CercaIDDesc("T_Soggetti", "caffè nerò"), 3);

        const int n = a.Valore("SELECT ID FROM T_Cont").toInt();
        QCOMPARE(NuovoID(), n + 1);
        QCOMPARE(NuovoID(), n + 2);
        QCOMPARE(a.Valore("SELECT ID FROM T_Cont").toInt(), n + 2);

        QVERIFY(TrovaID(d.rsSoggetti, 2));
        // A Null or 0 key is refused without moving, so the recordset stays on Rossi, where the
        // line above left it.
        QVERIFY(!TrovaID(d.rsSoggetti, QVariant()));
        QVERIFY(!TrovaID(d.rsSoggetti, 0));
        QCOMPARE(d.rsSoggetti->Fields("Desc").Value().toString(), "Rossi");  // unmoved
        QCOMPARE(LeggiDescID(d.rsSoggetti, 1), "D'Angelo");
        QCOMPARE(LeggiDescID(d.rsSoggetti, 99), QString());
        QVERIFY(!LeggiCampoID(d.rsSoggetti, 99, "Desc").isValid());

        // Resource 0 answers with the main currency, an unknown one with empty text. Unknown IDs
        // further down give the rate "1" and the group type 2.
        QCOMPARE(DescValutaRisorsa(0), "EUR");
        QCOMPARE(DescValutaRisorsa(1), "USD");
        QCOMPARE(DescValutaRisorsa(9999), QString());
        QCOMPARE(CambioRisorsa(1), "0,8123");
        QCOMPARE(CambioRisorsa(9999), "1");
        QCOMPARE(ValutaPrincipale(), 1);
        QCOMPARE(TipoGruppo(1), short(0));
        QCOMPARE(TipoGruppo(9999), short(2));
    }
};

ZOQ_TEST(tst_modUtilKTV)
#include "tst_modUtilKTV.moc"
