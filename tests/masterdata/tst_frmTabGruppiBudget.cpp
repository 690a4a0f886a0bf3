// The budgets editor: what it shows of stored budgets, the sign rule by the
// category's type, the assisted fill, saving and the analyses it opens.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "analyses/frmAnaBudgetScostamento.h"
#include "masterdata/frmTabGruppiBudget.h"
#include "platform/win/CasellaMascherata.h"
#include "register/StatoRegistro.h"
#include "startup/Liste.h"
#include "startup/modUtilControlli.h"
#include "tests/masterdata/Gruppi.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Looks up the role the widget itself draws its text with, so it works for labels and boxes alike.
bool Rosso(QWidget* w) { return w->palette().color(w->foregroundRole()) == QColor(Qt::red); }

}  // namespace

// The sign rule is tested on its own through BudgetDaTesto, the rest through the window: loading,
// editing, filling and saving the twelve monthly boxes, whose sum is the year's total. Types run
// as in the categories table: 0 income, 1 expense, 2 both. Boxes hold whole numbers, so amounts
// are rounded on display.
class tst_frmTabGruppiBudget : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchivioGruppi> a;

    frmTabGruppiBudget& apri(qint32 id) {
        frmTabGruppiBudget& f = frmTabGruppiBudget::Istanza();
        f.Prepara(id);
        return f;
    }

private slots:
    void init() { a = std::make_unique<ArchivioGruppi>(); }
    // The window goes before its archive, and Caricata keeps Istanza from being called when no
    // window was opened.
    void cleanup() {
        if (frmTabGruppiBudget::Caricata()) delete &frmTabGruppiBudget::Istanza();
        a.reset();
    }

    void regolaSegno_data() {
        QTest::addColumn<int>("tpo");
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<double>("atteso");
        // Income and expense impose their sign whatever was typed; a category that is both keeps
        // the sign typed.
        QTest::newRow("uscita 100") << 1 << "100" << -100.0;
        QTest::newRow("uscita -100") << 1 << "-100" << -100.0;
        QTest::newRow("entrata -100") << 0 << "-100" << 100.0;
        QTest::newRow("entrambi -100") << 2 << "-100" << -100.0;
        QTest::newRow("entrambi 100") << 2 << "100" << 100.0;
        QTest::newRow("non numerico") << 1 << "-" << 0.0;
        QTest::newRow("vuoto") << 0 << "" << 0.0;
        // A half goes to the even neighbour: 250,5 gives 250 and 251,5 gives 252. Rounding halves
        // up would give 251 for the first.
        QTest::newRow("meta pari") << 2 << "250,5" << 250.0;
        QTest::newRow("meta dispari") << 2 << "251,5" << 252.0;
        // The dot only groups digits, so this reads as 1200 and not as 1,2.
        QTest::newRow("raggruppato") << 0 << "1.200" << 1200.0;
        // Pasted numbers no amount can be count as no number.
        for (const QString& t : {QString("1e400"), QString("nan"), QString("inf"),
                                 QString("1e300"), QString("-1e300")})
            QTest::newRow(qPrintable(t)) << 2 << t << 0.0;
    }
    void regolaSegno() {
        QFETCH(int, tpo);
        QFETCH(QString, scritto);
        QFETCH(double, atteso);
        // As the window reads its boxes of whole numbers, where "." only groups.
        CasellaMascherata casella;
        casella.FiltroTasti = FiltroInteri;
        casella.setText(scritto);
        QCOMPARE(BudgetDaTesto(casella.TestoLetto(), tpo), atteso);
    }

    // Display, signing on leaving a box, and the store, through the window.
    void mostraEMemorizza() {
        Copione c;
        // Two halves and a NULL, to see rounding and a missing budget on loading.
        a->db().Execute(
            "UPDATE T_Gruppi SET budget1 = 250.5, budget2 = 251.5, budget3 = NULL "
            "WHERE GruppoID = ?",
            {a->autom});
        frmTabGruppiBudget& f = apri(a->autom);
        QCOMPARE(f.windowTitle(), QString("Impostazione budget annuale"));
        // Budgets belong to categories that already exist, so creating and deleting are not
        // offered here.
        QVERIFY(!f.cmdCrea->isVisibleTo(&f) && !f.cmdCancella->isVisibleTo(&f));
        QCOMPARE(f.lstLst->currentItem()->text(), QString("- Auto"));
        QCOMPARE(f.panInfo->text(), QString("Gruppo Auto\nImporti espressi in EUR"));
        QCOMPARE(f.txtBudget[1]->text(), QString("250"));
        QCOMPARE(f.txtBudget[2]->text(), QString("252"));
        QCOMPARE(f.txtBudget[3]->text(), QString("0"));
        QCOMPARE(f.panAnno->text(), QString("502"));
        QVERIFY(!f.txtBudget[1]->isEnabled());
        QVERIFY(f.panInfo->isEnabled());
        f.cmdVaria->click();
        QVERIFY(f.txtBudget[1]->isEnabled() && !f.cmdAnaScostamenti->isEnabled());
        // An expense category: 100 becomes -100, the budgets stored positive
        // take the sign too, and the year turns red.
        QVERIFY(!Rosso(f.panAnno));
        f.txtBudget[4]->setText("100");
        // Called directly in place of moving the focus. It goes over the other boxes too: only box
        // 4 was edited, yet box 1 turns from 250 to -250.
        f.txtBudget_LostFocus();
        QCOMPARE(f.txtBudget[4]->text(), QString("-100"));
        QCOMPARE(f.txtBudget[1]->text(), QString("-250"));
        // -250 - 252 - 100 = -602.
        QCOMPARE(f.panAnno->text(), QString("-602"));
        QVERIFY(Rosso(f.panAnno));
        // Text that is no number counts as 0, so the year becomes -600 - 100 = -700.
        f.txtBudget[1]->setText("abc");
        f.txtBudget[2]->setText("-600");
        f.txtBudget_LostFocus();
        QCOMPARE(f.panAnno->text(), QString("-700"));
        f.cmdConferma->click();
        QVERIFY(f.lstLst->isEnabled());
        // The third budget was NULL and is now stored as 0; had it stayed NULL, the whole joined
        // text would be NULL.
        QCOMPARE(a->Valore("SELECT budget1 || '/' || budget2 || '/' || budget3 || '/' || budget4 "
                           "FROM T_Gruppi WHERE GruppoID = ?",
                           {a->autom})
                     .toString(),
                 QString("0.0/-600.0/0.0/-100.0"));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    void riempimentoAssistito_data() {
        QTest::addColumn<int>("tpo");
        QTest::addColumn<bool>("annuale");
        QTest::addColumn<QString>("importo");
        QTest::addColumn<QString>("mese");
        QTest::addColumn<QString>("anno");
        // 1200 / 12 = 100 a month.
        QTest::newRow("annuale 1200") << 0 << true << "1200"
                                      << "100"
                                      << "1.200";
        // 1000 / 12 = 83,33 is rounded to 83 in each box, and the year shows the sum of the boxes,
        // 12 x 83 = 996, not the 1000 typed.
        QTest::newRow("annuale 1000") << 0 << true << "1000"
                                      << "83"
                                      << "996";
        // The amount is typed without a sign, and the expense type makes it negative.
        QTest::newRow("uscita annuale 1200") << 1 << true << "1200"
                                             << "-100"
                                             << "-1.200";
        QTest::newRow("mensile 50") << 2 << false << "50"
                                    << "50"
                                    << "600";
        // With no amount the fill leaves the boxes as they were: the stored 7 in each, 84 for the
        // year.
        QTest::newRow("non numerico") << 2 << true << ""
                                      << "7"
                                      << "84";
    }
    void riempimentoAssistito() {
        QFETCH(int, tpo);
        QFETCH(bool, annuale);
        QFETCH(QString, importo);
        QFETCH(QString, mese);
        QFETCH(QString, anno);
        // Runs before the window opens, so that it loads this type and these budgets. The 7
        // differs from every amount the fill would write, which tells a filled box from an
        // untouched one.
        a->db().Execute(
            "UPDATE T_Gruppi SET tpo = ?, budget1=7, budget2=7, budget3=7, budget4=7, "
            "budget5=7, budget6=7, budget7=7, budget8=7, budget9=7, budget10=7, budget11=7, "
            "budget12=7 WHERE GruppoID = ?",
            {tpo, a->soci});
        frmTabGruppiBudget& f = apri(a->soci);
        f.cmdVaria->click();
        (annuale ? f.optAssistAnno : f.optAssistMese)->click();
        QCOMPARE(f.lblTipoAssist->text(), QString(annuale ? "Importo complessivo budget annuale"
                                                          : "Importo singolo budget mensile"));
        f.txtAssist->setText(importo);
        f.cmdRiempire->click();
        for (int m = 1; m <= 12; ++m) QCOMPARE(f.txtBudget[m]->text(), mese);
        QCOMPARE(f.panAnno->text(), anno);
        f.cmdAnnulla->click();
        // The fill changes the boxes only, so cancelling brings back the stored budget.
        QCOMPARE(f.txtBudget[1]->text(), QString("7"));
    }

    void analisiScostamenti() {
        Copione c;
        // Set before the analysis opens, which must start on this year and cover all its months.
        Mostrato().ImpostaAnno(2023);
        a->db().Execute("UPDATE T_Gruppi SET budget5 = -40 WHERE GruppoID = ?", {a->autom});
        frmTabGruppiBudget& f = apri(0);
        Modali m;
        m.Quando("frmAnaBudgetScostamento", [](QWidget* w) {
            auto* s = static_cast<frmAnaBudgetScostamento*>(w);
            QCOMPARE(s->cboAnno->currentText(), QString("2023"));
            QCOMPARE(s->cboMeseDa->currentText(), QString("Gennaio"));
            QCOMPARE(s->cboMeseA->currentText(), QString("Dicembre"));
            // A close during the build is refused, and this may run inside the
            // build's progress steps: the window is closed once the build is over.
            auto* chiudi = new QTimer(s);
            // The window is parent of the timer and context of the connection, so no tick can
            // reach it once it is gone.
            QObject::connect(chiudi, &QTimer::timeout, s, [s] {
                if (!s->InElaborazione()) s->close();
            });
            // The timer repeats: a tick that falls during the build does nothing, and a later one
            // has to try again.
            chiudi->start(5);
        });
        f.cmdAnaScostamenti->click();
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }
};

ZOQ_TEST(tst_frmTabGruppiBudget)
#include "tst_frmTabGruppiBudget.moc"
