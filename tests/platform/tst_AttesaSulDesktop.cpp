// The wait scope on a real desktop: Esc, a click on "Esci" and Alt+F4
// pressed while a command keeps the window frozen reach the window only
// when the loop runs again, after the result is shown, and are dropped
// there; what is pressed after the work acts as usual; a box the work shows
// takes its keys.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/win/Clessidra.h"
#include "tests/support/attese.h"

using zoqtest::AttivaSulDesktop;

namespace {

// A window whose command works for a moment without letting the event loop run.
class FinestraAlLavoro : public QDialog {
public:
    FinestraAlLavoro() {
        risultato = new QLabel(QStringLiteral("nessuno"), this);
        esci = new QPushButton(QStringLiteral("Esci"), this);
        esci->setAutoDefault(false);
        auto* l = new QVBoxLayout(this);
        l->addWidget(risultato);
        l->addWidget(esci);
        connect(esci, &QPushButton::clicked, this, &QDialog::reject);
        resize(300, 150);
    }
    QLabel* risultato;
    QPushButton* esci;
};

// A surface that counts the presses and double clicks it gets.
class Superficie : public QWidget {
public:
    Superficie() { resize(200, 200); }
    int pressioni = 0, doppi = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++pressioni; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doppi; }
};

// xdotool's commands, run to their end.
bool XdotoolFino(const QStringList& argomenti) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argomenti);
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

}  // namespace

class tst_AttesaSulDesktop : public QObject {
    Q_OBJECT
private slots:
    void premutiDuranteIlLavoro() {
        FinestraAlLavoro f;
        f.show();
        QVERIFY(AttivaSulDesktop(&f));
        const QPoint su = f.esci->mapToGlobal(f.esci->rect().center());
        {
            win::Clessidra c;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // Sent while the window is frozen: the server queues them for it.
            QVERIFY(XdotoolFino({"key", "Escape", "mousemove", QString::number(su.x()),
                                 QString::number(su.y()), "click", "1", "key", "alt+F4"}));
            QThread::msleep(300);
            f.risultato->setText(QStringLiteral("fatto"));
        }
        QVERIFY(!QApplication::overrideCursor());
        QTest::qWait(800);
        QVERIFY(f.isVisible());
        QCOMPARE(f.risultato->text(), QString("fatto"));

        // Afterwards the keys act.
        QVERIFY(XdotoolFino({"key", "Escape"}));
        QTRY_VERIFY_DESKTOP(!f.isVisible());
        f.show();
        QVERIFY(AttivaSulDesktop(&f));
        QVERIFY(XdotoolFino(
            {"mousemove", QString::number(su.x()), QString::number(su.y()), "click", "1"}));
        QTRY_VERIFY_DESKTOP(!f.isVisible());
    }

    // A click dropped during the work and one just after it are no double
    // click: the toolkit pairs them all the same.
    void doppioClicDopoIlLavoro() {
        Superficie f;
        f.show();
        QVERIFY(AttivaSulDesktop(&f));
        const QPoint centro = f.mapToGlobal(f.rect().center());
        QVERIFY(XdotoolFino(
            {"mousemove", QString::number(centro.x()), QString::number(centro.y())}));
        {
            win::Clessidra c;
            QVERIFY(XdotoolFino({"click", "1"}));
            QThread::msleep(100);
        }
        QVERIFY(XdotoolFino({"click", "1"}));
        QTRY_COMPARE_DESKTOP(f.pressioni, 1);
        QTest::qWait(300);
        QCOMPARE(f.doppi, 0);
        QCOMPARE(f.pressioni, 1);
    }

    // Nested scopes and the two calls end as one: the rule holds until the
    // outermost end.
    void annidate() {
        FinestraAlLavoro f;
        f.show();
        QVERIFY(AttivaSulDesktop(&f));
        win::InizioAttesa();
        { win::Clessidra interna; }
        QVERIFY(XdotoolFino({"key", "Escape"}));
        QTest::qWait(300);  // the loop runs, as a progress step lets it
        QVERIFY(f.isVisible());
        win::FineAttesa();
        QTest::qWait(300);
        QVERIFY(f.isVisible());
        QVERIFY(XdotoolFino({"key", "Escape"}));
        QTRY_VERIFY_DESKTOP(!f.isVisible());
    }

    // A box shown by the work, hourglass and all, answers the keyboard;
    // the window behind it gets nothing.
    void boxDuranteIlLavoro() {
        FinestraAlLavoro f;
        f.show();
        QVERIFY(AttivaSulDesktop(&f));
        win::Clessidra c;
        QMessageBox box(QMessageBox::Question, QStringLiteral("Prova"),
                        QStringLiteral("Continuare?"), QMessageBox::Yes | QMessageBox::No, &f);
        box.setDefaultButton(QMessageBox::Yes);
        QProcess tasti;
        QTimer::singleShot(0, &box, [&] {
            QVERIFY(AttivaSulDesktop(&box));
            // The window manager's keyboard settled on the box first.
            QTest::qWait(200);
            QVERIFY(box.isActiveWindow());
            tasti.start(QStringLiteral("xdotool"), {"key", "Return"});
        });
        QTimer::singleShot(10000, &box, [&] { box.done(0); });  // no hang if the keys are lost
        QCOMPARE(box.exec(), int(QMessageBox::Yes));
        c.Fine();
        QTest::qWait(300);
        QVERIFY(f.isVisible());
    }
};

ZOQ_TEST(tst_AttesaSulDesktop)
#include "tst_AttesaSulDesktop.moc"
