// The settings store: the user's hive over the settings file.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include "platform/ErroriSistema.h"
#include "platform/errore.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/LetturaImpostazioni.h"
#include "platform/win/Registro.h"
#include "startup/CartellaKTV.h"
#include "startup/basRegistry.h"
#include "startup/modIni.h"
#include "startup/modUtilKTV.h"
#include "tests/support/alveare.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/guastiio.h"
#include "tests/support/registro.h"

namespace {

// Asked afresh on each call, since two tests point XDG_CONFIG_HOME at another folder and the
// hive's path must follow it.
QString percorsoHKCU() { return zoqtest::PercorsoAlveare(); }

// Writes raw bytes behind the settings store's back, as another program or a hand edit would. A
// failed QVERIFY returns from this helper only, so the calling test records the failure and goes
// on. The file is closed on return, so its bytes are out before the next reading.
void scrivi(const QString& percorso, const QByteArray& testo) {
    // The folder may not exist yet: a test that sets a new XDG_CONFIG_HOME starts with nothing
    // under it.
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo);
}

}  // namespace

// A reading looks in the hive first, under Software\Vobra\Fintello5 with the name "Section.Key",
// then in the settings file's section, then takes the caller's default. The tests plant one or
// both files with scrivi, go through the Ini functions, and often check the hive's bytes
// afterwards. The current file and section are state kept between calls, so what a reading returns
// depends on the last IniFile and IniSezione.
class tst_modIni : public QObject {
    Q_OBJECT

    QString fileIni;

private slots:
    // Runs before each test and each data row. The hive goes, the settings file gets a new path,
    // and file and section are set again because tests leave others behind, such as "Altra" or
    // "FRMMAIN".
    void init() {
        QFile::remove(percorsoHKCU());
        fileIni = zoqtest::NuovoPercorso(".ini");
        // The odd entries are deliberate: spaces around the name and the value, a value that is
        // the text "non trovato", the number -32768, and 300 characters of text.
        scrivi(fileIni,
               "[ManArc]\n"
               "db_Ext = .zoq \n"
               "Assente=non trovato\n"
               "Numero=-32768\n"
               "Due=2\nZero=0\nMisto=12abc\n"
               "Lungo=" +
                   QByteArray(300, 'x') +
                   "\n"
                   "[Altra]\nScale=90\n");
        IniFile(fileIni);
        IniSezione("ManArc");
    }

    void fileQuandoIlRegistroTace() {
        // Names match whatever their case, and the spaces around "db_Ext" and ".zoq" are dropped.
        QCOMPARE(IniLeggiStr("DB_EXT", "?"), QString(".zoq"));
        // In the file the text "non trovato" counts as no value, so the default comes back just as
        // for the name "Manca", which has no line.
        QCOMPARE(IniLeggiStr("Assente", "pred"), QString("pred"));
        QCOMPARE(IniLeggiStr("Manca", "pred"), QString("pred"));
        // Text from the file is cut at 255 characters, here from 300.
        QCOMPARE(IniLeggiStr("Lungo", "").size(), 255);
        // For a whole number -32768 stands for an absent value and gives the default 7; other
        // negative numbers are read as they are, as -3 is in numeroNonLeggibileNelFile.
        QCOMPARE(IniLeggiLong("Numero", 7), 7);
        // Leading digits are enough in the file: "12abc" reads as 12.
        QCOMPARE(IniLeggiLong("Misto", 7), 12);
        QCOMPARE(IniLeggiBool("Due", false), true);
        QCOMPARE(IniLeggiBool("Zero", true), false);
        QCOMPARE(IniLeggiBool("Numero", true), true);
        // A settings file that does not exist is no error; each reading takes its default.
        IniFile(fileIni + ".assente");
        QCOMPARE(IniLeggiStr("db_Ext", "pred"), QString("pred"));
    }

    void ilRegistroVince() {
        // The file holds Scale=90 in this section, so 125 can only come from the hive.
        IniSezione("Altra");
        QVERIFY(IniScrivi("Scale", "125"));
        QCOMPARE(IniLeggiLong("Scale", 0), 125);
        QCOMPARE(IniLeggiStr("Scale", ""), QString("125"));
    }

    // Text that reads as a number in the Italian format is stored as a whole number, so what
    // returns is that number written plainly: "007" gives "7" and "1,5E3" gives "1500". Other text
    // is stored as text, without its outer spaces.
    void scritturaELettura_data() {
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<QString>("letto");
        QTest::newRow("spazi intorno al numero") << " 125"
                                                 << "125";
        QTest::newRow("spazi intorno al testo") << "  abc  "
                                                << "abc";
        QTest::newRow("zeri davanti") << "007"
                                      << "7";
        // A half goes to the even neighbour: 2,5 becomes 2, while 3,5 in the next row becomes 4.
        QTest::newRow("virgola decimale") << "2,5"
                                          << "2";
        QTest::newRow("metà al pari") << "3,5"
                                      << "4";
        QTest::newRow("migliaia") << "1.000"
                                  << "1000";
        QTest::newRow("esponente") << "1,5E3"
                                   << "1500";
        QTest::newRow("segno") << "- 4"
                               << "-4";
        // Empty text is a stored value: it reads back empty, not as the default.
        QTest::newRow("vuoto") << ""
                               << "";
        // The point is the thousands separator wherever it stands, so "2.5" loses it and becomes
        // 25.
        QTest::newRow("punto decimale non italiano") << "2.5"
                                                     << "25";
        // The hive keeps one value per line, so line breaks and backslashes must survive the
        // writing and the reading, and an equals sign must not split the value.
        QTest::newRow("testo con a capo") << "a\\b\r\nc=d"
                                          << "a\\b\r\nc=d";
    }
    // The default differs from every expected text, so a value that was not stored cannot pass for
    // one that was.
    void scritturaELettura() {
        QFETCH(QString, scritto);
        QFETCH(QString, letto);
        QVERIFY(IniScrivi("Prova", scritto));
        QCOMPARE(IniLeggiStr("Prova", "predefinito"), letto);
    }

    // 3000000000 is beyond the 32-bit limit of 2147483647; the write throws error 6, overflow,
    // instead of storing the number as text.
    void numeroTroppoGrande() {
        try {
            IniScrivi("Prova", "3000000000");
            QFAIL("no error");
        } catch (const Errore& e) {
            QCOMPARE(e.Number, 6L);
        }
    }

    // A value that does not read as its type is no setting: the file's
    // value stands in for it, and without one the default.
    void valoreNonLeggibile_data() { zoqtest::RigheValoriIlleggibili(); }
    // One unreadable value is planted under three names. "Valore" is not in the settings file, so
    // the default shows; "Due" and "Zero" are there, so the file's 2 and 0 show through. siNo is
    // what a yes/no reading gives when neither the default nor the file says yes: it is true for
    // rows that still count as a yes.
    void valoreNonLeggibile() {
        QFETCH(QByteArray, valore);
        QFETCH(bool, siNo);
        const QByteArray& riga = valore;
        scrivi(percorsoHKCU(), "[Software\\Vobra\\Fintello5]\nManArc.Valore=" + riga +
                                   "\nManArc.Due=" + riga + "\nManArc.Zero=" + riga + "\n");
        QCOMPARE(IniLeggiLong("Valore", 7), 7);
        QCOMPARE(IniLeggiBool("Valore", true), true);
        QCOMPARE(IniLeggiBool("Valore", false), siNo);
        QCOMPARE(IniLeggiLong("Due", 7), 2);  // the file's
        QCOMPARE(IniLeggiBool("Zero", true), siNo);
        // The words True and false are stored and read back as yes and no, here under an accented
        // name too.
        QVERIFY(IniScrivi("Sì", "True"));
        QCOMPARE(IniLeggiBool("Sì", false), true);
        QVERIFY(IniScrivi("No", "false"));
        QCOMPARE(IniLeggiBool("No", true), false);
    }

    // A word, an empty value and a number beyond 32 bits all give the default, for yes/no as for
    // numbers. The file is rewritten at the path init has set, so IniFile is not called again.
    void numeroNonLeggibileNelFile() {
        scrivi(fileIni, "[ManArc]\nParola=abc\nVuoto=\nGrande=99999999999\nNegativo=-3\n");
        for (const char* chiave : {"Parola", "Vuoto", "Grande"}) {
            QCOMPARE(IniLeggiLong(chiave, 7), 7);
            QCOMPARE(IniLeggiBool(chiave, true), true);
        }
        QCOMPARE(IniLeggiLong("Negativo", 7), -3);
    }

    // A large hive is read once for all its values, and written once per
    // change.
    void alveareGrandeLettoUnaVolta() {
        QByteArray valori;
        for (int i = 0; i < 40; ++i)
            valori +=
                "ManArc.Numero" + QByteArray::number(i) + "=dword:" + QByteArray::number(i) + "\n";
        scrivi(percorsoHKCU(), zoqtest::AlveareGrande(1024 * 1024, valori));
        // The counters run for the whole process, so only the differences from here on mean
        // anything.
        const int letture = win::CaricamentiImpostazioni();
        const int scritture = win::ScrittureImpostazioni();
        for (int i = 0; i < 40; ++i) {
            QCOMPARE(IniLeggiLong("Numero" + QString::number(i), -1), i);
            QCOMPARE(IniLeggiStr("Numero" + QString::number(i), ""), QString::number(i));
            // A name missing from the hive sends the reading on to the settings file, which is why
            // two loads are counted below and not one.
            QCOMPARE(IniLeggiStr("Manca" + QString::number(i), "x"), QString("x"));
        }
        IniSezione("frmFinestra3");
        QCOMPARE(IniLeggiLong("Win_2", -1), 20 * 15);
        QCOMPARE(win::CaricamentiImpostazioni() - letture, 2);  // the hive and the file

        QVERIFY(IniScrivi("Win_2", "1"));
        QVERIFY(IniScrivi("Win_2", "1"));  // no change: nothing written
        QVERIFY(IniScrivi("Nuovo", "sì"));
        // Three calls make two writes: Win_2 changes from 300 to 1, the repeat changes nothing,
        // and Nuovo is added.
        QCOMPARE(win::ScrittureImpostazioni() - scritture, 2);
        QCOMPARE(IniLeggiLong("Win_2", -1), 1);
        QCOMPARE(IniLeggiStr("Nuovo", ""), QString("sì"));
        // The store's own writes do not make it read the hive again.
        QCOMPARE(win::CaricamentiImpostazioni() - letture, 2);
        QFile f(percorsoHKCU());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray scritto = f.readAll();
        QVERIFY(scritto.contains("frmFinestra3.Win_2=dword:1\n"));
        // The whole file is written anew, so the keys of other programs must come through too.
        QVERIFY(scritto.contains("[Software\\Altro\\Programma\\Chiave100]\n"));
    }

    // Another program's change made after the hive was read is kept by the
    // next write, whether it renamed a new file into place or wrote over the
    // file (the same size, at once).
    void cambioDiUnAltroProgramma_data() {
        QTest::addColumn<bool>("sulPosto");
        QTest::newRow("file nuovo rinominato") << false;
        QTest::newRow("stesso file, stessa lunghezza") << true;
    }
    void cambioDiUnAltroProgramma() {
        QFETCH(bool, sulPosto);
        QVERIFY(IniScrivi("Mio", "1"));
        QVERIFY(IniScrivi("Suo", "1"));
        // This reading makes sure the old value 1 is in memory before the file changes underneath.
        QCOMPARE(IniLeggiLong("Suo", 0), 1);
        QFile f(percorsoHKCU());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray testo = f.readAll();
        f.close();
        // One digit replaces another, so the file's size cannot give the change away.
        testo.replace("ManArc.Suo=dword:1", "ManArc.Suo=dword:2");
        if (sulPosto) {
            scrivi(percorsoHKCU(), testo);
        } else {
            scrivi(percorsoHKCU() + ".altro", testo);
            // QFile::rename does not replace an existing file, so the old one must go first.
            QVERIFY(QFile::remove(percorsoHKCU()));
            QVERIFY(QFile::rename(percorsoHKCU() + ".altro", percorsoHKCU()));
        }
        // Writing Mio must start from the file as it is now; from the copy in memory it would put
        // Suo back to 1.
        QVERIFY(IniScrivi("Mio", "3"));
        QCOMPARE(IniLeggiLong("Suo", 0), 2);
        QVERIFY(f.open(QIODevice::ReadOnly));
        testo = f.readAll();
        QVERIFY(testo.contains("ManArc.Suo=dword:2\n"));
        QVERIFY(testo.contains("ManArc.Mio=dword:3\n"));
    }

    // A hive far beyond any real one is not read: the settings take their
    // defaults, the user is told once, and nothing is written over it.
    void alveareOltreIlLimite_data() {
        QTest::addColumn<QByteArray>("contenuto");
        const QByteArray valore = "ManArc.db_Ext=sz:.mia\n";
        QTest::newRow("oltre 16 MB") << zoqtest::AlveareGrande(16 * 1024 * 1024 + 1, valore);
        QTest::newRow("riga oltre 64 KB") << "[Software\\Vobra\\Fintello5]\n" + valore +
                                                 "ManArc.Lunga=sz:" + QByteArray(64 * 1024, 'x') +
                                                 "\n";
    }
    void alveareOltreIlLimite() {
        QFETCH(QByteArray, contenuto);
        // A file of its own each time: the notice is given once per file.
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", zoqtest::NuovoPercorso("").toUtf8());
        scrivi(percorsoHKCU(), contenuto);
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        // Results are only collected until XDG_CONFIG_HOME is restored: a failed check returns at
        // once and would leave the later tests on this folder.
        const QString ext = IniLeggiStr("db_Ext", "?");
        const QString ext2 = IniLeggiStr("db_Ext", "?");
        const bool scritto = IniScrivi("db_Ext", ".altra");
        // A refused hive looks empty, so even a key written in it is reported as missing.
        const bool esiste = RegEsisteChiave(HKEY_CURRENT_USER, "Software\\Vobra\\Fintello5");
        QFile f(percorsoHKCU());
        const bool letto = f.open(QIODevice::ReadOnly);
        const QByteArray dopo = f.readAll();
        const QString alveare = percorsoHKCU();
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        QCOMPARE(ext, QString(".zoq"));  // the file's value
        QCOMPARE(ext2, QString(".zoq"));
        QVERIFY(!scritto);
        QVERIFY(!esiste);
        QVERIFY(letto);
        QVERIFY(dopo == contenuto);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Il file delle impostazioni \"" + alveare +
                     "\" non è stato letto: è più grande di 16 MB o ha una riga più lunga di "
                     "64 KB. Il programma usa le impostazioni predefinite e lascia il file "
                     "com'è; per ripartire con un file nuovo, spostarlo altrove o cancellarlo.");
    }

    // The 64 KB limit on a line holds for the settings file too, and one such line refuses the
    // whole file: db_Ext stands before it and still gives the default. Two readings bring one
    // notice.
    void fileIniOltreIlLimite() {
        scrivi(fileIni, "[ManArc]\ndb_Ext=.zoq\nLunga=" + QByteArray(70 * 1024, 'x') + "\n");
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QCOMPARE(IniLeggiStr("db_Ext", "pred"), QString("pred"));
        QCOMPARE(IniLeggiLong("Numero", 7), 7);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QVERIFY(c.Ultima("MsgBox").Argomenti["testo"].toString().contains(fileIni));
    }

    // A write whose line the next reading would refuse is not made.
    void valoreTroppoLungo() {
        QVERIFY(IniScrivi("Breve", "x"));
        QVERIFY(!IniScrivi("Lunghissimo", QString(64 * 1024, 'x')));
        // The refused value is not kept in memory either, and the value stored before it is still
        // there.
        QCOMPARE(IniLeggiStr("Lunghissimo", "pred"), QString("pred"));
        QCOMPARE(IniLeggiStr("Breve", ""), QString("x"));
    }

    // Section and name are both matched without regard to case, so the second write changes the
    // value stored by the first.
    void nomiSenzaRiguardoAlMaiuscolo() {
        IniSezione("frmMain");
        QVERIFY(IniScrivi("WINREPOS", "1"));
        IniSezione("FRMMAIN");
        QCOMPARE(IniLeggiLong("WinRepos", 0), 1);
        QVERIFY(IniScrivi("winrepos", "0"));
        QCOMPARE(IniLeggiLong("WinRePos", 9), 0);
        QFile f(percorsoHKCU());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("WINREPOS"), 1);  // one value, its first spelling
    }

    // A value of a type the store does not know reads as absent, so db_Ext comes from the settings
    // file. Its line, like a comment written by hand, must still survive the next write.
    void tipiSconosciutiAssentiEConservati() {
        scrivi(percorsoHKCU(),
               "; fatto a mano\n"
               "[Software\\Vobra\\Fintello5]\n"
               "ManArc.db_Ext=expand_sz:%HOME%\n"
               "ManArc.Bin=binary:00ff\n");
        QCOMPARE(IniLeggiStr("db_Ext", "?"), QString(".zoq"));
        QVERIFY(IniScrivi("Nuovo", "x"));
        QFile f(percorsoHKCU());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray testo = f.readAll();
        QVERIFY(testo.contains("; fatto a mano\n"));
        QVERIFY(testo.contains("ManArc.Bin=binary:00ff\n"));
        QVERIFY(testo.contains("ManArc.Nuovo=sz:x\n"));
    }

    void alveareProtetto() {
        QVERIFY(IniScrivi("Prova", "1"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(percorsoHKCU()).constData(), &st), 0);
        // Only the owner may read or write the hive; the mask leaves out the file type bits.
        QCOMPARE(int(st.st_mode & 0777), 0600);
        const QDir cartella(QFileInfo(percorsoHKCU()).absolutePath());
        QCOMPARE(cartella.entryList(QDir::Files).size(), 1);  // no temporary left behind
    }

    // A hive whose new bytes the disk fails to sync: the write fails, the
    // file stays as it was, nothing is left beside it, and the user is told
    // once per run.
    void alveareSuDiscoGuasto() {
        // In an ordinary run the test hands itself to VerificaNelGuasto, naming itself, the file
        // name prefix and the call that is to fail. The body below runs only where NelGuasto says
        // the fault is in force.
        if (!zoqtest::NelGuasto())
            return zoqtest::VerificaNelGuasto("tst_modIni", "alveareSuDiscoGuasto", "hkcu.ini.",
                                              "fsync");
        const QByteArray prima = "[Software\\Vobra\\Fintello5]\nVecchio=sz:1\n";
        scrivi(percorsoHKCU(), prima);
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!IniScrivi("Prova", "1"));
        QVERIFY(!IniScrivi("Prova", "2"));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 TestoGuasto(GuastoSistema::ScritturaFallita, percorsoHKCU()) +
                     " Le impostazioni modificate non sono state salvate.");
        QFile f(percorsoHKCU());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), prima);
        const QDir cartella(QFileInfo(percorsoHKCU()).absolutePath());
        QCOMPARE(cartella.entryList(QDir::Files | QDir::Hidden), QStringList{"hkcu.ini"});
    }

    void alveareNonScrivibile() {
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        const QString altra = zoqtest::CartellaProva() + "config-bloccata";
        QDir().mkpath(altra);
        // A plain file stands where the folder Vobra is needed, so the folder cannot be made.
        // Unlike permission bits, this stops root as well.
        scrivi(altra + "/Vobra", "non una cartella");
        qputenv("XDG_CONFIG_HOME", altra.toUtf8());
        const bool scritto = IniScrivi("Prova", "1");
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        QVERIFY(!scritto);
    }

    void chiaviERegistroDiMacchina() {
        QVERIFY(!RegEsisteChiave(HKEY_CURRENT_USER, "Software\\Vobra"));
        QVERIFY(RegCreaChiave(HKEY_CURRENT_USER, "Software\\Vobra\\Fintello5"));
        // A key exists as soon as a deeper one does: creating Software\Vobra\Fintello5 makes
        // Software\vobra answer too, in any case.
        QVERIFY(RegEsisteChiave(HKEY_CURRENT_USER, "software\\vobra"));
        QVERIFY(RegEsisteChiave(HKEY_CURRENT_USER, "Software\\Vobra\\Fintello5"));

        const QString programma = zoqtest::CartellaProva() + "programma";
        QDir().mkpath(programma);
        // The machine's hive is hklm.ini in the program folder, so the test moves that folder to
        // one of its own.
        win::ImpostaCartellaProgramma(programma);
        QCOMPARE(CartellaKTV(), QString());
        // The file appears after a lookup that found nothing, and the next lookup must see it: the
        // absence is not remembered.
        scrivi(programma + "/hklm.ini", "[Software\\Vobra\\Domanzo]\nDirectory=sz:/opt/Domanzo\n");
        QCOMPARE(CartellaKTV(), QString("/opt/Domanzo"));
        // The machine's hive is read only for the program: the write returns false and the folder
        // stays as it was.
        QVERIFY(!RegScriviValore(HKEY_LOCAL_MACHINE, "Software\\Vobra\\Domanzo", "Directory", "x"));
        QCOMPARE(CartellaKTV(), QString("/opt/Domanzo"));
        win::ImpostaCartellaProgramma(zoqtest::CartellaProgramma());  // the run's own
    }
};

ZOQ_TEST(tst_modIni)
#include "tst_modIni.moc"
