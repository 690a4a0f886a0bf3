// The seam: the script answers and records; the real boxes show our texts.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"
#include "platform/win/StampaDocumento.h"
#include "platform/win/TraduzioniQt.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

namespace {

// Every text of Qt's print dialogs as they come up: the printer's choice
// (with its "Opzioni" and their paper), the page set-up and the preview.
QStringList TestiDeiDialoghiDiStampa() {
    // The caller compares two runs of this function index by index, so every text is kept, empty
    // ones and duplicates included, and the order of the visits must not depend on the language.
    QStringList testi;
    const auto leggi = [&testi](QWidget* d) {
        // findChildren goes down through all levels, so texts on tabs and panels not currently
        // showing are read as well.
        for (QWidget* w : d->findChildren<QWidget*>()) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) testi << b->text();
            if (auto* l = qobject_cast<QLabel*>(w)) testi << l->text();
            if (auto* g = qobject_cast<QGroupBox*>(w)) testi << g->title();
            if (auto* e = qobject_cast<QLineEdit*>(w)) testi << e->placeholderText();
            if (auto* t = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < t->count(); ++i) testi << t->tabText(i);
            if (auto* c = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < c->count(); ++i) testi << c->itemText(i);
            testi << w->toolTip() << w->windowTitle();
        }
        for (QAction* a : d->findChildren<QAction*>()) testi << a->text() << a->toolTip();
    };
    // The zero timer is set before the blocking call below and fires inside the dialog's own event
    // loop, when the dialog is already the active modal widget.
    QTimer::singleShot(0, [&] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            leggi(d);
            // Rejecting by name works on a plain QWidget pointer and lets the blocking call
            // return.
            QMetaObject::invokeMethod(d, "reject");
        }
    });
    (void)win::InterfacciaQt().ImpostaStampante(QString());
    // The page set-up and the preview are only constructed, never shown; their children already
    // exist then and can be read.
    QPrinter p(QPrinter::HighResolution);
    QPageSetupDialog impostazione(&p);
    leggi(&impostazione);
    QPrintPreviewDialog anteprima(&p);
    leggi(&anteprima);
    return testi;
}

// Reads the modal box as soon as it is up, then presses the button captioned `premi`.
struct LetturaBox {
    QString testo;
    // In the order the box lists them, which can differ between platforms.
    QStringList pulsanti;
    QString titolo;
};

// Must be called before the box opens, since opening it blocks. The caption travels by value, but
// `lettura` is a bare pointer and has to live until the box closes. `premi` must match a button
// exactly: with no match nothing is pressed and the box stays up.
void PremiQuandoAppare(const QString& premi, LetturaBox* lettura) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        lettura->testo = box->text();
        lettura->titolo = box->windowTitle();
        // All captions are gathered before the second loop presses anything.
        for (auto* b : box->buttons()) lettura->pulsanti << b->text();
        for (auto* b : box->buttons())
            if (b->text() == premi) b->click();
    });
}

}  // namespace

// Two kinds of test live here. Those on the script go through Interfaccia::Corrente, which a
// living Copione replaces; those on the real windows build an InterfacciaQt and queue a zero timer
// first, because the call that opens the window does not return until the window is closed.
class tst_interfaccia : public QObject {
    Q_OBJECT
private slots:
    void copioneRispondeERegistra() {
        zoqtest::Copione c;
        // Answers are queued under the name of the call that will use them up.
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("ApriFile", "/tmp/a.zoq");
        auto& ui = win::Interfaccia::Corrente();
        QCOMPARE(ui.MsgBox("Domanda?", "T", win::Icona::Domanda, win::Pulsanti::SiNo),
                 win::Pulsante::Si);
        win::DialogoFile d;
        d.Filtri = "Archivi|*.zoq";
        QCOMPARE(ui.ApriFile(d), QString("/tmp/a.zoq"));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), QString("Domanda?"));
        // The filter is recorded as the caller wrote it, before any conversion to Qt's form.
        QCOMPARE(c.Ultima("ApriFile").Argomenti["filtri"].toString(), QString("Archivi|*.zoq"));
        // An answer still queued here would mean that an expected call was never made.
        QCOMPARE(c.RisposteRimaste(), 0);

        c.Ora = QDateTime(QDate(2004, 2, 29), QTime(10, 0));
        QCOMPARE(ui.Oggi(), QDate(2004, 2, 29));
        // The clipboard is the application's: what is put there is recorded.
        QGuiApplication::clipboard()->setText("fuori");
        QCOMPARE(ui.Appunti()->text(), QString("fuori"));
        // The data object is handed over with the call and is not deleted here.
        auto* dati = new QMimeData;
        dati->setText("dentro");
        ui.ImpostaAppunti(dati);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("dentro"));
        QCOMPARE(c.Ultima("ImpostaAppunti").Argomenti["testo"].toString(), QString("dentro"));
    }

    void copioneSenzaRispostaFallisceSubito() {
        zoqtest::Copione c;
        // The expected failure has to be used up inside MsgBox, where the missing answer is
        // reported. Were it still pending, the comparison below would count as an unexpected pass.
        // Continue lets the remaining checks run.
        QEXPECT_FAIL("", "no answer queued: the test is failed, no box shown", Continue);
        const auto r = win::Interfaccia::Corrente().MsgBox("x", "T", win::Icona::Domanda,
                                                           win::Pulsanti::SiNoAnnulla);
        // Even without an answer the call returns, with Annulla for this set of buttons, and it is
        // still recorded.
        QCOMPARE(r, win::Pulsante::Annulla);
        QCOMPARE(c.Conta("MsgBox"), 1);
    }

    void copioneRestituisceQuellaDiPrima() {
        // Taken before any script exists, so it is the interface that must be back at the end.
        auto* reale = &win::Interfaccia::Corrente();
        {
            zoqtest::Copione esterno;
            {
                zoqtest::Copione interno;
                // The cast gives both sides of QCOMPARE the same pointer type.
                QCOMPARE(&win::Interfaccia::Corrente(), static_cast<win::Interfaccia*>(&interno));
            }
            // Each script puts back the one it replaced, so scripts may nest but have to end in
            // reverse order, as scopes do.
            QCOMPARE(&win::Interfaccia::Corrente(), static_cast<win::Interfaccia*>(&esterno));
        }
        QCOMPARE(&win::Interfaccia::Corrente(), reale);
    }

    void boxVeroEtichetteEACapo_data() {
        // The enums travel as int, which needs no metatype of their own; the test casts them back.
        QTest::addColumn<int>("pulsanti");
        QTest::addColumn<QString>("premi");
        QTest::addColumn<QStringList>("etichette");
        QTest::addColumn<int>("risposta");
        QTest::newRow("ok") << int(win::Pulsanti::OK) << "OK" << QStringList{"OK"}
                            << int(win::Pulsante::OK);
        QTest::newRow("si-no") << int(win::Pulsanti::SiNo) << "No" << QStringList{"Sì", "No"}
                               << int(win::Pulsante::No);
        QTest::newRow("si-no-annulla")
            << int(win::Pulsanti::SiNoAnnulla) << "Annulla" << QStringList{"Sì", "No", "Annulla"}
            << int(win::Pulsante::Annulla);
        // The same box as the row before with another button pressed, so the answer is seen to
        // follow the button.
        QTest::newRow("si") << int(win::Pulsanti::SiNoAnnulla) << "Sì"
                            << QStringList{"Sì", "No", "Annulla"} << int(win::Pulsante::Si);
    }
    // The box whose safe answer is No: Enter and Esc give it.
    void invioEdEscSulNo_data() {
        QTest::addColumn<int>("tasto");
        QTest::newRow("Invio") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void invioEdEscSulNo() {
        QFETCH(int, tasto);
        // The key goes to the box itself and not to a button, so what answers is the box's default
        // and its Esc handling.
        QTimer::singleShot(0, [=] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key(tasto));
        });
        QCOMPARE(win::InterfacciaQt().MsgBox("Applicare?", "Attenzione!", win::Icona::Domanda,
                                             win::Pulsanti::SiNoPredefinitoNo),
                 win::Pulsante::No);
    }
    void boxVeroEtichetteEACapo() {
        QFETCH(int, pulsanti);
        QFETCH(QString, premi);
        QFETCH(QStringList, etichette);
        QFETCH(int, risposta);
        // It can live on the stack because MsgBox returns only after the timer has filled it and
        // pressed the button.
        LetturaBox l;
        PremiQuandoAppare(premi, &l);
        // A lone carriage return becomes one line feed, and a carriage return with line feed
        // becomes one, not two. So the pair after "uno" leaves an empty line and the one after
        // "due" just starts a new line.
        const auto r = win::InterfacciaQt().MsgBox("uno\r\rdue\r\ntre", "Attenzione!",
                                                   win::Icona::Esclamazione,
                                                   static_cast<win::Pulsanti>(pulsanti));
        QCOMPARE(int(r), risposta);
        QCOMPARE(l.testo, QString("uno\n\ndue\ntre"));
        QCOMPARE(l.titolo, QString("Attenzione!"));
        // The order of the buttons depends on the platform's style, so both lists are sorted and
        // only the captions are compared.
        QStringList ordinati = l.pulsanti, attesi = etichette;
        ordinati.sort();
        attesi.sort();
        QCOMPARE(ordinati, attesi);
    }

    // Qt's own windows speak Italian once the catalogue is loaded, whatever
    // the system's language (the test runs in the C locale).
    void traduzioniQt() {
        // The returned translator is already installed, and the caller has to remove and delete
        // it. Left in place, it would spoil the English pass of the print dialog test below.
        QTranslator* t = win::CaricaTraduzioniQt();
        QVERIFY2(t, "qtbase_it missing: scripts/setup installs qt6-translations-l10n");
        QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"),
                 QString("Anteprima di stampa"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
                 QString("&Nome del file:"));
        QCoreApplication::removeTranslator(t);
        delete t;
    }

    // Qt's print dialogs (the printer's choice with its "Opzioni", the page
    // set-up, the preview) leave no English text: each text shown without
    // the translations and with them differs, but for the names of paper
    // sizes and units, texts without words (figures, "A4", "100%") and the
    // program's own.
    void dialogoDiStampaInItaliano() {
        // The English texts must be read first, while no translator is installed.
        const QStringList inglesi = TestiDeiDialoghiDiStampa();
        QTranslator* t = win::CaricaTraduzioniQt();
        QVERIFY(t);
        const QStringList italiani = TestiDeiDialoghiDiStampa();
        QCoreApplication::removeTranslator(t);
        delete t;
        // The loop below pairs the two lists by index, which makes sense only if both runs visited
        // the same texts.
        QCOMPARE(italiani.size(), inglesi.size());
        // Two small letters in a row count as a word: "Pages" has them, "A4" and "100%" do not.
        static const QRegularExpression parola(QStringLiteral("[a-z]{2}"));
        // Lets names such as "A4 Extra" or "B5 Plus" stay the same in both languages.
        static const QRegularExpression formato(QStringLiteral("^[AB][0-9]+ (Extra|Plus)$"));
        // Names, and the program's own texts (Italian in both).
        static const QStringList nomi = {"Quarto",           "Super A",     "Super B",
                                         "Tabloid / ANSI B", "Cicero (CC)", "Didot (DD)",
                                         QString::fromUtf8("Pica (P\u0338)"),
                                         "Selezione stampante", "&Seleziona", "&Carta"};
        // Collects each text that is equal in both runs, contains a word and is not an exempt
        // name, once only, so that the failure message lists exactly what is left in English.
        QStringList rimasti;
        for (qsizetype i = 0; i < inglesi.size(); ++i)
            if (inglesi[i] == italiani[i] && inglesi[i].contains(parola) &&
                !inglesi[i].contains(formato) && !nomi.contains(inglesi[i]) &&
                !rimasti.contains(inglesi[i]))
                rimasti << inglesi[i];
        QVERIFY2(rimasti.isEmpty(), qPrintable(rimasti.join(" | ")));
        // The comparison alone would also pass if a dialog had gone unread in both runs; these
        // captions prove that the texts were really collected.
        for (const char* italiano : {"Stampa fronte/retro", "Pagine", "&Carta"})
            QVERIFY2(italiani.contains(italiano), italiano);
    }

    // The real interface on a system without printers hands the PDF printer.
    void senzaStampantiLaStampantePdf() {
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("this system has printers");
        // Receives the reason when no printer can be given, and serves as the failure message.
        QString motivo;
        QPrinter* p = win::InterfacciaQt().StampanteCorrente(motivo);
        QVERIFY2(p, qPrintable(motivo));
        QVERIFY(win::StampantePdf(*p));
    }

    // The printer's choice says what it does: its title, and its button
    // "Seleziona" where the system's dialog says "Stampa".
    void sceltaDellaStampante() {
        QString titolo;
        QStringList pulsanti;
        // The lambda may capture the locals by reference because ImpostaStampante blocks until the
        // dialog is closed.
        QTimer::singleShot(0, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d) return;
            titolo = d->windowTitle();
            // Polled for up to two seconds, since the caption may change only after the dialog is
            // up. Each poll starts from an empty list, so the checks see only the last state and
            // not a "Stampa" read earlier.
            const auto leggi = [&] {
                pulsanti.clear();
                for (auto* b : d->findChildren<QPushButton*>())
                    if (b->isVisible()) pulsanti << b->text();
                return pulsanti.contains("&Seleziona");
            };
            (void)QTest::qWaitFor(leggi, 2000);
            QMetaObject::invokeMethod(d, "reject");
        });
        // The dialog is rejected by the timer, so the call has to report that no printer was
        // chosen.
        QVERIFY(!win::InterfacciaQt().ImpostaStampante("Selezione stampante"));
        QCOMPARE(titolo, QString("Selezione stampante"));
        QVERIFY2(pulsanti.contains("&Seleziona"), qPrintable(pulsanti.join(", ")));
        // Both spellings are excluded, with and without the keyboard mnemonic.
        QVERIFY(!pulsanti.contains("&Stampa") && !pulsanti.contains("Stampa"));
    }

    // The preview starts with the keyboard on its pages, and its keys turn
    // them: Page Down and Page Up, Home and End; the page box and the arrows
    // beside it follow the page, turned by a key or typed in the box.
    void tastiDellAnteprima() {
        QPrinter p(QPrinter::HighResolution);
        // With a PDF printer the test does not depend on the printers of the system.
        win::RendiStampantePdf(p);
        QList<int> viste;
        QStringList barra;  // the page box, then the back and forward arrows
        bool sullePagine = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            auto* anteprima = d->findChild<QPrintPreviewWidget*>();
            // The focus may sit on the preview or on a widget inside it; the wait gives the window
            // time to settle.
            sullePagine =
                anteprima && QTest::qWaitFor([&] {
                    QWidget* fuoco = QApplication::focusWidget();
                    return fuoco && (fuoco == anteprima || anteprima->isAncestorOf(fuoco));
                });
            QToolBar* strumenti = d->findChild<QToolBar*>();
            QLineEdit* casella = nullptr;
            // The zoom box has a line edit too, but that one is the child of a combo box; the
            // remaining edit is the page box.
            for (QLineEdit* e : d->findChildren<QLineEdit*>())
                if (!qobject_cast<QComboBox*>(e->parentWidget())) casella = e;
            QAction *indietro = nullptr, *avanti = nullptr;
            const QList<QAction*> azioni = strumenti ? strumenti->actions() : QList<QAction*>();
            // Looks for the toolbar entry whose widget contains the page box and takes its two
            // neighbours as the arrows. The bounds leave out the first and last entries, so both
            // neighbours always exist; without a page box the loop does not run.
            for (qsizetype i = 1; casella && i + 1 < azioni.size(); ++i)
                if (QWidget* w = strumenti->widgetForAction(azioni[i]);
                    w && w->isAncestorOf(casella)) {
                    indietro = azioni[i - 1];
                    avanti = azioni[i + 1];
                }
            // Notes the page box and the state of the arrows, with "-" for a disabled one: "1 - >"
            // is the first page, where only forward works.
            const auto leggi = [&] {
                if (indietro && avanti)
                    barra << QString("%1 %2 %3")
                                 .arg(casella->text(), indietro->isEnabled() ? "<" : "-",
                                      avanti->isEnabled() ? ">" : "-");
            };
            for (Qt::Key k :
                 {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home}) {
                if (!anteprima || !QApplication::focusWidget()) break;
                // The key goes to whatever has the focus, as a user's would, and not straight to
                // the preview.
                QTest::keyClick(QApplication::focusWidget(), k);
                viste << anteprima->currentPage();
                leggi();
            }
            if (casella) {
                casella->setFocus();
                // With the old number selected, the typed 3 replaces it; otherwise it would be
                // added to it.
                casella->selectAll();
                QTest::keyClicks(casella, "3");
                QTest::keyClick(casella, Qt::Key_Return);
                viste << anteprima->currentPage();
                leggi();
            }
            // Closes the preview, so that AnteprimaStampa returns and the checks can run.
            d->reject();
        });
        win::InterfacciaQt().AnteprimaStampa(p, [](QPrinter* q) {
            QPainter pittore(q);
            // Draws three pages; newPage comes before each one but the first, so no blank page is
            // left at the end.
            for (int i = 0; i < 3; ++i) {
                if (i) q->newPage();
                pittore.drawText(100, 100, QString("Pagina %1").arg(i + 1));
            }
        });
        QVERIFY(sullePagine);
        // From page 1: down to 2, down to 3, up to 2, End to 3, Home to 1, then 3 typed in the
        // box.
        QCOMPARE(viste, QList<int>({2, 3, 2, 3, 1, 3}));
        QCOMPARE(barra, QStringList({"2 < >", "3 < -", "2 < >", "3 < -", "1 - >", "3 < -"}));
    }

    void filtriDelDialogo() {
        // The input alternates descriptions and patterns, and each pair becomes one Qt filter.
        // "*.*" becomes "*", which in Qt also matches names without a dot.
        QCOMPARE(win::FiltriQt("Archivi|*.zoq|Tutti i file|*.*"),
                 (QStringList{"Archivi (*.zoq)", "Tutti i file (*)"}));
        // Patterns separated by semicolons are separated by spaces in Qt's form.
        QCOMPARE(win::FiltriQt("Fogli|*.xls;*.xlsx"), QStringList{"Fogli (*.xls *.xlsx)"});
        // Patterns the description already shows are not repeated.
        QCOMPARE(win::FiltriQt("Tutti i file (*.*)|*.*|Archivi Vobra Fintello (*.zoz)|*.zoz"),
                 (QStringList{"Tutti i file (*)", "Archivi Vobra Fintello (*.zoz)"}));
        // The parentheses of "Fogli" hold its patterns and are replaced by the converted ones;
        // those of "Testi (vari)" hold plain words, so they stay and the pattern is added after
        // them.
        QCOMPARE(win::FiltriQt("Fogli (*.xls;*.xlsx)|*.xls;*.xlsx|Testi (vari)|*.txt"),
                 (QStringList{"Fogli (*.xls *.xlsx)", "Testi (vari) (*.txt)"}));
    }
};

ZOQ_TEST(tst_interfaccia)
#include "tst_interfaccia.moc"
