// The guided menu: entering it from the menu command and the home-page
// link, the explanations under the mouse, the analysis buttons with and
// without their windows, and the way back to the register with what was
// entered.
#include <QAction>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "analyses/AperturaBudget.h"
#include "analyses/AperturaGrafici.h"
#include "guide/AperturaGuida.h"
#include "guide/frmZumboInsMov.h"
#include "guide/frmZumboMain.h"
#include "platform/win/CasellaMascherata.h"
#include "register/Aperture.h"
#include "register/ComandiFinestre.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/CasellaData.h"
#include "tests/guide/Guida.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

void Entra(QWidget* w) {
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w, &e);
}

void Esce(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Whatever a test leaves up goes before its archive closes, without the
// close event's reload of the register.
struct SenzaMenu {
    ~SenzaMenu() {
        win::IstanzaUnica<frmZumboMain>::Scarica(win::Eliminazione::Subito);
        frmMain::Istanza().hide();
    }
};

// The menu as the main window's command shows it, the register shown first.
frmZumboMain& Menu(Guida& g) {
    frmMain& m = frmMain::Istanza();
    g.Vedi(3, 2024, g.cassa);
    m.show();
    mnuSimple_click();
    return *frmZumboMain::Attuale();
}

}  // namespace

class tst_frmZumboMain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RiempiApertureGuida(); }
    void cleanupTestCase() { aperture::frmZumboMain.Svuota(); }
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The command hides the register and shows the menu; a transaction
    // entered there is in the register once the close box ends the mode.
    void ingressoEUscita() {
        Guida g;
        SenzaMenu senza;
        frmMain& m = frmMain::Istanza();
        QAction* voce = m.findChild<QAction*>("mnuSimple");
        QVERIFY(voce && voce->isEnabled());
        g.copione.Ora = QDateTime(QDate(2024, 3, 15), QTime(9, 0));
        frmZumboMain& z = Menu(g);
        QVERIFY(!m.isVisible());
        QVERIFY(z.isVisible() && z.isWindow());
        QCOMPARE(z.windowTitle(), " Zumbo");
        QCOMPARE(z.Label1->text(),
                 "ZUMBO è la guida che ti aiuta e ti assiste nell'utilizzo delle principali "
                 "funzioni di Vobra Fintello. Scegli ora da dove iniziare!");
        QCOMPARE(z.cmd[4]->text(), "Passare all'utilizzo normale");
        // The first button has the keyboard and shows it: it is drawn
        // otherwise than without it.
        QVERIFY(QTest::qWaitForWindowActive(&z));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(z.cmd[0]));
        const QImage conFuoco = z.cmd[0]->grab().toImage();
        z.cmd[4]->setFocus();
        QVERIFY(z.cmd[0]->grab().toImage() != conFuoco);
        z.cmd[0]->setFocus();

        g.Entrata([&](frmZumboInsMov& f) {
            QCOMPARE(f.parentWidget(), &z);
            Guida::FinoA(f, 0, 2);
            Guida::Scegli(f.cboRis, g.cassa);
            f.txtImp->setText("40");
            f.cmdSucc->click();
            Guida::Scegli(f.cboGrp, g.stipendio);
            f.cmdSucc->click();
            f.cmdRegistra->click();
        });
        z.cmd[0]->click();
        QCOMPARE(g.modali.Rimaste(), 0);
        // The keyboard is back on the button that opened the window.
        QCOMPARE(z.focusWidget(), static_cast<QWidget*>(z.cmd[0]));
        QVERIFY(!m.isVisible());
        QCOMPARE(g.NumeroMovimenti(), 1);

        QVERIFY(ChiudiDallUtente(&z));
        QVERIFY(m.isVisible());
        QVERIFY(!frmZumboMain::Attuale());
        QCOMPARE(g.IDs().size(), 1);
        QCOMPARE(g.Numero(1, "ENTRATA"), 40.0);
        QCOMPARE(TotaliCorrenti().EntrateMese, 40.0);
        QCOMPARE(TotaliCorrenti().Disponibilita, 90.0);
    }

    // The home-page link enters the mode too; button 4 leaves it.
    void linkEPulsanteDiUscita() {
        Guida g;
        SenzaMenu senza;
        frmMain& m = frmMain::Istanza();
        g.Vedi(3, 2024, g.cassa);
        m.show();
        m.HPRefresh();
        short indice = 0;
        for (short i = 1; m.lblHPLink(i); ++i)
            if (m.lblHPLink(i)->property("Tag").toString() == "zumbo") indice = i;
        QVERIFY(indice > 0);
        QVERIFY(m.lblHPLink(indice)->isEnabled());
        m.lblHPLink_Click(indice);
        QVERIFY(!m.isVisible());
        frmZumboMain* z = frmZumboMain::Attuale();
        QVERIFY(z && z->isVisible());
        z->cmd[4]->click();
        QVERIFY(m.isVisible());
        QVERIFY(!frmZumboMain::Attuale());
    }

    // The explanation of the button under the mouse; a late leave of the
    // previous button keeps it.
    void spiegazioni() {
        Guida g;
        SenzaMenu senza;
        frmZumboMain& z = Menu(g);
        Entra(z.cmd[0]);
        QCOMPARE(z.lbl->text(), frmZumboMain::Spiegazione(0));
        Entra(z.cmd[1]);
        Esce(z.cmd[0]);
        QCOMPARE(z.lbl->text(),
                 "Visualizza l'attuale saldo complessivo di tutte le risorse (banca, cassa, "
                 "etc.) impostate nell'archivio.");
        QCOMPARE(z.UltimoPulsante(), 1);
        Esce(z.cmd[1]);
        QCOMPARE(z.lbl->text(), "");
    }

    // Buttons 1-3 follow their windows: disabled without them; the
    // availability opens over the menu; a cancelled chooser opens nothing.
    void analisi() {
        Guida g;
        SenzaMenu senza;
        {
            frmZumboMain& z = Menu(g);
            QVERIFY(!z.cmd[1]->isEnabled() && !z.cmd[2]->isEnabled() && !z.cmd[3]->isEnabled());
            QVERIFY(z.cmd[0]->isEnabled() && z.cmd[4]->isEnabled());
            z.close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* proprietario = nullptr;
        aperture::frmAnaDisp.Imposta([&]() -> QDialog* {
            auto* d = new QDialog;
            d->setObjectName("frmAnaDisp");
            d->setAttribute(Qt::WA_DeleteOnClose);
            return d;
        });
        RiempiApertureGrafici();
        RiempiApertureRiepiloghi();
        frmZumboMain& z = Menu(g);
        QVERIFY(z.cmd[1]->isEnabled() && z.cmd[2]->isEnabled() && z.cmd[3]->isEnabled());
        g.modali.Quando("frmAnaDisp", [&](QWidget* w) {
            proprietario = w->parentWidget();
            static_cast<QDialog*>(w)->reject();
        });
        z.cmd[1]->click();
        QCOMPARE(proprietario, &z);
        for (const char* scelta : {"frmAnaGraficiSimple", "frmAnaRiepiloghiSimple"})
            g.modali.Quando(scelta, [](QWidget* w) { w->close(); });
        z.cmd[2]->click();
        z.cmd[3]->click();
        QCOMPARE(g.modali.Rimaste(), 0);
        QVERIFY(g.modali.Inattese.isEmpty());
        aperture::frmAnaDisp.Svuota();
        aperture::frmAnaGrafici.Svuota();
        aperture::frmAnaRiepiloghi.Svuota();
        aperture::frmAnaRiepiloghiGrafici.Svuota();
    }
};

ZOQ_TEST(tst_frmZumboMain)
#include "tst_frmZumboMain.moc"
