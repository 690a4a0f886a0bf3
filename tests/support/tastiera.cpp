#include "tests/support/tastiera.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "tests/support/attese.h"

namespace zoqtest {

void Digita(QWidget* w, const QString& testo) {
    for (QChar c : testo) {
        if (c.unicode() < 128)
            QTest::keyClicks(w, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

QProcess* DigitaSulDesktop(const QString& testo, int ritardo, const QStringList& tasti) {
    // xdotool's type takes every word after it as text: the keys go in a
    // second run, started as soon as the first has typed.
    const QStringList chiavi = QStringList{"key", "--delay", QString::number(ritardo)} + tasti;
    auto* p = new QProcess(qApp);
    const bool due = !testo.isEmpty() && !tasti.isEmpty();
    QObject::connect(p, &QProcess::finished, p, [p, chiavi, due](int, QProcess::ExitStatus) {
        if (due && p->arguments().value(0) == "type")
            p->start("xdotool", chiavi);
        else
            p->setProperty("finito", true);
    });
    p->start("xdotool", testo.isEmpty()
                            ? chiavi
                            : QStringList{"type", "--delay", QString::number(ritardo), testo});
    return p;
}

bool Finito(QProcess* p) { return p->property("finito").toBool(); }

void CliccaSulDesktop(QWidget* w) {
    // Done once the widget has had the button's release.
    struct Rilascio : QObject {
        bool visto = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonRelease) visto = true;
            return false;
        }
    } rilascio;
    w->installEventFilter(&rilascio);
    // xdotool speaks the X server's pixels.
    const QPoint punto = w->mapToGlobal(w->rect().center()) * w->devicePixelRatioF();
    QProcess p;
    p.start("xdotool",
            {"mousemove", QString::number(punto.x()), QString::number(punto.y()), "click", "1"});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QTRY_VERIFY_DESKTOP(rilascio.visto);
    QCoreApplication::processEvents();
}

void SostituisciSulDesktop(QLineEdit* casella, const QString& testo, const QString& atteso) {
    // Emptied rather than selected: a window manager that takes the
    // activation away for a moment would leave the text formatted, and
    // unselected, on the way back.
    casella->setFocus();
    casella->clear();
    QTRY_VERIFY_DESKTOP(casella->window()->isActiveWindow());
    QProcess* tasti = DigitaSulDesktop(testo, 60);
    QTRY_VERIFY_DESKTOP(Finito(tasti));
    QTRY_COMPARE_DESKTOP(casella->text(), atteso.isNull() ? testo : atteso);
}

void CorreggiSulDesktop(QLineEdit* casella, const std::function<void()>& conferma,
                        const QString& messaggio, const QString& corretto) {
    QString mostrato;
    QTimer risposta;
    risposta.setInterval(10);
    QObject::connect(&risposta, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QWidget* fuoco = QApplication::focusWidget();
        if (!box || !fuoco || fuoco->window() != box || !box->isActiveWindow()) return;
        risposta.stop();
        mostrato = box->text();
        DigitaSulDesktop(QString(), 0, {"Return"});
    });
    risposta.start();
    conferma();
    risposta.stop();
    QCOMPARE(mostrato, messaggio);
    QTRY_VERIFY_DESKTOP(casella->window()->isActiveWindow());
    // Under load the window manager may still move the keyboard for a
    // moment after the box has gone: the keys wait until it has settled.
    QTest::qWait(200);
    QTRY_VERIFY_DESKTOP(casella->window()->isActiveWindow());
    QTRY_COMPARE_DESKTOP(QApplication::focusWidget(), static_cast<QWidget*>(casella));
    QCOMPARE(casella->selectedText(), casella->text());
    QProcess* tasti = DigitaSulDesktop(corretto, 60);
    QTRY_VERIFY_DESKTOP(Finito(tasti));
    QTRY_COMPARE_DESKTOP(casella->text(), corretto);
}

}  // namespace zoqtest
