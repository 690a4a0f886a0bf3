// Archives of another program's making (a table no statement makes, a view
// over a full-text table in place of the transactions, a trigger), plain
// and coded: refused with the message that names the file and says it is
// no archive of the program, before the engine parses their catalogue,
// wherever the program meets them (the opening from the manager, the repair
// of the manager and of the recovery window, the restore of a backup copy),
// the file left byte for byte as it was. What the program makes passes: the
// master archive, the previous layout, definitions written otherwise only
// in blanks, comments and letter case.
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "archives/frmManArcRecupero.h"
#include "archives/frmManarc.h"
#include "archives/modManArc.h"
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

QString Rifiuto(const QString& p) {
    return "Il file " + p +
           " non è un archivio di Vobra Fintello 5: contiene tabelle, viste, indici o comandi "
           "che il programma non crea. Il file non viene aperto né modificato.";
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
        QVERIFY(!bManArc(1, db, percorso, versione, dato, false));
        QCOMPARE(Messaggi(c), QStringList{Rifiuto(p)});
        QCOMPARE(c.Ultima("MsgBox").Argomenti["titolo"].toString(), QString("Vobra Fintello 5"));
        QCOMPARE(g.Viste, 2);
        QVERIFY(!db);
        QCOMPARE(Contenuto(p), prima);
        QCOMPARE(FileDi(QFileInfo(p).path()), QStringList{"Ricevuto.zoq"});
    }

    // "Ottimizza / Ripara" (and the repair at the opening), and the recovery
    // window's repair: refused, nothing written, nothing left beside it.
    void riparazione_data() { Casi(); }
    void riparazione() {
        QFETCH(QString, caso);
        QFETCH(QString, codice);
        Copione c;
        const QString p = ArchivioEstraneo(caso, "Ricevuto.zoq", codice);
        const QByteArray prima = Contenuto(p);
        const qint64 inode = Inode(p);
        c.Rispondi("MsgBox", win::Pulsante::OK);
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
        QCOMPARE(Messaggi(c), (QStringList{Rifiuto(p), Rifiuto(p)}));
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
        QVERIFY(!bManArc(2, db, percorso, versione, dato, false));
        QCOMPARE(Messaggi(c), QStringList{Rifiuto(cartella + "Ricevuto.zoq")});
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
