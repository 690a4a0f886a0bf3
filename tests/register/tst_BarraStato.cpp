// The main window's toolbar, status area, settings entry and window keys.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "analyses/frmAnaTotali.h"
#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/registro.h"

using namespace zoqtest;

// Drives the one main window, taken from frmMain::Istanza(), through its toolbar buttons, progress
// bar, settings entry and key combination. Windows of other subsystems are replaced by filling
// slots of the aperture namespace, and a Copione answers and records message boxes, so a test can
// also check that none appeared. State outlives a test in three places: the window, the slots and
// RigaInModifica. The cleanup step resets all three, so each test and each data row starts with a
// newly built window.
class tst_BarraStato : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every test and data row, failed ones included. The slots must be
    // emptied because the functions put in them capture local variables of a test that has ended;
    // esportazioneDelMese also leaves RigaInModifica at 1 on purpose.
    void cleanup() {
        RigaInModifica = 0;
        frmMain::Distruggi();
        aperture::EsportaMovimenti.Svuota();
        aperture::frmVarImpostazioni.Svuota();
    }

    void pulsanti_data() {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("suggerimento");
        QTest::addColumn<bool>("nodisable");
        const struct {
            int i;
            const char* t;
            bool n;
        } barra[] = {{0, "Apertura / Gestione archivi", true},
                     {10, "Stampa del mese corrente", false},
                     {15, "Aggiunta di un movimento", false},
                     {19, "Cancellazione dei movimenti selezionati", false},
                     {3, "Gestione giroconti", false},
                     {7, "Trova", false},
                     {2, "Elenco di movimenti filtrati", true},
                     {9, "Visualizzazione totali del mese", true},
                     {13, "Riepiloghi", true},
                     {18, "Grafici", true},
                     {20, "Analizza su Microsoft Excel", false},
                     {14, "Conversioni valute", true},
                     {1, "Agenda", true},
                     {17, "Schede libere", true},
                     {8, "Rubrica", true},
                     {6, "Calcolatrice", true}};
        // The tooltip doubles as the row name, so a failure names the button. The texts are in the
        // order of the table above, which is not the order of the indexes.
        for (const auto& b : barra) QTest::newRow(b.t) << b.i << QString::fromUtf8(b.t) << b.n;
    }
    void pulsanti() {
        QFETCH(int, indice);
        QFETCH(QString, suggerimento);
        QFETCH(bool, nodisable);
        frmMain& f = frmMain::Istanza();
        QToolButton* b = f.cmdTB(short(indice));
        QVERIFY(b);
        QCOMPARE(b->objectName(), QString("cmdTB_%1").arg(indice));
        QCOMPARE(b->toolTip(), suggerimento);
        // A button without the property gives an empty string here, so it counts as one that may
        // be disabled.
        QCOMPARE(b->property("Tag").toString() == "NODISABLE", nodisable);
        // A picture of what it does: none saves, none shows the diskette.
        const auto immagine = [](const QIcon& i) { return i.pixmap(16).toImage(); };
        QVERIFY(!b->icon().isNull());
        for (auto disco : {QStyle::SP_DialogSaveButton, QStyle::SP_DriveFDIcon})
            QVERIFY(immagine(b->icon()) != immagine(b->style()->standardIcon(disco)));
        // The buttons whose commands need no window of a later subsystem.
        QCOMPARE(b->isEnabled(), indice == 0 || indice == 9 || indice == 15 || indice == 19);
        // The numbering has gaps: these are the indexes between 0 and 20 that the data table
        // lacks, plus 21 just past its end. For them cmdTB() must return null, so a caller has to
        // check the pointer.
        for (short assente : {4, 5, 11, 12, 16, 21}) QVERIFY(!f.cmdTB(assente));
        QVERIFY(!f.cmdDisp->isEnabled() && !f.cmdRisorsa->isEnabled());
    }

    void azioneDiUnPulsante() {
        Mese m;
        Copione c;
        frmMain& f = frmMain::Istanza();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // QToolButton::click() does nothing on a disabled button, so the visible totals window
        // also proves that button 9 was enabled.
        f.cmdTB(9)->click();
        QVERIFY(frmAnaTotali::Istanza().isVisible());
        frmAnaTotali::Istanza().hide();

        // While its action runs the button is disabled and the focus parked.
        bool abilitato = true;
        // Both variables start at the values that make the checks below fail, so an action that
        // never ran cannot pass unnoticed.
        QWidget* fuoco = nullptr;
        // Button 7 starts disabled because its command has no window; giving it an action is
        // enough to enable it.
        f.ImpostaAzioneTB(7, [&] {
            abilitato = f.cmdTB(7)->isEnabled();
            fuoco = f.focusWidget();
        });
        QVERIFY(f.cmdTB(7)->isEnabled());
        f.cmdTB(7)->click();
        QVERIFY(!abilitato);
        QCOMPARE(fuoco, static_cast<QWidget*>(f.cmdNull));
        QVERIFY(f.cmdTB(7)->isEnabled());
        // The action holds references to local variables, so it is taken away before they go. A
        // null action also disables the button again.
        f.ImpostaAzioneTB(7, nullptr);
        QVERIFY(!f.cmdTB(7)->isEnabled());

        int disponibilita = 0;
        f.ImpostaAzioneRisorsa([&] { ++disponibilita; });
        f.cmdRisorsa->click();
        QCOMPARE(disponibilita, 1);
        f.hide();
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void esportazioneDelMese() {
        QList<QVariantList> esportati;
        aperture::EsportaMovimenti.Imposta(
            [&](const QDate& dal, const QDate& al, short tipo, const QString& file, bool apri) {
                esportati << QVariantList{dal, al, tipo, file, apri};
            });
        // The slot is filled first and the window built afterwards, so the new window finds the
        // export command available from the start.
        frmMain::Distruggi();
        Mese m;
        Copione c;
        frmMain& f = frmMain::Istanza();
        const int banca = m.Risorsa("Banca");
        m.Vedi(2, 2004, banca);
        QVERIFY(f.cmdTB(20)->isEnabled());
        f.cmdTB(20)->click();
        QCOMPARE(esportati.size(), 1);
        // The export covers the whole month on screen, from its first to its last day: February
        // 2004 is in a leap year, hence the 29th. The file name is left empty and the last flag
        // asks for the file to be opened.
        QCOMPARE(esportati[0],
                 QVariantList({QDate(2004, 2, 1), QDate(2004, 2, 29), short(0), QString(), true}));

        // An edited row that cannot be stored: nothing exported, the button
        // enabled again.
        m.grd->UltimaRiga(2);
        m.Scrivi(1, {{"DESCRIZIONE", QString("Senza giorno")}, {"USCITA", 5}});
        // This marks row 1 as being edited, so the export has to store it first. Without its day
        // the row is refused and the count of exports stays at 1.
        RigaInModifica = 1;
        f.cmdTB(20)->click();
        QCOMPARE(esportati.size(), 1);
        QVERIFY(f.cmdTB(20)->isEnabled());
    }

    void progresso() {
        frmMain& f = frmMain::Istanza();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.Progress->setMaximum(3);
        f.ProgressShow(true);
        QVERIFY(f.Progress->isVisible());
        QVERIFY(!f.lblDay->isVisible() && !f.lblHelp->isVisible());
        QCOMPARE(f.Progress->value(), 0);
        QList<int> valori;
        for (int i = 0; i < 5; ++i) {
            f.ProgressInc();
            valori << f.Progress->value();
        }
        // With a maximum of 3 the bar counts 1, 2, 3, then goes back to 0 and on to 1. The wrap
        // has to come from ProgressInc(), since QProgressBar ignores a value above its maximum.
        QCOMPARE(valori, QList<int>({1, 2, 3, 0, 1}));
        f.ProgressShow(false);
        QVERIFY(!f.Progress->isVisible());
        QVERIFY(f.lblDay->isVisible() && f.lblHelp->isVisible());
        f.hide();
    }

    void impostazioni() {
        Mese m;
        Copione c;
        frmMain& f = frmMain::Istanza();
        // No settings window yet: nothing happens.
        DatiArchivio().bMovModificati = true;
        f.MostraImpostazioni(1);
        // With the slot empty the whole command is skipped, the reload included, so the flag is
        // still set.
        QVERIFY(DatiArchivio().bMovModificati);

        int scheda = -1;
        QDialog finestra;
        auto* tab = new QTabWidget(&finestra);
        // The slot hands over a plain QDialog, so the object name is how the tab widget can be
        // found among its children to select the requested page.
        tab->setObjectName("tab");
        for (int i = 0; i < 3; ++i) tab->addTab(new QWidget, QString::number(i));
        aperture::frmVarImpostazioni.Imposta([&]() -> QDialog* {
            // The timer fires in the dialog's own event loop, once it is open. By then the page
            // has been chosen, and accept() ends the loop so that the test can go on.
            QTimer::singleShot(0, [&] {
                scheda = tab->currentIndex();
                finestra.accept();
            });
            return &finestra;
        });
        f.MostraImpostazioni(2);
        QCOMPARE(scheda, 2);
        QCOMPARE(finestra.parentWidget(), static_cast<QWidget*>(&f));
        // Afterwards the month is reloaded.
        QVERIFY(!DatiArchivio().bMovModificati);
        // The command made the main window the parent of this dialog. The dialog lives on the
        // stack, and a parent deletes its children, so the tie is cut before either one goes.
        finestra.setParent(nullptr);
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void tastiDellaFinestra() {
        Copione c;
        frmMain& f = frmMain::Istanza();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // One answer is queued for each box expected; the second is added just before the second
        // key press.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QTest::keyClick(&f, Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), "F5");
        QCOMPARE(c.Ultima("MsgBox").Argomenti["titolo"].toString(), "Vobra Fintello 5");
        // Ctrl+F8 alone, or the key reaching a control, shows it once only.
        QTest::keyClick(&f, Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(c.Conta("MsgBox"), 1);
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The focus can reach the year box only in an active window, hence the wait above.
        f.cboAnno->setFocus();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        // The key goes to the combo box this time and may pass both there and through the window.
        // The count must go from 1 to 2, not to 3.
        QTest::keyClick(f.cboAnno, Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(c.Conta("MsgBox"), 2);
        f.hide();
    }
};

ZOQ_TEST(tst_BarraStato)
#include "tst_BarraStato.moc"
