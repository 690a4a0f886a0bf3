// What the layer finds inside an archive and is told for what it is: a
// page of zeros within the file is damage (past its end, only room not yet
// written); a first page that fails its check under the right code is
// damage, not a wrong code; a file in the write-ahead mode (a "-wal" beside
// it) or with UTF-16 texts is refused with nothing of it or beside it
// changed, and no connection of ours can be switched to that mode; a read
// that the disk fails is the disk failing, not damage; a code written as
// the raw key reads as the sqlcipher tool reads it; the code leaves no copy
// in memory once the archive is closed, or its opening failed.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <functional>

#include "platform/jet/jet.h"
#include "startup/SchemaArchivio.h"
#include "tests/support/ambiente.h"
#include "tests/support/errore.h"
#include "tests/support/guastiio.h"
#include "tests/support/registro.h"

using namespace jet;

namespace {

QString PwdDi(const QString& codice) { return codice.isEmpty() ? QString() : ";pwd=" + codice; }

QByteArray ByteDelFile(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ScriviNelFile(const QString& percorso, qint64 posizione, const QByteArray& b) {
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(posizione));
    QCOMPARE(f.write(b), qint64(b.size()));
}

// The sqlcipher tool on percorso: the statements after the key (when one
// is given, as the tool writes it), its output.
QString Strumento(const QString& percorso, const QString& chiave, const QString& sql) {
    QProcess tool;
    tool.start("sqlcipher", {"-batch", percorso});
    if (!chiave.isEmpty()) tool.write("PRAGMA key=\"" + chiave.toUtf8() + "\";\n");
    tool.write(sql.toUtf8() + "\n");
    tool.closeWriteChannel();
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError()).trimmed();
}

QVariant Valore(const QString& percorso, const QString& codice, const QString& sql) {
    DatabasePtr db = OpenDatabase(percorso, false, true, PwdDi(codice));
    return db->OpenRecordset(sql, dbOpenSnapshot)->Fields(0).Value();
}

// A copy of the master archive coded with codice.
QString Codificato(const QString& codice) {
    const QString p = zoqtest::CopiaMaster();
    OpenDatabase(p, true)->NewPassword(QString(), codice);
    return p;
}

// The files of the folder, each with its bytes.
QMap<QString, QByteArray> Cartella(const QString& percorso) {
    QMap<QString, QByteArray> r;
    const QDir d = QFileInfo(percorso).dir();
    for (const QString& f : d.entryList(QDir::Files)) r[f] = ByteDelFile(d.filePath(f));
    return r;
}

// The opening's ArchivioAltrui, as its form.
QString Rifiuto(const QString& percorso, const QString& codice = QString()) {
    try {
        OpenDatabase(percorso, false, false, PwdDi(codice), &SchemaDelProgramma())->Close();
        return "aperto";
    } catch (const ArchivioAltrui& e) {
        if (e.Number != err::ArchivioEstraneo) return "numero " + QString::number(e.Number);
        switch (e.Come) {
            case ArchivioAltrui::Forma::Wal:
                return "wal";
            case ArchivioAltrui::Forma::Utf16:
                return "utf-16";
            case ArchivioAltrui::Forma::Catalogo:
                return "catalogo";
        }
    } catch (const Errore& e) {
        return QString::number(e.Number);
    }
    return QString();
}

// How many times the bytes stand in this process's writable memory (the
// heap, freed blocks included). The bytes are given as each one's
// complement, and every region is read into a mapping of its own that goes
// when it has been searched: the search leaves no copy of them.
int InMemoria(const QByteArray& complemento) {
    QFile mappe("/proc/self/maps");
    if (!mappe.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> righe = mappe.readAll().split('\n');
    const int mem = ::open("/proc/self/mem", O_RDONLY);
    if (mem < 0) return -1;
    const auto* c = reinterpret_cast<const unsigned char*>(complemento.constData());
    const qsizetype n = complemento.size();
    int volte = 0;
    for (const QByteArray& riga : righe) {
        const QList<QByteArray> campi = riga.simplified().split(' ');
        if (campi.size() < 2 || !campi[1].startsWith("rw")) continue;
        if (campi.size() >= 6 && campi[5].startsWith("[v")) continue;  // [vvar], [vsyscall]
        const QList<QByteArray> estremi = campi[0].split('-');
        const quint64 da = estremi[0].toULongLong(nullptr, 16);
        const size_t lunghezza = size_t(estremi[1].toULongLong(nullptr, 16) - da);
        void* copia =
            ::mmap(nullptr, lunghezza, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (copia == MAP_FAILED) continue;
        const auto* b = static_cast<const unsigned char*>(copia);
        if (::pread(mem, copia, lunghezza, off_t(da)) == qint64(lunghezza))
            for (size_t i = 0; i + size_t(n) <= lunghezza; ++i) {
                if (b[i] != static_cast<unsigned char>(~c[0])) continue;
                qsizetype j = 1;
                while (j < n && b[i + j] == static_cast<unsigned char>(~c[j])) ++j;
                if (j == n) ++volte;
            }
        ::munmap(copia, lunghezza);
    }
    ::close(mem);
    return volte;
}

}  // namespace

class tst_DentroArchivio : public QObject {
    Q_OBJECT
private slots:
    // A note of 3016 characters, its last overflow page the file's last:
    // zeroed, the note is damage (3049), whose table the repair names; a page of
    // zeros past the header's count is only room and reads as nothing.
    void paginaDiZeri() {
        const QString p = Codificato("ABC");
        QString nota;
        for (int i = 0; i < 3016; ++i) nota += QChar('a' + i % 26);
        const qint64 prima = QFileInfo(p).size();
        {
            DatabasePtr db = OpenDatabase(p, true, false, PwdDi("ABC"));
            QCOMPARE(db->OpenRecordset("PRAGMA freelist_count", dbOpenSnapshot)
                         ->Fields(0)
                         .Value()
                         .toInt(),
                     0);
            db->Execute("INSERT INTO T_Note (dtA, nte) VALUES (40000, ?)", {nota});
        }
        const qint64 dimensione = QFileInfo(p).size();
        QVERIFY(dimensione >= prima + 3 * 1024);  // the overflow pages, at the end
        const QString leggi = "SELECT nte FROM T_Note WHERE dtA = 40000";

        const QString oltre = zoqtest::NuovoPercorso();
        QVERIFY(QFile::copy(p, oltre));
        ScriviNelFile(oltre, dimensione, QByteArray(1024, '\0'));
        QCOMPARE(Valore(oltre, "ABC", leggi).toString(), nota);
        QCOMPARE(Valore(oltre, "ABC", "PRAGMA integrity_check").toString(), QString("ok"));

        ScriviNelFile(p, dimensione - 1024, QByteArray(1024, '\0'));
        QCOMPARE(zoqtest::NumeroErrore([&] { Valore(p, "ABC", leggi); }), err::Danneggiato);
        // The repair cannot copy the note: it names its table.
        try {
            RepairDatabase(p, PwdDi("ABC"));
            QFAIL("repaired");
        } catch (const ArchivioIrreparabile& e) {
            QCOMPARE(e.Tabelle, QStringList{"T_Note"});
        }
    }

    // Page 1 damaged: with the right code the archive is damaged, with a
    // wrong one the code is wrong.
    void primaPaginaDanneggiata() {
        const QString p = Codificato("ABC");
        QByteArray b = ByteDelFile(p).mid(600, 8);
        for (char& c : b) c = char(~c);
        ScriviNelFile(p, 600, b);
        QCOMPARE(zoqtest::NumeroErrore([&] { OpenDatabase(p, false, true, PwdDi("ABC")); }),
                 err::Danneggiato);
        QCOMPARE(zoqtest::NumeroErrore([&] { OpenDatabase(p, false, true, PwdDi("XYZ")); }),
                 err::CodiceErrato);
    }

    // No connection of ours goes to the write-ahead mode: the pragma fails,
    // the header stays that of the rollback journal, no "-wal" is made.
    void nessunWal_data() {
        QTest::addColumn<QString>("codice");
        QTest::newRow("in chiaro") << QString();
        QTest::newRow("codificato") << QString("ABC");
    }
    void nessunWal() {
        QFETCH(QString, codice);
        const QString p = codice.isEmpty() ? zoqtest::CopiaMaster() : Codificato(codice);
        {
            DatabasePtr db = OpenDatabase(p, false, false, PwdDi(codice));
            QVERIFY(zoqtest::NumeroErrore([&] { db->Execute("PRAGMA journal_mode=WAL"); }) != 0);
            db->Execute("INSERT INTO T_Note (dtA, nte) VALUES (40000, 'scritta')");
            QVERIFY(!QFile::exists(p + "-wal") && !QFile::exists(p + "-shm"));
        }
        QCOMPARE(Valore(p, codice, "PRAGMA journal_mode").toString(), QString("delete"));
        if (codice.isEmpty()) QCOMPARE(ByteDelFile(p).mid(18, 2), QByteArray("\1\1", 2));
        QCOMPARE(Valore(p, codice, "SELECT count(*) FROM T_Note").toInt(), 1);
    }

    // Another program's archive in the write-ahead mode, its last write
    // still in the "-wal" beside it (the tool killed before it folded it
    // in): in use for the probe, refused for what it is by the opening,
    // nothing of the folder changed. Its header alone is refused the same.
    void walDiUnAltroProgramma() {
        const QString p = zoqtest::CopiaMaster();
        const QString segnale = zoqtest::NuovoPercorso(".segnale");
        QProcess tool;
        tool.start("sqlcipher", {"-batch", p});
        tool.write(
            "PRAGMA journal_mode=WAL;\nINSERT INTO T_Note (dtA, nte) VALUES (40000, 'nel "
            "wal');\nATTACH '" +
            segnale.toUtf8() + "' AS s;\nCREATE TABLE s.t(x);\n");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(segnale), 20000);
        tool.kill();
        tool.waitForFinished();
        QFile::remove(segnale);
        QVERIFY(QFileInfo(p + "-wal").size() > 32);
        QCOMPARE(ByteDelFile(p).mid(18, 2), QByteArray("\2\2", 2));
        const QMap<QString, QByteArray> prima = Cartella(p);

        QVERIFY(ArchivioInUso(p));
        QCOMPARE(Rifiuto(p), QString("wal"));
        QCOMPARE(Cartella(p), prima);

        QVERIFY(QFile::remove(p + "-wal"));
        QFile::remove(p + "-shm");
        const QByteArray file = ByteDelFile(p);
        QCOMPARE(Rifiuto(p), QString("wal"));
        QCOMPARE(ByteDelFile(p), file);
        QVERIFY(!QFile::exists(p + "-wal") && !QFile::exists(p + "-shm"));
    }

    // An empty "-wal" and "-shm" beside an archive of the rollback journal
    // hold nothing: the archive opens and takes writes, the probe sees no
    // one at work, and the two files are left as they are. One byte in the
    // "-wal" and it is refused as before.
    void walVuotoAccanto_data() {
        QTest::addColumn<QString>("codice");
        QTest::newRow("in chiaro") << QString();
        QTest::newRow("con codice") << QString("ABC");
    }
    void walVuotoAccanto() {
        QFETCH(QString, codice);
        const QString p = zoqtest::CopiaMaster();
        if (!codice.isEmpty()) OpenDatabase(p, true)->NewPassword("", codice);
        for (const char* accanto : {"-wal", "-shm"}) {
            QFile f(p + accanto);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(!ArchivioInUso(p));
        {
            DatabasePtr db = OpenDatabase(p, true, false, PwdDi(codice), &SchemaDelProgramma());
            db->Execute("INSERT INTO T_Note (dtA, nte) VALUES (40000, 'scritta')");
        }
        QCOMPARE(Valore(p, codice, "SELECT count(*) FROM T_Note").toInt(), 1);
        QVERIFY(QFile::exists(p + "-wal") && QFile::exists(p + "-shm"));
        QCOMPARE(QFileInfo(p + "-wal").size(), 0);
        QFile wal(p + "-wal");
        QVERIFY(wal.open(QIODevice::WriteOnly) && wal.write("x", 1) == 1);
        wal.close();
        QCOMPARE(Rifiuto(p, codice), QString("wal"));
    }

    void testiInUtf16() {
        const QString p = zoqtest::NuovoPercorso();
        QVERIFY(
            Strumento(p, QString(), "PRAGMA encoding='UTF-16le'; CREATE TABLE x(y);").isEmpty());
        const QByteArray prima = ByteDelFile(p);
        QCOMPARE(Rifiuto(p), QString("utf-16"));
        QCOMPARE(ByteDelFile(p), prima);
    }

    // The disk fails to read the archive after it opened: the first query
    // that reads a page from it says so (3043, the archive named), never
    // that it is damaged; so does the next opening. Plain and coded.
    void letturaFallita() {
        if (!zoqtest::NelGuasto())
            return zoqtest::VerificaNelGuasto("tst_DentroArchivio", "letturaFallita", "Illeggibile",
                                              "read");
        const QByteArray guasto = qgetenv("ZOQ_GUASTO_FILE");
        for (const QString& codice : {QString(), QString("ABC")}) {
            // Reads work while the archive is made and opened.
            qputenv("ZOQ_GUASTO_FILE", "nessun file");
            const QString p = zoqtest::CartellaProva() + "Illeggibile" + codice + ".zoq";
            QVERIFY(QFile::copy(codice.isEmpty() ? zoqtest::CopiaMaster() : Codificato(codice), p));
            DatabasePtr db = OpenDatabase(p, false, true, PwdDi(codice));
            QVERIFY(db->OpenRecordset("SELECT count(*) FROM CFG", dbOpenSnapshot)
                        ->Fields(0)
                        .Value()
                        .toInt() > 0);
            qputenv("ZOQ_GUASTO_FILE", guasto);
            try {
                db->OpenRecordset("SELECT * FROM T_Mov ORDER BY dtA", dbOpenSnapshot);
                QFAIL("read");
            } catch (const Errore& e) {
                QCOMPARE(e.Number, 3043L);
                QCOMPARE(e.Percorso, p);
            }
            db->Close();
            try {
                OpenDatabase(p, false, true, PwdDi(codice));
                QFAIL("opened");
            } catch (const Errore& e) {
                QCOMPARE(e.Number, 3043L);
                QCOMPARE(e.Percorso, p);
            }
        }
    }

    // A code of the form X'<64 hex digits>' is the key itself, X'<96>' the
    // key and the salt: an archive the tool coded so opens here (the code
    // in either case), one coded so here opens in the tool.
    void chiaveGrezza_data() {
        QTest::addColumn<QString>("esadecimale");
        const QString chiave = "2dd29ca851e7b56e4697b0e1f08507293d761a05ce4d1b628663f411a8086d99";
        QTest::newRow("la chiave") << chiave;
        QTest::newRow("la chiave e il sale") << chiave + "a1b2c3d4e5f60718293a4b5c6d7e8f90";
    }
    void chiaveGrezza() {
        QFETCH(QString, esadecimale);
        const QString codice = "x'" + esadecimale + "'";
        const QString comeQui = "X'" + esadecimale.toUpper() + "'";
        const QString sale = esadecimale.mid(64);
        const int voci =
            Valore(zoqtest::CopiaMaster(), {}, "SELECT count(*) FROM sqlite_master").toInt();

        const QString dalloStrumento = zoqtest::NuovoPercorso();
        QCOMPARE(Strumento(zoqtest::CopiaMaster(), QString(),
                           "ATTACH '" + dalloStrumento + "' AS n KEY \"" + codice +
                               "\"; SELECT sqlcipher_export('n'); DETACH n;"),
                 QString());
        if (!sale.isEmpty())
            QCOMPARE(ByteDelFile(dalloStrumento).left(16).toHex(), sale.toLatin1());
        QCOMPARE(Valore(dalloStrumento, comeQui, "PRAGMA integrity_check").toString(),
                 QString("ok"));
        QCOMPARE(Valore(dalloStrumento, comeQui, "SELECT count(*) FROM sqlite_master").toInt(),
                 voci);

        const QString daQui = Codificato(comeQui);
        if (!sale.isEmpty()) QCOMPARE(ByteDelFile(daQui).left(16).toHex(), sale.toLatin1());
        QCOMPARE(Strumento(daQui, codice, "PRAGMA integrity_check;"), QString("ok"));
        QCOMPARE(Strumento(daQui, codice, "SELECT count(*) FROM sqlite_master;"),
                 QString::number(voci));
        QCOMPARE(Valore(daQui, codice, "PRAGMA integrity_check").toString(), QString("ok"));
    }

    // The code is in memory while a writer holds the archive open (it opens
    // the file again with it), and nowhere once it is closed, nor after an
    // opening that failed with the right code.
    void codiceCancellato() {
        // The code's letters written here one below their own, and put back
        // in their place in the text of the test and in the tool's shell
        // only: this process holds its bytes only where the program puts
        // them.
        const char sotto[] = "pvdqsxythno942";
        QString codice;
        QByteArray complemento;
        for (const char c : QByteArray(sotto)) {
            const char vero = char(c >= 'a' && c <= 'y' ? c + 1 : c);
            codice += QChar(vero);
            complemento += char(~vero);
        }
        // Coded by the tool.
        const QString p = zoqtest::NuovoPercorso();
        {
            QProcess sh;
            sh.start("sh", {"-c",
                            "k=$(printf %s \"$3\" | tr a-y b-z); printf \"ATTACH '%s' AS n KEY "
                            "'%s'; SELECT sqlcipher_export('n'); DETACH n;\\n\" \"$2\" \"$k\" | "
                            "sqlcipher -batch \"$1\"",
                            "sh", zoqtest::CopiaMaster(), p, sotto});
            QVERIFY(sh.waitForFinished() && sh.exitCode() == 0);
            QVERIFY(QFileInfo(p).size() > 0);
        }
        QCOMPARE(InMemoria(complemento), 0);
        QCOMPARE(Rifiuto(p, codice), QString("aperto"));
        QCOMPARE(InMemoria(complemento), 0);
        {
            DatabasePtr db = OpenDatabase(p, false, false, PwdDi(codice));
            db->Execute("CREATE VIEW Mia AS SELECT 1");
            QVERIFY(InMemoria(complemento) > 0);
        }
        QCOMPARE(InMemoria(complemento), 0);
        // A view of the user's: the opening with the program's catalogue
        // refuses it.
        QCOMPARE(Rifiuto(p, codice), QString("catalogo"));
        QCOMPARE(InMemoria(complemento), 0);
    }
};

ZOQ_TEST(tst_DentroArchivio)
#include "tst_DentroArchivio.moc"
