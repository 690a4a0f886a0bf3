// Every window of the program, opened on an archive with a few rows, lies
// whole on the screen: centred once its layout has given it its size, a
// pop-up over its control, nothing larger than the screen. CTest runs this on a
// 1600 x 1000 and a 1024 x 768 screen of the offscreen platform.
#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <functional>

#include "register/Aperture.h"
#include "register/frmMain.h"
#include "tests/support/ambiente.h"
#include "tests/support/aperture.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/ognifinestra.h"
#include "tests/support/registro.h"

using namespace zoqtest;


class tst_FinestreSulloSchermo : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { frmMain::Distruggi(); }
    // The openers filled for the test go back empty, as the other classes of
    // the program find them.
    void cleanupTestCase() { SvuotaAperture(); }

    void ogniFinestraInteraSulloSchermo() {
        // CTest runs it on the screens it names; the platform's default
        // 800 x 800 screen is smaller than the main window's layout allows.
        const QSize dato = QGuiApplication::primaryScreen()->geometry().size();
        if (dato.width() < 1024 || dato.height() < 768) QSKIP("schermo minore di 1024 x 768");
        Mese m;
        Copione c;
        c.Ora = QDateTime(QDate(2005, 3, 15), QTime(9, 0));
        // The budget windows say there is nothing to show.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        const int banca = m.Risorsa("Banca Intesa conto corrente", 1, 1000);
        m.Risorsa("Cassa", 1, 50);
        m.Mov(banca, QDate(2005, 3, 2), 0, 12.5, true, 0, "Caffè e cornetto all'angolo");
        m.Vedi(3, 2005, banca);
        RiempiAperture();
        frmMain& f = frmMain::Istanza();
        f.show();
        const QRect schermo = QGuiApplication::primaryScreen()->geometry();

        QStringList fuori;
        for (const DaAprire& a : OgniFinestra()) {
            Finestra w(QString::fromLatin1(a.nome));
            a.apri();
            const bool vista = QTest::qWaitFor([&] { return w.Vista(); }, 5000);
            for (const QString& i : w.Inattese) fuori << QString("%1 ha aperto %2").arg(a.nome, i);
            if (!vista) {
                fuori << QString("%1 non si è aperta").arg(a.nome);
                continue;
            }
            const QPoint scarto = w.Cornice.center() - schermo.center();
            const bool centrata = qAbs(scarto.x()) <= 2 && qAbs(scarto.y()) <= 2;
            if (!schermo.contains(w.Cornice) ||
                (!centrata && !QStringList{"frmCalendario", "frmAnaTotali"}.contains(a.nome)))
                fuori << QString("%1 a %2,%3 %4x%5")
                             .arg(a.nome)
                             .arg(w.Cornice.x())
                             .arg(w.Cornice.y())
                             .arg(w.Cornice.width())
                             .arg(w.Cornice.height());
        }
        QVERIFY2(fuori.isEmpty(), qPrintable(QString("schermo %1x%2: %3")
                                                 .arg(schermo.width())
                                                 .arg(schermo.height())
                                                 .arg(fuori.join("; "))));
    }

    // An editor keeps its size between browsing and editing, and the
    // planner's fields stay where they are whatever kind of period is chosen.
    void editoriStessaMisuraNeiDueModi() {
        Mese m;
        Copione c;
        c.Ora = QDateTime(QDate(2005, 3, 15), QTime(9, 0));
        const int banca = m.Risorsa("Banca", 1, 1000);
        m.Vedi(3, 2005, banca);
        RiempiAperture();
        using namespace aperture;
        const QList<DaAprire> editori = {
            {"frmTabRisorse", [] { frmTabRisorse(0); }},
            {"frmTabSoggetti", [] { frmTabSoggetti(0); }},
            {"frmTabDescrizioni", [] { frmTabDescrizioni(0); }},
            {"frmTabDestinazioni", [] { frmTabDestinazioni(0); }},
            {"frmTabValute", [] { frmTabValute(0); }},
            {"frmTabRaggruppamenti", [] { frmTabRaggruppamenti(0); }},
            {"frmStrScad", [] { frmStrScad(0); }},
            {"frmStrRubrica", [] { frmStrRubrica(0); }},
            {"frmStrSchedeLibere", [] { frmStrSchedeLibere(0); }},
            {"frmStrCalcoloRendimenti", [] { frmStrCalcoloRendimenti(0); }},
        };
        QStringList cambiate;
        for (const DaAprire& a : editori) {
            Finestra w(QString::fromLatin1(a.nome));
            w.Azione = [&](QWidget* f) {
                const QSize prima = f->size();
                auto* crea = f->findChild<QAbstractButton*>("cmdCrea");
                if (!crea) return;
                crea->click();
                QCoreApplication::processEvents();
                QStringList misure{QString("%1x%2").arg(prima.width()).arg(prima.height())};
                const auto misura = [&] {
                    QCoreApplication::processEvents();
                    misure << QString("%1x%2").arg(f->width()).arg(f->height());
                };
                misura();
                if (auto* tipo = f->findChild<QComboBox*>("cboTpoPer")) {
                    QWidget* sotto = f->findChild<QWidget*>("optTpoSca1");
                    const QPoint dove = sotto->mapTo(f, QPoint());
                    for (int i : {2, 1, 0}) {
                        tipo->setCurrentIndex(i);
                        misura();
                        if (sotto->mapTo(f, QPoint()) != dove) misure << "campi spostati";
                    }
                }
                if (auto* annulla = f->findChild<QAbstractButton*>("cmdAnnulla")) annulla->click();
                misura();
                misure.removeDuplicates();
                if (misure.size() > 1) cambiate << QString("%1: %2").arg(a.nome, misure.join(" "));
            };
            a.apri();
            QVERIFY(QTest::qWaitFor([&] { return w.Vista(); }, 5000));
            QVERIFY2(w.Inattese.isEmpty(), qPrintable(a.nome + QString(": ") + w.Inattese.join(", ")));
        }
        QVERIFY2(cambiate.isEmpty(), qPrintable(cambiate.join("; ")));
    }
};

ZOQ_TEST(tst_FinestreSulloSchermo)
#include "tst_FinestreSulloSchermo.moc"
