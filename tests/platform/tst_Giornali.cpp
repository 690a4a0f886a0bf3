// The journal a dead writer left beside an archive is replayed only into the
// file it belongs to. The earlier build (the sqlcipher tool, the engine of
// 2016) killed inside a save on today's archive, then yesterday's copy put
// back over the file with today's journal still beside it: the probe and
// the opening replay nothing, the file stays byte for byte as it was, the
// journal is kept under a name of its own and both are named; the archive
// then opens whole. The same for the program's own journal, which carries
// its tie to the state it began from, also when the copy is of the same
// size and from the same exclusive session (whose change counter does not
// move). A journal that does belong rolls back, whether the write had
// changed the first page or not, had written it or not; a coded archive's
// only once its code is given. One that carries no tie nor the first page
// is rolled back or set aside only at the user's word. A journal cleared by
// the commit of an exclusive writer that was then killed goes at the next
// opening.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "platform/jet/jet.h"
#include "tests/support/ambiente.h"
#include "tests/support/interrotto.h"
#include "tests/support/registro.h"
#include "tests/support/vfsguasto.h"

using namespace jet;

namespace {

QString ConnectCon(const QString& codice) {
    return codice.isEmpty() ? QString() : ";pwd=" + codice;
}

QByteArray BytesDi(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString GiornaleDi(const QString& p) { return p + "-journal"; }

// n notes written by the program, one a day from 1 January 2000 plus da.
void AggiungiNote(const QString& percorso, const QString& codice, int n, int da) {
    DatabasePtr db = OpenDatabase(percorso, true, false, ConnectCon(codice));
    Transazione t(*db);
    for (int i = 0; i < n; ++i)
        db->Execute("INSERT INTO T_Agenda (Data, Note, Ricorda) VALUES (?, ?, 0)",
                    {QDate(2000, 1, 1).addDays(da + i), QStringLiteral("nota %1").arg(da + i)});
    t.Commit();
}

// An archive of 3000 notes, "nota 0" ... "nota 2999".
QString ArchivioDiNote(const QString& codice) {
    const QString p = zoqtest::CopiaMaster();
    if (!codice.isEmpty()) OpenDatabase(p, true)->NewPassword("", codice);
    AggiungiNote(p, codice, 3000, 0);
    return p;
}

// The notes as committed: how many, and how many read as the program wrote
// them (the interrupted writes lengthen, upper-case or delete them).
QString NoteLette(const QString& percorso, const QString& codice) {
    DatabasePtr db = OpenDatabase(percorso, false, true, ConnectCon(codice));
    auto rs = db->OpenRecordset(
        "SELECT count(*), count(DISTINCT Note) FROM T_Agenda "
        "WHERE Note GLOB 'nota [0-9]*' AND length(Note) <= 9",
        dbOpenSnapshot);
    return QString::number(db->OpenRecordset("SELECT count(*) FROM T_Agenda", dbOpenSnapshot)
                               ->Fields(0)
                               .Value()
                               .toInt()) +
           ' ' + rs->Fields(1).Value().toString();
}

// integrity_check of the sqlcipher tool.
QString IntegritaStrumento(const QString& percorso, const QString& codice) {
    QProcess tool;
    tool.start("sqlcipher", {"-batch", percorso});
    if (!codice.isEmpty()) tool.write("PRAGMA key='" + codice.toUtf8() + "';\n");
    tool.write("PRAGMA integrity_check;\n");
    tool.closeWriteChannel();
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError()).trimmed();
}

// The notes of a closed archive as "<count> <lower-case> <upper-case>".
QString Maiuscole(const QString& percorso, const QString& codice) {
    DatabasePtr db = OpenDatabase(percorso, false, true, ConnectCon(codice));
    auto conta = [&](const char* sql) {
        return db->OpenRecordset(sql, dbOpenSnapshot)->Fields(0).Value().toString();
    };
    return conta("SELECT count(*) FROM T_Agenda") + ' ' +
           conta("SELECT count(*) FROM T_Agenda WHERE Note GLOB 'nota *'") + ' ' +
           conta("SELECT count(*) FROM T_Agenda WHERE Note GLOB 'NOTA *'");
}

void CodiciGiornali() {
    QTest::addColumn<QString>("codice");
    QTest::newRow("senza codice") << QString();
    QTest::newRow("con codice") << QString("ABC");
}

}  // namespace

class tst_Giornali : public QObject {
    Q_OBJECT
private slots:
    void giornaleDiUnAltroStato_data() { CodiciGiornali(); }
    void giornaleDiUnAltroStato() {
        QFETCH(QString, codice);
        const QString p = ArchivioDiNote(codice);
        const QString ieri = p + ".ieri";
        QVERIFY(QFile::copy(p, ieri));
        // Today's saves, then the earlier build killed inside one.
        AggiungiNote(p, codice, 200, 3000);
        zoqtest::StrumentoInterrotto(p, codice);
        const QByteArray giornale = BytesDi(GiornaleDi(p));
        QVERIFY(giornale.size() > 4096);
        // Yesterday's copy put back, today's journal still beside it.
        QVERIFY(QFile::remove(p) && QFile::copy(ieri, p));
        const QByteArray prima = BytesDi(p);

        // The manager's probe replays nothing: the archive counts as in use.
        QVERIFY(ArchivioInUso(p));
        QCOMPARE(BytesDi(p), prima);
        QCOMPARE(BytesDi(GiornaleDi(p)), giornale);

        // The opening sets the journal aside, names both, changes nothing.
        try {
            OpenDatabase(p, true, false, ConnectCon(codice));
            QFAIL("opened");
        } catch (const GiornaleAccantonato& e) {
            QCOMPARE(e.Number, err::GiornaleEstraneo);
            QCOMPARE(e.Percorso, p);
            QCOMPARE(e.Giornale, GiornaleDi(p));
            QCOMPARE(e.Accantonato, GiornaleDi(p) + ".estraneo");
        }
        QCOMPARE(BytesDi(p), prima);
        QVERIFY(!QFile::exists(GiornaleDi(p)));
        QCOMPARE(BytesDi(GiornaleDi(p) + ".estraneo"), giornale);

        // Yesterday's archive, whole, in the program and in the tool.
        QCOMPARE(zoqtest::Integrita(p, codice), QString("ok"));
        QCOMPARE(NoteLette(p, codice), QString("3000 3000"));
        QCOMPARE(IntegritaStrumento(p, codice), QString("ok"));
        // A second journal set aside takes a name of its own.
        QVERIFY(QFile::copy(GiornaleDi(p) + ".estraneo", GiornaleDi(p)));
        QCOMPARE(zoqtest::Integrita(p, codice).left(4), QString("3426"));
        QCOMPARE(BytesDi(GiornaleDi(p) + ".estraneo2"), giornale);
    }

    // The program's own write killed on an exclusive connection that had
    // committed before (its change counter no longer moves), every note
    // rewritten in place (the file keeps its size, the engine leaves the
    // first page alone) and spilled into the file. Replaced by yesterday's
    // copy, or by one of the same session (as a sync client keeps them),
    // both of today's size, the archive stays as the copy is and the
    // journal is set aside; left as it is, the journal rolls back.
    void giornaleDelProgramma_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("copia");
        for (const QString& codice : {QString(), QString("ABC")}) {
            const QString c = codice.isEmpty() ? QString() : QString(", con codice");
            QTest::newRow(qPrintable("il suo file" + c)) << codice << QString();
            QTest::newRow(qPrintable("copia di ieri" + c)) << codice << QString("ieri");
            QTest::newRow(qPrintable("copia della sessione" + c)) << codice << QString("sessione");
        }
    }
    void giornaleDelProgramma() {
        QFETCH(QString, codice);
        QFETCH(QString, copia);
        const QString p = ArchivioDiNote(codice);
        const QString ieri = zoqtest::NuovoPercorso(), sessione = zoqtest::NuovoPercorso();
        const QString morto = zoqtest::NuovoPercorso();
        QVERIFY(QFile::copy(p, ieri));
        {
            DatabasePtr db = OpenDatabase(p, true, false, ConnectCon(codice));
            db->Execute("UPDATE T_Agenda SET Note = upper(Note)");
            QVERIFY(QFile::copy(p, sessione));
            db->Execute("UPDATE T_Agenda SET Note = lower(Note)");
            db->Execute("PRAGMA cache_size=5");
            db->BeginTrans();
            db->Execute("UPDATE T_Agenda SET Note = upper(Note)");
            // What a writer killed now leaves.
            QVERIFY(QFile::copy(GiornaleDi(p), GiornaleDi(morto)));
            QVERIFY(QFile::copy(p, morto));
            db->Rollback();
        }
        QCOMPARE(QFileInfo(ieri).size(), QFileInfo(morto).size());
        const QString a = copia == "ieri" ? ieri : copia == "sessione" ? sessione : morto;
        if (a != morto) QVERIFY(QFile::remove(GiornaleDi(a)) || !QFile::exists(GiornaleDi(a)));
        if (a != morto) QVERIFY(QFile::copy(GiornaleDi(morto), GiornaleDi(a)));
        const QByteArray prima = BytesDi(a), giornale = BytesDi(GiornaleDi(a));
        if (copia.isEmpty()) {
            QCOMPARE(Maiuscole(a, codice), QString("3000 3000 0"));
            QVERIFY(!QFile::exists(GiornaleDi(a)));
        } else {
            try {
                OpenDatabase(a, true, false, ConnectCon(codice));
                QFAIL("opened");
            } catch (const GiornaleAccantonato& e) {
                QCOMPARE(e.Accantonato, GiornaleDi(a) + ".estraneo");
            }
            QCOMPARE(BytesDi(a), prima);
            QCOMPARE(BytesDi(GiornaleDi(a) + ".estraneo"), giornale);
            QCOMPARE(Maiuscole(a, codice),
                     copia == "ieri" ? QString("3000 3000 0") : QString("3000 0 3000"));
        }
        QCOMPARE(zoqtest::Integrita(a, codice), QString("ok"));
    }

    // The earlier build's journal of rows rewritten in place: no tie, no
    // first page, the file of the size it began with. Whether it belongs
    // cannot be told: the probe and the opening leave both files as they
    // are, and the opening names them; at the user's word it is set aside
    // (both files as they were) or rolled back (the archive whole).
    void giornaleDaNonGiudicare_data() { CodiciGiornali(); }
    void giornaleDaNonGiudicare() {
        QFETCH(QString, codice);
        const QString p = ArchivioDiNote(codice);
        zoqtest::StrumentoInterrotto(p, codice, "UPDATE T_Agenda SET Note = upper(Note);");
        const QByteArray prima = BytesDi(p), giornale = BytesDi(GiornaleDi(p));
        QVERIFY(giornale.size() > 4096);
        QVERIFY(ArchivioInUso(p));
        try {
            OpenDatabase(p, false, true, ConnectCon(codice));
            QFAIL("opened");
        } catch (const jet::GiornaleIncerto& e) {
            QCOMPARE(e.Number, err::GiornaleIncerto);
            QCOMPARE(e.Percorso, p);
            QCOMPARE(e.Giornale, GiornaleDi(p));
        }
        QCOMPARE(BytesDi(p), prima);
        QCOMPARE(BytesDi(GiornaleDi(p)), giornale);

        const QString q = zoqtest::NuovoPercorso();
        QVERIFY(QFile::copy(p, q) && QFile::copy(GiornaleDi(p), GiornaleDi(q)));
        QCOMPARE(NomeAccantonato(GiornaleDi(q)), GiornaleDi(q) + ".estraneo");
        QCOMPARE(DecidiGiornale(q, ConnectCon(codice), false), GiornaleDi(q) + ".estraneo");
        QCOMPARE(BytesDi(q), prima);
        QVERIFY(!QFile::exists(GiornaleDi(q)));
        QCOMPARE(BytesDi(GiornaleDi(q) + ".estraneo"), giornale);

        QCOMPARE(DecidiGiornale(p, ConnectCon(codice), true), QString());
        QVERIFY(!QFile::exists(GiornaleDi(p)));
        QCOMPARE(NoteLette(p, codice), QString("3000 3000"));
        QCOMPARE(zoqtest::Integrita(p, codice), QString("ok"));
    }

    // The earlier build's write changed the first page (pages freed): its
    // journal holds that page as it was, and belongs; it rolls back, also
    // into an archive opened read-only; a coded archive's waits for its code.
    void giornaleCheAppartiene_data() { CodiciGiornali(); }
    void giornaleCheAppartiene() {
        QFETCH(QString, codice);
        const QString p = ArchivioDiNote(codice);
        zoqtest::StrumentoInterrotto(p, codice);
        QVERIFY(BytesDi(GiornaleDi(p)).size() > 4096);
        const QByteArray prima = BytesDi(p);
        QCOMPARE(ArchivioInUso(p), !codice.isEmpty());
        if (!codice.isEmpty()) {
            // Without the code, or with a wrong one, nothing is replayed,
            // nor is the journal touched.
            const QByteArray giornale = BytesDi(GiornaleDi(p));
            QCOMPARE(zoqtest::Integrita(p, "XYZ").left(4), QString("3031"));
            QCOMPARE(BytesDi(p), prima);
            QCOMPARE(BytesDi(GiornaleDi(p)), giornale);
        }
        QCOMPARE(NoteLette(p, codice), QString("3000 3000"));
        QVERIFY(!QFile::exists(GiornaleDi(p)));
        QVERIFY(!QFile::exists(GiornaleDi(p) + ".estraneo"));
        QCOMPARE(zoqtest::Integrita(p, codice), QString("ok"));
    }

    // A coded archive's write that spills into the file through a cache of
    // a few pages, on a disk that fills at any point of it (inside a
    // journal record too): the failure is told, and the archive opened
    // again is as it was before the write, every page its journal holds
    // back.
    void discoPienoNelGiornale_data() {
        QTest::addColumn<qint64>("byte");
        for (const qint64 byte : {0, 600, 1030, 1034, 3000, 40000, 120000})
            QTest::newRow(qPrintable(QString::number(byte))) << byte;
    }
    void discoPienoNelGiornale() {
        QFETCH(qint64, byte);
        const QString p = ArchivioDiNote("ABC");
        {
            zoqtest::VfsGuasto disco;
            DatabasePtr db = OpenDatabase(p, true, false, ConnectCon("ABC"));
            db->Execute("PRAGMA cache_size=5");
            db->BeginTrans();
            disco.Concedi(byte);
            int numero = 0;
            try {
                db->Execute("UPDATE T_Agenda SET Note = upper(Note)");
                db->CommitTrans();
            } catch (const Errore& e) {
                numero = e.Number;
            }
            QCOMPARE(numero, err::DiscoPieno);
            if (db->LivelloTransazione() > 0) db->Rollback();
            disco.SenzaLimiti();
        }
        QCOMPARE(Maiuscole(p, "ABC"), QString("3000 3000 0"));
        QCOMPARE(IntegritaStrumento(p, "ABC"), QString("ok"));
    }

    // The first page of a coded archive left half written by the writer
    // that died: its journal, whose image of that page reads under the
    // code, puts it back.
    void primaPaginaMezzaScritta() {
        const QString p = ArchivioDiNote("ABC");
        zoqtest::StrumentoInterrotto(p, "ABC");
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(512));
        QVERIFY(f.write(QByteArray(512, '\x5a')) == 512);
        f.close();
        QCOMPARE(NoteLette(p, "ABC"), QString("3000 3000"));
        QCOMPARE(zoqtest::Integrita(p, "ABC"), QString("ok"));
    }

    // Killed after the commit had written its pages, the first one
    // included (its change counter one more than the journal's), before the
    // journal went: the journal belongs. One commit more on the file, and
    // it does not.
    void primaPaginaGiaScritta() {
        const QString p = ArchivioDiNote(QString());
        const QString scrittura = "UPDATE T_Agenda SET Note = Note || 'x' WHERE Data < ?";
        // The bytes its commit writes, on a copy.
        qint64 byte = 0;
        {
            const QString prova = zoqtest::NuovoPercorso();
            QVERIFY(QFile::copy(p, prova));
            zoqtest::VfsGuasto disco;
            DatabasePtr db = OpenDatabase(prova);
            db->BeginTrans();
            db->Execute(scrittura, {QDate(2001, 1, 1)});
            const qint64 prima = disco.Scritti();
            db->CommitTrans();
            byte = disco.Scritti() - prima;
        }
        // All but the last byte written (the first page among them), then the
        // disk fails: the file's sync, the rollback, the journal's removal.
        const QString crollo = zoqtest::NuovoPercorso();
        {
            zoqtest::VfsGuasto disco;
            DatabasePtr db = OpenDatabase(p);
            db->BeginTrans();
            db->Execute(scrittura, {QDate(2001, 1, 1)});
            disco.Concedi(byte - 1, zoqtest::VfsGuasto::Guasto::ErroreIO);
            try {
                db->CommitTrans();
            } catch (const Errore&) {
            }
            QVERIFY(QFile::copy(GiornaleDi(p), GiornaleDi(crollo)));
            QVERIFY(QFile::copy(p, crollo));
        }
        QVERIFY(BytesDi(crollo).mid(24, 4) !=
                BytesDi(zoqtest::CartellaProgramma() + "master.db").mid(24, 4));
        const QString altro = zoqtest::NuovoPercorso();
        QVERIFY(QFile::copy(crollo, altro) && QFile::copy(GiornaleDi(crollo), GiornaleDi(altro)));
        QCOMPARE(NoteLette(crollo, QString()), QString("3000 3000"));
        QVERIFY(!QFile::exists(GiornaleDi(crollo)));

        // The same state once more committed (its counter one more).
        {
            QFile f(altro);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray h = f.read(100);
            for (const int da : {24, 92}) {
                const quint32 c = quint32(quint8(h[da])) << 24 | quint32(quint8(h[da + 1])) << 16 |
                                  quint32(quint8(h[da + 2])) << 8 | quint8(h[da + 3]);
                for (int i = 0; i < 4; ++i) h[da + i] = char((c + 1) >> (8 * (3 - i)));
            }
            f.seek(0);
            f.write(h);
        }
        const QByteArray prima = BytesDi(altro);
        QCOMPARE(zoqtest::Integrita(altro).left(4), QString("3426"));
        QCOMPARE(BytesDi(altro), prima);
        QVERIFY(QFile::exists(GiornaleDi(altro) + ".estraneo"));
    }

    // An exclusive writer killed after its commit leaves its journal with
    // the header cleared: nothing to replay, and gone at the next opening.
    void giornaleSvuotato() {
        const QString p = ArchivioDiNote(QString());
        QProcess tool;
        tool.start("sqlcipher", {"-batch", p});
        tool.write(
            "PRAGMA locking_mode=EXCLUSIVE;\nBEGIN;\nDELETE FROM T_Agenda WHERE Data < "
            "37000;\nCOMMIT;\n");
        // The commit has cleared the journal's header: the writer then dies.
        QTRY_VERIFY_WITH_TIMEOUT(BytesDi(GiornaleDi(p)).startsWith('\0'), 20000);
        tool.kill();
        tool.waitForFinished();
        QVERIFY(QFile::exists(GiornaleDi(p)));
        QCOMPARE(BytesDi(GiornaleDi(p)).at(0), '\0');
        QVERIFY(!ArchivioInUso(p));
        OpenDatabase(p, false, true)->Close();
        QVERIFY(!QFile::exists(GiornaleDi(p)));
    }
};

ZOQ_TEST(tst_Giornali)
#include "tst_Giornali.moc"
