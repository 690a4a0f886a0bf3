// The guided mode's keyboard on a real desktop, keys from the X server:
// after a window of the guided menu closes, the keyboard is on the button
// that opened it and Enter opens it again; the guided transfer's accounts
// page takes Tab in the order it reads, with no stop that shows nothing.
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "guide/AperturaGuida.h"
#include "guide/frmZumboInsMov.h"
#include "guide/frmZumboMain.h"
#include "masterdata/AperturaEditori.h"
#include "platform/win/CasellaMascherata.h"
#include "register/Aperture.h"
#include "register/ComandiFinestre.h"
#include "register/frmMain.h"
#include "tests/guide/Guida.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

void Tasto(const char* tasto) { QCOMPARE(QProcess::execute("xdotool", {"key", tasto}), 0); }

// The control that has the keyboard after one more Tab from the X server.
QWidget* DopoTab() {
    QWidget* prima = QApplication::focusWidget();
    Tasto("Tab");
    QTest::qWaitFor([&] { return QApplication::focusWidget() != prima; });
    return QApplication::focusWidget();
}

}  // namespace

class tst_ZumboSulDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        RiempiApertureGuida();
        RiempiApertureTabelle();  // the pages' editor buttons
    }
    void cleanup() {
        win::IstanzaUnica<frmZumboMain>::Scarica(win::Eliminazione::Subito);
        if (frmMain::Caricata()) frmMain::Istanza().hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Enter on "Inserire un movimento", the guided entry left with Annulla:
    // the button has the keyboard again, shows it, and Enter opens the entry
    // once more.
    void ilMenuRiprendeIlPulsante() {
        Guida g;
        g.Vedi(3, 2024, g.cassa);
        frmMain::Istanza().show();
        mnuSimple_click();
        frmZumboMain& z = *frmZumboMain::Attuale();
        QVERIFY(QTest::qWaitForWindowActive(&z));
        z.cmd[0]->setFocus(Qt::TabFocusReason);
        int aperture = 0;
        for (int i = 0; i < 2; ++i) g.Entrata([&](frmZumboInsMov&) { ++aperture; });
        Tasto("Return");
        QTRY_COMPARE(aperture, 1);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&z));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(z.cmd[0]));
        // Its focus is seen: the button is drawn otherwise than without it.
        const QImage conFuoco = z.cmd[0]->grab().toImage();
        z.cmd[4]->setFocus();
        QVERIFY(z.cmd[0]->grab().toImage() != conFuoco);
        z.cmd[0]->setFocus();
        Tasto("Return");
        QTRY_COMPARE(aperture, 2);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(z.cmd[0]));
        QCOMPARE(g.modali.Rimaste(), 0);
    }

    // Prelievo, its "...", Versamento, the amount, the calculator's "...",
    // then the buttons: every stop a control the page shows.
    void ordineDelGiroconto() {
        Guida g;
        QStringList visti;
        g.Esegui([&](frmZumboInsMov& f) {
            QVERIFY(QTest::qWaitForWindowActive(&f));
            Guida::FinoA(f, 2, 7);
            f.cboDaRisGcn->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.cboDaRisGcn));
            for (int i = 0; i < 8; ++i) {
                QWidget* w = DopoTab();
                visti << w->objectName();
                QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(w->objectName()));
            }
        });
        QCOMPARE(visti, (QStringList{"Command5", "cboARisGcn", "txtImpGcn", "SSCommand2",
                                     "cmdAnnulla", "cmdPrec", "cmdRegistra", "cboDaRisGcn"}));
    }
};

ZOQ_TEST(tst_ZumboSulDesktop)
#include "tst_ZumboSulDesktop.moc"
