// Midnight with the program open: the home page's alerts, the status bar,
// the balance panel's date, the agenda's "Oggi" and a date box left at today
// go on to the new day, by the timer armed for midnight and at the next
// showing of the page; a day the user chose for the alerts stays chosen.
// The scripted clock is moved over midnight, and once the real one runs
// over it (libfaketime: about 30 seconds).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "planner/frmStrAgenda.h"
#include "platform/grid/F1Book.h"
#include "platform/win/Cartelle.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/frmCalendario.h"
#include "tests/support/ambiente.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/figlio.h"
#include "tests/support/mese.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The clock set before the main window reads it; none: the real one.
struct Orologio {
    Copione c;
    explicit Orologio(const QDateTime& ora) { c.Ora = ora; }
};

// A program folder of the test with its own tips file: the page marks the
// tip it shows there.
QString CartellaConSuggerimenti() {
    const QString c = NuovoPercorso("-bin") + "/";
    QDir().mkpath(c);
    QFile::link(CartellaProgramma() + "img", c + "img");
    QFile::copy(CartellaProgramma() + "SIN.SIN", c + "SIN.SIN");
    QFile::setPermissions(c + "SIN.SIN", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return c;
}

// The home page shown at a moment before midnight, on an archive with an
// unsettled income on that day and on the next, a settled one a week
// before and the next day's agenda note to be reminded.
struct Sera {
    Orologio orologio;
    Mese m;
    frmMain& f = frmMain::Istanza();
    QDate oggi, domani;

    explicit Sera(const QDateTime& ora)
        : orologio(ora), oggi(QDateTime::currentDateTime().date()), domani(oggi.addDays(1)) {
        if (ora.isValid()) {
            oggi = ora.date();
            domani = oggi.addDays(1);
        }
        win::ImpostaCartellaProgramma(CartellaConSuggerimenti());
        ImpostazioniHP() = TImpostazioniHP();
        const int banca = m.Risorsa("Banca");
        m.Mov(banca, oggi, 10, 0, false, 0, "Stasera");
        m.Mov(banca, domani, 20, 0, false, 0, "Domani");
        m.Mov(banca, oggi.addDays(-7), 5, 0, true);
        m.archivio.db().Execute("INSERT INTO T_Agenda (Data, Note, Ricorda) VALUES (?,?,-1)",
                                {domani, QString("Dentista")});
        f.ModalitaMain(ModoPrincipale::Registro, false);
        f.ModalitaMain(ModoPrincipale::PaginaIniziale, false);
    }
    ~Sera() { win::ImpostaCartellaProgramma(CartellaProgramma()); }

    Copione& c() { return orologio.c; }

    QStringList Avvisi() const {
        QStringList r;
        for (int i = 1; i <= f.grdAvvisi->UltimaRiga(); ++i)
            r << f.grdAvvisi->TestoCella(i, 1) + "|" +
                     f.grdAvvisi->TestoCella(i, 2).section('\r', 0, 0);
        return r;
    }
};

}  // namespace

class tst_CambioGiorno : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        RigaInModifica = 0;
        if (frmStrAgenda::Caricata()) delete &frmStrAgenda::Istanza();
        frmMain::Distruggi();
    }

    void mezzanotte_data() {
        QTest::addColumn<QDateTime>("sera");
        QTest::addColumn<bool>("timer");  // else the page shown again
        QTest::addColumn<QString>("giorno");
        QTest::addColumn<QString>("barra");
        QTest::addColumn<QString>("agenda");
        const QTime tardi(23, 59, 59, 700);
        for (bool timer : {true, false}) {
            const char* via = timer ? ", timer" : ", pagina";
            QTest::newRow(qPrintable(QString("29 marzo 2025") + via))
                << QDateTime(QDate(2025, 3, 29), tardi) << timer << "domenica 30 marzo 2025"
                << "Dom 30 mar 2025"
                << "Domenica 30/03/25";
            QTest::newRow(qPrintable(QString("capodanno") + via))
                << QDateTime(QDate(2025, 12, 31), tardi) << timer << "giovedì 1 gennaio 2026"
                << "Gio 01 gen 2026"
                << "Giovedi 01/01/26";
            QTest::newRow(qPrintable(QString("31-12-2079") + via))
                << QDateTime(QDate(2079, 12, 31), tardi) << timer << "lunedì 1 gennaio 2080"
                << "Lun 01 gen 2080"
                << "Lunedi 01/01/80";
        }
    }
    void mezzanotte() {
        QFETCH(QDateTime, sera);
        QFETCH(bool, timer);
        QFETCH(QString, giorno);
        QFETCH(QString, barra);
        QFETCH(QString, agenda);
        Sera s(sera);
        const QString ieri = s.oggi.toString("dd-MM-yy"), oggi = s.domani.toString("dd-MM-yy");
        QCOMPARE(s.f.panHPData->text(), QLocale().toString(s.oggi, QLocale::LongFormat));
        QCOMPARE(s.Avvisi(),
                 (QStringList{"Movimenti da saldare oggi|", ieri + "|Entrata EUR 10,00 Banca"}));
        QCOMPARE(s.f.lblDataOggi->text(), "al " + s.oggi.toString("dd/MM/yy") + ":");
        frmStrAgenda& a = frmStrAgenda::Istanza();
        a.CaricaData(s.oggi);
        QWidget finestra;
        auto* proposta = new CasellaData(nullptr, &finestra);
        proposta->ImpostaOggi();
        auto* scritta = new CasellaData(nullptr, &finestra);
        scritta->ImpostaOggi();
        scritta->setText("15-03-2024");

        s.c().Ora = QDateTime(s.domani, QTime(0, 0, 0, 100));
        if (timer) {
            // The timer was armed for midnight at the last reading.
            QVERIFY(QTest::qWaitFor([&] { return s.f.DataAvvisi == s.domani; }, 5000));
        } else {
            s.f.ModalitaMain(ModoPrincipale::Registro, false);
            s.f.ModalitaMain(ModoPrincipale::PaginaIniziale, false);
        }
        QCOMPARE(s.f.DataAvvisi, s.domani);
        QCOMPARE(s.f.panHPData->text(), giorno);
        QCOMPARE(s.Avvisi(),
                 (QStringList{"Agenda oggi|", oggi + "|Dentista", "Movimenti da saldare oggi|",
                              oggi + "|Entrata EUR 20,00 Banca",
                              "Movimenti non saldati negli ultimi 7 giorni|",
                              ieri + "|Entrata EUR 10,00 Banca"}));
        QCOMPARE(s.f.lblDay->text(), barra);
        QCOMPARE(s.f.lblDataOggi->text(), "al " + s.domani.toString("dd/MM/yy") + ":");
        QCOMPARE(a.cmdOggi->text(), agenda);
        QCOMPARE(a.Giorno(), s.oggi);  // the agenda's shown day is the user's
        QCOMPARE(proposta->text(), s.domani.toString("dd-MM-yyyy"));
        QCOMPARE(scritta->text(), QString("15-03-2024"));
        QCOMPARE(s.c().Chiamate().size(), 0);
    }

    // The whole process's clock started at 23:59:35 and running: the timer
    // armed for midnight moves the page within a moment of it, and the page
    // shown again after midnight shows the new day.
    void mezzanotteReale() {
        if (!NelFiglio()) {
            const QString libreria = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";
            QVERIFY2(QFileInfo::exists(libreria), "libfaketime (package faketime) is missing");
            // Timers keep the real monotonic clock; a sanitizer build accepts
            // the preloaded library ahead of its runtime.
            return VerificaNelFiglio("tst_CambioGiorno", "mezzanotteReale",
                                     {{"LD_PRELOAD", libreria},
                                      {"FAKETIME", "@2025-03-29 23:59:35"},
                                      {"TZ", "Europe/Rome"},
                                      {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                                      {"ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") +
                                                           ":verify_asan_link_order=0"}});
        }
        Sera s{QDateTime()};
        QCOMPARE(s.oggi, QDate(2025, 3, 29));
        QCOMPARE(s.f.panHPData->text(), QString("sabato 29 marzo 2025"));
        QCOMPARE(s.Avvisi().value(0), QString("Movimenti da saldare oggi|"));
        QVERIFY(QTest::qWaitFor([&] { return s.f.DataAvvisi == s.domani; }, 60000));
        const QDateTime visto = QDateTime::currentDateTime();
        QVERIFY2(visto < QDateTime(s.domani, QTime(0, 0, 3)), qPrintable(visto.toString()));
        QCOMPARE(s.f.panHPData->text(), QString("domenica 30 marzo 2025"));
        QCOMPARE(s.f.lblDay->text(), QString("Dom 30 mar 2025"));
        const QStringList avvisi{"Agenda oggi|",
                                 "30-03-25|Dentista",
                                 "Movimenti da saldare oggi|",
                                 "30-03-25|Entrata EUR 20,00 Banca",
                                 "Movimenti non saldati negli ultimi 7 giorni|",
                                 "29-03-25|Entrata EUR 10,00 Banca"};
        QCOMPARE(s.Avvisi(), avvisi);
        s.f.ModalitaMain(ModoPrincipale::Registro, false);
        s.f.ModalitaMain(ModoPrincipale::PaginaIniziale, false);
        QCOMPARE(s.f.panHPData->text(), QString("domenica 30 marzo 2025"));
        QCOMPARE(s.Avvisi(), avvisi);
    }

    // The alerts moved to another day by the user stay on it over midnight;
    // the rest of the page goes on.
    void giornoScelto() {
        Sera s(QDateTime(QDate(2025, 3, 29), QTime(23, 59, 59, 700)));
        s.f.UpDown2_DownClick();
        QCOMPARE(s.f.DataAvvisi, QDate(2025, 3, 28));
        s.c().Ora = QDateTime(QDate(2025, 3, 30), QTime(0, 0, 1));
        QVERIFY(QTest::qWaitFor([&] { return s.f.lblDay->text() == "Dom 30 mar 2025"; }, 5000));
        QCOMPARE(s.f.DataAvvisi, QDate(2025, 3, 28));
        QCOMPARE(s.f.panHPData->text(), QString("venerdì 28 marzo 2025"));
        s.f.ModalitaMain(ModoPrincipale::Registro, false);
        s.f.ModalitaMain(ModoPrincipale::PaginaIniziale, false);
        QCOMPARE(s.f.DataAvvisi, QDate(2025, 3, 28));
    }

    // The alerts on a day past the calendar's years (the day after
    // 31-12-2079): the calendar says its range and gives the day back.
    void calendarioOltreGliAnni() {
        Sera s(QDateTime(QDate(2080, 1, 1), QTime(9, 0)));
        Comparse comparse;
        comparse.Quando("frmCalendario", [](QWidget* w) {
            auto* c = static_cast<frmCalendario*>(w);
            QVERIFY(c->lblAnni->isVisible());
            c->cmdOK->click();
        });
        s.f.cmdHPData_Click();
        QCOMPARE(comparse.Rimaste(), 0);
        QCOMPARE(s.f.DataAvvisi, QDate(2080, 1, 1));
        QCOMPARE(s.f.panHPData->text(), QString("lunedì 1 gennaio 2080"));
    }
};

ZOQ_TEST(tst_CambioGiorno)
#include "tst_CambioGiorno.moc"
