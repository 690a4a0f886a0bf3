// The options dialog and its amount box: the VAT field keystroke by
// keystroke, what is written back on closing, the version, the currency
// table (tick, rates, names, grey when the conversion is off) and the
// language chosen at once.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "calculator/A_DBStringGrid.h"
#include "calculator/A_EditCurr.h"
#include "calculator/FCalcolatriceCambio.h"
#include "tests/calculator/Calcolatrice.h"
#include "tests/calculator/Messaggi.h"
#include "tests/calculator/Prova.h"

using namespace calctest;

namespace {

// The dialog of the calculator, shown as the main window shows it.
struct Dialogo {
    // The steps depend on each other: the settings are reset before Avvia starts the calculator,
    // and the dialog is then built on the main window that Avvia made. Each test names only the
    // settings or configuration that differ from the defaults.
    explicit Dialogo(const QMap<QString, QString>& impostazioni = {},
                     const QMap<QString, QString>& config = {}) {
        Azzera_Impostazioni(impostazioni);
        avvio = Avvia(config);
        d = new TfrmCalcolatriceCambio(avvio->Finestra.get());
        d->show();
        // A timeout only warns, so a test goes on and its own checks decide.
        if (!QTest::qWaitForWindowExposed(d)) qWarning("dialog not exposed");
        // QApplication::focusWidget() answers only for the active window; campoIva checks the
        // focus with it and tassoECambi finds the cell editor through it.
        QApplication::setActiveWindow(d);
    }
    TfrmCalcolatrice& f() { return *avvio->Finestra; }
    TA_DBStringGrid* griglia() { return Controllo<TA_DBStringGrid>(d, "dbsgCambi"); }
    // Column first, then row, as in Cella, while the model wants the row first. The click goes to
    // the viewport because visualRect is in viewport coordinates.
    void clic(int colonna, int riga) {
        const QRect r = griglia()->visualRect(griglia()->model()->index(riga, colonna));
        QTest::mouseClick(griglia()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Grabs the pixels of one cell, so that a tick or a text colour, which no text comparison
    // would show, can be compared as an image.
    QImage cella(int colonna, int riga) {
        return griglia()->viewport()->grab(
            griglia()->visualRect(griglia()->model()->index(riga, colonna))).toImage();
    }
    // Owns the main window that d was built on, so it has to live as long as the dialog is in use.
    std::unique_ptr<TAvvio> avvio;
    TfrmCalcolatriceCambio* d;
};

}  // namespace

// Most tests build a Dialogo of their own, which starts from reset settings, act on its controls
// by their object names and then read the main window's Impostazioni(). Two differ:
// campoIvaVuotoPerZero drives a bare TA_EditCurr with its own filter, and chiusuraDallaFinestra
// lets the main window open the dialog with F4. Expected texts assume the Italian default locale,
// which campoIva changes for some rows and puts back.
class tst_Opzioni : public QObject {
    Q_OBJECT
private slots:
    // "." and "," alike are the decimal separator on any system; the box
    // shows the rate with the system's own once it is left.
    void campoIva_data() {
        QTest::addColumn<QLocale>("sistema");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("testo");    // while typing
        QTest::addColumn<QString>("uscita");   // after leaving
        const QLocale it(QLocale::Italian, QLocale::Italy), c = QLocale::c();
        QTest::newRow("lettera") << it << "2a" << "2" << "2";
        QTest::newRow("meno solo") << it << "-" << "" << "0";
        // The sign is dropped and the digit kept, so no negative rate can be typed.
        QTest::newRow("negativo") << it << "-5" << "5" << "5";
        // All three decimals stay while typing; rounding to two waits until the box is left,
        // 20,555 becoming 20,56.
        QTest::newRow("tre decimali") << it << "20,555" << "20,555" << "20,56";
        // Only the second separator is refused, and the digits after it join the decimals: 1,2,3
        // becomes 1,23.
        QTest::newRow("due separatori") << it << "1,2,3" << "1,23" << "1,23";
        QTest::newRow("punto") << it << "7.5" << "7.5" << "7,5";
        QTest::newRow("vuoto") << it << "" << "" << "0";
        QTest::newRow("virgola in C") << c << "22,5" << "22,5" << "22.5";
        QTest::newRow("punto in C") << c << "22.5" << "22.5" << "22.5";
        QTest::newRow("due separatori in C") << c << "1.2,3" << "1.23" << "1.23";
    }
    void campoIva() {
        QFETCH(QLocale, sistema);
        QFETCH(QString, digitato);
        QFETCH(QString, testo);
        QFETCH(QString, uscita);
        QLocale::setDefault(sistema);
        // Declared before the dialog, so it runs after the dialog is destroyed, and it runs too
        // when a failed comparison returns early. Without it the C locale would reach the tests
        // that follow.
        const auto ripristina = qScopeGuard(
            [] { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); });
        Dialogo o;
        auto* iva = Controllo<TA_EditCurr>(o.d, "editIVA");
        QCOMPARE(iva->text(), "20");
        QCOMPARE(QApplication::focusWidget(), iva);
        iva->selectAll();
        // Empties the box first, so that the typed keys are its whole content; the row with no
        // keys then tests a box left empty.
        QTest::keyClick(iva, Qt::Key_Delete);
        QTest::keyClicks(iva, digitato);
        QCOMPARE(iva->text(), testo);
        // Tab takes the focus away, and that is what turns the text into its final form: rounded,
        // with the system's separator, and "0" for an empty box.
        QTest::keyClick(iva, Qt::Key_Tab);
        QCOMPARE(iva->text(), uscita);
    }

    void campoIvaVuotoPerZero() {
        TA_EditCurr campo;
        campo.Null_se_vale_zero = true;
        // The filter judges the text as it would be after the key and hands back its amount. Code
        // -1 means nothing to read yet, as with an empty box, and has to pass or the text could
        // not be deleted; lower codes refuse the key.
        campo.OnChangeFiltroUtente = [](const QString& nuovo, const QString&, bool& ok, Currency& v) {
            const Risultato<Currency> r = Converti_Valuta(2, nuovo);
            ok = r.codice >= -1;
            v = r.valore;
        };
        campo.Azzera_Importo();
        QCOMPARE(campo.text(), "");
        campo.show();
        campo.setFocus();
        // Each key meets an empty box: the first 0 is emptied, a lone separator is refused by the
        // filter with code -9, and the last 0 is emptied again.
        QTest::keyClicks(&campo, "0,0");
        QCOMPARE(campo.text(), "");  // zero is emptied as it is typed
        QTest::keyClicks(&campo, "4");
        QCOMPARE(campo.Importo, 4 * UNO);
        // Multiplying first keeps the half: 125 / 10 in integers would already be 12.
        campo.Importo = 125 * UNO / 10;
        // The amount was set from code, so the text follows only when it is asked to show it.
        campo.Mostra_Importo();
        QCOMPARE(campo.text(), "12,5");
        QCOMPARE(campo.Fase_Modifica, 1);
    }

    void chiusuraScriveLeImpostazioni() {
        Dialogo o;
        auto* iva = Controllo<TA_EditCurr>(o.d, "editIVA");
        iva->selectAll();
        // The first key replaces the selected text; without the selection the 4 would be added to
        // the 20 already there.
        QTest::keyClicks(iva, "4");
        // The index of the list is itself the number of decimals, hence the 3 expected below.
        Controllo<QComboBox>(o.d, "cboCifreDec")->setCurrentIndex(3);
        Controllo<QCheckBox>(o.d, "chkConversione")->setChecked(false);
        Controllo<QCheckBox>(o.d, "chkConfermaESC")->setChecked(false);
        QCOMPARE(o.f().Impostazioni().Percentuale_IVA, 20 * UNO);  // only on closing
        // Return pressed inside the amount box closes the whole dialog, and closing writes the
        // four changes together.
        QTest::keyClick(iva, Qt::Key_Return);
        QVERIFY(!o.d->isVisible());
        const TImpostazioni& imp = o.f().Impostazioni();
        QCOMPARE(imp.Percentuale_IVA, 4 * UNO);
        QCOMPARE(imp.Cifre_decimali, 3);
        QCOMPARE(imp.Conversione_si_no, 0);
        QCOMPARE(imp.Chiedi_conferma_esc, 0);
        QCOMPARE(Controllo<QLabel>(o.d, "lblVersione")->text(), "Vers. 1.6");
    }

    void chiusuraDallaFinestra() {
        // The main window applies what changed when the dialog closes.
        Azzera_Impostazioni();
        auto avvio = Avvia();
        TfrmCalcolatrice& f = *avvio->Finestra;
        // The steps have to be registered before F4 is pressed, since the checks after Premi
        // expect the dialog to have been used and closed already.
        Quando_Aperta([](QDialog* d) {
            auto* iva = Controllo<TA_EditCurr>(d, "editIVA");
            iva->selectAll();
            QTest::keyClicks(iva, "10");
            Controllo<QComboBox>(d, "cboLingue")->setCurrentIndex(1);
            Controllo<QComboBox>(d, "cboColorazioni")->setCurrentText("Bologna");
            // Escape closes the dialog and keeps the changes, just as Return does; it does not
            // cancel them.
            QTest::keyClick(iva, Qt::Key_Escape);
        });
        Premi(&f, "F4");
        // One text proves two changes: the language is English and the rate is the new 10%, not
        // the 20% of the start.
        QCOMPARE(f.findChild<QWidget*>("btnAggIVA")->toolTip(), "Add TAX of 10% (PgUp)");
        QCOMPARE(f.findChild<QWidget*>("pnlRisultato")->palette().color(QPalette::Window),
                 QColor("#E12F23"));
        QCOMPARE(f.Impostazioni().Tipo_colorazione, "Bologna");
    }

    void nascondeColoriELingue() {
        {
            // These switches belong to the configuration, the second argument, not to the user's
            // settings. At 0 they hide each list together with its label.
            Dialogo o({}, {{"MODIFICA_COLORI_ON", "0"}, {"CAMBIO_LINGUA_ON", "0"}});
            for (const char* nome : {"lblColorazioni", "cboColorazioni", "lblLingua", "cboLingue"})
                QVERIFY2(!Controllo(o.d, nome)->isVisible(), nome);
        }
        // A second calculator with no configuration given shows the lists again, with their
        // default choices.
        Dialogo p;
        QCOMPARE(Controllo<QComboBox>(p.d, "cboColorazioni")->count(), 17);
        QCOMPARE(Controllo<QComboBox>(p.d, "cboColorazioni")->currentText(), "ZOQ");
        QCOMPARE(Controllo<QComboBox>(p.d, "cboLingue")->currentText(), LINGUA_ITALIANO);
    }

    void tabellaCambi() {
        Dialogo o;
        TA_DBStringGrid* g = o.griglia();
        // Row 0 holds the headings, so the six rows are five conversions, and row n of the grid is
        // Conversioni[n - 1].
        QCOMPARE(g->rowCount(), 6);
        QCOMPARE(g->Cella(3, 0), "Tasso di cambio");
        QCOMPARE(g->Cella(3, 1), "1 Eur = 1936,27 Lit");
        QCOMPARE(g->Cella(2, 5), "Jpy");

        // The tick moves to the row clicked in column 0.
        const QImage spuntata = o.cella(0, 1), vuota = o.cella(0, 3);
        // If a ticked and an empty cell looked alike, the two image comparisons after the click
        // would pass without proving anything.
        QVERIFY(spuntata != vuota);
        o.clic(0, 3);
        // The setting counts from 0 and skips the heading row, so a click on row 3 stores 2.
        QCOMPARE(o.f().Impostazioni().Numero_conversione, 2);
        QCOMPARE(o.cella(0, 3), spuntata);
        QCOMPARE(o.cella(0, 1), vuota);
        QVERIFY(!g->Editor_Aperto());

        // By keyboard: the space on a tick cell.
        g->setFocus();
        // Row first here, unlike Cella and clic: this is row 5 of the tick column, which stores 4.
        g->setCurrentCell(5, 0);
        QTest::keyClick(g, Qt::Key_Space);
        QCOMPARE(o.f().Impostazioni().Numero_conversione, 4);
        QVERIFY(!g->Editor_Aperto());
    }

    void tassoECambi_data() {
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("cella");
        QTest::addColumn<double>("tasso");
        QTest::newRow("lettere") << 3 << "abc" << "1 Eur = 0,9872 Us$" << 0.9872;
        QTest::newRow("punto") << 3 << "1936.27" << "1 Eur = 1936,27 Us$" << 1936.27;
        QTest::newRow("virgola") << 3 << "2,5" << "1 Eur = 2,5 Us$" << 2.5;
        // A point is no thousands mark here: with two separators the text is refused and the old
        // rate stays.
        QTest::newRow("migliaia") << 3 << "1.936,27" << "1 Eur = 0,9872 Us$" << 0.9872;
        // Too large for a double, so it would be infinite; it is refused and the old rate stays.
        QTest::newRow("infinito") << 3 << "1e999" << "1 Eur = 0,9872 Us$" << 0.9872;
        // Column 1 is judged by the text written in the test itself, so the "cella" given here is
        // not compared.
        QTest::newRow("valuta 1") << 1 << "Usd" << "1 Eur = 0,9872 Us$" << 0.9872;
        QTest::newRow("valuta 2") << 2 << "Cad" << "1 Eur = 0,9872 Cad" << 0.9872;
    }
    void tassoECambi() {
        QFETCH(int, colonna);
        QFETCH(QString, digitato);
        QFETCH(QString, cella);
        QFETCH(double, tasso);
        Dialogo o;
        TA_DBStringGrid* g = o.griglia();
        o.clic(colonna, 2);
        QVERIFY(g->Editor_Aperto());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // The cell shows a whole sentence such as 1 Eur = 0,9872 Us$, but its editor offers the
        // bare number; the currency cells are edited as they are shown.
        QCOMPARE(editor->text(), colonna == 3 ? "0,9872" : g->Cella(colonna, 2));
        editor->selectAll();
        QTest::keyClicks(editor, digitato);
        QTest::keyClick(editor, Qt::Key_Down);  // commits
        const TConversione& c = o.f().Impostazioni().Conversioni[1];
        QCOMPARE(g->Cella(3, 2), colonna == 1 ? "1 Usd = 0,9872 Us$" : cella);
        // QCOMPARE allows doubles a tiny relative difference, so the decimal rates need not match
        // to the last bit.
        QCOMPARE(c.Moltiplicatore, tasso);
        if (colonna == 1) QCOMPARE(c.Valuta_Primaria, "Usd");
        if (colonna == 2) QCOMPARE(c.Valuta_Secondaria, "Cad");
    }

    void tabellaGrigia() {
        Dialogo o({{"Conversione_si_no", "0"}});
        TA_DBStringGrid* g = o.griglia();
        QVERIFY(!g->isEnabled());
        // Taken while the table is disabled, to be compared with the same cell once it is enabled.
        const QImage grigia = o.cella(3, 1);
        o.clic(3, 1);
        QVERIFY(!g->Editor_Aperto());
        QTest::mouseClick(Controllo(o.d, "chkConversione"), Qt::LeftButton);
        QVERIFY(g->isEnabled());
        QVERIFY(o.cella(3, 1) != grigia);  // the text turns black
        o.clic(3, 1);
        QVERIFY(g->Editor_Aperto());
    }

    void inglese() {
        Dialogo o;
        Controllo<QComboBox>(o.d, "cboLingue")->setCurrentIndex(1);
        QCOMPARE(o.f().Impostazioni().Lingua_attuale, LINGUA_INGLESE);
        QCOMPARE(o.d->windowTitle(), "Options");
        QStringList intestazioni;
        for (int c = 0; c < 4; ++c) intestazioni << o.griglia()->Cella(c, 0);
        QCOMPARE(intestazioni, (QStringList{"Select", "Curr. 1", "Curr. 2", "Exchange rate"}));
        QCOMPARE(Controllo<QPushButton>(o.d, "btnChiudi")->text(), "Close");
        QCOMPARE(Controllo<QCheckBox>(o.d, "chkConfermaESC")->text(),
                 "Confirm your exit after pressing ESC key");
        QVERIFY(Controllo<QLabel>(o.d, "lblInfo")->text().contains("\"Exchange rate\" column"));
        // The check box keeps 18 pixels from the right edge.
        QCOMPARE(Controllo(o.d, "chkConfermaESC")->geometry().right() + 1, o.d->width() - 18);
        // The main window follows once the dialog is closed.
        QCOMPARE(o.f().findChild<QWidget*>("imgNastro")->toolTip(), "Nastro operazioni (F2)");
    }

    void collegamento() {
        Dialogo o;
        // Has to exist before the click, so that the address opened is collected in Indirizzi.
        Messaggi m;
        QTest::mouseClick(Controllo(o.d, "hglVobra"), Qt::LeftButton);
        QCOMPARE(m.Indirizzi, QList<QUrl>{QUrl("https://www.vobra.example/")});
    }
};

CALC_TEST(tst_Opzioni)
#include "tst_Opzioni.moc"
