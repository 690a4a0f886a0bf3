// The real program on a desktop with a window manager: its main window
// opens with its whole frame on the screen, title bar too; maximised by a
// double click on its title bar and closed, it comes back maximised at the
// next start, whether the program restores windows' placement or only
// centres them. CTest runs it on a screen scaled by 1.25 as well.
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include "tests/startup/Apertura.h"
#include "tests/support/alveare.h"
#include "tests/support/ambiente.h"
#include "tests/support/pila.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The id of the shown main window of the archive, "" while there is none.
QString FinestraPrincipale(const QString& archivio) {
    return Xdotool({"search", "--onlyvisible", "--name", "Archivio in uso: " + archivio})
        .section('\n', 0, 0);
}

// What the window manager says of the window's state.
bool Massimizzata(const QString& id) {
    const QString stato = Xprop({"-id", id, "_NET_WM_STATE"});
    return stato.contains("_NET_WM_STATE_MAXIMIZED_VERT") &&
           stato.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
}

// The window with the frame the window manager put round it; empty until
// it has one.
QRect ConCornice(const QString& id) {
    const QString t = Xprop({"-id", id, "_NET_FRAME_EXTENTS"});
    const QStringList m = t.mid(t.indexOf('=') + 1).split(',', Qt::SkipEmptyParts);
    if (!t.contains('=') || m.size() != 4) return {};
    return Rettangolo(id.toULongLong())
        .adjusted(-m[0].toInt(), -m[2].toInt(), m[1].toInt(), m[3].toInt());
}

}  // namespace

class tst_MassimizzataSulDesktop : public QObject {
    Q_OBJECT
private slots:
    void massimizzataAllAvvioSeguente_data() {
        QTest::addColumn<QByteArray>("impostazioni");
        QTest::newRow("solo centrate") << QByteArray();
        QTest::newRow("ripristinate") << QByteArray("Application.WINREPOS=dword:1\n");
    }
    void massimizzataAllAvvioSeguente() {
        QFETCH(QByteArray, impostazioni);
        const QString archivio = NuovoArchivio("Massima.zoq");
        EseguiSu(archivio,
                 "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, InUso) VALUES ('Banca',0,1,-1)");
        QVERIFY(ScriviFile(PercorsoAlveare(), "[Software\\Vobra\\Fintello5]\n" + impostazioni));

        QProcess programma;
        const auto fine = qScopeGuard([&] {
            if (programma.state() != QProcess::NotRunning) {
                programma.kill();
                programma.waitForFinished();
            }
        });
        const auto avvia = [&] {
            programma.start(CartellaProgramma() + "zoq5", {archivio});
            QVERIFY2(programma.waitForStarted(), qPrintable(programma.errorString()));
        };

        avvia();
        QString id;
        QVERIFY(EntroUnMinuto([&] { return !(id = FinestraPrincipale("Massima.zoq")).isEmpty(); }));
        QVERIFY(!Massimizzata(id));
        QRect cornice;
        QVERIFY(EntroUnMinuto([&] { return !(cornice = ConCornice(id)).isEmpty(); }));
        const QStringList schermo = Xdotool({"getdisplaygeometry"}).split(' ');
        QVERIFY2(QRect(0, 0, schermo.value(0).toInt(), schermo.value(1).toInt()).contains(cornice),
                 qPrintable(QString("%1,%2 %3x%4 su %5")
                                .arg(cornice.x())
                                .arg(cornice.y())
                                .arg(cornice.width())
                                .arg(cornice.height())
                                .arg(schermo.join('x').trimmed())));
        // A double click on the middle of the title bar, just above the inside.
        const QRect dentro = Rettangolo(id.toULongLong());
        QVERIFY(EntroUnMinuto([&] {
            Xdotool({"mousemove", QString::number(dentro.center().x()),
                     QString::number(dentro.top() - 8), "click", "--repeat", "2", "--delay", "80",
                     "1"});
            QTest::qWait(300);
            return Massimizzata(id);
        }));
        // Closed from the window manager, as its close box does.
        QVERIFY(EntroUnMinuto([&] {
            Xdotool({"windowactivate", "--sync", id});
            Xdotool({"key", "alt+F4"});
            programma.waitForFinished(1000);
            return programma.state() == QProcess::NotRunning;
        }));
        QCOMPARE(programma.exitCode(), 0);

        avvia();
        QVERIFY(EntroUnMinuto([&] { return !(id = FinestraPrincipale("Massima.zoq")).isEmpty(); }));
        QVERIFY(EntroUnMinuto([&] { return Massimizzata(id); }));
        const QRect massima = Rettangolo(id.toULongLong());
        QVERIFY(massima.width() > dentro.width() && massima.height() >= dentro.height());
    }
};

ZOQ_TEST(tst_MassimizzataSulDesktop)
#include "tst_MassimizzataSulDesktop.moc"
