// A day's use costs no memory: a window opened from the main window's menu,
// drawn and left with "Esci", again and again as a user does, leaves the
// heap where it was once the first openings have filled what the program
// and Qt keep for good (fonts' glyphs, the style's pictures). Measured
// in-process, as the bytes the allocator holds.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>

#include "register/Aperture.h"
#include "register/Comandi.h"
#include "register/frmMain.h"
#include "tests/support/aperture.h"
#include "tests/support/copione.h"
#include "tests/support/memoria.h"
#include "tests/support/mese.h"
#include "tests/support/ognifinestra.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The openings before the measure: what stays for good is made in these.
constexpr int kRiscaldamento = 40;
constexpr int kMisurati = 40;
// What one opening may leave: the allocator's own bookkeeping moves by a few
// hundred bytes; a window whose pictures were made anew left about 4 KB.
constexpr long long kPerApertura = 512;

// The command run, its window drawn whole, then left with its "Esci".
void ApriEChiudi(const char* comando, const char* finestra) {
    zoqtest::Finestra w(QString::fromLatin1(finestra));
    w.Azione = [](QWidget* f) {
        (void)f->grab();
        if (auto* esci = f->findChild<QAbstractButton*>(QStringLiteral("cmdEsci"))) esci->click();
    };
    comandi::Esegui(QString::fromLatin1(comando));
    QVERIFY2(QTest::qWaitFor([&] { return w.Vista(); }, 5000), finestra);
    QCOMPARE(w.Inattese, QStringList());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class tst_MemoriaNellUso : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { frmMain::Distruggi(); }
    void cleanupTestCase() { SvuotaAperture(); }

    void finestraApertaEChiusa_data() {
        QTest::addColumn<QByteArray>("comando");
        QTest::addColumn<QByteArray>("finestra");
        QTest::newRow("Grafici") << QByteArray("mnuAnaGrafici") << QByteArray("frmAnaGrafici");
        QTest::newRow("Elenco di movimenti filtrati")
            << QByteArray("mnuAnaElencoMovFiltrati") << QByteArray("frmAnaElencoMov");
    }
    void finestraApertaEChiusa() {
        QFETCH(QByteArray, comando);
        QFETCH(QByteArray, finestra);
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca", 1, 1000);
        for (int giorno = 1; giorno <= 20; ++giorno)
            m.Mov(banca, QDate(2005, 3, giorno), 0, 12.5, true, 0, "Spesa");
        m.Vedi(3, 2005, banca);
        RiempiAperture();
        frmMain::Istanza().show();
        for (int i = 0; i < kRiscaldamento; ++i) ApriEChiudi(comando, finestra);
        const long long prima = (long long)MemoriaInUso();
        for (int i = 0; i < kMisurati; ++i) ApriEChiudi(comando, finestra);
        const long long crescita = (long long)MemoriaInUso() - prima;
        QVERIFY2(crescita < kMisurati * kPerApertura,
                 qPrintable(QString("%1 byte in più dopo %2 aperture").arg(crescita).arg(kMisurati)));
    }
};

ZOQ_TEST(tst_MemoriaNellUso)
#include "tst_MemoriaNellUso.moc"
