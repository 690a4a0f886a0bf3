// The shown period's figures: their recomputation, the balance panel under
// the register grid, the totals panel's captions, and the stop bubble.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "analyses/frmAnaTotali.h"
#include "archives/RiorganizzazioneArchivio.h"
#include "platform/grid/F1Book.h"
#include "register/MostraStop.h"
#include "register/RicalcolaTotali.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// A label's text colour is its palette's WindowText role, and only pure red passes, so a darker
// red would count as not red.
bool Rosso(QLabel* l) { return l->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }

// Saldo starts equal to SaldoIni, as for an account with no movements yet. The ID returned is the
// highest in the table, which is the new row as long as IDs grow with each insert.
int Risorsa(ArchivioAperto& a, const QString& desc, int valuta, double saldoIni) {
    a.db().Execute(
        "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES (?,10,?,?,?)",
        {desc, valuta, saldoIni, saldoIni});
    return a.Valore("SELECT max(RisorsaID) FROM T_Risorse").toInt();
}

// The amounts e (in) and u (out) are both given as positive numbers. The tests pass "*" in sal for
// a settled movement and a null QVariant for an unsettled one; giroconto stays 0 for an ordinary
// movement.
void Movimento(ArchivioAperto& a, int risorsa, const QDate& d, double e, double u,
               const QVariant& sal, int giroconto = 0) {
    a.db().Execute(
        "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,?,?,?,?)",
        {d, risorsa, e, u, sal, giroconto});
}

// Call it after the rows are inserted: they go in by plain SQL, so the archive is rebuilt before
// the figures are recomputed for the chosen period. Account 0 shows all the accounts together.
void Mostra(int mese, int anno, int risorsa) {
    Mostrato().ImpostaMese(short(mese));
    Mostrato().ImpostaAnno(short(anno));
    Mostrato().ImpostaRisorsa(risorsa);
    RiorganizzaArchivio(false);
    RicalcolaTotali();
}

}  // namespace

// The archive tests each open their own archive, fill it, call Mostra and then read the figures
// and labels. No cleanup slot destroys the main window between tests, so a test that changes
// shared state has to put it back itself.
class tst_TotaliCorrenti : public QObject {
    Q_OBJECT
private slots:
    // One euro account with settled movements before and inside the month, plus an unsettled one
    // that must not count in any figure.
    void gennaioDiUnaRisorsa() {
        ArchivioAperto a;
        Copione c;
        c.Ora = QDateTime(QDate(2005, 1, 20), QTime(10, 0));
        const int banca = Risorsa(a, "Banca", 1, 1000);
        Movimento(a, banca, QDate(2004, 12, 10), 200, 0, "*");
        Movimento(a, banca, QDate(2005, 1, 5), 100, 0, "*");
        Movimento(a, banca, QDate(2005, 1, 6), 0, 30, "*");
        Movimento(a, banca, QDate(2005, 1, 7), 0, 50, QVariant());
        Mostra(1, 2005, banca);

        const TTotaliCorrenti& t = TotaliCorrenti();
        // 1000 initial + 200 settled in December = 1200.
        QCOMPARE(t.SaldoInizioMese, 1200.0);
        // 1200 + 100 - 30 = 1270; the unsettled 50 of 7 January is left out, otherwise this would
        // be 1220.
        QCOMPARE(t.SaldoFineMese, 1270.0);
        QCOMPARE(t.Disponibilita, 1270.0);
        // The 200 of December 2004 belongs to the year before, so only the 100 of January counts.
        QCOMPARE(t.EntrateAnno, 100.0);

        frmMain& m = frmMain::Istanza();
        // The opening balance is dated on the last day of the month before the shown one, here
        // across the change of year.
        QCOMPARE(m.lblDtaSaldoIni->text(), "al 31/12/04:");
        QCOMPARE(m.lblDtaSaldoIni->toolTip(), "venerdì 31 dicembre 2004");
        QCOMPARE(m.lblSaldoIni->text(), "1.200,00");
        QCOMPARE(m.lblDtaSaldoFin->text(), "al 31/01/05:");
        QCOMPARE(m.lblDtaSaldoFin->toolTip(), "lunedì 31 gennaio 2005");
        QCOMPARE(m.lblSaldoFin->text(), "1.270,00");
        QCOMPARE(m.lblSaldo->text(), "1.270,00");
        QCOMPARE(m.lblSaldoIni->toolTip(), "Saldo fine mese precedente per la risorsa corrente");
        QCOMPARE(m.lblSaldoFin->toolTip(), "Saldo di fine mese per la risorsa corrente");
        QCOMPARE(m.lblSaldo->toolTip(), "Saldo complessivo per la risorsa corrente");
        QCOMPARE(m.cmdDisp->text(), "Disponibilità EUR ...");
        QVERIFY(!m.cmdDisp->isEnabled());

        frmAnaTotali& p = frmAnaTotali::Istanza();
        // The panel's labels are filled even while it is hidden.
        QVERIFY(p.isHidden());
        QCOMPARE(p.lblMese->text(), "Gennaio 2005");
        QCOMPARE(p.lblAnno->text(), "Anno 2005");
        QCOMPARE(p.lblEntrate->text(), "Entrate EUR");
        QCOMPARE(p.lblEntrateMese->text(), "100,00");
        // Expenses are held as a positive amount and get their minus sign, and the red, only when
        // displayed.
        QCOMPARE(p.lblUsciteMese->text(), "-30,00");
        QVERIFY(Rosso(p.lblUsciteMese));
        QCOMPARE(p.lblTotaleMese->text(), "70,00");
        QVERIFY(!Rosso(p.lblTotaleMese));
        QCOMPARE(p.lblTotaleAnno->text(), "70,00");
    }

    void dataDelSaldo_data() {
        QTest::addColumn<QVariant>("ultimo");  // the latest settled day, Null: none
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("suggerimento");
        const QString oggi = "giovedì 20 gennaio 2005";
        QTest::newRow("nessun saldato") << QVariant() << "oggi:" << oggi;
        QTest::newRow("saldato dopo oggi")
            << QVariant(QDate(2005, 3, 2)) << "al 02/03/05:" << QString("mercoledì 2 marzo 2005");
        QTest::newRow("saldati prima di oggi")
            << QVariant(QDate(2004, 11, 30)) << "al 20/01/05:" << oggi;
    }

    // The date beside the balance is the later of today and the account's last settled day; with
    // no settled movement it reads "oggi:" instead of a date.
    void dataDelSaldo() {
        QFETCH(QVariant, ultimo);
        QFETCH(QString, testo);
        QFETCH(QString, suggerimento);
        ArchivioAperto a;
        Copione c;
        // Today is fixed here, so the expected texts do not depend on the day the test runs.
        c.Ora = QDateTime(QDate(2005, 1, 20), QTime(10, 0));
        const int banca = Risorsa(a, "Banca", 1, 0);
        const int cassa = Risorsa(a, "Cassa", 1, 0);
        // This row and the next are later than any expected date: if unsettled rows or other
        // accounts were counted, the label would show 2006 or 2007.
        Movimento(a, banca, QDate(2006, 5, 1), 0, 10, QVariant());  // unsettled
        Movimento(a, cassa, QDate(2007, 5, 1), 0, 10, "*");         // another account
        if (ultimo.isValid()) Movimento(a, banca, ultimo.toDate(), 5, 0, "*");
        Mostra(1, 2005, banca);
        QCOMPARE(frmMain::Istanza().lblDataOggi->text(), testo);
        QCOMPARE(frmMain::Istanza().lblDataOggi->toolTip(), suggerimento);
    }

    // Amounts in another currency are converted by its rate when all accounts are shown, and stay
    // in their own currency when that account is shown alone.
    void tutteLeRisorse() {
        ArchivioAperto a;
        Copione c;
        // The dollar account below refers to this currency as number 2, so it has to be the second
        // row of T_Valute.
        a.db().Execute("INSERT INTO T_Valute (Desc, Valuta, cambio) VALUES ('Dollaro','$',0.8)");
        const int banca = Risorsa(a, "Banca", 1, 1000);
        const int conto = Risorsa(a, "Conto USA", 2, 100);
        Movimento(a, banca, QDate(2005, 1, 5), 100, 0, "*");
        Movimento(a, conto, QDate(2005, 1, 6), 0, 10, "*");
        // A withdrawal leg whose deposit is gone: it leaves the balance.
        Movimento(a, banca, QDate(2005, 1, 7), 0, 50, "*", 3);
        Mostra(1, 2005, 0);
        const TTotaliCorrenti& t = TotaliCorrenti();
        QCOMPARE(t.EntrateMese, 100.0);
        // Only the 10 dollars at 0.8 count, giving 8; the 50 of the transfer leg is not an expense
        // of the month.
        QCOMPARE(t.UsciteMese, 8.0);
        QCOMPARE(t.SaldoInizioMese, 1000 + 100 * 0.8);
        // 1080 at the start + 100 - 8 - 50 = 1122: the transfer leg is missing from the expenses
        // but still lowers the balance.
        QCOMPARE(t.SaldoFineMese, 1080 + 100 - 8 - 50.0);
        QCOMPARE(t.Disponibilita, t.SaldoFineMese);
        QCOMPARE(t.ValutaCorrente, "EUR");

        // An account in another currency: its symbol in every caption.
        Mostra(1, 2005, conto);
        QCOMPARE(frmAnaTotali::Istanza().lblEntrate->text(), "Entrate $");
        QCOMPARE(frmAnaTotali::Istanza().lblUscite->text(), "Uscite $");
        QCOMPARE(frmAnaTotali::Istanza().lblTotale->text(), "Totale $");
        QCOMPARE(frmMain::Istanza().cmdDisp->text(), "Disponibilità $ ...");
        // The same expense that counted as 8 above is 10 here, unconverted.
        QCOMPARE(TotaliCorrenti().UsciteMese, 10.0);
        // Going back to a euro account must replace the dollar captions as well.
        Mostra(1, 2005, banca);
        QCOMPARE(frmAnaTotali::Istanza().lblTotale->text(), "Totale EUR");
    }

    // The bubble sits by the active cell, and one timer serves both its 3 second display and the
    // usual 60 second beat.
    void stop() {
        frmMain& f = frmMain::Istanza();
        F1Book* g = f.grd;
        g->UltimaRiga(10);
        g->UltimaColonna(5);
        // Nine transaction rows: the register keeps the active row on them.
        NrRigheMese = 9;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        g->RigaAttiva(3);
        g->ColonnaAttiva(1);
        MostraStop(true, "Inserire giorno");
        QVERIFY(f.picStop->isVisible());
        QCOMPARE(f.lblStop->text(), "Inserire giorno");
        QCOMPARE(f.Tempo->interval(), 3000);
        QVERIFY(f.Tempo->isActive());
        // The first position is the reference: the later checks measure only the shift from it,
        // not the bubble's offset from the cell.
        const QPoint prima = f.picStop->pos();
        QVERIFY(QRect(g->mapTo(&f, QPoint(0, 0)), g->size()).contains(prima));

        // Two rows down and one column right, it follows the active cell.
        g->RigaAttiva(5);
        g->ColonnaAttiva(2);
        MostraStop(true, "Inserire risorsa");
        // Row heights and column widths are in twips, 1440 to the inch; at 96 dpi a row of 300
        // twips is 20 pixels.
        const double pixel = g->logicalDpiY() / 1440.0;
        // Going from row 3 to row 5 crosses the heights of rows 3 and 4; one pixel is allowed for
        // rounding.
        QVERIFY(std::abs(f.picStop->y() - prima.y() -
                         (g->AltezzaRiga(3) + g->AltezzaRiga(4)) * pixel) <= 1);
        QVERIFY(std::abs(f.picStop->x() - prima.x() - g->LarghezzaColonnaTwip(1) * pixel) <= 1);

        // The handler is called directly, which spares the 3 second wait; it hides the bubble and
        // returns the timer to its long interval.
        f.Tempo_Timer();
        QVERIFY(f.picStop->isHidden());
        QCOMPARE(f.Tempo->interval(), 60000);
        // Hiding a bubble that is already hidden must leave the timer running at 60000.
        MostraStop(false, QString());
        QCOMPARE(f.Tempo->interval(), 60000);
        QVERIFY(f.Tempo->isActive());
        f.hide();
        // The row count is global and would otherwise stay at 9 after this test.
        NrRigheMese = 0;
    }
};

ZOQ_TEST(tst_TotaliCorrenti)
#include "tst_TotaliCorrenti.moc"
