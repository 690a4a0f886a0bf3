// Archives of another program's making (a table no statement makes, a view
// over a full-text table in place of the transactions, a trigger, a view a
// user added), plain and coded: refused with the message that names the
// file and says what it holds, before the engine parses their catalogue,
// wherever the program meets them (the opening from the manager, the repair
// of the manager and of the recovery window, the restore of a backup copy),
// the file left byte for byte as it was. The repair offers to make one that
// holds only more than the program's own anew from the program's tables,
// the original kept beside it. What the program makes passes: the master
// archive, the previous layout, definitions written otherwise only in
// blanks, comments and letter case, the statistics tables of ANALYZE.
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "archives/ComprimiRipara.h"
#include "archives/ManArcConfig.h"
#include "archives/bManArc.h"
#include "archives/frmManArcRecupero.h"
#include "archives/frmManarc.h"
#include "master/ScriptMaster.h"
#include "platform/jet/jet.h"
#include "startup/SchemaArchivio.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/estranei.h"
#include "tests/support/gestione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

const QString kTerminata = "Riparazione e compressione dell'archivio terminata!";

// The question of the repair for a case that can be made anew.
QString Domanda(const QString& caso, const QString& p) {
    return "Il file " + p + " non è un archivio di Vobra Fintello 5: contiene " +
           VociEstranee(caso) +
           ", che il programma non crea.\r\n\r\nRicostruire l'archivio dalle sole tabelle del "
           "programma? Ciò che il programma non crea non sarà copiato; l'archivio così com'è sarà "
           "conservato accanto a quello ricostruito, con il nome " +
           QFileInfo(p).fileName() + ".originale. Rispondendo No il file resta com'era.";
}

// Every case plain and coded.
void Casi() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("codice");
    for (const QString& caso : CasiEstranei()) {
        QTest::newRow(qPrintable(caso)) << caso << QString();
        QTest::newRow(qPrintable(caso + ", codificato")) << caso << QString("SEGRETO");
    }
}

QString Connect(const QString& codice) { return codice.isEmpty() ? QString() : ";pwd=" + codice; }

QStringList Messaggi(const Copione& c) {
    QStringList testi;
    for (const Chiamata& m : c.Chiamate("MsgBox")) testi << m.Argomenti["testo"].toString();
    return testi;
}

// The file zipped as the program zips a backup copy: one entry, its name
// without extension.
QString Copia(const QString& archivio) {
    const QString zoz = NuovaCartella() + "Ricevuto.zoz";
    int e = 0;
    zip_t* za = zip_open(QFile::encodeName(zoz).constData(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    zip_source_t* s = zip_source_file(za, QFile::encodeName(archivio).constData(), 0, -1);
    zip_file_add(za, "Ricevuto", s, ZIP_FL_ENC_UTF_8);
    zip_close(za);
    return zoz;
}

}  // namespace

class tst_ArchiviEstranei : public QObject {
    Q_OBJECT
private slots:
    void init() { ManArcDiProva(CartellaProva()); }
    void cleanup() { frmManarc::Scarica(); }

    // Chosen in the manager: the box, then the manager again.
    void aperturaDalGestore_data() { Casi(); }
    void aperturaDalGestore() {
        QFETCH(QString, caso);
        QFETCH(QString, codice);
        Copione c;
        GestioneArchivi g;
        const QString p = ArchivioEstraneo(caso, "Ricevuto.zoq", codice);
        const QByteArray prima = Contenuto(p);
        g.Apri(p);
        g.Esci();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        jet::DatabasePtr db;
        QString percorso, dato = codice;
        short versione = 0;
        QVERIFY(!bManArc(ModoApertura::Gestione, db, percorso, versione, dato, false));
        QCOMPARE(Messaggi(c), QStringList{RifiutoEstraneo(caso, p)});
        QCOMPARE(c.Ultima("MsgBox").Argomenti["titolo"].toString(), QString("Vobra Fintello 5"));
        QCOMPARE(g.Viste, 2);
        QVERIFY(!db);
        QCOMPARE(Contenuto(p), prima);
        QCOMPARE(FileDi(QFileInfo(p).path()), QStringList{"Ricevuto.zoq"});
    }

    // An SQLite file in the write-ahead mode, or with UTF-16 texts, made by
    // a tool: chosen in the manager, told for what it is, nothing changed.
    void formeCheIlProgrammaNonUsa_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("testo");
        QTest::newRow("WAL") << "PRAGMA journal_mode=WAL;"
                             << " è un archivio SQLite in modalità WAL (o ha accanto un file -wal "
                                "di quella modalità), che Vobra Fintello 5 non usa: il file non "
                                "viene aperto né modificato, e nemmeno ciò che gli sta accanto. Il "
                                "programma che l'ha scritto può riportarlo alla modalità consueta "
                                "(journal_mode=DELETE).";
        QTest::newRow("UTF-16") << "PRAGMA encoding='UTF-16le'; CREATE TABLE x(y);"
                                << " è un archivio SQLite con i testi in UTF-16, che Vobra "
                                   "Fintello 5 non usa. Il file non viene aperto né modificato.";
    }
    void formeCheIlProgrammaNonUsa() {
        QFETCH(QString, sql);
        QFETCH(QString, testo);
        const QString p = NuovaCartella() + "Ricevuto.zoq";
        if (sql.contains("WAL")) QVERIFY(QFile::copy(CartellaProgramma() + "master.db", p));
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QProcess tool;
        tool.start("sqlcipher", {p, sql});
        QVERIFY(tool.waitForFinished() && tool.exitCode() == 0);
        const QByteArray prima = Contenuto(p);
        Copione c;
        GestioneArchivi g;
        g.Apri(p);
        g.Esci();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        jet::DatabasePtr db;
        QString percorso, dato;
        short versione = 0;
        QVERIFY(!bManArc(ModoApertura::Gestione, db, percorso, versione, dato, false));
        QCOMPARE(Messaggi(c), QStringList{"Il file " + p + testo});
        QCOMPARE(Contenuto(p), prima);
        QCOMPARE(FileDi(QFileInfo(p).path()), QStringList{"Ricevuto.zoq"});
    }

    // "Ottimizza / Ripara" (and the repair at the opening), and the recovery
    // window's repair: refused, or for a case that can be made anew asked
    // about and answered No; nothing written, nothing left beside it.
    void riparazione_data() { Casi(); }
    void riparazione() {
        QFETCH(QString, caso);
        QFETCH(QString, codice);
        Copione c;
        const QString p = ArchivioEstraneo(caso, "Ricevuto.zoq", codice);
        const QByteArray prima = Contenuto(p);
        const qint64 inode = Inode(p);
        c.Rispondi("MsgBox", Ricostruibile(caso) ? win::Pulsante::No : win::Pulsante::OK);
        if (codice.isEmpty()) {
            // From the manager's list: its probe of other users first.
            ManArcConfig().DirCorrente = QFileInfo(p).path() + "/";
            frmManarc& f = frmManarc::Istanza();
            f.show();
            f.lstFile->setCurrentRow(0);
            f.cmdCorreggere->click();
            frmManarc::Scarica();
        } else {
            ComprimiRipara(p, true, Connect(codice));
        }
        c.Rispondi("MsgBox", win::Pulsante::OK);
        {
            frmManArcRecupero& f = frmManArcRecupero::Istanza();
            f.lblio->setText(p);
            f.Connect = Connect(codice);
            f.cmdRecupero->click();
            frmManArcRecupero::Scarica();
        }
        QCOMPARE(Messaggi(c),
                 (QStringList{Ricostruibile(caso) ? Domanda(caso, p) : RifiutoEstraneo(caso, p),
                              RifiutoEstraneo(caso, p)}));
        QCOMPARE(Contenuto(p), prima);
        QCOMPARE(Inode(p), inode);
        QCOMPARE(FileDi(QFileInfo(p).path()), QStringList{"Ricevuto.zoq"});
    }

    // "Recupera copia": a plain archive is refused before the restore is
    // told, nothing restored; a coded one, whose catalogue needs its
    // code, is restored and refused when it is opened.
    void recuperoCopia_data() { Casi(); }
    void recuperoCopia() {
        QFETCH(QString, caso);
        QFETCH(QString, codice);
        Copione c;
        const QString zoz = Copia(ArchivioEstraneo(caso, "Ricevuto.zoq", codice));
        const QString cartella = NuovaCartella();
        ManArcConfig().DirCorrente = cartella;
        frmManarc& f = frmManarc::Istanza();
        f.show();
        c.Rispondi("ApriFile", zoz);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRecupero->click();
        if (codice.isEmpty()) {
            QCOMPARE(Messaggi(c),
                     QStringList{"Il file " + zoz +
                                 " non è una copia di sicurezza di un archivio di Vobra Fintello "
                                 "5: l'archivio che contiene ha tabelle, viste, indici o comandi "
                                 "che il programma non crea. L'archivio non viene recuperato."});
            QCOMPARE(FileDi(cartella), QStringList());
            QCOMPARE(f.NomeRecuperato, QString());
            return;
        }
        QCOMPARE(Messaggi(c), QStringList{"Copia recuperata nel nuovo archivio " + cartella +
                                          "Ricevuto.zoq.\r\n\r\nAprire ora l'archivio "
                                          "Ricevuto.zoq?"});
        QCOMPARE(FileDi(cartella), QStringList{"Ricevuto.zoq"});
        frmManarc::Scarica();
        c.Azzera();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        ManArcConfig().MostraGestioneArchivi = false;
        jet::DatabasePtr db;
        QString percorso = cartella + "Ricevuto.zoq", dato = codice;
        short versione = 0;
        QVERIFY(!bManArc(ModoApertura::Percorso, db, percorso, versione, dato, false));
        QCOMPARE(Messaggi(c), QStringList{RifiutoEstraneo(caso, cartella + "Ricevuto.zoq")});
    }

    // Answered Yes: the archive made anew from the program's own tables,
    // every row of them, nothing of the rest; the original kept beside it
    // byte for byte; the archive then opens.
    void ricostruzione_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("codice");
        for (const QString& caso : CasiEstranei()) {
            if (!Ricostruibile(caso)) continue;
            QTest::newRow(qPrintable(caso)) << caso << QString();
            QTest::newRow(qPrintable(caso + ", codificato")) << caso << QString("SEGRETO");
        }
    }
    void ricostruzione() {
        QFETCH(QString, caso);
        QFETCH(QString, codice);
        Copione c;
        // With a row of the user's own, to find again.
        const QString p = ArchivioEstraneo(caso, "Casa.zoq", codice,
                                           "INSERT INTO T_Note (dtA, nte) VALUES (40000, 'la mia "
                                           "nota'); ");
        const QByteArray prima = Contenuto(p);
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        ComprimiRipara(p, true, Connect(codice));
        QCOMPARE(Messaggi(c), (QStringList{Domanda(caso, p), kTerminata}));
        QCOMPARE(Contenuto(p + ".originale"), prima);
        QCOMPARE(FileDi(QFileInfo(p).path()), (QStringList{"Casa.zoq", "Casa.zoq.originale"}));
        // One of the program's archives, whole, with the user's rows.
        jet::DatabasePtr db =
            jet::OpenDatabase(p, false, true, Connect(codice), &SchemaDelProgramma());
        QCOMPARE(db->OpenRecordset("PRAGMA integrity_check", jet::dbOpenSnapshot)
                     ->Fields(0)
                     .Value()
                     .toString(),
                 QString("ok"));
        QCOMPARE(db->OpenRecordset("SELECT count(*) FROM T_Note WHERE nte = 'la mia nota'",
                                   jet::dbOpenSnapshot)
                     ->Fields(0)
                     .Value()
                     .toInt(),
                 1);
        // The master's catalogue, nothing more.
        QCOMPARE(db->OpenRecordset("SELECT count(*) FROM sqlite_master", jet::dbOpenSnapshot)
                     ->Fields(0)
                     .Value()
                     .toInt(),
                 ValoreDi(CartellaProgramma() + "master.db", "SELECT count(*) FROM sqlite_master")
                     .toInt());
    }

    // A tool's ANALYZE: its statistics tables do no harm. The archive opens
    // as it is; the repair's copy leaves them behind.
    void statisticheDiUnoStrumento_data() {
        QTest::addColumn<QString>("codice");
        QTest::newRow("in chiaro") << QString();
        QTest::newRow("codificato") << QString("SEGRETO");
    }
    void statisticheDiUnoStrumento() {
        QFETCH(QString, codice);
        Copione c;
        const QString p = NuovaCartella() + "Casa.zoq";
        QVERIFY(QFile::copy(CartellaProgramma() + "master.db", p));
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!codice.isEmpty()) jet::OpenDatabase(p, true)->NewPassword(QString(), codice);
        QProcess tool;
        const QString chiave = codice.isEmpty() ? QString() : "PRAGMA key='" + codice + "'; ";
        tool.start("sqlcipher", {p, chiave + "ANALYZE; SELECT count(*) FROM sqlite_stat1;"});
        QVERIFY(tool.waitForFinished() && tool.exitCode() == 0);
        QVERIFY(tool.readAllStandardOutput().toInt() > 0);
        const auto statistiche = [&] {
            return ValoreDi(p, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'sqlite_stat%'",
                            codice)
                .toInt();
        };
        QVERIFY(statistiche() > 0);
        jet::OpenDatabase(p, false, false, Connect(codice), &SchemaDelProgramma())->Close();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        ComprimiRipara(p, true, Connect(codice));
        QCOMPARE(Messaggi(c), QStringList{kTerminata});
        QCOMPARE(statistiche(), 0);
        jet::OpenDatabase(p, false, false, Connect(codice), &SchemaDelProgramma())->Close();
    }

    // The program's own schema: the master archive's catalogue and the
    // previous layout's (which the upgrade to 51 turns into it) pass, read
    // from their pages as the engine itself lists them; a definition written
    // otherwise in blanks, comments and letter case passes, one that differs
    // in anything the engine reads does not, nor a name twice.
    void schemaDelProgramma() {
        const jet::SchemaArchivi& schema = SchemaDelProgramma();
        const QString layout50 = NuovoPercorso();
        CreaArchivioLayout50(CartellaSorgenti() + "master", layout50)->Close();
        QVector<jet::VoceCatalogo> master, vecchio;
        QVERIFY(jet::LeggiCatalogo(CartellaProgramma() + "master.db", &master, 1000));
        QVERIFY(jet::LeggiCatalogo(layout50, &vecchio, 1000));
        QVERIFY(schema.Ammette(master));
        QVERIFY(schema.Ammette(vecchio));
        QCOMPARE(ValoreDi(CopiaMaster(), "SELECT count(*) FROM sqlite_master").toInt(),
                 int(master.size()));

        // The catalogue with one definition changed: admitted, or refused for that one.
        const auto cambiato = [&](const QString& nome,
                                  const std::function<void(QString&)>& cambia) {
            QVector<jet::VoceCatalogo> v = master;
            for (jet::VoceCatalogo& voce : v)
                if (voce.Nome == nome) cambia(voce.SQL);
            QString estranea;
            const bool ammesso = schema.Ammette(v, &estranea);
            return ammesso ? QString("ammesso") : estranea;
        };
        const auto spazi = [](QString& s) {
            s.replace(" (", "\n  /* le righe */ (  -- i movimenti\n");
        };
        const auto maiuscole = [](QString& s) {
            s.replace("CREATE TABLE T_Mov", "create table t_mov");
        };
        QCOMPARE(cambiato("T_Mov", spazi), QString("ammesso"));
        QCOMPARE(cambiato("T_Mov", maiuscole), QString("ammesso"));
        QCOMPARE(cambiato("T_Mov", [](QString& s) { s.replace("\"Desc\"", "[Desc]"); }),
                 QString("table T_Mov"));
        QCOMPARE(cambiato("T_Mov", [](QString& s) { s.insert(s.size() - 1, ", x"); }),
                 QString("table T_Mov"));
        QCOMPARE(cambiato("Q_Mov", [](QString& s) { s.replace("'%d'", "'%m'"); }),
                 QString("view Q_Mov"));
        QVector<jet::VoceCatalogo> doppio = master;
        doppio << master.first();
        QVERIFY(!schema.Ammette(doppio));
        QVector<jet::VoceCatalogo> virtuale = master;
        for (jet::VoceCatalogo& voce : virtuale)
            if (voce.Nome == "T_Note") voce.Radice = 0;
        QVERIFY(!schema.Ammette(virtuale));
    }
};

ZOQ_TEST(tst_ArchiviEstranei)
#include "tst_ArchiviEstranei.moc"
