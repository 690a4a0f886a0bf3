// The guide's keyboard on a real desktop, keys from the X server: after a
// window of the guided menu closes, the keyboard is on the button that
// opened it and Enter opens it again; the guided transfer's accounts page
// takes Tab in the order it reads, with no stop that shows nothing; after
// the box that says no video lesson is installed the keyboard is the main
// window's, and after the prompt for the lessons' medium the lessons
// window's.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "guide/AperturaGuida.h"
#include "guide/frmGuidaVideo.h"
#include "guide/frmZumboInsMov.h"
#include "guide/frmZumboMain.h"
#include "masterdata/AperturaEditori.h"
#include "platform/win/Cartelle.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Volumi.h"
#include "register/Aperture.h"
#include "register/ComandiFinestre.h"
#include "register/frmMain.h"
#include "startup/modIni.h"
#include "tests/guide/Guida.h"
#include "tests/support/ambiente.h"
#include "tests/support/attese.h"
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

// A program folder whose zoq.ini lists the lessons given (LocationDir
// "/filmati" on the root LocationDrive), in use while it lives, the hive's
// LocationDrive set to it; the volumes are those of the folder's "vol/".
struct CartellaLezioni {
    QString cartella = CartellaProva() + "lezioni-sul-desktop/";
    CartellaLezioni(const QString& radice, const QByteArray& voci) {
        QDir(cartella).removeRecursively();
        QDir().mkpath(cartella + "programma");
        QDir().mkpath(cartella + "vol/filmati");
        QFile ini(cartella + "programma/zoq.ini");
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[GuidaVideo]\nLocationDrive=" + radice.toUtf8() +
                      "\nLocationDir=/filmati\n" + voci);
        ini.close();
        win::ImpostaCartellaProgramma(cartella + "programma");
        win::ImpostaRadiciVolumi([v = cartella + "vol/"] { return QStringList{v}; });
        IniFile(cartella + "programma/zoq.ini");
        IniSezione("GuidaVideo");
        IniScrivi("LocationDrive", radice);
    }
    ~CartellaLezioni() {
        if (frmGuidaVideo* f = frmGuidaVideo::Attuale()) f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        win::ImpostaRadiciVolumi({});
        win::ImpostaCartellaProgramma(CartellaProgramma());
    }
};

// The next message box shown for real and answered by a key from the X
// server once it has the keyboard; its text into testo.
void RispondiSulDesktop(Guida& g, const char* tasto, QString& testo) {
    g.copione.Rispondi("MsgBox", Copione::FinestraVera());
    g.modali.Quando(QString(), [&testo, tasto](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        QTRY_VERIFY_DESKTOP(box->isActiveWindow());
        testo = box->text();
        Tasto(tasto);
        QTRY_VERIFY_DESKTOP(!box->isVisible());
    });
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
        QVERIFY(AttivaSulDesktop(&z));
        z.cmd[0]->setFocus(Qt::TabFocusReason);
        int aperture = 0;
        for (int i = 0; i < 2; ++i) g.Entrata([&](frmZumboInsMov&) { ++aperture; });
        Tasto("Return");
        QTRY_COMPARE_DESKTOP(aperture, 1);
        QTRY_COMPARE_DESKTOP(QApplication::activeWindow(), static_cast<QWidget*>(&z));
        QTRY_COMPARE_DESKTOP(QApplication::focusWidget(), static_cast<QWidget*>(z.cmd[0]));
        // Its focus is seen: the button is drawn otherwise than without it.
        const QImage conFuoco = z.cmd[0]->grab().toImage();
        z.cmd[4]->setFocus();
        QVERIFY(z.cmd[0]->grab().toImage() != conFuoco);
        z.cmd[0]->setFocus();
        Tasto("Return");
        QTRY_COMPARE_DESKTOP(aperture, 2);
        QTRY_COMPARE_DESKTOP(QApplication::focusWidget(), static_cast<QWidget*>(z.cmd[0]));
        QCOMPARE(g.modali.Rimaste(), 0);
    }

    // Prelievo, its "...", Versamento, the amount, the calculator's "...",
    // then the buttons: every stop a control the page shows.
    void ordineDelGiroconto() {
        Guida g;
        QStringList visti;
        g.Esegui([&](frmZumboInsMov& f) {
            QVERIFY(AttivaSulDesktop(&f));
            Guida::FinoA(f, 2, 7);
            f.cboDaRisGcn->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE_DESKTOP(QApplication::focusWidget(), static_cast<QWidget*>(f.cboDaRisGcn));
            for (int i = 0; i < 8; ++i) {
                QWidget* w = DopoTab();
                visti << w->objectName();
                QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(w->objectName()));
            }
        });
        QCOMPARE(visti, (QStringList{"Command5", "cboARisGcn", "txtImpGcn", "SSCommand2",
                                     "cmdAnnulla", "cmdPrec", "cmdRegistra", "cboDaRisGcn"}));
    }

    // No lesson installed: one real box, answered No with Escape; then no
    // lessons window, and the main window has the keyboard again.
    void nessunaLezione() {
        Guida g;
        CartellaLezioni c("", "NumFiles=0\n");
        frmMain& m = frmMain::Istanza();
        m.show();
        QVERIFY(AttivaSulDesktop(&m));
        QString testo;
        RispondiSulDesktop(g, "Escape", testo);
        frmGuidaVideo::Mostra(0);
        QVERIFY2(testo.startsWith("Nessuna lezione video è installata con il programma."),
                 qPrintable(testo));
        QCOMPARE(g.copione.Conta("MsgBox"), 1);
        QVERIFY(!frmGuidaVideo::Attuale());
        QTRY_COMPARE_DESKTOP(QApplication::activeWindow(), static_cast<QWidget*>(&m));
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == &m);
    }

    // The lesson not where the settings say: the prompt for the medium,
    // answered with Enter; found on a volume, the lessons window has the
    // keyboard, its list open for the arrows.
    void lezioniDopoIlDisco() {
        Guida g;
        CartellaLezioni c("/nessun-disco", "NumFiles=1\nFile1=uno.avi\nDesc1=Primo\n");
        QFile film(c.cartella + "vol/filmati/uno.avi");
        QVERIFY(film.open(QIODevice::WriteOnly));
        film.write("RIFF");
        film.close();
        frmMain& m = frmMain::Istanza();
        m.show();
        QVERIFY(AttivaSulDesktop(&m));
        QString testo;
        RispondiSulDesktop(g, "Return", testo);
        frmGuidaVideo::Mostra(0);
        QVERIFY2(testo.startsWith("Inserire il CD-Rom originale 'VOBRA'"), qPrintable(testo));
        frmGuidaVideo* f = frmGuidaVideo::Attuale();
        QVERIFY(f && f->isVisible());
        QTRY_COMPARE_DESKTOP(QApplication::activeWindow(), static_cast<QWidget*>(f));
        QTRY_VERIFY_DESKTOP(f->cboFiles->view()->isVisible());
        Tasto("Escape");
        QTRY_VERIFY_DESKTOP(!f->cboFiles->view()->isVisible());
        QTRY_COMPARE_DESKTOP(QApplication::focusWidget(), static_cast<QWidget*>(f->cboFiles));
    }
};

ZOQ_TEST(tst_ZumboSulDesktop)
#include "tst_ZumboSulDesktop.moc"
