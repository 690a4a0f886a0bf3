// A value refused on a real desktop, with a window manager and keys from the
// X server: once the message is answered by Enter the window has the
// keyboard back in the box, its text selected, and what is typed replaces
// it. The set-up wizard's balance; the accounts editor's opening balance,
// beside which the current balance shows no figure from a refused value; an
// investment's capital.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "contacts/frmStrCalcoloRendimenti.h"
#include "masterdata/frmTabRisorse.h"
#include "masterdata/frmZumboImpostazioni.h"
#include "platform/win/CasellaMascherata.h"
#include "startup/DatiArchivio.h"
#include "tests/support/archivio.h"
#include "tests/support/attese.h"
#include "tests/support/copione.h"
#include "tests/support/impostazioni.h"
#include "tests/support/registro.h"
#include "tests/support/tastiera.h"

using namespace zoqtest;

class tst_RifiutiSulDesktop : public QObject {
    Q_OBJECT
private slots:
    // "1.000" (1 with three decimals) as the balance of a current account.
    void saldoDellaProcedura() {
        Copione c;
        GuidaImpostazioni guida;
        guida.Quando([](QWidget*) {});  // kept open for the test
        frmZumboImpostazioni& f = frmZumboImpostazioni::Istanza();
        f.show();
        QTRY_COMPARE_DESKTOP(guida.Viste, 1);
        QVERIFY(AttivaSulDesktop(&f));
        f.cmdContinua->click();
        f.cmdContinua->click();
        QCOMPARE(f.Pagina(), 2);
        f.txtNomeCC->setText("Conto");
        SostituisciSulDesktop(f.txtSaldoCC, "1.000", "1,000");
        if (QTest::currentTestFailed()) return;
        c.Rispondi("MsgBox", Copione::FinestraVera());
        CorreggiSulDesktop(
            f.txtSaldoCC, [&] { f.cmdContinua->click(); }, "Valore non valido!", "1500");
        QCOMPARE(f.Pagina(), 2);
        frmZumboImpostazioni::Scarica();
    }

    // The same in the accounts editor's opening balance.
    void saldoInizialeDellaRisorsa() {
        ArchivioAperto archivio;
        DatiArchivio().NumDecimali = 2;
        Copione c;
        frmTabRisorse& f = frmTabRisorse::Istanza();
        f.Prepara(0);
        f.show();
        QVERIFY(AttivaSulDesktop(&f));
        f.cmdCrea->click();
        f.txt_sCod->setText("Banca");
        SostituisciSulDesktop(f.txtSaldoIni, "1.000", "1,000");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(f.panSaldo->text(), QString());
        c.Rispondi("MsgBox", Copione::FinestraVera());
        CorreggiSulDesktop(
            f.txtSaldoIni, [&] { f.cmdConferma->click(); }, "Digitare un importo valido!", "1500");
        QCOMPARE(f.panSaldo->text(), QString("1.500,00"));
        QCOMPARE(archivio.Valore("SELECT count(*) FROM T_Risorse").toInt(), 0);
        f.cmdAnnulla->click();
        f.close();
    }

    // "10.250" as an investment's capital: 10,250, refused, never stored as
    // 10,25.
    void capitaleDellInvestimento() {
        ArchivioAperto archivio;
        DatiArchivio().NumDecimali = 2;
        Copione c;
        frmStrCalcoloRendimenti& f = frmStrCalcoloRendimenti::Istanza();
        f.Carica(0);
        QVERIFY(AttivaSulDesktop(&f));
        f.cmdCrea->click();
        f.txt_sCod->setText("Btp");
        SostituisciSulDesktop(f.txtCapitaleIni, "10.250", "10,250");
        if (QTest::currentTestFailed()) return;
        c.Rispondi("MsgBox", Copione::FinestraVera());
        CorreggiSulDesktop(
            f.txtCapitaleIni, [&] { f.cmdConferma->click(); }, "Importo non valido!", "10250");
        QCOMPARE(archivio.Valore("SELECT count(*) FROM T_Investimenti").toInt(), 0);
        f.cmdConferma->click();
        QCOMPARE(archivio.Valore("SELECT CapitaleIni FROM T_Investimenti").toDouble(), 10250.0);
        f.close();
        delete &f;
    }
};

ZOQ_TEST(tst_RifiutiSulDesktop)
#include "tst_RifiutiSulDesktop.moc"
