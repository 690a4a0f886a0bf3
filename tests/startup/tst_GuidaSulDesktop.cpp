// Help on a real desktop, with a window manager and keys from the X server:
// F1 in a modal window (the accounts editor, shown as the main window shows
// it) opens its page in front of it (above it also while the modal window
// stays on top of all), active and taking the keys; Esc closes the help and
// leaves the modal window active again.
#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include "masterdata/frmTabRisorse.h"
#include "platform/help/cHtmlHelp.h"
#include "platform/win/Cartelle.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/attese.h"
#include "tests/support/copione.h"
#include "tests/support/pila.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The window the window manager holds active, as xdotool reads it.
WId FinestraAttiva() {
    QProcess p;
    p.start("xdotool", {"getactivewindow"});
    p.waitForFinished();
    return WId(p.readAllStandardOutput().trimmed().toULongLong());
}

}  // namespace

class tst_GuidaSulDesktop : public QObject {
    Q_OBJECT
private slots:
    void f1InUnaFinestraModale() {
        ArchivioAperto archivio;
        Copione c;
        win::ImpostaCartellaProgramma(CartellaProgramma());
        GuidaHtml().HelpFilePath.clear();  // the program folder's help
        frmTabRisorse& f = frmTabRisorse::Istanza();
        f.Prepara(0);
        f.setWindowModality(Qt::ApplicationModal);
        f.show();
        QVERIFY(AttivaSulDesktop(&f));

        QCOMPARE(QProcess::execute("xdotool", {"key", "F1"}), 0);
        QTRY_VERIFY_DESKTOP(GuidaHtml().Finestra() && GuidaHtml().Finestra()->isVisible());
        QWidget* guida = GuidaHtml().Finestra();
        QCOMPARE(QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName(),
                 QString("26.html"));
        QTRY_COMPARE_DESKTOP(QApplication::activeWindow(), guida);
        QTRY_COMPARE_DESKTOP(FinestraAttiva(), guida->winId());
        QVERIFY(f.isVisible());
        QVERIFY(Sopra(guida->winId(), f.winId()));

        // It takes the keys: End goes to the end of the page, Esc
        // closes it.
        QTextBrowser* b = GuidaHtml().Browser();
        guida->resize(400, 200);  // a page longer than the window
        QTRY_VERIFY_DESKTOP(b->verticalScrollBar()->maximum() > 0);
        QCOMPARE(b->verticalScrollBar()->value(), 0);
        QCOMPARE(QProcess::execute("xdotool", {"key", "End"}), 0);
        QTRY_COMPARE_DESKTOP(b->verticalScrollBar()->value(), b->verticalScrollBar()->maximum());
        QCOMPARE(QProcess::execute("xdotool", {"key", "Escape"}), 0);
        QTRY_VERIFY_DESKTOP(!guida->isVisible());
        QVERIFY(f.isVisible());
        QTRY_COMPARE_DESKTOP(QApplication::activeWindow(), static_cast<QWidget*>(&f));
        f.close();
    }
};

ZOQ_TEST(tst_GuidaSulDesktop)
#include "tst_GuidaSulDesktop.moc"
