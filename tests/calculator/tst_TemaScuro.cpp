// The calculator's windows in a desktop's dark palette (Fusion): every text
// and every key's glyph reads on what it is drawn on, in either language,
// with the conversion shown and the banner's link.

#include <QDialog>
#include <QTest>

#include "tests/calculator/Calcolatrice.h"
#include "tests/calculator/Messaggi.h"
#include "tests/calculator/Prova.h"
#include "tests/support/contrasto.h"

using namespace calctest;

class tst_TemaScuro : public QObject {
    Q_OBJECT
private slots:
    void ogniFinestraLeggibile_data() {
        QTest::addColumn<QString>("lingua");
        QTest::newRow("italiano") << "Italiano (Italia)";
        QTest::newRow("inglese") << "English (UK)";
    }
    void ogniFinestraLeggibile() {
        QFETCH(QString, lingua);
        zoqtest::TemaScuro tema;
        Azzera_Impostazioni({{"Lingua_attuale", lingua}, {"Conversione_si_no", "1"}});
        auto avvio = Avvia({{"UTILIZZA_MAIL_ON", "1"}});
        TfrmCalcolatrice& f = *avvio->Finestra;
        Premi(&f, "1 2 + 3");
        QStringList illeggibili;
        const auto guarda = [&](QWidget* finestra) {
            for (const QString& t : zoqtest::TestiIlleggibili(finestra, true))
                illeggibili << finestra->objectName() + ": " + t;
        };
        guarda(&f);
        for (const char* icona : {"imgNastro", "imgMail"}) {
            Quando_Aperta(guarda);
            QTest::mouseClick(Controllo(&f, icona), Qt::LeftButton);
        }
        Quando_Aperta(guarda);
        QTest::mouseClick(Controllo(&f, "btnProp"), Qt::LeftButton);
        for (const QString& t : illeggibili) qInfo().noquote() << t;
        QVERIFY2(illeggibili.isEmpty(),
                 qPrintable(QString("%1 illeggibili").arg(illeggibili.size())));
    }
};

CALC_TEST(tst_TemaScuro)
#include "tst_TemaScuro.moc"
