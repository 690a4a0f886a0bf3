// A loan that runs past 2030, with the program's clock years ahead: typed
// into the planner window, its rows reached in the register by the year list
// and by "Mese successivo", settled there and printed with their month.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "planner/frmStrScad.h"
#include "platform/grid/F1Book.h"
#include "platform/win/CasellaMascherata.h"
#include "register/Comandi.h"
#include "register/GrigliaMese.h"
#include "register/StampeMese.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/CasellaData.h"
#include "startup/Liste.h"
#include "startup/frmStampaGrid.h"
#include "tests/planner/Scadenzario.h"
#include "tests/support/ambiente.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using namespace zoqtest;

// One long scenario run under two clocks; each step starts from the month, selection or row that
// the step before has left.
class tst_AnniDelRegistro : public QObject {
    Q_OBJECT
private slots:
    // Runs after each data row, even one that stopped at a failed check. The register window and
    // the row being edited outlive a test function, so without this the second clock would meet
    // the first one's window.
    void cleanup() {
        RigaInModifica = 0;
        frmMain::Distruggi();
    }

    void mutuoFinoAl2036_data() {
        QTest::addColumn<QDate>("oggi");
        // In 2031 the loan is still running and 2036 lies ahead; in 2045 the whole loan is past.
        // The year list must offer 2036 in both cases.
        QTest::newRow("2031") << QDate(2031, 6, 1);
        QTest::newRow("2045") << QDate(2045, 3, 10);
    }
    void mutuoFinoAl2036() {
        QFETCH(QDate, oggi);
        Mese m;
        Copione c;
        // Set before any window is made, so that each one opens under this clock.
        c.Ora = QDateTime(oggi, QTime(9, 0));
        // Prints to a PDF file, whose size can be checked afterwards.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(NuovoPercorso(".pdf"));
        c.Stampante = &pdf;
        const int banca = m.Risorsa("Banca", 1, 100000);
        m.archivio.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Mutuo', 1)");
        const int mutuo =
            m.archivio.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Mutuo'").toInt();
        frmMain& f = frmMain::Istanza();
        f.Aggiorna();
        f.MostraData(oggi);
        QCOMPARE(f.cboAnno->currentText(), QString::number(oggi.year()));

        {
            // The planner window lives only in this block and is gone before the register is used.
            frmStrScad s;
            s.Prepara(0);
            s.show();
            s.cmdCrea->click();
            s.txt_sCod->setText("Mutuo casa");
            ScegliID(s.cboGruppo, mutuo);
            ScegliID(s.cboRisorsa, banca);
            s.txtImporto->setText("650");
            s.txtDtaDa->setText("15-01-2027");
            s.txtOgniN->setText("1");
            Scegli(s.cboTpoPer, "Mesi");
            // The blank belongs to the entry's text; "15" alone would not be found.
            Scegli(s.cboPer, " 15");
            s.optTpoSca1->click();
            s.txtPerN->setText("120");
            s.cmdConferma->click();
            // No message box means that the confirmation refused nothing.
            QCOMPARE(c.Conta("MsgBox"), 0);
            QCOMPARE(s.Stato(), short(0));
            // 120 instalments of 650 make 78,000.
            QCOMPARE(s.lblTotale->text(),
                     QString("120 movimenti generati\n Totale: 78.000,00 EUR"));
        }
        QCOMPARE(m.archivio.Valore("SELECT count(*) FROM T_Mov").toInt(), 120);
        // The first of the 120 falls on 15/01/2027, so the last is 119 months later, on
        // 15/12/2036.
        QCOMPARE(jet::ComeData(m.archivio.Valore("SELECT max(dtA) FROM T_Mov")).toDate(),
                 QDate(2036, 12, 15));

        // The year list, then "Mese successivo" from November.
        Scegli(f.cboAnno, "2036");
        // Choosing the year is enough to move the register; no other button is pressed.
        QCOMPARE(Mostrato().Anno(), short(2036));
        // The buttons are indexed by month number: 11 is November.
        f.cmdMese[11]->click();
        QCOMPARE(int(NrRigheMese), 1);
        f.cmdProssMese->click();
        QCOMPARE(Mostrato().Mese(), short(12));
        QCOMPARE(Mostrato().Anno(), short(2036));
        QCOMPARE(int(NrRigheMese), 1);
        QCOMPARE(m.Testo(1, "GIORNO"), QString("15"));
        QCOMPARE(m.Numero(1, "USCITA"), 650.0);
        // Empty while the row is unsettled; the command below turns it into "*".
        QCOMPARE(m.Testo(1, "SALDO"), QString());
        // From December 2035 into the next year too.
        Scegli(f.cboAnno, "2035");
        // The year list changed only the year, so the register is still on December and the next
        // month is January 2036. The year list has to follow.
        f.cmdProssMese->click();
        QCOMPARE(Mostrato().Mese(), short(1));
        QCOMPARE(Mostrato().Anno(), short(2036));
        QCOMPARE(f.cboAnno->currentText(), QString("2036"));
        f.cmdMese[12]->click();
        QCOMPARE(int(NrRigheMese), 1);

        // Settled in the register: the account's balance follows.
        const int id = int(m.Numero(1, "ID"));
        // The command acts on the selected row, here the month's only one.
        m.grd->SelezionaArea(1, 1, 1, 1);
        comandi::Esegui("mnuInvSaldo");
        QCOMPARE(m.archivio.Valore("SELECT sal FROM T_Mov WHERE MovID=?", {id}).toString(),
                 QString("*"));
        QCOMPARE(m.Testo(1, "SALDO"), QString("*"));
        // 100,000 - 650 = 99,350: the other 119 rows are unsettled and leave the balance alone.
        QCOMPARE(m.Campo("Saldo", banca), 100000.0 - 650);

        // Printed with its month.
        QStringList stampati;
        Comparse comparse;
        // Registered before the print call, which brings the window up. The handler prints, reads
        // the pages while the window is still there, then closes it.
        comparse.Quando("frmStampaGrid", [&](QWidget*) {
            frmStampaGrid& p = frmStampaGrid::Istanza();
            p.cmdStampa_Click();
            for (const PaginaStampata& pagina : PagineStampate(*frmMain::Istanza().grd))
                stampati += pagina.Testi();
            p.cmdEsci_Click();
        });
        StampaMeseCorrente();
        // Shows that the window did appear and the handler ran; otherwise stampati would simply be
        // empty.
        QCOMPARE(comparse.Rimaste(), 0);
        QVERIFY(QFileInfo(pdf.outputFileName()).size() > 0);
        QVERIFY2(stampati.contains("Riepilogo movimenti Dicembre 2036"),
                 qPrintable(stampati.join('|')));
        QVERIFY2(stampati.contains("Mutuo casa") && stampati.contains("650,00"),
                 qPrintable(stampati.join('|')));
    }
};

ZOQ_TEST(tst_AnniDelRegistro)
#include "tst_AnniDelRegistro.moc"
