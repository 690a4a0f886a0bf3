// The date box: its date, the normalising on leaving it, the confirm button
// that is not the default while it has the focus, and its calendar button.
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "startup/CasellaData.h"
#include "startup/frmCalendario.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

// Covers the conversion between text and date, what gaining and losing the focus does, and the
// calendar button.
class tst_CasellaData : public QObject {
    Q_OBJECT
private slots:
    void dataETesto() {
        CasellaData c;
        c.ImpostaData(QDate(2005, 3, 7));
        QCOMPARE(c.text(), "07-03-2005");
        QCOMPARE(c.Data().toDate(), QDate(2005, 3, 7));
        // Well formed but not in the calendar: the result is null, not a date rolled on into
        // March.
        c.setText("31-02-2005");
        QVERIFY(c.Data().isNull());
        c.setText("abc");
        QVERIFY(c.Data().isNull());
        c.ImpostaData(QDate());
        QCOMPARE(c.text(), "");
    }

    void fuocoEPredefinito() {
        Copione copione;
        QDialog d;
        auto* conferma = new QPushButton("Conferma", &d);
        conferma->setDefault(true);
        auto* casella = new CasellaData(conferma, &d);
        auto* altra = new QPushButton("Altro", &d);
        altra->setAutoDefault(false);  // as every other button of the windows
        auto* l = new QVBoxLayout(&d);
        l->addWidget(casella);
        l->addWidget(altra);
        l->addWidget(conferma);
        d.show();
        // Focus events reach only the active window, and the checks below depend on them.
        QVERIFY(QTest::qWaitForWindowActive(&d));

        casella->setFocus();
        QVERIFY(!conferma->isDefault());
        // Leaving the box turns slashes into dashes and 05 into 2005, but adds no leading zeros,
        // unlike ImpostaData, which writes 07-03-2005.
        casella->setText("1/2/05");
        altra->setFocus();
        QCOMPARE(casella->text(), "1-2-2005");
        QVERIFY(conferma->isDefault());

        // Not a date: a beep, and the focus back in the box.
        casella->setFocus();
        casella->setText("32-13-2005");
        altra->setFocus();
        QCOMPARE(copione.Conta("Beep"), 1);
        QVERIFY(casella->hasFocus());
        QVERIFY(!conferma->isDefault());
        // The rejected text stays as typed, so the user can correct it.
        QCOMPARE(casella->text(), "32-13-2005");
    }

    void calendario() {
        Copione copione;
        // The scripted clock supplies the expected result: the box holds no valid date, so
        // confirming the calendar unchanged gives this day, 20-04-2005.
        copione.Ora = QDateTime(QDate(2005, 4, 20), QTime(9, 0));
        QWidget w;
        auto* casella = new CasellaData(nullptr, &w);
        QPushButton* p = PulsanteCalendario(casella, &w);
        QCOMPARE(p->objectName(), "Command3D1");
        QCOMPARE(p->toolTip(), "Calendario");
        w.show();
        casella->setText("abc");
        Comparse c;
        // Registered before the click, because the calendar has to be answered while the click is
        // still being handled. Rimaste at 0 then shows that the window did appear.
        c.Quando("frmCalendario", [](QWidget* f) {
            static_cast<frmCalendario*>(f)->cmdOK->click();
        });
        p->click();
        QCOMPARE(c.Rimaste(), 0);
        QCOMPARE(casella->text(), "20-04-2005");
    }
};

ZOQ_TEST(tst_CasellaData)
#include "tst_CasellaData.moc"
