// The name prompt: its three endings, its place and its length.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "masterdata/frmTabAsk.h"
#include "startup/PosizioneForm.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

// Each data row opens the prompt through Mostra, checks its look and place from a handler, then
// ends it in one of five ways and compares the text returned.
class tst_frmTabAsk : public QObject {
    Q_OBJECT

private slots:
    // Conferma and Enter give the trimmed text, Annulla and Escape nothing,
    // the close box the starting text unchanged.
    void fine_data() {
        QTest::addColumn<QString>("come");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("conferma") << "conferma"
                                  << "Assegno";
        QTest::newRow("invio") << "invio"
                               << "Assegno";
        QTest::newRow("annulla") << "annulla"
                                 << "";
        QTest::newRow("esc") << "esc"
                             << "";
        // The field holds other text by then, so "Bancomat" can only be the text Mostra was given.
        QTest::newRow("chiusura") << "chiusura"
                                  << "Bancomat";
    }
    void fine() {
        QFETCH(QString, come);
        QFETCH(QString, atteso);
        QWidget finestra;
        finestra.setGeometry(100, 100, 300, 200);
        auto* ctl = new QWidget(&finestra);
        ctl->setGeometry(20, 30, 100, 100);
        // The window has to be on screen before the handler maps the control to global
        // coordinates.
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));

        zoqtest::Modali m;
        // Registered before Mostra, which returns only once the prompt has ended. A check that
        // fails in here leaves the handler alone, so the lines that end the prompt are not
        // reached.
        m.Quando("frmTabAsk", [&](QWidget* w) {
            auto* testo = w->findChild<QLineEdit*>("txt_sCod");
            QCOMPARE(w->windowTitle(), QString("Descrizione"));
            QVERIFY(w->windowFlags() & Qt::Tool);
            QVERIFY(!(w->windowFlags() &
                      (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            QCOMPARE(testo->text(), QString("Bancomat"));
            QCOMPARE(testo->maxLength(), 30);
            // 200 twips right of the control and 200 below its top.
            const QPoint angolo = ctl->mapToGlobal(QPoint(0, 0));
            QCOMPARE(w->pos(), angolo + QPoint(PixelDaTwipsX(200), PixelDaTwipsY(200)));
            testo->clear();
            // Typing 11 + 30 = 41 characters must stop at 30.
            QTest::keyClicks(testo, "  Assegno  " + QString(30, 'x'));
            QCOMPARE(testo->text().size(), 30);
            // Blanks on both sides make the trimming visible in the result.
            testo->setText("  Assegno  ");
            if (come == "conferma") w->findChild<QPushButton*>("cmdConferma")->click();
            if (come == "invio") QTest::keyClick(testo, Qt::Key_Return);
            if (come == "annulla") w->findChild<QPushButton*>("cmdAnnulla")->click();
            if (come == "esc") QTest::keyClick(testo, Qt::Key_Escape);
            if (come == "chiusura") QVERIFY(zoqtest::ChiudiDallUtente(w));
        });
        // The vertical offset counts upwards: -200 puts the prompt 200 twips below the control's
        // top.
        QCOMPARE(frmTabAsk::Mostra("Bancomat", 30, ctl, 200, -200), atteso);
        // Shows that the prompt did open; otherwise the checks in the handler would have been
        // skipped unnoticed.
        QCOMPARE(m.Rimaste(), 0);
    }
};

ZOQ_TEST(tst_frmTabAsk)
#include "tst_frmTabAsk.moc"
