// The agenda: a day's note saved when the day is left, the month view, the
// moves to other notes and the search, the opening from the register, the
// home page's reminder, the archive's closing and a save that fails.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "planner/AperturaAgenda.h"
#include "planner/frmStrAgenda.h"
#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/Comandi.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modMain.h"
#include "tests/planner/Agenda.h"
#include "tests/support/ambiente.h"
#include "tests/support/mese.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Works the agenda as a user would, through its day cells, lists and buttons, and reads the stored
// notes back from the archive. The window is a single shared instance: Apri loads a day into it,
// and Cella finds the label of a day in the month on view. Leaving a day is what saves it, so the
// tests type, move away and only then look at the archive. Rapporti gathers the error reports
// while it lives.
frmStrAgenda& Apri(const QDate& d) {
    frmStrAgenda& f = frmStrAgenda::Istanza();
    f.CaricaData(d);
    f.show();
    return f;
}

// The cell that shows the day of the shown month.
QLabel* Cella(frmStrAgenda& f, int giorno) { return f.cmdGiorno[f.PrimaCella() + giorno - 1]; }

// Row by row, the first two columns of the home page's notices joined by a bar; rows count from 1.
QStringList Avvisi(frmMain& f) {
    QStringList r;
    for (int i = 1; i <= f.grdAvvisi->UltimaRiga(); ++i)
        r << f.grdAvvisi->TestoCella(i, 1) + "|" + f.grdAvvisi->TestoCella(i, 2);
    return r;
}

void Clic(QLabel* l) { QTest::mouseClick(l, Qt::LeftButton); }

struct Rapporti {
    QStringList procedure;
    Rapporti() {
        ImpostaSegnalatoreErrori(
            [this](long, const QString&, const QString& p) { procedure << p; });
    }
    // The reporter points into this object and must be removed before it goes.
    ~Rapporti() { ImpostaSegnalatoreErrori({}); }
};

}  // namespace

class tst_frmStrAgenda : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test and every data row, also after a failed check, so that no main window
    // passes to the next.
    void cleanup() { frmMain::Distruggi(); }

    void salvataggio_data() {
        QTest::addColumn<QString>("prima");  // the row of 05/03/2024 ("" none)
        QTest::addColumn<QString>("testo");  // typed; Null: left alone
        QTest::addColumn<bool>("ricorda");
        QTest::addColumn<QString>("dopo");
        QTest::addColumn<int>("scritture");
        QTest::newRow("nuova") << "" << "Dentista" << true << "05/03/2024|Dentista|1" << 1;
        // Text of blanks alone deletes the row, which counts as one write.
        QTest::newRow("spazi") << "Dentista" << "   " << true << "" << 1;
        // A line break is not a blank here: the note is kept, stored with a carriage return and
        // line feed.
        QTest::newRow("a capo") << "" << "\n" << false << "05/03/2024|\r\n|0" << 1;
        // A reminder without text has nothing to remind of: no row and no write.
        QTest::newRow("solo promemoria") << "" << QString() << true << "" << 0;
        QTest::newRow("promemoria cambiato") << "Dentista" << QString() << true
                                             << "05/03/2024|Dentista|1" << 1;
        // Leaving a day that was not changed must not write at all. The note put in by the fixture
        // is not counted.
        QTest::newRow("niente") << "Dentista" << QString() << false << "05/03/2024|Dentista|0"
                                << 0;
    }
    void salvataggio() {
        QFETCH(QString, prima);
        QFETCH(QString, testo);
        QFETCH(bool, ricorda);
        Agenda a;
        if (!prima.isEmpty()) a.Nota({2024, 3, 5}, prima);
        frmStrAgenda& f = Apri({2024, 3, 5});
        QCOMPARE(f.txtNote->toPlainText(), prima);
        // Null and empty differ here: Null leaves the box untouched, while an empty string would
        // clear it.
        if (!testo.isNull()) f.txtNote->setPlainText(testo);
        f.chkRic->setChecked(ricorda);
        Clic(Cella(f, 6));
        QCOMPARE(f.Giorno(), QDate(2024, 3, 6));
        QTEST(a.Note().join(""), "dopo");
        QTEST(a.Scritture(), "scritture");
    }

    // Month changes keep the day where the month has it; the cells of day 1
    // and of the last day; empty cells and the shown day only save.
    void mese() {
        Agenda a;
        frmStrAgenda& f = Apri({2024, 3, 31});
        QCOMPARE(f.windowTitle(), "Agenda");
        f.cboMese->setCurrentIndex(3);
        // April has no 31st, so the day falls back to the 1st and not to the 30th.
        QCOMPARE(f.Giorno(), QDate(2024, 4, 1));
        // 1 April 2024 is a Monday and takes cell 0, so the week starts on Monday.
        QCOMPARE(f.cmdGiorno[0]->text(), "1");
        f.CaricaData({2024, 4, 30});
        f.cboMese->setCurrentIndex(4);
        QCOMPARE(f.Giorno(), QDate(2024, 5, 30));
        f.findChild<QToolButton*>("UpDown1_Giu")->click();
        QCOMPARE(f.Giorno(), QDate(2024, 4, 30));

        f.CaricaData({2024, 12, 1});
        // 1 December 2024 is a Sunday: six empty cells come first and the 31st lands in cell 6 +
        // 31 - 1 = 36.
        QCOMPARE(f.PrimaCella(), short(6));
        QCOMPARE(f.cmdGiorno[5]->text(), "");
        QCOMPARE(f.cmdGiorno[6]->text(), "1");
        QCOMPARE(f.cmdGiorno[36]->text(), "31");
        f.CaricaData({2025, 3, 31});
        // March 2025 starts on a Saturday, with five empty cells, so the 31st is in cell 35 and
        // cell 36 stays empty.
        QCOMPARE(f.cmdGiorno[35]->text(), "31");
        QCOMPARE(f.cmdGiorno[36]->text(), "");
        // Text colour, then background: the shown day is white on blue, another day black on pale
        // yellow.
        const auto colori = [](QLabel* l) {
            return l->palette().color(QPalette::WindowText).name() +
                   l->palette().color(QPalette::Window).name();
        };
        QCOMPARE(colori(f.cmdGiorno[35]), "#ffffff#0000ff");
        QCOMPARE(colori(f.cmdGiorno[34]), "#000000#ffffc0");
        QCOMPARE(f.findChild<QLabel*>("Label1_6")->text(), "D");

        f.txtNote->setPlainText("Mare");
        // Cell 36 is empty this month: the click saves the note but the day does not change.
        Clic(f.cmdGiorno[36]);
        QCOMPARE(a.Note(), QStringList{"31/03/2025|Mare|0"});
        QCOMPARE(f.Giorno(), QDate(2025, 3, 31));
        f.txtNote->setPlainText("Monti");
        Clic(f.cmdGiorno[35]);
        QCOMPARE(a.Note(), QStringList{"31/03/2025|Monti|0"});
        QCOMPARE(f.txtNote->toPlainText(), "Monti");
        // Saving by a click on the shown day must leave its highlight in place.
        QCOMPARE(colori(f.cmdGiorno[35]), "#ffffff#0000ff");
    }

    // Previous and next notes, the search both ways, today.
    void spostamenti() {
        Agenda a;
        a.Nota({2024, 3, 1}, "Prima");
        a.Nota({2024, 3, 5}, "al mare");
        a.Nota({2024, 3, 20}, "Gita in MAREMMA");
        a.Nota({2024, 4, 2}, "Ultima");
        frmStrAgenda& f = Apri({2024, 3, 1});
        // No note comes before 1 March: a beep, and the day stays.
        f.cmdPrec->click();
        QCOMPARE(a.copione.Conta("Beep"), 1);
        QCOMPARE(f.Giorno(), QDate(2024, 3, 1));
        f.cmdSucc->click();
        QCOMPARE(f.Giorno(), QDate(2024, 3, 5));

        // The blanks around the word are dropped and case is ignored, so it finds MAREMMA. The
        // search starts after the shown day, whose own note also matches.
        f.txtCerca->setText("  mare ");
        f.cmdCercaSucc->click();
        QCOMPARE(f.Giorno(), QDate(2024, 3, 20));
        QCOMPARE(f.txtNote->toPlainText(), "Gita in MAREMMA");
        f.cmdCercaPrec->click();
        QCOMPARE(f.Giorno(), QDate(2024, 3, 5));
        f.CaricaData({2024, 4, 2});
        // Nothing matches after 2 April: the search beeps and does not start again from the first
        // note.
        f.cmdCercaSucc->click();
        QCOMPARE(a.copione.Conta("Beep"), 2);
        QCOMPARE(f.Giorno(), QDate(2024, 4, 2));

        // An empty search only saves.
        f.txtNote->setPlainText("Ultima!");
        f.txtCerca->setText("   ");
        f.cmdCercaPrec->click();
        QCOMPARE(f.Giorno(), QDate(2024, 4, 2));
        QCOMPARE(a.Note().last(), "02/04/2024|Ultima!|0");
        QCOMPARE(a.copione.Conta("Beep"), 2);

        // Today comes from the fixture's clock, not from the computer's.
        QCOMPARE(f.cmdOggi->text(), "Lunedi 14/12/26");
        f.cmdOggi->click();
        QCOMPARE(f.Giorno(), QDate(2026, 12, 14));
        QCOMPARE(f.cboMese->currentText() + f.cboAnno->currentText(), "Dicembre2026");
    }

    // From the register: the day of the active row, today on the new line;
    // an open agenda moves to the day. The home page shows a reminded note.
    void dalRegistro() {
        Mese m;
        Copione c;
        // Fixes today to a day other than the movement's, so that the two openings can be told
        // apart.
        c.Ora = QDateTime(QDate(2024, 3, 20), QTime(9, 0));
        const int banca = m.Risorsa("Banca");
        m.Mov(banca, QDate(2024, 3, 12), 1, 0);
        m.Vedi(3, 2024, banca);
        frmMain& main = frmMain::Istanza();
        // The menu entries stay unavailable until their openings are filled in.
        QVERIFY(!comandi::Disponibile("mnuAgenda"));
        RiempiApertureAgenda();
        for (const char* n : {"mnuAgenda", "mnuNote", "mnuScadMese"})
            QVERIFY2(comandi::Disponibile(n), n);
        QVERIFY(main.cmdTB(1)->isEnabled());
        m.grd->RigaAttiva(1);
        comandi::Esegui("mnuAgenda");
        QVERIFY(frmStrAgenda::Caricata());
        frmStrAgenda& f = frmStrAgenda::Istanza();
        QVERIFY(f.isVisible());
        QCOMPARE(f.Giorno(), QDate(2024, 3, 12));
        // Row 1 is the only movement; row 2 is the new line, which has no date of its own and
        // gives today.
        m.grd->RigaAttiva(2);
        comandi::Esegui("mnuAgenda");
        QCOMPARE(&frmStrAgenda::Istanza(), &f);
        QCOMPARE(f.Giorno(), QDate(2024, 3, 20));

        f.txtNote->setPlainText("Dentista");
        // Moving to the 21st saves the note of the 20th, still without its reminder, so the home
        // page must not show it yet.
        f.CaricaData({2024, 3, 21});
        ImpostazioniHP() = TImpostazioniHP();
        main.DataAvvisi = QDate(2024, 3, 20);
        main.HPRefresh();
        QVERIFY(!Avvisi(main).contains("Agenda oggi|"));
        f.CaricaData({2024, 3, 20});
        f.chkRic->setChecked(true);
        // The tick alone is not stored; leaving the day writes it, and only then does the refresh
        // find the note.
        f.CaricaData({2024, 3, 21});
        main.HPRefresh();
        QVERIFY(Avvisi(main).contains("Agenda oggi|"));
        QVERIFY(Avvisi(main).contains("20-03-24|Dentista"));
        delete &f;
        // The openings outlast this test; emptied, they leave the commands unavailable again, as
        // the check at its start expects.
        for (auto* a : {&aperture::frmStrAgenda, &aperture::frmStrNote})
            a->Svuota();
        aperture::frmStrScadenzeMese.Svuota();
    }

    // A failed save: one report, the day and the text stay, the user's close
    // is refused; the archive's closing goes on.
    void salvataggioFallito() {
        Agenda a;
        frmStrAgenda& f = Apri({2024, 3, 5});
        // Broken only after the window has loaded its day, so that the save is what fails.
        a.Guasta("T_Agenda");
        f.txtNote->setPlainText("Dentista");
        Rapporti r;
        Clic(Cella(f, 6));
        QCOMPARE(r.procedure, QStringList{"frmStrAgenda!SalvaGiorno"});
        QCOMPARE(f.Giorno(), QDate(2024, 3, 5));
        QCOMPARE(f.txtNote->toPlainText(), "Dentista");
        f.findChild<QToolButton*>("UpDown1_Su")->click();
        // The list has to go back to March, or it would show a month other than that of the day
        // still open.
        QCOMPARE(f.cboMese->currentText(), "Marzo");
        f.cmdEsci->click();
        QVERIFY(f.isVisible());
        // One report per attempt to leave: the day cell, the month arrow and the exit button.
        QCOMPARE(r.procedure.size(), 3);
        // Closing the window by its frame is refused just like the exit button, since the text is
        // not saved.
        QVERIFY(ChiudiDallUtente(&f) == false);
        QVERIFY(f.isVisible());
    }
};

ZOQ_TEST(tst_frmStrAgenda)
#include "tst_frmStrAgenda.moc"
