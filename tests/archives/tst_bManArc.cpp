// Opening an archive: upkeep rows and compaction, access-code prompts,
// version checks, open errors and the recovery window.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTextBrowser>

#include "archives/ConfManArc.h"
#include "archives/ManArcConfig.h"
#include "archives/bManArc.h"
#include "archives/frmManarc.h"
#include "platform/help/cHtmlHelp.h"
#include "platform/jet/jet.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/finestre.h"
#include "tests/support/gestione.h"
#include "tests/support/guastiio.h"
#include "tests/support/interrotto.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Gathers the arguments that bManArc takes and may change, so a test can look at what came back in
// path, version and code as well as the result.
struct Apertura {
    bool esito = false;
    jet::DatabasePtr db;
    QString percorso;
    short versione = 0;
    QString codice;
};

Apertura Apri(ModoApertura modo, const QString& percorso, const QString& codice = {},
              bool estraneo = false, short versione = 0) {
    Apertura a;
    a.percorso = percorso;
    a.codice = codice;
    a.versione = versione;
    // The fields already hold the caller's values, and the opener writes over them where it finds
    // others, for example the code that was accepted in the end.
    a.esito = bManArc(modo, a.db, a.percorso, a.versione, a.codice, estraneo);
    return a;
}

// The clean close of the program: "OK" and the database closed.
void ChiudiBene(Apertura& a) {
    // Closing the database alone leaves the "NO" that the opening wrote, which the next opening
    // takes for a killed program. Tests that want a clean close must come through here; those that
    // call Close() alone play the killed program.
    auto rs = a.db->OpenRecordset("CFG", jet::dbOpenTable);
    rs->setIndex("1u");
    ConfWriteManArc(rs, "ChiusuraEseguita", "OK", 0);
    rs->Close();
    a.db->Close();
}

// A file with the archive extension that is no archive: its opening fails
// for a reason the opener does not know.
QString FileDiTesto() {
    // Each call uses a new folder, so the file has no journal or other companion beside it.
    const QString p = NuovaCartella() + "Testo.zoq";
    QFile t(p);
    if (t.open(QIODevice::WriteOnly)) t.write("non un archivio\n");
    return p;
}

}  // namespace

class tst_bManArc : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this before each test and each data row. Tests change ManArcConfig() without
    // putting it back and rely on this to start from known settings.
    void init() { ManArcDiProva(CartellaProva()); }

    void manutenzioneECompattazione() {
        Copione c;
        const QString p = ArchivioCon();
        // Compaction puts a new file in place of the old one, so a changed inode shows that it
        // took place and an unchanged one that it did not.
        const qint64 prima = Inode(p);
        Apertura a = Apri(ModoApertura::Percorso, p);
        QVERIFY(a.esito);
        QCOMPARE(a.percorso, p);
        QCOMPARE(a.versione, short(51));
        QCOMPARE(ManArcConfig().db_LastArc, p);
        // Closed without the "OK", so the "NO" checked below stays in the archive for the second
        // opening.
        a.db->Close();
        QCOMPARE(CfgDi(p, "Accessi").toInt(), 1);
        QCOMPARE(CfgDi(p, "TimesDelayRepair").toInt(), 1);
        QCOMPARE(CfgDi(p, "ChiusuraEseguita", "sVal").toString(), QString("NO"));
        QCOMPARE(CfgDi(p, "Accessi", "sVal").toString(), QString(""));
        QCOMPARE(Inode(p), prima);  // no compaction

        // After "NO" (the program was killed): exactly one compaction.
        Apertura b = Apri(ModoApertura::Percorso, p);
        QVERIFY(b.esito);
        b.db->Close();
        QVERIFY(Inode(p) != prima);
        QCOMPARE(CfgDi(p, "Accessi").toInt(), 2);
        // The count starts again at the compaction and this opening is its first, so it reads 1,
        // while Accessi goes on to 2.
        QCOMPARE(CfgDi(p, "TimesDelayRepair").toInt(), 1);
        QCOMPARE(c.Chiamate().size(), 0);  // silently
    }

    void compattazioneOgniTreAperture() {
        Copione c;
        // The compaction falls due when the count of openings would reach 3.
        ManArcConfig().db_TimesDelayRepair = 3;
        const QString p = ArchivioCon();
        QList<int> conti;
        QList<bool> compattate;
        for (int i = 0; i < 3; ++i) {
            const qint64 prima = Inode(p);
            Apertura a = Apri(ModoApertura::Percorso, p);
            QVERIFY(a.esito);
            // The clean close matters: after a "NO" the next opening would compact whatever the
            // count says, and the sequence below would prove nothing.
            ChiudiBene(a);
            conti << CfgDi(p, "TimesDelayRepair").toInt();
            compattate << (Inode(p) != prima);
        }
        // The first two openings count 1 and 2. The third is due, compacts and starts again from
        // 1; Accessi is not reset and reaches 3.
        QCOMPARE(conti, (QList<int>{1, 2, 1}));
        QCOMPARE(compattate, (QList<bool>{false, false, true}));
        QCOMPARE(CfgDi(p, "Accessi").toInt(), 3);

        // With 1 every open is due: one compaction, then the open ends.
        ManArcConfig().db_TimesDelayRepair = 1;
        // The previous round ended with a clean close, so only the count can cause this
        // compaction.
        const qint64 prima = Inode(p);
        Apertura a = Apri(ModoApertura::Percorso, p);
        QVERIFY(a.esito);
        a.db->Close();
        QVERIFY(Inode(p) != prima);
        // The count is 1 again, which equals the limit, yet the archive opens: the check is not
        // repeated after its own compaction.
        QCOMPARE(CfgDi(p, "TimesDelayRepair").toInt(), 1);
        QCOMPARE(CfgDi(p, "Accessi").toInt(), 4);
    }

    void codiciDAccesso() {
        Copione c;
        Finestre f;
        GestioneArchivi g;
        const QString p = ArchivioCon("Casa.zoq", "ABC");
        // Three wrong codes, then the archive manager (left).
        f.Codice("x");
        // Three codes but only two messages to answer: the empty code passed by Apri is refused
        // silently, "x" and "y" each bring a message, and after "z" the prompts end.
        f.Codice("y");
        f.Codice("z");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QString cartellaMostrata;
        // The folder label is copied while the manager is on screen, because the form may not
        // exist any more once the opening returns.
        g.Quando([&](frmManarc& m) {
            cartellaMostrata = m.panDir->text();
            m.cmdEsci->click();
        });
        Apertura a = Apri(ModoApertura::Percorso, p);
        QVERIFY(!a.esito);
        QCOMPARE(f.Nomi(), (QStringList{"frmManArcAskPwd", "frmManArcAskPwd", "frmManArcAskPwd"}));
        QCOMPARE(f.Viste()[0].Testi["lblDesc"].toString(),
                 QString("Digitare codice di accesso dell'archivio: Casa.zoq "));
        QCOMPARE(f.Viste()[0].Titolo, QString("Codice d'accesso"));
        QStringList operazioni;
        for (const auto& ch : c.Chiamate()) operazioni << ch.Operazione;
        // Only message boxes were asked for, two of them. An extra one would show up here as a
        // third entry.
        QCOMPARE(operazioni, (QStringList{"MsgBox", "MsgBox"}));
        QCOMPARE(c.Chiamate()[0].Argomenti["testo"].toString(), QString("Password errata!"));
        QCOMPARE(g.Viste, 1);
        QCOMPARE(cartellaMostrata, " " + CartellaProva());
        QCOMPARE(f.Rimaste(), 0);

        // Without the manager: False after the third wrong code.
        c.Azzera();
        ManArcConfig().MostraGestioneArchivi = false;
        f.Codice("x");
        f.Codice("y");
        f.Codice("z");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!Apri(ModoApertura::Percorso, p).esito);
        // Still the single showing from the first part: with the setting off the third wrong code
        // ends the opening.
        QCOMPARE(g.Viste, 1);

        // Typed codes are upper-cased; the first refusal asks without a message.
        c.Azzera();
        // The code given by the caller is refused first and then "abc" is typed, so both the
        // fallback to the prompt and the change to capitals are tried.
        f.Codice("abc");
        Apertura b = Apri(ModoApertura::Percorso, p, "SBAGLIATO");
        QVERIFY(b.esito);
        // The caller gets back the code that opened the archive, not the one it passed nor the
        // small letters that were typed.
        QCOMPARE(b.codice, QString("ABC"));
        QCOMPARE(c.Chiamate().size(), 0);
        b.db->Close();
        // Refused codes do not count as accesses: after seven wrong tries the archive records only
        // this opening.
        QCOMPARE(CfgDi(p, "Accessi", "nVal", "ABC").toInt(), 1);

        // The caller's right code opens without a prompt.
        Apertura d = Apri(ModoApertura::Percorso, p, "ABC");
        QVERIFY(d.esito);
        d.db->Close();
        // Three prompts, three more and one for "abc" make 7; the opening with the right code adds
        // none.
        QCOMPARE(f.Viste().size(), 7);
    }

    void codiceDiUnArchivioInChiaro() {
        // A code left from another archive does not stick to one without code.
        Copione c;
        const QString p = ArchivioCon();
        Apertura a = Apri(ModoApertura::Percorso, p, "VECCHIO");
        QVERIFY(a.esito);
        // The code is handed back empty, so the caller does not go on using "VECCHIO" for this
        // archive.
        QCOMPARE(a.codice, QString());
        a.db->Close();
    }

    void controlliDiVersione_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accettato");
        QTest::addColumn<QString>("riga");
        // The second line names the cause: a later version, or another program.
        const QString recente =
            "E' necessario utilizzare una revisione più recente del programma "
            "per poter accedere all'archivio.\r\n\r\n";
        const QString altro =
            "L'archivio è stato creato da un altro programma e non può essere aperto.\r\n\r\n";
        // The archive's version is one above the program's 51, so the message asks for a newer
        // program.
        QTest::newRow("52") << "UPDATE CFG SET nVal=52 WHERE dsc='DB_VERSION'" << false
                            << recente + "Database Vers.52/KTV - Application Vers. 51/KTV";
        // The marker is compared with regard to case, so 'ktv' is another program even though the
        // version matches.
        QTest::newRow("ktv") << "UPDATE CFG SET sVal='ktv' WHERE dsc='DB_APPLICATION'" << false
                             << altro + "Database Vers.51/ktv - Application Vers. 51/KTV";
        // A missing marker counts as an empty one: the message shows nothing after "51/".
        QTest::newRow("senza marcatore") << "DELETE FROM CFG WHERE dsc='DB_APPLICATION'" << false
                                         << altro + "Database Vers.51/ - Application Vers. 51/KTV";
        // An older version is accepted, and the caller gets 45 back and not the program's own 51.
        QTest::newRow("45") << "UPDATE CFG SET nVal=45 WHERE dsc='DB_VERSION'" << true << "";
    }

    void controlliDiVersione() {
        QFETCH(QString, sql);
        QFETCH(bool, accettato);
        QFETCH(QString, riga);
        Copione c;
        ManArcConfig().MostraGestioneArchivi = false;
        const QString p = ArchivioCon();
        EseguiSu(p, sql);
        const QByteArray prima = Contenuto(p);
        // An answer is prepared only where a message is expected.
        if (!accettato) c.Rispondi("MsgBox", win::Pulsante::OK);
        Apertura a = Apri(ModoApertura::Percorso, p);
        QCOMPARE(a.esito, accettato);
        if (accettato) {
            QCOMPARE(a.versione, short(45));
            a.db->Close();
            return;
        }
        const auto box = c.Ultima("MsgBox").Argomenti;
        QCOMPARE(box["testo"].toString(),
                 "Archivio " + p + " non compatibile con la versione richiesta.\r\n" + riga);
        QCOMPARE(box["titolo"].toString(), QString("Vobra Fintello 5"));
        QCOMPARE(box["icona"].toInt(), int(win::Icona::Nessuna));
        // A refused archive must not leave an open handle with the caller.
        QVERIFY(!a.db);
        // Equal to the last byte: the refusal comes before the upkeep rows are written.
        QCOMPARE(Contenuto(p), prima);
    }

    void archivioEstraneoEVersioneAssente() {
        Copione c;
        const QString p = ArchivioCon();
        // Without this row an ordinary opening has no version to check; the call below passes
        // estraneo as true.
        EseguiSu(p, "DELETE FROM CFG WHERE dsc='DB_VERSION'");
        const QByteArray prima = Contenuto(p);
        Apertura a = Apri(ModoApertura::Percorso, p, {}, true, 33);
        QVERIFY(a.esito);
        // With no version in the archive the caller's 33 stays as it was.
        QCOMPARE(a.versione, short(33));
        QCOMPARE(ManArcConfig().db_LastArc, p);
        a.db->Close();
        // For an archive opened this way nothing is written, neither the count of accesses nor the
        // closing mark, though it is still remembered as the last one opened.
        QCOMPARE(Contenuto(p), prima);
        QVERIFY(!CfgDi(p, "Accessi").isValid());
        QVERIFY(!CfgDi(p, "ChiusuraEseguita", "sVal").isValid());
    }

    void archivioInUso() {
        Copione c;
        const QString p = ArchivioCon();
        GestioneArchivi g;
        // The second argument asks for exclusive use. The handle has to live until the end of the
        // test, since the archive is in use only as long as it does.
        jet::DatabasePtr altro = jet::OpenDatabase(p, true);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        g.Esci();
        QVERIFY(!Apri(ModoApertura::Percorso, p).esito);
        QCOMPARE(c.Chiamate().size(), 1);
        QCOMPARE(c.Chiamate()[0].Argomenti["testo"].toString(),
                 QString("Impossibile aprire un archivio già in uso da parte di un altro "
                         "programma o utente!"));
        // After the message the opener does not give up at once but shows the manager, where
        // another archive could be chosen.
        QCOMPARE(g.Viste, 1);
    }

    // Yesterday's copy put back over the archive, the journal of today's
    // interrupted write still beside it: the opening tells both files and
    // opens the archive as it is, the journal kept under a name of its own.
    void giornaleDiUnAltroStato_data() {
        QTest::addColumn<QString>("codice");
        QTest::newRow("in chiaro") << QString();
        QTest::newRow("con codice") << QString("ABC");
    }
    void giornaleDiUnAltroStato() {
        QFETCH(QString, codice);
        Copione c;
        const QString p = ArchivioCon("Casa.zoq", codice);
        const QString ieri = p + ".ieri";
        QVERIFY(QFile::copy(p, ieri));
        // This completed write moves the archive on from the copy, so the journal left by the next
        // write starts from a state that the copy never had.
        EseguiSu(p, "INSERT INTO T_Note (dtA, nte) VALUES (1, 'oggi')", codice);
        StrumentoInterrotto(p, codice,
                            "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE "
                            "i < 300) INSERT INTO T_Note (dtA, nte) SELECT i, hex(randomblob(400)) "
                            "FROM n;");
        QVERIFY(QFile::exists(p + "-journal"));
        // The journal keeps its name beside the old copy, where an ordinary opening by SQLite
        // would look for it.
        QVERIFY(QFile::remove(p) && QFile::rename(ieri, p));
        const QByteArray prima = Contenuto(p);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Apertura a = Apri(ModoApertura::Percorso, p, codice);
        QVERIFY(a.esito);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString{"Accanto all'archivio " + p + " c'era il giornale " + p +
                         "-journal di una scrittura interrotta che non appartiene "
                         "all'archivio così com'è ora (per esempio perché al suo posto è "
                         "stata messa una copia dopo l'interruzione). Il giornale non è stato "
                         "applicato: l'archivio è rimasto com'era e il giornale è stato "
                         "conservato con il nome " +
                         p + "-journal.estraneo."});
        // The copy was taken before any note existed. A count of 0 shows that neither the note of
        // today nor pages from the journal got in.
        QCOMPARE(a.db->OpenRecordset("SELECT count(*) FROM T_Note", jet::dbOpenSnapshot)
                     ->Fields(0)
                     .Value()
                     .toInt(),
                 0);
        // Closed properly before the folder is listed, so that files belonging to an open database
        // are not among the names.
        ChiudiBene(a);
        QCOMPARE(FileDi(QFileInfo(p).path()),
                 (QStringList{"Casa.zoq", "Casa.zoq-journal.estraneo"}));
        QVERIFY(Contenuto(p) != prima);  // the opening's upkeep rows, written as ever
        QCOMPARE(Integrita(p, codice), QString("ok"));
    }

    // The earlier build killed in a write of rows in place: its journal
    // holds nothing that tells the state it began from. The opening asks,
    // naming both files, with No (Enter, Esc) on setting the journal aside:
    // then the archive opens as it is, the journal kept; Yes rolls it back.
    void giornaleIncerto_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("applica");
        QTest::newRow("messo da parte") << QString() << false;
        QTest::newRow("applicato") << QString() << true;
        QTest::newRow("applicato, con codice") << QString("ABC") << true;
    }
    void giornaleIncerto() {
        QFETCH(QString, codice);
        QFETCH(bool, applica);
        Copione c;
        const QString p = ArchivioCon("Casa.zoq", codice);
        // hex() writes capital letters, so all 300 notes start out in capitals, which the
        // interrupted change to small letters would undo.
        EseguiSu(p,
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                 "INSERT INTO T_Note (dtA, nte) SELECT i, hex(randomblob(400)) FROM n",
                 codice);
        StrumentoInterrotto(p, codice, "UPDATE T_Note SET nte = lower(nte);");
        const QByteArray prima = Contenuto(p);
        // The answer decides the outcome: Yes applies the journal, No sets it aside under the
        // longer name.
        c.Rispondi("MsgBox", applica ? win::Pulsante::Si : win::Pulsante::No);
        Apertura a = Apri(ModoApertura::Percorso, p, codice);
        QVERIFY(a.esito);
        QCOMPARE(c.Conta("MsgBox"), 1);
        const auto box = c.Ultima("MsgBox").Argomenti;
        // No must be the preset button, because applying a journal that does not belong would
        // spoil the archive.
        QCOMPARE(box["pulsanti"].toInt(), int(win::Pulsanti::SiNoPredefinitoNo));
        QCOMPARE(box["testo"].toString(),
                 QString{"Accanto all'archivio " + p + " c'è il giornale " + p +
                         "-journal di una scrittura interrotta, lasciato da un altro programma "
                         "o da una versione precedente, da cui non si può stabilire se "
                         "appartenga all'archivio così com'è ora. Se appartiene, applicarlo "
                         "completa l'archivio; se al posto dell'archivio è stata messa una "
                         "copia dopo l'interruzione, applicarlo lo rovinerebbe.\r\n\r\n"
                         "Applicare il giornale all'archivio? Rispondendo No l'archivio resta "
                         "com'è e il giornale viene conservato con il nome " +
                         p + "-journal.estraneo."});
        // GLOB tells capitals from small letters, which LIKE would not do. Each note has 800
        // random hex digits, so one without a letter from A to F is out of the question in
        // practice.
        const int maiuscole = a.db->OpenRecordset("SELECT count(*) FROM T_Note WHERE nte GLOB "
                                                  "'*[A-F]*'",
                                                  jet::dbOpenSnapshot)
                                  ->Fields(0)
                                  .Value()
                                  .toInt();
        ChiudiBene(a);
        if (applica) {
            // All 300 notes are in capitals again: the journal has taken back the part of the
            // change already written.
            QCOMPARE(maiuscole, 300);
            QCOMPARE(FileDi(QFileInfo(p).path()), QStringList{"Casa.zoq"});
            QCOMPARE(Integrita(p, codice), QString("ok"));
        } else {
            // Without the journal the file stays as the interrupted write left it, so neither the
            // number of capital notes nor the integrity is checked here.
            QCOMPARE(FileDi(QFileInfo(p).path()),
                     (QStringList{"Casa.zoq", "Casa.zoq-journal.estraneo"}));
            QVERIFY(Contenuto(p) != prima);  // the opening's upkeep rows, written as ever
        }
    }

    // Where the archive's journal goes lies no file: named as such, and the
    // manager again; nothing is touched.
    void giornaleCheNonEUnFile_data() {
        QTest::addColumn<QString>("cosa");
        QTest::newRow("cartella") << QString("una cartella");
        QTest::newRow("collegamento") << QString("un collegamento simbolico");
    }
    void giornaleCheNonEUnFile() {
        QFETCH(QString, cosa);
        Copione c;
        Finestre finestre;  // an unexpected recovery window fails the test
        const QString p = ArchivioCon();
        // Nothing exists under this name: the link made below points to no file, and a write
        // through it would create one.
        const QString altrove = NuovaCartella() + "giornale";
        if (cosa == "una cartella")
            QVERIFY(QDir().mkdir(p + "-journal"));
        else
            QVERIFY(QFile::link(altrove, p + "-journal"));
        const QByteArray prima = Contenuto(p);
        GestioneArchivi g;
        g.Esci();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!Apri(ModoApertura::Percorso, p).esito);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString{"L'archivio " + p + " non può essere aperto: dove va il suo giornale, " +
                         p + "-journal, c'è " + cosa +
                         " invece di un file. Spostare o rinominare ciò che ha quel nome e "
                         "riprovare."});
        QCOMPARE(g.Viste, 1);
        QCOMPARE(Contenuto(p), prima);
        // An opening that wrote its journal through the link would have made this file.
        QVERIFY(!QFile::exists(altrove));
    }

    // The archive's folder on a disk mounted read-only: told so, naming the
    // folder, without the recovery window; the manager again.
    void cartellaDiSolaLettura() {
        // The size is 16 MiB (16 << 20). The disk is separate from the other test folders, so
        // making it read-only touches nothing else.
        DiscoPieno disco(16 << 20);
        ZOQ_RICHIEDI_DISCO(disco);
        Copione c;
        Finestre finestre;
        const QString p = disco.Cartella() + "Casa.zoq";
        QVERIFY(QFile::copy(ArchivioCon(), p));
        // The archive's folder lies one level below the mount point, and the remount needs the
        // mount point itself; cleanPath resolves the "..".
        const QString radice = QDir::cleanPath(disco.Cartella() + "..");
        QCOMPARE(QProcess::execute("mount", {"-o", "remount,ro", radice}), 0);
        GestioneArchivi g;
        g.Esci();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        // The result is kept and the disk made writable again before any check, since a failed
        // check leaves the test at once and would leave the disk read-only.
        const bool aperto = Apri(ModoApertura::Percorso, p).esito;
        QProcess::execute("mount", {"-o", "remount,rw", radice});
        QVERIFY(!aperto);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString{"L'archivio " + p + " non può essere aperto: la cartella " +
                         QDir::cleanPath(disco.Cartella()) +
                         " si trova su un disco di sola lettura, e all'apertura nell'archivio si "
                         "registrano alcuni dati. Copiare l'archivio in una cartella scrivibile, "
                         "oppure rendere scrivibile il disco, e riprovare."});
        QCOMPARE(g.Viste, 1);
    }

    // The disk fails to read the archive: told as such with the file
    // named, no recovery window (no repair mends a disk), the manager again.
    void letturaFallita() {
        // Outside the faulty setting the test hands over to VerificaNelGuasto, and the part below
        // runs only where NelGuasto() holds. The class, function and file names are given as text,
        // so renaming any of them here means changing these strings too.
        if (!NelGuasto())
            return VerificaNelGuasto("tst_bManArc", "letturaFallita", "Illeggibile.zoq", "read");
        Copione c;
        Finestre finestre;  // an unexpected recovery window fails the test
        const QString p = ArchivioCon("Illeggibile.zoq");
        GestioneArchivi g;
        g.Esci();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!Apri(ModoApertura::Percorso, p).esito);
        QCOMPARE(c.Conta("MsgBox"), 1);
        const QString testo = c.Ultima("MsgBox").Argomenti["testo"].toString();
        // Only the part that names the file is checked, as the rest of the text may vary with the
        // failure.
        QVERIFY2(testo.contains("non è riuscito a leggere il file " + p), qPrintable(testo));
        QCOMPARE(g.Viste, 1);
    }

    void fileDiSolaLettura() {
        Copione c;
        Finestre f;
        const QString p = ArchivioCon();
        SolaLettura sl(p);
        if (!sl.Riuscito()) QSKIP("the file cannot be made read-only here");
        // With the manager off the opening ends after the error window, and the test has no
        // manager to answer.
        ManArcConfig().MostraGestioneArchivi = false;
        // Help does not close the window, so it can be pressed first and the exit button after it,
        // in one showing.
        f.Quando("frmMsgBoxHelp", [](QWidget* w) {
            w->findChild<QAbstractButton*>("cmdAiuto")->click();
            w->findChild<QAbstractButton*>("cmdEsci")->click();
        });
        QVERIFY(!Apri(ModoApertura::Percorso, p).esito);
        QCOMPARE(f.Nomi(), QStringList{"frmMsgBoxHelp"});
        QCOMPARE(f.Viste()[0].Titolo, QString("Errore 3051"));
        QCOMPARE(
            f.Viste()[0].Testi["lblMessaggio"].toString(),
            QString("Errore 3051: impossibile accedere all'archivio in modalità 'scrittura'."));
        QCOMPARE(f.Viste()[0].Argomento.toInt(), 1116);
        QVERIFY(GuidaHtml().Browser());
        QVERIFY(GuidaHtml().Browser()->source().toString().endsWith("1116.html"));
        // The help window stays open after the error window has gone; closing it keeps it from
        // lingering into the tests that follow.
        GuidaHtml().Finestra()->close();
    }

    void fileDiTestoERecupero() {
        Copione c;
        Finestre f;
        const QString p = FileDiTesto();
        // Recovery tried: the repair fails and is reported, not praised.
        f.Quando("frmManArcRecupero",
                 [](QWidget* w) { w->findChild<QAbstractButton*>("cmdRecupero")->click(); });
        // The answer is for the message about the failed repair. The recovery window appears only
        // once, so this failure does not bring it up again.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!Apri(ModoApertura::Percorso, p).esito);
        QCOMPARE(f.Nomi(), QStringList{"frmManArcRecupero"});
        const FinestraVista& v = f.Viste()[0];
        QCOMPARE(v.Titolo, QString("Recupero archivio"));
        QVERIFY(v.Testi["lblDsc"].toString().startsWith("Errore nr.3343:"));
        QVERIFY(v.Testi["lblDsc"].toString().endsWith(" durante apertura " + p));
        QCOMPARE(v.Testi["lblio"].toString(), p);
        QVERIFY(v.Testi["lblCons"].toString().startsWith(
            "A causa di un problema esterno non è possibile leggere un file di archivio. Per "
            "recuperare il file, seguire le seguenti procedure:\n 1 - Premere"));
        QCOMPARE(v.Argomento.toInt(), 1000);
        const auto box = c.Ultima("MsgBox").Argomenti;
        QVERIFY(box["testo"].toString().contains("Codice errore: 3343"));
        // The message names the recovery button's procedure, which shows that the error came from
        // the repair and not from the first attempt to open.
        QVERIFY(box["testo"].toString().endsWith("Procedura: frmManArcRecupero!cmdRecupero"));
        QCOMPARE(c.Conta("MsgBox"), 1);

        // Leaving with "Uscita dal programma".
        c.Azzera();
        f.Quando("frmManArcRecupero",
                 [](QWidget* w) { w->findChild<QAbstractButton*>("cmdUscita")->click(); });
        QVERIFY(!Apri(ModoApertura::Percorso, p).esito);
        // Leaving at once tries no repair, so there is no failure to report.
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void finestraDiRecuperoLeggibile() {
        // The advice, set when the window shows, gets the room its lines
        // need: no line of the description over it, steps 3 and 4 in view.
        Copione c;
        Finestre f;
        const QString p = FileDiTesto();
        QRect dsc, cons;
        int serve = 0;
        // Sizes are taken while the window is shown, since the advice and its room are set only
        // then, and kept outside because the window may be gone after the click.
        f.Quando("frmManArcRecupero", [&](QWidget* w) {
            auto* lblDsc = w->findChild<QLabel*>("lblDsc");
            auto* lblCons = w->findChild<QLabel*>("lblCons");
            dsc = lblDsc->geometry();
            cons = lblCons->geometry();
            // The height that the wrapped text needs at the label's present width; a label lower
            // than this would cut off the last steps.
            serve = lblCons->heightForWidth(lblCons->width());
            w->findChild<QAbstractButton*>("cmdUscita")->click();
        });
        QVERIFY(!Apri(ModoApertura::Percorso, p).esito);
        QCOMPARE(f.Nomi(), QStringList{"frmManArcRecupero"});
        // bottom() is the last row of pixels inside the rectangle, so a strict comparison lets the
        // labels touch but not overlap.
        QVERIFY(dsc.bottom() < cons.top());
        QVERIFY2(cons.height() >= serve,
                 qPrintable(QString("%1 < %2").arg(cons.height()).arg(serve)));
    }

    void riparazioneAllAperturaDopoChiusuraNonPulita() {
        // Killed last time, with an index page lost since: the opening's
        // repair makes it anew from its tables and the archive opens.
        Copione c;
        const QString p = ArchivioPieno();
        // Written by hand to play a program that was killed: this mark is what makes the next
        // opening repair the archive.
        EseguiSu(p, "INSERT INTO CFG (dsc, sVal, nVal) VALUES ('ChiusuraEseguita', 'NO', 0)");
        // Only the index on the dates loses its root page. The rows themselves are untouched, so
        // the index can be built from them again.
        AzzeraPagina(p, PaginaRadice(p, "T_Mov__x_dtA"));
        Apertura a = Apri(ModoApertura::Percorso, p);
        QVERIFY(a.esito);
        a.db->Close();
        // No row was lost, so the repair asks nothing and reports nothing.
        QCOMPARE(c.Chiamate().size(), 0);
        QCOMPARE(ValoreDi(p, "PRAGMA integrity_check").toString(), QString("ok"));
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Mov").toInt(), 2000);
        // The repair starts the count again just as an ordinary compaction does, and the opening
        // then counts as 1.
        QCOMPARE(CfgDi(p, "TimesDelayRepair").toInt(), 1);
        QCOMPARE(CfgDi(p, "Accessi").toInt(), 1);
        QCOMPARE(CfgDi(p, "ChiusuraEseguita", "sVal").toString(), QString("NO"));
    }

    void riparazioneFallitaAllAperturaOffreIlRecupero() {
        // The transactions' own pages lost: the opening's repair cannot mend,
        // the recovery window is offered, nothing is written into the
        // archive, and the next opening tries the repair again.
        Copione c;
        Finestre f;
        const QString p = ArchivioPieno();
        EseguiSu(p, "INSERT INTO CFG (dsc, sVal, nVal) VALUES ('ChiusuraEseguita', 'NO', 0)");
        // This time the root page of the table itself goes, and without it the rows cannot be
        // reached, so there is nothing to rebuild them from.
        AzzeraPagina(p, PaginaRadice(p, "T_Mov"));
        const QByteArray prima = Contenuto(p);
        // The second round must end like the first: the "NO" is still in the archive and so the
        // repair is tried again.
        for (int volta = 0; volta < 2; ++volta) {
            f.Quando("frmManArcRecupero",
                     [](QWidget* w) { w->findChild<QAbstractButton*>("cmdUscita")->click(); });
            QVERIFY(!Apri(ModoApertura::Percorso, p).esito);
            QCOMPARE(c.Chiamate().size(), 0);
            // The failed repair may not leave any trace in the archive, not even the count of
            // accesses.
            QCOMPARE(Contenuto(p), prima);
        }
        QCOMPARE(f.Nomi(), (QStringList{"frmManArcRecupero", "frmManArcRecupero"}));
        const QString dsc = f.Viste()[0].Testi["lblDsc"].toString();
        QVERIFY2(dsc.startsWith("Errore nr.3049:L'archivio è danneggiato: non è possibile "
                                "leggere i movimenti (T_Mov)."),
                 qPrintable(dsc));
        QVERIFY(dsc.endsWith(" durante apertura " + p));
        QCOMPARE(f.Viste()[0].Testi["lblio"].toString(), p);
    }

    void riparazioneAllAperturaChiedePrimaDiPerdereRighe() {
        // Killed last time, and a page of the transactions hides a row since:
        // the opening's repair asks before the row is gone. No: the archive
        // is not opened, the recovery window says why, and the file is as it
        // was. Yes: it opens without the row, the damaged file kept beside.
        Copione c;
        Finestre f;
        const QString p = ArchivioPieno();
        EseguiSu(p, "INSERT INTO CFG (dsc, sVal, nVal) VALUES ('ChiusuraEseguita', 'NO', 0)");
        // The leaf page that holds movement 1050 loses one cell, so one row is out of reach while
        // the other 1999 can still be read.
        UnaCellaInMeno(p, FogliaCon(p, "T_Mov", 1050));
        const QByteArray prima = Contenuto(p);
        const QString righe =
            "L'archivio è danneggiato: la riparazione non può recuperare 1 riga dei movimenti "
            "(T_Mov): MovID 1050 del 29/05/2024.";

        c.Rispondi("MsgBox", win::Pulsante::No);
        f.Quando("frmManArcRecupero",
                 [](QWidget* w) { w->findChild<QAbstractButton*>("cmdUscita")->click(); });
        QVERIFY(!Apri(ModoApertura::Percorso, p).esito);
        QCOMPARE(c.Conta("MsgBox"), 1);
        // The question opens with the exact loss, down to the number and date of the movement, so
        // the user can judge before answering.
        QVERIFY(c.Ultima("MsgBox").Argomenti["testo"].toString().startsWith(righe + "\r\n"));
        QCOMPARE(f.Nomi(), QStringList{"frmManArcRecupero"});
        // chopped(1) takes away the full stop of the first sentence, and the text added after it
        // begins with one.
        QCOMPARE(f.Viste()[0].Testi["lblDsc"].toString(),
                 "Errore nr.3049:" + righe.chopped(1) +
                     ". La riparazione non è stata eseguita e l'archivio è stato lasciato "
                     "com'era. durante apertura " +
                     p);
        QCOMPARE(Contenuto(p), prima);

        c.Azzera();
        c.Rispondi("MsgBox", win::Pulsante::Si);
        Apertura a = Apri(ModoApertura::Percorso, p);
        QVERIFY(a.esito);
        a.db->Close();
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(ValoreDi(p, "PRAGMA integrity_check").toString(), QString("ok"));
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Mov").toInt(), 1999);
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Mov WHERE MovID=1050").toInt(), 0);
        // The file kept beside the archive is the damaged one byte for byte, so the lost row could
        // still be looked for in it.
        QCOMPARE(Contenuto(p + ".danneggiato"), prima);
        // The repaired archive went through the usual upkeep: this opening is the first of a new
        // count, and the mark is "NO" because Close() alone does not write the "OK".
        QCOMPARE(CfgDi(p, "TimesDelayRepair").toInt(), 1);
        QCOMPARE(CfgDi(p, "ChiusuraEseguita", "sVal").toString(), QString("NO"));
    }

    void ultimoArchivioSparito() {
        Copione c;
        const QString p = ArchivioCon();
        // The archive is made and then deleted, so the remembered path is a plausible one that
        // leads nowhere.
        QFile::remove(p);
        ManArcConfig().db_OpenAuto = 1;
        ManArcConfig().db_LastArc = p;
        const QString altro = ArchivioCon("Altro.zoq");
        GestioneArchivi g;
        g.Apri(altro);
        // In this mode the path comes from db_LastArc and the one passed is not used; as that file
        // is gone, the choice in the manager decides.
        Apertura a = Apri(ModoApertura::Automatica, "ignorato");
        QVERIFY(a.esito);
        // The caller gets the path chosen in the manager, neither "ignorato" nor the remembered
        // one.
        QCOMPARE(a.percorso, altro);
        QCOMPARE(g.Viste, 1);  // the archive manager, no message
        QCOMPARE(c.Chiamate().size(), 0);
        a.db->Close();

        // Mode 1 always asks.
        g.Esci();
        // The path passed is that of a good archive, and still the manager comes up; leaving it
        // makes the opening fail.
        QVERIFY(!Apri(ModoApertura::Gestione, altro).esito);
        QCOMPARE(g.Viste, 2);
    }
};

ZOQ_TEST(tst_bManArc)
#include "tst_bManArc.moc"
