// The transfer editor on a real desktop, with a window manager and keys from
// the X server: a deposit typed with more decimals than the archive keeps
// gives no imbalance, and in its place the reason why Conferma is grey; a
// date refused by Conferma leaves the box ready to be typed over.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/win/CasellaMascherata.h"
#include "register/frmMain.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "tests/support/attese.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"
#include "tests/support/tastiera.h"
#include "tools/frmGirocontiEdit.h"

using namespace zoqtest;

class tst_GirocontiSulDesktop : public QObject {
    Q_OBJECT

    void importoEData(frmGirocontiEdit& f, Copione& c, int banca, int cassa) {
        QVERIFY(AttivaSulDesktop(&f));
        f.cboRis[0]->setCurrentIndex(f.cboRis[0]->findData(banca));
        f.cboRis[1]->setCurrentIndex(f.cboRis[1]->findData(cassa));
        f.txtImp[0]->setText("100");
        SostituisciSulDesktop(f.txtImp[1], "100,005");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(f.lblSaldo->text(), QString("Valori degli importi non validi!"));
        QVERIFY(!f.cmdConferma->isEnabled());
        SostituisciSulDesktop(f.txtImp[1], "100");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(f.lblSaldo->text(), QString("0,00"));
        QVERIFY(f.cmdConferma->isEnabled());
        f.txtDta->setText("31-12-1979");
        c.Rispondi("MsgBox", Copione::FinestraVera());
        CorreggiSulDesktop(
            f.txtDta, [&] { f.cmdConferma->click(); },
            "La data deve essere compresa tra il 1980 e il 2079!", "15-03-2005");
    }

private slots:
    void cleanup() { frmMain::Distruggi(); }

    void importoEData() {
        Registro r;
        DatiArchivio().NumDecimali = 2;
        const int banca = r.Risorsa("Banca", 1, 1000);
        const int cassa = r.Risorsa("Cassa", 1, 50);
        Copione c;
        Comparse p;
        p.Quando("frmGirocontiEdit", [&](QWidget* w) {
            auto& f = *static_cast<frmGirocontiEdit*>(w);
            importoEData(f, c, banca, cassa);
            f.cmdAnnulla->click();
        });
        QCOMPARE(frmGirocontiEdit::NuovoGiroconto(), 0);
        QCOMPARE(p.Rimaste(), 0);
        QCOMPARE(r.archivio.Valore("SELECT count(*) FROM T_Mov").toInt(), 0);
    }
};

ZOQ_TEST(tst_GirocontiSulDesktop)
#include "tst_GirocontiSulDesktop.moc"
