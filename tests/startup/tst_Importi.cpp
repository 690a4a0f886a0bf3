// Amounts in cells and labels in the archive's number format, the check of
// amounts typed, progress over a recordset, and a grid sent to the
// spreadsheet program.

#include "platform/grid/F1Book.h"
#include "platform/win/Cartelle.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Contrasto.h"
#include "startup/EsportaGriglia.h"
#include "startup/Griglie.h"
#include "startup/Importi.h"
#include "startup/Progresso.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>
#include <sys/stat.h>

namespace {
bool Rosso(QLabel& l) { return l.palette().color(QPalette::WindowText) == QColor(255, 0, 0); }
}  // namespace

class tst_Importi : public QObject {
    Q_OBJECT
private slots:
    void init() { DatiArchivio().FormatoNumeri = "#,##0.00"; }

    void scriviCella() {
        F1Book g;
        g.UltimaRiga(5);
        g.UltimaColonna(5);
        ScriviCella(&g, QString("1234,5"), 1, 1, 0, {});
        QCOMPARE(g.NumeroCella(1, 1), 1234.5);
        QCOMPARE(g.TestoCella(1, 1), "1.234,50");
        ScriviCella(&g, QString("Affitto"), 2, 1, 0, {.grassetto = true});
        QCOMPARE(g.TestoCella(2, 1), "Affitto");
        QCOMPARE(g.NumeroCella(2, 1), 0.0);
        ScriviCella(&g, -3, 3, 1, 0, {.rossoSeNegativo = true});
        g.SelezionaArea(3, 1, 3, 1);
        QCOMPARE(g.ColoreCarattere(), 255L);
        ScriviCella(&g, 3, 4, 1, 0, {.rossoSeNegativo = true, .colore = 255});
        g.SelezionaArea(4, 1, 4, 1);
        QCOMPARE(g.ColoreCarattere(), 0L);
        // A Yes/No is the number the archive keeps for it.
        ScriviCella(&g, true, 5, 1, 0, {});
        QCOMPARE(g.NumeroCella(5, 1), -1.0);
    }

    void importoInEtichetta() {
        QLabel l;
        MostraImportoLabel(&l, 0);
        QVERIFY(Rosso(l));
        QCOMPARE(l.text(), "0,00");
        MostraImportoLabel(&l, 0.01);
        QVERIFY(!Rosso(l));
        MostraImportoLabel(&l, -1234.5);
        QCOMPARE(l.text(), "-1.234,50");
        QVERIFY(Rosso(l));
    }

    // On a dark panel the red is its lighter shade that reads there; an
    // amount not red takes the panel's text colour and follows it after.
    void importoSuSfondoScuro() {
        QWidget pannello;
        QPalette scura = pannello.palette();
        scura.setColor(QPalette::Window, QColor("#353535"));
        scura.setColor(QPalette::WindowText, QColor("#eeeeec"));
        pannello.setPalette(scura);
        auto* l = new QLabel(&pannello);
        MostraImportoLabel(l, -5);
        const QColor rosso = l->palette().color(QPalette::WindowText);
        QVERIFY(win::Contrasto(rosso, scura.color(QPalette::Window)) >= win::kContrastoTesto);
        QVERIFY(rosso.red() == 255 && rosso.green() < 255 && rosso.green() == rosso.blue());
        MostraImportoLabel(l, 5);
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor("#eeeeec"));
        scura.setColor(QPalette::WindowText, QColor("#ffffff"));
        pannello.setPalette(scura);
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor("#ffffff"));
    }

    // Amounts as the boxes and cells hold them once the key filter turned "."
    // and "," into the decimal separator: a text written with more decimals
    // than are kept is refused, whatever its value.
    void importoDigitato_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("decimali");
        QTest::addColumn<double>("valore");  // -1: refused
        QTest::newRow("1.000 digitato") << "1,000" << 2 << -1.0;
        QTest::newRow("1.234 digitato") << "1,234" << 2 << -1.0;
        QTest::newRow("0,125") << "0,125" << 2 << -1.0;
        QTest::newRow("7.5 digitato") << "7,5" << 2 << 7.5;
        QTest::newRow("12,50") << "12,50" << 2 << 12.5;
        QTest::newRow("1000") << "1000" << 2 << 1000.0;
        QTest::newRow("blank attorno") << " 7,5 " << 2 << 7.5;
        QTest::newRow("negativo") << "-0,25" << 2 << -0.25;
        // Pasted: grouped, or with a point, which is the decimal one as
        // typed; a lone point before three digits reads two ways and is
        // refused, never taken as thousands.
        QTest::newRow("raggruppato") << "1.234,56" << 2 << 1234.56;
        QTest::newRow("milioni") << "1.234.567" << 2 << 1234567.0;
        QTest::newRow("punto solo") << "0.8" << 2 << 0.8;
        QTest::newRow("1234.56") << "1234.56" << 2 << 1234.56;
        QTest::newRow("punto solo, tre decimali") << "1.2345" << 2 << -1.0;
        QTest::newRow("0.125") << "0.125" << 2 << -1.0;
        QTest::newRow("quattro, 0.125") << "0.125" << 4 << 0.125;
        for (const char* t : {"1.000", "1.234", "10.250"}) {
            QTest::newRow(t) << QString(t) << 2 << -1.0;
            QTest::newRow(qPrintable(QString("quattro, ") + t)) << QString(t) << 4 << -1.0;
            QTest::newRow(qPrintable(QString("intero, ") + t)) << QString(t) << 0 << -1.0;
        }
        // The exponent moves the decimals.
        QTest::newRow("esponente") << "1,5e2" << 0 << 150.0;
        QTest::newRow("esponente negativo") << "1,5e-2" << 2 << -1.0;
        QTest::newRow("esponente enorme") << "1e-99999999999999999999" << 4 << -1.0;
        // An archive of whole amounts, and one of four decimals.
        QTest::newRow("intero, 7.5") << "7,5" << 0 << -1.0;
        QTest::newRow("intero, 1.000 digitato") << "1,000" << 0 << -1.0;
        QTest::newRow("intero, 1000") << "1000" << 0 << 1000.0;
        QTest::newRow("quattro, 0,125") << "0,125" << 4 << 0.125;
        QTest::newRow("quattro, 1,23456") << "1,23456" << 4 << -1.0;
        // No amount at all.
        for (const char* t : {"", "abc", "1,2,3", "1,234,56", "nan", "1e300"})
            QTest::newRow(qPrintable(QString("nessuno ") + t)) << QString(t) << 2 << -1.0;
    }
    void importoDigitato() {
        QFETCH(QString, testo);
        QFETCH(int, decimali);
        QFETCH(double, valore);
        double v = -1;
        QCOMPARE(ImportoDigitato(testo, &v, decimali), valore != -1);
        QCOMPARE(v, valore);  // a refusal leaves the value alone
        // Without a number of decimals, the archive's.
        const qint32 prima = DatiArchivio().NumDecimali;
        DatiArchivio().NumDecimali = decimali;
        QCOMPARE(ImportoDigitato(testo, nullptr), valore != -1);
        DatiArchivio().NumDecimali = prima;
    }

    // Typed into an amount box and left with Tab: the box never shows a
    // typed amount rounded, so the check sees what was typed; a value the
    // program wrote stands as it was given.
    void casellaImporto() {
        DatiArchivio().NumDecimali = 2;
        LeggiSeparatoreDecimale();
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* c = new CasellaMascherata;
        c->ImpostaFormato("#,##0.00");
        c->FiltroTasti = FiltroNumeri;
        auto* dopo = new QLineEdit;
        l->addWidget(c);
        l->addWidget(dopo);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const auto digita = [&](const QString& t) {
            c->setFocus();
            c->clear();
            QTest::keyClicks(QApplication::focusWidget(), t);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), dopo);
        };
        double v = -1;
        digita("1.000");
        QCOMPARE(c->text(), "1,000");
        QVERIFY(!ImportoDigitato(c, &v));
        digita("7.5");
        QCOMPARE(c->text(), "7,50");
        QVERIFY(ImportoDigitato(c, &v));
        QCOMPARE(v, 7.5);
        digita("1000");
        QCOMPARE(c->text(), "1.000,00");
        QVERIFY(ImportoDigitato(c, &v));
        QCOMPARE(v, 1000.0);
        // An amount converted into another currency, shown with two decimals.
        c->ImpostaValore(1234.5678);
        QCOMPARE(c->text(), "1.234,57");
        QVERIFY(ImportoDigitato(c, &v));
        QCOMPARE(v, 1234.5678);
        QTest::keyClick(c, Qt::Key_Backspace);
        QVERIFY(ImportoDigitato(c, &v));
        QCOMPARE(v, 1234.5);
    }

    // Pasted into an amount box, a text is read as the same text typed: a
    // lone "." before three digits is refused, never thousands, by the keys,
    // the context menu or the middle button. The box's own display edited
    // keeps its grouping, also where the format shows no decimals.
    void casellaIncollata() {
        DatiArchivio().NumDecimali = 0;
        LeggiSeparatoreDecimale();
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* c = new CasellaMascherata;
        c->ImpostaFormato("#,##0");
        c->FiltroTasti = FiltroNumeri;
        l->addWidget(c);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        c->setFocus();
        double v = -1;
        c->ImpostaValore(1234);
        QCOMPARE(c->text(), "1.234");
        QTest::keyClick(c, Qt::Key_End);
        QTest::keyClick(c, Qt::Key_Backspace);
        QTest::keyClicks(c, "5");
        QVERIFY(ImportoDigitato(c, &v));
        QCOMPARE(v, 1235.0);

        QClipboard* appunti = QGuiApplication::clipboard();
        const auto incolla = [&](const QString& testo) {
            appunti->setText(testo);
            c->selectAll();
            QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(c->text(), testo);
        };
        for (const char* t : {"1.234", "1.000", "0.125", "10.250"}) {
            c->ImpostaValore(5000);
            incolla(t);
            QVERIFY2(!ImportoDigitato(c, &v), t);
            QVERIFY(!c->Numerico() || QString(t) == "0.125");
        }
        // The context menu's paste, and on X the selection's with the middle
        // button.
        c->ImpostaValore(5000);
        appunti->setText("1.234");
        c->selectAll();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(1, 1), c->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(c, &menu);
        QMenu* m = nullptr;
        QTRY_VERIFY((m = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        const QList<QAction*> voci = m->actions();
        const auto incollaVoce = std::find_if(voci.begin(), voci.end(), [](QAction* a) {
            return a->text().endsWith(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText));
        });
        QVERIFY(incollaVoce != voci.end());
        m->setActiveAction(*incollaVoce);
        QTest::keyClick(m, Qt::Key_Return);
        QCOMPARE(c->text(), "1.234");
        QVERIFY(!ImportoDigitato(c, &v));
        if (appunti->supportsSelection()) {  // on X only
            c->ImpostaValore(5000);
            c->clear();
            appunti->setText("1.234", QClipboard::Selection);
            QTest::mouseClick(c, Qt::MiddleButton);
            QCOMPARE(c->text(), "1.234");
            QVERIFY(!c->Numerico());
        }

        // With two decimals: what reads one way is taken as pasted.
        DatiArchivio().NumDecimali = 2;
        c->ImpostaFormato("#,##0.00");
        for (const auto& [testo, atteso] : {std::pair{"1234.56", 1234.56}, {"12.5", 12.5},
                                            {"1234,56", 1234.56}, {"1.234,56", 1234.56}}) {
            c->ImpostaValore(0);
            incolla(testo);
            QVERIFY2(ImportoDigitato(c, &v), testo);
            QCOMPARE(v, atteso);
        }
        c->ImpostaValore(0);
        incolla("0.125");
        QVERIFY(!ImportoDigitato(c, &v));

        // A box of whole numbers, where no separator can be typed: "." groups.
        c->FiltroTasti = FiltroInteri;
        c->ImpostaFormato("#,##0");
        c->ImpostaValore(0);
        incolla("1.000");
        QVERIFY(c->Numerico(&v));
        QCOMPARE(v, 1000.0);
    }

    void progressoSuRecordset() {
        zoqtest::ArchivioAperto a;
        for (int i = 0; i < 7; ++i) a.db().Execute("INSERT INTO T_Descrizioni (Desc) VALUES (?)", {QString("d%1").arg(i)});
        auto rs = a.db().OpenRecordset("SELECT * FROM T_Descrizioni", jet::dbOpenSnapshot);
        QProgressBar b;
        ImpostaProgresso(&b, rs);
        QCOMPARE(b.maximum(), 8);
        QCOMPARE(b.value(), 0);
        QVERIFY(!rs->Bof() && !rs->Eof());
        QCOMPARE(rs->Fields("Desc").Value().toString(), "d0");
    }

    void esportaAlFoglioDiCalcolo() {
        F1Book g;
        g.UltimaRiga(2);
        g.UltimaColonna(2);
        g.TestoCella(1, 1, "Conto");
        const QString percorso = win::CartellaTemporanea() + "EsportazioneVobra.xlsx";
        {
            zoqtest::Copione c;
            c.Rispondi("ApriDocumento", 42);
            EsportaGrigliaExcel(&g);
            QCOMPARE(c.Conta("ApriDocumento"), 1);
            QCOMPARE(c.Ultima("ApriDocumento").Argomenti["percorso"].toString(), percorso);
        }
        QVERIFY(QFileInfo::exists(percorso));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(percorso).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);

        const QString blocco = win::CartellaTemporanea() + ".~lock.EsportazioneVobra.xlsx#";
        QFile f(blocco);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        EsportaGrigliaExcel(&g);
        QCOMPARE(c.Conta("ApriDocumento"), 0);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Impossibile scrivere il file " + percorso + "\r\n\r\n" +
                     "Il file è probabilmente già in uso da parte di Excel oppure il file è "
                     "protetto da scrittura!");
        QFile::remove(blocco);
    }

    // The desktop could not show the written file: the message says why in
    // this system's terms, never that Excel is missing.
    void foglioCheNonSiApre_data() {
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("nessun programma") << int(win::apertura::NessunaAssociazione)
                                          << "\r\nIn questo sistema nessun programma apre i fogli di calcolo!\r\n\r\n"
                                             "31 - Nessun programma associato al tipo di file";
        QTest::newRow("accesso negato") << int(win::apertura::AccessoNegato)
                                        << "\r\n\r\n5 - Accesso negato";
    }
    void foglioCheNonSiApre() {
        QFETCH(int, esito);
        QFETCH(QString, atteso);
        F1Book g;
        g.UltimaRiga(1);
        g.UltimaColonna(1);
        g.TestoCella(1, 1, "Caffè «prova» 3€");
        const QString percorso = win::CartellaTemporanea() + "EsportazioneVobra.xlsx";
        zoqtest::Copione c;
        c.Rispondi("ApriDocumento", esito);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        EsportaGrigliaExcel(&g);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Impossibile aprire il file " + percorso + atteso);
    }
};

ZOQ_TEST(tst_Importi)
#include "tst_Importi.moc"
