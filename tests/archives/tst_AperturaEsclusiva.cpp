// An archive open exclusively stays locked against other programs whatever
// the program does meanwhile: another process's write is refused at every
// idle moment, from the set-up wizard to after a backup copy and the
// statistics, while a file dialog lists its folder. Opened shared, the same
// writes go through.
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPushButton>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "archives/ManArcConfig.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"
#include "register/Comandi.h"
#include "register/frmMain.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/modMain.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/impostazioni.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Another program writes a CFG row into the archive: "" when it could, else
// what it printed.
QString ScritturaEsterna(const QString& percorso, const QString& codice, const QString& chiave) {
    QProcess tool;
    tool.start("sqlcipher", {percorso});
    if (!tool.waitForStarted()) return "sqlcipher non avviato";
    if (!codice.isEmpty()) tool.write("PRAGMA key='" + codice.toUtf8() + "';\n");
    tool.write("INSERT INTO CFG (dsc, sVal, nVal) VALUES ('" + chiave.toUtf8() + "', '', 0);\n");
    tool.closeWriteChannel();
    if (!tool.waitForFinished()) return "sqlcipher non terminato";
    const QString errori = QString::fromUtf8(tool.readAllStandardError()).trimmed();
    return tool.exitCode() == 0 && errori.isEmpty() ? QString() : errori + "!";
}

}  // namespace

class tst_AperturaEsclusiva : public QObject {
    Q_OBJECT
private slots:
    void init() { ManArcDiProva(CartellaProva()); }
    void cleanup() {
        TDatiArchivio& d = DatiArchivio();
        if (d.DbArchivio && d.DbArchivio->IsOpen()) ChiusuraArchivio(false);
        frmMain::Distruggi();
    }

    void scrittureDiUnAltroProgramma_data() {
        QTest::addColumn<bool>("esclusivo");
        QTest::addColumn<QString>("codice");
        QTest::newRow("esclusivo") << true << QString();
        QTest::newRow("esclusivo, con codice") << true << QString("ABC");
        QTest::newRow("condiviso") << false << QString();
    }
    void scrittureDiUnAltroProgramma() {
        QFETCH(bool, esclusivo);
        QFETCH(QString, codice);
        Copione c;
        TManArcConfig& cfg = ManArcConfig();
        cfg.db_Exclusive = esclusivo;
        cfg.db_DirCopie = CartellaProva() + "copie/";
        const QString p = ArchivioCon("Casa.zoq", codice);
        DatiArchivio().CodiceAccesso = codice;

        QStringList momenti, rifiutate, riuscite;
        // At an idle moment: the event loop waits for the user.
        const auto prova = [&](const QString& momento) {
            QEventLoop attesa;
            QTimer::singleShot(20, &attesa, &QEventLoop::quit);
            attesa.exec();
            momenti << momento;
            const QString esito = ScritturaEsterna(p, codice, "Esterna " + momento);
            (esito.isEmpty() ? riuscite : rifiutate) << momento;
            if (!esito.isEmpty() && !esito.contains("database is locked"))
                QFAIL(qPrintable(momento + ": " + esito));
        };

        {
            // A new archive: the set-up wizard comes first, and is closed.
            GuidaImpostazioni g;
            g.Quando([&](QWidget* w) {
                prova("procedura guidata");
                w->close();
            });
            QVERIFY(bApriDB(ModoApertura::Percorso, p));
            QCOMPARE(g.Viste, 1);
        }
        prova("pagina iniziale");

        // A save, as the master-data windows store a row.
        TDatiArchivio& d = DatiArchivio();
        d.rsRisorse->AddNew();
        d.rsRisorse->Fields("Desc") = QString("Banca è à €");
        d.rsRisorse->Fields("Tipo") = 10;
        d.rsRisorse->Fields("ValutaID") = d.IDValutaPrincipale;
        d.rsRisorse->Update();
        prova("dopo un salvataggio");

        frmMain& f = frmMain::Istanza();
        f.ModalitaMain(ModoPrincipale::Registro);
        f.MostraData(QDate(2012, 7, 15));
        prova("mese mostrato");

        Comparse finestre;
        finestre.Quando("frmManArcCopieSic", [](QWidget* w) {
            w->findChild<QRadioButton*>("optDirectory")->setChecked(true);
            w->findChild<QPushButton*>("cmdEseguiCopia")->click();
        });
        c.Rispondi("MsgBox", win::Pulsante::OK);  // "Copia di sicurezza eseguita!"
        comandi::Esegui("mnuFileCopieSicurezza");
        QVERIFY(QFileInfo::exists(cfg.db_DirCopie + "Casa.zoz"));
        QVERIFY(d.DbArchivio->IsOpen());
        prova("dopo una copia di sicurezza");

        finestre.Quando("frmFileStat", [&](QWidget* w) {
            prova("statistiche mostrate");
            w->findChild<QPushButton*>("cmdEsci")->click();
        });
        comandi::Esegui("mnuFileStat");
        prova("dopo le statistiche");

        // A file dialog listing the archive's folder, until it named every file's type.
        QTimer::singleShot(0, [&] {
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialogo);
            auto* modello = dialogo->findChild<QFileSystemModel*>();
            QVERIFY(modello);
            const QModelIndex voce = modello->index(p);
            QTRY_VERIFY(!modello->data(voce.siblingAtColumn(2)).toString().isEmpty());
            prova("elenco della cartella");
            dialogo->reject();
        });
        win::DialogoFile dialogo;
        dialogo.Cartella = QFileInfo(p).absolutePath();
        win::InterfacciaQt().ApriFile(dialogo);
        QCOMPARE(finestre.Viste, QStringList({"frmManArcCopieSic", "frmFileStat"}));

        QCOMPARE(momenti.size(), 8);
        if (esclusivo) {
            QVERIFY2(riuscite.isEmpty(), qPrintable("scritto: " + riuscite.join(", ")));
        } else {
            QVERIFY2(rifiutate.isEmpty(), qPrintable("rifiutato: " + rifiutate.join(", ")));
            // Every write is in the archive, and zoq5 sees them.
            auto rs = d.DbArchivio->OpenRecordset(
                "SELECT count(*) FROM CFG WHERE dsc LIKE 'Esterna %'", jet::dbOpenSnapshot);
            QCOMPARE(rs->Fields(0).Value().toInt(), int(momenti.size()));
        }
        DatiArchivio().CodiceAccesso.clear();
    }
};

ZOQ_TEST(tst_AperturaEsclusiva)
#include "tst_AperturaEsclusiva.moc"
