// The budgets editor on a real desktop with the Italian keyboard: Alt+O,
// no underlined letter of the window, pressed in November's box with its
// value selected types nothing; the year's total and the stored budget stay.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "masterdata/frmTabGruppiBudget.h"
#include "platform/win/CasellaMascherata.h"
#include "tests/masterdata/Gruppi.h"
#include "tests/support/attese.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The presses of Alt+O a control receives.
class AltO : public QObject {
public:
    explicit AltO(QWidget* w) { w->installEventFilter(this); }
    int Visti = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_O && (k->modifiers() & Qt::AltModifier)) ++Visti;
        }
        return false;
    }
};

}  // namespace

class tst_BudgetSulDesktop : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        if (frmTabGruppiBudget::Caricata()) delete &frmTabGruppiBudget::Istanza();
    }

    void altConUnaLettera() {
        ArchivioGruppi a;
        Copione c;
        a.db().Execute("UPDATE T_Gruppi SET budget11 = -200 WHERE GruppoID = ?", {a.autom});
        frmTabGruppiBudget& f = frmTabGruppiBudget::Istanza();
        f.Prepara(a.autom);
        f.show();
        QVERIFY(AttivaSulDesktop(&f));
        f.cmdVaria->click();
        CasellaMascherata* novembre = f.txtBudget[11];
        novembre->setFocus();
        novembre->selectAll();
        QTRY_COMPARE_DESKTOP(QApplication::focusWidget(), static_cast<QWidget*>(novembre));
        AltO visti(novembre);
        QCOMPARE(QProcess::execute("xdotool", {"key", "alt+o"}), 0);
        QTRY_COMPARE_DESKTOP(visti.Visti, 1);
        QCOMPARE(novembre->text(), QString("-200"));
        QTest::keyClick(novembre, Qt::Key_Tab);
        QCOMPARE(f.panAnno->text(), QString("-200"));
        f.cmdConferma->click();
        QCOMPARE(a.Valore("SELECT budget11 FROM T_Gruppi WHERE GruppoID = ?", {a.autom}).toDouble(),
                 -200.0);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }
};

ZOQ_TEST(tst_BudgetSulDesktop)
#include "tst_BudgetSulDesktop.moc"
