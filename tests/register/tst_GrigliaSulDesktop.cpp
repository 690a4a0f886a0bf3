// The register's grid on a real desktop, with a window manager. A cell edit
// refused with a message box: once the box is answered by a key the main
// window is active again and the keys typed next reach the cell's editor,
// its text selected so that typing replaces it. The pick list: framed as a
// tool window with no minimise or maximise, the whole frame under its cell
// from the first showing; the keys typed while it comes up all reach its
// search.
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include "platform/grid/F1Book.h"
#include "register/StatoRegistro.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "tests/register/Editore.h"
#include "tests/support/attese.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"
#include "tests/support/tastiera.h"

using namespace zoqtest;

namespace {

// Typed where the keyboard is, character by character: the first one opens
// the editor, which takes the others.
void Digita(const QString& testo) {
    for (QChar c : testo) QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

// When the real box comes up and holds the keyboard, Enter on its focused
// button; the box's text is kept.
void RispondiConInvio(QString* testo) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, testo] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QWidget* fuoco = QApplication::focusWidget();
        if (!box || !fuoco || fuoco->window() != box || !box->isActiveWindow()) return;
        timer->stop();
        timer->deleteLater();
        *testo = box->text();
        QTest::keyClick(fuoco, Qt::Key_Return);
    });
    timer->start();
}

}  // namespace

class tst_GrigliaSulDesktop : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { frmMain::Distruggi(); }

    void editorDopoIlRifiuto_data() {
        QTest::addColumn<QByteArray>("chiave");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("corretto");
        QTest::newRow("importo") << QByteArray("USCITA") << "1.234,56"
                                 << "Importo non valido!"
                                 << "12";
        QTest::newRow("giorno") << QByteArray("GIORNO") << "35"
                                << "Numero giorno non valido!"
                                << "15";
    }
    void editorDopoIlRifiuto() {
        QFETCH(QByteArray, chiave);
        QFETCH(QString, digitato);
        QFETCH(QString, messaggio);
        QFETCH(QString, corretto);
        Editore e;
        Copione c;
        e.Mov(e.banca, QDate(2005, 3, 10), 0, 20, true, 0, "Pane", e.spesa);
        e.Vedi(3, 2005, e.banca);
        frmMain& f = frmMain::Istanza();
        QVERIFY(AttivaSulDesktop(&f));
        e.Vai(1, chiave.constData());
        Digita(digitato);
        QVERIFY(e.InModifica());

        c.Rispondi("MsgBox", Copione::FinestraVera());
        QString mostrato;
        RispondiConInvio(&mostrato);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(mostrato, messaggio);
        QCOMPARE(c.Conta("MsgBox"), 1);

        // The main window takes the keyboard back, in the editor.
        QTRY_VERIFY_DESKTOP(f.isActiveWindow());
        QTRY_COMPARE_DESKTOP(QApplication::focusWidget(), static_cast<QWidget*>(e.grd->Editor()));
        QCOMPARE(e.grd->Editor()->selectedText(), e.grd->Editor()->text());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(e.TestoEditor(), QString());
        Digita(corretto);
        QCOMPARE(e.TestoEditor(), corretto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!e.InModifica());
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(e.Numero(1, chiave.constData()), corretto.toDouble());
    }

    // Delete pressed on the desktop with a whole row selected (its heading
    // clicked) asks what Shift+Delete asks: No leaves every row and its day
    // as it was, no row being edited; Yes deletes the row. It never empties
    // the row's day.
    void cancSuRigheIntere_data() {
        QTest::addColumn<bool>("conferma");
        QTest::newRow("no") << false;
        QTest::newRow("si") << true;
    }
    void cancSuRigheIntere() {
        QFETCH(bool, conferma);
        Editore e;
        Copione c;
        const int pane = e.Mov(e.banca, QDate(2005, 3, 10), 0, 20, true, 0, "Pane", e.spesa);
        const int latte = e.Mov(e.banca, QDate(2005, 3, 12), 0, 30, true, 0, "Latte", e.spesa);
        e.Vedi(3, 2005, e.banca);
        frmMain& f = frmMain::Istanza();
        QVERIFY(AttivaSulDesktop(&f));
        // The first row's heading clicked through the X server, at a point
        // of the window itself wherever the window manager has put it; not
        // so soon after the previous row's click at the same point that the
        // toolkit takes the two for a double click.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        const QRect cella = e.grd->RettangoloCella(1, e.grd->PrimaColonnaVisibile());
        // xdotool speaks the X server's pixels, the window's scaled ones.
        const QPoint titolo =
            e.grd->mapTo(&f, QPoint(e.grd->viewport()->x() + 2, cella.center().y())) *
            f.devicePixelRatioF();
        QCOMPARE(QProcess::execute("xdotool",
                                   {"mousemove", "--window", QString::number(f.winId()),
                                    QString::number(titolo.x()), QString::number(titolo.y()),
                                    "click", "1"}),
                 0);
        QTRY_VERIFY_DESKTOP(e.grd->LeggiStatoSelezione().area.righeIntere());
        QCOMPARE(e.grd->RigaAttiva(), 1);

        c.Rispondi("MsgBox", conferma ? win::Pulsante::Si : win::Pulsante::No);
        QProcess* tasti = DigitaSulDesktop(QString(), 0, {"Delete"});
        QTRY_VERIFY_DESKTOP(Finito(tasti));
        QTRY_COMPARE_DESKTOP(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Vuoi cancellare le righe selezionate?"));
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(e.IDs(), conferma ? QList<int>{latte} : (QList<int>{pane, latte}));
        QCOMPARE(e.Testo(1, "GIORNO"), QString(conferma ? "12" : "10"));
        QCOMPARE(e.archivio.Valore("SELECT count(*) FROM T_Mov").toInt(), conferma ? 1 : 2);
        QVERIFY(e.ComeRicostruiti());
    }

    // Typed as fast as people type, at once after the letter that opens the
    // pick list, while the window manager is still handing the list the
    // keyboard: every key reaches the list's search in order, and the Enter
    // after them chooses what the whole text selects.
    void digitatoMentreLaListaSiApre_data() {
        QTest::addColumn<QByteArray>("chiave");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<int>("ritardo");  // ms a key
        QTest::addColumn<QString>("scelto");
        QTest::newRow("Tempo a 60 ms") << QByteArray("GRUPPO") << "Tempo" << 60 << "Tempo libero";
        QTest::newRow("Conto U a 150 ms")
            << QByteArray("RISORSA") << "Conto U" << 150 << "Conto USA";
        QTest::newRow("alim a 20 ms") << QByteArray("GRUPPO") << "alim" << 20 << "Alimentari";
    }
    void digitatoMentreLaListaSiApre() {
        QFETCH(QByteArray, chiave);
        QFETCH(QString, digitato);
        QFETCH(int, ritardo);
        QFETCH(QString, scelto);
        Editore e;
        Copione c;
        e.NomiSimili();
        frmLST& lista = frmLST::Istanza();
        e.Vedi(3, 2005, 0);
        frmMain& f = frmMain::Istanza();
        QVERIFY(AttivaSulDesktop(&f));
        e.Vai(1, chiave.constData());
        QProcess* tasti = DigitaSulDesktop(digitato, ritardo, {"Return"});
        QTRY_VERIFY_DESKTOP(Finito(tasti));
        QTRY_VERIFY_DESKTOP(!lista.SceltaInCorso());
        QCOMPARE(e.Testo(1, chiave.constData()), scelto);
        QCOMPARE(e.grd->RigaAttiva(), 1);
        // The keyboard back in the register's grid.
        QTRY_VERIFY_DESKTOP(f.isActiveWindow());
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // A month button clicked with the mouse, another month or the one shown:
    // the keyboard is the register's again, the next key moves its row.
    void tastieraAllaGrigliaDopoIlMese() {
        Editore e;
        Copione c;
        for (int giorno : {3, 8, 21}) e.Mov(e.banca, QDate(2005, 4, giorno), 0, 5, true, 0, "Pane");
        e.Mov(e.banca, QDate(2005, 3, 3), 0, 5, true, 0, "Pane");
        e.Vedi(3, 2005, e.banca);
        frmMain& f = frmMain::Istanza();
        QVERIFY(AttivaSulDesktop(&f));
        for (int mese : {4, 4}) {
            CliccaSulDesktop(f.cmdMese[mese]);
            QTRY_COMPARE_DESKTOP(Mostrato().Mese(), short(mese));
            QTRY_COMPARE_DESKTOP(QApplication::focusWidget(), static_cast<QWidget*>(e.grd));
            const int riga = e.grd->RigaAttiva();
            QProcess* tasti = DigitaSulDesktop(QString(), 20, {"Down"});
            QTRY_VERIFY_DESKTOP(Finito(tasti));
            QTRY_COMPARE_DESKTOP(e.grd->RigaAttiva(), riga + 1);
        }
    }

    void listaDellaCella() {
        Editore e;
        Copione c;
        e.Vedi(3, 2005, 0);
        frmMain& f = frmMain::Istanza();
        QVERIFY(AttivaSulDesktop(&f));
        e.Vai(1, "SOGGETTO");
        QRect cella, lista;
        QString azioni;
        Comparse p;
        p.Quando("frmLST", [&](QWidget* w) {
            // The frame is the window manager's, drawn once the list is up.
            QTRY_VERIFY_DESKTOP(w->frameGeometry().top() < w->geometry().top());
            const QRect r = e.grd->RettangoloCella(1, e.grd->ColonnaAttiva());
            cella = QRect(e.grd->mapToGlobal(r.topLeft()), r.size());
            lista = w->frameGeometry();
            QProcess xprop;
            xprop.start("xprop", {"-id", QString::number(w->winId()), "_NET_WM_ALLOWED_ACTIONS"});
            QVERIFY(xprop.waitForFinished());
            azioni = QString::fromLatin1(xprop.readAllStandardOutput());
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QCOMPARE(p.Rimaste(), 0);
        QVERIFY2(lista.top() > cella.bottom(),
                 qPrintable(QString("lista %1, cella %2").arg(lista.top()).arg(cella.bottom())));
        QCOMPARE(lista.left(), cella.left());
        QVERIFY2(azioni.contains("_NET_WM_ACTION_CLOSE") && !azioni.contains("MINIMIZE") &&
                     !azioni.contains("MAXIMIZE"),
                 qPrintable(azioni));
    }
};

ZOQ_TEST(tst_GrigliaSulDesktop)
#include "tst_GrigliaSulDesktop.moc"
