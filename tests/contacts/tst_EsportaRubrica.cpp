// The address book's text export through the window's button and the
// scripted file dialog: the lines written, the dialog's proposal, a cancel,
// an empty book and a failure that leaves the earlier file.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "contacts/frmStrRubrica.h"
#include "tests/contacts/Rubrica.h"
#include "tests/support/alveare.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/guastiio.h"
#include "tests/support/registro.h"
#include "tests/support/solalettura.h"

using zoqtest::Rubrica;

namespace {

QByteArray Leggi(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
}

// Exports to the file, answering the dialog and the closing message.
void Esporta(frmStrRubrica& f, zoqtest::Copione& c, const QString& percorso) {
    c.Rispondi("SalvaFile", percorso);
    c.Rispondi("MsgBox", win::Pulsante::OK);
    f.cmdEsporta->click();
}

}  // namespace

class tst_EsportaRubrica : public QObject {
    Q_OBJECT

private slots:
    // By name, whatever the filter; 20 quoted fields, quotes doubled,
    // line breaks kept inside the quotes, the payee in position 19.
    void righe() {
        Rubrica r;
        const qint32 p = r.Soggetto("Paolo");
        r.Voce("Rossi");
        r.Voce(QString::fromUtf8("Bar \"Da Mario\"; Città"), {{"Ind", "Via Po 1"},
                                                              {"Nazione", "Italia"},
                                                              {"cap", "20100"},
                                                              {"Cit", "Milano"},
                                                              {"Prv", "MI"},
                                                              {"tel1", "02 1"},
                                                              {"dsc1", "casa"},
                                                              {"tel2", "02 2"},
                                                              {"dsc2", "uff"},
                                                              {"tel3", "3"},
                                                              {"dsc3", "c"},
                                                              {"Fax", "02 9"},
                                                              {"piva", "12345678903"},
                                                              {"Rif", "r"},
                                                              {"Lib", "l"},
                                                              {"email", "a@b.it"},
                                                              {"web", "w.it"},
                                                              {"SoggettoID", p},
                                                              {"nte", "riga 1\r\nriga 2"}});
        frmStrRubrica& f = r.Apri();
        f.cboSoggetto->setCurrentIndex(f.cboSoggetto->findText("Paolo"));
        zoqtest::Copione c;
        const QString file = zoqtest::NuovoPercorso(".txt");
        Esporta(f, c, file);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Esportazione completata!"));
        const auto d = c.Ultima("SalvaFile").Argomenti;
        QCOMPARE(d["nome"].toString(), QString("Rubrica.txt"));
        QCOMPARE(d["filtri"].toString(), QString("Tutti i file (*.*)|*.*|File di testo|*.txt"));
        QCOMPARE(d["indice"].toInt(), 2);
        QCOMPARE(QDir(d["cartella"].toString()).canonicalPath(),
                 QDir(QDir::homePath() + "/Documents").canonicalPath());
        QByteArray vuoti;
        for (int i = 0; i < 19; ++i) vuoti += ";\"\"";
        const QByteArray attesa =
            QString::fromUtf8(
                "\"Bar \"\"Da Mario\"\"; Città\";\"Via Po 1\";\"Italia\";\"20100\";"
                "\"Milano\";\"MI\";\"02 1\";\"casa\";\"02 2\";\"uff\";\"3\";\"c\";"
                "\"02 9\";\"12345678903\";\"r\";\"l\";\"a@b.it\";\"w.it\";"
                "\"Paolo\";\"riga 1\r\nriga 2\"\r\n")
                .toUtf8() +
            "\"Rossi\"" + vuoti + "\r\n";
        QCOMPARE(Leggi(file), attesa);

        // Exporting again replaces the file.
        r.db().Execute("DELETE FROM T_Rubrica WHERE Desc<>'Rossi'");
        Esporta(f, c, file);
        QCOMPARE(Leggi(file), "\"Rossi\"" + vuoti + "\r\n");
    }

    // The file it replaces keeps its mode when it is the user's own; a coded
    // archive's entries, in clear in the file, are for the user alone.
    void modoDelFile() {
        Rubrica r;
        r.Voce("Rossi");
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        const QString file = zoqtest::NuovoPercorso(".txt");
        QVERIFY(zoqtest::ScriviFile(file, "prima"));
        QVERIFY(QFile::setPermissions(
            file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        Esporta(f, c, file);
        QCOMPARE(int(QFile::permissions(file) & 0x7777), 0x6640);
        r.db().NewPassword(QString(), "ABC");
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
        Esporta(f, c, file);
        QCOMPARE(int(QFile::permissions(file) & 0x7777), 0x6600);
    }

    // A value a spreadsheet program would take for a formula (a name "=...",
    // a number "+39 ...", a note "@...") is written with a leading
    // apostrophe inside its quotes; other values as they are.
    void testiComeFormule() {
        Rubrica r;
        r.Voce("=HYPERLINK(\"http://x\")",
               {{"tel1", "+39 02 1"}, {"tel2", "02-1"}, {"nte", "@casa"}});
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        const QString file = zoqtest::NuovoPercorso(".txt");
        Esporta(f, c, file);
        QByteArray attesa = "\"'=HYPERLINK(\"\"http://x\"\")\"";
        for (int i = 2; i <= 20; ++i)
            attesa += i == 7    ? ";\"'+39 02 1\""
                      : i == 9  ? ";\"02-1\""
                      : i == 20 ? ";\"'@casa\""
                                : ";\"\"";
        QCOMPARE(Leggi(file), attesa + "\r\n");
    }

    // An empty book gives an empty file and the message; a cancelled dialog
    // writes and shows nothing.
    void vuotaEAnnullata() {
        Rubrica r;
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        const QString file = zoqtest::NuovoPercorso(".txt");
        Esporta(f, c, file);
        QCOMPARE(Leggi(file), QByteArray());
        QCOMPARE(c.Conta("MsgBox"), 1);
        c.Rispondi("SalvaFile", "");
        f.cmdEsporta->click();
        c.Rispondi("SalvaFile", "   ");
        f.cmdEsporta->click();
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.RisposteRimaste(), 0);
    }

    // A failure is reported and leaves the file that was there.
    void errore() {
        Rubrica r;
        r.Voce("Rossi");
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        const QString file = zoqtest::NuovoPercorso(".txt");
        QFile vecchio(file);
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("prima");
        vecchio.close();
        r.db().Execute("DROP VIEW Q_Rubrica");
        Esporta(f, c, file);
        const auto m = c.Ultima("MsgBox").Argomenti;
        QCOMPARE(m["icona"].toInt(), int(win::Icona::Critica));
        QVERIFY(m["testo"].toString().contains("Procedura: frmStrRubrica!cmdEsporta"));
        QCOMPARE(Leggi(file), QByteArray("prima"));
        QCOMPARE(QDir(QFileInfo(file).path()).entryList({QFileInfo(file).fileName() + "*"}),
                 QStringList({QFileInfo(file).fileName()}));

        c.Rispondi("SalvaFile", zoqtest::CartellaProva() + "manca/Rubrica.txt");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdEsporta->click();
        QVERIFY(
            c.Ultima("MsgBox").Argomenti["testo"].toString().contains("frmStrRubrica!cmdEsporta"));
    }

    // The file that cannot be written is named with its cause, in words, and
    // the earlier one stays as it was (a full disk once replaced it with an
    // empty file and said "Esportazione completata!").
    void causaNominata_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("causa");
        QTest::newRow("disco pieno")
            << "pieno"
            << "Disco pieno: non c'è spazio per scrivere il file <file>. Liberare spazio sul "
               "disco e riprovare.\r\rCodice errore: 61";
        QTest::newRow("cartella di sola lettura")
            << "sola lettura"
            << "Impossibile scrivere nella cartella <cartella>: la cartella è di sola lettura "
               "oppure protetta da scrittura.\r\rCodice errore: 70";
        QTest::newRow("cartella mancante")
            << "manca"
            << "Impossibile trovare la cartella <cartella>: potrebbe essere stata spostata, "
               "rinominata o eliminata.\r\rCodice errore: 53";
        // The new file's sync fails: it replaces nothing.
        QTest::newRow("disco guasto")
            << "guasto"
            << "Errore di scrittura sul disco: il dispositivo non è riuscito a scrivere il file "
               "<file>. Il disco potrebbe essere guasto o scollegato: controllarlo e "
               "riprovare.\r\rCodice errore: 57";
    }
    void causaNominata() {
        QFETCH(QString, caso);
        QFETCH(QString, causa);
        if (caso == "guasto" && !zoqtest::NelGuasto())
            return zoqtest::VerificaNelGuasto("tst_EsportaRubrica", "causaNominata:disco guasto",
                                              ".zoq-rubrica-", "fsync");
        zoqtest::DiscoPieno disco;
        if (caso == "pieno") ZOQ_RICHIEDI_DISCO(disco);
        Rubrica r;
        r.Voce("Rossi");
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        QString cartella = caso == "pieno" ? disco.Cartella() : zoqtest::NuovoPercorso("/");
        QDir().mkpath(cartella);
        if (caso == "manca") cartella += "manca/";
        const QString file = cartella + "Rubrica.txt";
        if (caso != "manca") {
            QFile vecchio(file);
            QVERIFY(vecchio.open(QIODevice::WriteOnly));
            vecchio.write("prima");
        }
        std::unique_ptr<zoqtest::SolaLettura> protetta;
        if (caso == "pieno") disco.Riempi(0);
        if (caso == "sola lettura") {
            protetta = std::make_unique<zoqtest::SolaLettura>(cartella);
            if (!protetta->Riuscito()) QSKIP("cannot make a folder read-only here");
        }
        Esporta(f, c, file);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 causa.replace("<file>", file).replace("<cartella>", cartella.chopped(1)) +
                     "\rProcedura: frmStrRubrica!cmdEsporta");
        if (caso == "manca") return;
        // The earlier file as it was, nothing beside it.
        QCOMPARE(Leggi(file), QByteArray("prima"));
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{"Rubrica.txt"});
    }
};

ZOQ_TEST(tst_EsportaRubrica)
#include "tst_EsportaRubrica.moc"
