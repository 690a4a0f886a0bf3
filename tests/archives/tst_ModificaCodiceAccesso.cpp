// Setting, changing and removing the access code of the open archive.
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>

#include "archives/ModificaCodiceAccesso.h"
#include "archives/bManArc.h"
#include "platform/jet/jet.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modUtilKTV.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/finestre.h"
#include "tests/support/registro.h"
#include "tests/support/vfsguasto.h"

using namespace zoqtest;

namespace {

const QString kAvvertenza =
    "Ora sarà richiesto di inserire per due volte il nuovo codice d'accesso (rappresentato da una "
    "sequenza di asterischi per motivi di sicurezza). Se alla prima richiesta si inserisce un "
    "codice vuoto, si disabilita il controllo di ingresso.\r\rATTENZIONE: SE SI DIMENTICA IL "
    "CODICE D'ACCESSO IL CORRENTE ARCHIVIO DIVENTA INUTILIZZABILE! VUOI VERAMENTE MODIFICARLO?";

// The fields of DatiArchivio() go in as they stand, so the tests read the outcome back from its
// CodiceAccesso.
void Modifica() {
    TDatiArchivio& d = DatiArchivio();
    ModificaCodiceAccesso(d.DbArchivio, d.NomeArchivio, d.CodiceAccesso);
}

// Texts in the order the boxes appeared, so comparing the list also checks their sequence.
QStringList Testi(const Copione& c) {
    QStringList r;
    for (const auto& m : c.Chiamate("MsgBox")) r << m.Argomenti["testo"].toString();
    return r;
}

// The files of a folder but the journals an exclusive connection leaves
// beside its archive, cleared.
QStringList SenzaGiornali(QStringList file) {
    file.removeIf([](const QString& n) { return n.endsWith("-journal"); });
    return file;
}

// The mask 07777 drops the file type and keeps the permission bits. st starts zeroed, so a failed
// stat gives 0, which cannot match the 0640 expected.
int Modo(const QString& p) {
    struct stat st {};
    ::stat(QFile::encodeName(p).constData(), &st);
    return int(st.st_mode & 07777);
}

}  // namespace

// A test queues its answers first, boxes in Copione and typed codes in Finestre, because
// Modifica() opens its windows and returns only when they are done. It then compares the messages,
// the code in DatiArchivio() and the file on disk. The sequence is the current code, if there is
// one, then the warning, then the new code twice, or once if it is empty.
class tst_ModificaCodiceAccesso : public QObject {
    Q_OBJECT
private slots:
    void init() { ManArcDiProva(CartellaProva()); }

    void nuovoCodiceCifraIlFile() {
        const QString p = ArchivioCon("Casa.zoq");
        ::chmod(QFile::encodeName(p).constData(), 0640);
        ArchivioAperto a(p);
        TDatiArchivio& d = DatiArchivio();
        Copione c;
        Finestre f;
        for (const char* n : {"Uno", "Due", "Tre"})
            a.db().Execute("INSERT INTO T_Soggetti (Desc) VALUES (?)", {QString(n)});
        // The two recordsets are left at different points, the snapshot on "Uno" and the dynaset
        // on "Due", so that the change of code falls in the middle of both walks.
        auto soggetti = a.db().OpenRecordset("SELECT Desc FROM T_Soggetti ORDER BY SoggettoID",
                                             jet::dbOpenSnapshot);
        auto dinamico = a.db().OpenRecordset("SELECT * FROM T_Soggetti ORDER BY SoggettoID",
                                             jet::dbOpenDynaset);
        dinamico->MoveNext();
        c.Rispondi("MsgBox", win::Pulsante::Si);
        // The two entries differ only in case and still match; the code is kept as "ABC".
        f.Codice("abc");
        f.Codice("ABC");
        Modifica();
        // Two windows only: an archive without a code is not asked for its current one.
        QCOMPARE(f.Nomi().size(), 2);
        // Recordsets in the middle of a walk go on; the file stays locked.
        soggetti->MoveNext();
        QCOMPARE(soggetti->Fields(0).Value().toString(), QString("Due"));
        // This edits "Due", the row reached before the change, and the next MoveNext must land on
        // "Tre". The position has therefore survived along with the connection.
        dinamico->Edit();
        dinamico->Fields("Desc") = "Duetto";
        dinamico->Update();
        dinamico->MoveNext();
        QCOMPARE(dinamico->Fields("Desc").Value().toString(), QString("Tre"));
        long bloccato = 0;
        try {
            // The code given is the right one, so the refusal comes from the lock and not from the
            // password. If the open succeeded, bloccato would stay 0 and the comparison would
            // fail.
            jet::OpenDatabase(p, false, false, ";pwd=ABC");
        } catch (const Errore& e) {
            bloccato = e.Number;
        }
        QCOMPARE(bloccato, 3045L);
        QCOMPARE(f.Viste()[0].Testi["lblDesc"].toString(),
                 QString("Digitare il nuovo codice d'accesso dell'archivio Casa.zoq"));
        QCOMPARE(f.Viste()[1].Testi["lblDesc"].toString(),
                 QString("Ridigitare il codice per confermare"));
        QCOMPARE(Testi(c), QStringList{kAvvertenza});
        QCOMPARE(c.Ultima("MsgBox").Argomenti["pulsanti"].toInt(), int(win::Pulsanti::SiNo));
        QCOMPARE(d.CodiceAccesso, QString("ABC"));
        QVERIFY(!InChiaro(p));
        // The archive is written anew under its new code, and a new file would normally get
        // default permissions. The 0640 set at the start has to be carried over.
        QCOMPARE(Modo(p), 0640);

        // The recordsets opened before go on reading and writing.
        d.rsRisorse->AddNew();
        d.rsRisorse->Fields("Desc") = "Cassa";
        d.rsRisorse->Fields("Tipo") = 0;
        d.rsRisorse->Fields("ValutaID") = 1;
        d.rsRisorse->Update();
        QVERIFY(TrovaID(d.rsRisorse, 1));
        d.rsCFG->Seek("=", "DB_VERSION");
        QVERIFY(!d.rsCFG->NoMatch());
        QCOMPARE(d.rsCFG->Fields("nVal").Value().toInt(), 51);
        d.rsValute->MoveFirst();
        QVERIFY(!d.rsValute->Eof());
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Risorse").toInt(), 1);
        // The archive has to be closed here: while it is open, another open fails with 3045, as
        // above, and the missing code would not be what is tested.
        d.DbArchivio->Close();

        // The next open needs the code.
        long numero = 0;
        try {
            jet::OpenDatabase(p);
        } catch (const Errore& e) {
            numero = e.Number;
        }
        QCOMPARE(numero, 3031L);
        // Typed in lower case; bManArc hands back "ABC", the form in which the code was stored.
        f.Codice("abc");
        jet::DatabasePtr db;
        QString percorso = p, codice;
        short versione = 0;
        QVERIFY(bManArc(ModoApertura::Percorso, db, percorso, versione, codice, false));
        QCOMPARE(codice, QString("ABC"));
        QCOMPARE(f.Viste().last().Testi["lblDesc"].toString(),
                 QString("Digitare codice di accesso dell'archivio: Casa.zoq "));
        // The one row was added through rsRisorse after the change, so finding it here shows that
        // the old recordsets wrote into the file now on disk.
        QCOMPARE(db->OpenRecordset("SELECT count(*) FROM T_Risorse", jet::dbOpenSnapshot)
                     ->Fields(0)
                     .Value()
                     .toInt(),
                 1);
        db->Close();
    }

    // The archive first gets the code ABC, and its bytes are kept for comparison. Each case then
    // stops the change at a different step, and none may alter the code or a single byte of the
    // file.
    void rifiutiEChiusure() {
        const QString p = ArchivioCon("Casa.zoq");
        ArchivioAperto a(p);
        TDatiArchivio& d = DatiArchivio();
        Copione c;
        Finestre f;
        c.Rispondi("MsgBox", win::Pulsante::Si);
        f.Codice("abc");
        f.Codice("abc");
        Modifica();
        const QByteArray cifrato = Contenuto(p);
        QCOMPARE(d.CodiceAccesso, QString("ABC"));

        const QString errato = "Codice d'accesso errato!";
        const QString diversi = "I due codici non coincidono: codice d'accesso non modificato!";
        const auto ok = [&] { c.Rispondi("MsgBox", win::Pulsante::OK); };
        const auto avvertenza = [&](win::Pulsante p) { c.Rispondi("MsgBox", p); };
        // prepara queues the input of one case and messaggi lists the boxes it must show. The
        // lambdas capture by reference, so they must run while c and f exist.
        struct Caso {
            const char* nome;
            std::function<void()> prepara;
            QStringList messaggi;
        };
        const QVector<Caso> casi = {
            {"attuale sbagliato",
             [&] {
                 f.Codice("xyz");
                 ok();
             },
             {errato}},
            {"attuale chiuso",
             [&] {
                 // Closing the window for the current code counts as a wrong code, with the same
                 // message.
                 f.Chiudi("frmManArcAskPwd");
                 ok();
             },
             {errato}},
            {"no all'avvertenza",
             [&] {
                 f.Codice("abc");
                 avvertenza(win::Pulsante::No);
             },
             {kAvvertenza}},
            {"conferma diversa",
             [&] {
                 f.Codice("abc");
                 avvertenza(win::Pulsante::Si);
                 f.Codice("nuovo");
                 f.Codice("nuova");
                 ok();
             },
             {kAvvertenza, diversi}},
            {"conferma chiusa",
             [&] {
                 f.Codice("abc");
                 avvertenza(win::Pulsante::Si);
                 f.Codice("nuovo");
                 // Closing the confirmation is treated as a code that does not match.
                 f.Chiudi("frmManArcAskPwd");
                 ok();
             },
             {kAvvertenza, diversi}},
            {"nuovo codice chiuso",
             [&] {
                 f.Codice("abc");
                 avvertenza(win::Pulsante::Si);
                 // Closing the window for the new code gives up without a further message. It must
                 // not pass for an empty code, which would remove the protection, as codiceTolto
                 // shows.
                 f.Chiudi("frmManArcAskPwd");
             },
             {kAvvertenza}},
        };
        for (const Caso& caso : casi) {
            // Clears the boxes recorded so far, so that Testi(c) holds those of this case alone.
            c.Azzera();
            caso.prepara();
            Modifica();
            QVERIFY2(Testi(c) == caso.messaggi, caso.nome);
            // An answer left over means that a window foreseen by the case did not open.
            QVERIFY2(c.RisposteRimaste() == 0, caso.nome);
            QVERIFY2(f.Rimaste() == 0, caso.nome);
            QVERIFY2(d.CodiceAccesso == "ABC", caso.nome);
            QVERIFY2(Contenuto(p) == cifrato, caso.nome);
        }
    }

    void codiceTolto() {
        const QString p = ArchivioCon("Casa.zoq");
        ArchivioAperto a(p);
        TDatiArchivio& d = DatiArchivio();
        Copione c;
        Finestre f;
        c.Rispondi("MsgBox", win::Pulsante::Si);
        // The code holds an apostrophe and a semicolon, the first a quote in SQL and the second
        // the separator in a string such as ";pwd=ABC". Neither may cut the code short.
        f.Codice("a';b");
        f.Codice("A';B");
        Modifica();
        QCOMPARE(d.CodiceAccesso, QString("A';B"));
        QVERIFY(!InChiaro(p));

        // An empty code confirmed removes it; the message comes after.
        c.Azzera();
        f.Codice("a';b");
        c.Rispondi("MsgBox", win::Pulsante::Si);
        // One empty entry is enough: no confirmation window follows, and the next answer is for
        // the message.
        f.Codice("");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Modifica();
        QCOMPARE(Testi(c), (QStringList{kAvvertenza, "Codice d'accesso disabilitato!"}));
        // f is not cleared between the two changes, so indexes 0 and 1 are the windows of the
        // first and 2 is the question for the current code.
        QCOMPARE(
            f.Viste()[2].Testi["lblDesc"].toString(),
            QString("Digitare il codice di accesso attualmente in uso per l'archivio Casa.zoq"));
        QCOMPARE(d.CodiceAccesso, QString());
        QVERIFY(InChiaro(p));
        // The connection opened before both changes still reads the file, now in clear.
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Valute").toInt(), 1);
    }

    // The archive written anew under its new code needs room beside it: a
    // full disk is told in words that name the archive, which keeps its old
    // code and its rows.
    void discoPienoNominato() {
        DiscoPieno disco;
        ZOQ_RICHIEDI_DISCO(disco);
        const QString p = disco.Cartella() + "Casa.zoq";
        QVERIFY(QFile::copy(ArchivioPieno(), p));
        ArchivioAperto a(p);
        TDatiArchivio& d = DatiArchivio();
        // Taken before the change, so that the comparison at the end covers the whole file and not
        // just its rows.
        const QByteArray prima = Contenuto(p);
        disco.Riempi(16 * 1024);
        Copione c;
        Finestre f;
        // Yes to the warning, and the second answer below closes the report: the failure comes
        // only after both codes were typed.
        c.Rispondi("MsgBox", win::Pulsante::Si);
        f.Codice("abc");
        f.Codice("ABC");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Modifica();
        QCOMPARE(Testi(c).last(),
                 "Disco pieno: non c'è spazio per scrivere il file " + p +
                     ". Liberare spazio sul disco e riprovare.\r\rCodice errore: 3026\r"
                     "Procedura: ModificaCodiceAccesso!ModificaCodiceAccesso");
        QCOMPARE(d.CodiceAccesso, QString());
        QVERIFY(Contenuto(p) == prima);
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Mov").toInt(), 2000);
        // A half-written copy left beside the archive would show up in this list.
        QCOMPARE(FileDi(disco.Cartella()), QStringList{"Casa.zoq"});
    }

    // A disk that fills while the archive is written anew under the new
    // code: told at once, the archive as it was with its old code, nothing
    // left beside it, still written to; with room the change goes through.
    void discoPieno_data() {
        QTest::addColumn<QString>("vecchio");
        QTest::addColumn<QString>("nuovo");
        QTest::newRow("codice dato") << QString() << QString("ABC");
        QTest::newRow("codice cambiato") << QString("ABC") << QString("XYZ");
        QTest::newRow("codice tolto") << QString("ABC") << QString();
    }
    void discoPieno() {
        QFETCH(QString, vecchio);
        QFETCH(QString, nuovo);
        VfsGuasto disco;
        const QString p = ArchivioPieno();
        const QString cartella = QFileInfo(p).absolutePath();
        TDatiArchivio& d = DatiArchivio();
        Copione c;
        Finestre f;
        // The change as typed: the current code, Yes to the warning, the new
        // one twice; the boxes that follow answered.
        const auto cambia = [&](const QString& da, const QString& a, int avvisi) {
            // The queue follows the windows. For "codice tolto" it is "ABC", Yes, one empty code
            // and then OK; for "codice dato" there is no current code, and "ABC" goes in twice.
            if (!da.isEmpty()) f.Codice(da);
            c.Rispondi("MsgBox", win::Pulsante::Si);
            f.Codice(a);
            if (!a.isEmpty()) f.Codice(a);
            for (int i = 0; i < avvisi; ++i) c.Rispondi("MsgBox", win::Pulsante::OK);
            Modifica();
        };
        {
            ArchivioAperto a(p);
            // Two of the rows need an archive that already has a code. It is set before any limit
            // applies, and the boxes it caused are cleared next.
            if (!vecchio.isEmpty()) cambia("", vecchio, 0);
            c.Azzera();
            const QStringList file = FileDi(cartella);
            const QByteArray prima = Contenuto(p);

            disco.Concedi(64 * 1024);
            cambia(vecchio, nuovo, 1);
            // Shows that a write really was refused; otherwise the change could have stopped for
            // another reason.
            QVERIFY(disco.Rifiuti() > 0);
            // The report names the full disk and the archive.
            const QStringList testi = Testi(c);
            QCOMPARE(testi.size(), 2);
            QCOMPARE(testi[0], kAvvertenza);
            QCOMPARE(testi[1],
                     RapportoDiscoPienoDi(p, "ModificaCodiceAccesso!ModificaCodiceAccesso"));
            QCOMPARE(d.CodiceAccesso, vecchio);
            QCOMPARE(FileDi(cartella), file);
            QVERIFY(Contenuto(p) == prima);
            disco.SenzaLimiti();
            NessunaScritturaAperta();
            // Written on the connection that has just been through the failure. The row is looked
            // for at the end, after the second change, so it must also survive the rewriting.
            a.db().Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Dopo')");

            c.Azzera();
            // Only removal ends with a message of its own, so there is one more box to answer and
            // the count below is 2 instead of 1.
            cambia(vecchio, nuovo, nuovo.isEmpty() ? 1 : 0);
            QCOMPARE(Testi(c).size(), nuovo.isEmpty() ? 2 : 1);
            QCOMPARE(d.CodiceAccesso, nuovo);
            QCOMPARE(FileDi(cartella), file);
        }
        // The block above has ended, so the file is opened afresh with the new code and read from
        // disk, not through the old connection.
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Soggetti WHERE Desc='Dopo'", nuovo).toInt(),
                 1);
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Mov", nuovo).toInt(), 2000);
        QCOMPARE(ValoreDi(p, "PRAGMA integrity_check", nuovo).toString(), "ok");
        QCOMPARE(InChiaro(p), nuovo.isEmpty());
    }

    // Another program has renamed its own archive over the path (as a sync
    // client does), moved the archive to another folder or deleted it: no
    // code is asked, the moved archive's message is told, and nothing is
    // written at the path. Put back, the code changes.
    void archivioSpostato_data() {
        QTest::addColumn<QString>("come");
        QTest::newRow("un altro file rinominato sopra") << "sopra";
        QTest::newRow("spostato in un'altra cartella") << "spostato";
        QTest::newRow("eliminato") << "eliminato";
    }
    void archivioSpostato() {
        QFETCH(QString, come);
        const QString p = ArchivioCon("Casa.zoq");
        const QString cartella = QFileInfo(p).absolutePath();
        const QString altrove = NuovaCartella() + "Casa.zoq";
        const QString altro = cartella + "/.sincronizzato.zoq";
        QVERIFY(QFile::copy(CartellaProgramma() + "master.db", altro));
        // The extra row makes the other file differ from the archive under test, so a write to the
        // wrong one would be noticed.
        EseguiSu(altro, "INSERT INTO T_Soggetti (Desc) VALUES ('Altrui')");
        const QByteArray altrui = Contenuto(altro);
        // Opened before the files are moved: on Unix an open file follows its renaming, so the
        // connection keeps the old archive while the path may lead elsewhere.
        ArchivioAperto a(p);
        TDatiArchivio& d = DatiArchivio();
        a.db().Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Mio')");
        // The order matters, because QFile::rename does not replace an existing file: the path has
        // to be vacated before the other file can take it.
        if (come == "sopra") QVERIFY(QFile::rename(p, altrove) && QFile::rename(altro, p));
        if (come == "spostato") QVERIFY(QFile::rename(p, altrove));
        if (come == "eliminato") QVERIFY(QFile::remove(p));
        Copione c;
        Finestre f;
        // Only an OK is queued and no codes, since Modifica() must stop before it asks for one.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Modifica();
        QCOMPARE(Testi(c), QStringList{TestoArchivioSpostato});
        QCOMPARE(f.Nomi(), QStringList());
        QCOMPARE(d.CodiceAccesso, QString());
        const QStringList rimasti = SenzaGiornali(FileDi(cartella));
        // In "sopra" the other program's file now bears the archive's name and must be untouched
        // to the byte. In the other cases nothing may have been created at the empty path.
        if (come == "sopra") {
            QCOMPARE(rimasti, QStringList{"Casa.zoq"});
            QCOMPARE(Contenuto(p), altrui);
        } else {
            QCOMPARE(rimasti, QStringList{".sincronizzato.zoq"});
        }
        // The layer refuses the same, should a caller not ask first.
        long numero = 0;
        // Calls the database directly, past the check that Modifica() makes, and expects the same
        // refusal as an error number.
        try {
            a.db().NewPassword("", "ABC");
        } catch (const Errore& e) {
            numero = e.Number;
        }
        QCOMPARE(numero, jet::err::ArchivioSpostato);
        // A deleted archive cannot be put back, so the rest applies to the other two cases.
        if (come == "eliminato") return;

        // Back under its name, the archive takes its code.
        if (come == "sopra") QVERIFY(QFile::remove(p));
        QVERIFY(QFile::rename(altrove, p));
        // The archive has not been reopened: the same connection, refused a moment ago, takes the
        // code once its file is back at the path.
        c.Rispondi("MsgBox", win::Pulsante::Si);
        f.Codice("abc");
        f.Codice("abc");
        Modifica();
        QCOMPARE(d.CodiceAccesso, QString("ABC"));
        QVERIFY(!InChiaro(p));
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Soggetti WHERE Desc='Mio'").toInt(), 1);
    }

    // An archive reached through a link to a file on another disk: the
    // file the link names takes the code, the link stays a link, and no
    // plain copy is left anywhere; removing the code works the same way.
    void archivioDietroUnCollegamento() {
        DiscoPieno disco(8 << 20);
        ZOQ_RICHIEDI_DISCO(disco);
        const QString vero = disco.Cartella() + "Vero.zoq";
        QVERIFY(QFile::copy(ArchivioCon("Vero.zoq"), vero));
        const QString collegamento = NuovaCartella() + "Casa.zoq";
        QVERIFY(QFile::link(vero, collegamento));
        {
            ArchivioAperto a(collegamento);
            TDatiArchivio& d = DatiArchivio();
            a.db().Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Protetto')");
            Copione c;
            Finestre f;
            c.Rispondi("MsgBox", win::Pulsante::Si);
            f.Codice("abc");
            f.Codice("abc");
            Modifica();
            QCOMPARE(d.CodiceAccesso, QString("ABC"));
            // The prompt shows the name the archive was opened by, that of the link, and not
            // Vero.zoq.
            QCOMPARE(f.Viste()[0].Testi["lblDesc"].toString(),
                     QString("Digitare il nuovo codice d'accesso dell'archivio Casa.zoq"));
        }
        QVERIFY(QFileInfo(collegamento).isSymLink());
        QCOMPARE(QFileInfo(collegamento).symLinkTarget(), vero);
        QVERIFY(!InChiaro(vero));
        QCOMPARE(SenzaGiornali(FileDi(QFileInfo(vero).absolutePath())), QStringList{"Vero.zoq"});
        // Journals are not filtered out here: the link's folder must hold nothing but the link.
        QCOMPARE(FileDi(QFileInfo(collegamento).absolutePath()), QStringList{"Casa.zoq"});
        QCOMPARE(
            ValoreDi(collegamento, "SELECT count(*) FROM T_Soggetti WHERE Desc='Protetto'", "ABC")
                .toInt(),
            1);

        // And the code removed: the same file in clear, behind the same link.
        jet::DatabasePtr db = jet::OpenDatabase(collegamento, true, false, ";pwd=ABC");
        db->NewPassword("ABC", "");
        db->Close();
        QCOMPARE(QFileInfo(collegamento).symLinkTarget(), vero);
        QVERIFY(InChiaro(vero));
        QCOMPARE(SenzaGiornali(FileDi(QFileInfo(vero).absolutePath())), QStringList{"Vero.zoq"});
    }

    // The counterpart of codiceTolto for opening: the archive is made with the code already set,
    // and the lower-case entry must open it with its apostrophe and semicolon intact.
    void codiceConApiciAllApertura() {
        const QString p = ArchivioCon("Casa.zoq", "A';B");
        Copione c;
        Finestre f;
        f.Codice("a';b");
        jet::DatabasePtr db;
        QString percorso = p, codice;
        short versione = 0;
        QVERIFY(bManArc(ModoApertura::Percorso, db, percorso, versione, codice, false));
        QCOMPARE(codice, QString("A';B"));
        db->Close();
    }
};

ZOQ_TEST(tst_ModificaCodiceAccesso)
#include "tst_ModificaCodiceAccesso.moc"
