// Editor support: lists from master tables, browse and edit modes, Edit menu.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "startup/AppuntiMovimenti.h"
#include "startup/DatiArchivio.h"
#include "startup/SupportoEditor.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

namespace {

// An editor as the master-data windows build theirs.
struct Editor {
    // The dialog is the parent, directly or through the panel, of the widgets below, and deletes
    // them with itself. The raw pointers are for access only.
    QDialog finestra;
    QListWidget* lstElenco;
    QWidget* panModifiche;
    QLineEdit* txtDesc;
    QGroupBox* fraOpzioni;
    QLineEdit* txtOpzione;
    QLabel* lblFisso;
    QPushButton *cmdConferma, *cmdAnnulla, *cmdEsci, *cmdAiuto;
    QMenu* mnuFile;
    QAction* mnuStampa;
    // Count the clicks on cmdAnnulla and cmdEsci, which is how the tests see which button Escape
    // pressed.
    int annullati = 0, usciti = 0;

    // Sets the object name along with the parent, since code that is handed only the window can
    // tell its controls apart by name.
    template <class T>
    T* crea(QWidget* padre, const char* nome) {
        auto* w = new T(padre);
        w->setObjectName(nome);
        return w;
    }
    Editor() {
        finestra.setObjectName("frmTabProva");
        lstElenco = crea<QListWidget>(&finestra, "lstElenco");
        panModifiche = crea<QWidget>(&finestra, "panModifiche");
        txtDesc = crea<QLineEdit>(panModifiche, "txtDesc");
        fraOpzioni = crea<QGroupBox>(panModifiche, "fraOpzioni");
        txtOpzione = crea<QLineEdit>(fraOpzioni, "txtOpzione");
        lblFisso = crea<QLabel>(&finestra, "lblFisso");
        // The label carries the tag and starts disabled. Staying disabled in both modes shows that
        // ImpostaModifica leaves it alone, rather than merely not disabling it.
        lblFisso->setProperty("Tag", "NODISABLE");
        lblFisso->setEnabled(false);
        cmdConferma = crea<QPushButton>(panModifiche, "cmdConferma");
        cmdAnnulla = crea<QPushButton>(panModifiche, "cmdAnnulla");
        cmdEsci = crea<QPushButton>(&finestra, "cmdEsci");
        cmdAiuto = crea<QPushButton>(panModifiche, "cmdAiuto");
        mnuFile = new QMenu("&File", &finestra);
        mnuFile->setObjectName("mnuFile");
        mnuStampa = mnuFile->addAction("Stampa");
        mnuStampa->setObjectName("mnuStampa");
        // The handlers capture this, so an Editor has to stay where it was built while its dialog
        // lives.
        QObject::connect(cmdAnnulla, &QPushButton::clicked, [this] { ++annullati; });
        QObject::connect(cmdEsci, &QPushButton::clicked, [this] { ++usciti; });
        panModifiche->setGeometry(0, 100, 300, 200);
        finestra.resize(400, 400);
    }
};

// The values are bound as parameters, so an invalid QVariant is stored as NULL. The default -1 is
// the value the InUso=-1 filter looks for.
void inserisciGruppo(jet::Database& db, const QVariant& desc, const QVariant& tpo, int inUso = -1) {
    db.Execute("INSERT INTO T_Gruppi (\"Desc\", tpo, InUso) VALUES (?, ?, ?)", {desc, tpo, inUso});
}

// Collects the texts in list order, so one comparison checks both content and sorting.
QStringList voci(const Lista& l) {
    QStringList r;
    for (int i = 0; i < l.ListCount(); ++i) r << l.List(i);
    return r;
}

}  // namespace

// Exercises the helpers shared by the editing windows: filling a list from a table, switching a
// window between browsing and editing, and enabling the Edit menu. The list tests read the archive
// that initTestCase puts into DatiArchivio, and the others build their own windows. Mode changes
// are checked through the enabled state of the controls and through real Escape key presses, which
// have to reach the button of the current mode. The window tests wait for activation first,
// because focus and keys depend on it.
class tst_SupportoEditor : public QObject {
    Q_OBJECT
private slots:
    // One archive serves the whole class, filled to cover the cases of caricaGruppi: tpo 0, 1, 2
    // and NULL, an empty and a NULL description, and a group not in use.
    void initTestCase() {
        DatiArchivio().DbArchivio = zoqtest::ApriCopiaMaster();
        auto& db = *DatiArchivio().DbArchivio;
        inserisciGruppo(db, "Stipendio", 0);
        inserisciGruppo(db, "Casa", 1);
        inserisciGruppo(db, "Varie", QVariant());
        inserisciGruppo(db, "Éntrate extra", 2);
        inserisciGruppo(db, "", 0);
        inserisciGruppo(db, QVariant(), 1);
        inserisciGruppo(db, "Dismesso", 1, 0);
    }
    // The archive is held in shared data, so it is released here rather than left for the test
    // classes that may follow.
    void cleanupTestCase() { DatiArchivio().DbArchivio.reset(); }

    // The sign comes from tpo: 0 gives +, 1 gives -, while 2 and NULL give ±. Order follows the
    // description and not the sign, with É sorted among the E's. The groups with an empty or NULL
    // description do not appear, and the filter leaves out Dismesso.
    void caricaGruppi() {
        QComboBox cbo;
        CaricaCTR("T_GRUPPI", &cbo, "- < Tutti > -", "InUso=-1");
        const Lista l(&cbo);
        QCOMPARE(voci(l), (QStringList{"- < Tutti > -", "- Casa", "± Éntrate extra", "+ Stipendio",
                                       "± Varie"}));
        // The added first entry carries 0, while the entries read from the table carry their
        // GruppoID.
        QCOMPARE(l.ItemData(0), 0);
        auto rs = DatiArchivio().DbArchivio->OpenRecordset(
            "SELECT GruppoID FROM T_Gruppi WHERE \"Desc\"='Casa'", jet::dbOpenSnapshot);
        QCOMPARE(l.ItemData(1), rs->Fields(0).Value().toInt());

        QListWidget lst;
        CaricaCTR("T_Gruppi", &lst, "", "");
        // Loaded this way the descriptions have no sign, and without the InUso filter Dismesso is
        // listed too.
        QCOMPARE(voci(Lista(&lst)),
                 (QStringList{"Casa", "Dismesso", "Éntrate extra", "Stipendio", "Varie"}));
        CaricaCTR("T_Gruppi", &lst, "", "");  // the box is emptied first
        QCOMPARE(lst.count(), 5);
    }

    // The error is reported in a message box and does not reach the caller. The first entry is
    // already in the list by then, hence the count of 1.
    void tabellaSconosciuta() {
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QListWidget lst;
        CaricaCTR("T_NESSUNA", &lst, "Prima", "");
        QCOMPARE(lst.count(), 1);
        const QString t = c.Ultima("MsgBox").Argomenti["testo"].toString();
        QVERIFY2(t.contains("Codice errore: 3078"), qPrintable(t));
        QVERIFY(t.endsWith("Procedura: modUtilKTVCaricaCTR"));
    }

    // One editor goes through both modes in turn, so the second half also checks that
    // ImpostaModifica undoes what the first call did. The click counts run on from one half to the
    // other.
    void modalitaModificaEConsultazione() {
        Editor e;
        e.finestra.show();
        e.finestra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.finestra));

        ImpostaModifica(&e.finestra, true);
        QVERIFY(!e.lstElenco->isEnabled());
        // The panel itself stays enabled in both modes. Disabling it would take its children with
        // it, cmdAiuto included, which must remain usable.
        QVERIFY(e.panModifiche->isEnabled());
        QVERIFY(e.txtDesc->isEnabled());
        QVERIFY(e.fraOpzioni->isEnabled());
        QVERIFY(!e.txtOpzione->isEnabled());  // its container is the frame
        QVERIFY(!e.lblFisso->isEnabled());    // NODISABLE: as it was
        QVERIFY(!e.mnuStampa->isEnabled());
        QVERIFY(!e.mnuFile->menuAction()->isEnabled());
        QVERIFY(e.cmdAiuto->isEnabled());
        QVERIFY(e.cmdConferma->isDefault());
        // Escape in a field must click cmdAnnulla. A plain QDialog would close on that key, so the
        // window is also checked to be still visible.
        e.txtDesc->setFocus();
        QTest::keyClick(e.txtDesc, Qt::Key_Escape);
        QCOMPARE(e.annullati, 1);
        QCOMPARE(e.usciti, 0);
        QVERIFY(e.finestra.isVisible());

        ImpostaModifica(&e.finestra, false);
        QVERIFY(e.lstElenco->isEnabled());
        QVERIFY(e.panModifiche->isEnabled());
        QVERIFY(!e.txtDesc->isEnabled());
        QVERIFY(!e.fraOpzioni->isEnabled());
        // The field's state is set opposite to its frame's. isEnabled would report false because
        // of the disabled frame, so isEnabledTo is used to look at the field alone.
        QVERIFY(e.txtOpzione->isEnabledTo(e.fraOpzioni));  // enabled, inside a disabled frame
        QVERIFY(!e.lblFisso->isEnabled());
        QVERIFY(e.mnuStampa->isEnabled());
        QVERIFY(e.mnuFile->menuAction()->isEnabled());
        QVERIFY(e.cmdAiuto->isEnabled());
        e.lstElenco->setFocus();
        QTest::keyClick(e.lstElenco, Qt::Key_Escape);
        QCOMPARE(e.usciti, 1);
        QCOMPARE(e.annullati, 1);
    }

    // Escape on an open drop-down closes the list and nothing else; the next
    // one presses the button of the mode, in both modes.
    void escSuUnElencoAperto() {
        // One drop-down sits in the panel and the other outside it, so each mode has one that is
        // enabled. Both are created before ImpostaModifica, which has to find them.
        Editor e;
        auto* cboTipo = new QComboBox(e.panModifiche);
        cboTipo->setObjectName("cboTipo");
        cboTipo->addItems({"Cassa", "C/C Bancario", "Carta di credito"});
        auto* cboFiltro = new QComboBox(&e.finestra);
        cboFiltro->setObjectName("cboFiltro");
        cboFiltro->addItems({"Tutte", "In uso"});
        e.finestra.show();
        e.finestra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.finestra));
        const auto escSullElenco = [](QComboBox* cbo) {
            cbo->setFocus();
            cbo->showPopup();
            // The open list lives in a window of its own, so that window is the one to wait for
            // and to see closed.
            QWidget* popup = cbo->view()->window();
            QVERIFY(QTest::qWaitForWindowExposed(popup));
            QWidget* fuoco = QApplication::focusWidget();
            // Escape goes to whatever has the focus, as from a keyboard, or to the list's view if
            // nothing has it.
            QTest::keyClick(fuoco ? fuoco : cbo->view(), Qt::Key_Escape);
            QTRY_VERIFY(!popup->isVisible());
        };

        ImpostaModifica(&e.finestra, true);
        e.txtDesc->setText("Conto nuovo");
        escSullElenco(cboTipo);
        // Still 0: the Escape that closed the list was used up there and did not also cancel the
        // edit, so the typed text survives.
        QCOMPARE(e.annullati, 0);
        QCOMPARE(e.txtDesc->text(), "Conto nuovo");
        QTest::keyClick(cboTipo, Qt::Key_Escape);
        QCOMPARE(e.annullati, 1);

        ImpostaModifica(&e.finestra, false);
        escSullElenco(cboFiltro);
        QCOMPARE(e.usciti, 0);
        QTest::keyClick(cboFiltro, Qt::Key_Escape);
        QCOMPARE(e.usciti, 1);
    }

    // Paste needs the clipboard's mark of copied transactions, beside their
    // rows or not; a text alone, "ZOQ_MOV" too, is no mark.
    void menuModifica_data() {
        QTest::addColumn<bool>("abilita");
        QTest::addColumn<bool>("marca");
        QTest::addColumn<QString>("appunti");
        QTest::addColumn<bool>("incolla");
        QTest::newRow("marcatore") << true << true << "" << true;
        QTest::newRow("marcatore e righe") << true << true << "\"Data\"\t\r\n" << true;
        QTest::newRow("altro testo") << true << false << "x" << false;
        QTest::newRow("il testo del marcatore") << true << false << "ZOQ_MOV" << false;
        QTest::newRow("spento") << false << true << "" << false;
    }
    // The actions and the button start in the state opposite to abilita, so one that
    // AbilitaMenuModifica left untouched would fail wherever abilita is the expected value.
    void menuModifica() {
        QFETCH(bool, abilita);
        QFETCH(bool, marca);
        QFETCH(QString, appunti);
        QFETCH(bool, incolla);
        QMainWindow frmMain;
        QMenu* menu = frmMain.menuBar()->addMenu("&Modifica");
        QStringList nomi{"mnuElimina",         "mnuRiordina",      "mnuInvSaldo",
                         "mnuDupMov",          "mnuSpostaMov",     "mnuModificaCopia",
                         "mnuModificaIncolla", "mnuModificaTaglia"};
        for (const auto& n : nomi) {
            QAction* a = menu->addAction(n);
            a->setObjectName(n);
            a->setEnabled(!abilita);
        }
        auto* cmdPosNuovoMov = new QPushButton(&frmMain);
        cmdPosNuovoMov->setObjectName("cmdPosNuovoMov");
        cmdPosNuovoMov->setEnabled(!abilita);
        zoqtest::Copione c;
        // The clipboard takes ownership of the data object passed to setMimeData, so it is not
        // deleted here.
        if (marca)
            QGuiApplication::clipboard()->setMimeData(DatiMovimentiCopiati(appunti));
        else
            QGuiApplication::clipboard()->setText(appunti);
        AbilitaMenuModifica(&frmMain, abilita);
        for (const auto& n : nomi) {
            // Paste alone has its own expected value, since it depends on the clipboard as well as
            // on abilita.
            const bool atteso = n == "mnuModificaIncolla" ? incolla : abilita;
            QVERIFY2(frmMain.findChild<QAction*>(n)->isEnabled() == atteso, qPrintable(n));
        }
        QCOMPARE(cmdPosNuovoMov->isEnabled(), abilita);
    }
};

ZOQ_TEST(tst_SupportoEditor)
#include "tst_SupportoEditor.moc"
