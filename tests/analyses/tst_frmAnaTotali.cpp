// The floating totals panel: its saved place and stacking, its amounts, the
// close box that only hides it, and its settings written at program end.
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "analyses/frmAnaTotali.h"
#include "platform/win/Cartelle.h"
#include "register/AggiornaTotali.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/FileCartelle.h"
#include "startup/PosizioneForm.h"
#include "startup/modIni.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Reads the label's palette and asks for an exact match with pure red, so another shade of red
// would count as not red.
bool Rosso(QLabel* l) { return l->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }

// Points the Ini functions at zoq.ini in the program folder and at its "Application" section.
// IniScrivi and IniLeggiStr name neither, so this has to run before them.
void Applicazione() {
    IniFile(PercorsoConBarra(win::CartellaProgramma()) + "zoq.ini");
    IniSezione("Application");
}

// Closes the panel only if it is loaded, since Istanza() would otherwise build one just to close
// it. Sending the DeferredDelete events at once carries out the pending deletion without an event
// loop, so the next Istanza() builds a new panel that reads its settings again.
void Scarica() {
    if (frmAnaTotali::Caricata()) frmAnaTotali::Istanza().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool InPrimoPiano(QWidget& w) { return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

}  // namespace

class tst_frmAnaTotali : public QObject {
    Q_OBJECT
private slots:
    // The old panel goes first, so that anything it writes while closing is removed together with
    // the settings file.
    void init() {
        Scarica();
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      "/Vobra/hkcu.ini");
        Mostrato().ImpostaMese(3);
        Mostrato().ImpostaAnno(2005);
        Mostrato().ImpostaRisorsa(0);
        // The totals are shared by the whole program; assigning a new object clears the amounts an
        // earlier test left there.
        TotaliCorrenti() = TTotaliCorrenti();
    }
    void cleanup() { Scarica(); }

    // With no settings stored the panel loads hidden at 0, 0 and stays on top, with cmdUp pressed
    // to match.
    void senzaImpostazioni() {
        ArchivioAperto a;
        Copione c;
        frmAnaTotali& p = frmAnaTotali::Istanza();
        QVERIFY(p.isHidden());
        QCOMPARE(p.windowTitle(), "Totali risorsa corrente");
        QCOMPARE(p.property("HelpContextID").toInt(), 63);
        QCOMPARE(p.pos(), QPoint(0, 0));
        QVERIFY(p.cmdUp->isChecked());
        QVERIFY(!p.cmdDn->isChecked());
        QVERIFY(InPrimoPiano(p));
        QCOMPARE(p.cmdUp->toolTip(), "Finestra sempre in primo piano");
        QCOMPARE(p.cmdDn->toolTip(), "Finestra normale");
        QCOMPARE(p.lblMese->text(), "Marzo 2005");  // loading ran AggiornaTotali
    }

    // Only "1" gives a normal window; both "2" and "0" keep the panel on top.
    void primoPiano_data() {
        QTest::addColumn<QString>("z");
        QTest::addColumn<bool>("sopra");
        QTest::newRow("1 normale") << "1" << false;
        QTest::newRow("2 in primo piano") << "2" << true;
        QTest::newRow("0 in primo piano") << "0" << true;
    }

    void primoPiano() {
        QFETCH(QString, z);
        QFETCH(bool, sopra);
        ArchivioAperto a;
        Copione c;
        Applicazione();
        // Written before the first Istanza(), because the panel takes its stacking from the
        // settings while it loads.
        IniScrivi("PosTot_Z", z);
        frmAnaTotali& p = frmAnaTotali::Istanza();
        QCOMPARE(InPrimoPiano(p), sopra);
        QCOMPARE(p.cmdDn->isChecked(), !sopra);
        // The other button, pressed, turns it round at once and keeps it shown.
        p.show();
        (sopra ? p.cmdDn : p.cmdUp)->click();
        QCOMPARE(InPrimoPiano(p), !sopra);
        // Qt hides a widget when setWindowFlags changes its flags, so a switch that did not show
        // the panel again would fail here.
        QVERIFY(p.isVisible());
        QVERIFY(p.cmdUp->isChecked() != p.cmdDn->isChecked());
    }

    // Each coordinate is judged by itself. One lying 15 twips (a pixel at 96 dpi) beyond the
    // screen's width or height falls back to 0 while the other is kept, and a negative one, such
    // as -600, is kept as it is.
    void posizioneSalvata() {
        ArchivioAperto a;
        Copione c;
        const QRect schermo = QGuiApplication::primaryScreen()->geometry();
        Applicazione();
        IniScrivi("PosTot_X", QString::number(TwipsDaPixelX(schermo.width()) + 15));
        IniScrivi("PosTot_Y", "600");
        QCOMPARE(frmAnaTotali::Istanza().pos(), QPoint(0, PixelDaTwipsY(600)));
        Scarica();
        Applicazione();
        IniScrivi("PosTot_X", "-600");
        IniScrivi("PosTot_Y", QString::number(TwipsDaPixelY(schermo.height()) + 15));
        QCOMPARE(frmAnaTotali::Istanza().pos(), QPoint(PixelDaTwipsX(-600), 0));
    }

    // Expenses are stored positive and shown negative: 50 in and 50 out give "-50,00" and a total
    // of "0,00". The zero total is red too, while the year's 80 less nothing gives "80,00".
    void totaleNulloInRosso() {
        ArchivioAperto a;
        Copione c;
        TotaliCorrenti().EntrateMese = 50;
        TotaliCorrenti().UsciteMese = 50;
        TotaliCorrenti().EntrateAnno = 80;
        AggiornaTotali();
        frmAnaTotali& p = frmAnaTotali::Istanza();
        QCOMPARE(p.lblTotaleMese->text(), "0,00");
        QVERIFY(Rosso(p.lblTotaleMese));
        QCOMPARE(p.lblUsciteMese->text(), "-50,00");
        QVERIFY(Rosso(p.lblUsciteMese));
        QVERIFY(!Rosso(p.lblEntrateMese));
        QCOMPARE(p.lblTotaleAnno->text(), "80,00");
        QVERIFY(p.lblTotaleMese->alignment().testFlag(Qt::AlignRight));
    }

    void chiusuraNasconde() {
        ArchivioAperto a;
        Copione c;
        // No call to AggiornaTotali() follows, so the "12,00" checked below has to come from
        // loading or showing the panel.
        TotaliCorrenti().EntrateMese = 12;
        frmAnaTotali& p = frmAnaTotali::Istanza();
        p.move(40, 30);
        p.show();
        // The native window must exist before windowHandle() can be used as the target of the
        // close event.
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        // The close box: the window system's close event reaches the
        // window, which hands it on to the panel as the user's close.
        QCloseEvent chiusura;
        QCoreApplication::sendEvent(p.windowHandle(), &chiusura);
        // An event left unaccepted means the close was refused: the same panel stays loaded, only
        // hidden, and keeps its place for the next show().
        QVERIFY(!chiusura.isAccepted());
        QVERIFY(frmAnaTotali::Caricata());
        QVERIFY(p.isHidden());
        p.show();
        QCOMPARE(p.pos(), QPoint(40, 30));
        QCOMPARE(p.lblEntrateMese->text(), "12,00");
        // Esc does the same.
        p.activateWindow();
        // The key is sent to the window and handed on to the widget with the focus, so the panel
        // has to be active first.
        QVERIFY(QTest::qWaitForWindowActive(&p));
        QVERIFY(p.cmdEsci->isVisible());
        QTest::keyClick(p.windowHandle(), Qt::Key_Escape);
        QVERIFY(p.isHidden());
        QVERIFY(frmAnaTotali::Caricata());
    }

    // The inner block ends the archive and the script before the settings are read back, so the
    // checks see what is left after the program's end.
    void salvataAllaFine() {
        {
            ArchivioAperto a;
            Copione c;
            frmAnaTotali& p = frmAnaTotali::Istanza();
            p.cmdDn->click();
            p.move(PixelDaTwipsX(1500), PixelDaTwipsY(750));
            frmMain::Istanza().close();  // the program ends with the main window
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!frmAnaTotali::Caricata());
        }
        Applicazione();
        // The expected value goes from twips to pixels and back, because the panel's place is held
        // in whole pixels and may lose a fraction. "?" would show that the key was never written.
        QCOMPARE(IniLeggiStr("PosTot_X", "?"), QString::number(TwipsDaPixelX(PixelDaTwipsX(1500))));
        QCOMPARE(IniLeggiStr("PosTot_Y", "?"), QString::number(TwipsDaPixelY(PixelDaTwipsY(750))));
        // "1" is the value that primoPiano() loads as a normal window, so the click on cmdDn
        // survives to the next start.
        QCOMPARE(IniLeggiStr("PosTot_Z", "?"), "1");
    }
};

ZOQ_TEST(tst_frmAnaTotali)
#include "tst_frmAnaTotali.moc"
