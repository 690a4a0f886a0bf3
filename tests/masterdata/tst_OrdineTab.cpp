// Tab through every master-data editor on EditorTabella, in edit mode: the
// fields in the order they are laid out, then the buttons, round to the
// first field again.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "masterdata/EditorTabella.h"
#include "masterdata/frmTabDescrizioni.h"
#include "masterdata/frmTabDestinazioni.h"
#include "masterdata/frmTabGruppi.h"
#include "masterdata/frmTabGruppiBudget.h"
#include "masterdata/frmTabRaggruppamenti.h"
#include "masterdata/frmTabRisorse.h"
#include "masterdata/frmTabSoggetti.h"
#include "masterdata/frmTabValute.h"
#include "tests/masterdata/Gruppi.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

struct Editore {
    const char* nome;
    EditorTabella& (*finestra)();
    bool modifica;  // edit mode by Modifica on the first row, else by Crea nuovo
    const char* fermate;
};

template <class T>
EditorTabella& Di() {
    return T::Istanza();
}

const QString kPulsanti = QStringLiteral("cmdConferma,cmdAnnulla,cmdAiuto");

const Editore kEditori[] = {
    {"frmTabDestinazioni", Di<frmTabDestinazioni>, false, "txt_sCod,txtNote,chkInUso"},
    {"frmTabSoggetti", Di<frmTabSoggetti>, false, "txt_sCod,txtNote,chkInUso"},
    {"frmTabDescrizioni", Di<frmTabDescrizioni>, false, "txt_sCod"},
    {"frmTabRaggruppamenti", Di<frmTabRaggruppamenti>, false, "txt_sCod,txtNote"},
    {"frmTabValute", Di<frmTabValute>, false, "txt_sCod,txtValuta,txtCambio"},
    // A group of option buttons is one stop: the arrows move inside it.
    // The kind: Tab stops on the one chosen (a new category is an expense).
    {"frmTabGruppi", Di<frmTabGruppi>, false, "txt_sCod,chkInUso,optUsc,cmdAiuto2"},
    // A new account has no payment modes yet.
    {"frmTabRisorse nuova", Di<frmTabRisorse>, false,
     "txt_sCod,txtNote,chkInUso,cboTipo,cboValuta,cmdValuta,txtSaldoIni,cmdSaldoIni,"
     "chkAvvisaLimiti"},
    {"frmTabRisorse modificata", Di<frmTabRisorse>, true,
     "txt_sCod,txtNote,chkInUso,cboTipo,cboValuta,cmdValuta,txtSaldoIni,cmdSaldoIni,"
     "chkAvvisaLimiti,cboModalitaPredef,cmdModalita"},
    {"frmTabGruppiBudget", Di<frmTabGruppiBudget>, true,
     "txtBudget(1),txtBudget(2),txtBudget(3),txtBudget(4),txtBudget(5),txtBudget(6),"
     "txtBudget(7),txtBudget(8),txtBudget(9),txtBudget(10),txtBudget(11),txtBudget(12),"
     "optAssistAnno,txtAssist,cmdRiempire"},
};

}  // namespace

class tst_OrdineTab : public QObject {
    Q_OBJECT
private slots:
    void editoriInModifica_data() {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < int(std::size(kEditori)); ++i) QTest::newRow(kEditori[i].nome) << i;
    }
    void editoriInModifica() {
        QFETCH(int, caso);
        const Editore& e = kEditori[caso];
        ArchivioGruppi archivio;
        Copione c;
        EditorTabella& f = e.finestra();
        f.Prepara(0);
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        (e.modifica ? f.cmdVaria : f.cmdCrea)->click();

        QWidget* primo = QApplication::focusWidget();
        QVERIFY(primo);
        QStringList fermate{primo->objectName()};
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == primo) break;
            fermate << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(QApplication::focusWidget(), primo);
        QCOMPARE(fermate.join(','), QString::fromLatin1(e.fermate) + ',' + kPulsanti);

        f.cmdAnnulla->click();
        f.close();
        delete &f;
    }
};

ZOQ_TEST(tst_OrdineTab)
#include "tst_OrdineTab.moc"
