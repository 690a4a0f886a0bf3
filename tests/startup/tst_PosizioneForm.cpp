// Window placement: centring, saved placement, staying on the screen.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "startup/PosizioneForm.h"
#include "startup/modGenerale.h"
#include "startup/modIni.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

namespace {

// Screen width in twips, the unit of the saved Win_ values and of the expected figures below,
// while Qt's geometry is in pixels. At 15 twips to a pixel, a screen 800 pixels wide gives 12000.
int larghezza() { return TwipsDaPixelX(QGuiApplication::primaryScreen()->geometry().width()); }
int altezza() { return TwipsDaPixelY(QGuiApplication::primaryScreen()->geometry().height()); }

// Position and size are converted one by one from whole pixels, so a placement asked for in twips
// can come back slightly off. The tests therefore allow 15 twips, which is one pixel at 96 dpi.
QRect inTwips(const QRect& r) {
    return QRect(TwipsDaPixelX(r.x()), TwipsDaPixelY(r.y()), TwipsDaPixelX(r.width()),
                 TwipsDaPixelY(r.height()));
}

// The window's section as a test sets it before the window loads.
void salvato(const QString& finestra, int stato, int x, int y, int larg, int alt) {
    // The section has to be chosen first: the writes that follow name only a key, and the window
    // finds its values under its own object name.
    IniSezione(finestra);
    IniScrivi("Win_RePos", "1");
    IniScrivi("Win_Stato", QString::number(stato));
    IniScrivi("Win_X", QString::number(x));
    IniScrivi("Win_Y", QString::number(y));
    IniScrivi("Win_Lar", QString::number(larg));
    IniScrivi("Win_Alt", QString::number(alt));
}

}  // namespace

// Gives windows a saved placement or none, has them placed, and compares the result with the
// primary screen. The tests of saved placement fill a section through salvato, name a widget after
// it, call CaricaPosizioneForm on the unshown widget and read its geometry back in twips. The last
// argument of that call selects centring (true) or the saved rectangle (false). The remaining
// tests show real windows and measure in pixels how a dialog, a popup and a message box are
// centred. The section name frmProva is shared, so init clears the stored values before each test.
class tst_PosizioneForm : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this before each test function and each data row, so the Win_ values of one case
    // do not reach the next.
    void init() {
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      "/Vobra/hkcu.ini");
        IniFile(QString());
    }

    // The saved rectangle is deliberately different from the widget's own 6000 by 3000, so a
    // window that took it would fail the centring check. On a screen 12000 twips wide the expected
    // left edge is (12000 - 6000) / 2 = 3000.
    void centrataESalvataAncheSenzaRipristino() {
        salvato("frmProva", 0, 0, 0, 1500, 1500);
        QWidget w;
        w.setObjectName("frmProva");
        w.resize(PixelDaTwipsX(6000), PixelDaTwipsY(3000));
        CaricaPosizioneForm(&w, "zoq.ini", true);
        const QRect r = inTwips(w.geometry());
        QVERIFY(qAbs(r.x() - (larghezza() - 6000) / 2) <= 15);
        QVERIFY(qAbs(r.y() - (altezza() - 3000) / 2) <= 15);

        // Drops what salvato wrote, so that the values read below, Win_RePos included, can come
        // only from SalvaPosizioneForm.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      "/Vobra/hkcu.ini");
        SalvaPosizioneForm(&w, zoqtest::CartellaProgramma() + "zoq.ini");
        IniSezione("frmProva");
        // The -1 defaults below tell a key that was not written from a stored 0, which is the
        // expected Win_Stato. These comparisons are exact because r and the saved figures both
        // start from the same whole pixels.
        QCOMPARE(IniLeggiStr("Win_RePos", ""), QString("1"));
        QCOMPARE(IniLeggiLong("Win_X", -1), r.x());
        QCOMPARE(IniLeggiLong("Win_Y", -1), r.y());
        QCOMPARE(IniLeggiLong("Win_Lar", -1), r.width());
        QCOMPARE(IniLeggiLong("Win_Alt", -1), r.height());
        QCOMPARE(IniLeggiLong("Win_Stato", -1), 0);
    }

    // Saved rectangles in twips with the one expected on screen. The size stays 4500 by 3000 in
    // each row; only the position is pulled back.
    void ripristinoNormale_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("larg");
        QTest::addColumn<int>("alt");
        QTest::addColumn<QRect>("atteso");
        QTest::newRow("com'era") << 1500 << 1200 << 4500 << 3000 << QRect(1500, 1200, 4500, 3000);
        QTest::newRow("fuori a sinistra e in alto")
            << -500 << -300 << 4500 << 3000 << QRect(0, 0, 4500, 3000);
        // The right edge would fall at width - 1500 + 4500, 3000 twips past the screen, so the
        // window moves left to width - 4500 and ends flush with the border.
        QTest::newRow("oltre il bordo destro")
            << larghezza() - 1500 << 0 << 4500 << 3000 << QRect(larghezza() - 4500, 0, 4500, 3000);
        // Its buttons within reach: nothing of it below the screen.
        QTest::newRow("sotto il bordo basso")
            << 0 << altezza() - 2550 << 4500 << 3000 << QRect(0, altezza() - 3000, 4500, 3000);
        // Here the whole window would lie below the screen, yet the result is that of the row
        // above, where only 450 twips stuck out.
        QTest::newRow("troppo sotto")
            << 0 << altezza() << 4500 << 3000 << QRect(0, altezza() - 3000, 4500, 3000);
    }
    // The widget is not resized before loading, so the width and height compared below can only
    // come from the saved section.
    void ripristinoNormale() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, larg);
        QFETCH(int, alt);
        QFETCH(QRect, atteso);
        salvato("frmProva", 0, x, y, larg, alt);
        QWidget w;
        w.setObjectName("frmProva");
        CaricaPosizioneForm(&w, "", false);
        const QRect r = inTwips(w.geometry());
        // The four values are checked together so that a failure prints the whole rectangle
        // obtained, in twips, rather than the one figure that was off.
        QVERIFY2(qAbs(r.x() - atteso.x()) <= 15 && qAbs(r.y() - atteso.y()) <= 15 &&
                     qAbs(r.width() - atteso.width()) <= 15 &&
                     qAbs(r.height() - atteso.height()) <= 15,
                 qPrintable(
                     QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        QCOMPARE(w.windowState(), Qt::WindowNoState);
    }

    // Both saved states, 1 and 2, must give the same result: a window closed minimised opens
    // maximised too.
    void chiusaMassimizzataORidotta_data() {
        QTest::addColumn<int>("stato");
        QTest::newRow("ridotta") << 1;
        QTest::newRow("massimizzata") << 2;
    }
    // The saved 100, 100, 3000, 3000 is not used for the restored size. The window gets a
    // rectangle derived from the screen instead, with margins of 300 twips at the left, top and
    // right and 600 at the bottom (300 + height - 900 leaves 600).
    void chiusaMassimizzataORidotta() {
        QFETCH(int, stato);
        salvato("frmProva", stato, 100, 100, 3000, 3000);
        QWidget w;
        w.setObjectName("frmProva");
        CaricaPosizioneForm(&w, "", false);
        // The state is a set of flags, so each one is tested by itself instead of comparing the
        // whole value.
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QVERIFY(!(w.windowState() & Qt::WindowMinimized));
        // The widget has not been shown, so its geometry is still the rectangle set on it and not
        // the full screen that maximising would give.
        const QRect r = inTwips(w.geometry());
        QVERIFY(qAbs(r.x() - 300) <= 15 && qAbs(r.y() - 300) <= 15);
        QVERIFY(qAbs(r.width() - (larghezza() - 600)) <= 15);
        QVERIFY(qAbs(r.height() - (altezza() - 900)) <= 15);
    }

    // Only centred, a window closed maximised still opens maximised, back
    // to its centred size when restored; one closed reduced only centred.
    void soloCentrataMaMassimizzata_data() {
        QTest::addColumn<int>("stato");
        QTest::addColumn<bool>("massimizzata");
        QTest::newRow("normale") << 0 << false;
        QTest::newRow("ridotta") << 1 << false;
        QTest::newRow("massimizzata") << 2 << true;
    }
    // With centring asked for, the widget keeps its own width of 6000 and the saved 3000 is
    // ignored. State 1 differs here from chiusaMassimizzataORidotta, where it leads to a maximised
    // window.
    void soloCentrataMaMassimizzata() {
        QFETCH(int, stato);
        QFETCH(bool, massimizzata);
        salvato("frmProva", stato, 100, 100, 3000, 3000);
        QWidget w;
        w.setObjectName("frmProva");
        w.resize(PixelDaTwipsX(6000), PixelDaTwipsY(3000));
        CaricaPosizioneForm(&w, "", true);
        // The cast turns the flag test into a bool, since QCOMPARE wants both sides of the same
        // type.
        QCOMPARE(bool(w.windowState() & Qt::WindowMaximized), massimizzata);
        QVERIFY(!(w.windowState() & Qt::WindowMinimized));
        const QRect r = inTwips(w.geometry());
        QVERIFY(qAbs(r.x() - (larghezza() - 6000) / 2) <= 15);
        QVERIFY(qAbs(r.width() - 6000) <= 15);
    }

    // The saved rectangle is asked for (false), but no section was written for frmMai. The window
    // must then fall back to being centred at its own size, with its left edge at (width - 3000) /
    // 2.
    void nienteSalvato() {
        QWidget w;
        w.setObjectName("frmMai");
        w.resize(PixelDaTwipsX(3000), PixelDaTwipsY(3000));
        CaricaPosizioneForm(&w, "", false);
        const QRect r = inTwips(w.geometry());
        QVERIFY(qAbs(r.x() - (larghezza() - 3000) / 2) <= 15);
    }

    // A window is centred at the size it keeps: a list that fits its items
    // as it first shows makes its window wider before the centring, not after.
    void centrataAllaMisuraFinale() {
        // No placement function is called here: showing the dialog must be enough to centre it.
        // The fixed size constraint makes the dialog follow its layout's size hint, and a combo
        // box by default fits its contents when first shown, so the long item widens the dialog at
        // that moment.
        QDialog d;
        auto* l = new QVBoxLayout(&d);
        l->setSizeConstraint(QLayout::SetFixedSize);
        auto* lista = new QComboBox;
        l->addWidget(lista);
        l->activate();  // laid out once before its items come
        lista->addItem(QString(60, 'W'));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Lets pending layout and move events run before the frame is measured.
        QCoreApplication::processEvents();
        const QPoint scarto =
            d.frameGeometry().center() - QGuiApplication::primaryScreen()->geometry().center();
        // In pixels, not twips. The slack of 2 covers the rounding of a centre when a width or
        // height is even.
        QVERIFY2(qAbs(scarto.x()) <= 2 && qAbs(scarto.y()) <= 2,
                 qPrintable(QString("%1,%2 %3x%4")
                                .arg(d.frameGeometry().x())
                                .arg(d.frameGeometry().y())
                                .arg(d.width())
                                .arg(d.height())));
    }

    // The popup's centre must match the control's centre in screen coordinates, not that of the
    // window. Without a frame the control's centre is near 329, 239 (200 + 100 + 29 and 150 + 80 +
    // 9), which puts a popup of 200 by 100 at about 230, 190.
    void sopraIlControllo() {
        QWidget w;
        w.setObjectName("frmChiamante");
        auto* casella = new QWidget(&w);
        casella->setGeometry(100, 80, 60, 20);
        w.move(200, 150);
        w.show();
        // The window has to be on screen before its coordinates are mapped, or the control's
        // global position might not be the final one.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget popup;
        popup.resize(200, 100);
        CentraFormSuControllo(&popup, casella);
        const QPoint centro = casella->mapToGlobal(casella->rect().center());
        QVERIFY(qAbs(popup.geometry().center().x() - centro.x()) <= 2);
        QVERIFY(qAbs(popup.geometry().center().y() - centro.y()) <= 2);
    }

    // A box is centred on the window it was raised from, whatever its text
    // makes of its size, and lies whole on the screen when that window is
    // near an edge.
    void boxSullaFinestra_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("sinistra");
        const QString lungo =
            "Si sta per eliminare definitivamente tutti i movimenti dell'archivio compresi nel "
            "periodo indicato, con i loro giroconti e i totali: l'operazione non si può annullare. "
            "Continuare con la cancellazione dei movimenti?";
        QTest::newRow("breve") << "Salvare le modifiche?" << 150;
        QTest::newRow("lungo") << lungo << 150;
        // At x = -300 a window 420 pixels wide has its centre near -90, so a box centred on it
        // would be cut off at the left.
        QTest::newRow("lungo, finestra al bordo") << lungo << -300;
    }
    // Messaggio does not return until its box is closed, so a timer running inside the box's own
    // event loop measures it and then dismisses it.
    void boxSullaFinestra() {
        QFETCH(QString, testo);
        QFETCH(int, sinistra);
        const QRect schermo = QGuiApplication::primaryScreen()->geometry();
        QWidget w;
        w.setObjectName("frmChiamante");
        w.resize(420, 300);
        w.show();
        w.move(sinistra, 150);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        zoqtest::Copione c;
        // Asks the script for the real message box in place of a prepared answer, since its
        // geometry is what is being tested.
        c.Rispondi("MsgBox", zoqtest::Copione::FinestraVera());
        QRect box;
        QTimer attesa;
        attesa.setInterval(10);
        QObject::connect(&attesa, &QTimer::timeout, [&] {
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Keeps polling until the box is the active window: Escape is sent to the focus
            // widget, which has to belong to the box.
            if (!m || QApplication::activeWindow() != m) return;
            // Stopped before the key is sent, so the timer cannot fire again while the box is
            // closing.
            attesa.stop();
            box = m->frameGeometry();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // Must start before the call to Messaggio, which blocks.
        attesa.start();
        Messaggio(testo, TipoMessaggio::Domanda);
        // An empty rectangle means the timer did not find an active message box.
        QVERIFY(!box.isEmpty());
        QVERIFY2(schermo.contains(box), qPrintable(QString("%1,%2 %3x%4").arg(box.x()).arg(box.y())
                                                       .arg(box.width()).arg(box.height())));
        const QRect f = w.frameGeometry();
        // A window wholly on screen must have the box on its centre. For the one past the left
        // border the box is pushed right until it touches the screen's edge.
        if (schermo.contains(f)) {
            QVERIFY2(qAbs(box.center().x() - f.center().x()) <= 2,
                     qPrintable(QString("%1 su %2").arg(box.center().x()).arg(f.center().x())));
            QVERIFY(qAbs(box.center().y() - f.center().y()) <= 2);
        } else {
            QCOMPARE(box.left(), schermo.left());
        }
    }
};

ZOQ_TEST(tst_PosizioneForm)
#include "tst_PosizioneForm.moc"
