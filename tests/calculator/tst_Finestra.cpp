// The main window as zoqcalc starts it, driven offscreen by object name with
// the desktop scripted: the start and its failures, keys, clipboard,
// conversion switch, sizes, stay on top, Escape, schemes, languages, the
// window's place, help and links, and the windows it opens.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "calculator/A_DBStringGrid.h"
#include "calculator/HighlightLabel.h"
#include "calculator/Immagine.h"
#include "tests/calculator/Calcolatrice.h"
#include "tests/calculator/Messaggi.h"
#include "tests/calculator/Prova.h"
#include "tests/support/tastotenuto.h"

using namespace calctest;

namespace {

// The text as displayed, with its separators and decimals: "3,00" and "3" are different results
// here.
QString Testo_Display(TfrmCalcolatrice& f) { return Controllo<QLabel>(&f, "lblRisultato")->text(); }

QColor Colore(QWidget* w, QPalette::ColorRole ruolo) { return w->palette().color(ruolo); }

void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
// A press without a release, for the icons that are expected to act as soon as the button goes
// down.
void Premi_Mouse(QWidget* w) { QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center()); }

// Tape lines shown by the register, top to bottom, as "value label".
QStringList Registro(TfrmCalcolatrice& f) {
    // Column 0 holds the value and column 1 the sign or label, so a VAT line reads "20,00 Iva
    // 20%". The trim turns a row with both cells empty into "" and not a lone space.
    auto* g = Controllo<TA_DBStringGrid>(&f, "dbsgRegInt");
    QStringList righe;
    for (int r = 0; r < g->rowCount(); ++r)
        righe << (g->Cella(0, r) + " " + g->Cella(1, r)).trimmed();
    return righe;
}

}  // namespace

// Each test starts its own window through Avvia(), which takes overrides for the settings text,
// while Azzera_Impostazioni() prepares the saved settings. The latter must come first, because the
// window takes them up as it starts. Controls are found by object name, so renaming one breaks the
// tests that use it.
class tst_Finestra : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each of its data rows, so what one window saved does not
    // reach the next. Tests that need a saved value reset the settings again with it.
    void init() { Azzera_Impostazioni(); }

    // A VAT label with decimals is drawn whole in the register, beside its
    // value, not cut against it.
    void etichettaIvaLunga() {
        Azzera_Impostazioni({{"Percentuale_IVA", "20,56"}});
        auto avvio = Avvia();
        TfrmCalcolatrice& f = *avvio->Finestra;
        // 20,56% of 100 is 20,56, so the value is as long as the rate in its label.
        Premi(&f, "100 PagSu");
        auto* r = Controllo<TA_DBStringGrid>(&f, "dbsgRegInt");
        int riga = -1;
        for (int i = 0; i < r->rowCount(); ++i)
            if (r->Cella(1, i) == "Iva 20,56%") riga = i;
        QVERIFY(riga >= 0);
        QCOMPARE(r->Cella(0, riga), "20,56");
        // Measured with the register's own font, so the check holds for whichever font is in use.
        const QFontMetrics m(r->font());
        QVERIFY(r->columnWidth(1) >= m.horizontalAdvance("Iva 20,56%"));
        QVERIFY(r->columnWidth(0) >= m.horizontalAdvance("20,56"));
        // The two columns fill the viewport but for one pixel, so neither can be widened without
        // narrowing the other.
        QCOMPARE(r->columnWidth(0) + r->columnWidth(1), r->viewport()->width() - 1);
    }

    void avvioSenzaImpostazioni() {
        // The start is made by hand and not through Avvia(), so the first state of a program
        // without saved settings can be observed.
        TAvvio avvio;
        avvio.Righe_Config = Righe_Config();
        QVERIFY(Avvia_Calcolatrice(avvio));
        TfrmCalcolatrice& f = *avvio.Finestra;
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), "ZoqCalc");
        QCOMPARE(Titolo_Applicazione(), "ZoqCalc");
        // No display name of the toolkit's: it would follow every caption
        // ("Opzioni — ZoqCalc").
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QVERIFY(!f.isMinimized());
        const QRect schermo = QGuiApplication::primaryScreen()->geometry();
        // Centred with its frame, placed again once the frame is known.
        const QSize cornice = f.frameGeometry().size();
        // On a 1920×1080 screen a frame of 475×143 would give (1920 − 475 − 1) ÷ 2 = 722 and (1080
        // − 143 − 1) ÷ 2 = 468.
        QCOMPARE(f.pos(), QPoint((schermo.width() - cornice.width() - 1) / 2,
                                 (schermo.height() - cornice.height() - 1) / 2));
        QVERIFY(Controllo(&f, "pnlTastiera")->isVisible());
        QVERIFY(!Controllo(&f, "imgBanner")->isVisible());
        QCOMPARE(f.Impostazioni().Tipo_colorazione, "ZOQ");
        QCOMPARE(Colore(Controllo(&f, "pnlRisultato"), QPalette::Window), QColor("#FFFFE0"));
        QCOMPARE(Testo_Display(f), "0,00");

        // The logo stays for ten ticks, then the icon bar shows.
        QWidget* logo = Controllo(&f, "pnlSplash");
        QWidget* icone = Controllo(&f, "pnlIcone");
        // The slot is called directly, so the test need not wait for the real timer. The logo must
        // be there before each of the ten calls; the eleventh, after the loop, takes it down and
        // stops the timer.
        for (int tick = 0; tick < 10; ++tick) {
            QVERIFY(logo->isVisible() && !icone->isVisible());
            f.TimerTimer();
        }
        f.TimerTimer();
        QVERIFY(!logo->isVisible() && icone->isVisible());
        QVERIFY(!Controllo<QTimer>(&f, "Timer")->isActive());

        // Closing from the title bar asks nothing and saves.
        QVERIFY(!QFile::exists(Radice_Registro::Percorso_File()));
        // The settings file did not exist a moment ago, so finding it after close() proves that
        // closing wrote it. The digit leaves an entry pending, which must not bring up a question.
        Premi(&f, "7");
        f.close();
        QVERIFY(QFile::exists(Radice_Registro::Percorso_File()));
        QCOMPARE(Impostazione_Salvata("Percentuale_IVA"), "20");
        // The position saved is that of the window itself, the same f.pos() that posizioneSalvata
        // restores.
        QCOMPARE(Impostazione_Salvata("Ultima_pos_Left"), QString::number(f.x()));
        QCOMPARE(Impostazione_Salvata("vis_tastiera"), "1");
    }

    void avvioFallito_data() {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QStringList>("messaggi");
        // The null value stands for a missing line, which the reader reports with −1.
        QTest::newRow("chiave mancante")
            << "NOME_PROGRAMMA" << QString()
            << QStringList{"Errore: Errore -1 in \"NOME_PROGRAMMA\""};
        QTest::newRow("dimensione non prevista")
            << "DIMENSIONE_INIZIALE" << "4"
            << QStringList{"Errore: DIMENSIONE_INIZIALE non prevista (1=min 2=med 3=max)"};
        // The settings reader accepts this value; the start fails later, when the language is
        // applied, hence the different message.
        QTest::newRow("lingua sconosciuta")
            << "LINGUA_DEFAULT" << "Deutsch"
            << QStringList{"Errore: Errore 0 nel cambio lingua. Codice lingua attuale=\"Deutsch\""};
    }
    void avvioFallito() {
        QFETCH(QString, chiave);
        QFETCH(QString, valore);
        QFETCH(QStringList, messaggi);
        Messaggi m;
        TAvvio avvio;
        avvio.Righe_Config = Righe_Config({{chiave, valore}});
        QVERIFY(!Avvia_Calcolatrice(avvio));
        QVERIFY(avvio.Codice_Uscita != 0);
        QCOMPARE(m.Testi(), messaggi);
        // Depending on where the start failed, the window may or may not have been created; in
        // both cases it must not be on screen.
        QVERIFY(!avvio.Finestra || !avvio.Finestra->isVisible());
    }

    // The keys are names separated by spaces, typed in order. The register is given as its four
    // visible rows from top to bottom, with the newest line last, so shorter tapes begin with
    // empty strings.
    void tasti_data() {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("registro");
        const QStringList vuoto{"", "", "", ""};
        QTest::newRow("Invio") << "1 + 2 Invio" << "3,00"
                               << QStringList{"", "1,00 +", "2,00 =", "3,00 T"};
        QTest::newRow("Canc come spazio") << "5 Canc" << "0,00" << vuoto;
        // The first Canc clears the entry 3 and leaves the sum alone; the second clears the sum
        // and writes "0,00 C". A single Canc writes nothing to the register.
        QTest::newRow("Canc due volte") << "5 + 3 Canc Canc" << "0,00"
                                        << QStringList{"", "", "5,00 +", "0,00 C"};
        // 12 becomes −12 with Fine, and Bksp then takes the last digit off: −1.
        QTest::newRow("Fine e Bksp") << "1 2 Fine Bksp" << "-1" << vuoto;
        // F5, F6, F8 and F9 show the result with 0, 1, 3 and 4 decimals. The register keeps the
        // two it was written with, 0,33.
        QTest::newRow("F5") << "1 : 3 Invio F5" << "0" << QStringList{"", "1,00 :", "3,00 =", "0,33 T"};
        QTest::newRow("F6") << "1 : 3 Invio F6" << "0,3" << QStringList{"", "1,00 :", "3,00 =", "0,33 T"};
        QTest::newRow("F8") << "1 : 3 Invio F8" << "0,333" << QStringList{"", "1,00 :", "3,00 =", "0,33 T"};
        QTest::newRow("F9") << "1 : 3 Invio F9" << "0,3333" << QStringList{"", "1,00 :", "3,00 =", "0,33 T"};
        QTest::newRow("IVA") << "1 0 0 PagSu" << "120,00"
                             << QStringList{"", "100,00 +", "20,00 Iva 20%", "120,00 T"};
        // The tax is taken out of the amount and not off it: 120 ÷ 1,20 = 100, so the tax is 20,
        // where 20% of 120 would be 24.
        QTest::newRow("scorporo") << "1 2 0 PagGiu" << "100,00"
                                  << QStringList{"", "120,00 -", "20,00 Iva 20%", "100,00 T"};
        // With Ctrl held, neither F5 nor PagSu does its usual work: the display stays at 100 and
        // no tax line appears.
        QTest::newRow("Ctrl con F5 e PagSu") << "1 0 0 Ctrl+F5 Ctrl+PagSu" << "100" << vuoto;
        QTest::newRow("Ctrl con altre lettere") << "1 Ctrl+A 2" << "12" << vuoto;
        // Worked from left to right: 9 x 9 = 81, 81 : 3 = 27.
        QTest::newRow("tastierino: tasti") << "9 x 9 : 3 =" << "27,00"
                                           << QStringList{"9,00 x", "9,00 :", "3,00 =", "27,00 T"};
    }
    void tasti() {
        QFETCH(QString, tasti);
        QFETCH(QString, display);
        QFETCH(QStringList, registro);
        auto avvio = Avvia();
        TfrmCalcolatrice& f = *avvio->Finestra;
        Premi(&f, tasti);
        QCOMPARE(Testo_Display(f), display);
        QCOMPARE(Registro(f), registro);
    }

    // Keys held down: Delete clears once, F3 switches the conversion once,
    // Escape asks once; a digit keeps typing.
    void tastiTenuti_data() {
        QTest::addColumn<QString>("prima");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("registro");
        // A repeated Canc would act like the second one in "Canc due volte" and add "0,00 C"; the
        // register without that line shows that the repeats were ignored.
        QTest::newRow("Canc") << "5 + 3" << int(Qt::Key_Delete) << "0,00"
                              << QStringList{"", "", "", "5,00 +"};
        // Six digits: the first press and the five repeats asked for below.
        QTest::newRow("cifra") << "" << int(Qt::Key_5) << "555.555" << QStringList{"", "", "", ""};
    }
    void tastiTenuti() {
        QFETCH(QString, prima);
        QFETCH(int, tasto);
        QFETCH(QString, display);
        QFETCH(QStringList, registro);
        auto avvio = Avvia();
        TfrmCalcolatrice& f = *avvio->Finestra;
        // The held key is given no target widget, so the window has to be active before it starts.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        Premi(&f, prima);
        zoqtest::TastoTenuto t(Qt::Key(tasto), 5);
        // Lets events run until the key is released, so the display is read after the last repeat.
        QTRY_VERIFY(t.Rilasciato());
        QCOMPARE(Testo_Display(f), display);
        QCOMPARE(Registro(f), registro);
    }

    void comandiTenuti() {
        // Conversion starts off. A press with five repeats would switch it six times and leave it
        // off again, so finding it on, with type 1, shows that it switched once.
        Azzera_Impostazioni({{"Conversione_si_no", "0"}, {"Chiedi_conferma_esc", "1"}});
        auto avvio = Avvia();
        TfrmCalcolatrice& f = *avvio->Finestra;
        QVERIFY(QTest::qWaitForWindowActive(&f));
        {
            zoqtest::TastoTenuto t(Qt::Key_F3, 5);
            QTRY_VERIFY(t.Rilasciato());
        }
        QCOMPARE(f.Impostazioni().Conversione_si_no, 1);
        QCOMPARE(f.Impostazioni().Tipo_conversione, 1);
        Messaggi m;
        // One answer is scripted; a second question would appear in the list of texts and fail the
        // comparison.
        m.Risposte = {Pulsante_No};
        {
            zoqtest::TastoTenuto t(Qt::Key_Escape, 5);
            QTRY_VERIFY(t.Rilasciato());
        }
        QCOMPARE(m.Testi(), QStringList{"Si è sicuri di voler uscire?"});
        QVERIFY(f.isVisible());
    }

    void pulsanti() {
        auto avvio = Avvia();
        TfrmCalcolatrice& f = *avvio->Finestra;
        // Types 10,5 x 2 =, which makes 21.
        for (const char* nome : {"btn1", "btn0", "btnVirgola", "btn5", "btnPer", "btn2", "btnUguale"})
            Clic(Controllo(&f, nome));
        QCOMPARE(Testo_Display(f), "21,00");
        // The first two cancels clear the entry and then the sum, leaving "0,00 C" in the
        // register. Then 4 becomes −4, and removing its digit leaves "-0": the sign outlives the
        // last digit.
        for (const char* nome : {"btnAggIVA", "btnCe", "btnCe", "btn4", "btnCambioSegno", "btnBack"})
            Clic(Controllo(&f, nome));
        QCOMPARE(Testo_Display(f), "-0");
        QVERIFY(Registro(f).contains("0,00 C"));
        // The keypad never takes the focus from the display.
        QCOMPARE(QApplication::focusWidget(), Controllo(&f, "pnlRisultato"));
    }

    void appunti() {
        auto avvio = Avvia();
        TfrmCalcolatrice& f = *avvio->Finestra;
        QClipboard* appunti = QGuiApplication::clipboard();
        Premi(&f, "1 + 2 Invio Ctrl+C");
        // The clipboard gets the bare number 3 and not the displayed "3,00".
        QCOMPARE(appunti->text(), "3");
        Premi(&f, "5 Ctrl+X");
        QCOMPARE(appunti->text(), "5");
        QCOMPARE(Testo_Display(f), "5");  // cut copies, it does not clear
        appunti->setText("12,50 EUR");
        Premi(&f, "Ctrl+V");
        // The text after the number is ignored and the closing zero is dropped.
        QCOMPARE(Testo_Display(f), "12,5");
        appunti->setText("1.234,56");
        Clic(Controllo(&f, "imgIncolla"));
        // A number with a thousands separator is not taken, so the value pasted before is still
        // there.
        QCOMPARE(Testo_Display(f), "12,5");
        // Canc first, or the 8 would be typed after what was pasted.
        Premi(&f, "Canc 8");
        Clic(Controllo(&f, "imgCopia"));
        QCOMPARE(appunti->text(), "8");
    }

    void minimizzaEPrimoPiano() {
        auto avvio = Avvia();
        TfrmCalcolatrice& f = *avvio->Finestra;
        QVERIFY(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(Controllo(&f, "imgTopMost")->isVisible());
        Premi(&f, "t");
        QCOMPARE(f.Impostazioni().Stay_on_top, 0);
        QVERIFY(!f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Qt hides a window when its flags change, so the program has to show it again; this is
        // checked after each way of switching.
        QVERIFY(f.isVisible());
        QVERIFY(Controllo(&f, "imgNormal")->isVisible() && !Controllo(&f, "imgTopMost")->isVisible());
        Premi_Mouse(Controllo(&f, "imgNormal"));
        QCOMPARE(f.Impostazioni().Stay_on_top, 1);
        QVERIFY(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint) && f.isVisible());
        Premi(&f, "T");
        QCOMPARE(f.Impostazioni().Stay_on_top, 0);

        Premi(&f, "M");
        // The window system may answer later, so the state is awaited and not read at once.
        QTRY_VERIFY(f.isMinimized());
        f.Porta_Avanti();
        QTRY_VERIFY(!f.isMinimized());
        QVERIFY(f.isVisible());
    }

    void conversione() {
        Azzera_Impostazioni({{"Conversione_si_no", "0"}});
        auto avvio = Avvia();
        TfrmCalcolatrice& f = *avvio->Finestra;
        auto* registro = Controllo<TA_DBStringGrid>(&f, "dbsgRegInt");
        QLabel* convertito = Controllo<QLabel>(&f, "lblRisultatoConv");
        QLabel* seconda = Controllo<QLabel>(&f, "lblValSec");
        QLabel* prima = Controllo<QLabel>(&f, "lblValPrinc");
        // The converted value takes the place of one register line: five rows without conversion,
        // four with it.
        QCOMPARE(registro->rowCount(), 5);
        QVERIFY(!convertito->isVisible() && !seconda->isVisible());
        Premi(&f, "2 F3");
        QCOMPARE(f.Impostazioni().Conversione_si_no, 1);
        QCOMPARE(f.Impostazioni().Tipo_conversione, 1);
        QCOMPARE(registro->rowCount(), 4);
        QVERIFY(convertito->isVisible() && seconda->isVisible());
        QCOMPARE(prima->text(), "Eur");
        QCOMPARE(seconda->text(), "Lit");
        // At 1936,27 lire to the euro, 2 euro are 3.872,54.
        QCOMPARE(convertito->text(), "3.872,54");
        Clic(Controllo(&f, "imgCambioConv"));
        // The icon swaps the direction and with it the two labels; F3 then turns conversion off
        // from either direction.
        QCOMPARE(f.Impostazioni().Tipo_conversione, 2);
        QCOMPARE(prima->text(), "Lit");
        QCOMPARE(seconda->text(), "Eur");
        Premi(&f, "F3");
        QCOMPARE(f.Impostazioni().Conversione_si_no, 0);
        QCOMPARE(registro->rowCount(), 5);
        QVERIFY(!convertito->isVisible() && !seconda->isVisible());
        QCOMPARE(prima->text(), "");
    }

    void dimensioni_data() {
        QTest::addColumn<QString>("ridimensiona");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("avvio");
        // The icon shown stands for the size that comes next and not for the present one. With the
        // keypad hidden, the next step is imgAperto if there is a banner and imgSenzaBanner if
        // not.
        QTest::addColumn<QStringList>("taglie");  // after each F11: icon shown / link
        QTest::newRow("senza banner")
            << "1" << "0" << "2" << QStringList{"imgSenzaBanner piccolo", "imgChiuso grande"};
        QTest::newRow("con banner") << "1" << "1" << "2"
                                    << QStringList{"imgAperto piccolo", "imgSenzaBanner grande",
                                                   "imgChiuso grande"};
        // With resizing off no size icon is shown, and F11 leaves the window and its link text as
        // they were.
        QTest::newRow("fissa") << "0" << "1" << "3" << QStringList{"- grande"};
    }
    void dimensioni() {
        QFETCH(QString, ridimensiona);
        QFETCH(QString, banner);
        QFETCH(QString, avvio);
        QFETCH(QStringList, taglie);
        auto a = Avvia({{"RIDIMENSIONAMENTO_ON", ridimensiona},
                        {"BANNER_PRESENTE_ON", banner},
                        {"DIMENSIONE_INIZIALE", avvio},
                        {"SCRITTE_LINK_GRANDE", "grande"},
                        {"SCRITTE_LINK_PICCOLO", "piccolo"}});
        TfrmCalcolatrice& f = *a->Finestra;
        // The three sizes by what shows.
        auto taglia = [&] {
            // Reads the state from what is visible: the keypad makes the window 467 wide instead
            // of 304, the banner 181 high instead of 119.
            const bool tastiera = Controllo(&f, "pnlTastiera")->isVisible();
            const bool con_banner = Controllo(&f, "imgBanner")->isVisible();
            QString icona = "-";
            for (const char* nome : {"imgChiuso", "imgAperto", "imgSenzaBanner"})
                if (Controllo(&f, nome)->isVisible()) icona = nome;
            const QSize attesa(tastiera ? 467 : 304, con_banner ? 181 : 119);
            if (f.size() != attesa) qWarning() << "size" << f.size() << "expected" << attesa;
            return icona + " " + Controllo<QLabel>(&f, "hglLink")->text();
        };
        QStringList viste;
        for (int i = 0; i < taglie.size(); ++i) {
            Premi(&f, "F11");
            viste << taglia();
        }
        QCOMPARE(viste, taglie);
        // A double click on the display changes the size, as F11 does.
        const QSize prima = f.size();
        QTest::mouseDClick(Controllo(&f, "lblRisultato"), Qt::LeftButton);
        // A fixed window must keep its size on a double click too, so the expected outcome follows
        // the setting.
        QCOMPARE(f.size() != prima, ridimensiona == "1");
    }

    void iconeDimensione() {
        auto a = Avvia({{"BANNER_PRESENTE_ON", "1"}});
        TfrmCalcolatrice& f = *a->Finestra;
        // From the starting size the icons lead through the whole round: keypad hidden, then open
        // with the banner, then open without it. Each press brings up the icon that the next one
        // needs.
        Premi_Mouse(Controllo(&f, "imgChiuso"));
        QCOMPARE(f.size(), QSize(304, 119));
        Premi_Mouse(Controllo(&f, "imgAperto"));
        QCOMPARE(f.size(), QSize(467, 181));
        QVERIFY(Controllo(&f, "imgBanner")->isVisible() && Controllo(&f, "bvlBanner")->isVisible());
        Premi_Mouse(Controllo(&f, "imgSenzaBanner"));
        QCOMPARE(f.size(), QSize(467, 119));
    }

    // The question is Italian in either language, as its box's buttons are.
    void esc_data() {
        QTest::addColumn<QString>("conferma");
        QTest::addColumn<QString>("lingua");
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<bool>("chiusa");
        QTest::newRow("no") << "1" << LINGUA_ITALIANO << QList<int>{Pulsante_No} << false;
        QTest::newRow("si") << "1" << LINGUA_ITALIANO << QList<int>{Pulsante_Si} << true;
        QTest::newRow("senza domanda") << "0" << LINGUA_ITALIANO << QList<int>{} << true;
        QTest::newRow("in inglese") << "1" << LINGUA_INGLESE << QList<int>{Pulsante_No} << false;
    }
    void esc() {
        QFETCH(QString, conferma);
        QFETCH(QString, lingua);
        QFETCH(QList<int>, risposte);
        QFETCH(bool, chiusa);
        Azzera_Impostazioni({{"Chiedi_conferma_esc", conferma}, {"Lingua_attuale", lingua}});
        auto a = Avvia();
        TfrmCalcolatrice& f = *a->Finestra;
        Messaggi m;
        m.Risposte = risposte;
        // Removed after the start, so that the file, if found at the end, was written by the exit.
        QFile::remove(Radice_Registro::Percorso_File());
        Premi(&f, "Esc");
        QCOMPARE(m.Testi(), conferma == "1" ? QStringList{"Si è sicuri di voler uscire?"}
                                            : QStringList{});
        if (!m.Visti.isEmpty())
            QCOMPARE(m.Visti[0].flags, Flag_Messaggio::Si_No | Flag_Messaggio::Icona_Domanda);
        QCOMPARE(!f.isVisible(), chiusa);
        // Answering No leaves both the window and the disk alone; leaving the program, with or
        // without the question, saves the settings.
        QCOMPARE(QFile::exists(Radice_Registro::Percorso_File()), chiusa);
    }

    void colori_data() {
        QTest::addColumn<QString>("modifica");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("tasto");
        QTest::addColumn<QString>("dopo");
        // The schemes form a ring, with ZOQ first and Italia last.
        QTest::newRow("> dall'ultimo al primo") << "1" << "Italia" << ">" << "ZOQ";
        QTest::newRow("< dal primo all'ultimo") << "1" << "ZOQ" << "<" << "Italia";
        QTest::newRow("> avanti") << "1" << "Neve" << ">" << "Pulcino";
        // From a name that is not in the list, ">" leads to Neve and not to ZOQ, the first one.
        QTest::newRow("schema sconosciuto") << "1" << "Arcobaleno" << ">" << "Neve";
        QTest::newRow("> bloccato") << "0" << "Italia" << ">" << "Italia";
        QTest::newRow("< bloccato") << "0" << "ZOQ" << "<" << "ZOQ";
    }
    void colori() {
        QFETCH(QString, modifica);
        QFETCH(QString, schema);
        QFETCH(QString, tasto);
        QFETCH(QString, dopo);
        Azzera_Impostazioni({{"Tipo_colorazione", schema}});
        auto a = Avvia({{"MODIFICA_COLORI_ON", modifica}});
        TfrmCalcolatrice& f = *a->Finestra;
        Premi(&f, tasto);
        QCOMPARE(f.Impostazioni().Tipo_colorazione, dopo);
        QCOMPARE(Testo_Display(f), "0,00");  // the key reaches no engine
    }

    void schemaApplicato() {
        Azzera_Impostazioni({{"Tipo_colorazione", "Bologna"}});
        auto a = Avvia();
        TfrmCalcolatrice& f = *a->Finestra;
        QCOMPARE(Colore(Controllo(&f, "pnlRisultato"), QPalette::Window), QColor("#E12F23"));
        QCOMPARE(Colore(Controllo(&f, "pnlIcone"), QPalette::Window), QColor("#232FE1"));
        QCOMPARE(Colore(Controllo(&f, "lblRisultato"), QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(Colore(Controllo(&f, "lblRisultatoConv"), QPalette::WindowText), QColor("#D0D0D0"));

        // The register draws its lines in the digits' colour.
        f.Impostazioni().Tipo_colorazione = "Roma";
        // Changing the name in the settings is not enough; this call brings the scheme to the
        // controls.
        f.Applica_Colorazione();
        Premi(&f, "8 8 8 + 8 8 8 =");
        const QImage registro = Controllo(&f, "dbsgRegInt")->grab().toImage();
        int gialli = 0;
        // Counts yellow by range, little blue and much green, because smoothed text has few pixels
        // of the exact colour. More than 20 of them rules out a stray dot.
        for (int y = 0; y < registro.height(); ++y)
            for (int x = 0; x < registro.width(); ++x)
                gialli += registro.pixelColor(x, y).blue() < 60 && registro.pixelColor(x, y).green() > 200;
        QVERIFY(gialli > 20);
    }

    void lingue() {
        auto a = Avvia();
        TfrmCalcolatrice& f = *a->Finestra;
        QCOMPARE(Controllo(&f, "btnAggIVA")->toolTip(), "Aggiunge l'IVA al 20% (PagSu)");
        QCOMPARE(Controllo(&f, "btnTogliIVA")->toolTip(), "Scorpora l'IVA al 20% (PagGiu)");
        QCOMPARE(Controllo(&f, "imgNastro")->toolTip(), "Nastro operazioni (F2)");
        QCOMPARE(Controllo(&f, "btnProp")->toolTip(), "Proprietà (F4)");

        f.Impostazioni().Lingua_attuale = LINGUA_INGLESE;
        // 22,5 in units of UNO, written as 225 × UNO ÷ 10 so that no fractional literal is needed.
        f.Impostazioni().Percentuale_IVA = 225 * UNO / 10;
        QVERIFY(f.Imposta_Lingua());
        // The VAT hints contain the rate, so they have a call of their own and are refreshed after
        // the language.
        f.Imposta_Suggerimenti_IVA();
        QCOMPARE(Controllo(&f, "btnAggIVA")->toolTip(), "Add TAX of 22,5% (PgUp)");
        QCOMPARE(Controllo(&f, "btnTogliIVA")->toolTip(), "Remove tax TAX of 22,5% (PgDown)");
        QCOMPARE(Controllo(&f, "imgMinimize")->toolTip(), "Minimize (M)");
        Premi(&f, "2 0 0 PagSu");
        // mid(2) leaves out the two upper rows. The tax is 22,5% of 200, that is 45.
        QCOMPARE(Registro(f).mid(2), (QStringList{"45,00 Tax 22,5%", "245,00 T"}));

        f.Impostazioni().Lingua_attuale = "Deutsch";
        // An unknown language is refused and the English texts of the previous one stay in place.
        QVERIFY(!f.Imposta_Lingua());
        QCOMPARE(Controllo(&f, "imgMinimize")->toolTip(), "Minimize (M)");
    }

    void posizione_data() {
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QPoint>("salvata");
        QTest::addColumn<QPoint>("attesa");
        // A 1920 × 1080 screen, a window of 467 × 119 (frame 475 × 143).
        QTest::newRow("dentro") << true << QPoint(100, 200) << QPoint(100, 200);
        // A position past the edge is moved to one pixel short of it, 1920 − 475 − 1 = 1444,
        // whereas the next row shows that 1445, exactly flush, is left alone.
        QTest::newRow("oltre il bordo destro") << true << QPoint(5000, 10) << QPoint(1920 - 475 - 1, 10);
        QTest::newRow("a filo") << true << QPoint(1920 - 475, 1080 - 143) << QPoint(1920 - 475, 1080 - 143);
        // The inside would fit, the title bar and border would not.
        QTest::newRow("cornice oltre il basso") << true << QPoint(10, 1080 - 130) << QPoint(10, 1080 - 143 - 1);
        // 1450 + 467 = 1917 would fit without the frame, but 1450 + 475 = 1925 does not, so the
        // frame's size decides.
        QTest::newRow("cornice oltre il bordo destro") << true << QPoint(1920 - 470, 10) << QPoint(1920 - 475 - 1, 10);
        QTest::newRow("oltre il basso") << true << QPoint(10, 1000) << QPoint(10, 1080 - 143 - 1);
        QTest::newRow("negativa") << true << QPoint(-30, -1) << QPoint(0, 0);
        // Without a valid position the saved numbers are ignored and the window is centred, at
        // (722, 468).
        QTest::newRow("senza posizione") << false << QPoint(100, 200)
                                         << QPoint((1920 - 475 - 1) / 2, (1080 - 143 - 1) / 2);
    }
    void posizione() {
        QFETCH(bool, valida);
        QFETCH(QPoint, salvata);
        QFETCH(QPoint, attesa);
        // The calculation needs no window: settings, frame size and screen are passed in, so the
        // result does not depend on the real display.
        TImpostazioni imp;
        imp.Posizione_Valida = valida;
        imp.Ultima_pos_Left = salvata.x();
        imp.Ultima_pos_Top = salvata.y();
        QCOMPARE(Posizione_Iniziale(imp, QSize(475, 143), QRect(0, 0, 1920, 1080)), attesa);
    }

    void posizioneSalvata() {
        const QRect schermo = QGuiApplication::primaryScreen()->geometry();
        // Too far right and slightly above the top, so that both directions of the correction are
        // needed in one start.
        Azzera_Impostazioni({{"Ultima_pos_Left", "5000"},
                             {"Ultima_pos_Top", "-4"},
                             {"Ultima_pos_Width", "1"},
                             {"Ultima_pos_Height", "1"}});
        auto a = Avvia();
        TfrmCalcolatrice& f = *a->Finestra;
        // Its frame too is on the screen.
        QCOMPARE(f.pos(), QPoint(schermo.width() - f.frameGeometry().width() - 1, 0));

        // A dialog over a window at the screen's edge stays on the screen.
        QRect dove;
        // The geometry is copied while the dialog is open and compared after F4 has returned.
        Quando_Aperta([&](QDialog* d) { dove = d->frameGeometry(); });
        Premi(&f, "F4");
        QVERIFY(dove.right() < schermo.width());
        // The dialog must have been pushed against the right edge, within 8 pixels, and not simply
        // moved somewhere on the screen.
        QVERIFY(dove.left() >= schermo.width() - dove.width() - 8);
        // Centred over its owner first, then kept on the screen: x would be 1700 − 20 = 1680, and
        // 1680 + 516 goes past 1920, so it becomes 1403. In the same way y goes from 828 to 791.
        QCOMPARE(Posizione_Form(QRect(1700, 900, 475, 143), QSize(516, 288), QRect(0, 0, 1920, 1080)),
                 QPoint(1920 - 516 - 1, 1080 - 288 - 1));
        QCOMPARE(Posizione_Form(QRect(-300, -200, 475, 143), QSize(100, 50), QRect(0, 0, 1920, 1080)),
                 QPoint(0, 0));
        // Larger than its owner in height, so the offset is negative: y = 100 − 54 = 46, and x =
        // 100 + 112 = 212. Both fit and stay as they are.
        QCOMPARE(Posizione_Form(QRect(100, 100, 475, 143), QSize(251, 251), QRect(0, 0, 1920, 1080)),
                 QPoint(100 + (475 - 251) / 2, 100 + (143 - 251) / 2));
    }

    void guidaECollegamenti() {
        auto a = Avvia();
        TfrmCalcolatrice& f = *a->Finestra;
        Messaggi m;
        Premi(&f, "F1");
        // The button has to open the same page as F1, which is why the second address is compared
        // with the first.
        Clic(Controllo(&f, "btnHelp"));
        f.Impostazioni().Lingua_attuale = LINGUA_INGLESE;
        f.Imposta_Lingua();
        Premi(&f, "F1");
        QCOMPARE(m.Indirizzi.size(), 3);
        QVERIFY(m.Indirizzi[0].isLocalFile());
        QVERIFY(m.Indirizzi[0].path().endsWith("/zoqcalc-guida/1.html"));
        QCOMPARE(m.Indirizzi[1], m.Indirizzi[0]);
        // The page follows the language, 1 for Italian and 2 for English, while page 0 is the
        // index.
        QVERIFY(m.Indirizzi[2].path().endsWith("/zoqcalc-guida/2.html"));
        QVERIFY(Pagina_Guida(0).path().endsWith("/zoqcalc-guida/index.html"));

        m.Indirizzi.clear();
        Clic(Controllo(&f, "hglLink"));
        QCOMPARE(m.Indirizzi, QList<QUrl>{QUrl("http://www.vobra.example")});
        // Scripts a refusal for the next opening, which must end in an error box and not pass in
        // silence.
        m.Aperture = {false};
        Clic(Controllo(&f, "hglLink"));
        QCOMPARE(m.Testi(), QStringList{"Errore: Non e' possibile avviare il Browser predefinito"});
        QCOMPARE(m.Visti[0].titolo, "ZoqCalc");
        QCOMPARE(m.Visti[0].flags, Flag_Messaggio::Ok | Flag_Messaggio::Icona_Errore);
    }

    void finestreSecondarie() {
        auto a = Avvia();
        TfrmCalcolatrice& f = *a->Finestra;
        QStringList aperte;
        // Notes the name while the dialog is open and checks that its parent is the main window,
        // which thereby owns it and deletes it at the end.
        auto ricorda = [&](QDialog* d) {
            aperte << d->objectName();
            QCOMPARE(d->parentWidget(), &f);
        };
        Quando_Aperta(ricorda);
        Premi(&f, "F2");
        // A new registration for each opening. The tape is opened twice on purpose, by key and by
        // icon.
        Quando_Aperta(ricorda);
        Clic(Controllo(&f, "imgNastro"));
        Quando_Aperta(ricorda);
        Clic(Controllo(&f, "btnProp"));
        QCOMPARE(aperte, (QStringList{"frmCalcolatriceNastro", "frmCalcolatriceNastro",
                                      "frmCalcolatriceCambio"}));
        QVERIFY(f.Nastro() && f.Opzioni() && !f.Email());
        // Three openings leave two dialogs, so the second use of the tape took the existing one
        // and did not create another.
        QCOMPARE(f.findChildren<QDialog*>().size(), 2);  // each kept for later uses
    }
};

CALC_TEST(tst_Finestra)
#include "tst_Finestra.moc"
