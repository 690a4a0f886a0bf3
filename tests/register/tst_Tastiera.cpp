// The keyboard alone through the windows whose grids only show results:
// Tab and Shift+Tab leave such a grid for the next and the previous
// control, Escape does there what it does elsewhere in the window; Enter
// confirms the move window from its date box; the find window opens with
// the keyboard in its search box.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "analyses/frmAnaElencoMov.h"
#include "analyses/frmAnaMonitorStat.h"
#include "archives/RiorganizzazioneArchivio.h"
#include "masterdata/frmVarElencoGruppi.h"
#include "platform/grid/F1Book.h"
#include "platform/win/CasellaMascherata.h"
#include "register/Aperture.h"
#include "register/Comandi.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"
#include "tools/AperturaStrumenti.h"
#include "tools/frmModTrova.h"
#include "tools/frmSpostaMov.h"

using namespace zoqtest;

namespace {

// Banca in March 2005: a settled expense of 12 in "Caffè" and an income of
// 50, the totals rebuilt, the month shown.
struct MeseDiProva {
    Mese m;
    Copione c;
    int banca = 0, caffe = 0;

    MeseDiProva() {
        banca = m.Risorsa("Banca");
        m.archivio.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Caffè', 1)");
        const int gruppo = m.archivio.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
        caffe = m.Mov(banca, QDate(2005, 3, 10), 0, 12, true, 0, "Caffè al bar", gruppo);
        m.Mov(banca, QDate(2005, 3, 12), 50, 0, true, 0, "Rimborso");
        RiorganizzaArchivio(false);
        m.Vedi(3, 2005, banca);
    }
};

QWidget* Fuoco() { return QApplication::focusWidget(); }

void Premi(int tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    QTest::keyClick(Fuoco(), Qt::Key(tasto), modificatori);
}

// Tab until the focus is on w, at most n times.
bool TabFinoA(QWidget* w, int n = 60) {
    for (int i = 0; i < n && Fuoco() != w; ++i) Premi(Qt::Key_Tab);
    return Fuoco() == w;
}

// The grid leaves and takes the focus back by Tab and Shift+Tab, and keeps
// its active cell meanwhile.
void EsceETorna(F1Book* grd) {
    QCOMPARE(Fuoco(), static_cast<QWidget*>(grd));
    const int r = grd->RigaAttiva(), c = grd->ColonnaAttiva();
    Premi(Qt::Key_Tab);
    QVERIFY(Fuoco() != grd);
    QCOMPARE(Fuoco()->window(), grd->window());
    Premi(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(Fuoco(), static_cast<QWidget*>(grd));
    Premi(Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(Fuoco() != grd);
    Premi(Qt::Key_Tab);
    QCOMPARE(Fuoco(), static_cast<QWidget*>(grd));
    QCOMPARE(grd->RigaAttiva(), r);
    QCOMPARE(grd->ColonnaAttiva(), c);
}

}  // namespace

class tst_Tastiera : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        if (frmAnaMonitorStat::Caricata()) delete &frmAnaMonitorStat::Istanza();
        if (frmAnaElencoMov::Caricata()) delete &frmAnaElencoMov::Istanza();
        if (frmModTrova::Caricata()) delete &frmModTrova::Istanza();
        frmSpostaMov::Scarica();
        aperture::frmSpostaMov.Svuota();
        aperture::frmModTrova.Svuota();
        frmMain::Distruggi();
    }

    // Enter computes and leaves the focus in the grid; from there Tab goes
    // on and Escape closes the window.
    void monitorStatistiche() {
        MeseDiProva t;
        Mostrato().ImpostaAnno(2005);
        QPointer<frmAnaMonitorStat> f = &frmAnaMonitorStat::Istanza();
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f));
        Premi(Qt::Key_Return);
        QVERIFY(f->grd->UltimaRiga() > 2);
        EsceETorna(f->grd);
        Premi(Qt::Key_Escape);
        QTRY_VERIFY(!f || !f->isVisible());
    }

    // The list from the settings face by Enter, the result grid left by
    // Tab, the criteria back by Alt+C, Escape from the grid closing it.
    void elencoFiltrato() {
        MeseDiProva t;
        QPointer<frmAnaElencoMov> f = &frmAnaElencoMov::Istanza();
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f));
        Premi(Qt::Key_Return);
        QVERIFY(f->grd->isVisible());
        QVERIFY(TabFinoA(f->grd));
        EsceETorna(f->grd);
        Premi(Qt::Key_C, Qt::AltModifier);  // the button's click comes after its flash
        QTRY_VERIFY(f->cmdElabora->isVisible() && !f->grd->isVisible());
        Premi(Qt::Key_Return);
        QVERIFY(f->grd->isVisible());
        QVERIFY(TabFinoA(f->grd));
        Premi(Qt::Key_Escape);
        QTRY_VERIFY(!f || !f->isVisible());
    }

    // A list window: the same.
    void elencoGruppi() {
        MeseDiProva t;
        frmVarElencoGruppi f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QVERIFY(TabFinoA(f.grd));
        EsceETorna(f.grd);
        Premi(Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    // The date typed, Enter: the row moves and the window closes.
    void spostaConInvio() {
        MeseDiProva t;
        Modali modali;
        RiempiApertureStrumenti();
        t.m.grd->RigaAttiva(1);
        bool nellaData = false, confermata = false;
        modali.Quando("frmSpostaMov", [&](QWidget* w) {
            auto* f = static_cast<frmSpostaMov*>(w);
            nellaData = Fuoco() == f->txtDta;
            QTest::keyClicks(Fuoco(), "05-05-2005");
            Premi(Qt::Key_Return);
            confermata = !f->isVisible();
            if (!confermata) f->cmdAnnulla->click();
        });
        comandi::Esegui("mnuSpostaMov");
        QCOMPARE(modali.Rimaste(), 0);
        QVERIFY(nellaData);
        QVERIFY(confermata);
        QCOMPARE(jet::ComeData(t.m.archivio.Valore("SELECT dtA FROM T_Mov WHERE MovID=?",
                                                   {t.caffe}))
                     .toDateTime()
                     .date(),
                 QDate(2005, 5, 5));
        QCOMPARE(t.c.Conta("MsgBox"), 0);
    }

    // Ctrl+T in the register: the search box has the keyboard, at the first
    // opening and when the window is asked for again.
    void trova() {
        MeseDiProva t;
        RiempiApertureStrumenti();
        frmMain& m = frmMain::Istanza();
        m.show();
        m.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        for (int volta = 0; volta < 2; ++volta) {
            m.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&m));
            QTest::keyClick(&m, Qt::Key_T, Qt::ControlModifier);
            QVERIFY(frmModTrova::Caricata());
            frmModTrova& f = frmModTrova::Istanza();
            QVERIFY(f.isVisible());
            // The box holds the window's focus at once, whenever the window
            // system activates it.
            QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.txtTrova));
            QTRY_COMPARE(Fuoco(), static_cast<QWidget*>(f.txtTrova));
            f.txtTrova->clear();
            QTest::keyClicks(Fuoco(), "bar");
            QCOMPARE(f.txtTrova->text(), QString("bar"));
        }
    }
};

ZOQ_TEST(tst_Tastiera)
#include "tst_Tastiera.moc"
