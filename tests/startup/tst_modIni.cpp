// The settings store: the user's hive over the settings file.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include "platform/errore.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Registro.h"
#include "startup/basRegistry.h"
#include "startup/modIni.h"
#include "startup/modUtilKTV.h"
#include "tests/support/ambiente.h"
#include "tests/support/registro.h"

namespace {

QString percorsoHKCU() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Vobra/hkcu.ini";
}

void scrivi(const QString& percorso, const QByteArray& testo) {
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo);
}

}  // namespace

class tst_modIni : public QObject {
    Q_OBJECT

    QString fileIni;

private slots:
    void init() {
        QFile::remove(percorsoHKCU());
        fileIni = zoqtest::NuovoPercorso(".ini");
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
        QCOMPARE(IniLeggiStr("DB_EXT", "?"), QString(".zoq"));
        QCOMPARE(IniLeggiStr("Assente", "pred"), QString("pred"));
        QCOMPARE(IniLeggiStr("Manca", "pred"), QString("pred"));
        QCOMPARE(IniLeggiStr("Lungo", "").size(), 255);
        QCOMPARE(IniLeggiLong("Numero", 7), 7);
        QCOMPARE(IniLeggiLong("Misto", 7), 12);
        QCOMPARE(IniLeggiBool("Due", false), true);
        QCOMPARE(IniLeggiBool("Zero", true), false);
        QCOMPARE(IniLeggiBool("Numero", true), true);
        IniFile(fileIni + ".assente");
        QCOMPARE(IniLeggiStr("db_Ext", "pred"), QString("pred"));
    }

    void ilRegistroVince() {
        IniSezione("Altra");
        QVERIFY(IniScrivi("Scale", "125"));
        QCOMPARE(IniLeggiLong("Scale", 0), 125);
        QCOMPARE(IniLeggiStr("Scale", ""), QString("125"));
    }

    void scritturaELettura_data() {
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<QString>("letto");
        QTest::newRow("spazi intorno al numero") << " 125"
                                                 << "125";
        QTest::newRow("spazi intorno al testo") << "  abc  "
                                                << "abc";
        QTest::newRow("zeri davanti") << "007"
                                      << "7";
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
        QTest::newRow("vuoto") << ""
                               << "";
        QTest::newRow("punto decimale non italiano") << "2.5"
                                                     << "25";
        QTest::newRow("testo con a capo") << "a\\b\r\nc=d"
                                          << "a\\b\r\nc=d";
    }
    void scritturaELettura() {
        QFETCH(QString, scritto);
        QFETCH(QString, letto);
        QVERIFY(IniScrivi("Prova", scritto));
        QCOMPARE(IniLeggiStr("Prova", "predefinito"), letto);
    }

    void numeroTroppoGrande() {
        try {
            IniScrivi("Prova", "3000000000");
            QFAIL("no error");
        } catch (const Errore& e) {
            QCOMPARE(e.Number, 6L);
        }
    }

    void testoNonNumericoNelRegistro() {
        QVERIFY(IniScrivi("Parola", "abc"));
        for (int prova = 0; prova < 2; ++prova) {
            try {
                prova == 0 ? (void)IniLeggiLong("Parola", 0) : (void)IniLeggiBool("Parola", false);
                QFAIL("no error");
            } catch (const Errore& e) {
                QCOMPARE(e.Number, 13L);
            }
        }
        QVERIFY(IniScrivi("Sì", "True"));
        QCOMPARE(IniLeggiBool("Sì", false), true);
    }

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
        QCOMPARE(int(st.st_mode & 0777), 0600);
        const QDir cartella(QFileInfo(percorsoHKCU()).absolutePath());
        QCOMPARE(cartella.entryList(QDir::Files).size(), 1);  // no temporary left behind
    }

    void alveareNonScrivibile() {
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        const QString altra = zoqtest::CartellaProva() + "config-bloccata";
        QDir().mkpath(altra);
        scrivi(altra + "/Vobra", "non una cartella");
        qputenv("XDG_CONFIG_HOME", altra.toUtf8());
        const bool scritto = IniScrivi("Prova", "1");
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        QVERIFY(!scritto);
    }

    void chiaviERegistroDiMacchina() {
        QVERIFY(!RegEsisteChiave(HKEY_CURRENT_USER, "Software\\Vobra"));
        QVERIFY(RegCreaChiave(HKEY_CURRENT_USER, "Software\\Vobra\\Fintello5"));
        QVERIFY(RegEsisteChiave(HKEY_CURRENT_USER, "software\\vobra"));
        QVERIFY(RegEsisteChiave(HKEY_CURRENT_USER, "Software\\Vobra\\Fintello5"));

        const QString programma = zoqtest::CartellaProva() + "programma";
        QDir().mkpath(programma);
        win::ImpostaCartellaProgramma(programma);
        QCOMPARE(CartellaKTV(), QString());
        scrivi(programma + "/hklm.ini", "[Software\\Vobra\\Domanzo]\nDirectory=sz:/opt/Domanzo\n");
        QCOMPARE(CartellaKTV(), QString("/opt/Domanzo"));
        QVERIFY(!RegScriviValore(HKEY_LOCAL_MACHINE, "Software\\Vobra\\Domanzo", "Directory", "x"));
        QCOMPARE(CartellaKTV(), QString("/opt/Domanzo"));
        win::ImpostaCartellaProgramma(zoqtest::CartellaProgramma());  // the run's own
    }
};

ZOQ_TEST(tst_modIni)
#include "tst_modIni.moc"
