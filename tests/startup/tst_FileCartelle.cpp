// Paths, folders and file tests.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include "platform/win/Cartelle.h"
#include "startup/FileCartelle.h"
#include "tests/support/ambiente.h"
#include "tests/support/registro.h"

namespace {

// Creates the file with its parent folders, replacing earlier content, and returns the full path.
// The name is joined with no separator, so CartellaProva() has to end in a slash. The file is
// closed as f goes out of scope, before the caller uses the path.
QString nuovoFile(const QString& nome, const QByteArray& testo = "x") {
    const QString p = zoqtest::CartellaProva() + nome;
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(testo);
    return p;
}

// Permission bits alone, without the file type. lstat does not follow a link named without a
// trailing slash, so a link standing in for a folder would not pass with its target's mode. A
// missing path gives 0, as st starts zeroed.
int modo(const QString& p) {
    struct stat st {};
    ::lstat(QFile::encodeName(p).constData(), &st);
    return int(st.st_mode & 0777);
}

}  // namespace

// Path splitting is checked on plain strings, while the other tests use real files and the folders
// named by the XDG variables of the test run.
class tst_FileCartelle : public QObject {
    Q_OBJECT
private slots:
    void dividiPercorso_data() {
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<int>("parte");
        QTest::addColumn<QString>("atteso");
        const QString a = "/home/u/Archivi/conti.zoq";
        // Parts 1 to 4 are the name, the folder with its final slash, the extension with its dot
        // and the path without extension; 5 gives an empty string.
        QTest::newRow("nome") << a << 1 << "conti.zoq";
        QTest::newRow("cartella") << a << 2 << "/home/u/Archivi/";
        QTest::newRow("estensione") << a << 3 << ".zoq";
        QTest::newRow("senza estensione") << a << 4 << "/home/u/Archivi/conti";
        QTest::newRow("parte 5") << a << 5 << "";
        // Only a dot after the last slash can start an extension, so the one in a.b must not cut
        // the path.
        QTest::newRow("punto nella cartella, 3") << "/a.b/file" << 3 << "";
        QTest::newRow("punto nella cartella, 4") << "/a.b/file" << 4 << "/a.b/file";
        QTest::newRow("senza cartella") << "conti.zoq" << 2 << "";
        QTest::newRow("solo nome, 1") << "conti.zoq" << 1 << "conti.zoq";
        // A name that is just a dot and letters has no extension to remove: part 4 keeps it whole.
        QTest::newRow("punto iniziale, 4") << ".zoq" << 4 << ".zoq";
        QTest::newRow("barra rovescia") << "/x/a\\b.c" << 1 << "a\\b.c";
    }
    void dividiPercorso() {
        QFETCH(QString, percorso);
        QFETCH(int, parte);
        QFETCH(QString, atteso);
        QCOMPARE(DividiPercorso(percorso, short(parte)), atteso);
    }

    void nomiEPercorsi() {
        QCOMPARE(NomeFile("/a/b.zoq"), QString("b.zoq"));
        QCOMPARE(NomeFile("nome"), QString("nome"));
        // A colon does not end a drive name here, and DividiUnita below likewise leaves the drive
        // empty.
        QCOMPARE(NomeFile("C:"), QString("C:"));
        QCOMPARE(NomeFile("/a/"), QString());
        QCOMPARE(PercorsoConBarra("/a"), QString("/a/"));
        QCOMPARE(PercorsoConBarra("/a/"), QString("/a/"));
        // Only a forward slash counts as the final one; a backslash is an ordinary character of
        // the name and gets a slash after it.
        QCOMPARE(PercorsoConBarra("/a\\"), QString("/a\\/"));
        QCOMPARE(PercorsoConBarra(""), QString("/"));
        win::ImpostaCartellaProgramma(zoqtest::CartellaProgramma());
        QCOMPARE(PercorsoCompleto("img/about.jpg"), zoqtest::CartellaProgramma() + "img/about.jpg");
        QCOMPARE(PercorsoCompleto("/x"), QString("/x"));
        win::ImpostaCartellaProgramma(zoqtest::CartellaProgramma());  // the run's own
        // The drive starts as "?" so that an empty result proves DividiUnita cleared it.
        QString unita = "?", resto;
        DividiUnita("C:/dati", unita, resto);
        QCOMPARE(unita, QString());
        QCOMPARE(resto, QString("C:/dati"));
    }

    void esisteFile() {
        const QString f = nuovoFile("esiste/conti.zoq");
        nuovoFile("esiste/.~lock.conti.zoq#");
        QVERIFY(EsisteFile(f));
        QVERIFY(EsisteFile(zoqtest::CartellaProva() + "esiste/.~lock.conti.zoq#"));
        QVERIFY(!EsisteFile(zoqtest::CartellaProva() + "esiste"));
        QVERIFY(!EsisteFile(zoqtest::CartellaProva() + "esiste/manca.zoq"));
        QVERIFY(!EsisteFile(""));
        // Wildcards work in the file name, and one matching file is enough.
        QVERIFY(EsisteFile(zoqtest::CartellaProva() + "esiste/*.zoq"));
        QVERIFY(EsisteFile(zoqtest::CartellaProva() + "esiste/cont?.zoq"));
        QVERIFY(!EsisteFile(zoqtest::CartellaProva() + "esiste/*.zoz"));
        // The same pattern is tried again once a folder matches it: folders do not count, with or
        // without wildcards.
        QDir().mkpath(zoqtest::CartellaProva() + "esiste/cartella.zoz");
        QVERIFY(!EsisteFile(zoqtest::CartellaProva() + "esiste/*.zoz"));
    }

    void stessoFile() {
        const QString a = nuovoFile("stesso/a.zoq");
        const QString b = nuovoFile("stesso/b.zoq");
        const QString fisso = zoqtest::CartellaProva() + "stesso/fisso.zoq";
        const QString simbolico = zoqtest::CartellaProva() + "stesso/simbolico.zoq";
        // A hard link is a second name of the same file, so no comparison of paths could match it
        // with the first.
        QCOMPARE(::link(QFile::encodeName(a).constData(), QFile::encodeName(fisso).constData()), 0);
        QVERIFY(QFile::link(a, simbolico));
        QVERIFY(StessoFile(a, a));
        QVERIFY(StessoFile(a, zoqtest::CartellaProva() + "stesso/../stesso/a.zoq"));
        QVERIFY(StessoFile(a, fisso));
        QVERIFY(StessoFile(simbolico, a));
        // Both files hold the same single byte: equal content does not make them the same file.
        QVERIFY(!StessoFile(a, b));
        QVERIFY(!StessoFile(a, zoqtest::CartellaProva() + "stesso/manca.zoq"));
        // Even a folder compared with itself gives false, since the answer is for files only.
        QVERIFY(
            !StessoFile(zoqtest::CartellaProva() + "stesso", zoqtest::CartellaProva() + "stesso"));
    }

    void cartelleSpeciali() {
        QCOMPARE(CartellaSpeciale(5), qEnvironmentVariable("XDG_DOCUMENTS_DIR") + "/");
        QCOMPARE(CartellaSpeciale(26), qEnvironmentVariable("XDG_DATA_HOME") + "/");
        // An unknown number gives an empty string, not a lone slash that would point to the root.
        QCOMPARE(CartellaSpeciale(99), QString());
        const QString dati = qEnvironmentVariable("XDG_DATA_HOME");
        // The folder must be absent first, or the isDir check below would not prove that
        // CartellaDatiUtente creates it.
        QVERIFY(!QFileInfo::exists(dati + "/Vobra"));
        QCOMPARE(CartellaDatiUtente("autoupd.ini"), dati + "/Vobra/Fintello5/autoupd.ini");
        QVERIFY(QFileInfo(dati + "/Vobra/Fintello5").isDir());
    }

    void cartellaTemporanea() {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QCOMPARE(CartellaTemp(), runtime + "/zoq5/");
        QCOMPARE(modo(runtime + "/zoq5"), 0700);
        ::chmod(QFile::encodeName(runtime + "/zoq5").constData(), 0755);
        // The folder now exists with mode 0755; the call has to bring it back to 0700, not just
        // find it there.
        QCOMPARE(CartellaTemp(), runtime + "/zoq5/");
        QCOMPARE(modo(runtime + "/zoq5"), 0700);

        // A symbolic link planted where the folder should be is refused: the
        // user's own private folder takes its place.
        const QString altra = zoqtest::CartellaProva() + "runtime-altra";
        const QString bersaglio = zoqtest::CartellaProva() + "bersaglio";
        QDir().mkpath(altra);
        QDir().mkpath(bersaglio);
        QVERIFY(QFile::link(bersaglio, altra + "/zoq5"));
        qputenv("XDG_RUNTIME_DIR", altra.toUtf8());
        const QString rifiutata = CartellaTemp();
        // A plain file there is refused too.
        const QString terza = zoqtest::CartellaProva() + "runtime-terza";
        QDir().mkpath(terza);
        nuovoFile("runtime-terza/zoq5");
        qputenv("XDG_RUNTIME_DIR", terza.toUtf8());
        const QString file = CartellaTemp();
        // The variable is restored before the results are compared: a failed QCOMPARE leaves the
        // function at once, and later tests would inherit the wrong folder.
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        const QString propria =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/zoq5-temp/";
        QCOMPARE(rifiutata, propria);
        QCOMPARE(file, propria);
        QCOMPARE(modo(propria), 0700);
        // Nothing may have been written through the link into its target.
        QVERIFY(QDir(bersaglio).isEmpty());
    }
};

ZOQ_TEST(tst_FileCartelle)
#include "tst_FileCartelle.moc"
