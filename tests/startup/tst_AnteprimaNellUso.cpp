// The print preview of a day's use costs no memory: the month's sheet
// previewed from the print dialog on the real preview window (drawn whole,
// then closed), again and again, leaves the heap where it was once the
// first previews have made what the program and Qt keep for good. Measured
// in-process, as the bytes the allocator holds.
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include "platform/grid/F1Book.h"
#include "platform/win/InterfacciaQt.h"
#include "startup/DatiArchivio.h"
#include "startup/frmStampaGrid.h"
#include "startup/modGenerale.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/memoria.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

constexpr int kAnteprimeRiscaldamento = 40;
constexpr int kAnteprimeMisurate = 40;
// What one preview may leave: the allocator's bookkeeping and Qt's small
// caches move by a few hundred bytes a preview, now and then by up to
// 110 KB over forty of them (seen under a loaded machine); a preview whose
// toolbar's pictures were made anew left about 48 KB each.
constexpr long long kPerAnteprima = 8192;

// The script, but the preview is the real window on the real printer.
class CopioneConAnteprima : public Copione {
public:
    QPrinter* StampanteCorrente(QString& motivo) override {
        return vera_.StampanteCorrente(motivo);
    }
    void AnteprimaStampa(QPrinter& stampante,
                         const std::function<void(QPrinter*)>& disegna) override {
        vera_.AnteprimaStampa(stampante, disegna);
    }

private:
    win::InterfacciaQt vera_;
};

// A month's sheet: forty rows of date, category, amount.
void RiempiMeseAnteprima(F1Book& g) {
    g.UltimaColonna(3);
    g.UltimaRiga(40);
    for (int r = 1; r <= 40; ++r) {
        g.TestoCella(r, 1, QString("%1/03/2025").arg(r % 28 + 1, 2, 10, QChar('0')));
        g.TestoCella(r, 2, QString("Spesa %1").arg(r));
        g.NumeroCella(r, 3, -12.5 * r);
    }
}

// The print dialog opened on the sheet, its "Anteprima" pressed, the
// preview drawn whole and closed, the dialog left with "Esci".
void AnteprimaDalDialogo(F1Book& g) {
    bool vista = false;
    QTimer::singleShot(0, [&] {
        if (!frmStampaGrid::Caricata()) return;
        frmStampaGrid& f = frmStampaGrid::Istanza();
        // The print dialog lets events run before the preview is up: the
        // preview is looked for until it is there.
        QTimer attesa;
        QObject::connect(&attesa, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            attesa.stop();
            (void)d->grab();
            vista = true;
            d->reject();
        });
        attesa.start(1);
        f.cmdAnteprima_Click();
        f.cmdEsci_Click();
    });
    frmStampaGrid::Istanza().Mostra(&g, "Mese", true, {}, "Registro marzo 2025");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(vista);
}

}  // namespace

class tst_AnteprimaNellUso : public QObject {
    Q_OBJECT
private slots:
    void init() {
        DatiArchivio().DbArchivio = ApriCopiaMaster();
        ApriTabelleArchivio();
        win::InterfacciaQt::DimenticaStampante();
    }
    void cleanup() {
        win::InterfacciaQt::DimenticaStampante();
        DatiArchivio().DbArchivio.reset();
    }

    void anteprimaDelMese() {
        CopioneConAnteprima c;
        F1Book g;
        RiempiMeseAnteprima(g);
        for (int i = 0; i < kAnteprimeRiscaldamento; ++i) AnteprimaDalDialogo(g);
        const long long prima = (long long)MemoriaInUso();
        for (int i = 0; i < kAnteprimeMisurate; ++i) AnteprimaDalDialogo(g);
        const long long crescita = (long long)MemoriaInUso() - prima;
        QVERIFY2(
            crescita < kAnteprimeMisurate * kPerAnteprima,
            qPrintable(
                QString("%1 byte in più dopo %2 anteprime").arg(crescita).arg(kAnteprimeMisurate)));
    }
};

ZOQ_TEST(tst_AnteprimaNellUso)
#include "tst_AnteprimaNellUso.moc"
