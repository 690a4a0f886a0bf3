// Boxes and windows that stay on top, on a real desktop with a window
// manager: the calculator, on top and centred as it opens, never covers a
// box of the program that holds the keyboard (a question, a prompt, a file
// dialog); a box of the calculator never lies under a window of the program
// that stays on top. The window manager's stacking is read from the X
// server (_NET_CLIENT_LIST_STACKING, bottom to top).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>

#include "masterdata/frmTabDestinazioni.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"
#include "startup/modGenerale.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/attese.h"
#include "tests/support/copione.h"
#include "tests/support/pila.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The real calculator, started as the program starts it: one copy, on top.
struct Calcolatrice {
    QProcess processo;
    explicit Calcolatrice(const QByteArray& impostazioni = {}) {
        const QString file =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            "/Vobra/VobraCalc.ini";
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile::remove(file);
        if (!impostazioni.isEmpty()) {
            QFile f(file);
            if (f.open(QIODevice::WriteOnly)) f.write(impostazioni);
        }
        processo.start(CartellaProgramma() + "zoqcalc", QStringList{});
        processo.waitForStarted();
    }
    ~Calcolatrice() {
        processo.kill();
        processo.waitForFinished();
    }
    // Its first window on the screen (0 while it has none).
    WId Finestra() {
        const QList<WId> f = FinestreDi(processo.processId());
        return f.isEmpty() ? 0 : f.first();
    }
};

// Shows a modal window of the program with mostra, and once it is on the
// screen runs controlla on it and closes it.
void ConLaFinestraModale(const std::function<void()>& mostra,
                         const std::function<void(QWidget*)>& controlla) {
    bool fatto = false;
    QTimer t;
    t.setInterval(50);
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || fatto || !Pila().contains(w->winId())) return;
        fatto = true;
        t.stop();
        controlla(w);
        if (w->isVisible()) w->close();
    });
    t.start();
    mostra();
    QVERIFY(fatto);
}

}  // namespace

class tst_PrimoPianoSulDesktop : public QObject {
    Q_OBJECT
private slots:
    // The program's boxes over the calculator, which stays on top and is
    // centred as they are.
    void boxSopraLaCalcolatrice_data() {
        QTest::addColumn<QString>("finestra");
        QTest::newRow("domanda") << "domanda";
        QTest::newRow("nome") << "nome";
        QTest::newRow("file") << "file";
    }
    void boxSopraLaCalcolatrice() {
        QFETCH(QString, finestra);
        ArchivioAperto archivio;
        Calcolatrice calcolatrice;
        QTRY_VERIFY_DESKTOP(calcolatrice.Finestra() != 0);
        const WId calc = calcolatrice.Finestra();
        QVERIFY(Xprop({"-id", QString::number(calc), "_NET_WM_STATE"})
                    .contains("_NET_WM_STATE_ABOVE"));

        std::function<void()> mostra;
        Copione c;
        if (finestra == "domanda") {
            // Tabelle > Destinazioni, the question of its Elimina.
            archivio.db().Execute("INSERT INTO T_Destinazioni (Desc, InUso) VALUES ('Prova due', -1)");
            frmTabDestinazioni& f = frmTabDestinazioni::Istanza();
            f.Prepara(0);
            f.show();
            QVERIFY(AttivaSulDesktop(&f));
            c.Rispondi("MsgBox", Copione::FinestraVera());
            mostra = [&f] { f.cmdCancella->click(); };
        } else if (finestra == "nome") {
            c.Rispondi("ChiediTesto", Copione::FinestraVera());
            mostra = [] { ChiediTesto("Nome della ricerca", "Prova", 30); };
        } else {
            mostra = [] { win::InterfacciaQt().ApriFile({"Apri", QDir::tempPath(), {}, {}, 1}); };
        }
        ConLaFinestraModale(mostra, [&](QWidget* w) {
            if (finestra == "domanda") {
                auto* box = qobject_cast<QMessageBox*>(w);
                QVERIFY(box);
                QCOMPARE(box->text(), QString("Vuoi cancellare la voce Prova due ?"));
                QCOMPARE(box->defaultButton()->text(), QString("Sì"));
            }
            // Over the calculator, which would cover it otherwise.
            QVERIFY(Rettangolo(w->winId()).intersects(Rettangolo(calc)));
            QVERIFY2(Sopra(w->winId(), calc), "la finestra è sotto la calcolatrice");
        });
        if (finestra == "domanda") {
            QCOMPARE(archivio.Valore("SELECT count(*) FROM T_Destinazioni").toInt(), 1);
            frmTabDestinazioni::Istanza().close();
        }
    }

    // A box of the calculator (its settings file has a line too long to
    // read) over a window of the program that stays on top.
    void boxDellaCalcolatriceSopraIlProgramma() {
        QWidget sopra(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        sopra.setObjectName("sopra");
        sopra.resize(600, 400);
        sopra.move(QApplication::primaryScreen()->geometry().center() - QPoint(300, 200));
        sopra.show();
        QVERIFY(EspostaSulDesktop(&sopra));
        QTRY_VERIFY_DESKTOP(Pila().contains(sopra.winId()));

        Calcolatrice calcolatrice("[Impostazioni]\nx=" + QByteArray(70000, 'a') + "\n");
        // Its box comes before its own window.
        QTRY_VERIFY_DESKTOP(calcolatrice.Finestra() != 0);
        const WId box = calcolatrice.Finestra();
        QVERIFY(Xprop({"-id", QString::number(box), "_NET_WM_WINDOW_TYPE"})
                    .contains("_NET_WM_WINDOW_TYPE_DIALOG"));
        QVERIFY(Rettangolo(box).intersects(Rettangolo(sopra.winId())));
        QVERIFY2(Sopra(box, sopra.winId()), "il box della calcolatrice è sotto la finestra");
    }
};

ZOQ_TEST(tst_PrimoPianoSulDesktop)
#include "tst_PrimoPianoSulDesktop.moc"
