// Opening documents and addresses, starting programs.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"
#include "startup/AperturaProgrammi.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

// The tests work at two levels: against the scripted interface, to check which message follows
// each result code, and against the real one, to check which code a file, an address or a missing
// opener produces.
class tst_AperturaProgrammi : public QObject {
    Q_OBJECT
private slots:
    void apriDocumento_data() {
        QTest::addColumn<int>("codice");
        QTest::addColumn<bool>("aperto");
        QTest::addColumn<QString>("testo");
        QTest::newRow("aperto") << win::apertura::Riuscita << true << "";
        QTest::newRow("mancante") << 2 << false << "File non trovato!";
        QTest::newRow("non leggibile") << 5 << false << "Accesso negato";
        QTest::newRow("senza programma")
            << 31 << false
            << "Nessuna associazione per l'estensione del file: potrebbe non essere installata "
               "l'applicazione necessaria ad aprire il file!";
        // A failing code without a text of its own falls back to the generic message.
        QTest::newRow("altro") << 0 << false << "Errore sconosciuto";
    }
    void apriDocumento() {
        QFETCH(int, codice);
        QFETCH(bool, aperto);
        QFETCH(QString, testo);
        zoqtest::Copione c;
        c.Rispondi("ApriDocumento", codice);
        // An answer is scripted only where a message is expected; the count of MsgBox calls below
        // then checks both cases, none after success and exactly one after a failure.
        if (!aperto) c.Rispondi("MsgBox", win::Pulsante::OK);
        QCOMPARE(ApriDocumento("/tmp/x.xlsx"), aperto);
        QCOMPARE(c.Ultima("ApriDocumento").Argomenti["percorso"].toString(),
                 QString("/tmp/x.xlsx"));
        QCOMPARE(c.Conta("MsgBox"), aperto ? 0 : 1);
        if (!aperto) {
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), testo);
            QCOMPARE(c.Ultima("MsgBox").Argomenti["titolo"].toString(), QString("Attenzione!"));
        }
    }

    // The real seam judges a file before anything is started.
    void codiciDellInterfacciaVera() {
        win::InterfacciaQt qt;
        const QString cartella = zoqtest::CartellaProva() + "documenti/";
        QDir().mkpath(cartella);
        // The folder has just been made and holds no such file, so the missing file must be
        // noticed before any opener is looked for.
        QCOMPARE(qt.ApriDocumento(cartella + "manca.xlsx"), win::apertura::FileNonTrovato);
        QFile f(cartella + "chiuso.xlsx");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Write permission alone leaves a file that exists but cannot be read.
        QVERIFY(f.setPermissions(QFileDevice::WriteOwner));
        // Root reads files whatever their permission bits say, so the refusal can only be checked
        // as an ordinary user.
        if (::geteuid() != 0)
            QCOMPARE(qt.ApriDocumento(f.fileName()), win::apertura::AccessoNegato);
        // Readable again, so that the next call gets past the permission check and reaches the
        // search for a program.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", cartella.toUtf8());  // no desktop opener
        const int senzaProgramma = qt.ApriDocumento(f.fileName());
        const auto indirizzo = qt.ApriIndirizzo(QUrl("https://example.org/"));
        // PATH belongs to the whole process and a failing QCOMPARE returns at once, so it is put
        // back before the results are compared.
        qputenv("PATH", path);
        QCOMPARE(senzaProgramma, win::apertura::NessunaAssociazione);
        QCOMPARE(indirizzo, win::EsitoIndirizzo::NessunProgramma);

        // An opener, but no program of the desktop for "tel:" addresses: told
        // as no program, and the opener (which would hand the number to a
        // browser) never started.
        const QString segno = cartella + "aperto";
        // Writes an executable shell script into the test folder, to stand in for a desktop
        // command of the same name.
        const auto script = [&](const QString& nome, const QByteArray& corpo) {
            QFile s(cartella + nome);
            QVERIFY(s.open(QIODevice::WriteOnly));
            s.write("#!/bin/sh\n" + corpo);
            s.close();
            s.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        };
        // Leaves a marker file if it is ever started; the marker's absence at the end proves that
        // it was not.
        script("xdg-open", "touch '" + segno.toUtf8() + "'\n");
        // In "xdg-mime query default TYPE" the third argument is the type: for tel the script
        // prints nothing, meaning no handler, and for any other type it names one.
        script("xdg-mime", "[ \"$3\" = x-scheme-handler/tel ] || echo programma.desktop\n");
        // The test folder comes first, so its scripts hide any installed ones, while the rest of
        // PATH still supplies touch.
        qputenv("PATH", cartella.toUtf8() + ":" + path);
        const auto telefono = qt.ApriIndirizzo(QUrl("tel:+39021234567"));
        qputenv("PATH", path);
        QCOMPARE(telefono, win::EsitoIndirizzo::NessunProgramma);
        QVERIFY(!QFile::exists(segno));
    }

    // An esito of -1 marks an address that must be turned down before it reaches the interface;
    // the other rows hold the result the interface is scripted to give.
    void apriURL_data() {
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("testo");
        QTest::newRow("web") << "https://www.vobra.it/software/" << int(win::EsitoIndirizzo::Aperto)
                             << "";
        QTest::newRow("posta") << "mailto:info@vobra.it" << int(win::EsitoIndirizzo::Aperto) << "";
        QTest::newRow("telefono") << "tel:+39021234567" << int(win::EsitoIndirizzo::Aperto) << "";
        QTest::newRow("nessun programma")
            << "http://www.vobra.it" << int(win::EsitoIndirizzo::NessunProgramma)
            << "Browser internet predefinito non trovato!";
        QTest::newRow("fallito") << "http://www.vobra.it" << int(win::EsitoIndirizzo::Fallito)
                                 << "Errore collegamento internet: pagina Web non aperta!";
        QTest::newRow("file locale")
            << "file:///etc/passwd" << -1 << "Errore collegamento internet: pagina Web non aperta!";
        QTest::newRow("percorso") << "/home/u/export.htm" << -1
                                  << "Errore collegamento internet: pagina Web non aperta!";
        QTest::newRow("script") << "javascript:alert(1)" << -1
                                << "Errore collegamento internet: pagina Web non aperta!";
    }
    void apriURL() {
        QFETCH(QString, indirizzo);
        QFETCH(int, esito);
        QFETCH(QString, testo);
        zoqtest::Copione c;
        if (esito >= 0) c.Rispondi("ApriIndirizzo", static_cast<win::EsitoIndirizzo>(esito));
        if (!testo.isEmpty()) c.Rispondi("MsgBox", win::Pulsante::OK);
        ApriURL(indirizzo);
        // For file:, javascript: and plain paths the count must be 0: the error message alone
        // would not show that nothing was passed on.
        QCOMPARE(c.Conta("ApriIndirizzo"), esito >= 0 ? 1 : 0);
        if (esito >= 0)
            QCOMPARE(c.Ultima("ApriIndirizzo").Argomenti["indirizzo"].toString(), indirizzo);
        QCOMPARE(c.Conta("MsgBox"), testo.isEmpty() ? 0 : 1);
        if (!testo.isEmpty()) {
            const auto a = c.Ultima("MsgBox").Argomenti;
            QCOMPARE(a["testo"].toString(), testo);
            QCOMPARE(a["titolo"].toString(), QString("Vobra Fintello 5"));
            QCOMPARE(a["icona"].toInt(), int(win::Icona::Esclamazione));
        }
        // No temporary page may be left behind in the runtime folder, whichever way the call
        // ended.
        QVERIFY(QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).entryList({"temphtm*"}).isEmpty());
    }

    void eseguiProgrammaSenzaShell() {
        const QString cartella = zoqtest::CartellaProva() + "programmi/";
        QDir().mkpath(cartella);
        // The space in the name is deliberate: a command line split at spaces would not find the
        // program.
        const QString programma = cartella + "registra argomenti";
        QFile s(programma);
        QVERIFY(s.open(QIODevice::WriteOnly));
        // Writes the number of arguments and then the first one, each on its own line, beside the
        // script itself and so independent of the current folder.
        s.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/argomenti.txt\"\n");
        s.close();
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString prima = QDir::currentPath();
        // Were a shell to run the text after the semicolon, touch would create x in the current
        // folder, which is where the last check looks for it.
        QDir::setCurrent(cartella);
        const QString argomento = "a\" ; touch x";
        const qint32 pid = EseguiProgramma(programma, argomento);
        QVERIFY(pid > 0);
        // The program runs on its own after the call returns, so its output has to be waited for.
        QTRY_VERIFY(QFileInfo(cartella + "argomenti.txt").size() > 0);
        QDir::setCurrent(prima);
        QFile esito(cartella + "argomenti.txt");
        QVERIFY(esito.open(QIODevice::ReadOnly));
        // One argument, with its quote, semicolon and spaces intact: the file reads 1, then a" ;
        // touch x.
        QCOMPARE(QString::fromUtf8(esito.readAll()), "1\n" + argomento + "\n");
        QVERIFY(!QFileInfo::exists(cartella + "x"));
        // A program that cannot be started gives 0, as opposed to the positive process id above.
        QCOMPARE(EseguiProgramma(cartella + "manca", "x"), 0);
    }
};

ZOQ_TEST(tst_AperturaProgrammi)
#include "tst_AperturaProgrammi.moc"
