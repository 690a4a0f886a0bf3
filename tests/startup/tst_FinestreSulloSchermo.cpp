// Every window of the program, opened on an archive with a few rows, lies
// whole on the screen: centred once its layout has given it its size, a
// pop-up over its control, nothing larger than the screen, every button in
// reach and no text cut. CTest runs this on the screens of ZOQ_SCHERMI
// (tests/CMakeLists.txt): sizes of the offscreen platform, desktops scaled
// by QT_SCALE_FACTOR, larger desktop fonts.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"
#include "register/Aperture.h"
#include "register/RiempiAperture.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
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
        // CTest runs it on the screens it names, down to 960 x 540 of the
        // program's pixels; the platform's default 800 x 800 screen is
        // narrower than the program asks of a screen.
        const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
        if (schermo.width() < 960 || schermo.height() < 540) QSKIP("schermo minore di 960 x 540");
        const QString nomeSchermo = QString("%1x%2-%3pt")
                                        .arg(schermo.width())
                                        .arg(schermo.height())
                                        .arg(QApplication::font().pointSize());
        Mese m;
        Copione c;
        QPrinter pdf(QPrinter::HighResolution);
        CopionePerOgniFinestra(c, pdf);
        const int banca = m.Risorsa("Banca Intesa conto corrente", 1, 1000);
        m.Risorsa("Cassa", 1, 50);
        m.Mov(banca, QDate(2005, 3, 2), 0, 12.5, true, 0, "Caffè e cornetto all'angolo");
        // Names as long as the tables take.
        const QString lungo = QStringLiteral("Manutenzione straordinaria àè");
        m.Risorsa(lungo + "1", 1, 0);
        for (const char* t : {"T_Gruppi", "T_Soggetti", "T_Destinazioni"})
            m.archivio.db().Execute(QString("INSERT INTO %1 (Desc) VALUES (?)").arg(t),
                                    {lungo + "2"});
        m.Vedi(3, 2005, banca);
        RiempiAperture();
        frmMain& f = frmMain::Istanza();
        f.show();

        // Two archives whose names begin alike, for the archive manager.
        const QString archivi = NuovoPercorso("") + "/";
        QVERIFY(QDir().mkpath(archivi));
        for (const char* nome : {"Casa Bianchi.zoq", "Casa Rossi e figli.zoq"})
            QVERIFY(QFile::copy(CartellaProgramma() + "master.db", archivi + nome));

        // Besides the windows of the program, those opened from them.
        const QList<DaAprire> finestre = OgniFinestra() + AltreFinestre(archivi);
        QStringList fuori;
        int numero = 0;
        for (const DaAprire& a : finestre) {
            Finestra w(QString::fromLatin1(a.nome));
            QStringList difetti;
            w.Azione = [&](QWidget* finestra) {
                difetti = Difetti(finestra);
                SalvaImmagine(finestra,
                              QString("%1-%2").arg(nomeSchermo).arg(++numero, 2, 10, QChar('0')));
            };
            a.apri();
            const bool vista = QTest::qWaitFor([&] { return w.Vista(); }, 5000);
            for (const QString& i : w.Inattese) fuori << QString("%1 ha aperto %2").arg(a.nome, i);
            if (!vista) {
                fuori << QString("%1 non si è aperta").arg(a.nome);
                continue;
            }
            for (const QString& d : difetti) fuori << QString("%1: %2").arg(a.nome, d);
            const QPoint scarto = w.Cornice.center() - schermo.center();
            const bool centrata = qAbs(scarto.x()) <= 2 && qAbs(scarto.y()) <= 2;
            if (!centrata && !QStringList{"frmCalendario", "frmAnaTotali"}.contains(a.nome))
                fuori << QString("%1 non centrata: %2,%3 %4x%5")
                             .arg(a.nome)
                             .arg(w.Cornice.x())
                             .arg(w.Cornice.y())
                             .arg(w.Cornice.width())
                             .arg(w.Cornice.height());
        }
        ScaricaAltreFinestre();
        // One line each: the test's own message is cut short.
        for (const QString& d : fuori) qInfo().noquote() << d;
        QVERIFY2(fuori.isEmpty(),
                 qPrintable(QString("schermo %1x%2, carattere %3 punti: %4 difetti")
                                .arg(schermo.width())
                                .arg(schermo.height())
                                .arg(QApplication::font().pointSize())
                                .arg(fuori.size())));
    }

    // An editor keeps its size between browsing and editing and whatever row
    // it shows (a rule of an account adds the currency to "Importo singolo",
    // a transfer rule shows its own panel), and the planner's fields stay
    // where they are whatever kind of period is chosen.
    void editoriStessaMisuraNeiDueModi() {
        Mese m;
        Copione c;
        c.Ora = QDateTime(QDate(2005, 3, 15), QTime(9, 0));
        const int banca = m.Risorsa("Banca", 1, 1000);
        const int cassa = m.Risorsa("Cassa", 1, 50);
        jet::Database& db = m.archivio.db();
        const int gruppo =
            m.archivio.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Varie'").toInt();
        const double dal = jet::SerialeDaData(QDateTime(QDate(2005, 1, 10), QTime()));
        db.Execute(
            "INSERT INTO T_Scadenze (Desc, Tipo, GruppoID, RisorsaID, imp, dtaDa, OgniN, "
            "TpoPer, Per, tposca, perN, nrscadenze) "
            "VALUES ('Affitto', 'M', ?, ?, 500, ?, 1, 2, 9, 1, 12, 12)",
            {gruppo, banca, dal});
        db.Execute(
            "INSERT INTO T_Scadenze (Desc, Tipo, RisorsaID, risorsa1id, imp, imp1, dtaDa, "
            "OgniN, TpoPer, Per, tposca, perN, nrscadenze) "
            "VALUES ('Risparmio', 'G', ?, ?, 100, 100, ?, 1, 2, 35, 1, 12, 12)",
            {banca, cassa, dal});
        // A row with long texts in every other editor's table.
        const QString lungo = "Associazione culturale Rossi";
        for (const char* t : {"T_Soggetti", "T_Destinazioni", "T_Descrizioni", "T_Raggruppamenti",
                              "T_Rubrica", "T_Investimenti"})
            db.Execute(QString("INSERT INTO %1 (Desc) VALUES (?)").arg(t), {lungo});
        db.Execute(
            "INSERT INTO T_Valute (Desc, Valuta, cambio) VALUES ('Franco svizzero', 'CHF', 1.1)");
        db.Execute(
            "INSERT INTO T_SchedeLibere (Desc, decimali, moltiplicatore, UsaMoltiplicatore) "
            "VALUES (?, 2, 2, -1)",
            {lungo});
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
                QStringList misure{QString("%1x%2").arg(f->width()).arg(f->height())};
                const auto misura = [&] {
                    QCoreApplication::processEvents();
                    misure << QString("%1x%2").arg(f->width()).arg(f->height());
                };
                if (auto* lista = f->findChild<QListWidget*>("lstLst"))
                    for (int i = lista->count() - 1; i >= 0; --i) {
                        lista->setCurrentRow(i);
                        misura();
                    }
                auto* crea = f->findChild<QAbstractButton*>("cmdCrea");
                if (!crea) return;
                crea->click();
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

    // The print preview opens whole on the screen with its whole toolbar:
    // no command (the print button last) behind the toolbar's extension.
    void anteprimaConTuttiIComandi() {
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(NuovoPercorso(".pdf"));
        QRect cornice;
        QStringList nascosti;
        QTimer attesa;
        attesa.setInterval(20);
        QObject::connect(&attesa, &QTimer::timeout, [&] {
            QPrintPreviewDialog* d = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* a = qobject_cast<QPrintPreviewDialog*>(w); a && a->isVisible()) d = a;
            if (!d) return;
            attesa.stop();
            cornice = d->frameGeometry();
            for (QToolBar* barra : d->findChildren<QToolBar*>())
                for (QAction* a : barra->actions())
                    if (!a->isSeparator() && a->isVisible() && barra->widgetForAction(a) &&
                        !barra->widgetForAction(a)->isVisible())
                        nascosti << a->text();
            d->reject();
        });
        attesa.start();
        win::InterfacciaQt().AnteprimaStampa(stampante, [](QPrinter* p) {
            QPainter pittore(p);
            pittore.drawText(100, 100, "Pagina");
        });
        const QRect schermo = QGuiApplication::primaryScreen()->geometry();
        QVERIFY2(!cornice.isNull() && schermo.contains(cornice),
                 qPrintable(QString("%1,%2 %3x%4")
                                .arg(cornice.x())
                                .arg(cornice.y())
                                .arg(cornice.width())
                                .arg(cornice.height())));
        QVERIFY2(nascosti.isEmpty(), qPrintable(nascosti.join(", ")));
    }
};

ZOQ_TEST(tst_FinestreSulloSchermo)
#include "tst_FinestreSulloSchermo.moc"
