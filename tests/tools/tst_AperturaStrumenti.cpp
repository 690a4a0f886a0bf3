// The transfer windows reached from the main window: the menu items and the
// toolbar button enabled by their slots, the register opened on the shown
// month, and F2 on a transfer leg opening the real editor.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "platform/grid/F1Book.h"
#include "platform/win/CasellaMascherata.h"
#include "register/Aperture.h"
#include "register/Comandi.h"
#include "register/StatoRegistro.h"
#include "startup/CasellaData.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"
#include "tests/tools/Giroconti.h"
#include "tools/AperturaStrumenti.h"
#include "tools/frmGiroconti.h"
#include "tools/frmGirocontiEdit.h"

using namespace zoqtest;

class tst_AperturaStrumenti : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        aperture::frmGiroconti.Svuota();
        aperture::NuovoGiroconto.Svuota();
        aperture::frmGirocontiEdit.Svuota();
        frmMain::Distruggi();
    }

    void comandiEF2() {
        Mese m;
        Copione c;
        Modali modali;
        const int banca = m.Risorsa("Banca", 1, 1000);
        const int cassa = m.Risorsa("Cassa", 1, 0);
        m.Vedi(3, 2005, banca);
        frmMain& f = frmMain::Istanza();
        const auto voce = [&](const char* n) { return f.findChild<QAction*>(n); };
        QVERIFY(!voce("mnuOperazioniGestGiroc")->isEnabled());
        RiempiApertureStrumenti();
        QVERIFY(voce("mnuOperazioniGestGiroc")->isEnabled());
        QVERIFY(voce("mnuOperazioniInsGiroc")->isEnabled());
        QCOMPARE(comandi::ComandoTB(3), "mnuOperazioniGestGiroc");
        QVERIFY(f.cmdTB(3)->isEnabled());

        // "Inserimento nuovo giroconto": the editor, then the month reloaded.
        modali.Quando("frmGirocontiEdit", [&](QWidget* w) {
            auto& e = *static_cast<frmGirocontiEdit*>(w);
            Giroconti::Compila(e, "10-03-2005", {banca, "100"}, {{cassa, "100"}});
            e.cmdConferma->click();
        });
        comandi::Esegui("mnuOperazioniInsGiroc");
        QCOMPARE(NrRigheMese, short(1));
        QCOMPARE(m.Numero(1, "USCITA"), 100.0);

        // "Gestione giroconti" opens on the shown month.
        QString mese;
        modali.Quando("frmGiroconti", [&](QWidget* w) {
            auto& g = *static_cast<frmGiroconti*>(w);
            mese = g.cboMese->currentText() + ' ' + g.cboAnno->currentText();
            QCOMPARE(g.grd->TestoCella(1, 3), "Banca");
            QTest::keyClick(g.grd, Qt::Key_Escape);
        });
        comandi::Esegui("mnuOperazioniGestGiroc");
        QCOMPARE(mese, "Marzo 2005");
        QVERIFY(!frmGiroconti::Caricata());

        // F2 on the leg: the real editor; after a change the month reloads
        // and the leg is found again.
        m.Mov(banca, QDate(2005, 3, 5), 5, 0);
        m.Vedi(3, 2005, banca);
        QCOMPARE(m.Numero(2, "USCITA"), 100.0);
        f.grd->RigaAttiva(2);
        modali.Quando("frmGirocontiEdit", [&](QWidget* w) {
            auto& e = *static_cast<frmGirocontiEdit*>(w);
            QCOMPARE(e.windowTitle(), "Modifica giroconto");
            e.txtDta->setText("02-03-2005");  // now before the other transaction
            e.txtImp[0]->setText("60");
            e.txtImp[1]->setText("60");
            e.cmdConferma->click();
        });
        int tasto = 113;  // F2
        f.grd_KeyDown(tasto, 0);
        QCOMPARE(modali.Rimaste(), 0);
        QCOMPARE(m.Numero(1, "USCITA"), 60.0);
        QCOMPARE(f.grd->RigaAttiva(), 1);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }
};

ZOQ_TEST(tst_AperturaStrumenti)
#include "tst_AperturaStrumenti.moc"
