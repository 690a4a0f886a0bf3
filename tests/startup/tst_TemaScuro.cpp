// Every window of the program, opened in a desktop's dark palette (Fusion),
// shows each text readable on what it is drawn on: the palette's text on the
// palette's backgrounds, dark text on the light backgrounds a window paints
// itself, the red of a negative amount lightened on a dark background.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QTest>

#include "register/RiempiAperture.h"
#include "register/frmMain.h"
#include "startup/Griglie.h"
#include "tests/support/ambiente.h"
#include "tests/support/aperture.h"
#include "tests/support/contrasto.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/ognifinestra.h"
#include "tests/support/registro.h"

using namespace zoqtest;

class tst_TemaScuro : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { frmMain::Distruggi(); }
    void cleanupTestCase() { SvuotaAperture(); }

    void ogniFinestraLeggibile() {
        TemaScuro tema;
        Mese m;
        Copione c;
        QPrinter pdf(QPrinter::HighResolution);
        CopionePerOgniFinestra(c, pdf);
        // A balance in red and one not: the status bar and the editors show both.
        const int banca = m.Risorsa("Banca", 1, 1000);
        m.Risorsa("Carta", 1, -200);
        m.Mov(banca, QDate(2005, 3, 2), 0, 1250, true, 0, "Affitto");
        m.Vedi(3, 2005, banca);
        RiempiAperture();
        frmMain::Istanza().show();
        const QString archivi = NuovoPercorso("") + "/";
        QVERIFY(QDir().mkpath(archivi));
        QVERIFY(QFile::copy(CartellaProgramma() + "master.db", archivi + "Casa.zoq"));

        QStringList illeggibili;
        int numero = 0;
        for (const DaAprire& a : OgniFinestra() + AltreFinestre(archivi)) {
            Finestra w(QString::fromLatin1(a.nome));
            QStringList testi;
            w.Azione = [&](QWidget* finestra) {
                testi = TestiIlleggibili(finestra);
                SalvaImmagine(finestra, QString("scuro-%1").arg(++numero, 2, 10, QChar('0')));
            };
            a.apri();
            QVERIFY2(QTest::qWaitFor([&] { return w.Vista(); }, 5000), a.nome);
            for (const QString& t : testi) illeggibili << QString("%1: %2").arg(a.nome, t);
        }
        ScaricaAltreFinestre();
        for (const QString& t : illeggibili) qInfo().noquote() << t;
        QVERIFY2(illeggibili.isEmpty(),
                 qPrintable(QString("%1 testi illeggibili").arg(illeggibili.size())));
    }
};

ZOQ_TEST(tst_TemaScuro)
#include "tst_TemaScuro.moc"
