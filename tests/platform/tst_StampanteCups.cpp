// The current printer on a real CUPS queue (a server of the test's own, two
// queues on their own default papers): a print takes the queue's default
// paper, a paper picked in the printer's choice ("Opzioni") stays for the
// prints after it, another printer brings its own default, and the job is
// found in the queue by the name of what it prints, which its PDF carries as
// its title.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/grid/F1Book.h"
#include "platform/win/InterfacciaQt.h"
#include "tests/support/infopdf.h"
#include "tests/support/registro.h"
#include "tests/support/servercups.h"

using namespace zoqtest;

namespace {

// Letter and A4 in points, as the PDF's page says.
const QSizeF kCartaLetter(612, 792), kCartaA4(595, 842);

// The printer's choice as a user makes it: once it is up, azione works its
// controls, then it is confirmed or left. The paper box's texts and choice
// as the dialog first showed it.
struct SceltaFatta {
    QString cartaMostrata;
    bool riquadroInOpzioni = false;
};

SceltaFatta ScegliStampante(const std::function<void(QDialog*)>& azione, bool conferma) {
    SceltaFatta s;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        if (auto* carta = d->findChild<QComboBox*>("cboCarta")) {
            s.cartaMostrata = carta->currentText();
            // The paper is among the dialog's "Opzioni".
            for (QWidget* w = carta; w && w != d; w = w->parentWidget())
                if (w->objectName() == "optionsTab") s.riquadroInOpzioni = true;
        }
        azione(d);
        QMetaObject::invokeMethod(d, conferma ? "accept" : "reject");
    });
    (void)win::InterfacciaQt().ImpostaStampante("Selezione stampante");
    return s;
}

void MostraNelDialogo(QDialog* d, const char* combo, const QString& testo) {
    auto* c = d->findChild<QComboBox*>(combo);
    QVERIFY2(c, combo);
    const int i = c->findText(testo, Qt::MatchStartsWith);
    QVERIFY2(i >= 0, qPrintable(testo));
    c->setCurrentIndex(i);
}

QPrinter* StampanteCups() {
    QString motivo;
    QPrinter* p = win::InterfacciaQt().StampanteCorrente(motivo);
    if (!p) qWarning("%s", qPrintable(motivo));
    return p;
}

// A one-page sheet printed on the current printer under a name.
void StampaFoglioProva(const QString& nome) {
    F1Book g;
    g.TestoCella(1, 1, "Banca");
    g.NumeroCella(1, 2, 100);
    g.NomeDocumento(nome);
    g.StampaFoglio(false);
}

}  // namespace

#define ZOQ_RICHIEDI_CUPS() \
    if (!cups_->Avviato()) QSKIP(qPrintable(cups_->Motivo()))

class tst_StampanteCups : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerCups> cups_;

private slots:
    // Before anything asks for a printer: the queues are the server's.
    void initTestCase() {
        cups_ = std::make_unique<ServerCups>(
            std::vector<CodaCups>{{"Lettera", "Letter"}, {"Mezzo", "A5"}});
    }
    void init() { win::InterfacciaQt::DimenticaStampante(); }
    void cleanupTestCase() {
        win::InterfacciaQt::DimenticaStampante();
        cups_.reset();
    }

    // The system's default printer on its queue's default paper (without
    // a server of the test's own: whatever default printer the system has).
    void cartaDellaCoda() {
        const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
        if (!cups_->Avviato() && predefinita.isNull())
            QSKIP(qPrintable(cups_->Motivo() + "; no default printer"));
        QPrinter* p = StampanteCups();
        QVERIFY(p);
        if (cups_->Avviato()) {
            QCOMPARE(p->printerName(), QString("Lettera"));
            QCOMPARE(p->pageLayout().pageSize().id(), QPageSize::Letter);
        } else {
            QVERIFY(p->pageLayout().pageSize().isEquivalentTo(predefinita.defaultPageSize()));
        }
    }

    // The job in the queue and its document are named by what is printed,
    // on the queue's paper.
    void lavoroNellaCoda() {
        ZOQ_RICHIEDI_CUPS();
        StampaFoglioProva("Registro marzo 2025");
        const std::vector<LavoroCups> lavori = cups_->Lavori(1);
        QVERIFY(!lavori.empty());
        QCOMPARE(lavori.back().nome, QString("Registro marzo 2025"));
        QCOMPARE(lavori.back().carta, QString("Letter"));
        const InfoPdf pdf = LeggiInfoPdf(lavori.back().documento);
        QVERIFY2(pdf.letto, qPrintable(lavori.back().documento));
        QCOMPARE(pdf.titolo, QString("Registro marzo 2025"));
        QCOMPARE(pdf.pagina, kCartaLetter);
    }

    // The paper is chosen in "Opzioni": another printer shows its own
    // default, a paper picked stays for the prints after it (also in the
    // next choice), and the first printer again brings its own.
    void cartaNellaScelta() {
        ZOQ_RICHIEDI_CUPS();
        QVERIFY(StampanteCups());
        SceltaFatta s =
            ScegliStampante([](QDialog* d) { MostraNelDialogo(d, "printers", "Mezzo"); }, true);
        QVERIFY(s.riquadroInOpzioni);
        QCOMPARE(s.cartaMostrata, QString("Letter"));
        QCOMPARE(StampanteCups()->printerName(), QString("Mezzo"));
        QCOMPARE(StampanteCups()->pageLayout().pageSize().id(), QPageSize::A5);

        s = ScegliStampante([](QDialog* d) { MostraNelDialogo(d, "cboCarta", "A4"); }, true);
        QCOMPARE(s.cartaMostrata, QString("A5"));
        QCOMPARE(StampanteCups()->pageLayout().pageSize().id(), QPageSize::A4);
        const int prima = int(cups_->Lavori(0).size());
        StampaFoglioProva("Rubrica");
        StampaFoglioProva("Rubrica ridotta");
        const std::vector<LavoroCups> lavori = cups_->Lavori(prima + 2);
        QCOMPARE(int(lavori.size()), prima + 2);
        for (size_t i = size_t(prima); i < lavori.size(); ++i) {
            QCOMPARE(lavori[i].carta, QString("A4"));
            QCOMPARE(LeggiInfoPdf(lavori[i].documento).pagina, kCartaA4);
        }

        // Left without confirming: nothing changes.
        s = ScegliStampante([](QDialog* d) { MostraNelDialogo(d, "cboCarta", "Legal"); }, false);
        QCOMPARE(s.cartaMostrata, QString("A4"));
        QCOMPARE(StampanteCups()->pageLayout().pageSize().id(), QPageSize::A4);

        s = ScegliStampante([](QDialog* d) { MostraNelDialogo(d, "printers", "Lettera"); }, true);
        QCOMPARE(s.cartaMostrata, QString("A4"));
        QCOMPARE(StampanteCups()->printerName(), QString("Lettera"));
        QCOMPARE(StampanteCups()->pageLayout().pageSize().id(), QPageSize::Letter);
    }
};

ZOQ_TEST(tst_StampanteCups)
#include "tst_StampanteCups.moc"
