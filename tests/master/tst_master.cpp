// The empty master archive and the upgrade of the previous layout.

#include "master/ScriptMaster.h"
#include "startup/AggiornamentoArchivio.h"
#include "startup/DatiArchivio.h"
#include "tests/support/ambiente.h"
#include "tests/support/registro.h"

#include <QProcess>
#include <QTest>

using namespace jet;

namespace {

// Runs the sqlcipher command-line tool on the file, so these checks don't pass through the jet
// layer used elsewhere in the tests. Only standard output is returned: exit code and error output
// are not looked at, and a tool that fails to start gives an empty string.
QString Sqlcipher(const QString& percorso, const QString& sql) {
    QProcess p;
    p.start("sqlcipher", {"-batch", percorso, sql});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Names keep the order of the Fields collection; callers rely on it when they take last() as the
// newest column.
QStringList Colonne(Database& db, const QString& tabella) {
    QStringList n;
    for (const FieldInfo& f : db.TableDefs(tabella).Fields) n << f.Name;
    return n;
}

// First column of the first row. With no rows the QVariant is invalid and toInt() makes it 0, so a
// missing DB_VERSION row cannot pass for 50 or 51.
QVariant Uno(Database& db, const QString& sql) {
    auto rs = db.OpenRecordset(sql, dbOpenSnapshot);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

QString Layout50() { return zoqtest::CartellaSorgenti() + "master"; }

}  // namespace

// The slots share no state: each one obtains its own archive, so they can run singly or in any
// order.
class tst_master : public QObject {
    Q_OBJECT
private slots:
    void contenutoDelMaster() {
        const QString m = zoqtest::CartellaProgramma() + "master.db";
        // The tool prints text, and SQLite writes a REAL with its decimal point: 51 stored in nVal
        // comes back as "51.0".
        QCOMPARE(Sqlcipher(m, "SELECT nVal FROM CFG WHERE dsc='DB_VERSION'"), "51.0");
        QCOMPARE(Sqlcipher(m, "SELECT sVal FROM CFG WHERE dsc='DB_APPLICATION'"), "KTV");
        QCOMPARE(Sqlcipher(m, "SELECT count(*) FROM T_Risorse"), "0");
        // -1 is the Jet value for True. Exactly one currency may be the principal one, and its
        // rate must be 1.
        QCOMPARE(Sqlcipher(m, "SELECT count(*) FROM T_Valute WHERE Principale=-1 AND cambio=1"), "1");
        QCOMPARE(Sqlcipher(m, "SELECT count(*) FROM T_Cont"), "1");
        // Empty output converts to 0, so a failed run of the tool fails here too.
        QVERIFY(Sqlcipher(m, "SELECT count(*) FROM T_ModalitaPredefinite").toInt() > 0);

        DatabasePtr db = zoqtest::ApriCopiaMaster();
        const QStringList mov = Colonne(*db, "T_Mov"), buffer = Colonne(*db, "T_MovBuffer");
        QCOMPARE(mov.last(), "ImportQZ");
        // The lists must match in names and in order, not just in length.
        QCOMPARE(buffer, mov);
        QVERIFY(db->EsisteTabella("T_ImportQZ"));
        QStringList chiavi;
        // Key names are gathered first, then looked up with a case-sensitive contains(); QVERIFY2
        // reports the one that is absent.
        for (auto rs = db->OpenRecordset("T_GRID", dbOpenTable); !rs->Eof(); rs->MoveNext())
            chiavi << rs->Fields("name").Value().toString();
        for (const char* k : {"GIORNO", "GRUPPO", "GRUPPOID", "SOTTOGRUPPO", "SOTTOGRUPPOID", "RISORSA",
                              "RISORSAID", "VALUTA", "VALUTAID", "ENTRATA", "USCITA", "SALDO",
                              "DESTINAZIONE", "DESTINAZIONEID", "DESCRIZIONE", "SOGGETTO", "SOGGETTOID",
                              "MODALITA", "MODALITAID", "RIF", "CHECK", "GIROCONTO", "ID"})
            QVERIFY2(chiavi.contains(k), k);
        for (const char* q : {"Q_Mov", "Q_Giroconti", "Q_Totali", "Q_Grafici_Step1", "Q_Grafici_Step2",
                              "Q_Grafici_Step3", "Q_Rubrica", "Q_RaggruppamentiElencoRighe",
                              "Q_AnaBudgetGruppiSoloBudget", "Q_AnaBudgetScostamenti",
                              "Q_RiorganizzazioneTotMovPerRisorsa", "Q_ValuteAnnullaPrincipale",
                              "Q_RiorganizzazioneAzzeraSaldi", "Q_RiorganizzazioneAzzeraTotali",
                              "Q_CancellaMovBuffer"})
            QVERIFY2(db->EsisteQuery(q), q);
    }

    void giroContoNelleViste() {
        DatabasePtr db = zoqtest::ApriCopiaMaster();
        db->Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Cassa',0,1)");
        db->Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Banca',10,1)");
        // The two halves of one transfer: 50 out of resource 1 and 50 into resource 2. The IDs
        // count on T_Risorse starting empty, so that Cassa gets 1 and Banca 2.
        db->Execute("INSERT INTO T_Mov (dtA, RisorsaID, Usc, Giroconto, sal) VALUES (#03/01/2005#,1,50,1,'*')");
        db->Execute("INSERT INTO T_Mov (dtA, RisorsaID, Ent, Giroconto, sal) VALUES (#03/01/2005#,2,50,1,'*')");
        auto q = db->OpenRecordset("SELECT * FROM Q_Mov WHERE RisorsaID=1", dbOpenSnapshot);
        QVERIFY(!q->Eof());
        // No group was given to the movement. The view must still return its row, with the group
        // name empty.
        QCOMPARE(q->Fields("Gruppo").Value().toString(), QString());
        QCOMPARE(q->Fields("risorsa").Value().toString(), "Cassa");
        QCOMPARE(q->Fields("Valuta").Value().toString(), "EUR");
        QCOMPARE(q->Fields("ValutaID").Value().toInt(), 1);
        QCOMPARE(Uno(*db, "SELECT count(*) FROM Q_Giroconti WHERE Giroconto=1").toInt() >= 1, true);
    }

    void aggiornamentoDelLayoutPrecedente() {
        const QString p = zoqtest::NuovoPercorso();
        // Closed and opened again, so that the upgrade starts from what was written to disk.
        CreaArchivioLayout50(Layout50(), p)->Close();
        DatabasePtr db = OpenDatabase(p);
        QVERIFY(!db->EsisteTabella("T_ImportQZ"));
        QCOMPARE(Uno(*db, "SELECT nVal FROM CFG WHERE dsc='DB_VERSION'").toInt(), 50);
        QVERIFY(AggiornaArchivio51(*db));
        QVERIFY(db->EsisteTabella("T_ImportQZ"));
        QCOMPARE(Colonne(*db, "T_Mov").last(), "ImportQZ");
        QCOMPARE(Colonne(*db, "T_MovBuffer").last(), "ImportQZ");
        // In DAO only a table-type recordset accepts an index, hence dbOpenTable; the index is
        // selected by its name, the same as the column's.
        auto rs = db->OpenRecordset("T_Mov", dbOpenTable);
        rs->setIndex("ImportQZ");
        QCOMPARE(Uno(*db, "SELECT nVal FROM CFG WHERE dsc='DB_VERSION'").toInt(), 51);
        QVERIFY(!AggiornaArchivio51(*db));  // the table is there: nothing more
    }

    void aggiornamentoFallitoNonLasciaNulla() {
        const QString p = zoqtest::NuovoPercorso();
        DatabasePtr db = CreaArchivioLayout50(Layout50(), p);
        // The fourth statement will find its column already there.
        db->Execute("ALTER TABLE T_MovBuffer ADD COLUMN ImportQZ TEXT(15)");
        // Stays false if the upgrade ends without an Errore, which makes the check after the catch
        // fail.
        bool fallito = false;
        try {
            AggiornaArchivio51(*db);
        } catch (const Errore&) {
            fallito = true;
        }
        QVERIFY(fallito);
        // The new table must be gone although the failure comes only at the fourth statement: the
        // earlier ones have to be undone as well.
        QVERIFY(!db->EsisteTabella("T_ImportQZ"));
        // T_MovBuffer is left out of this check because the test itself added ImportQZ to it.
        QVERIFY(!Colonne(*db, "T_Mov").contains("ImportQZ"));
        QCOMPARE(Uno(*db, "SELECT nVal FROM CFG WHERE dsc='DB_VERSION'").toInt(), 50);
    }
};

ZOQ_TEST(tst_master)
#include "tst_master.moc"
