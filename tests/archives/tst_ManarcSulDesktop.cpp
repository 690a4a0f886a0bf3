// The archive manager on a real desktop, with the keyboard's own repeat:
// Enter held for a second on "Elimina" asks once and deletes nothing; the
// question stays up, its Sì focused, for a new press to answer.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "archives/ManArcConfig.h"
#include "archives/frmManarc.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/attese.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The presses of Enter the window system hands over: one a hand made, the
// others the keyboard's repeats.
class Pressioni : public QObject {
public:
    // A filter on the application object sees the events of all objects in the GUI thread, so the
    // presses are counted whichever window is in front.
    Pressioni() { qApp->installEventFilter(this); }
    int Viste = 0;

protected:
    // The same press reaches a QWindow first and then a widget. Counting only at the QWindow keeps
    // one press from counting twice; returning false lets the event go on.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && o->isWindowType() &&
            static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return)
            ++Viste;
        return false;
    }
};

}  // namespace

class tst_ManarcSulDesktop : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ManArcDiProva(CartellaProva());
        ManArcConfig().db_master = "master.db";
    }
    void cleanup() { frmManarc::Scarica(); }

    void invioTenutoSuElimina() {
        Copione c;
        const QString cartella = NuovaCartella();
        const QStringList archivi{"Alfa.zoq", "Beta.zoq", "Gamma.zoq"};
        for (const QString& n : archivi) {
            QFile f(cartella + n);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        ManArcConfig().DirCorrente = cartella;
        frmManarc& f = frmManarc::Istanza();
        f.show();
        QVERIFY(AttivaSulDesktop(&f));
        f.lstFile->setCurrentRow(1);
        // Tab moves the focus as a user would. The limit of 20 turns a button that cannot be
        // reached into a failure on the next check instead of an endless loop.
        for (int i = 0; i < 20 && QApplication::focusWidget() != f.cmdEliminare; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.cmdEliminare));

        c.Rispondi("MsgBox", Copione::FinestraVera());
        Pressioni p;
        QProcess xdotool;
        bool rilasciato = false, risposto = false;
        QString fuoco;
        connect(&xdotool, &QProcess::finished, this, [&] { rilasciato = true; });
        QTimer risposta;
        risposta.setInterval(20);
        // The real box waits for its answer inside the key handling, so the timer answers it from
        // within that wait. It holds back until xdotool has finished: by then the repeats have
        // arrived with the box open. The focused button is read before "No" is clicked, because
        // the click closes the box.
        connect(&risposta, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!rilasciato || !box) return;
            risposta.stop();
            if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
                fuoco = b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "No") b->click();
            risposto = true;
        });
        risposta.start();
        // One xdotool process presses, waits a second and releases, so its end means the key is
        // up.
        xdotool.start("xdotool", {"keydown", "Return", "sleep", "1", "keyup", "Return"});
        QTRY_VERIFY_DESKTOP(rilasciato);
        QTRY_VERIFY_DESKTOP(risposto);
        // Without repeats the checks below would pass and prove nothing about a held key.
        QVERIFY2(p.Viste > 1, "the X server repeated no key");
        QCOMPARE(fuoco, QString("Sì"));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(FileDi(cartella), archivi);
    }
};

ZOQ_TEST(tst_ManarcSulDesktop)
#include "tst_ManarcSulDesktop.moc"
