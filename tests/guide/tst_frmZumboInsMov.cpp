// The guided entry: the step table, the tips, the page checks, the rows it
// registers (income, expense, transfer) against the reorganisation, the
// refusals, the mended cases (double click, failed deposit leg, bad rate,
// missing counter), the editor buttons and closing.
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "guide/frmZumboInsMov.h"
#include "platform/win/Cartelle.h"
#include "platform/win/CasellaMascherata.h"
#include "register/Aperture.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/Liste.h"
#include "tests/guide/Guida.h"
#include "tests/support/ambiente.h"
#include "tests/support/discopieno.h"
#include "tests/support/registro.h"
#include "tests/support/vfsguasto.h"

using namespace zoqtest;

namespace {

// Compared as a whole string with the recorded messages, so one changed character in the window's
// question fails chiusura.
const QString kUscire = "Vuoi uscire senza registrare il movimento che stai inserendo?";

// The tip texts of the program folder's tips database.
QString Suggerimento(const QString& chiave) {
    // The expected tips are read from the same table the window shows, so rewording a tip needs no
    // change here. A key that is not there gives a null text, which Qt holds equal to an empty
    // one: a comparison alone would pass if both the tip and the box were empty.
    auto db = jet::OpenDatabase(CartellaProgramma() + "SIN.SIN", false, true);
    auto rs = db->OpenRecordset("SELECT Note FROM SIN WHERE Chiave=?", jet::dbOpenSnapshot,
                                {chiave});
    const QString t = rs->Eof() ? QString() : rs->Fields(0).Value().toString();
    rs->Close();
    db->Close();
    return t;
}

// The program folder pointed elsewhere while it lives.
struct CartellaDiProva {
    // Ends with a slash, so a file name can be appended directly, as suggerimenti does.
    QString percorso;
    explicit CartellaDiProva(const QString& nome) : percorso(CartellaProva() + nome + "/") {
        QDir().mkpath(percorso);
        win::ImpostaCartellaProgramma(percorso);
    }
    // Goes back to CartellaProgramma() and not to the folder that was set before, so one of these
    // inside another would not bring back the outer one. Each is kept in a block of its own.
    ~CartellaDiProva() { win::ImpostaCartellaProgramma(CartellaProgramma()); }
};

}  // namespace

// The tests compare complete lists of rows and exact counts, so each one builds its own Guida and
// adds nothing to what another expects.
class tst_frmZumboInsMov : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this before each test function and each data row, so the program folder is right
    // whatever the previous test left.
    void init() { win::ImpostaCartellaProgramma(CartellaProgramma()); }

    // Income and expense through pages 0-5, a transfer through 0, 6, 7;
    // Registra from page 4 and on page 7; the tips of each page.
    void passi() {
        Guida g;
        // A failed QCOMPARE or QVERIFY inside the lambda returns from the lambda only; the test
        // then goes on with the lines after Esegui. The checks after it must therefore make sense
        // on their own.
        g.Esegui([&](frmZumboInsMov& f) {
            QCOMPARE(f.windowTitle(), "Inserimento facilitato movimenti");
            QVERIFY(f.optUsc->isChecked());
            QCOMPARE(f.txtInfo->toPlainText(), Suggerimento("INSMOV0"));
            QList<int> pagine;
            QList<bool> registra;
            // Expense is the kind chosen at opening, so income has to be picked by hand here.
            f.optEnt->setChecked(true);
            // Seven rounds for six pages: the state is read before the click, so the seventh
            // reading shows what the sixth click did on page 5, that is nothing. Hence the two
            // fives at the end of the list.
            for (int i = 0; i < 7; ++i) {
                pagine << f.PannelloCorrente();
                registra << f.cmdRegistra->isEnabled();
                // isVisibleTo asks whether the panel would show if the window did, so the check
                // holds whether or not the window itself is on screen. Exactly one of the eight
                // may answer yes.
                for (int k = 0; k < 8; ++k)
                    QCOMPARE(f.frmPan[k]->isVisibleTo(&f), k == f.PannelloCorrente());
                if (f.PannelloCorrente() == 4)
                    QCOMPARE(f.txtInfo->toPlainText(), Suggerimento("INSMOV4"));
                f.cmdSucc->click();
            }
            QCOMPARE(pagine, (QList<int>{0, 1, 2, 3, 4, 5, 5}));
            QCOMPARE(registra, (QList<bool>{false, false, false, false, true, true, true}));
            QVERIFY(!f.cmdSucc->isEnabled());
            // Keeps the tip comparison above from passing on two empty texts, should the key be
            // absent from the table.
            QVERIFY(!Suggerimento("INSMOV4").isEmpty());

            // Back to step 0 and on as a transfer.
            for (int i = 0; i < 6; ++i) f.cmdPrec->click();
            // Five clicks lead from page 5 back to 0; the sixth finds cmdPrec disabled, and a
            // click on a disabled button does nothing.
            QCOMPARE(f.PassoCorrente(), short(0));
            QVERIFY(!f.cmdPrec->isEnabled());
            QVERIFY(f.ChiusuraLibera());
            f.optGcn->setChecked(true);
            f.cmdSucc->click();
            // A transfer leaves page 0 straight for page 6, without passing through 1 to 5.
            QCOMPARE(f.PannelloCorrente(), short(6));
            QCOMPARE(f.txtInfo->toPlainText(), Suggerimento("INSMOV6"));
            QVERIFY(!f.cmdRegistra->isEnabled());
            f.cmdSucc->click();
            QCOMPARE(f.PannelloCorrente(), short(7));
            QVERIFY(f.cmdRegistra->isEnabled() && !f.cmdSucc->isEnabled());
            // The button is already disabled on the last page, so this click must leave page 7
            // where it is.
            f.cmdSucc->click();
            QCOMPARE(f.PannelloCorrente(), short(7));
        });
        // Both paths reached a page where Registra is enabled, but going through the pages must
        // store nothing by itself.
        QCOMPARE(g.NumeroMovimenti(), 0);
    }

    // Step 0 closes without asking, also after going back to it; step 2
    // asks, and "No" keeps page 2 with its input.
    void chiusura() {
        Guida g;
        g.Esegui([&](frmZumboInsMov& f) {
            // The first number is the kind, 0 income, 1 expense, 2 transfer, and the second is the
            // page to stop on.
            Guida::FinoA(f, 1, 2);
            f.txtImp->setText("12,5");
            // The answer has to be queued before the action that asks, because the question is
            // answered while the call that raised it is still running.
            g.copione.Rispondi("MsgBox", win::Pulsante::No);
            QVERIFY(!ChiudiDallUtente(&f));
            // Messaggi hands over what was shown since its last call and starts again from empty.
            // This takes the question of the close box, so the comparison after Esegui finds just
            // the one raised by cmdAnnulla.
            QCOMPARE(g.Messaggi(), QStringList{kUscire});
            QCOMPARE(g.copione.Ultima("MsgBox").Argomenti["pulsanti"].toInt(),
                     int(win::Pulsanti::SiNo));
            g.copione.Rispondi("MsgBox", win::Pulsante::No);
            f.cmdAnnulla->click();
            QVERIFY(f.isVisible());
            QCOMPARE(f.PannelloCorrente(), short(2));
            QCOMPARE(f.txtImp->text(), "12,5");
            // Two clicks lead from page 2 to step 0. The close that follows has no answer queued:
            // a question here would show up as a second kUscire below.
            f.cmdPrec->click();
            f.cmdPrec->click();
            QVERIFY(ChiudiDallUtente(&f));
        });
        QCOMPARE(g.Messaggi(), QStringList{kUscire});
        // A window just opened stands on step 0, so Escape must bring no question.
        g.Esegui([](frmZumboInsMov& f) { QTest::keyClick(&f, Qt::Key_Escape); });
        QCOMPARE(g.Messaggi(), QStringList());
    }

    // Every check of Successivo: the message and the page kept, or the
    // page passed.
    void controlliPagina_data() {
        // The kind decides which pages exist: 1 to 5 belong to kinds 0 and 1, and 6 to kind 2. A
        // row pairing a kind with a page it does not have would never get there.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("data") << 1 << 1 << "txtData" << "31-02-2024"
                              << "Data del movimento non valida!";
        QTest::newRow("data vuota") << 0 << 1 << "txtData" << "" << "Data del movimento non valida!";
        // Slashes, a month of one digit and a year of two are all accepted, not just the
        // dd-mm-yyyy form the box shows at opening.
        QTest::newRow("data buona") << 1 << 1 << "txtData" << "15/3/24" << "";
        // Outside the register's years: a row no month could show.
        QTest::newRow("data 1900") << 1 << 1 << "txtData" << "01-01-1900"
                                   << "La data deve essere compresa tra il 1980 e il 2079!";
        QTest::newRow("data 2080") << 0 << 1 << "txtData" << "01-01-2080"
                                   << "La data deve essere compresa tra il 1980 e il 2079!";
        // The last day allowed; with the row before it, 01-01-2080, it fixes the upper limit to
        // the day.
        QTest::newRow("data 31-12-2079") << 0 << 1 << "txtData" << "31-12-2079" << "";
        QTest::newRow("giroconto 1979") << 2 << 6 << "txtDataGcn" << "31-12-1979"
                                        << "La data deve essere compresa tra il 1980 e il 2079!";
        QTest::newRow("importo") << 1 << 2 << "txtImp" << "12a" << "Importo non valido!";
        // A 1 followed by 310 zeros and 1e400 both exceed the largest double, about 1.8e308. The
        // words nan and inf are ones a number parser may well accept. 1e300 does fit in a double
        // and must be refused all the same, so a check for finite values would not be enough.
        for (const QString& t : {"1" + QString(310, '0'), QString("1e400"), QString("nan"),
                                 QString("inf"), QString("-inf"), QString("1e300")})
            QTest::newRow(qPrintable("importo " + t.left(12)))
                << 1 << 2 << "txtImp" << t << "Importo non valido!";
        // Three digits after the comma are refused even when they are zeros, whereas 12,5 and
        // -3,25 pass.
        QTest::newRow("importo 1.000 digitato") << 1 << 2 << "txtImp" << "1,000"
                                                << "Importo non valido!";
        // Blanks count as no amount and let the page pass; entrataVuota shows that such an entry
        // is then stored as 0.
        QTest::newRow("importo vuoto") << 0 << 2 << "txtImp" << "  " << "";
        // A negative amount is good for an income or an expense, unlike a transfer, where -5 is
        // refused.
        QTest::newRow("importo buono") << 0 << 2 << "txtImp" << "-3,25" << "";
        QTest::newRow("data giroconto") << 2 << 6 << "txtDataGcn" << "xx"
                                        << "Data del giroconto non valida!";
        QTest::newRow("giroconto buono") << 2 << 6 << "txtDataGcn" << "01-02-24" << "";
    }
    void controlliPagina() {
        QFETCH(int, tipo);
        QFETCH(int, pagina);
        QFETCH(QString, casella);
        QFETCH(QString, testo);
        QFETCH(QString, messaggio);
        Guida g;
        g.Esegui([&](frmZumboInsMov& f) {
            Guida::FinoA(f, tipo, pagina);
            // The box is looked up by its objectName, so the casella column has to follow any
            // renaming of the controls.
            f.findChild<QLineEdit*>(casella)->setText(testo);
            // An OK is queued only where a message is expected.
            if (!messaggio.isEmpty()) g.Ok();
            f.cmdSucc->click();
            QCOMPARE(g.Messaggi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
            // One comparison for both outcomes: with a message the page must be the same, without
            // one it must have changed.
            QCOMPARE(f.PannelloCorrente() == pagina, !messaggio.isEmpty());
        });
    }

    // Enter goes on from every page, in whichever control has the keyboard,
    // as the buttons say: Successivo while there is a next page, Registra on
    // the last one; a page's check still holds. Both date pages show today
    // in one form.
    void invioProsegue() {
        Guida g;
        // Fixes today before the window is opened, because both date boxes are filled from it at
        // opening.
        g.copione.Ora = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        // The key goes to the control that has the keyboard, not to the window or to a button, so
        // the test also shows that each page gives the keyboard to something visible.
        const auto invio = [](frmZumboInsMov& f) {
            QWidget* w = f.focusWidget();
            QVERIFY(w && w->isVisible());
            QTest::keyClick(w, Qt::Key_Return);
        };
        g.Esegui([&](frmZumboInsMov& f) {
            QCOMPARE(f.txtData->text(), "15-03-2024");
            QCOMPARE(f.txtDataGcn->text(), "15-03-2024");
            f.optEnt->setFocus();
            f.optEnt->setChecked(true);
            QList<short> pagine{f.PannelloCorrente()};
            // Five rounds, each ending with one Enter that succeeds, lead from page 0 to page 5.
            // Page 1 gets an extra Enter with an impossible date, which must be refused without
            // moving, before the good date goes on with the Enter at the end of the round.
            for (int i = 0; i < 5; ++i) {
                if (f.PannelloCorrente() == 1) {
                    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.txtData));
                    f.txtData->setText("31-02-2024");
                    g.Ok();
                    invio(f);
                    QCOMPARE(g.Messaggi(), QStringList{"Data del movimento non valida!"});
                    QCOMPARE(f.PannelloCorrente(), short(1));
                    f.txtData->setText("16/3/24");
                }
                // The account and the category are both needed for registering, so they are chosen
                // on the way; the amount is left empty on purpose.
                if (f.PannelloCorrente() == 2) Guida::Scegli(f.cboRis, g.cassa);
                if (f.PannelloCorrente() == 3) Guida::Scegli(f.cboGrp, g.stipendio);
                invio(f);
                pagine << f.PannelloCorrente();
            }
            QCOMPARE(pagine, (QList<short>{0, 1, 2, 3, 4, 5}));
            f.txtDsc->setFocus();
            QTest::keyClicks(f.txtDsc, "paga");
            // On page 5 there is no next page, so this Enter registers and the window closes.
            invio(f);
            QVERIFY(!f.isVisible());
        });
        g.Esegui([&](frmZumboInsMov& f) {
            f.optGcn->setChecked(true);
            invio(f);
            QCOMPARE(f.PannelloCorrente(), short(6));
            QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.txtDataGcn));
            invio(f);
            QCOMPARE(f.PannelloCorrente(), short(7));
            Guida::Scegli(f.cboDaRisGcn, g.banca);
            Guida::Scegli(f.cboARisGcn, g.cassa);
            f.txtImpGcn->setFocus();
            // Typed as keys with the keyboard in the box, so the Enter comes while the amount is
            // still being edited and has not yet taken the form it gets when the box is left.
            QTest::keyClicks(f.txtImpGcn, "5");
            invio(f);
            QVERIFY(!f.isVisible());
        });
        QCOMPARE(g.Messaggi(), QStringList());
        // The fields of a row are account, date, income, expense, settled mark, transfer number,
        // category, sub-category, cboSog, cboDes, a null and the description. The income has
        // transfer number 0 and, with no amount, 0 in both sums. The two legs of the transfer
        // share the number now in T_Cont and keep the date proposed at opening, 15/03, while the
        // income has the 16/03 typed over it.
        QCOMPARE(g.Righe(),
                 (QStringList{QString("%1|16/03/2024|0|0|*|0|%2|null|null|null|null|paga")
                                  .arg(g.cassa)
                                  .arg(g.stipendio),
                              QString("%1|15/03/2024|0|5|*|%2|null|null|null|null|null|")
                                  .arg(g.banca)
                                  .arg(g.archivio.Valore("SELECT ID FROM T_Cont").toInt()),
                              QString("%1|15/03/2024|5|0|*|%2|null|null|null|null|null|")
                                  .arg(g.cassa)
                                  .arg(g.archivio.Valore("SELECT ID FROM T_Cont").toInt())}));
        g.Tutti();
    }

    // The category list follows the kind; the sub-category page names the
    // chosen category.
    void gruppiPerTipo() {
        Guida g;
        g.Esegui([&](frmZumboInsMov& f) {
            Guida::FinoA(f, 0, 3);
            QCOMPARE(f.lblDscGrp->text(),
                     "Scegliere un gruppo di entrata al quale associare il movimento");
            QStringList entrate;
            for (int i = 0; i < f.cboGrp->count(); ++i) entrate << f.cboGrp->itemText(i);
            // A category marked ± is offered for both kinds, so Varie is in this list and in the
            // one for expenses.
            QCOMPARE(entrate, (QStringList{"+ Stipendio", "± Varie"}));
            for (int i = 0; i < 3; ++i) f.cmdPrec->click();
            f.optUsc->setChecked(true);
            // One click from page 0 is enough: the list on page 3 is already the new one while the
            // window stands on page 1.
            f.cmdSucc->click();
            QStringList uscite;
            for (int i = 0; i < f.cboGrp->count(); ++i) uscite << f.cboGrp->itemText(i);
            QCOMPARE(uscite, (QStringList{"- Spesa", "± Varie"}));
            QCOMPARE(f.cboGrp->currentIndex(), 0);
            QCOMPARE(f.lblDscGrp->text(),
                     "Scegliere un gruppo di uscita al quale associare il movimento");
            // Three clicks lead from page 1 to page 4, with the first category, Spesa, left as
            // proposed.
            f.cmdSucc->click();
            f.cmdSucc->click();
            f.cmdSucc->click();
            QCOMPARE(f.PannelloCorrente(), short(4));
            QCOMPARE(f.lblDscSubGrp->text(),
                     "Scegliere un sottogruppo del gruppo 'Spesa' al quale associare il "
                     "movimento");
            QCOMPARE(f.cboSubGrp->count(), 1);
            // The list is filled but nothing is chosen, since a sub-category is optional: the
            // income in invioProsegue is stored with null there.
            QCOMPARE(f.cboSubGrp->currentIndex(), -1);
            // The same kind again keeps the list and its choice.
            const int varie =
                g.archivio.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Varie'").toInt();
            // Varie is not the first item, which makes the check below meaningful: a list filled
            // again would fall back to index 0, Spesa.
            Guida::Scegli(f.cboGrp, varie);
            for (int i = 0; i < 4; ++i) f.cmdPrec->click();
            f.cmdSucc->click();
            QCOMPARE(LeggiID(f.cboGrp), varie);
        });
    }

    // An income from the sub-category page with an empty amount; the
    // refusal without a category.
    void entrataVuota() {
        Guida g;
        g.copione.Ora = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        g.Esegui([&](frmZumboInsMov& f) {
            Guida::FinoA(f, 0, 4);
            Guida::Scegli(f.cboRis, g.cassa);
            // 0 stands for no choice, so the category proposed by the list is taken away.
            Guida::Scegli(f.cboGrp, 0);
            g.Ok();
            f.cmdRegistra->click();
            QCOMPARE(g.Messaggi(),
                     QStringList{"E' obbligatorio specificare il gruppo e la risorsa!"});
            QVERIFY(f.isVisible());
            // The refusal shows the category's page, the keyboard on its list.
            QVERIFY(f.cboGrp->isVisible());
            QCOMPARE(QApplication::focusWidget(), f.cboGrp);
            // The refusal has moved the window from page 4 to page 3, where Registra is disabled,
            // so one Successivo is needed before trying again.
            Guida::Scegli(f.cboGrp, g.stipendio);
            f.cmdSucc->click();
            f.cmdRegistra->click();
            QVERIFY(!f.isVisible());
        });
        // The amount was never touched: income and expense are both 0, and the row is stored all
        // the same.
        QCOMPARE(g.Righe(), QStringList{QString("%1|15/03/2024|0|0|*|0|%2|null|null|null|null|")
                                            .arg(g.cassa)
                                            .arg(g.stipendio)});
        QVERIFY(DatiArchivio().bMovModificati);
        g.Tutti();
    }

    // A settled expense with everything chosen, and an unsettled one: the
    // totals, the balance and the limit warning after the commit.
    void uscite() {
        Guida g;
        // The account holds 1.000, already below the lower limit of 2.000, so the first
        // registration has to warn without the expense having to cross the limit.
        g.archivio.db().Execute(
            "UPDATE T_Risorse SET LimiteAttivo=-1, LimiteInf=2000, LimiteSup=5000 WHERE RisorsaID=?",
            {g.banca});
        const auto uscita = [&](bool saldata, const QString& importo, bool avviso) {
            g.Esegui([&](frmZumboInsMov& f) {
                Guida::FinoA(f, 1, 1);
                f.txtData->setText("15-03-2024");
                // Index 0 is settled, stored as an asterisk, and index 1 is unsettled, stored as
                // an empty mark.
                f.cboSal->setCurrentIndex(saldata ? 0 : 1);
                f.cmdSucc->click();
                Guida::Scegli(f.cboRis, g.banca);
                // Holds in both runs: the first expense is unsettled and leaves the balance at
                // 1.000, so the second window shows the same figure.
                QCOMPARE(f.panDisp->text(), "EUR 1.000,00");
                QCOMPARE(f.lblValuta->text(), "EUR");
                f.txtImp->setText(importo);
                f.cmdSucc->click();
                Guida::Scegli(f.cboGrp, g.spesa);
                f.cmdSucc->click();
                Guida::Scegli(f.cboSubGrp, g.bollette);
                f.cmdSucc->click();
                Guida::Scegli(f.cboSog, g.soggetto);
                Guida::Scegli(f.cboDes, g.destinazione);
                // The spaces around the text are expected in the stored row; only the description
                // of a transfer is trimmed.
                f.txtDsc->setText(" luce ");
                if (avviso) g.Ok();  // the limit warning, after the commit
                f.cmdRegistra->click();
                QVERIFY(!f.isVisible());
            });
        };
        uscita(false, "12", true);
        const QStringList avvisi = g.Messaggi();
        QCOMPARE(avvisi.size(), 1);
        QVERIFY2(avvisi[0].startsWith("Attenzione: il saldo attuale ("), qPrintable(avvisi[0]));
        // An unsettled expense stores its row but moves neither the balance nor the totals.
        QCOMPARE(g.Campo("Saldo", g.banca), 1000.0);
        QCOMPARE(g.Totali(), QStringList());
        // Warned once: the mark stays while the balance is outside.
        uscita(true, "30", false);
        QCOMPARE(g.Messaggi(), QStringList());
        // 1.000 less the settled 30 is 970; the unsettled 12 is not counted. That is still below
        // 2.000, yet no second warning is due.
        QCOMPARE(g.Campo("Saldo", g.banca), 970.0);
        // Income first, then expense: 30 spent under both dates, again without the unsettled 12.
        QCOMPARE(g.Totale(g.banca, QDate(2024, 3, 1)), qMakePair(0.0, 30.0));
        QCOMPARE(g.Totale(g.banca, QDate(2024, 12, 31)), qMakePair(0.0, 30.0));
        const QString resto = QString("|%1|%2|%3|%4|null| luce ")
                                  .arg(g.spesa)
                                  .arg(g.bollette)
                                  .arg(g.soggetto)
                                  .arg(g.destinazione);
        QCOMPARE(g.Righe(),
                 (QStringList{QString("%1|15/03/2024|0|12||0").arg(g.banca) + resto,
                              QString("%1|15/03/2024|0|30|*|0").arg(g.banca) + resto}));
        g.Tutti();
    }

    // 100 from a currency at rate 2 into one at 4; "0,50" between accounts
    // of the same currency.
    void giroconto() {
        Guida g;
        // The counter is read before the transfers, because their numbers are expected as the next
        // ones after it and not as fixed values.
        const int prima = g.archivio.Valore("SELECT ID FROM T_Cont").toInt();
        const auto giro = [&](int da, int a, const QString& importo) {
            g.Esegui([&](frmZumboInsMov& f) {
                Guida::FinoA(f, 2, 6);
                f.txtDataGcn->setText("10-05-2024");
                f.txtDscGcn->setText("  prelievo  ");
                f.cmdSucc->click();
                Guida::Scegli(f.cboDaRisGcn, da);
                Guida::Scegli(f.cboARisGcn, a);
                f.txtImpGcn->setText(importo);
                f.cmdRegistra->click();
                QVERIFY(!f.isVisible());
            });
        };
        // The deposit is the amount times the rate of the first currency divided by that of the
        // second: 100 * 2 / 4 = 50. With the same currency on both sides, as in the next call,
        // 0,50 stays 0,50.
        giro(g.contoDue, g.contoQuattro, "100");
        giro(g.banca, g.cassa, "0,50");
        const QString n1 = QString::number(prima + 1), n2 = QString::number(prima + 2);
        // Each transfer gives two rows with one number, the withdrawal in the expense field and
        // the deposit in the income field. The description comes out without the spaces typed
        // around it.
        QCOMPARE(g.Righe(),
                 (QStringList{QString("%1|10/05/2024|0|100|*|%2|null|null|null|null|null|prelievo")
                                  .arg(g.contoDue)
                                  .arg(n1),
                              QString("%1|10/05/2024|50|0|*|%2|null|null|null|null|null|prelievo")
                                  .arg(g.contoQuattro)
                                  .arg(n1),
                              QString("%1|10/05/2024|0|0.5|*|%2|null|null|null|null|null|prelievo")
                                  .arg(g.banca)
                                  .arg(n2),
                              QString("%1|10/05/2024|0.5|0|*|%2|null|null|null|null|null|prelievo")
                                  .arg(g.cassa)
                                  .arg(n2)}));
        // The counter goes up by one for a transfer, not for each of its rows.
        QCOMPARE(g.archivio.Valore("SELECT ID FROM T_Cont").toInt(), prima + 2);
        QCOMPARE(g.Campo("Saldo", g.contoQuattro), 50.0);
        QCOMPARE(g.Totale(g.contoDue, QDate(2024, 5, 1), true), qMakePair(0.0, 100.0));
        QCOMPARE(g.copione.Conta("MsgBox"), 0);
        g.Tutti();
    }

    // The refusals of a transfer leave the archive unchanged and the page up;
    // a refused amount stays selected in its box, to be typed over.
    // The keyboard goes to the control the message names.
    void rifiutiGiroconto_data() {
        QTest::addColumn<QString>("importo");
        // An index into the conti array of the test and not an account ID, because the IDs are
        // known only once a Guida exists.
        QTest::addColumn<int>("da");  // 1 banca, 2 cassa, 0 none
        QTest::addColumn<int>("a");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("fuoco");
        QTest::newRow("zero") << "0" << 1 << 2 << "L'importo del giroconto deve essere superiore a 0!"
                              << "txtImpGcn";
        QTest::newRow("negativo") << "-5" << 1 << 2
                                  << "L'importo del giroconto deve essere superiore a 0!"
                                  << "txtImpGcn";
        QTest::newRow("lettere") << "abc" << 1 << 2 << "Importo non valido!" << "txtImpGcn";
        // Unlike page 2, where blanks pass, a transfer needs an amount, and an empty box has its
        // own message.
        QTest::newRow("vuoto") << "" << 1 << 2
                               << "E' obbligatorio inserire un importo per il giroconto!"
                               << "txtImpGcn";
        // These go beyond what an amount may be, and 0,125 has three decimals. They get the
        // message for text that is no number, not the one for amounts up to 0.
        for (const QString& t : {"1" + QString(310, '0'), QString("inf"), QString("1e300"),
                                 QString("0,125")})
            QTest::newRow(qPrintable(t.left(12)))
                << t << 1 << 2 << "Importo non valido!" << "txtImpGcn";
        QTest::newRow("senza versamento")
            << "10" << 1 << 0
            << "E' obbligatorio specificare la risorsa delle operazioni di prelievo e versamento!"
            << "cboARisGcn";
        QTest::newRow("senza prelievo")
            << "10" << 0 << 2
            << "E' obbligatorio specificare la risorsa delle operazioni di prelievo e versamento!"
            << "cboDaRisGcn";
        // With both accounts missing, the keyboard goes to the first to be filled in, the
        // withdrawal.
        QTest::newRow("senza nessuna")
            << "10" << 0 << 0
            << "E' obbligatorio specificare la risorsa delle operazioni di prelievo e versamento!"
            << "cboDaRisGcn";
        QTest::newRow("stessa") << "10" << 2 << 2
                                << "Non ha senso fare un trasferimento nella stessa risorsa di "
                                   "provenienza!"
                                << "cboARisGcn";
    }
    void rifiutiGiroconto() {
        QFETCH(QString, importo);
        QFETCH(int, da);
        QFETCH(int, a);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        Guida g;
        const QStringList prima = g.Stato();
        const int conti[] = {0, g.banca, g.cassa};
        g.Esegui([&](frmZumboInsMov& f) {
            Guida::FinoA(f, 2, 7);
            Guida::Scegli(f.cboDaRisGcn, conti[da]);
            Guida::Scegli(f.cboARisGcn, conti[a]);
            f.txtImpGcn->setText(importo);
            // The keyboard is put in the amount box first, and click() does not move it, so
            // finding it elsewhere afterwards is the work of the refusal.
            f.txtImpGcn->setFocus();
            g.Ok();
            f.cmdRegistra->click();
            QCOMPARE(g.Messaggi(), QStringList{messaggio});
            QVERIFY(f.isVisible());
            QCOMPARE(f.PannelloCorrente(), short(7));
            QCOMPARE(f.focusWidget()->objectName(), fuoco);
            // The amount kept, as typed while the box has the keyboard, as
            // the box shows it once left.
            QCOMPARE(f.txtImpGcn->text(), fuoco == "txtImpGcn" ? importo : "10,00");
            // Searching for "mporto" finds both "Importo" and "importo", that is the messages
            // about the amount, and skips those about the accounts. For the empty amount the
            // selection is empty too.
            if (messaggio.contains("mporto")) QCOMPARE(f.txtImpGcn->selectedText(), importo);
        });
        // Compared after the window is gone, so whatever closing it might write would show as
        // well.
        QCOMPARE(g.Stato(), prima);
    }

    // A second click and the close box during the wait do nothing.
    void nessunaDoppiaRegistrazione() {
        Guida g;
        // Counts the runs of the timer below. Without it the test would pass even if the timer
        // never fired and nothing had been tried during the wait.
        int tentativi = 0;
        g.Esegui([&](frmZumboInsMov& f) {
            Guida::FinoA(f, 1, 4);
            Guida::Scegli(f.cboRis, g.cassa);
            f.AttesaMinimaMs = 300;
            // Fires at 100 ms, inside the wait of 300, while the click on cmdRegistra further down
            // has not yet returned. This needs the window to go on handling events as it waits.
            QTimer::singleShot(100, &f, [&] {
                QVERIFY(f.panRegistrazione->isVisible());
                for (QPushButton* p : f.findChildren<QPushButton*>()) QVERIFY(!p->isEnabled());
                QTest::mouseClick(f.cmdRegistra, Qt::LeftButton);
                // Calls the handler directly, past the disabled button, so the handler itself has
                // to refuse a second run while the first is under way.
                f.cmdRegistra_Click();
                QVERIFY(!ChiudiDallUtente(&f));
                QTest::keyClick(&f, Qt::Key_Escape);
                ++tentativi;
            });
            QElapsedTimer t;
            t.start();
            f.cmdRegistra->click();
            // The click comes back only when the whole registration is over, so the window must
            // already be closed on the next line.
            QVERIFY(t.elapsed() >= 300);
            QVERIFY(!f.isVisible());
        });
        QCOMPARE(tentativi, 1);
        QCOMPARE(g.NumeroMovimenti(), 1);
        // The attempts to close during the wait are refused silently, without the question that
        // page 4 would otherwise bring.
        QCOMPARE(g.copione.Conta("MsgBox"), 0);
    }

    // A failed deposit leg, a deposit currency without a rate and a missing
    // counter each leave the archive as it was and the window on its page.
    void scrittureRifiutate_data() {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("messaggio");  // empty: the error report
        QTest::addColumn<QString>("fuoco");      // the control then with the keyboard
        // The trigger stops only rows with income. The withdrawal has Ent 0 and is let through, so
        // this case shows that a withdrawal does not stay behind without its deposit. Being TEMP,
        // the trigger belongs to the connection and is not written in the archive.
        QTest::newRow("versamento") << "CREATE TEMP TRIGGER guasto BEFORE INSERT ON T_Mov WHEN "
                                       "NEW.Ent > 0 BEGIN SELECT RAISE(ABORT, 'guasto'); END"
                                    << "" << "txtImpGcn";
        // QTR is the currency of the account that receives, so the keyboard goes to the deposit
        // list; DUE in the next row is that of the withdrawal.
        QTest::newRow("cambio") << "UPDATE T_Valute SET cambio=0 WHERE Valuta='QTR'"
                                << "Impossibile registrare il giroconto: la valuta di una delle "
                                   "due risorse non ha un cambio valido!"
                                << "cboARisGcn";
        QTest::newRow("cambio del prelievo") << "UPDATE T_Valute SET cambio=0 WHERE Valuta='DUE'"
                                             << "Impossibile registrare il giroconto: la valuta "
                                                "di una delle due risorse non ha un cambio valido!"
                                             << "cboDaRisGcn";
        QTest::newRow("contatore") << "DELETE FROM T_Cont"
                                   << "Impossibile registrare il giroconto: manca il contatore "
                                      "dei giroconti nell'archivio!"
                                   << "txtImpGcn";
    }
    void scrittureRifiutate() {
        QFETCH(QString, guasto);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        Guida g;
        // Done before the state is taken, so the change made by the fault itself is part of what
        // must be found again at the end.
        g.archivio.db().Execute(guasto);
        const QStringList prima = g.Stato();
        g.Esegui([&](frmZumboInsMov& f) {
            Guida::FinoA(f, 2, 7);
            Guida::Scegli(f.cboDaRisGcn, g.contoDue);
            Guida::Scegli(f.cboARisGcn, g.contoQuattro);
            f.txtImpGcn->setText("100");
            f.txtImpGcn->setFocus();
            g.Ok();
            f.cmdRegistra->click();
            QCOMPARE(f.focusWidget()->objectName(), fuoco);
            const QStringList m = g.Messaggi();
            QCOMPARE(m.size(), 1);
            // The broken insert is an unexpected error and comes out as a report naming the
            // procedure; the other cases are foreseen and have a message of their own.
            if (messaggio.isEmpty())
                QVERIFY2(m[0].contains("Procedura: frmZumboInsMov!cmdRegistra"), qPrintable(m[0]));
            else
                QCOMPARE(m[0], messaggio);
            QVERIFY(f.isVisible());
            // The wait panel and the disabled buttons must be undone after a failure too, or the
            // user could neither correct the entry nor go back.
            QVERIFY(!f.panRegistrazione->isVisible());
            QCOMPARE(f.PannelloCorrente(), short(7));
            QVERIFY(f.cmdRegistra->isEnabled() && f.cmdPrec->isEnabled());
            // The box shows "100" as typed while it has the keyboard, and "100,00" once the
            // refusal has sent the keyboard to one of the lists.
            QCOMPARE(f.txtImpGcn->text(), fuoco == "txtImpGcn" ? "100" : "100,00");
        });
        QCOMPARE(g.Stato(), prima);
        if (guasto.contains("TRIGGER")) g.archivio.db().Execute("DROP TRIGGER guasto");
    }

    // A full disk refuses the transfer: told at once, nothing stored, the
    // window on its page with what was typed; registered once there is room.
    void discoPieno() {
        // Declared before the Guida, so it is in place when the archive is opened and is destroyed
        // after it.
        VfsGuasto disco;
        Guida g;
        const QStringList prima = g.Stato();
        g.Esegui([&](frmZumboInsMov& f) {
            Guida::FinoA(f, 2, 7);
            Guida::Scegli(f.cboDaRisGcn, g.contoDue);
            Guida::Scegli(f.cboARisGcn, g.contoQuattro);
            f.txtImpGcn->setText("100");
            // Space runs out only now, when the page is filled in, so the failure falls on the
            // registration and not on opening the window.
            disco.Concedi(0);
            g.Ok();
            f.cmdRegistra->click();
            QCOMPARE(g.Messaggi(),
                     QStringList{RapportoDiscoPienoDi(DatiArchivio().DbArchivio->Name(),
                                                      "frmZumboInsMov!cmdRegistra")});
            // Checked while the window is still up: a transaction left open would get in the way
            // of the second attempt.
            NessunaScritturaAperta();
            QCOMPARE(g.Stato(), prima);
            QVERIFY(f.isVisible());
            QCOMPARE(f.PannelloCorrente(), short(7));
            QCOMPARE(f.txtImpGcn->text(), "100");

            disco.SenzaLimiti();
            // Nothing is typed again: the accounts and the amount kept by the refusal must be
            // enough, and the result is one pair of rows, not two.
            f.cmdRegistra->click();
            QVERIFY(!f.isVisible());
        });
        QCOMPARE(g.Messaggi(), QStringList());
        QCOMPARE(g.NumeroMovimenti(), 2);
        g.Tutti();
        NessunaScritturaAperta();
    }

    // The editor buttons open their editor and refill their lists.
    void editori() {
        Guida g;
        QList<int> aperti;
        aperture::frmTabGruppi.Imposta([&](qint32 id) {
            aperti << id;
            g.archivio.db().Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES ('Gas', ?)",
                                    {g.spesa});
            g.archivio.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Auto', 1)");
            return aperture::SceltaGruppo();
        });
        aperture::frmTabRisorse.Imposta([&](qint32 id) {
            // 100 is added to tell these calls from those of the category editor in the one list;
            // the 100 expected below therefore means that the ID passed was 0.
            aperti << 100 + id;
            g.archivio.db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Posta', 20, 1)");
            return 0;
        });
        g.Esegui([&](frmZumboInsMov& f) {
            Guida::FinoA(f, 1, 3);
            Guida::Scegli(f.cboGrp, g.spesa);
            f.cmdSucc->click();
            Guida::Scegli(f.cboSubGrp, g.bollette);
            f.Command3->click();
            // Spesa and Varie plus the new Auto. The category chosen before is still chosen after
            // the refill, while the sub-category, with Gas now beside the first one, loses its
            // choice.
            QCOMPARE(f.cboGrp->count(), 3);
            QCOMPARE(f.cboGrp->currentText(), "- Spesa");
            QCOMPARE(f.cboSubGrp->count(), 2);
            QCOMPARE(f.cboSubGrp->currentIndex(), -1);
            for (int i = 0; i < 4; ++i) f.cmdPrec->click();
            f.optGcn->setChecked(true);
            f.cmdSucc->click();
            f.cmdSucc->click();
            Guida::Scegli(f.cboDaRisGcn, g.cassa);
            Guida::Scegli(f.cboARisGcn, g.banca);
            f.Command5->click();
            QCOMPARE(f.cboDaRisGcn->count(), 5);
            // Both lists had a choice before the editor; after the refill the withdrawal is back
            // on the first account and the deposit has none.
            QCOMPARE(f.cboDaRisGcn->currentIndex(), 0);
            QCOMPARE(f.cboARisGcn->count(), 5);
            QCOMPARE(f.cboARisGcn->currentIndex(), -1);
        });
        // The category editor is opened on the category chosen at that moment, and each button
        // opens its editor once.
        QCOMPARE(aperti, (QList<int>{g.spesa, 100}));
        // From here on there is nothing to open, which is the condition the last window below
        // checks.
        aperture::frmTabGruppi.Svuota();
        aperture::frmTabRisorse.Svuota();
        // Without their editors the buttons are disabled.
        g.Esegui([&](frmZumboInsMov& f) {
            QVERIFY(!f.Command1->isEnabled() && !f.Command3->isEnabled() &&
                    !f.Command5->isEnabled());
        });
    }

    // A tips table without a page's tip names it; without the tips
    // database there is the error report and no window.
    void suggerimenti() {
        Guida g;
        {
            CartellaDiProva c("sin-ridotto");
            QFile::copy(CartellaProgramma() + "SIN.SIN", c.percorso + "SIN.SIN");
            // A copy takes the permissions of its source. If the original is read-only, the DELETE
            // below could not write without this.
            QFile::setPermissions(c.percorso + "SIN.SIN", QFile::ReadOwner | QFile::WriteOwner);
            {
                // In a block of its own and closed before the window opens, so the window reads
                // the table with the tip already gone.
                auto db = jet::OpenDatabase(c.percorso + "SIN.SIN");
                db->Execute("DELETE FROM SIN WHERE Chiave='INSMOV4'");
                db->Close();
            }
            g.Esegui([&](frmZumboInsMov& f) {
                Guida::FinoA(f, 1, 4);
                // The tip is missing from the table, not empty: the box shows the key it looked
                // for, so the gap can be traced.
                QCOMPARE(f.txtInfo->toPlainText(), "INSMOV4 - voce non trovata!");
                // The box drops every key.
                f.txtInfo->setFocus();
                QTest::keyClicks(f.txtInfo, "abc");
                QCOMPARE(f.txtInfo->toPlainText(), "INSMOV4 - voce non trovata!");
            });
        }
        {
            // This folder gets no SIN.SIN at all, so loading the window has to fail.
            CartellaDiProva c("sin-assente");
            // Empties the list of messages, so the count below concerns this opening alone.
            g.Messaggi();
            g.Ok();
            // Called directly and not through Esegui, since no window will be there to hand to a
            // lambda.
            frmZumboInsMov::Mostra(nullptr);
            const QStringList m = g.Messaggi();
            QCOMPARE(m.size(), 1);
            QVERIFY2(m[0].contains("Procedura: frmZumboInsMov!load"), qPrintable(m[0]));
            // The failed load must not leave a half-built window registered as the current one.
            QVERIFY(!frmZumboInsMov::Attuale());
        }
        QCOMPARE(g.modali.Rimaste(), 0);
    }
};

ZOQ_TEST(tst_frmZumboInsMov)
#include "tst_frmZumboInsMov.moc"
