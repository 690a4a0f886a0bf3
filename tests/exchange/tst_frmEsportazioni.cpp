// The export dialog: the first showing in an archive, the kinds' files and
// hints, the stored choices read again at every showing, the extension
// question, the refusals that store nothing, a failed export that keeps the
// window, the date boxes and the browse dialog.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "exchange/frmEsportazioni.h"
#include "register/frmMain.h"
#include "startup/CasellaData.h"
#include "startup/FileCartelle.h"
#include "startup/frmCalendario.h"
#include "startup/modUtilKTV.h"
#include "tests/exchange/Esportazione.h"
#include "tests/support/comparse.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Hiding first makes this a new showing even if the dialog is still up, so the stored choices are
// read again. The window is then activated for the tests that look at the focus; whether that
// worked is not checked here. The reference is to the shared instance, so one taken earlier shows
// the new state too.
frmEsportazioni& Mostrata() {
    frmEsportazioni& f = frmEsportazioni::Istanza();
    f.hide();
    f.show();
    QApplication::setActiveWindow(&f);
    [[maybe_unused]] const bool attiva = QTest::qWaitForWindowActive(&f);
    return f;
}

// The CFG rows of the dialog, "dsc=nVal|sVal", by key.
QStringList Righe(Esportazione& e) {
    // Rows come sorted by key so that tests can compare them with a fixed list; an empty list
    // means that nothing was stored.
    QStringList r;
    auto rs = e.archivio.db().OpenRecordset(
        "SELECT dsc, nVal, sVal FROM CFG WHERE dsc LIKE 'exp_%' ORDER BY dsc", jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        r << QString("%1=%2|%3")
                 .arg(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                      rs->Fields(2).Value().toString());
    return r;
}

}  // namespace

// The slots share the dialog of Istanza(), so what one leaves in its boxes may still be there for
// the next. A slot therefore sets up its own archive with Esportazione and calls Mostrata() before
// it looks at a control. Where messages, file dialogs or opened documents are expected, Copione
// supplies the answers and records the calls.
class tst_frmEsportazioni : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and each data row, failed ones included, so a window left open
    // by a failure does not reach the next. Caricata() is asked first, so a dialog that was not
    // loaded is left alone.
    void cleanup() {
        if (frmEsportazioni::Caricata()) frmEsportazioni::Istanza().hide();
        frmMain::Distruggi();
    }

    void primoUso() {
        Esportazione e;
        Copione c;
        frmEsportazioni& f = Mostrata();
        QCOMPARE(f.windowTitle(), QString("Esportazioni"));
        QCOMPARE(f.property("HelpContextID").toInt(), 60);
        QCOMPARE(f.cboTipo->currentText(), QString("Microsoft Excel"));
        QCOMPARE(f.txtFile->text(), CartellaSpeciale(5) + "esportazione.XLSX");
        QVERIFY(f.optTutti->isChecked());
        QCOMPARE(f.txt_Da->text(), QString("01-01-2024"));
        QCOMPARE(f.txt_A->text(), QString("31-12-2024"));
        // With all movements chosen the period has no effect, so both boxes and both calendar
        // buttons are off; the clicks below switch them on and off again.
        for (QWidget* w : {(QWidget*)f.txt_Da, (QWidget*)f.txt_A, (QWidget*)f.cmd_Da,
                           (QWidget*)f.cmd_A})
            QVERIFY(!w->isEnabled());
        QVERIFY(f.chkAvvia->isChecked());
        QCOMPARE(f.cmd_Da->toolTip(), QString("Calendario"));
        QCOMPARE(f.cmdAiuto->toolTip(), QString("Guida in linea"));
        f.optIntervallo->click();
        QVERIFY(f.txt_Da->isEnabled() && f.cmd_A->isEnabled());
        f.optTutti->click();
        QVERIFY(!f.txt_A->isEnabled());
        // Neither the first showing nor the switching of options may ask or tell the user
        // something.
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // The number is the position in cboTipo and also the digit that ends the key exp_filetipo,
    // under which each kind keeps its own file name.
    void cambioTipo_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("suggerimento");
        QTest::newRow("0")
            << 0 << "Microsoft Excel"
            << "esportazione.XLSX"
            << "* Il file è scritto nel formato di Excel: non serve averlo installato";
        QTest::newRow("1") << 1 << "Database SQLite" << "esportazione.SQLITE" << "";
        QTest::newRow("2") << 2 << "Testo delimitato" << "esportazione.TXT"
                           << "* I campi di testo sono separati da caratteri di tabulazione (TAB)";
        QTest::newRow("3") << 3 << "HTML" << "esportazione.HTM" << "";
    }
    void cambioTipo() {
        QFETCH(int, tipo);
        QFETCH(QString, nome);
        QFETCH(QString, file);
        QFETCH(QString, suggerimento);
        Esportazione e;
        frmEsportazioni& f = Mostrata();
        // Setting the index a combo box already has sends no signal, so the test goes to another
        // kind first; otherwise the row for the current kind would check nothing.
        f.cboTipo->setCurrentIndex(tipo == 0 ? 1 : 0);
        f.cboTipo->setCurrentIndex(tipo);
        QCOMPARE(f.cboTipo->currentText(), nome);
        QCOMPARE(f.txtFile->text(), CartellaSpeciale(5) + file);
        QCOMPARE(f.lblDesc->text(), suggerimento);
        // A stored name, even an empty one, wins.
        ConfWrite(QString("exp_filetipo%1").arg(tipo), "", 0);
        // Leaving the kind and coming back makes the dialog look up the name again. The empty one
        // just stored must show as empty, not be replaced by the default name.
        f.cboTipo->setCurrentIndex(tipo == 0 ? 1 : 0);
        f.cboTipo->setCurrentIndex(tipo);
        QCOMPARE(f.txtFile->text(), QString());
    }

    // After a text export: the rows, the window closed, and the next
    // showing reads them back.
    void scelteMemorizzate() {
        Esportazione e;
        Copione c;
        e.Esempio();
        frmEsportazioni& f = Mostrata();
        f.cboTipo->setCurrentIndex(2);
        const QString file = e.cartella + "mov.TXT";
        // The blanks around the name must be gone both from the file written and from the stored
        // row, which is compared with the bare path below.
        f.txtFile->setText("  " + file + " ");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        c.Rispondi("ApriDocumento", win::apertura::Riuscita);
        f.cmdAvvia->click();
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // The example archive exports 9 movements, and one more line makes 10 line ends.
        QCOMPARE(Contenuto(file).count("\r\n"), 10);
        // Switches and the kind are kept in nVal, dates and names in sVal. Only the name of kind
        // 2, the one exported, is stored.
        QCOMPARE(Righe(e), QStringList({"exp_a=0|31-12-2024", "exp_avvia=1|", "exp_da=0|01-01-2024",
                                        "exp_filetipo2=0|" + file, "exp_tipo=2|", "exp_tutti=1|"}));

        // The rows are changed behind the dialog's back, so the values checked next can only come
        // from a fresh read at the showing, not from what the controls still held.
        ConfWrite("exp_tutti", "", 0);
        ConfWrite("exp_da", "15-03-2024", 0);
        ConfWrite("exp_avvia", "", 0);
        Mostrata();
        QCOMPARE(f.cboTipo->currentIndex(), 2);
        QCOMPARE(f.txtFile->text(), file);
        QVERIFY(f.optIntervallo->isChecked() && f.txt_Da->isEnabled());
        QCOMPARE(f.txt_Da->text(), QString("15-03-2024"));
        QVERIFY(!f.chkAvvia->isChecked());
        // The period as typed, without opening the file.
        f.txt_A->setText("16-03-2024");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdAvvia->click();
        // Of the 9 movements, 5 fall between 15 and 16 March 2024, the start coming from the
        // changed row and the end from the box.
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), QString("5 movimenti esportati!"));
        // The count covers both exports: the 1 is from the first, so the second opened nothing.
        QCOMPARE(c.Conta("ApriDocumento"), 1);
    }

    // A failed export keeps the window open, with its choices stored.
    void esportazioneFallita() {
        // The example movements are not added here, which is what makes the export fail for want
        // of data.
        Esportazione e;
        Copione c;
        frmEsportazioni& f = Mostrata();
        f.cboTipo->setCurrentIndex(3);
        f.txtFile->setText(e.cartella + "vuoto.HTM");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdAvvia->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Nessun movimento da esportare!"));
        QVERIFY(f.isVisible());
        QVERIFY(f.isEnabled());
        QCOMPARE(f.cboTipo->currentIndex(), 3);
        // The choices are there although the export failed, so they are written before it runs.
        QVERIFY(Righe(e).contains("exp_filetipo3=0|" + e.cartella + "vuoto.HTM"));
        QVERIFY(Righe(e).contains("exp_tipo=3|"));
        // No empty file may be left behind under the chosen name.
        QCOMPARE(FileDi(e.cartella), QStringList());
    }

    // While the export runs (its last message is still up) neither a close
    // request nor Esc takes the window away; it closes at the export's end.
    void restaDuranteLEsportazione() {
        Esportazione e;
        Copione c;
        e.Esempio();
        frmEsportazioni& f = Mostrata();
        f.cboTipo->setCurrentIndex(2);
        f.txtFile->setText(e.cartella + "mov.TXT");
        f.chkAvvia->setChecked(false);
        bool visibile = false;
        // The answer is given by a function that runs while the message is up, which is the moment
        // at which closing must be refused. It notes the visibility for a later check, because
        // QVERIFY contains a bare return and does not compile in a function that returns a value.
        c.RispondiCon("MsgBox", [&f, &visibile](const QVariantMap&) {
            QCloseEvent chiusura;
            QApplication::sendEvent(&f, &chiusura);
            QMetaObject::invokeMethod(&f, "reject");  // Esc, Esci
            visibile = f.isVisible();
            return QVariant(int(win::Pulsante::OK));
        });
        f.cmdAvvia->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("9 movimenti esportati!"));
        QVERIFY(visibile);
        QVERIFY(!f.isVisible());
        // The refused Esc must not leave Rejected behind as the result.
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    // An export stops at once: "Annulla" (Esci's place while it runs)
    // keeps the window with its choices, Esc and the close box close it
    // once stopped; the file as it was, nothing left beside it. Stopped
    // here while the workbook's package is being written.
    void annullata_data() {
        QTest::addColumn<QString>("modo");
        QTest::newRow("Annulla") << "Annulla";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("chiusura") << "chiusura";
    }
    void annullata() {
        QFETCH(QString, modo);
        Esportazione e;
        Copione c;
        e.Esempio();
        // A file with this name is already there with known content, so the test can tell a file
        // left alone from one replaced or removed.
        const QString file = e.cartella + "mov.xlsx";
        QFile prima(file);
        QVERIFY(prima.open(QIODevice::WriteOnly));
        prima.write("prima");
        prima.close();
        frmEsportazioni& f = Mostrata();
        f.cboTipo->setCurrentIndex(0);
        f.txtFile->setText(file);
        f.chkAvvia->setChecked(false);
        bool fermata = false;
        QString durante;
        QProgressBar* barra = frmMain::Istanza().Progress;
        // The export runs inside the click on cmdAvvia, so the test can step in only through a
        // signal sent meanwhile: the first change of the main window's bar while its text is
        // shown.
        connect(barra, &QProgressBar::valueChanged, &f, [&] {
            // Stopping may move the bar again, so fermata is set before acting and keeps the stop
            // from being sent twice.
            if (fermata || !barra->isTextVisible()) return;
            fermata = true;
            durante = f.cmdEsci->text();
            // A failed check here returns from the lambda only, yet Qt Test still records the
            // failure for the slot.
            QVERIFY(!f.cboTipo->isEnabled() && !f.cmdAvvia->isEnabled());
            if (modo == "Annulla") {
                QTest::mouseClick(f.cmdEsci, Qt::LeftButton);
            } else if (modo == "Esc") {
                QTest::keyClick(&f, Qt::Key_Escape);
            } else {
                QCloseEvent chiusura;
                QApplication::sendEvent(&f, &chiusura);
            }
        });
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdAvvia->click();
        QVERIFY(fermata);
        QCOMPARE(durante, QString("Annulla"));
        // One message alone: the notice of the cancelled export, with no count of exported
        // movements before or after it.
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Esportazione annullata: il file " + file +
                     " non è stato scritto (un file che aveva già questo nome resta com'era).");
        QCOMPARE(Contenuto(file), QByteArray("prima"));
        // The folder is polled for up to 60000 ms rather than looked at once, so a work file that
        // goes away shortly after the click returns does not fail the test.
        QTRY_COMPARE_WITH_TIMEOUT(FileDi(e.cartella), QStringList{"mov.xlsx"}, 60000);
        // The three ways of stopping differ in this alone: Annulla stays on the dialog, the other
        // two close it.
        QCOMPARE(f.isVisible(), modo == "Annulla");
        QCOMPARE(f.cmdEsci->text(), QString("Esci"));
        QVERIFY(f.cboTipo->isEnabled() && f.cmdAvvia->isEnabled());
    }

    void domandaEstensione_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QString>("estensione");  // as the question shows it
        QTest::addColumn<QString>("esportato");   // "" nothing
        // The question shows the extension in capitals, whatever the case typed. Yes replaces it
        // with that of the kind, No exports HTML under the name a.txt, and Annulla exports
        // nothing.
        QTest::newRow("si") << 3 << "a.txt" << int(win::Pulsante::Si) << ".TXT" << "a.HTM";
        QTest::newRow("no") << 3 << "a.txt" << int(win::Pulsante::No) << ".TXT" << "a.txt";
        QTest::newRow("annulla") << 3 << "a.txt" << int(win::Pulsante::Annulla) << ".TXT" << "";
        // A name without an extension is asked about as well, with nothing in the extension's
        // place, and Yes appends one.
        QTest::newRow("senza estensione") << 2 << "a" << int(win::Pulsante::Si) << "" << "a.TXT";
    }
    void domandaEstensione() {
        QFETCH(int, tipo);
        QFETCH(QString, nome);
        QFETCH(int, risposta);
        QFETCH(QString, estensione);
        QFETCH(QString, esportato);
        Esportazione e;
        Copione c;
        e.Esempio();
        frmEsportazioni& f = Mostrata();
        f.cboTipo->setCurrentIndex(tipo);
        f.txtFile->setText(e.cartella + nome);
        c.Rispondi("MsgBox", static_cast<win::Pulsante>(risposta));
        // Only an export that goes ahead needs two more answers: one for the closing message with
        // the count and one for opening the file.
        if (!esportato.isEmpty()) {
            c.Rispondi("MsgBox", win::Pulsante::OK);
            c.Rispondi("ApriDocumento", win::apertura::Riuscita);
        }
        f.cmdAvvia->click();
        // The question is the first message; when the export goes on, the last one is the count.
        const Chiamata d = c.Chiamate("MsgBox").first();
        QCOMPARE(d.Argomenti["testo"].toString(),
                 QString::fromUtf8("ATTENZIONE: l'estensione ") + estensione +
                     QString::fromUtf8(" non è corretta per il tipo di file che si vuole creare: "
                                       "vuoi correggerla automaticamente?"));
        QCOMPARE(d.Argomenti["titolo"].toString(), QString("Vobra Fintello 5"));
        QCOMPARE(d.Argomenti["pulsanti"].toInt(), int(win::Pulsanti::SiNoAnnulla));
        // Annulla sends the user back to the name with nothing stored, as if the button had not
        // been pressed.
        if (esportato.isEmpty()) {
            QCOMPARE(Righe(e), QStringList());
            QCOMPARE(FileDi(e.cartella), QStringList());
            QVERIFY(f.isVisible());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtFile));
        } else {
            QCOMPARE(FileDi(e.cartella), QStringList{esportato});
            QCOMPARE(c.Ultima("ApriDocumento").Argomenti["percorso"].toString(),
                     e.cartella + esportato);
        }
    }

    // Without opening afterwards the name is exported as it is.
    void estensioneSenzaApertura() {
        Esportazione e;
        Copione c;
        e.Esempio();
        frmEsportazioni& f = Mostrata();
        f.cboTipo->setCurrentIndex(3);
        f.txtFile->setText(e.cartella + "a.txt");
        f.chkAvvia->setChecked(false);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdAvvia->click();
        // The single message is the closing one, so the question about the extension was not
        // asked.
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(FileDi(e.cartella), QStringList{"a.txt"});
    }

    // Refusals before anything is stored.
    void rifiuti() {
        Esportazione e;
        Copione c;
        frmEsportazioni& f = Mostrata();
        f.optIntervallo->click();
        // The date is well formed but 31 February does not exist, so a check of the pattern alone
        // would let it through.
        f.txt_Da->setText("31-02-2024");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdAvvia_Click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), QString("Data non valida!"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txt_Da));
        f.txt_Da->setText("01-03-2024");
        // With the start now valid, the empty end is what is refused, and the focus shows which of
        // the two boxes is meant.
        f.txt_A->setText("");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdAvvia_Click();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txt_A));

        f.optTutti->click();
        // A text file needs a name even if it is to be opened afterwards. A workbook needs one
        // only when it is not opened, hence the tick for kind 2 and none for kind 0;
        // excelSenzaNome() covers the other case.
        for (int tipo : {2, 0}) {
            f.cboTipo->setCurrentIndex(tipo);
            f.txtFile->setText("   ");
            f.chkAvvia->setChecked(tipo == 2);
            c.Rispondi("MsgBox", win::Pulsante::OK);
            f.cmdAvvia_Click();
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                     QString("Specificare il nome del file!"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.txtFile));
            // The name was three blanks: it counts as missing, and the box is left empty.
            QCOMPARE(f.txtFile->text(), QString());
        }
        // Two refused dates and two refused names, each told once.
        QCOMPARE(c.Conta("MsgBox"), 4);
        QCOMPARE(Righe(e), QStringList());
        QVERIFY(f.isVisible());
    }

    // A workbook without a name is only shown; the empty name is kept.
    void excelSenzaNome() {
        Esportazione e;
        Copione c;
        e.Esempio();
        frmEsportazioni& f = Mostrata();
        // The kind and the opening afterwards are left at their first-use values, Excel and
        // ticked, the combination that allows an empty name.
        f.txtFile->clear();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        c.Rispondi("ApriDocumento", win::apertura::Riuscita);
        f.cmdAvvia->click();
        // With no name given, the workbook is written under a fixed name in the temporary folder
        // and opened from there.
        QCOMPARE(c.Ultima("ApriDocumento").Argomenti["percorso"].toString(),
                 CartellaTemp() + "EsportazioneMovimenti.xlsx");
        Mostrata();
        // Switching away and back looks up the name stored for Excel. Had the empty one not been
        // stored, the default esportazione.XLSX would appear.
        f.cboTipo->setCurrentIndex(2);
        f.cboTipo->setCurrentIndex(0);
        QCOMPARE(f.txtFile->text(), QString());
    }

    // Dates typed or chosen in the calendar read "dd-mm-yyyy".
    void caselleData() {
        Esportazione e;
        Copione c;
        Comparse p;
        frmEsportazioni& f = Mostrata();
        f.optIntervallo->click();
        f.txt_Da->setFocus();
        f.txt_Da->setText("1/3/24");
        // The typed text is rewritten when the focus leaves the box, so moving to the other one
        // turns 1/3/24 into 01-03-2024.
        f.txt_A->setFocus();
        QCOMPARE(f.txt_Da->text(), QString("01-03-2024"));
        f.txt_A->setText("5.4.2024");
        // The function must be registered before the button is clicked, as it runs when the
        // calendar appears. The calendar has to start from the typed 5.4.2024, read as day, month,
        // year; OK then takes that date unchanged.
        p.Quando("frmCalendario", [](QWidget* w) {
            auto* cal = static_cast<frmCalendario*>(w);
            QCOMPARE(cal->DataScelta, QDate(2024, 4, 5));
            cal->cmdOK_Click();
        });
        // A click() from code does not move the focus, so the calendar gets the text as typed and
        // the box is rewritten by the choice made there.
        f.cmd_A->click();
        QCOMPARE(f.txt_A->text(), QString("05-04-2024"));
        // Nothing left waiting proves that the calendar did appear and that the check inside the
        // function was run.
        QCOMPARE(p.Rimaste(), 0);
        QCOMPARE(c.Conta("Beep"), 0);
    }

    void sfoglia() {
        Esportazione e;
        Copione c;
        frmEsportazioni& f = Mostrata();
        f.cboTipo->setCurrentIndex(3);
        f.txtFile->setText(e.cartella + "vecchio.HTM");
        c.Rispondi("SalvaFile", e.cartella + "nuovo.HTM");
        f.cmdSfoglia->click();
        const Chiamata d = c.Ultima("SalvaFile");
        // The filter for all files comes first and that of the chosen kind second. The index
        // counts from 1, so 2 opens the dialog on the HTML files.
        QCOMPARE(d.Argomenti["filtri"].toString(),
                 QString("Tutti i file (*.*)|*.*|File HTML|*.HTM"));
        QCOMPARE(d.Argomenti["indice"].toInt(), 2);
        // The folder is taken from the name in the box, but the old file name is not offered
        // again.
        QCOMPARE(d.Argomenti["cartella"].toString(), e.cartella);
        QCOMPARE(d.Argomenti["nome"].toString(), QString());
        QCOMPARE(f.txtFile->text(), e.cartella + "nuovo.HTM");
        // Cancelled: the name stays.
        c.Rispondi("SalvaFile", "  ");
        f.cmdSfoglia->click();
        QCOMPARE(f.txtFile->text(), e.cartella + "nuovo.HTM");
    }
};

ZOQ_TEST(tst_frmEsportazioni)
#include "tst_frmEsportazioni.moc"
