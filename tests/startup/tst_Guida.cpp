// Context help: F1 and the help viewer.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

#include "platform/help/cHtmlHelp.h"
#include "platform/win/Cartelle.h"
#include "startup/Guida.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

namespace {

QString cartellaGuida() { return zoqtest::CartellaProva() + "guida"; }

void pagina(const QString& nome, const QByteArray& corpo) {
    QDir().mkpath(cartellaGuida());
    QFile f(cartellaGuida() + "/" + nome);
    f.open(QIODevice::WriteOnly);
    f.write("<html><body>" + corpo + "</body></html>");
}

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
        QFile f(zoqtest::CartellaProva() + "fuori.html");
        f.open(QIODevice::WriteOnly);
        f.write("<html>fuori</html>");
    }

    void sommarioPrimaDiOgniF1() {
        win::ImpostaCartellaProgramma(zoqtest::CartellaProgramma());
        GuidaHtml().HelpFilePath.clear();  // start-up has not bound it yet
        QVERIFY(GuidaHtml().OwnerHwnd.isNull());
        QCOMPARE(GuidaHtml().DisplayTOC(), 1);
        QVERIFY(GuidaHtml().Finestra()->isVisible());
        QCOMPARE(GuidaHtml().Browser()->source().toLocalFile(),
                 zoqtest::CartellaProgramma() + "help/index.html");
        win::ImpostaCartellaProgramma(zoqtest::CartellaProgramma());  // the run's own
    }

    void f1ApreLaPaginaDellaFinestra_data() {
        QTest::addColumn<QVariant>("argomento");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("con pagina") << QVariant(22) << "22.html";
        QTest::newRow("senza pagina") << QVariant(51) << "index.html";
        QTest::newRow("senza argomento") << QVariant() << "index.html";
    }
    void f1ApreLaPaginaDellaFinestra() {
        QFETCH(QVariant, argomento);
        QFETCH(QString, attesa);
        GuidaHtml().HelpFilePath = cartellaGuida() + "/index.html";
        QWidget finestra;
        finestra.setObjectName("frmStampaGrid");
        if (argomento.isValid()) finestra.setProperty("HelpContextID", argomento);
        auto* casella = new QLineEdit(&finestra);
        AttivaAiutoF1(&finestra);
        AttivaAiutoF1(&finestra);  // once is enough
        finestra.show();
        finestra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        casella->setFocus();
        GuidaHtml().DisplayContext(0);
        QTest::keyPress(casella, Qt::Key_F1);
        QCOMPARE(mostrata(), QString("index.html"));  // nothing on the press
        QTest::keyRelease(casella, Qt::Key_F1);
        QCOMPARE(mostrata(), attesa);
        QCOMPARE(GuidaHtml().OwnerHwnd.data(), &finestra);
    }

    void fileBaseDavantiAlSegnaposto() {
        GuidaHtml().HelpFilePath = "  " + cartellaGuida() + "/index.html::/x.htm ";
        GuidaHtml().DisplayContext(22);
        QCOMPARE(mostrata(), QString("22.html"));
        GuidaHtml().DisplayTOC();
        QCOMPARE(mostrata(), QString("index.html"));
        GuidaHtml().DisplayTopic("22.html");
        QCOMPARE(mostrata(), QString("22.html"));
        GuidaHtml().DisplayTopic("../fuori.html");
        QCOMPARE(mostrata(), QString("index.html"));
    }

    void collegamenti() {
        GuidaHtml().HelpFilePath = cartellaGuida() + "/index.html";
        GuidaHtml().DisplayContext(22);
        auto* b = GuidaHtml().Browser();
        zoqtest::Copione c;
        c.Rispondi("ApriIndirizzo", win::EsitoIndirizzo::Aperto);
        emit b->anchorClicked(QUrl("https://www.vobra.it/"));
        QCOMPARE(c.Ultima("ApriIndirizzo").Argomenti["indirizzo"].toString(),
                 QString("https://www.vobra.it/"));
        emit b->anchorClicked(QUrl("../fuori.html"));
        QCOMPARE(mostrata(), QString("22.html"));  // outside the help: ignored
        emit b->anchorClicked(QUrl("index.html"));
        QCOMPARE(mostrata(), QString("index.html"));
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
            QCOMPARE(m.captured(2), titolo.match(leggi(m.captured(1))).captured(1).trimmed());
        }
        QVERIFY(pagine.size() >= 19);
        QStringList ordinate = elencate;
        ordinate.sort();
        pagine.sort();
        QCOMPARE(ordinate, pagine);
        QStringList perTitolo = titoli;
        perTitolo.sort(Qt::CaseInsensitive);
        QCOMPARE(titoli, perTitolo);
    }
};

ZOQ_TEST(tst_Guida)
#include "tst_Guida.moc"
