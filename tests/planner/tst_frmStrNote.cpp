// The monthly notes: the month shown, a row only for a changed text, kept
// when emptied, nothing written on moves without changes, a failed save;
// and the archive's closing storing the agenda's and the notes' pending text.
#include <QComboBox>
#include <QFileInfo>
#include <QTextBrowser>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "planner/frmStrAgenda.h"
#include "planner/frmStrNote.h"
#include "platform/help/cHtmlHelp.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/modGenerale.h"
#include "startup/modMain.h"
#include "tests/planner/Agenda.h"
#include "tests/support/ambiente.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

void Su(frmStrNote& f) { f.findChild<QToolButton*>("UpDown1_Su")->click(); }
void Giu(frmStrNote& f) { f.findChild<QToolButton*>("UpDown1_Giu")->click(); }

}  // namespace

class tst_frmStrNote : public QObject {
    Q_OBJECT
private slots:
    void mesi() {
        Agenda a;
        a.archivio.db().Execute("INSERT INTO T_Note (dtA, nte) VALUES (?, 'Bollo auto')",
                                {QDate(2026, 3, 1)});
        a.archivio.db().Execute("UPDATE scritture SET n=0");
        frmStrNote& f = frmStrNote::Istanza();
        QCOMPARE(f.windowTitle(), "Annotazioni mensili");
        f.Carica({2026, 3, 1});
        QVERIFY(f.isVisible());
        QCOMPARE(f.windowTitle(), "Note di Marzo 2026");
        QCOMPARE(f.txtNote->toPlainText(), "Bollo auto");

        // Moving without changes, the year included, writes nothing.
        for (int i = 0; i < 10; ++i) Su(f);
        QCOMPARE(f.windowTitle(), "Note di Gennaio 2027");
        QCOMPARE(f.txtNote->toPlainText(), "");
        Giu(f);
        QCOMPARE(f.DataNota(), QDate(2026, 12, 1));
        QCOMPARE(a.Scritture(), 0);

        // A typed note comes back, in one row; emptied, its row stays.
        f.txtNote->setPlainText("Regali\nCenone");
        Su(f);
        Giu(f);
        QCOMPARE(f.txtNote->toPlainText(), "Regali\nCenone");
        QCOMPARE(a.Mensili(), (QStringList{"01/03/2026|Bollo auto", "01/12/2026|Regali\r\nCenone"}));
        f.txtNote->clear();
        f.cboMese->setCurrentIndex(2);
        QCOMPARE(f.windowTitle(), "Note di Marzo 2026");
        QCOMPARE(a.Mensili(), (QStringList{"01/03/2026|Bollo auto", "01/12/2026|"}));

        // Opened and closed without typing: no row.
        f.cboMese->setCurrentIndex(5);
        f.cmdEsci->click();
        QVERIFY(!frmStrNote::Caricata());
        QCOMPARE(a.Mensili().size(), 2);
    }

    // One report; the month and the text stay, across a change of year by
    // the spinner too; the user's close is refused.
    void salvataggioFallito() {
        Agenda a;
        frmStrNote& f = frmStrNote::Istanza();
        f.Carica({2026, 1, 1});
        a.Guasta("T_Note");
        f.txtNote->setPlainText("Assicurazione");
        QStringList rapporti;
        ImpostaSegnalatoreErrori(
            [&](long, const QString&, const QString& p) { rapporti << p; });
        Giu(f);
        QCOMPARE(rapporti, QStringList{"frmStrNote!SalvaNte"});
        QCOMPARE(f.windowTitle(), "Note di Gennaio 2026");
        QCOMPARE(f.cboMese->currentText() + f.cboAnno->currentText(), "Gennaio2026");
        QCOMPARE(f.txtNote->toPlainText(), "Assicurazione");
        f.cmdEsci->click();
        QVERIFY(f.isVisible());
        ImpostaSegnalatoreErrori({});
        QVERIFY(a.Mensili().isEmpty());
    }

    // F1 and the help button open the agenda's and the notes' pages.
    void guida() {
        Agenda a;
        GuidaHtml().HelpFilePath = CartellaProgramma() + "help/index.html";
        const auto pagina = [] {
            const QString p = QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName();
            GuidaHtml().Finestra()->close();
            return p;
        };
        frmStrAgenda& agenda = frmStrAgenda::Istanza();
        agenda.CaricaData({2024, 3, 5});
        agenda.show();
        QTest::keyPress(agenda.txtNote, Qt::Key_F1);
        QTest::keyRelease(agenda.txtNote, Qt::Key_F1);
        QCOMPARE(pagina(), "80.html");
        agenda.cmdAiuto->click();
        QCOMPARE(pagina(), "80.html");
        frmStrNote& note = frmStrNote::Istanza();
        note.Carica({2024, 3, 1});
        QTest::keyPress(note.txtNote, Qt::Key_F1);
        QTest::keyRelease(note.txtNote, Qt::Key_F1);
        QCOMPARE(pagina(), "84.html");
        note.cmdAiuto->click();
        QCOMPARE(pagina(), "84.html");
    }

    // The archive's closing stores both windows' pending text first, and
    // goes on past a save that fails.
    void chiusuraArchivio() {
        Copione c;
        const QString p = CopiaMaster();
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        frmStrAgenda& agenda = frmStrAgenda::Istanza();
        agenda.CaricaData({2024, 3, 5});
        agenda.show();
        agenda.txtNote->setPlainText("Dentista");
        frmStrNote::Istanza().Carica({2024, 3, 1});
        frmStrNote::Istanza().txtNote->setPlainText("Bollette");
        ChiusuraArchivio(false);
        QVERIFY(!frmStrAgenda::Caricata() && !frmStrNote::Caricata());
        jet::DatabasePtr db = jet::OpenDatabase(p);
        const auto valore = [&](const char* sql) {
            auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
            return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
        };
        QCOMPARE(valore("SELECT Note FROM T_Agenda"), "Dentista");
        QCOMPARE(valore("SELECT nte FROM T_Note"), "Bollette");
        db->Close();

        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        frmStrNote::Istanza().Carica({2024, 4, 1});
        frmStrNote::Istanza().txtNote->setPlainText("Persa");
        DatiArchivio().DbArchivio->Execute(
            "CREATE TEMP TRIGGER guasto BEFORE INSERT ON T_Note BEGIN SELECT RAISE(ABORT, "
            "'guasto'); END");
        QStringList rapporti;
        ImpostaSegnalatoreErrori(
            [&](long, const QString&, const QString& p) { rapporti << p; });
        ChiusuraArchivio(false);
        ImpostaSegnalatoreErrori({});
        QCOMPARE(rapporti, QStringList{"frmStrNote!SalvaNte"});
        QVERIFY(!frmStrNote::Caricata());
    }
};

ZOQ_TEST(tst_frmStrNote)
#include "tst_frmStrNote.moc"
