// Context help: F1 and the help viewer.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "platform/help/cHtmlHelp.h"
#include "platform/win/Cartelle.h"
#include "startup/Guida.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

namespace {

// Checks context help through the one viewer that GuidaHtml() hands to the tests. A small help
// folder is written once, before the tests, and the tests then ask for pages by topic number,
// name, link or F1 and read back which page the browser holds. The viewer keeps its path, owner
// and page from one test to the next, so each test that opens it sets or clears HelpFilePath
// first. The last two tests leave the viewer alone and read the program folder's help pages as
// text.
QString cartellaGuida() { return zoqtest::CartellaProva() + "guida"; }

void pagina(const QString& nome, const QByteArray& corpo) {
    QDir().mkpath(cartellaGuida());
    QFile f(cartellaGuida() + "/" + nome);
    f.open(QIODevice::WriteOnly);
    f.write("<html><body>" + corpo + "</body></html>");
}

// Gives the bare file name, so ".../guida/22.html" reads as "22.html", and an empty string when
// there is no browser yet. Pages of the same name in different folders look alike here.
QString mostrata() {
    auto* b = GuidaHtml().Browser();
    return b ? QFileInfo(b->source().toLocalFile()).fileName() : QString();
}

}  // namespace

class tst_Guida : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        pagina("index.html", "Sommario <a href=\"22.html\">stampa</a>");
        pagina("22.html",
               "Stampa <a href=\"https://www.vobra.it/\">sito</a> "
               "<a href=\"../fuori.html\">fuori</a>");
        // This page really exists, one level above the help folder, so a refusal of
        // "../fuori.html" cannot be put down to a missing file.
        QFile f(zoqtest::CartellaProva() + "fuori.html");
        f.open(QIODevice::WriteOnly);
        f.write("<html>fuori</html>");
    }

    void sommarioPrimaDiOgniF1() {
        win::ImpostaCartellaProgramma(zoqtest::CartellaProgramma());
        GuidaHtml().HelpFilePath.clear();  // start-up has not bound it yet
        // Qt Test runs the slots in the order they are declared. This holds only while no earlier
        // test has asked for help from a window.
        QVERIFY(GuidaHtml().OwnerHwnd.isNull());
        QCOMPARE(GuidaHtml().DisplayTOC(), 1);
        QVERIFY(GuidaHtml().Finestra()->isVisible());
        // The whole path is compared, because the test folder has an index.html too.
        QCOMPARE(GuidaHtml().Browser()->source().toLocalFile(),
                 zoqtest::CartellaProgramma() + "help/index.html");
        win::ImpostaCartellaProgramma(zoqtest::CartellaProgramma());  // the run's own
    }

    void f1ApreLaPaginaDellaFinestra_data() {
        QTest::addColumn<QVariant>("argomento");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("con pagina") << QVariant(22) << "22.html";
        // The test folder has no 51.html, so the contents page stands in for it.
        QTest::newRow("senza pagina") << QVariant(51) << "index.html";
        QTest::newRow("senza argomento") << QVariant() << "index.html";
    }
    void f1ApreLaPaginaDellaFinestra() {
        QFETCH(QVariant, argomento);
        QFETCH(QString, attesa);
        GuidaHtml().HelpFilePath = cartellaGuida() + "/index.html";
        QWidget finestra;
        finestra.setObjectName("frmStampaGrid");
        // The row without a topic leaves the property unset, which is not the same as a topic of
        // 0.
        if (argomento.isValid()) finestra.setProperty("HelpContextID", argomento);
        auto* casella = new QLineEdit(&finestra);
        AttivaAiutoF1(&finestra);
        AttivaAiutoF1(&finestra);  // once is enough
        finestra.show();
        finestra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        // The key goes to the box while the topic is on the window around it, so F1 has to work
        // from a child.
        casella->setFocus();
        // There is no 0.html, so this puts the contents on show as a known start. In the row for
        // 22 a page opened already on the press would then be noticed.
        GuidaHtml().DisplayContext(0);
        QTest::keyPress(casella, Qt::Key_F1);
        QCOMPARE(mostrata(), QString("index.html"));  // nothing on the press
        QTest::keyRelease(casella, Qt::Key_F1);
        QCOMPARE(mostrata(), attesa);
        // Two of the rows begin and end on index.html, so there it is the owner, not the page,
        // that shows F1 was taken.
        QCOMPARE(GuidaHtml().OwnerHwnd.data(), &finestra);
    }

    void fileBaseDavantiAlSegnaposto() {
        // The blanks at the ends and all from "::" on must not count: what is left is the path of
        // index.html, whose folder holds the pages.
        GuidaHtml().HelpFilePath = "  " + cartellaGuida() + "/index.html::/x.htm ";
        GuidaHtml().DisplayContext(22);
        QCOMPARE(mostrata(), QString("22.html"));
        GuidaHtml().DisplayTOC();
        QCOMPARE(mostrata(), QString("index.html"));
        GuidaHtml().DisplayTopic("22.html");
        QCOMPARE(mostrata(), QString("22.html"));
        // Asked for by name, a page outside the help gives the contents. Starting from 22.html
        // makes that change visible.
        GuidaHtml().DisplayTopic("../fuori.html");
        QCOMPARE(mostrata(), QString("index.html"));
    }

    void collegamenti() {
        GuidaHtml().HelpFilePath = cartellaGuida() + "/index.html";
        GuidaHtml().DisplayContext(22);
        auto* b = GuidaHtml().Browser();
        zoqtest::Copione c;
        // The answer has to be in place before the click, and the script also keeps the address
        // that was passed on.
        c.Rispondi("ApriIndirizzo", win::EsitoIndirizzo::Aperto);
        emit b->anchorClicked(QUrl("https://www.vobra.it/"));
        QCOMPARE(c.Ultima("ApriIndirizzo").Argomenti["indirizzo"].toString(),
                 QString("https://www.vobra.it/"));
        emit b->anchorClicked(QUrl("../fuori.html"));
        // Still 22.html after both clicks, so the web address did not replace the page either.
        QCOMPARE(mostrata(), QString("22.html"));  // outside the help: ignored
        emit b->anchorClicked(QUrl("index.html"));
        QCOMPARE(mostrata(), QString("index.html"));
    }

    // Esc, Ctrl+W and Ctrl+F4 close the viewer wherever its keyboard is.
    void tastiDiChiusura_data() {
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+F4") << int(Qt::Key_F4) << int(Qt::ControlModifier);
    }
    void tastiDiChiusura() {
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        GuidaHtml().HelpFilePath = cartellaGuida() + "/index.html";
        GuidaHtml().DisplayContext(22);
        QWidget* v = GuidaHtml().Finestra();
        QVERIFY(QTest::qWaitForWindowActive(v));
        GuidaHtml().Browser()->setFocus();
        QTest::keyClick(GuidaHtml().Browser(), Qt::Key(tasto), Qt::KeyboardModifiers(modificatori));
        // The window is read after it closes, so closing must hide it and not delete it.
        QVERIFY(!v->isVisible());
    }

    // Asked from a modal window, the viewer is a window of that window's, the
    // only ones it does not block (tst_GuidaSulDesktop uses it there); asked
    // again from another window it follows.
    void davantiAllaFinestraModale() {
        GuidaHtml().HelpFilePath = cartellaGuida() + "/index.html";
        QDialog modale;
        modale.setProperty("HelpContextID", 22);
        AttivaAiutoF1(&modale);
        bool sbloccata = false;
        // exec() returns only when the dialog ends, so the checks wait in a timer that fires
        // inside its event loop. The result leaves in a bool because a failing QVERIFY would
        // return from the lambda before reject() and leave the dialog open.
        QTimer::singleShot(0, &modale, [&] {
            QTest::keyClick(&modale, Qt::Key_F1);
            QWidget* v = GuidaHtml().Finestra();
            sbloccata = v && v->isVisible() && v->isWindow() && v->parentWidget() == &modale;
            modale.reject();
        });
        modale.exec();
        QVERIFY(sbloccata);
        QWidget altra;
        altra.show();
        // The owner is set by hand here, as F1 would set it, and the next request must move the
        // existing viewer under it.
        GuidaHtml().OwnerHwnd = &altra;
        GuidaHtml().DisplayTOC();
        QCOMPARE(GuidaHtml().Finestra()->parentWidget(), &altra);
        GuidaHtml().Finestra()->close();
    }

    // The program folder's help pages: every window topic named here has its
    // page, every page links back to the contents, and no link between pages
    // leads nowhere.
    void pagineDelProgramma() {
        const QDir guida(zoqtest::CartellaProgramma() + "help");
        for (int argomento : {22, 109, 110})
            QVERIFY2(guida.exists(QString::number(argomento) + ".html"),
                     qPrintable(QString::number(argomento)));
        // Captures the file without its anchor: "22.html#a" gives "22.html". Links with a colon,
        // such as https ones, and links within the same page, such as "#a", do not match.
        const QRegularExpression collegamento("href=\"([^\"#:]+)(#[^\"]*)?\"");
        for (const QString& nome : guida.entryList({"*.html"}, QDir::Files)) {
            QFile f(guida.filePath(nome));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString testo = QString::fromUtf8(f.readAll());
            if (nome != "index.html")
                QVERIFY2(testo.contains("<a href=\"index.html\">Sommario</a>"), qPrintable(nome));
            for (auto it = collegamento.globalMatch(testo); it.hasNext();) {
                const QString destinazione = it.next().captured(1);
                QVERIFY2(guida.exists(destinazione), qPrintable(nome + " -> " + destinazione));
            }
        }
    }

    // The program folder's contents page, as the build makes it: one link per
    // help page, with the page's title, in the order of the titles.
    void sommarioDiOgniPagina() {
        const QDir guida(zoqtest::CartellaProgramma() + "help");
        auto leggi = [&](const QString& nome) {
            QFile f(guida.filePath(nome));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        const QString sommario = leggi("index.html");
        const QRegularExpression titolo("<title>([^<]*)</title>");
        const QRegularExpression voce("<li><a href=\"([^\"]+)\">([^<]*)</a></li>");
        QStringList pagine, elencate, titoli;
        for (const QString& nome : guida.entryList({"*.html"}, QDir::Files))
            if (nome != "index.html") pagine << nome;
        for (auto it = voce.globalMatch(sommario); it.hasNext();) {
            const auto m = it.next();
            elencate << m.captured(1);
            titoli << m.captured(2);
            // A linked page that cannot be read gives an empty title and so fails against any
            // title listed.
            QCOMPARE(m.captured(2), titolo.match(leggi(m.captured(1))).captured(1).trimmed());
        }
        // Without a minimum, an empty folder and an empty contents page would agree.
        QVERIFY(pagine.size() >= 19);
        QStringList ordinate = elencate;
        ordinate.sort();
        pagine.sort();
        // Both lists are sorted, so only the names count; a page listed twice or left out still
        // fails.
        QCOMPARE(ordinate, pagine);
        QStringList perTitolo = titoli;
        // Case is ignored, so "anagrafica" comes before "Banche".
        perTitolo.sort(Qt::CaseInsensitive);
        QCOMPARE(titoli, perTitolo);
    }
};

ZOQ_TEST(tst_Guida)
#include "tst_Guida.moc"
