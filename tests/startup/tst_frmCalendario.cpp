// The pop-up calendar: the month laid out from Monday with the shown day
// highlighted, the ends of the year list, the lock on the shown month, days
// chosen by click and double click, and the date boxes that open it.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "startup/frmCalendario.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The calendar shown at that date, as a showing starts it.
frmCalendario& Aperto(const QDate& data, bool bloccato = false) {
    // There is one calendar, reused by each showing. The date and the lock are set before show()
    // because the month is laid out from them. Qt does nothing on show() for a window already
    // visible, so a test must hide or close it before calling this again.
    frmCalendario& f = frmCalendario::Istanza();
    f.DataScelta = data;
    f.MeseBloccato = bloccato;
    f.show();
    return f;
}

// Gives the position of a day among the 37 labels, enough for six blanks and 31 days. Callers use
// the result directly as an index, so the day must belong to the month shown: otherwise they would
// index with -1.
int Indice(const frmCalendario& f, int giorno) {
    for (int i = 0; i < 37; ++i)
        if (f.cmdGiorno[i]->text() == QString::number(giorno)) return i;
    return -1;
}

// Bold, underline and blue must all be there; a label with only some of them counts as not
// highlighted.
bool Evidenziato(const QLabel* l) {
    return l->font().bold() && l->font().underline() &&
           l->palette().color(QPalette::WindowText) == QColor(0, 0, 255);
}

// The days are labels, which have no click() of their own, so they are driven with mouse events.
void Clic(QWidget* w, bool doppio = false) {
    if (doppio)
        QTest::mouseDClick(w, Qt::LeftButton);
    else
        QTest::mouseClick(w, Qt::LeftButton);
}

}  // namespace

// The tests drive the single calendar instance through its controls. Anno(), Mese() and Giorno()
// tell what is shown, while DataScelta tells what has been chosen, and many checks rest on the
// difference between the two.
class tst_frmCalendario : public QObject {
    Q_OBJECT
private slots:
    // The instance outlives each test and data row, so a window left open or a lock left on would
    // carry over into the next one.
    void cleanup() {
        frmCalendario& f = frmCalendario::Istanza();
        f.hide();
        f.MeseBloccato = false;
    }

    void meseDisegnato() {
        Copione c;
        // Today is far from the date shown, so the layout can only come from DataScelta.
        c.Ora = QDateTime(QDate(2010, 6, 1), QTime(9, 0));
        frmCalendario& f = Aperto(QDate(2005, 3, 15));
        QCOMPARE(f.windowTitle(), "Calendario");
        QStringList titoli;
        for (QLabel* l : f.Label1) titoli << l->text();
        QCOMPARE(titoli.join(""), "LMMGVSD");
        QCOMPARE(f.cboMese->currentText(), "Marzo");
        QCOMPARE(f.cboAnno->currentText(), "2005");
        // 1 March 2005 is a Tuesday: the second column.
        QCOMPARE(Indice(f, 1), 1);
        // Label 0 is the Monday before the 1st and stays blank.
        QVERIFY(f.cmdGiorno[0]->text().isEmpty());
        QVERIFY(Evidenziato(f.cmdGiorno[Indice(f, 15)]));
        QVERIFY(!Evidenziato(f.cmdGiorno[Indice(f, 14)]));
        QVERIFY(f.cmdOggi->isVisible() && f.cboMese->isEnabled());

        // The 1st on a Sunday; 31 days from a Saturday or a Sunday reach
        // labels 35 and 36.
        f.hide();
        Aperto(QDate(2005, 5, 10));
        // 1 May 2005 is a Sunday: six blanks, then the 1st on label 6.
        QCOMPARE(Indice(f, 1), 6);
        f.hide();
        Aperto(QDate(2005, 10, 1));
        // 1 October 2005 is a Saturday, on label 5, so the 31st falls on 5 + 30 = 35.
        QCOMPARE(Indice(f, 31), 35);
        f.hide();
        Aperto(QDate(2007, 7, 1));
        // From a Sunday the 31st falls on 6 + 30 = 36, the last label there is.
        QCOMPARE(Indice(f, 31), 36);
        QVERIFY(Evidenziato(f.cmdGiorno[6]));
        QVERIFY(!Evidenziato(f.cmdGiorno[35]));
    }

    // A date of a year the list lacks is shown on its day and month in the
    // nearest year, with the range said and no day highlighted: no choice.
    void anniFuoriElenco_data() {
        // The columns are the date given, the date the calendar shows for it and whether its year
        // is outside the list.
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QDate>("mostrata");
        QTest::addColumn<bool>("fuori");
        QTest::newRow("1975") << QDate(1975, 6, 15) << QDate(1980, 6, 15) << true;
        // A leap day inside the list is shown unchanged, with no warning.
        QTest::newRow("2040") << QDate(2040, 2, 29) << QDate(2040, 2, 29) << false;
        QTest::newRow("2080") << QDate(2080, 1, 1) << QDate(2079, 1, 1) << true;
        // 2079 is not a leap year, so the 29th becomes the 28th, the last day of that February.
        QTest::newRow("29-02-2084") << QDate(2084, 2, 29) << QDate(2079, 2, 28) << true;
    }
    void anniFuoriElenco() {
        QFETCH(QDate, data);
        QFETCH(QDate, mostrata);
        QFETCH(bool, fuori);
        frmCalendario& f = Aperto(data);
        QCOMPARE(QDate(f.Anno(), f.Mese(), f.Giorno()), mostrata);
        QCOMPARE(f.cboAnno->currentText(), QString::number(mostrata.year()));
        QCOMPARE(f.lblAnni->isVisible(), fuori);
        QCOMPARE(f.lblAnni->text(), QString("Solo date tra il 1980 e il 2079"));
        QCOMPARE(Evidenziato(f.cmdGiorno[Indice(f, mostrata.day())]), !fuori);
        // OK on it keeps the date given; a day picked is a choice.
        f.cmdOK->click();
        // For 1975 the calendar shows 15 June 1980, yet OK must give back 15 June 1975.
        QCOMPARE(f.DataScelta, data);
        Aperto(data);
        Clic(f.cmdGiorno[Indice(f, 3)]);
        // Picking a day accepts the year shown: the warning goes and the day is highlighted. From
        // 29-02-2084, picking the 3rd gives 3 February 2079.
        QVERIFY(f.lblAnni->isHidden());
        QVERIFY(Evidenziato(f.cmdGiorno[Indice(f, 3)]));
        f.cmdOK->click();
        QCOMPARE(f.DataScelta, QDate(mostrata.year(), mostrata.month(), 3));
    }

    void frecce_data() {
        QTest::addColumn<QDate>("da");
        QTest::addColumn<bool>("avanti");
        QTest::addColumn<QDate>("a");
        // At the ends of the list the month wraps but the year cannot move: back from January 1980
        // gives December 1980, and forward from December 2079 gives January 2079.
        QTest::newRow("gennaio 1980") << QDate(1980, 1, 10) << false << QDate(1980, 12, 10);
        QTest::newRow("dicembre 2030") << QDate(2030, 12, 10) << true << QDate(2031, 1, 10);
        QTest::newRow("dicembre 2079") << QDate(2079, 12, 10) << true << QDate(2079, 1, 10);
        QTest::newRow("dicembre 2078") << QDate(2078, 12, 10) << true << QDate(2079, 1, 10);
        QTest::newRow("gennaio 2005") << QDate(2005, 1, 10) << false << QDate(2004, 12, 10);
        // From the 31st to a month of 30 days: the 1st.
        QTest::newRow("31 marzo") << QDate(2005, 3, 31) << true << QDate(2005, 4, 1);
        // A day the new month lacks becomes the 1st, not the last day as when a year outside the
        // list is brought into it.
        QTest::newRow("31 gennaio") << QDate(2005, 1, 31) << true << QDate(2005, 2, 1);
    }
    void frecce() {
        QFETCH(QDate, da);
        QFETCH(bool, avanti);
        QFETCH(QDate, a);
        frmCalendario& f = Aperto(da);
        (avanti ? f.cmdAvanti : f.cmdIndietro)->click();
        QCOMPARE(QDate(f.Anno(), f.Mese(), f.Giorno()), a);
        // The month list counts from 0, so January is index 0.
        QCOMPARE(f.cboMese->currentIndex(), a.month() - 1);
        QVERIFY(Evidenziato(f.cmdGiorno[Indice(f, a.day())]));
    }

    void meseBloccato() {
        Copione c;
        c.Ora = QDateTime(QDate(2005, 4, 20), QTime(9, 0));
        frmCalendario& f = Aperto(QDate(2005, 3, 15), true);
        // The lock must close each way to another month: both lists, both arrows and the "Oggi"
        // button.
        QVERIFY(!f.cboMese->isEnabled() && !f.cboAnno->isEnabled());
        QVERIFY(!f.cmdAvanti->isEnabled() && !f.cmdIndietro->isEnabled());
        QVERIFY(f.cmdOggi->isHidden());
        f.hide();
        f.MeseBloccato = false;
        Aperto(QDate(2005, 3, 15));
        // The next showing without the lock must give the controls back, since the same window is
        // used again.
        QVERIFY(f.cboMese->isEnabled() && !f.cmdOggi->isHidden());
        f.cmdOggi->click();
        QCOMPARE(QDate(f.Anno(), f.Mese(), f.Giorno()), QDate(2005, 4, 20));
        // Only OK changes the date chosen.
        QCOMPARE(f.DataScelta, QDate(2005, 3, 15));
    }

    void sceltaDelGiorno() {
        Copione c;
        frmCalendario& f = Aperto(QDate(2005, 3, 15));
        // A blank label changes nothing.
        Clic(f.cmdGiorno[0]);
        // March 2005 starts on label 1, so label 0 has no day to choose.
        QCOMPARE(f.Giorno(), short(15));
        Clic(f.cmdGiorno[Indice(f, 20)]);
        QCOMPARE(f.Giorno(), short(20));
        QVERIFY(Evidenziato(f.cmdGiorno[Indice(f, 20)]) &&
                !Evidenziato(f.cmdGiorno[Indice(f, 15)]));
        // A single click only moves the highlight; the window stays open and DataScelta keeps the
        // old date until the choice is confirmed.
        QVERIFY(f.isVisible());
        QCOMPARE(f.DataScelta, QDate(2005, 3, 15));
        // A double click chooses and closes.
        Clic(f.cmdGiorno[Indice(f, 22)], true);
        QVERIFY(f.isHidden());
        QCOMPARE(f.DataScelta, QDate(2005, 3, 22));
    }

    void apriCalendario_data() {
        // azione says how the calendar is left: "esc", "chiudi" or "ok"; a leading ">" for the
        // next month and OK; "oggi" for today and OK; four digits for a year and OK; a shorter
        // number for a day and Enter.
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("azione");
        QTest::addColumn<QString>("scritto");
        // A box without a date starts the calendar from today, and that date is written even on
        // Escape.
        QTest::newRow("vuoto, annulla") << ""
                                        << "esc"
                                        << "20-04-2005";
        QTest::newRow("vuoto, chiusura") << ""
                                         << "chiudi"
                                         << "20-04-2005";
        QTest::newRow("testo, annulla") << "non data"
                                        << "esc"
                                        << "20-04-2005";
        // Escape keeps the date but rewrites it with dashes.
        QTest::newRow("data, annulla") << "15/03/2005"
                                       << "esc"
                                       << "15-03-2005";
        QTest::newRow("data, giorno e OK") << "15/03/2005"
                                           << "22"
                                           << "22-03-2005";
        // The arrow takes 31 January to 1 February, by the same rule as in frecce.
        QTest::newRow("data, avanti e OK") << "31-1-2005"
                                           << ">"
                                           << "01-02-2005";
        // A date of another year stays as typed, whichever way the window is
        // left, until a day or a year is chosen.
        QTest::newRow("1975, OK") << "15-06-1975"
                                  << "ok"
                                  << "15-06-1975";
        QTest::newRow("2080, annulla") << "01-01-2080"
                                       << "esc"
                                       << "01-01-2080";
        // Moving to another month is not a choice of date, so the box keeps the day in 2084.
        QTest::newRow("29-02-2084, mese e OK") << "29-02-2084"
                                               << ">ok"
                                               << "29-02-2084";
        QTest::newRow("1975, anno e OK") << "15-06-1975"
                                         << "1990"
                                         << "15-06-1990";
        // The day is taken in the year shown, 2079, not in the 2080 that was typed.
        QTest::newRow("2080, giorno e OK") << "01-01-2080"
                                           << "22"
                                           << "22-01-2079";
        // "Oggi" on a day past the list: said, and nothing written.
        QTest::newRow("oggi nel 2080") << "15-03-2005"
                                       << "oggi 2080"
                                       << "15-03-2005";
        // Today is within the list here, so "Oggi" counts as a choice and replaces the date of
        // 1975.
        QTest::newRow("oggi dopo il 1975") << "15-06-1975"
                                           << "oggi"
                                           << "20-04-2005";
    }
    void apriCalendario() {
        QFETCH(QString, testo);
        QFETCH(QString, azione);
        QFETCH(QString, scritto);
        Copione c;
        // The clock reads 20 April 2005, except in the row where today itself must fall past the
        // list.
        c.Ora = QDateTime(QDate(azione == "oggi 2080" ? 2080 : 2005, 4, 20), QTime(9, 0));
        QWidget finestra;
        auto* casella = new QLineEdit(testo, &finestra);
        finestra.show();
        Comparse p;
        // Registered before ApriCalendario, because the action has to run while the calendar is
        // up, before that call returns.
        p.Quando("frmCalendario", [azione](QWidget* w) {
            auto* f = static_cast<frmCalendario*>(w);
            if (azione == "esc")
                QTest::keyClick(f, Qt::Key_Escape);
            else if (azione == "chiudi")
                f->close();
            else if (azione == "ok")
                f->cmdOK->click();
            else if (azione.startsWith(">")) {
                f->cmdAvanti->click();
                f->cmdOK->click();
            } else if (azione.startsWith("oggi")) {
                f->cmdOggi->click();
                // The range warning must appear only when today is past the list.
                QCOMPARE(f->lblAnni->isVisible(), azione == "oggi 2080");
                f->cmdOK->click();
            } else if (azione.size() == 4) {
                // "oggi" has four characters too, so its branch must stay ahead of the length test
                // that leads here.
                f->cboAnno->setCurrentText(azione);
                f->cmdOK->click();
            } else {
                Clic(f->cmdGiorno[Indice(*f, azione.toInt())]);
                // Enter confirms the day just clicked, as OK does.
                QTest::keyClick(f, Qt::Key_Return);
            }
        });
        ApriCalendario(casella);
        // Nothing left over means the calendar really came up and the action ran; without this
        // check a box left untouched could pass.
        QCOMPARE(p.Rimaste(), 0);
        QCOMPARE(casella->text(), scritto);
        QVERIFY(!frmCalendario::Istanza().isVisible());
    }
};

ZOQ_TEST(tst_frmCalendario)
#include "tst_frmCalendario.moc"
