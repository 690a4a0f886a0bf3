// The archive engine against the sqlcipher tool, the reference of the coded
// archives' file format: the tool reads and checks every archive the
// program writes, the program reads every archive the tool writes, and a
// journal either of them leaves is rolled back by the other. No page of a
// coded archive reaches the disk in clear, nor the engine's own copy a file
// put in the place of the one made for it. Every connection is defensive.

#include <fcntl.h>
#include <unistd.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <cstring>
#include <functional>

#include "platform/jet/cifrario.h"
#include "platform/jet/jet.h"
#include "platform/jet/motore.h"
#include "tests/support/ambiente.h"
#include "tests/support/errore.h"
#include "tests/support/interrotto.h"
#include "tests/support/registro.h"

using namespace jet;

using zoqtest::NumeroErrore;

namespace {

QString Connect(const QString& codice) { return codice.isEmpty() ? QString() : ";pwd=" + codice; }

// The tool's script that makes table t of n rows, each the prefix and its
// number in 40 digits.
QString TabellaDiRighe(int n, const QString& prefisso) {
    return QString(
               "CREATE TABLE t(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
               "FROM n WHERE i < %1) INSERT INTO t SELECT '%2' || printf('%040d', i) FROM n;")
        .arg(n)
        .arg(prefisso);
}

// A script run by the sqlcipher tool on a closed archive, the code given
// first: its output, its error output after a "!".
QString Strumento(const QString& percorso, const QString& codice, const QString& sql) {
    QProcess tool;
    tool.start("sqlcipher", {"-batch", percorso});
    if (!codice.isEmpty()) tool.write("PRAGMA key='" + codice.toUtf8() + "';\n");
    tool.write(sql.toUtf8() + "\n");
    tool.closeWriteChannel();
    if (!tool.waitForFinished()) return "!non terminato";
    const QString errori = QString::fromUtf8(tool.readAllStandardError());
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed() +
           (errori.isEmpty() ? QString() : "!" + errori);
}

QVariant Uno(const QString& percorso, const QString& codice, const QString& sql) {
    DatabasePtr db = OpenDatabase(percorso, false, false, Connect(codice));
    auto rs = db->OpenRecordset(sql, dbOpenSnapshot);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

QByteArray Contenuto(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Notes a test can look for in the file's bytes, one a day from the day
// after 2020 plus da.
void ScriviNote(const QString& percorso, const QString& codice, int n, int da = 0) {
    DatabasePtr db = OpenDatabase(percorso, true, false, Connect(codice));
    Transazione t(*db);
    for (int i = 0; i < n; ++i)
        db->Execute(
            "INSERT INTO T_Agenda (Data, Note, Ricorda) VALUES (?, ?, 0)",
            {QDate(2020, 1, 1).addDays(da + i), QStringLiteral("segreto di pagina %1").arg(i)});
    t.Commit();
}

// The root page of an index of T_Agenda zeroed, as damage the repair mends
// by making the archive anew from its tables.
void DanneggiaIndice(const QString& percorso, const QString& codice) {
    const qint64 radice =
        Uno(percorso, codice,
            "SELECT rootpage FROM sqlite_master WHERE type='index' AND tbl_name='T_Agenda' "
            "AND sql IS NOT NULL")
            .toLongLong();
    const qint64 pagina = Uno(percorso, codice, "PRAGMA page_size").toLongLong();
    QFile f(percorso);
    QVERIFY(radice > 1 && f.open(QIODevice::ReadWrite) && f.seek((radice - 1) * pagina));
    f.write(QByteArray(qsizetype(pagina), '\0'));
}

}  // namespace

class tst_MotoreArchivi : public QObject {
    Q_OBJECT
private slots:
    void loStrumentoLeggeCioCheIlProgrammaScrive() {
        struct Caso {
            const char* nome;
            QString codice;  // the archive's code at the end
            std::function<void(const QString&)> prepara;
        } casi[] = {
            {"senza codice", "", [](const QString&) {}},
            {"con codice", "Àbc 1",
             [](const QString& p) { OpenDatabase(p, true)->NewPassword("", "Àbc 1"); }},
            {"codice cambiato", "nuovo",
             [](const QString& p) {
                 OpenDatabase(p, true)->NewPassword("", "vecchio");
                 OpenDatabase(p, true, false, ";pwd=vecchio")->NewPassword("vecchio", "nuovo");
             }},
            {"codice tolto", "",
             [](const QString& p) {
                 OpenDatabase(p, true)->NewPassword("", "vecchio");
                 OpenDatabase(p, true, false, ";pwd=vecchio")->NewPassword("vecchio", "");
             }},
            {"compattato", "k",
             [](const QString& p) {
                 OpenDatabase(p, true)->NewPassword("", "k");
                 const QString copia = p + ".compattato";
                 CompactDatabase(p, copia, ";pwd=k");
                 QFile::remove(p);
                 QFile::rename(copia, p);
             }},
            {"riparato", "k",
             [](const QString& p) {
                 OpenDatabase(p, true)->NewPassword("", "k");
                 DanneggiaIndice(p, "k");
                 RepairDatabase(p, ";pwd=k");
             }},
        };
        for (const Caso& c : casi) {
            const QString p = zoqtest::CopiaMaster();
            ScriviNote(p, QString(), 500);
            c.prepara(p);
            // A write after it, through the program.
            ScriviNote(p, c.codice, 10, 1000);
            QCOMPARE(Strumento(p, c.codice,
                               "PRAGMA integrity_check; SELECT count(*) FROM T_Agenda WHERE Note "
                               "LIKE 'segreto di pagina %';"),
                     QString("ok\n510"));
            QVERIFY2(Contenuto(p).startsWith("SQLite format 3") == c.codice.isEmpty(), c.nome);
            if (!c.codice.isEmpty()) QVERIFY2(!Contenuto(p).contains("segreto di pagina"), c.nome);
        }
    }

    // The engine's own copy into a private file made beforehand: another
    // file put under its name meanwhile gets nothing, the copy is refused;
    // under its name still, the file takes the code before its first page.
    void copiaNelFileAtteso() {
        for (const QString& codice : {QString(), QString("SEGRETO")}) {
            const QString sorgente = zoqtest::CopiaMaster();
            if (!codice.isEmpty()) OpenDatabase(sorgente, true)->NewPassword("", codice);
            ScriviNote(sorgente, codice, 50);
            for (const bool sostituito : {true, false}) {
                const QString copia = zoqtest::NuovoPercorso();
                const int fd = ::open(QFile::encodeName(copia).constData(),
                                      O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                QVERIFY(fd >= 0);
                QVERIFY(AperturaAttesa(copia, fd, codice.toUtf8()));
                if (sostituito) {
                    const QString altro = zoqtest::NuovoPercorso();
                    QVERIFY(QFile(altro).open(QIODevice::WriteOnly));
                    QVERIFY(::rename(QFile::encodeName(altro), QFile::encodeName(copia)) == 0);
                }
                sqlite3* db = nullptr;
                QCOMPARE(ApriMotore(QFile::encodeName(sorgente), SQLITE_OPEN_READWRITE, &db),
                         SQLITE_OK);
                if (!codice.isEmpty())
                    QCOMPARE(ImpostaCodice(db, "main", codice.toUtf8()), SQLITE_OK);
                const QByteArray vacuum = "VACUUM INTO '" + QFile::encodeName(copia) + "'";
                const int rc = sqlite3_exec(db, vacuum.constData(), nullptr, nullptr, nullptr);
                sqlite3_close(db);
                QCOMPARE(FineAperturaAttesa(), !sostituito);
                ::close(fd);
                if (sostituito) {
                    QVERIFY(rc != SQLITE_OK);
                    QCOMPARE(QFileInfo(copia).size(), 0);
                    continue;
                }
                QCOMPARE(rc, SQLITE_OK);
                QCOMPARE(Contenuto(copia).contains("segreto di pagina"), codice.isEmpty());
                QCOMPARE(Strumento(copia, codice,
                                   "PRAGMA integrity_check; SELECT count(*) FROM T_Agenda;"),
                         QString("ok\n50"));
            }
        }
    }

    void ilProgrammaLeggeCioCheLoStrumentoScrive() {
        const QString chiaro = zoqtest::CopiaMaster();
        const QString p = zoqtest::NuovoPercorso();
        QCOMPARE(Strumento(chiaro, "",
                           "ATTACH '" + p +
                               "' AS c KEY 'dallo strumento'; "
                               "SELECT sqlcipher_export('c'); DETACH c;"),
                 QString());
        QCOMPARE(Uno(p, "dallo strumento", "SELECT count(*) FROM T_Valute").toInt(), 1);
        QCOMPARE(NumeroErrore([&] { OpenDatabase(p, false, false, ";pwd=dallo"); }),
                 err::CodiceErrato);
        // A row written by the tool afterwards, then one by the program.
        QCOMPARE(Strumento(p, "dallo strumento",
                           "INSERT INTO T_Agenda (Data, Note, Ricorda) VALUES (45000, 'dallo "
                           "strumento', 0);"),
                 QString());
        QCOMPARE(Uno(p, "dallo strumento", "SELECT Note FROM T_Agenda").toString(),
                 QString("dallo strumento"));
        ScriviNote(p, "dallo strumento", 1, 3000);
        QCOMPARE(Strumento(p, "dallo strumento",
                           "PRAGMA integrity_check; SELECT count(*) FROM T_Agenda;"),
                 QString("ok\n2"));
    }

    // A journal a killed writer left: the tool rolls back the program's, the
    // program the tool's, and the program opens an archive read-only only
    // once its journal is rolled back.
    void giornaliDiScrittoriInterrotti() {
        // A plain one, the archive then opened read-only: rolled back first.
        const QString chiaro = zoqtest::NuovoPercorso();
        zoqtest::ArchivioInterrotto(chiaro);
        QCOMPARE(zoqtest::Integrita(chiaro), QString("ok"));

        const QString p = zoqtest::NuovoPercorso();
        zoqtest::ArchivioInterrotto(p, "ABC");
        const QByteArray giornale = Contenuto(p + "-journal");
        QVERIFY(giornale.size() > 4096);
        QVERIFY(!giornale.contains("nota 1") && !Contenuto(p).contains("nota 1"));
        QCOMPARE(Strumento(p, "ABC",
                           "PRAGMA integrity_check; SELECT count(*) FROM T_Agenda WHERE Note LIKE "
                           "'nota %';"),
                 QString("ok\n3000"));
        QVERIFY(!QFile::exists(p + "-journal"));

        // The tool killed in the middle of a write that no longer fits its cache.
        zoqtest::StrumentoInterrotto(p, "ABC");
        QVERIFY(Contenuto(p + "-journal").size() > 4096);
        QCOMPARE(zoqtest::Integrita(p, "ABC"), QString("ok"));
        QCOMPARE(Uno(p, "ABC",
                     "SELECT count(*) FROM T_Agenda WHERE Note LIKE 'nota %' AND "
                     "length(Note) < 20")
                     .toInt(),
                 3000);
    }

    // A damaged page of a coded archive is damage; a wrong code is told as
    // such.
    void paginaDanneggiata() {
        const QString p = zoqtest::CopiaMaster();
        ScriviNote(p, QString(), 2000);
        OpenDatabase(p, true)->NewPassword("", "k");
        const qint64 radice =
            Uno(p, "k", "SELECT rootpage FROM sqlite_master WHERE name='T_Agenda'").toLongLong();
        QVERIFY(radice > 1);
        // One bit of the table's root page.
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.seek((radice - 1) * 1024 + 500));
        const char b = char(f.peek(1).at(0) ^ 0x10);
        f.write(&b, 1);
        f.close();
        QCOMPARE(NumeroErrore([&] {
                     Uno(p, "k", "SELECT count(*) FROM T_Agenda NOT INDEXED WHERE Note <> ''");
                 }),
                 err::Danneggiato);
        QCOMPARE(NumeroErrore([&] { OpenDatabase(p, false, false, ";pwd=K"); }), err::CodiceErrato);
    }

    // A pass over a coded table: what the tool changed after it reads as it
    // now is on the handle that made the pass, kept open; a damaged page in
    // the middle of a table is damage however the pages before it were read.
    void passaggioSullaTabella() {
        const QString piccolo = zoqtest::CartellaProva() + "piccolo.db";
        QCOMPARE(Strumento(piccolo, "k", TabellaDiRighe(500, "vecchia ")), QString());
        sqlite3* db = nullptr;
        QCOMPARE(ApriMotore(QFile::encodeName(piccolo), SQLITE_OPEN_READONLY, &db), SQLITE_OK);
        QCOMPARE(ImpostaCodice(db, "main", "k"), SQLITE_OK);
        const auto recenti = [db] {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "SELECT count(*) FROM t WHERE x LIKE 'recente %'", -1, &s,
                               nullptr);
            const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
            sqlite3_finalize(s);
            return n;
        };
        QCOMPARE(recenti(), 0);
        QCOMPARE(Strumento(piccolo, "k", "UPDATE t SET x = 'recente' || substr(x, 8);"), QString());
        QCOMPARE(recenti(), 500);
        sqlite3_close(db);

        const QString p = zoqtest::CopiaMaster();
        ScriviNote(p, QString(), 3000);
        OpenDatabase(p, true)->NewPassword("", "k");
        const QString conta = "SELECT count(*) FROM T_Agenda NOT INDEXED WHERE Note <> ''";
        const qint64 foglia =
            Uno(p, "k",
                "SELECT pageno FROM dbstat WHERE name='T_Agenda' AND pagetype='leaf' "
                "ORDER BY pageno LIMIT 1 OFFSET 40")
                .toLongLong();
        QVERIFY(foglia > 1);
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.seek((foglia - 1) * cifra::kPagina + 300));
        const char b = char(f.peek(1).at(0) ^ 0x01);
        f.write(&b, 1);
        f.close();
        QCOMPARE(NumeroErrore([&] { Uno(p, "k", conta); }), err::Danneggiato);
    }

    // Passes over a coded table that write its pages as they go, in one
    // transaction, with a cache of a few pages (each change spilled into
    // the file while the pages read ahead still hold it): every pass reads
    // the rows as the one before left them, and the journal of the write,
    // left as a killed writer leaves it, rolls back to the last commit.
    void passaggiCheScrivono() {
        const QString p = zoqtest::CartellaProva() + "passaggi.db";
        QCOMPARE(Strumento(p, "k", TabellaDiRighe(600, "riga ")), QString());
        sqlite3* db = nullptr;
        QCOMPARE(ApriMotore(QFile::encodeName(p), SQLITE_OPEN_READWRITE, &db), SQLITE_OK);
        QCOMPARE(ImpostaCodice(db, "main", "k"), SQLITE_OK);
        const auto esegui = [db](const char* sql) {
            return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        };
        const auto conta = [db](const char* glob) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "SELECT count(*) FROM t WHERE x GLOB ?", -1, &s, nullptr);
            sqlite3_bind_text(s, 1, glob, -1, SQLITE_STATIC);
            const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
            sqlite3_finalize(s);
            return n;
        };
        QVERIFY(esegui("PRAGMA cache_size=5") && esegui("BEGIN"));
        for (const char* glob : {"RIGA *", "riga *", "RIGA *"}) {
            QVERIFY(esegui(glob[0] == 'R' ? "UPDATE t SET x = upper(x)"
                                          : "UPDATE t SET x = lower(x)"));
            QCOMPARE(conta(glob), 600);
        }
        QVERIFY(esegui("COMMIT") && esegui("BEGIN") && esegui("UPDATE t SET x = lower(x)"));
        QCOMPARE(conta("riga *"), 600);
        const QString morto = zoqtest::NuovoPercorso();
        QVERIFY(QFile::copy(p + "-journal", morto + "-journal"));
        QVERIFY(QFile::copy(p, morto));
        QVERIFY(esegui("ROLLBACK"));
        sqlite3_close(db);
        QCOMPARE(Strumento(morto, "k",
                           "PRAGMA integrity_check; SELECT count(*) FROM t WHERE x GLOB 'RIGA *';"),
                 QString("ok\n600"));
    }

    // Every page encrypted has a vector of its own: none repeats among the
    // pages of a file, nor between a process and the child it forks after
    // it has encrypted.
    void unVettorePerPagina() {
        const QString p = zoqtest::CopiaMaster();
        ScriviNote(p, QString(), 2000);
        OpenDatabase(p, true)->NewPassword("", "k");
        ScriviNote(p, "k", 200, 3000);
        const QByteArray file = Contenuto(p);
        QSet<QByteArray> vettori;
        const int pagine = int(file.size() / cifra::kPagina);
        QVERIFY(pagine > 3 * cifra::Cifrario::kScortaPagine);
        for (int i = 0; i < pagine; ++i)
            vettori.insert(file.mid(qsizetype(i + 1) * cifra::kPagina - cifra::kRiserva, 16));
        QCOMPARE(vettori.size(), pagine);

        cifra::Cifrario c;
        const char chiave[] = "X'000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f'";
        unsigned char sale[cifra::kSale] = {}, chiaro[cifra::kPagina] = {}, cifrato[cifra::kPagina];
        QVERIFY(c.Imposta(chiave, int(sizeof chiave - 1), sale) && c.Cifra(chiaro, cifrato, 2));
        int tubo[2];
        QVERIFY(::pipe(tubo) == 0);
        const pid_t figlio = ::fork();
        QVERIFY(figlio >= 0);
        if (figlio == 0) {
            const bool ok = c.Cifra(chiaro, cifrato, 2) &&
                            ::write(tubo[1], cifrato + cifra::kPagina - cifra::kRiserva, 16) == 16;
            _exit(ok ? 0 : 1);
        }
        ::close(tubo[1]);
        QVERIFY(c.Cifra(chiaro, cifrato, 2));
        char delFiglio[16] = {};
        const bool letto = ::read(tubo[0], delFiglio, sizeof delFiglio) == 16;
        ::close(tubo[0]);
        int stato = 0;
        ::waitpid(figlio, &stato, 0);
        QVERIFY(letto && WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
        QVERIFY(std::memcmp(delFiglio, cifrato + cifra::kPagina - cifra::kRiserva, 16) != 0);
    }

    // A schema the engine of old crashed on when it read it (a table's
    // definition rewritten as CREATE TABLE ... AS SELECT): an error now,
    // plain or coded.
    void loSchemaCheRompevaIlMotore() {
        for (const QString& codice : {QString(), QStringLiteral("K")}) {
            const QString p = zoqtest::CopiaMaster();
            if (!codice.isEmpty()) OpenDatabase(p, true)->NewPassword("", codice);
            QCOMPARE(
                Strumento(p, codice,
                          "CREATE TABLE zz(x); PRAGMA writable_schema=ON; UPDATE sqlite_master "
                          "SET sql='CREATE TABLE zz AS SELECT 1' WHERE name='zz';"),
                QString());
            QVERIFY(NumeroErrore([&] { Uno(p, codice, "SELECT count(*) FROM zz"); }) != 0);
        }
    }

    void connessioniDifensive() {
        DatabasePtr db = zoqtest::ApriCopiaMaster(true);
        QCOMPARE(NumeroErrore([&] {
                     db->Execute("PRAGMA writable_schema=ON");
                     db->Execute(
                         "UPDATE sqlite_master SET sql='CREATE TABLE CFG AS SELECT 1' "
                         "WHERE name='CFG'");
                 }) != 0,
                 true);
        auto rs = db->OpenRecordset("PRAGMA trusted_schema", dbOpenSnapshot);
        QCOMPARE(rs->Fields(0).Value().toInt(), 0);
        rs->Close();
        // The layer's functions in a saved query of the program's own.
        db->Execute("INSERT INTO T_Agenda (Data, Note, Ricorda) VALUES (?, 'Affitto', 0)",
                    {QDate(2024, 3, 5)});
        db->CreateQueryDef("Q_Prova",
                           "SELECT Year(Data) AS a, Month(Data) AS m, Day(Data) AS g FROM T_Agenda "
                           "WHERE JETLIKE(Note, 'Aff*') AND TROVATESTO('AFFITTO', Note)");
        auto q = db->OpenRecordset("Q_Prova", dbOpenSnapshot);
        QVERIFY(!q->Eof());
        QCOMPARE(q->Fields(0).Value().toInt() * 10000 + q->Fields(1).Value().toInt() * 100 +
                     q->Fields(2).Value().toInt(),
                 20240305);
    }
};

ZOQ_TEST(tst_MotoreArchivi)
#include "tst_MotoreArchivi.moc"
