// The archive-manager settings: reading, the first-run move into Documents,
// saving, and the name of a new archive.
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include "archives/modManArc.h"
#include "platform/win/Cartelle.h"
#include "startup/modIni.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The user's own settings, kept apart from the zoq.ini in the program folder. init removes this
// file, and esclusivaGiaImpostata looks inside it to learn where a value was stored.
QString Alveare() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Vobra/hkcu.ini";
}

// WriteOnly empties a file that is already there, so a second call replaces the text. The folder
// has to exist, since QFile makes none; leaving the function closes the file and flushes it.
void Scrivi(const QString& percorso, const QByteArray& testo) {
    QFile f(percorso);
    f.open(QIODevice::WriteOnly);
    f.write(testo);
}

}  // namespace

// init gives each test, and each data row, a program folder and a HOME of its own. Process-wide
// and so shared between tests are the object ManArcConfig() returns, the selected ini file and
// section, the program folder and HOME. A test that needs a setting in place selects the file and
// section, writes the value, and only then calls InizializzaManArc, which fills ManArcConfig().
class tst_ManArcConfig : public QObject {
    Q_OBJECT
    QString programma, documenti, casaPrima;

    // "<assente>" tells a missing key from one stored empty, which reads as "". The call leaves
    // the section ManArc selected; the file must have been chosen before, by IniFile or
    // InizializzaManArc.
    QString Leggi(const QString& chiave) {
        IniSezione("ManArc");
        return IniLeggiStr(chiave, "<assente>");
    }

private slots:
    void init() {
        // Settings saved by an earlier test could otherwise be read here; a stored
        // db_CreatedFoldersInDocuments of 1 would keep the move from happening.
        QFile::remove(Alveare());
        programma = NuovaCartella() + "prog";
        QDir().mkpath(programma + "/archivi");
        QDir().mkpath(programma + "/copie");
        QFile::copy(CartellaProgramma() + "zoq.ini", programma + "/zoq.ini");
        QFile::copy(CartellaProgramma() + "master.db", programma + "/archivi/Casa.zoq");
        // QFile::copy carries permissions over, so a plain copy of this archive would be read-only
        // too. primoAvvio checks that the one in Documents is writable.
        QFile::setPermissions(programma + "/archivi/Casa.zoq", QFileDevice::ReadOwner);
        // Not an archive: primoAvvio expects Casa.zoq alone in the new folder, so this file must
        // stay behind.
        Scrivi(programma + "/archivi/Leggimi.txt", "x");
        Scrivi(programma + "/copie/Casa.zoz", "zip");
        win::ImpostaCartellaProgramma(programma);
        const QString casa = NuovaCartella() + "home";
        QDir().mkpath(casa);
        // Read before the next line overwrites it, for cleanup to put back.
        casaPrima = qEnvironmentVariable("HOME");
        qputenv("HOME", casa.toUtf8());
        documenti = casa + "/Documents/";  // not there yet
    }

    // QtTest runs this after a failed test as well. Without it the next init would take this
    // test's home for the one to restore.
    void cleanup() {
        win::ImpostaCartellaProgramma(CartellaProgramma());
        qputenv("HOME", casaPrima.toUtf8());
    }

    // The first call copies archives and backups into Documents, then stores the new paths and the
    // mark db_CreatedFoldersInDocuments. Qt writes permissions as four hex digits, for owner,
    // user, group and others, with 4 for read, 2 for write and 1 for enter: 0x7700 gives the owner
    // everything and group and others nothing.
    void primoAvvio() {
        Copione c;
        InizializzaManArc(programma + "/zoq.ini", "ManArc");
        const QString archivi = documenti + "Vobra Fintello/Archivi/";
        const QString copie = documenti + "Vobra Fintello/Copie di sicurezza/";
        QCOMPARE(QDir(archivi).entryList(QDir::Files), QStringList{"Casa.zoq"});
        QCOMPARE(QDir(copie).entryList(QDir::Files), QStringList{"Casa.zoz"});
        QVERIFY(QFileInfo(archivi + "Casa.zoq").isWritable());
        // The names of the archives and of the backups are the user's alone.
        for (const QString& cartella : {archivi, copie})
            QCOMPARE(int(QFileInfo(cartella).permissions() & 0x7777), 0x7700);
        QVERIFY(QFile::exists(programma + "/archivi/Casa.zoq"));  // the delivered copy stays
        QCOMPARE(Leggi("db_CreatedFoldersInDocuments"), QString("1"));
        QCOMPARE(Leggi("db_DirArcDefault"), archivi);
        QCOMPARE(Leggi("db_DirCopie"), copie);
        // Compared with an empty string, not with "<assente>": the key exists and holds nothing.
        QCOMPARE(Leggi("db_LastArc"), QString());
        QCOMPARE(c.Chiamate().size(), 0);  // no notice with NrAvvii 0

        const TManArcConfig& m = ManArcConfig();
        QCOMPARE(m.FileImpostazioni, programma + "/zoq.ini");
        QCOMPARE(m.Sezione, QString("ManArc"));
        QCOMPARE(m.db_DirArcDefault, archivi);
        QCOMPARE(m.DirCorrente, archivi);
        QCOMPARE(m.db_DirCopie, copie);
        QCOMPARE(m.db_Ext, QString(".zoq"));
        QCOMPARE(m.db_BackupExt, QString(".zoz"));
        QCOMPARE(m.db_master, QString("master.db"));
        QCOMPARE(m.HelpID, 56);
        QCOMPARE(m.Icon, QString("img/archivio.png"));
        QVERIFY(QFileInfo(CartellaProgramma() + m.Icon).isFile());  // the picture shipped
        QCOMPARE(m.db_OpenAuto, 0);
        // Exclusive opening, written into the user's settings.
        QVERIFY(m.db_Exclusive);
        QCOMPARE(Leggi("db_Exclusive"), QString("1"));
        QVERIFY(m.MostraGestioneArchivi);
        QCOMPARE(SezioneIni, QString("ManArc"));

        // Once done, never again.
        QDir(documenti + "Vobra Fintello").removeRecursively();
        InizializzaManArc(programma + "/zoq.ini", "ManArc");
        QVERIFY(!QFileInfo::exists(documenti + "Vobra Fintello"));
    }

    // A value already in the settings, the user's or the delivered file's,
    // is kept and nothing is written over it.
    void esclusivaGiaImpostata_data() {
        QTest::addColumn<QString>("dove");
        QTest::newRow("impostazioni dell'utente") << "utente";
        QTest::newRow("file delle impostazioni") << "file";
    }
    void esclusivaGiaImpostata() {
        QFETCH(QString, dove);
        Copione c;
        IniFile(programma + "/zoq.ini");
        IniSezione("ManArc");
        if (dove == "utente") {
            IniScrivi("db_Exclusive", "0");
        } else {
            QFile f(programma + "/zoq.ini");
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArray testo = f.readAll();
            f.close();
            // The new line goes straight under the header, so it belongs to ManArc. If the header
            // were not found, replace would change nothing and db_Exclusive would come out as 1,
            // as in primoAvvio.
            testo.replace("[ManArc]\n", "[ManArc]\ndb_Exclusive=0\n");
            Scrivi(programma + "/zoq.ini", testo);
        }
        InizializzaManArc(programma + "/zoq.ini", "ManArc");
        QVERIFY(!ManArcConfig().db_Exclusive);
        QCOMPARE(Leggi("db_Exclusive"), QString("0"));
        // Both sides are booleans. For "utente" the user's file must hold the key; for "file" it
        // must be absent or not mention it, which shows that the delivered 0 was read without
        // being copied there.
        QCOMPARE(QFile::exists(Alveare()) && Contenuto(Alveare()).contains("db_Exclusive"),
                 dove == "utente");
    }

    // NrAvvii is 6 here, while primoAvvio, at 0, sees no box. The answer is queued first because
    // the box opens inside InizializzaManArc.
    void avvertenzaDopoCinqueAvvii() {
        Copione c;
        IniFile(programma + "/zoq.ini");
        IniSezione("Application");
        IniScrivi("NrAvvii", "6");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        InizializzaManArc(programma + "/zoq.ini", "ManArc");
        const auto box = c.Ultima("MsgBox").Argomenti;
        QVERIFY(box["testo"].toString().startsWith(
            "Avvertenza!\r\n\r\nAl fine di garantire la conformità del programma"));
        QVERIFY(
            box["testo"].toString().contains("nella cartella '" + programma + "/archivi' sono"));
        QCOMPARE(box["titolo"].toString(), QString("Vobra Fintello 5"));
        QCOMPARE(box["icona"].toInt(), int(win::Icona::Informazione));
        // "Application" was selected before the call, so this holds only if InizializzaManArc ends
        // with ManArc selected.
        QCOMPARE(SezioneIni, QString("ManArc"));
    }

    void nessunoSpostamento_data() {
        QTest::addColumn<QString>("caso");
        QTest::newRow("cartella altrove") << "altrove";
        QTest::newRow("cartelle già create") << "create";
        QTest::newRow("Vobra Fintello esiste") << "esiste";
    }

    // Each row supplies one reason not to move. In "esiste" the outer folder is there from the
    // start, so the check looks for Archivi inside it. The path in altrove already ends in a slash
    // and comes back unchanged; the other two rows stay on the program's own archivi.
    void nessunoSpostamento() {
        QFETCH(QString, caso);
        Copione c;
        IniFile(programma + "/zoq.ini");
        IniSezione("ManArc");
        const QString altrove = NuovaCartella();
        if (caso == "altrove") IniScrivi("db_DirArcDefault", altrove);
        if (caso == "create") IniScrivi("db_CreatedFoldersInDocuments", "1");
        if (caso == "esiste") QDir().mkpath(documenti + "Vobra Fintello");
        InizializzaManArc(programma + "/zoq.ini", "ManArc");
        QVERIFY(!QFileInfo::exists(documenti + "Vobra Fintello/Archivi"));
        QCOMPARE(ManArcConfig().db_DirArcDefault,
                 caso == "altrove" ? altrove : programma + "/archivi/");
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void spostamentoFallitoRiprovato() {
        Copione c;
        {
            // The copies cannot be written: the move undoes itself.
            rlimit prima{};
            getrlimit(RLIMIT_FSIZE, &prima);
            // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored,
            // it lets the write fail with an error the program can handle.
            signal(SIGXFSZ, SIG_IGN);
            rlimit r = prima;
            // Only the soft limit goes down. The hard one keeps its value, so the process may
            // raise the soft one again without privileges.
            r.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &r);
            InizializzaManArc(programma + "/zoq.ini", "ManArc");
            setrlimit(RLIMIT_FSIZE, &prima);
        }
        QVERIFY(!QFileInfo::exists(documenti + "Vobra Fintello"));
        // The mark must be missing after a failed move, since its presence would stop the second
        // call below from trying again.
        QCOMPARE(Leggi("db_CreatedFoldersInDocuments"), QString("<assente>"));
        QCOMPARE(ManArcConfig().db_DirArcDefault, programma + "/archivi/");
        InizializzaManArc(programma + "/zoq.ini", "ManArc");
        QVERIFY(QFileInfo::exists(documenti + "Vobra Fintello/Archivi/Casa.zoq"));
        QCOMPARE(Leggi("db_CreatedFoldersInDocuments"), QString("1"));
    }

    void cartelleMancantiESalvataggio() {
        Copione c;
        IniFile(programma + "/zoq.ini");
        IniSezione("ManArc");
        const QString mancante = CartellaProva() + "non/ci/sono";
        IniScrivi("db_DirArcDefault", mancante);
        IniScrivi("db_DirCopie", mancante + "/copie");
        IniScrivi("db_OpenAuto", "2");
        IniScrivi("db_TimesDelayRepair", "4");
        IniScrivi("db_Exclusive", "1");
        InizializzaManArc(programma + "/zoq.ini", "ManArc");
        const TManArcConfig& m = ManArcConfig();
        QCOMPARE(m.db_DirArcDefault, mancante + "/");
        // The missing folder stays in db_DirArcDefault, with a slash added, and only DirCorrente
        // falls back. db_DirCopie holds the fallback itself, so saving cannot simply write that
        // field: the checks further down expect the configured mancante + "/copie/".
        QCOMPARE(m.DirCorrente, programma);
        QCOMPARE(m.db_DirCopie, programma);
        QCOMPARE(m.db_OpenAuto, 2);
        QCOMPARE(m.db_TimesDelayRepair, 4);
        QVERIFY(m.db_Exclusive);

        // Saving writes the five settings; this run's fallback is not stored.
        ManArcConfig().db_LastArc = "/x/Ultimo.zoq";
        ManArcConfig().db_OpenAuto = 0;
        // With another section selected, the values are found by Leggi, which reads ManArc, only
        // if SalvaManArcConfig selects its own section.
        IniSezione("Altra");
        SalvaManArcConfig();
        QCOMPARE(Leggi("db_DirCopie"), mancante + "/copie/");
        QCOMPARE(Leggi("db_DirArcDefault"), mancante + "/");
        QCOMPARE(Leggi("db_LastArc"), QString("/x/Ultimo.zoq"));
        QCOMPARE(Leggi("db_OpenAuto"), QString("0"));
        QCOMPARE(Leggi("db_DefaultArc"), QString(""));
    }

    // A row gives the answers typed in turn, the name returned and the messages shown in between.
    // After a refused name comes "", a cancel, which ends the questions with an empty result.
    void nomeNuovoArchivio_data() {
        QTest::addColumn<QStringList>("risposte");
        QTest::addColumn<QString>("atteso");
        QTest::addColumn<QStringList>("messaggi");
        const QString nonValido =
            "Nome dell'archivio non valido: può contenere solo lettere e numeri. L'estensione "
            "'.zoq' viene aggiunta automaticamente.";
        QTest::newRow("nome e blank")
            << QStringList{"Casa 2024"} << "Casa 2024.zoq" << QStringList{};
        QTest::newRow("con estensione")
            << QStringList{"  Casa 2024.zoq "} << "Casa 2024.zoq" << QStringList{};
        QTest::newRow("segni ammessi") << QStringList{"Conto (vecchio) [2]-a_b+c"}
                                       << "Conto (vecchio) [2]-a_b+c.zoq" << QStringList{};
        // The extension is taken off only in lower case. "Casa.ZOQ" keeps its dot, and a dot is
        // refused, as in "Conto 1.2".
        QTest::newRow("estensione maiuscola")
            << QStringList{"Casa.ZOQ", ""} << "" << QStringList{nonValido};
        QTest::newRow("lettere accentate")
            << QStringList{"Casa città"} << "Casa città.zoq" << QStringList{};
        // "è" sent as "e" and its combining accent: stored in one form.
        QTest::newRow("accento separato")
            << QStringList{QString::fromUtf8("Perche\u0300")} << "Perchè.zoq" << QStringList{};
        // Two path separators, a dot, a tab and a Greek letter. Accented Latin letters pass in the
        // rows above, so being a letter in some alphabet is not enough.
        for (const char* n : {"Casa/città", "Casa\\città", "Conto 1.2", "Conto\tX", "Ωmega"})
            QTest::newRow(n) << QStringList{QString::fromUtf8(n), ""} << ""
                             << QStringList{nonValido};
        // Nothing is left once the extension is off. That is an invalid name and gets the message,
        // unlike an empty answer, which cancels in silence.
        QTest::newRow("solo estensione") << QStringList{".zoq", ""} << "" << QStringList{nonValido};
        QTest::newRow("esistente")
            << QStringList{"Esiste", ""} << "" << QStringList{"Nome archivio già esistente!"};
        QTest::newRow("annullato") << QStringList{""} << "" << QStringList{};
    }

    void nomeNuovoArchivio() {
        QFETCH(QStringList, risposte);
        QFETCH(QString, atteso);
        QFETCH(QStringList, messaggi);
        Copione c;
        const QString cartella = NuovaCartella();
        Scrivi(cartella + "Esiste.zoq", "x");
        for (const QString& r : risposte) c.Rispondi("ChiediTesto", r);
        for (int i = 0; i < messaggi.size(); ++i) c.Rispondi("MsgBox", win::Pulsante::OK);
        QCOMPARE(ChiediNomeArchivio(cartella, "Nome del nuovo archivio", "Nuovo", ".zoq"), atteso);
        QStringList visti;
        for (const auto& m : c.Chiamate("MsgBox")) visti << m.Argomenti["testo"].toString();
        QCOMPARE(visti, messaggi);
        // A refused name is offered again as it was typed, to be corrected.
        const auto domande = c.Chiamate("ChiediTesto");
        for (qsizetype i = 0; i < domande.size(); ++i) {
            const auto& d = domande[i].Argomenti;
            QCOMPARE(d["domanda"].toString(), QString("Nome del nuovo archivio"));
            // For the answers {"Casa.ZOQ", ""} the first proposal is "Nuovo" and the second
            // "Casa.ZOQ". Blanks at the ends are not offered again.
            QCOMPARE(d["proposta"].toString(), i == 0 ? QString("Nuovo") : risposte[i - 1].trimmed());
            QCOMPARE(d["lunghezza"].toInt(), 30);
        }
        // Fewer questions or boxes than the row foresees would leave answers queued.
        QCOMPARE(c.RisposteRimaste(), 0);
    }
};

ZOQ_TEST(tst_ManArcConfig)
#include "tst_ManArcConfig.moc"
