// The register's zoom (menu, dialog, kept across restarts) and the mouse
// wheel of the main window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "platform/grid/F1Book.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "register/frmVarScala.h"
#include "startup/DatiArchivio.h"
#include "startup/modIni.h"
#include "startup/modUtilKTV.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Runs the action on the zoom dialog once it is up; it is always left.
void ConLaScala(const std::function<void(frmVarScala&)>& azione) {
    // The timer is queued before the dialog is asked for, because callers read their results as
    // soon as this function returns. The action therefore has to run from the event loop turning
    // inside the click below.
    QTimer::singleShot(0, [azione] {
        frmVarScala* f = frmVarScala::Istanza();
        QVERIFY(f && f->isVisible());
        azione(*f);
        // A refused value leaves the dialog up, so it is cancelled here to let the click return. A
        // failed check inside the action only leaves the action, and this line still runs.
        if (f->isVisible()) f->cmdAnnulla->click();
    });
    frmMain::Istanza().mnuScalaPers_Click();
}

// Sends one wheel turn to the middle of the widget. A positive delta turns away from the user, and
// 120 is one notch. sendEvent delivers at once, so the active row can be checked right after the
// call.
void Rotella(QWidget* w, int delta) {
    const QPointF dentro(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(dentro, w->mapToGlobal(dentro), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Stores the text as it is, valid or not, which lets the tests plant a bad scale. The section is
// chosen first because IniScrivi is given only the key and the value.
void ScriviScala(const QString& valore) {
    IniSezione("Application");
    QVERIFY(IniScrivi("Scale", valore));
}

}  // namespace

class tst_ScalaERotella : public QObject {
    Q_OBJECT
private slots:
    // The window goes first and the stored scale is reset after it, so the next test builds a new
    // window from 100 whatever zoom the last one left.
    void cleanup() {
        frmMain::Distruggi();
        ScriviScala(" 100");
    }

    // The last column is the zoom expected afterwards: a refused value keeps the starting 100. 24
    // and 401 lie just outside the range, 25 and 400 are its accepted ends.
    void scalaPersonalizzata_data() {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<int>("zoom");
        QTest::newRow("24") << "24"
                            << "Inserire un valore compreso tra 25 e 400" << 100;
        QTest::newRow("401") << "401"
                             << "Inserire un valore compreso tra 25 e 400" << 100;
        QTest::newRow("vuoto") << ""
                               << "Inserire un valore numerico" << 100;
        QTest::newRow("25") << "25"
                            << "" << 25;
        QTest::newRow("400") << "400"
                             << "" << 400;
        // Only the digits 1, 5 and 0 count, which gives 150.
        QTest::newRow("lettere scartate") << "1x5a0"
                                          << "" << 150;
        // The result is 150, where rounding would give 151.
        QTest::newRow("decimali") << "150.7"
                                  << "" << 150;
    }
    void scalaPersonalizzata() {
        QFETCH(QString, digitato);
        QFETCH(QString, messaggio);
        QFETCH(int, zoom);
        Mese m;
        Copione c;
        // The answer is queued beforehand because the message comes up while the confirm click is
        // still being handled.
        if (!messaggio.isEmpty()) c.Rispondi("MsgBox", win::Pulsante::OK);
        bool aperta = false;
        ConLaScala([&](frmVarScala& f) {
            QCOMPARE(f.txtScala->text(), "100");
            f.txtScala->clear();
            // Key presses go through the field's own key handling, which setting the text directly
            // would skip.
            QTest::keyClicks(f.txtScala, digitato);
            f.cmdConferma->click();
            // Read inside the action, since ConLaScala closes a dialog still open once the action
            // ends.
            aperta = f.isVisible();
        });
        QCOMPARE(aperta, !messaggio.isEmpty());
        QCOMPARE(c.Conta("MsgBox"), messaggio.isEmpty() ? 0 : 1);
        if (!messaggio.isEmpty())
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), messaggio);
        QCOMPARE(m.grd->ZoomFoglio(), zoom);
    }

    void caselladiAvvio() {
        Mese m;
        Copione c;
        DatiArchivio().bWinRepos = false;
        double n = 0;
        // "Annulla" after ticking the box changes nothing.
        ConLaScala([](frmVarScala& f) {
            QVERIFY(!f.chkAvvio->isChecked());
            f.chkAvvio->setChecked(true);
            f.cmdAnnulla->click();
        });
        // The setting must be missing altogether: a stored 0 would make this read succeed and the
        // check fail.
        QVERIFY(!ConfReadNum("WINREPOS", n));
        QVERIFY(!DatiArchivio().bWinRepos);

        ConLaScala([](frmVarScala& f) {
            f.chkAvvio->setChecked(true);
            f.cmdConferma->click();
        });
        QVERIFY(ConfReadNum("WINREPOS", n));
        QCOMPARE(n, 1.0);
        QVERIFY(DatiArchivio().bWinRepos);
        // Shown again as stored.
        ConLaScala([](frmVarScala& f) { QVERIFY(f.chkAvvio->isChecked()); });
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void scalaDopoIlRiavvio() {
        Copione c;
        {
            Mese m;
            frmMain& f = frmMain::Istanza();
            f.mnuScala150->trigger();
            QCOMPARE(m.grd->ZoomFoglio(), 150);
            QVERIFY(f.close());
            QVERIFY(!frmMain::Caricata());
        }
        // The old window is gone, so Istanza() builds a new one, and 150 can only come from what
        // was stored.
        QCOMPARE(frmMain::Istanza().grd->ZoomFoglio(), 150);
        frmMain::Istanza().mnuScala75->trigger();
        QCOMPARE(frmMain::Istanza().grd->ZoomFoglio(), 75);
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // A stored scale outside the range, or one that is not a number, gives 100 and brings up no
    // message.
    void scalaMemorizzataNonValida_data() {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<int>("zoom");
        QTest::newRow("25") << " 25" << 25;
        QTest::newRow("24") << " 24" << 100;
        QTest::newRow("500") << " 500" << 100;
        QTest::newRow("testo") << "grande" << 100;
    }
    void scalaMemorizzataNonValida() {
        QFETCH(QString, valore);
        QFETCH(int, zoom);
        Copione c;
        // Written before the first call to Istanza(), because the scale is picked up when the
        // window is built.
        ScriviScala(valore);
        QCOMPARE(frmMain::Istanza().grd->ZoomFoglio(), zoom);
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void rotella() {
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca");
        // Three transactions fill rows 1 to 3, which makes row 4 the new-transaction line.
        for (int g = 1; g <= 3; ++g) m.Mov(banca, QDate(2005, 3, g), g, 0);
        m.Vedi(3, 2005, banca);
        frmMain& f = frmMain::Istanza();
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        DatiArchivio().ModoMain = ModoPrincipale::Registro;

        m.grd->RigaAttiva(1);
        Rotella(&f, 120);  // away from the user: up, and row 1 stays
        QCOMPARE(m.grd->RigaAttiva(), 1);
        Rotella(&f, -240);  // two notches towards the user: one row down
        QCOMPARE(m.grd->RigaAttiva(), 2);
        Rotella(m.grd->viewport(), -120);  // over the grid: the same
        QCOMPARE(m.grd->RigaAttiva(), 3);
        Rotella(m.grd->viewport(), -120);
        QCOMPARE(m.grd->RigaAttiva(), 4);  // the new-transaction line...
        Rotella(&f, -120);
        QCOMPARE(m.grd->RigaAttiva(), 4);  // ...is the last row reached
        Rotella(&f, 120);
        QCOMPARE(m.grd->RigaAttiva(), 3);

        // While an archive is being opened, and on the home page, nothing moves.
        for (ModoPrincipale modo : {ModoPrincipale::Nessuno, ModoPrincipale::PaginaIniziale}) {
            // Row 3 has a row above it, so a turn that still worked would show up as row 2.
            DatiArchivio().ModoMain = modo;
            Rotella(&f, 120);
            QCOMPARE(m.grd->RigaAttiva(), 3);
        }
        f.hide();
        QCOMPARE(c.Chiamate().size(), 0);
    }
};

ZOQ_TEST(tst_ScalaERotella)
#include "tst_ScalaERotella.moc"
