// The daily availability of the register's month: the running balance of one
// account and of all accounts, the month's length, unsettled rows, transfers,
// an account not in the list and the change of account.
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "analyses/frmAnaDispGiornaliera.h"
#include "platform/grid/F1Book.h"
#include "register/StatoRegistro.h"
#include "tests/analyses/Disponibilita.h"
#include "startup/frmStampaGrid.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Month, year and account go into the register's shared state before the window is requested,
// because the window takes them from there and its grid is read without any further call. Account
// 0 stands for all of them.
frmAnaDispGiornaliera& Finestra(short mese, short anno, qint32 risorsa) {
    Mostrato().ImpostaMese(mese);
    Mostrato().ImpostaAnno(anno);
    Mostrato().ImpostaRisorsa(risorsa);
    return frmAnaDispGiornaliera::Istanza();
}

}  // namespace

// Checks the day-by-day balance of one month, where row n of the grid is day n. Each test fills an
// archive, calls Riorganizza once the rows are in, and opens the window through Finestra, which
// also sets the register's month and account. The grid can be read straight away, without showing
// the window, and is filled again when another account is chosen.
class tst_frmAnaDispGiornaliera : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test and each data row, even a failed one. Caricata is asked
    // first so that Istanza doesn't create a window just to delete it.
    void cleanup() {
        if (frmAnaDispGiornaliera::Caricata()) delete &frmAnaDispGiornaliera::Istanza();
    }

    void unaRisorsa() {
        Copione c;
        ArchivioDisponibilita a;
        const qint32 conto = a.Risorsa("A", a.eur, 1000);
        a.Mov(QDate(2024, 2, 10), conto, 200);
        a.Mov(QDate(2024, 2, 12), conto, -50, false);
        a.Mov(QDate(2024, 2, 29), conto, -300);
        a.Mov(QDate(2024, 3, 1), conto, -5000);
        // The last day's row in its evening counts on that day.
        a.db().Execute("UPDATE T_Mov SET dtA=dtA+0.75 WHERE Usc=300");
        a.Riorganizza();
        frmAnaDispGiornaliera& f = Finestra(2, 2024, conto);
        QCOMPARE(f.windowTitle(), QString("Disponibilità giornaliere"));
        QCOMPARE(f.property("HelpContextID").toInt(), 54);
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.cboRisorsa->currentText(), QString("A"));
        F1Book* g = f.grd;
        // February 2024 is a leap month, so the last movement falls on row 29.
        QCOMPARE(g->UltimaRiga(), 29);
        QCOMPARE(g->TitoloColonna(1), QString("Data"));
        QCOMPARE(g->TitoloColonna(2), QString("Disponibilitá (EUR)"));
        QCOMPARE(g->TestoCella(1, 1), QString(" Gio 01/02/2024"));
        QCOMPARE(g->TestoCella(29, 1), QString(" Gio 29/02/2024"));
        // Opening balance 1000 up to day 9, then 1200 from day 10. The unsettled -50 of the 12th
        // changes nothing, the -300 brings day 29 to 900, and the -5000 of 1 March stays out.
        QCOMPARE(Colonna(g, 2, 1, 9), QStringList(9, "1.000,00"));
        QCOMPARE(Colonna(g, 2, 10, 28), QStringList(19, "1.200,00"));
        QCOMPARE(g->TestoCella(29, 2), QString("900,00"));
        QCOMPARE(g->Foglio().formatoCella(29, 2).orizzontale, short(4));
    }

    // On paper, upright or turned, every day prints whole beside its
    // balance under the headings.
    void stampa_data() {
        QTest::addColumn<bool>("orizzontale");
        QTest::newRow("verticale") << false;
        QTest::newRow("orizzontale") << true;
    }
    void stampa() {
        QFETCH(bool, orizzontale);
        Copione c;
        ArchivioDisponibilita a;
        const qint32 conto = a.Risorsa("A", a.eur, 1234567.89);
        // Twice the opening balance is taken out, so from day 10 the figure is the same with a
        // minus sign: 1234567.89 - 2469135.78 = -1234567.89. The long amounts put the column's
        // width to the test.
        a.Mov(QDate(2024, 3, 10), conto, -2469135.78);
        a.Riorganizza();
        frmAnaDispGiornaliera& f = Finestra(3, 2024, conto);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        Modali m;
        const auto pagine = PagineDellaStampa(
            m, *f.grd, [&] { f.cmdStampa->click(); },
            [&](frmStampaGrid& s) { (orizzontale ? s.optOrizz : s.optVert)->setChecked(true); });
        QVERIFY(!pagine.empty());
        int giorni = 0;
        for (const PaginaStampata& p : pagine) {
            QCOMPARE(p.Tagliati(), QStringList());
            QCOMPARE(p.Sovrapposti(), QStringList());
            QVERIFY(p.Trova("Data"));
            // Every page is searched for all 31 days; a day printed on another page gives null and
            // is skipped. Numbers are padded to two digits, as in 05/03/2024.
            for (int g = 1; g <= 31; ++g)
                if (const TestoStampato* t = p.Trova(QString("%1/03/2024").arg(g, 2, 10, QChar('0')))) {
                    ++giorni;
                    const QString saldo = g < 10 ? "1.234.567,89" : "-1.234.567,89";
                    // The balance must stand beside its own date, not just somewhere on the page.
                    QVERIFY2(p.Accanto(*t).contains(saldo), qPrintable(p.Accanto(*t).join('|')));
                }
        }
        // Counted over all pages, so a day dropped at a page break would leave the sum short.
        QCOMPARE(giorni, 31);
    }

    void lunghezzaMese_data() {
        QTest::addColumn<int>("mese");
        QTest::addColumn<int>("anno");
        QTest::addColumn<int>("giorni");
        // Lengths of 28, 30 and 31 days; the 29 of a leap year is covered by unaRisorsa.
        QTest::newRow("febbraio 2023") << 2 << 2023 << 28;
        QTest::newRow("aprile") << 4 << 2024 << 30;
        QTest::newRow("maggio") << 5 << 2024 << 31;
    }
    void lunghezzaMese() {
        QFETCH(int, mese);
        QFETCH(int, anno);
        QFETCH(int, giorni);
        Copione c;
        ArchivioDisponibilita a;
        const qint32 conto = a.Risorsa("A", a.eur, -10);
        a.Riorganizza();
        F1Book* g = Finestra(short(mese), short(anno), conto).grd;
        QCOMPARE(g->UltimaRiga(), giorni);
        // With no movements the opening balance carries through to the last day, and being
        // negative it is red.
        QCOMPARE(g->TestoCella(giorni, 2), QString("-10,00"));
        QCOMPARE(g->Foglio().formatoCella(giorni, 2).colore, 255L);
    }

    // All accounts: transfer legs count converted, so that only what the
    // conversion leaves moves the balance; choosing an account recomputes.
    void tutteEGiroconti() {
        Copione c;
        ArchivioDisponibilita a;
        const qint32 euro = a.Risorsa("Euro", a.eur, 1000);
        const qint32 altro = a.Risorsa("Altro", a.eur, 0);
        const qint32 dollari = a.Risorsa("Dollari", a.usd, 100);
        // The last argument pairs the two legs of a transfer: 7 moves euros to dollars, 8 moves
        // euros between two euro accounts.
        a.Mov(QDate(2024, 2, 5), euro, -100, true, 7);
        a.Mov(QDate(2024, 2, 5), dollari, 110, true, 7);
        a.Mov(QDate(2024, 2, 8), euro, -40, true, 8);
        a.Mov(QDate(2024, 2, 8), altro, 40, true, 8);
        a.Riorganizza();
        frmAnaDispGiornaliera& f = Finestra(2, 2024, 0);
        QCOMPARE(f.cboRisorsa->currentText(), QString("<< Tutte >>"));
        F1Book* g = f.grd;
        QCOMPARE(g->TitoloColonna(2), QString("Disponibilitá (EUR)"));
        // Days 4 to 9. The 100 dollars count as 90 euros, so the start is 1090. On day 5, -100 +
        // 110 * 0.9 = -1 gives 1089; on day 8 the two legs of 40 cancel out.
        QCOMPARE(Colonna(g, 2, 4, 9),
                 (QStringList{"1.090,00", "1.089,00", "1.089,00", "1.089,00", "1.089,00",
                              "1.089,00"}));
        // Changing the selection is enough to refill the same grid, now in the account's own
        // currency and unconverted: 100, then 100 + 110 = 210.
        f.cboRisorsa->setCurrentIndex(f.cboRisorsa->findText("Dollari"));
        QCOMPARE(g->TitoloColonna(2), QString("Disponibilitá (USD)"));
        QCOMPARE(Colonna(g, 2, 4, 5), (QStringList{"100,00", "210,00"}));
    }

    void risorsaNonInUso() {
        Copione c;
        ArchivioDisponibilita a;
        a.Risorsa("A", a.eur, 10);
        const qint32 vecchio = a.Risorsa("Vecchio", a.eur, 5, false);
        a.Riorganizza();
        frmAnaDispGiornaliera& f = Finestra(2, 2024, vecchio);
        // An account out of use has no entry in the list, so nothing is selected and the balance
        // falls back to all accounts: 10 + 5 = 15, the unused one included.
        QCOMPARE(f.cboRisorsa->currentIndex(), -1);
        QCOMPARE(f.grd->TestoCella(1, 2), QString("15,00"));
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a source file
// rather than a header.
ZOQ_TEST(tst_frmAnaDispGiornaliera)
#include "tst_frmAnaDispGiornaliera.moc"
