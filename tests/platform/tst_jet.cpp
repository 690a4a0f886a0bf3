// The database layer on real archives: opening and codes, constraint errors,
// table cursors, dynasets, snapshots, transactions and SQL forms.

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "platform/jet/cachepagine.h"
#include "platform/jet/jet.h"
#include "platform/jet/interno.h"
#include "platform/jet/raccolta.h"
#include "tests/support/ambiente.h"
#include "tests/support/errore.h"
#include "tests/support/registro.h"

using namespace jet;

using zoqtest::NumeroErrore;

namespace {

QVariant Uno(Database& db, const QString& sql, const QVariantList& v = {}) {
    auto rs = db.OpenRecordset(sql, dbOpenSnapshot, v);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

// A master copy with two accounts, a category with a sub-category, a payee.
DatabasePtr ArchivioDiProva() {
    DatabasePtr db = zoqtest::ApriCopiaMaster();
    db->Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES ('Cassa',0,1,0,0)");
    db->Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES ('Banca',10,1,0,0)");
    db->Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Casa',1)");
    db->Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES ('Affitto',1)");
    db->Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Rossi')");
    return db;
}

// The index check of a repair on the closed archive p, its pieces shared
// by that many read-only handles, each on a thread of its own.
bool IndiciConformiSu(const QString& p, int maniglie) {
    std::vector<DatabasePtr> db;
    for (int k = 0; k < maniglie; ++k) db.push_back(OpenDatabase(p, false, true));
    ControlloIndici controllo;
    std::vector<std::thread> lettori;
    for (const DatabasePtr& d : db)
        lettori.emplace_back([&controllo, c = d->connessione()] { controllo.Lavora(*c); });
    for (std::thread& t : lettori) t.join();
    return controllo.Conformi();
}

// Statements on the closed plain archive p through a handle of the engine
// that is not defensive, one handle each: the catalogue written takes
// effect on the next.
void SenzaDifese(const QString& p, const QStringList& istruzioni) {
    for (const QString& sql : istruzioni) {
        sqlite3* db = nullptr;
        QCOMPARE(
            sqlite3_open_v2(QFile::encodeName(p).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(rc, SQLITE_OK);
    }
}

// The entry of T_Mov's index on dtA for the row movID left as it was while
// the row changes: the index made partial on nothing meanwhile.
void VoceDifforme(const QString& p, qint64 movID) {
    SenzaDifese(p, {"PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql=sql||' WHERE 0' "
                    "WHERE name='T_Mov__x_dtA'",
                    "UPDATE T_Mov SET dtA=dtA+1000 WHERE MovID=" + QString::number(movID),
                    "PRAGMA writable_schema=ON; UPDATE sqlite_master SET "
                    "sql=substr(sql,1,length(sql)-8) WHERE name='T_Mov__x_dtA'"});
}

// The event loop runs until it has waited for events once: the program idle.
void Inattivo() {
    QEventLoop attesa;
    QTimer::singleShot(20, &attesa, &QEventLoop::quit);
    attesa.exec();
}

// Runs SQL through the sqlcipher tool, as another program; its error output.
QString AltroProgramma(const QString& percorso, const QString& sql) {
    QProcess tool;
    tool.start("sqlcipher", {percorso, sql});
    tool.waitForFinished();
    return tool.exitCode() == 0 ? QString() : QString::fromUtf8(tool.readAllStandardError()) + "!";
}

}  // namespace

class tst_jet : public QObject {
    Q_OBJECT
private slots:
    void codiceCifraIlFile() {
        const QString p = zoqtest::CopiaMaster();
        {
            DatabasePtr db = OpenDatabase(p, true);
            db->NewPassword("", "ABC");
            QCOMPARE(Uno(*db, "SELECT sVal FROM CFG WHERE dsc='DB_APPLICATION'").toString(), "KTV");
        }
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
        f.close();
        // The sqlcipher tool reads it with the code.
        QProcess tool;
        tool.start("sqlcipher", {p});
        tool.write("PRAGMA key='ABC';\nSELECT nVal FROM CFG WHERE dsc='DB_VERSION';\n");
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished());
        QVERIFY2(tool.readAllStandardOutput().contains("51"), "sqlcipher could not read");

        QCOMPARE(NumeroErrore([&] { OpenDatabase(p, false, false, ""); }), err::CodiceErrato);
        QCOMPARE(NumeroErrore([&] { OpenDatabase(p, false, false, ";pwd=abc"); }), err::CodiceErrato);
        DatabasePtr db = OpenDatabase(p, true, false, ";pwd=ABC");
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Valute").toInt(), 1);
        // Changing the code and removing it.
        db->NewPassword("ABC", "xyz");
        QCOMPARE(NumeroErrore([&] { db->NewPassword("ABC", "q"); }), err::CodiceErrato);
        db->NewPassword("xyz", "");
        db->Close();
        DatabasePtr chiaro = OpenDatabase(p, false, false, ";pwd=qualsiasi");
        QCOMPARE(Uno(*chiaro, "SELECT count(*) FROM T_Valute").toInt(), 1);
    }

    void erroriDiApertura() {
        const QString testo = zoqtest::NuovoPercorso(".zoq");
        QFile f(testo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("questo non è un archivio\n");
        f.close();
        struct Caso {
            QString percorso;
            long atteso;
        } casi[] = {
            {testo, err::NonUnDatabase},
            {zoqtest::CartellaProva() + "manca.zoq", err::FileNonTrovato},
            {zoqtest::CartellaProva() + "nessuna/manca.zoq", err::CartellaNonTrovata},
            {"", err::NomeNonValido},
            {zoqtest::CartellaProva(), err::NomeNonValido},
        };
        for (const Caso& c : casi) QCOMPARE(NumeroErrore([&] { OpenDatabase(c.percorso); }), c.atteso);

        const QString p = zoqtest::CopiaMaster();
        DatabasePtr primo = OpenDatabase(p, true);
        QCOMPARE(NumeroErrore([&] { OpenDatabase(p, true); }), err::FileBloccato);
        QCOMPARE(NumeroErrore([&] { OpenDatabase(p, false); }), err::FileBloccato);
        // A refused second open must not drop the first one's locks: another
        // program still finds the file locked.
        QProcess tool;
        tool.start("sqlcipher", {p, "SELECT count(*) FROM CFG;"});
        QVERIFY(tool.waitForFinished());
        QVERIFY2(tool.readAllStandardError().contains("locked"), "the exclusive lock was lost");
        primo->Close();
        DatabasePtr condiviso = OpenDatabase(p);
        DatabasePtr altro = OpenDatabase(p);
        QCOMPARE(NumeroErrore([&] { OpenDatabase(p, true); }), err::FileBloccato);
    }

    void vincoliRifiutanoSenzaScrivere() {
        DatabasePtr db = ArchivioDiProva();
        db->Execute("INSERT INTO T_Scadenze (Desc, Tipo, SoggettoID) VALUES ('Affitto mensile','M',1)");
        const QString lunga(81, 'x');
        const QString nulLunga = "Ab" + QString(QChar(0)) + QString(40, 'x');
        struct Caso {
            const char* nome;
            QString sql;
            QVariantList valori;
            long atteso;
        } casi[] = {
            {"sigla in altra forma", "INSERT INTO T_Valute (Desc, Valuta, cambio) VALUES ('euro2','eur',1)", {}, err::Duplicato},
            {"sottogruppo doppio", "INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES ('affitto',1)", {}, err::Duplicato},
            {"valuta in uso", "DELETE FROM T_Valute WHERE ValutaID=1", {}, err::InUsoEliminazione},
            {"soggetto in una scadenza", "DELETE FROM T_Soggetti WHERE SoggettoID=1", {}, err::InUsoEliminazione},
            {"descrizione troppo lunga", "INSERT INTO T_Mov (dtA, RisorsaID, Desc) VALUES (38412,1,?)", {lunga}, err::CampoTroppoPiccolo},
            {"nome lungo dopo un NUL", "INSERT INTO T_Soggetti (Desc) VALUES (?)", {nulLunga}, err::CampoTroppoPiccolo},
            {"tipo fuori dai 16 bit", "UPDATE T_Risorse SET Tipo=40000 WHERE RisorsaID=1", {}, err::Overflow},
            {"riferimento a zero", "INSERT INTO T_Mov (dtA, RisorsaID, GruppoID) VALUES (38412,1,0)", {}, err::InUsoRiferimento},
        };
        for (const Caso& c : casi) {
            QCOMPARE_EQ(NumeroErrore([&] { db->Execute(c.sql, c.valori); }), c.atteso);
        }
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Valute").toInt(), 1);
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Sottogruppi").toInt(), 1);
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Mov").toInt(), 0);
        QCOMPARE(Uno(*db, "SELECT Tipo FROM T_Risorse WHERE RisorsaID=1").toInt(), 0);
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Soggetti").toInt(), 1);
        // The same sub-category name in another category is fine.
        db->Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Auto',1)");
        db->Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES ('Affitto',2)");
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Sottogruppi").toInt(), 2);
        // Bound texts lose their NULs; other control characters stay, in
        // names and notes alike.
        const QString nul(QChar(0));
        db->Execute("INSERT INTO T_Soggetti (Desc, Note) VALUES (?,?)",
                    {"Bi" + nul + "anchi\t", "riga 1\r\n" + nul + "riga 2"});
        QCOMPARE(Uno(*db, "SELECT hex(Desc) || '/' || hex(Note) FROM T_Soggetti WHERE SoggettoID=2")
                     .toString(),
                 QString(QByteArray("Bianchi\t").toHex().toUpper() + '/' +
                         QByteArray("riga 1\r\nriga 2").toHex().toUpper()));
        // Through a recordset the errors are the same.
        auto rs = db->OpenRecordset("T_Valute", dbOpenTable);
        rs->AddNew();
        rs->Fields("Desc") = "Dollaro";
        rs->Fields("Valuta") = "EUR";
        QCOMPARE(NumeroErrore([&] { rs->Update(); }), err::Duplicato);
        // The buffer stays: correct it and store.
        rs->Fields("Valuta") = "USD";
        rs->Update();
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Valute").toInt(), 2);
    }

    // The cleanup after an error drops the row being written, whatever the
    // recordset's state, and never throws where CancelUpdate does.
    void annullaModifica() {
        DatabasePtr db = ArchivioDiProva();
        auto rs = db->OpenRecordset("T_Soggetti", dbOpenTable);
        rs->AnnullaModifica();  // no row in writing
        QCOMPARE(rs->EditMode(), int(dbEditNone));
        rs->AddNew();
        rs->Fields("Desc") = "Bianchi";
        rs->AnnullaModifica();
        QCOMPARE(rs->EditMode(), int(dbEditNone));
        rs->MoveFirst();
        rs->Edit();
        rs->Fields("Desc") = "Verdi";
        rs->AnnullaModifica();
        QCOMPARE(Uno(*db, "SELECT group_concat(Desc) FROM T_Soggetti").toString(),
                 QString("Rossi"));
        // An edit the closing of the archive left behind.
        rs->Edit();
        db->Close();
        QCOMPARE(NumeroErrore([&] { rs->CancelUpdate(); }), long(err::OggettoChiuso));
        rs->AnnullaModifica();
    }

    void seekSuIndiciECamminata() {
        DatabasePtr db = ArchivioDiProva();
        struct Riga {
            int risorsa;
            QDate data;
            bool giro;
            double ent;
        } righe[] = {{1, {2005, 3, 1}, false, 10}, {1, {2005, 3, 1}, true, 20}, {2, {2005, 3, 1}, false, 30},
                     {1, {2005, 4, 1}, false, 40}, {1, {2005, 12, 31}, false, 50}};
        for (const Riga& r : righe)
            db->Execute("INSERT INTO T_Totali (dtA, RisorsaID, Giroconto, Ent, Usc) VALUES (?,?,?,?,0)",
                        {r.data, r.risorsa, r.giro, r.ent});
        auto rs = db->OpenRecordset("T_Totali", dbOpenTable);
        QCOMPARE(NumeroErrore([&] { rs->Seek("=", 1); }), err::IndiceNonImpostato);
        rs->setIndex("00i");
        rs->Seek("=", 1, QDate(2005, 3, 1), true);
        QVERIFY(!rs->NoMatch());
        QCOMPARE(rs->Fields("Ent").Value().toDouble(), 20.0);
        QCOMPARE(rs->Fields("dtA").Value().toDateTime().date(), QDate(2005, 3, 1));
        rs->Seek("=", 2, QDate(2005, 4, 1), false);
        QVERIFY(rs->NoMatch());
        QCOMPARE(rs->Fields("Ent").Value().toDouble(), 20.0);  // a failed Seek leaves the position

        rs->setIndex("01i");
        rs->Seek(">=", QDate(2005, 3, 15));
        QVERIFY(!rs->NoMatch());
        QList<double> visti;
        while (!rs->Eof()) {
            visti << rs->Fields("Ent").Value().toDouble();
            rs->MoveNext();
        }
        QCOMPARE(visti, (QList<double>{40, 50}));
        QCOMPARE(NumeroErrore([&] { rs->MoveNext(); }), err::NessunRecordCorrente);
        rs->MovePrevious();
        QCOMPARE(rs->Fields("Ent").Value().toDouble(), 50.0);
        QCOMPARE(rs->RecordCount(), 5L);
        auto dyn = db->OpenRecordset("SELECT * FROM T_Totali");
        QCOMPARE(NumeroErrore([&] { dyn->Seek("=", 1); }), err::TipoNonValido);
    }

    void recordsetCondividonoIDati() {
        DatabasePtr db = ArchivioDiProva();
        auto a = db->OpenRecordset("T_Risorse", dbOpenTable);
        auto b = db->OpenRecordset("T_Risorse", dbOpenTable);
        a->setIndex("00i");
        b->setIndex("00i");
        a->Seek("=", 2);
        b->Seek("=", 2);
        a->Edit();
        a->Fields("Saldo") = 125.5;
        a->Update();
        QCOMPARE(b->Fields("Saldo").Value().toDouble(), 125.5);
        QCOMPARE(a->Fields("Desc").Value().toString(), "Banca");

        // A new row: the current one stays, LastModified reaches the new one.
        a->AddNew();
        const int previsto = a->Fields("RisorsaID").Value().toInt();
        a->Fields("Desc") = "Posta";
        a->Fields("Tipo") = 20;
        a->Fields("ValutaID") = 1;
        a->Update();
        QCOMPARE(a->Fields("Desc").Value().toString(), "Banca");
        a->setBookmark(a->LastModified());
        QCOMPARE(a->Fields("Desc").Value().toString(), "Posta");
        QCOMPARE(a->Fields("RisorsaID").Value().toInt(), previsto);
        QCOMPARE(a->Fields("InUso").Value(), QVariant(true));  // the column's default

        // Deleted keys are never issued again, also after compaction.
        a->Delete();
        QCOMPARE(NumeroErrore([&] { a->Fields("Desc").Value(); }), err::NessunRecordCorrente);
        db->Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Nuova',0,1)");
        QCOMPARE(Uno(*db, "SELECT max(RisorsaID) FROM T_Risorse").toInt(), previsto + 1);
        const QString origine = db->Name();
        db->Close();
        QCOMPARE(NumeroErrore([&] { a->MoveFirst(); }), err::OggettoChiuso);
        QCOMPARE(NumeroErrore([&] { db->Execute("DELETE FROM T_Cont"); }), err::OggettoChiuso);
        const QString compatto = zoqtest::NuovoPercorso();
        CompactDatabase(origine, compatto);
        DatabasePtr c = OpenDatabase(compatto);
        c->Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Dopo',0,1)");
        QCOMPARE(Uno(*c, "SELECT RisorsaID FROM T_Risorse WHERE Desc='Dopo'").toInt(), previsto + 2);
        QVERIFY(c->EsisteQuery("Q_Mov"));
        QCOMPARE(NumeroErrore([&] { CompactDatabase(origine, compatto); }), err::DatabaseEsistente);
    }

    // Repair and compaction on one opening give the file that the repair and
    // then the compaction give, byte for byte.
    void riparaECompattaComeInSequenza() {
        DatabasePtr db = ArchivioDiProva();
        {
            Transazione t(*db);
            for (int i = 0; i < 3000; ++i)
                db->Execute("INSERT INTO T_Mov (dtA, RisorsaID, GruppoID, Desc, Usc) VALUES (?,?,1,?,?)",
                            {QDate(2005, 1, 1).addDays(i % 400), 1 + i % 2,
                             QString("Spesa è à € %1").arg(i), i * 0.01});
            t.Commit();
        }
        db->Execute("DELETE FROM T_Mov WHERE MovID % 3 = 0");
        const QString origine = db->Name();
        db->Close();
        const auto contenuto = [](const QString& p) {
            QFile f(p);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QString inSequenza = zoqtest::NuovoPercorso(), insieme = zoqtest::NuovoPercorso();
        RepairDatabase(origine);
        CompactDatabase(origine, inSequenza);
        const QByteArray prima = contenuto(origine);
        RiparaECompatta(origine, insieme);
        QCOMPARE(contenuto(origine), prima);
        QVERIFY(contenuto(insieme).size() < prima.size());
        QVERIFY(contenuto(insieme) == contenuto(inSequenza));
        QCOMPARE(NumeroErrore([&] { RiparaECompatta(origine, insieme); }), err::DatabaseEsistente);
    }

    // The index check reads each table's rows in ranges of rowids and its
    // indexes whole, on several handles at once: every row is counted once
    // (a dense table, whose every range meets the next at a row), an entry
    // that disagrees with its row is found whatever range the row falls in
    // (the first and the last, open to the least and the greatest rowid,
    // included), and a sound archive passes, on one handle or three.
    void indiciVerificatiPerIntervalli() {
        const QString dense =
            "WITH RECURSIVE n(r) AS (SELECT 1 UNION ALL SELECT r+1 FROM n WHERE r<120000) "
            "SELECT r FROM n";
        const QString estreme =
            "SELECT column1 AS r FROM (VALUES (-5),(1),(2),(3000000000000000000),"
            "(6000000000000000000),(9223372036854775807))";
        struct Caso {
            const char* nome;
            QString righe;  // a statement of their rowids, as r
            qint64 difforme;
        };
        const Caso casi[] = {
            {"righe dense", dense, 100001},
            {"primo intervallo, rowid negativo", estreme, -5},
            {"intervallo di mezzo", estreme, 3000000000000000000},
            {"ultimo intervallo, rowid massimo", estreme, std::numeric_limits<qint64>::max()},
        };
        for (const Caso& caso : casi) {
            DatabasePtr db = ArchivioDiProva();
            db->Execute("INSERT INTO T_Mov (MovID, dtA, RisorsaID, GruppoID, Desc, Usc) "
                        "SELECT r, 38353 + abs(r % 400), 1, 1, 'Riga ' || r, 1 FROM (" +
                        caso.righe + ")");
            const QString p = db->Name();
            db->Close();
            QVERIFY2(IndiciConformiSu(p, 1), caso.nome);
            QVERIFY2(IndiciConformiSu(p, 3), caso.nome);
            VoceDifforme(p, caso.difforme);
            QVERIFY2(!IndiciConformiSu(p, 1), caso.nome);
            QVERIFY2(!IndiciConformiSu(p, 3), caso.nome);
        }
    }

    void camminataDopoScritture() {
        DatabasePtr db = ArchivioDiProva();
        for (int i = 1; i <= 50; ++i)
            db->Execute("INSERT INTO T_Mov (dtA, RisorsaID, Usc, sal) VALUES (?,1,?,'*')",
                        {QDate(2005, 1, 1).addDays(i), i});
        auto rs = db->OpenRecordset("T_Mov", dbOpenTable);
        rs->setIndex("00i");
        int n = 0;
        double somma = 0;
        while (!rs->Eof()) {
            somma += rs->Fields("Usc").Value().toDouble();
            if (n % 3 == 0) {  // writes in the middle of a walk
                rs->Edit();
                rs->Fields("Rif") = QString::number(n);
                rs->Update();
            }
            if (n % 7 == 0) rs->Delete();
            ++n;
            rs->MoveNext();
        }
        QCOMPARE(n, 50);
        QCOMPARE(somma, 50.0 * 51 / 2);
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Mov").toInt(), 50 - 8);
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Mov WHERE Rif IS NOT NULL").toInt(), 17 - 3);
    }

    void dynasetSuVistaEAggregati() {
        DatabasePtr db = ArchivioDiProva();
        db->Execute("INSERT INTO T_Mov (dtA, RisorsaID, GruppoID, Ent, sal) VALUES (#03/01/2005#,1,1,10,'*')");
        // A transfer leg has no category.
        db->Execute("INSERT INTO T_Mov (dtA, RisorsaID, Usc, Giroconto) VALUES (#03/02/2005#,1,5,7)");
        auto rs = db->OpenRecordset("SELECT * FROM Q_Mov WHERE RisorsaID=? ORDER BY dtA", dbOpenDynaset, {1});
        QCOMPARE(rs->RecordCount(), 2L);
        QVERIFY(rs->Updatable());
        rs->FindFirst("Giroconto=?", {7});
        QVERIFY(!rs->NoMatch());
        QCOMPARE(NzOrEmpty(rs->Fields("Gruppo").Value()), QString());
        rs->Edit();
        rs->Fields("Desc") = "Giro";
        QCOMPARE(NumeroErrore([&] { rs->Fields("Gruppo") = "X"; }), err::SolaLettura);
        rs->Update();
        QCOMPARE(rs->Fields("Desc").Value().toString(), "Giro");
        QCOMPARE(Uno(*db, "SELECT Desc FROM T_Mov WHERE Giroconto=7").toString(), "Giro");
        rs->FindFirst("sal = ?", {"*"});
        QCOMPARE(rs->Fields("Gruppo").Value().toString(), "Casa");
        rs->Delete();
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Mov").toInt(), 1);

        auto agg = db->OpenRecordset("SELECT RisorsaID, sum(Usc) AS tot FROM T_Mov GROUP BY RisorsaID");
        QVERIFY(!agg->Updatable());
        QCOMPARE(agg->Fields("tot").Value().toDouble(), 5.0);
        QCOMPARE(NumeroErrore([&] { agg->Edit(); }), err::SolaLettura);

        // A table without a Counter is updatable through its rowid.
        auto cfg = db->OpenRecordset("SELECT * FROM CFG WHERE dsc='DB_APPLICATION'");
        cfg->Edit();
        cfg->Fields("nVal") = 3;
        cfg->Update();
        QCOMPARE(Uno(*db, "SELECT nVal FROM CFG WHERE dsc='db_application'").toInt(), 3);
    }

    void eliminateTutteFinoAllaFine() {
        // Delete then MoveNext down to the end, the last row included, for
        // one row and for several, through a dynaset and a table.
        for (const int righe : {1, 3}) {
            for (const TipoRecordset tipo : {dbOpenDynaset, dbOpenTable}) {
                DatabasePtr db = ArchivioDiProva();
                for (int i = 0; i < righe; ++i)
                    db->Execute("INSERT INTO T_Descrizioni (Desc) VALUES (?)", {QString("d%1").arg(i)});
                auto rs = tipo == dbOpenTable
                              ? db->OpenRecordset("T_Descrizioni", dbOpenTable)
                              : db->OpenRecordset("SELECT * FROM T_Descrizioni", dbOpenDynaset);
                int eliminate = 0;
                while (!rs->Eof()) {
                    rs->Delete();
                    ++eliminate;
                    rs->MoveNext();
                }
                const QByteArray caso = QByteArray::number(righe) + (tipo == dbOpenTable ? " table" : " dynaset");
                QVERIFY2(eliminate == righe, caso.constData());
                QVERIFY2(rs->Eof(), caso.constData());
                QCOMPARE(rs->RecordCount(), 0L);
                QCOMPARE(NumeroErrore([&] { rs->MoveNext(); }), err::NessunRecordCorrente);
                QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Descrizioni").toInt(), 0);
            }
        }
    }

    void snapshotAvantiEIndietro() {
        DatabasePtr db = ArchivioDiProva();
        db->BeginTrans();
        for (int i = 0; i < 600; ++i) db->Execute("INSERT INTO T_Descrizioni (Desc) VALUES (?)", {QString("d%1").arg(i, 4, 10, QChar('0'))});
        db->CommitTrans();
        auto rs = db->OpenRecordset("SELECT Desc FROM T_Descrizioni ORDER BY Desc", dbOpenSnapshot);
        QVERIFY(!rs->Updatable());
        rs->MoveLast();
        QCOMPARE(rs->RecordCount(), 600L);
        QCOMPARE(rs->Fields("Desc").Value().toString(), "d0599");
        int n = 0;
        while (!rs->Bof()) {
            QCOMPARE(rs->Fields(0).Value().toString(), QString("d%1").arg(599 - n, 4, 10, QChar('0')));
            ++n;
            rs->MovePrevious();
        }
        QCOMPARE(n, 600);
        rs->FindFirst("Desc > ?", {"d0300"});
        QCOMPARE(rs->Fields(0).Value().toString(), "d0301");
        rs->FindNext("Desc > ?", {"d0300"});
        QCOMPARE(rs->Fields(0).Value().toString(), "d0302");
        auto vuoto = db->OpenRecordset("SELECT * FROM T_Mov", dbOpenSnapshot);
        QVERIFY(vuoto->Eof() && vuoto->Bof());
        QCOMPARE(vuoto->RecordCount(), 0L);
    }

    // A snapshot's fields as the engine holds them: a whole number, a real,
    // a text, Null; Altro where the field's type changes the value (a date,
    // yes/no), for a blob, for a row not read from the statement (after
    // MoveLast) and for any other kind of recordset; no row, no value.
    void grezziDelloSnapshot() {
        DatabasePtr db = ArchivioDiProva();
        db->Execute(
            "INSERT INTO T_Mov (dtA, Ent, Desc, Giroconto, RisorsaID) VALUES (38412.5, 12.5, 'ciao', "
            "3, 1)");
        db->Execute("INSERT INTO T_Mov (dtA, Desc) VALUES (38413, 'dopo')");
        const char* sql =
            "SELECT T_Mov.MovID, dtA, Ent, T_Mov.Desc, sal, Giroconto, X'41' AS b, R.InUso "
            "FROM T_Mov LEFT JOIN T_Risorse AS R ON R.RisorsaID = T_Mov.RisorsaID ORDER BY dtA";
        using G = ValoreGrezzo;
        const int campi[] = {0, 1, 2, 3, 4, 5, 6, 7};
        const G::Tipo attesi[] = {G::Intero, G::Altro, G::Reale, G::Testo,
                                  G::Nullo,  G::Intero, G::Altro, G::Altro};
        ValoreGrezzo v[8];
        auto rs = db->OpenRecordset(sql, dbOpenSnapshot);
        rs->Grezzi(campi, 8, v);
        for (int i = 0; i < 8; ++i) QCOMPARE(int(v[i].tipo), int(attesi[i]));
        QCOMPARE(v[0].intero, rs->Fields(0).Value().toLongLong());
        QCOMPARE(v[2].reale, 12.5);
        QCOMPARE(v[3].testo, QString("ciao"));
        QCOMPARE(v[5].intero, 3LL);
        rs->MoveLast();
        rs->Grezzi(campi, 8, v);
        QCOMPARE(int(v[3].tipo), int(G::Altro));
        QCOMPARE(rs->Fields(3).Value().toString(), QString("dopo"));
        rs->MoveNext();
        QCOMPARE(NumeroErrore([&] { rs->Grezzi(campi, 1, v); }), err::NessunRecordCorrente);
        const int fuori = 8;
        QCOMPARE(NumeroErrore([&] { db->OpenRecordset(sql, dbOpenSnapshot)->Grezzi(&fuori, 1, v); }),
                 err::ElementoNonTrovato);
        for (int tipo : {int(dbOpenTable), int(dbOpenDynaset)}) {
            auto altro = db->OpenRecordset(tipo == dbOpenTable ? "T_Mov" : "SELECT * FROM T_Mov", tipo);
            altro->Grezzi(campi, 1, v);
            QCOMPARE(int(v[0].tipo), int(G::Altro));
        }
    }

    // A snapshot opened again on the same text takes the statement the
    // connection keeps compiled: it reads the rows as they are now, after a
    // write or a change of schema, also while another one on that text is
    // still open.
    void snapshotRiapertoSullaStessaIstruzione() {
        DatabasePtr db = ArchivioDiProva();
        const QString sql = "SELECT Desc FROM T_Soggetti WHERE SoggettoID >= ? ORDER BY SoggettoID";
        const auto nomi = [&](const RecordsetPtr& rs) {
            QStringList n;
            for (; !rs->Eof(); rs->MoveNext()) n << rs->Fields(0).Value().toString();
            return n;
        };
        QCOMPARE(nomi(db->OpenRecordset(sql, dbOpenSnapshot, {1})), QStringList{"Rossi"});
        db->Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Verdi')");
        auto aperto = db->OpenRecordset(sql, dbOpenSnapshot, {1});
        QCOMPARE(aperto->Fields(0).Value().toString(), QString("Rossi"));
        QCOMPARE(nomi(db->OpenRecordset(sql, dbOpenSnapshot, {2})), QStringList{"Verdi"});
        QCOMPARE(nomi(aperto), (QStringList{"Rossi", "Verdi"}));
        db->Execute("CREATE TABLE T_Prova (x INTEGER)");
        db->Execute("UPDATE T_Soggetti SET Desc='Bianchi' WHERE Desc='Rossi'");
        QCOMPARE(nomi(db->OpenRecordset(sql, dbOpenSnapshot, {1})), (QStringList{"Bianchi", "Verdi"}));
    }

    // Sizing a walk (MoveLast, RecordCount, MoveFirst) and then walking it,
    // as the progress bars do: every row once, in order, and a count that
    // the statement's ORDER BY, LIMIT, parameters or UNION leave exact.
    void snapshotContatoPrimaDelGiro() {
        DatabasePtr db = ArchivioDiProva();
        db->BeginTrans();
        for (int i = 0; i < 300; ++i)
            db->Execute("INSERT INTO T_Descrizioni (Desc) VALUES (?)", {QString("d%1").arg(299 - i, 3, 10, QChar('0'))});
        db->CommitTrans();
        const struct {
            const char* sql;
            QVariantList valori;
            long righe;
            const char* primo;
        } casi[] = {
            {"SELECT Desc FROM T_Descrizioni ORDER BY Desc", {}, 300, "d000"},
            {"SELECT Desc FROM T_Descrizioni ORDER BY Desc DESC LIMIT 7", {}, 7, "d299"},
            {"SELECT Desc FROM T_Descrizioni WHERE Desc >= ? ORDER BY Desc LIMIT ?", {"d290", 4}, 4, "d290"},
            {"SELECT Desc FROM T_Descrizioni ORDER BY Desc = ? DESC, Desc", {"d150"}, 300, "d150"},
            {"SELECT Desc FROM T_Descrizioni WHERE Desc < 'd002' UNION "
             "SELECT 'x (ORDER BY)' ORDER BY 1 DESC", {}, 3, "x (ORDER BY)"},
        };
        for (const auto& c : casi) {
            auto rs = db->OpenRecordset(c.sql, dbOpenSnapshot, c.valori);
            rs->MoveLast();
            QCOMPARE(rs->RecordCount(), c.righe);
            rs->MoveFirst();
            QCOMPARE(rs->Fields(0).Value().toString(), QString(c.primo));
            QStringList visti;
            for (; !rs->Eof(); rs->MoveNext()) visti << rs->Fields(0).Value().toString();
            QCOMPARE(long(visti.size()), c.righe);
            QVERIFY(visti.first() == c.primo);
            rs->MoveFirst();
            QCOMPARE(rs->Fields(0).Value().toString(), QString(c.primo));
        }
    }

    void condivisoScrivibileNellAttesa() {
        // Recordsets in the middle of their rows hold no lock once the
        // program waits: another program writes, and the rows read next are
        // what it wrote.
        const QString p = zoqtest::CopiaMaster();
        DatabasePtr db = OpenDatabase(p);
        for (const char* n : {"Anna", "Bruno", "Carla", "Dario", "Elena"})
            db->Execute("INSERT INTO T_Soggetti (Desc) VALUES (?)", {QString(n)});
        auto tabella = db->OpenRecordset("T_Soggetti", dbOpenTable);
        tabella->setIndex("00i");
        tabella->MoveFirst();
        tabella->MoveNext();
        QCOMPARE(tabella->Fields("Desc").Value().toString(), QString("Bruno"));
        auto cercata = db->OpenRecordset("T_Soggetti", dbOpenTable);
        cercata->setIndex("00i");
        cercata->Seek("=", 5);
        QCOMPARE(cercata->Fields("Desc").Value().toString(), QString("Elena"));
        auto dynaset = db->OpenRecordset("SELECT * FROM T_Soggetti ORDER BY SoggettoID", dbOpenDynaset);
        QCOMPARE(dynaset->Fields("Desc").Value().toString(), QString("Anna"));
        auto snapshot = db->OpenRecordset("SELECT Desc FROM T_Soggetti", dbOpenSnapshot);
        snapshot->MoveNext();

        Inattivo();
        QCOMPARE(AltroProgramma(p, "UPDATE T_Soggetti SET Desc=Desc||'!'; "
                                   "DELETE FROM T_Soggetti WHERE SoggettoID=3;"),
                 QString());
        QCOMPARE(tabella->Fields("Desc").Value().toString(), QString("Bruno!"));
        tabella->MoveNext();
        QCOMPARE(tabella->Fields("Desc").Value().toString(), QString("Dario!"));
        QCOMPARE(cercata->Fields("Desc").Value().toString(), QString("Elena!"));
        QCOMPARE(dynaset->Fields("Desc").Value().toString(), QString("Anna!"));
        db->Execute("UPDATE T_Soggetti SET Desc='Anna' WHERE SoggettoID=1");

        // An exclusive open keeps the file to itself, waiting or not.
        db->Close();
        DatabasePtr esclusivo = OpenDatabase(p, true);
        QCOMPARE(Uno(*esclusivo, "SELECT Desc FROM T_Soggetti WHERE SoggettoID=1").toString(),
                 QString("Anna"));
        Inattivo();
        QVERIFY(AltroProgramma(p, "DELETE FROM T_Soggetti;").contains("locked"));
    }

    void transazioniAnnidate() {
        DatabasePtr db = ArchivioDiProva();
        db->BeginTrans();
        db->Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Esterno')");
        {
            Transazione interna(*db);
            db->Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Interno')");
        }  // not committed: rolled back
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Soggetti").toInt(), 2);
        db->CommitTrans();
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Soggetti WHERE Desc='Esterno'").toInt(), 1);
        db->BeginTrans();
        db->Execute("DELETE FROM T_Soggetti WHERE Desc='Esterno'");
        db->BeginTrans();
        db->Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Altro')");
        db->CommitTrans();
        db->Rollback();
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Soggetti").toInt(), 2);
        QCOMPARE(NumeroErrore([&] { db->CommitTrans(); }), 3034L);
    }

    // Work queued while writes are open runs once the last outermost write
    // has ended: by commit, by rollback, or by closing its database.
    void dopoLeScritture() {
        DatabasePtr a = ArchivioDiProva(), b = ArchivioDiProva();
        QStringList fatto;
        const auto coda = [&](const QString& nome) {
            DopoLeScritture([&fatto, nome] { fatto << nome; });
        };
        coda("subito");
        QCOMPARE(fatto, QStringList{"subito"});
        QCOMPARE(ScrittureAperte(), 0);

        a->BeginTrans();
        a->BeginTrans();
        coda("commit");
        a->CommitTrans();  // an inner level: still open
        QCOMPARE(fatto.size(), 1);
        b->BeginTrans();
        QCOMPARE(ScrittureAperte(), 2);
        a->CommitTrans();  // b still writes
        QCOMPARE(fatto.size(), 1);
        b->Rollback();
        QCOMPARE(fatto, (QStringList{"subito", "commit"}));

        // An action that writes: what is queued meanwhile waits for that
        // write, then all goes in the order queued.
        a->BeginTrans();
        DopoLeScritture([&] {
            fatto << "rollback";
            Transazione t(*b);
            coda("annidata");
            QCOMPARE(fatto.last(), "rollback");
        });
        coda("secondo");
        a->Rollback();
        QCOMPARE(fatto.mid(2), (QStringList{"rollback", "secondo", "annidata"}));

        b->BeginTrans();
        coda("chiusura");
        b->Close();
        QCOMPARE(fatto.last(), "chiusura");
        QCOMPARE(ScrittureAperte(), 0);

        // An action run at once throws to its caller; one run after a write
        // is dropped, and those after it still run.
        const auto guasta = [] { Solleva(err::ErroreDisco); };
        QCOMPARE(NumeroErrore([&] { DopoLeScritture(guasta); }), long(err::ErroreDisco));
        a->BeginTrans();
        DopoLeScritture(guasta);
        coda("dopo il guasto");
        a->Rollback();
        QCOMPARE(fatto.last(), "dopo il guasto");
    }

    // Relations unchecked only while the guard lives, and only switched
    // outside a transaction.
    void senzaRelazioni() {
        DatabasePtr db = ArchivioDiProva();
        const QString orfano = "INSERT INTO T_Mov (dtA, RisorsaID) VALUES (38412, 9999)";
        {
            SenzaRelazioni guardia(*db);
            db->Execute(orfano);
        }
        QCOMPARE(NumeroErrore([&] { db->Execute(orfano); }), long(err::InUsoRiferimento));
        Transazione t(*db);
        QCOMPARE(NumeroErrore([&] { db->ControlloRelazioni(false); }), 3034L);
    }

    // The larger cache of a whole-archive piece of work: sized to the file's
    // pages with the engine's headers, bounded, never below the connection's
    // own, and the connection's own back after.
    void cachePerIlLavoro() {
        struct Caso {
            qint64 pagine;
            int dimensione;
            int atteso;
        } casi[] = {{0, 1024, 0},
                    {1000, 1024, 2},
                    {5000, 4096, 23},
                    {1000000, 1024, kCacheMassimaMB}};
        for (const Caso& c : casi)
            QCOMPARE(MegabyteCachePerPagine(c.pagine, c.dimensione),
                     std::min(c.atteso, kCacheMassimaMB));
        DatabasePtr db = ArchivioDiProva();
        Connessione& c = *db->connessione();
        QCOMPARE(ValorePragma(c, "PRAGMA cache_size"), -16000LL);
        {
            // A small archive keeps the connection's cache as it is.
            CachePagine cache(*db);
            QCOMPARE(cache.Megabyte(), 0);
            QCOMPARE(ValorePragma(c, "PRAGMA cache_size"), -16000LL);
        }
        c.esegui(QStringLiteral("PRAGMA cache_size=7"));
        {
            CachePagine cache(*db);
            const int atteso = MegabyteCachePerPagine(ValorePragma(c, "PRAGMA page_count"),
                                                      int(ValorePragma(c, "PRAGMA page_size")));
            QVERIFY(atteso > 0);
            QCOMPARE(cache.Megabyte(), atteso);
            QCOMPARE(ValorePragma(c, "PRAGMA cache_size"), -1000LL * atteso);
        }
        QCOMPARE(ValorePragma(c, "PRAGMA cache_size"), 7LL);
    }

    void formeJetEFunzioni() {
        DatabasePtr db = ArchivioDiProva();
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_Valute WHERE Principale=True").toInt(), 1);
        QCOMPARE(Uno(*db, "SELECT #03/01/2005#").toInt(), 38412);
        QCOMPARE(Uno(*db, "SELECT '#03/01/2005#'").toString(), "#03/01/2005#");
        QCOMPARE(Uno(*db, "SELECT Year(#03/01/2005#)*100+Month(#03/01/2005#)").toInt(), 200503);
        for (const char* p : {"zucca", "ape", "Èrba"}) db->Execute("INSERT INTO T_Destinazioni (Desc) VALUES (?)", {QString::fromUtf8(p)});
        auto rs = db->OpenRecordset("SELECT Desc FROM T_Destinazioni ORDER BY Desc COLLATE ITALIANO", dbOpenSnapshot);
        QStringList ordine;
        for (; !rs->Eof(); rs->MoveNext()) ordine << rs->Fields(0).Value().toString();
        QCOMPARE(ordine, (QStringList{"ape", QString::fromUtf8("Èrba"), "zucca"}));
        struct Caso {
            const char* testo;
            const char* modello;
            int atteso;
        } casi[] = {{"Affitto", "aff*", 1}, {"Affitto", "?ffitto", 1}, {"Rata 3", "Rata #", 1},
                    {"Rata x", "Rata #", 0}, {"Banca", "[a-c]*", 1}, {"Banca", "[!a-c]*", 0},
                    {"x", "*", 1}, {"abc", "a*c*", 1}, {"ab", "a*c", 0}};
        for (const Caso& c : casi)
            QCOMPARE(Uno(*db, "SELECT JETLIKE(?, ?)", {c.testo, c.modello}).toInt(), c.atteso);
        QCOMPARE(NumeroErrore([&] { db->Execute("SELECT * FROM T_Nessuna"); }), err::TabellaSconosciuta);
        QCOMPARE(NumeroErrore([&] { db->Execute("SELECT Nessuno FROM T_Mov"); }), err::ColonnaSconosciuta);
        QCOMPARE(NumeroErrore([&] { db->Execute("SELEC x"); }), err::SintassiSql);
        QCOMPARE(NumeroErrore([&] { db->TableDefs("T_Nessuna"); }), err::ElementoNonTrovato);
        QVERIFY(db->EsisteTabella("t_mov"));
        QVERIFY(!db->EsisteTabella("Z_QueryAzioni"));
    }

    // RACCOLTA: every row's values as numbers in the order the rows come
    // (Null as NaN), no rows as Null; a result past the connection's
    // length limit is refused, not built.
    void raccoltaDiRighe() {
        DatabasePtr db = ArchivioDiProva();
        db->Execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                    "2999) INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, Desc) SELECT 38000 + i, 1, "
                    "CASE WHEN i % 7 THEN i * 0.5 END, -i, CAST(i AS TEXT) FROM n");
        const Raccolta r(Uno(*db, "SELECT RACCOLTA(MovID, Ent, Usc, Desc) FROM (SELECT * FROM "
                                  "T_Mov ORDER BY dtA DESC)"));
        QCOMPARE(r.Righe(), qsizetype(3000));
        for (qsizetype k = 0; k < r.Righe(); ++k) {
            const int i = 2999 - int(k);
            QCOMPARE(r.Valore(k, 2), double(-i));
            QCOMPARE(r.Valore(k, 3), double(i));  // a text of a number, as a number
            if (i % 7)
                QCOMPARE(r.Valore(k, 1), i * 0.5);
            else
                QVERIFY(std::isnan(r.Valore(k, 1)));
        }
        QCOMPARE(Raccolta(Uno(*db, "SELECT RACCOLTA(MovID) FROM T_Mov WHERE 0")).Righe(),
                 qsizetype(0));
        QVERIFY(IsNull(Uno(*db, "SELECT RACCOLTA(MovID) FROM T_Mov WHERE 0")));
        QVERIFY(NumeroErrore([&] { Uno(*db, "SELECT RACCOLTA() FROM T_Mov"); }) != 0);
        sqlite3_limit(db->connessione()->db, SQLITE_LIMIT_LENGTH, 10000);
        QVERIFY(NumeroErrore([&] { Uno(*db, "SELECT RACCOLTA(MovID, Ent) FROM T_Mov"); }) != 0);
    }

    void queryDiAzionePerNome() {
        DatabasePtr db = ArchivioDiProva();
        db->Execute("INSERT INTO T_MovBuffer (dtA, RisorsaID) VALUES (1,1)");
        db->Execute("Q_CancellaMovBuffer");
        QCOMPARE(Uno(*db, "SELECT count(*) FROM T_MovBuffer").toInt(), 0);
        QCOMPARE(NumeroErrore([&] { db->Execute("Q_Mov"); }), 3065L);
        QCOMPARE(NumeroErrore([&] { db->Execute("Q_Inesistente"); }), err::ElementoNonTrovato);
        db->CreateQueryDef("Q_Prova", "SELECT * FROM T_Mov WHERE dtA > #01/01/2000#");
        QVERIFY(db->QueryDefs("q_prova").SQL.contains("36526"));
        db->DeleteQueryDef("Q_Prova");
        QVERIFY(!db->EsisteQuery("Q_Prova"));
    }

    void tipiDeiCampi() {
        DatabasePtr db = ArchivioDiProva();
        auto rs = db->OpenRecordset("T_Mov", dbOpenTable);
        struct Caso {
            const char* campo;
            int tipo;
            int dimensione;
        } casi[] = {{"MovID", dbLong, 4}, {"dtA", dbDate, 8}, {"Desc", dbText, 80}, {"Ent", dbDouble, 8},
                    {"ImportQZ", dbText, 15}, {"Giroconto", dbLong, 4}};
        for (const Caso& c : casi) {
            QCOMPARE(rs->Fields(c.campo).Type(), c.tipo);
            QCOMPARE(rs->Fields(c.campo).Size(), c.dimensione);
        }
        QVERIFY(rs->FieldInfos()[0].Attributes & dbAutoIncrField);
        QCOMPARE(db->OpenRecordset("T_Risorse", dbOpenTable)->Fields("Tipo").Type(), int(dbInteger));
        QCOMPARE(db->OpenRecordset("T_Risorse", dbOpenTable)->Fields("InUso").Type(), int(dbBoolean));
        QCOMPARE(NumeroErrore([&] { rs->Fields("Nessuno"); }), err::ElementoNonTrovato);
        QCOMPARE(NumeroErrore([&] { rs->Fields("Desc") = "x"; }), err::UpdateSenzaAddNew);
        QCOMPARE(NumeroErrore([&] { rs->Update(); }), err::UpdateSenzaAddNew);
        // Yes/No values are stored as -1.
        db->Execute("UPDATE T_Risorse SET LimiteAttivo=? WHERE RisorsaID=1", {true});
        QCOMPARE(Uno(*db, "SELECT LimiteAttivo*1 FROM T_Risorse WHERE RisorsaID=1").toInt(), -1);
        QCOMPARE(DataDaSeriale(38412.5).time(), QTime(12, 0));
        QCOMPARE(SerialeDaData(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
        QCOMPARE(DataDaSeriale(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC));
        // A number no date can be is none: a Date field holding it reads as Null.
        for (double d : {std::nan(""), 1e300, -1e300, 2958466.0, -657435.0})
            QVERIFY2(!DataDaSeriale(d).isValid(), qPrintable(QString::number(d)));
        QCOMPARE(DataDaSeriale(2958465.5).date(), QDate(9999, 12, 31));
        db->Execute("INSERT INTO T_Mov (dtA) VALUES (1e300)");
        auto letto = db->OpenRecordset("SELECT dtA FROM T_Mov WHERE dtA>1e299", dbOpenSnapshot);
        QVERIFY(!letto->Eof());
        QVERIFY(!letto->Fields("dtA").Value().isValid());
    }

    // A text given to a numeric field is a number only when finite: "nan",
    // "inf" and overflowing digits are refused as a type mismatch, and no
    // integer field takes a value that is no number.
    void testiNumericiNeiCampi() {
        DatabasePtr db = ArchivioDiProva();
        auto rs = db->OpenRecordset("T_Mov", dbOpenTable);
        rs->AddNew();
        struct Caso {
            const char* campo;
            QVariant valore;
            int errore;
        } casi[] = {{"Ent", "12,5", 0},        {"Ent", " 1e3 ", 0},     {"Ent", "nan", 3421},
                    {"Ent", "inf", 3421},       {"Ent", "-inf", 3421},  {"Ent", "1e400", 3421},
                    {"Ent", "1" + QString(310, '0'), 3421},             {"Ent", "è", 3421},
                    {"Giroconto", "12", 0},     {"Giroconto", "inf", 3421}, {"Giroconto", "nan", 3421},
                    {"Giroconto", std::numeric_limits<double>::quiet_NaN(), err::Overflow},
                    {"Giroconto", std::numeric_limits<double>::infinity(), err::Overflow}};
        for (const Caso& c : casi)
            QVERIFY2(NumeroErrore([&] { rs->Fields(c.campo) = c.valore; }) == c.errore,
                     qPrintable(QString(c.campo) + " = " + c.valore.toString()));
        QCOMPARE(rs->Fields("Ent").Value().toDouble(), 1000.0);
        QCOMPARE(rs->Fields("Giroconto").Value().toInt(), 12);
    }

private:
    static QString NzOrEmpty(const QVariant& v) { return v.isValid() ? v.toString() : QString(); }
};

ZOQ_TEST(tst_jet)
#include "tst_jet.moc"
