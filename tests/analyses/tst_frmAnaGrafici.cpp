// The chart window, its guided chooser and the chart print: enabling rules,
// breakdowns, availability, date checks, the 3D view, point labels, the
// chooser's periods and the print dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "analyses/AperturaGrafici.h"
#include "analyses/Riepilogo.h"
#include "analyses/frmAnaGrafici.h"
#include "analyses/frmAnaGraficiSimple.h"
#include "analyses/frmStampaGrafici.h"
#include "archives/RiorganizzazioneArchivio.h"
#include "platform/chart/VtChart.h"
#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/StatoRegistro.h"
#include "startup/DatiArchivio.h"
#include "startup/Grafici.h"
#include "startup/Griglie.h"
#include "startup/Liste.h"
#include "startup/modUtil.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// EUR (main) and USD at 0.9; "Cassa" in EUR with 1000 to start, "Conto USA"
// in USD; expense categories "Auto" and "Casa", income "Stipendio"; the
// payee "Garage".
struct ArchivioGrafici : ArchivioAperto {
    // Ids read back after the inserts, so the tests never depend on the numbers the database hands
    // out. A zero id passed to Mov stands for "none".
    qint32 cassa = 0, usa = 0, autoId = 0, casa = 0, stipendio = 0, garage = 0;
    // Rows are written with plain SQL and then looked up by name, so each name used below has to
    // be unique within its table. The currency goes in first because the dollar account needs its
    // id.
    ArchivioGrafici() {
        jet::Database& d = db();
        d.Execute(
            "INSERT INTO T_Valute (Desc, Valuta, cambio, Principale) "
            "VALUES ('Dollaro','USD',0.9,0)");
        const QVariant usd = Valore("SELECT ValutaID FROM T_Valute WHERE Valuta='USD'");
        d.Execute(
            "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) "
            "VALUES ('Cassa',0,?,1000,0)",
            {DatiArchivio().IDValutaPrincipale});
        // The dollar account starts from 0, so over all accounts the opening balance is just
        // Cassa's 1000 EUR.
        d.Execute(
            "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) "
            "VALUES ('Conto USA',10,?,0,0)",
            {usd});
        // tpo tells the two kinds of category apart: 1 is an expense, shown with "- " in the
        // window's list, and 0 an income, shown with "+ ".
        d.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Auto', 1)");
        d.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Casa', 1)");
        d.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Stipendio', 0)");
        d.Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Garage')");
        cassa = Valore("SELECT RisorsaID FROM T_Risorse WHERE Desc='Cassa'").toInt();
        usa = Valore("SELECT RisorsaID FROM T_Risorse WHERE Desc='Conto USA'").toInt();
        autoId = Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Auto'").toInt();
        casa = Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Casa'").toInt();
        stipendio = Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Stipendio'").toInt();
        garage = Valore("SELECT SoggettoID FROM T_Soggetti WHERE Desc='Garage'").toInt();
    }
    // Writes one movement from a signed amount: a positive one goes to Ent, a negative one to Usc
    // with its sign dropped. The two legs of a transfer are two calls with the same nonzero
    // giroconto; 0 marks an ordinary movement.
    void Mov(const QDate& giorno, qint32 risorsa, double importo, qint32 gruppo = 0,
             qint32 soggetto = 0, qint32 giroconto = 0, bool saldato = true) {
        // With importo -100 this stores Ent 0 and Usc 100; with 0 both are 0. Missing category or
        // payee becomes NULL and not 0, and an unsettled row has NULL in sal where a settled one
        // has "*".
        db().Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, GruppoID, SoggettoID, Ent, Usc, sal, "
            "Giroconto) VALUES (?,?,?,?,?,?,?,?)",
            {giorno, risorsa, gruppo ? QVariant(gruppo) : QVariant(),
             soggetto ? QVariant(soggetto) : QVariant(), std::max(importo, 0.0),
             std::max(-importo, 0.0), saldato ? QVariant("*") : QVariant(), giroconto});
    }
    // The breakdown's rows of 2006, with an unsettled and a 2005 expense.
    void Ripartizione() {
        // Over all accounts Auto comes to -100 - 50 * 0.9 = -145 EUR, the figure the breakdown
        // tests expect.
        Mov(QDate(2006, 3, 1), cassa, -100, autoId, garage);
        Mov(QDate(2006, 4, 1), usa, -50, autoId, garage);
        Mov(QDate(2006, 5, 1), cassa, -300, casa);
        // Transfer 1 takes 100 EUR from Cassa and brings 110 USD, worth 99 EUR, to the dollar
        // account. It counts when Cassa is shown alone and is left out over all accounts.
        Mov(QDate(2006, 6, 1), cassa, -100, 0, 0, 1);
        Mov(QDate(2006, 6, 1), usa, 110, 0, 0, 1);
        // The two 999 amounts are large on purpose: if the unsettled row or the 2005 one slipped
        // into a total for 2006, the difference could not be missed.
        Mov(QDate(2006, 7, 1), cassa, -999, casa, 0, 0, false);
        Mov(QDate(2005, 7, 1), cassa, -999, casa);
    }
};

// The year has to be set before the window is first asked for, since its two dates are filled from
// that year on opening. Tests that leave the dates alone therefore work on 01-01-2006 to
// 31-12-2006.
frmAnaGrafici& Finestra(short anno = 2006) {
    Mostrato().ImpostaAnno(anno);
    return frmAnaGrafici::Istanza();
}

// findText gives -1 for a text not in the list, which clears the selection instead of failing
// here. Choosing the entry already current emits no change signal, so the window's handler does
// not run again.
void Scegli(QComboBox* c, const QString& testo) { c->setCurrentIndex(c->findText(testo)); }

// Text of the latest message box recorded by the script, for checking a warning after the call
// that raised it.
QString Avviso(Copione& c) { return c.Ultima("MsgBox").Argomenti["testo"].toString(); }

// The columns of the chart's single row: label and value.
QList<QPair<QString, double>> Serie(VtChart* g) {
    // Reading goes through the chart's current row and column, which count from 1, so the call
    // leaves them on the last column read. Used for bars and pies, where each slice is a column of
    // row 1.
    QList<QPair<QString, double>> s;
    g->RigaGrafico(1);
    for (int c = 1; c <= g->NumColonneGrafico(); ++c) {
        g->ColonnaGrafico(c);
        s.append({g->EtichettaColonnaGrafico(), g->DatoGrafico()});
    }
    return s;
}

// The counterpart of Serie for the availability line, whose points are the rows of column 1. An
// empty chart gives an empty list because the loop does not start.
QList<QPair<QString, double>> Punti(VtChart* g) {
    QList<QPair<QString, double>> s;
    g->ColonnaGrafico(1);
    for (int r = 1; r <= g->NumRigheGrafico(); ++r) {
        g->RigaGrafico(r);
        s.append({g->EtichettaRigaGrafico(), g->DatoGrafico()});
    }
    return s;
}

using Valori = QList<QPair<QString, double>>;

}  // namespace

// Each test declares the script first, then the archive, then asks for the window. The window is a
// single shared instance that outlives the test's local objects, and cleanup removes it so that
// the next test or data row starts from the opening state.
class tst_frmAnaGrafici : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, also when a check has failed.
    // Caricata is asked first because Istanza supplies a window when there is none, and indietro
    // ends with the window already gone.
    void cleanup() {
        if (frmAnaGrafici::Caricata()) delete &frmAnaGrafici::Istanza();
    }

    // Uses 2007 instead of the helper's default, so the dates checked below can only come from the
    // year that was set.
    void apertura() {
        Copione c;
        ArchivioGrafici a;
        frmAnaGrafici& f = Finestra(2007);
        QCOMPARE(f.windowTitle(), QString("Grafici"));
        QCOMPARE(f.property("HelpContextID").toInt(), 71);
        QCOMPARE(f.txt_Da->text(), QString("01-01-2007"));
        QCOMPARE(f.txt_A->text(), QString("31-12-2007"));
        QCOMPARE(f.cboTipo->currentText(), QString("Gruppi"));
        QCOMPARE(f.cboRisorsa->itemText(0), QString("<< Tutte >>"));
        // The first category listed is an expense, hence the minus sign before its name;
        // gruppoEntrata picks an income one by its plus sign.
        QCOMPARE(f.cboGruppo->itemText(0), QString("- Auto"));
        QVERIFY(f.optBarre->isChecked() && f.optEntUsc->isChecked() && f.chkLegenda->isChecked());
        QVERIFY(!f.panOpz->isHidden());
        QVERIFY(f.panGrid->isHidden());
        QCOMPARE(f.panGrid->objectName(), QString("panGrf"));
        // The menu's slot opens it.
        RiempiApertureGrafici();
        // The slot is filled by the call above; until then the rest of the program has no way to
        // open the window through it.
        QVERIFY(aperture::frmAnaGrafici.Disponibile());
    }

    // Each row gives a starting choice and the state expected afterwards, with the six controls
    // written as a string of 0 and 1 in the order named beside the column.
    void abilitazione_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("torta");
        QTest::addColumn<QString>("scelta");  // the option selected before
        QTest::addColumn<QString>("attese");  // enabled: EntUsc Ent Usc Barre Torta Gruppo
        QTest::addColumn<QString>("selezionata");
        // A pie cannot mix income and expenses, so "011110" switches that option off and the
        // selection falls back to expenses. The category list is off as well, being of use only
        // for Sottogruppi.
        QTest::newRow("torta su entrate ed uscite") << "Gruppi" << true << "optEntUsc"
                                                    << "011110"
                                                    << "optUsc";
        // Availability needs both directions and is drawn as one line over time, so "100100"
        // leaves just income and expenses together and the bars option; a selection on expenses is
        // moved back.
        QTest::newRow("disponibilità") << "Disponibilità risorse" << false << "optUsc"
                                       << "100100"
                                       << "optEntUsc";
        QTest::newRow("sottogruppi") << "Sottogruppi" << false << "optEnt"
                                     << "111111"
                                     << "optEnt";
        QTest::newRow("barre") << "Soggetti" << false << "optEntUsc"
                               << "111110"
                               << "optEntUsc";
    }
    void abilitazione() {
        QFETCH(QString, tipo);
        QFETCH(bool, torta);
        QFETCH(QString, scelta);
        QFETCH(QString, attese);
        QFETCH(QString, selezionata);
        Copione c;
        ArchivioGrafici a;
        frmAnaGrafici& f = Finestra();
        // Found by object name, so the radio buttons' object names must stay equal to the names
        // written in the data rows.
        f.findChild<QRadioButton*>(scelta)->setChecked(true);
        (torta ? f.optTorta : f.optBarre)->click();
        // In the pie row Gruppi is already the current type and this changes nothing, so the move
        // from optEntUsc to optUsc has to come from the click on the pie option itself.
        Scegli(f.cboTipo, tipo);
        // The order of this list is the order of the digits in attese; changing one means changing
        // the other.
        const QList<QWidget*> w{f.optEntUsc, f.optEnt,   f.optUsc,
                                f.optBarre,  f.optTorta, f.cboGruppo};
        QString abilitate;
        for (QWidget* x : w) abilitate += x->isEnabled() ? '1' : '0';
        QCOMPARE(abilitate, attese);
        QVERIFY(f.findChild<QRadioButton*>(selezionata)->isChecked());
        // The category list is not just disabled for the other types but left without a selection,
        // index -1, and gets one as soon as Sottogruppi is chosen.
        QCOMPARE(f.cboGruppo->currentIndex() >= 0, tipo == "Sottogruppi");
        if (tipo == "Disponibilità risorse") QVERIFY(f.optBarre->isChecked());
    }

    // Under Sottogruppi the category decides the direction: picking an income one selects optEnt,
    // an expense one optUsc, whatever was selected before.
    void gruppoEntrata() {
        Copione c;
        ArchivioGrafici a;
        frmAnaGrafici& f = Finestra();
        Scegli(f.cboTipo, "Sottogruppi");
        Scegli(f.cboGruppo, "+ Stipendio");
        QVERIFY(f.optEnt->isChecked());
        Scegli(f.cboGruppo, "- Casa");
        QVERIFY(f.optUsc->isChecked());
    }

    // Expected series are in order of name, with the rows lacking a name first. The total in the
    // footnote is in the currency of the account shown, or in the main one over all accounts.
    void ripartizione_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("risorsa");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<Valori>("serie");
        QTest::addColumn<QString>("nota");
        const QString periodo = "\r\nDal 01-01-2006 al 31-12-2006";
        // The dollar expense is converted, 50 * 0.9 = 45, so Auto is -145 and the total -145 - 300
        // = -445. Transfer 1 is absent.
        QTest::newRow("gruppi, tutte")
            << "Gruppi"
            << "<< Tutte >>"
            << "Ripartizione delle uscite per Gruppo" + periodo
            << Valori{{"Auto", -145}, {"Casa", -300}} << "Totale EUR = -445,00";
        // On a single account the outgoing leg of the transfer is a real expense. Having no
        // category it gets the "no description" slice: -100 - 100 - 300 = -500.
        QTest::newRow("gruppi, cassa")
            << "Gruppi"
            << "Cassa"
            << "Ripartizione delle uscite per Gruppo" + periodo + " - Risorsa Cassa"
            << Valori{{"< Nessuna desc. >", -100}, {"Auto", -100}, {"Casa", -300}}
            << "Totale EUR = -500,00";
        // The Casa expense carries no payee, so its -300 lands in the slice without a name, while
        // Garage collects 100 EUR and 50 USD as -145.
        QTest::newRow("soggetti, tutte")
            << "Soggetti"
            << "<< Tutte >>"
            << "Ripartizione delle uscite per Soggetto" + periodo
            << Valori{{"< Nessuna desc. >", -300}, {"Garage", -145}} << "Totale EUR = -445,00";
        // An account shown alone keeps its own currency: the amount stays -50 and is not
        // converted. The 110 USD arriving by transfer is income and drops out with optUsc.
        QTest::newRow("dollari") << "Gruppi"
                                 << "Conto USA"
                                 << "Ripartizione delle uscite per Gruppo" + periodo +
                                        " - Risorsa Conto USA"
                                 << Valori{{"Auto", -50}} << "Totale USD = -50,00";
    }
    void ripartizione() {
        QFETCH(QString, tipo);
        QFETCH(QString, risorsa);
        QFETCH(QString, titolo);
        QFETCH(Valori, serie);
        QFETCH(QString, nota);
        Copione c;
        ArchivioGrafici a;
        a.Ripartizione();
        frmAnaGrafici& f = Finestra();
        Scegli(f.cboTipo, tipo);
        Scegli(f.cboRisorsa, risorsa);
        f.optUsc->setChecked(true);
        // The slot is called directly and finishes the computation before returning, so the chart
        // can be read on the next line.
        f.cmdRicalcola_Click();
        QCOMPARE(f.grf->TitoloGrafico(), titolo);
        QCOMPARE(Serie(f.grf), serie);
        QCOMPARE(f.grf->NotaGrafico(), nota);
        QCOMPARE(f.grf->TipoGrafico(), short(1));
        // The grid behind the chart holds the same series from row 1 on, the label in column 1 and
        // the number in column 2.
        for (int r = 1; r <= serie.size(); ++r) {
            QCOMPARE(f.grd->TestoCella(r, 1), serie[r - 1].first);
            QCOMPARE(f.grd->NumeroCella(r, 2), serie[r - 1].second);
        }
        // The chart face, with the settings button as default.
        QVERIFY(f.panOpz->isHidden());
        QVERIFY(!f.panGrid->isHidden());
        QVERIFY(f.cmdImpostazioni->isDefault());
        QVERIFY(f.cmdDati->isEnabled() && f.chkLegenda->isEnabled());
        // The data view and back; a new computation shows the chart again.
        f.cmdDati->click();
        // Export to Excel goes with the data view: it is enabled while the grid shows and disabled
        // again once the chart is back.
        QVERIFY(!f.grd->isHidden() && f.grf->isHidden() && f.cmdToExcel->isEnabled());
        f.cmdRicalcola_Click();
        QVERIFY(f.grd->isHidden() && !f.grf->isHidden() && !f.cmdToExcel->isEnabled());
        QVERIFY(f.cmd2D->isChecked());
    }

    // Every breakdown gives the slices of one GROUP BY by name over the chart
    // view, the statement the window ran before it summed by keys: accounts
    // in two currencies, a transfer whose legs do not balance, rows on the
    // period's first and last day and just outside it, rows without a name,
    // an empty name beside a missing one, a category of only zero rows,
    // names whose order depends on letter case; a year and a period of many
    // years (read by ranges of the table).
    void ripartizioneComeLaVista_data() {
        // Runs over five types, two account choices, three signs and two periods, 60 cases in all.
        // segno 1 keeps income, -1 expenses and 0 both.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("cassa");  // else all accounts
        QTest::addColumn<int>("segno");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        const int tipi[] = {frmAnaGrafici::Gruppi, frmAnaGrafici::Sottogruppi,
                            frmAnaGrafici::Soggetti, frmAnaGrafici::Destinazioni,
                            frmAnaGrafici::Risorse};
        // Both periods start on the same day, so the end date alone is enough to tell their rows
        // apart in the tag.
        for (int tipo : tipi)
            for (bool cassa : {false, true})
                for (int segno : {0, 1, -1})
                    for (const auto& [da, a] : {std::pair{"01-03-2006", "31-12-2006"},
                                                std::pair{"01-03-2006", "28-02-2009"}})
                        QTest::addRow("%d %s %d %s", tipo, cassa ? "cassa" : "tutte", segno, a)
                            << tipo << cassa << segno << QString(da) << QString(a);
    }
    void ripartizioneComeLaVista() {
        QFETCH(int, tipo);
        QFETCH(bool, cassa);
        QFETCH(int, segno);
        QFETCH(QString, da);
        QFETCH(QString, a);
        Copione c;
        ArchivioGrafici x;
        jet::Database& d = x.db();
        // The lowercase initial sets this name against "Auto", to check that letter case weighs on
        // the order just as it does in the view. The doubled quote is SQL's way of writing one
        // apostrophe.
        d.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('auto d''epoca', 1)");
        // A category whose name is an empty string, not NULL; its row of 2007 falls in the long
        // period only.
        d.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('', 1)");
        d.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Zero', 1)");
        const qint32 epoca =
            x.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='auto d''epoca'").toInt();
        const qint32 vuoto = x.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc=''").toInt();
        const qint32 zero = x.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Zero'").toInt();
        d.Execute("INSERT INTO T_Sottogruppi (GruppoID, Desc) VALUES (?, 'Gomme')", {x.autoId});
        d.Execute("INSERT INTO T_Sottogruppi (GruppoID, Desc) VALUES (?, 'bollo')", {x.autoId});
        d.Execute("INSERT INTO T_Destinazioni (Desc) VALUES ('Casa al mare')");
        d.Execute("INSERT INTO T_Soggetti (Desc) VALUES ('benzinaio')");
        const qint32 benzinaio =
            x.Valore("SELECT SoggettoID FROM T_Soggetti WHERE Desc='benzinaio'").toInt();
        x.Ripartizione();
        // First day of both periods; the row after it, on 28 February 2006, is one day too early
        // for either.
        x.Mov(QDate(2006, 3, 1), x.usa, 75.25, x.stipendio, benzinaio);
        x.Mov(QDate(2006, 2, 28), x.cassa, -7, x.autoId);
        // Last day of the short period, followed by a row on 1 January 2007 that only the long one
        // may count.
        x.Mov(QDate(2006, 12, 31), x.usa, -12.5, epoca, benzinaio);
        x.Mov(QDate(2007, 1, 1), x.cassa, -3, x.autoId, x.garage);
        x.Mov(QDate(2007, 5, 1), x.usa, 40, vuoto);
        x.Mov(QDate(2008, 5, 1), x.cassa, 0, zero);
        // 20 EUR leave and 30 USD, worth 27 EUR, arrive. The 7 EUR left over must not show up over
        // all accounts, while Cassa alone must count its -20.
        x.Mov(QDate(2008, 6, 1), x.cassa, -20, 0, 0, 2);
        x.Mov(QDate(2008, 6, 1), x.usa, 30, 0, 0, 2);
        // Last day of the long period; the -1000 on the next day is outside and would stand out in
        // Casa's sum.
        x.Mov(QDate(2009, 2, 28), x.cassa, 99, x.stipendio);
        x.Mov(QDate(2009, 3, 1), x.cassa, -1000, x.casa);
        d.Execute(
            "UPDATE T_Mov SET SottogruppoID = (SELECT SottogruppoID FROM T_Sottogruppi WHERE "
            "Desc = CASE WHEN Ent > 0 THEN 'bollo' ELSE 'Gomme' END) WHERE GruppoID = ?",
            {x.autoId});
        // The table has a single destination, so the subquery needs no condition. The limit of 10
        // leaves smaller expenses and all income without a destination, which gives that breakdown
        // a slice with no name too.
        d.Execute(
            "UPDATE T_Mov SET DestinazioneID = (SELECT DestinazioneID FROM T_Destinazioni) "
            "WHERE Usc > 10");

        frmAnaGrafici& f = Finestra();
        // The type is found by the value stored with the entry and then chosen by its text, so the
        // case does not depend on the wording or position in the list.
        Scegli(f.cboTipo, f.cboTipo->itemText(f.cboTipo->findData(tipo)));
        // Sottogruppi works within one category, and the query below filters on the same one. It
        // has to be chosen after the type, which is what fills in this selection.
        if (tipo == frmAnaGrafici::Sottogruppi) Scegli(f.cboGruppo, "- Auto");
        Scegli(f.cboRisorsa, cassa ? "Cassa" : "<< Tutte >>");
        (segno > 0 ? f.optEnt : segno < 0 ? f.optUsc : f.optEntUsc)->setChecked(true);
        f.txt_Da->setText(da);
        f.txt_A->setText(a);
        f.cmdRicalcola_Click();

        // Indexed by the value of the window's type, so the column names must follow the numbering
        // of that enumeration. The first two entries are placeholders for values this test does
        // not use.
        const char* voci[] = {"",       "", "Gruppo", "Sottogruppo", "Soggetto", "Destinazione",
                              "Risorsa"};
        // One account is summed in its own currency, all accounts together in the main one.
        const QString importo = cassa ? "Valore" : "ValoreCambiato";
        // The account filter replaces the transfer filter: a single account keeps its transfer
        // legs, all accounts drop the transfers altogether.
        QString sql = "SELECT Voce, sum(Importo) FROM (SELECT *, " + importo + " AS Importo, " +
                      voci[tipo] + " AS Voce FROM Q_Grafici_Step1 WHERE " +
                      (cassa ? "RisorsaID = ?" : "Giroconto = 0") + " AND Dta BETWEEN ? AND ?";
        QVariantList valori;
        // The account is bound first because its placeholder comes before the two dates; over all
        // accounts that placeholder does not exist.
        if (cassa) valori << x.cassa;
        valori << DataDaTesto(da) << DataDaTesto(a);
        if (tipo == frmAnaGrafici::Sottogruppi)
            sql += " AND GruppoID = " + QString::number(x.autoId);
        // The sign is tested on each row before summing, not on the total. The zero row of "Zero"
        // therefore yields a slice of 0 with both directions and none with either sign.
        if (segno) sql += " AND Importo " + QString(segno > 0 ? "> 0" : "< 0");
        jet::RecordsetPtr rs =
            d.OpenRecordset(sql + ") GROUP BY Voce ORDER BY Voce", jet::dbOpenSnapshot, valori);
        // A list and not a map, because an empty name and a NULL one are separate groups that end
        // up with the same label, and because the order is compared as well.
        Valori attese;
        for (; !rs->Eof(); rs->MoveNext()) {
            QString voce = rs->Fields(0).Value().toString();
            attese.append(
                {voce.isEmpty() ? "< Nessuna desc. >" : voce, rs->Fields(1).Value().toDouble()});
        }
        rs->Close();
        const Valori serie = Serie(f.grf);
        // Comparing the sizes first ends the test on a mismatch, so the loop cannot index past the
        // end of the expected list.
        QCOMPARE(serie.size(), attese.size());
        for (int i = 0; i < serie.size(); ++i) {
            QCOMPARE(serie[i].first, attese[i].first);
            // A small tolerance is needed because two sums of the same amounts, added in a
            // different order, can differ in the last binary digits.
            QVERIFY2(std::abs(serie[i].second - attese[i].second) < 1e-9,
                     qPrintable(QString("%1: %2 invece di %3")
                                    .arg(serie[i].first)
                                    .arg(serie[i].second)
                                    .arg(attese[i].second)));
        }
    }

    // The chart fills its panel, and the data view takes the chart's place
    // whole: no empty band above it.
    void datiAlPostoDelGrafico() {
        Copione c;
        ArchivioGrafici a;
        a.Ripartizione();
        frmAnaGrafici& f = Finestra();
        // The window must really be shown and its events processed, otherwise the layouts have not
        // yet given the widgets their final size.
        f.show();
        f.optUsc->setChecked(true);
        f.cmdRicalcola_Click();
        QCoreApplication::processEvents();
        // Taken before switching view, and mapped to the window's coordinates so that chart and
        // grid can be compared whatever widget each sits in.
        const QRect grafico = QRect(f.grf->mapTo(&f, QPoint()), f.grf->size());
        QCOMPARE(grafico.height(), f.panGrid->height());
        f.cmdDati->click();
        QCoreApplication::processEvents();
        const QRect dati = QRect(f.grd->mapTo(&f, QPoint()), f.grd->size());
        // The grid may be larger than the chart was but never smaller: it must start no lower, end
        // no higher and be at least as wide.
        QVERIFY2(dati.top() <= grafico.top() && dati.bottom() >= grafico.bottom() &&
                     dati.width() >= grafico.width(),
                 qPrintable(QString("grafico %1,%2 %3x%4, dati %5,%6 %7x%8")
                                .arg(grafico.x())
                                .arg(grafico.y())
                                .arg(grafico.width())
                                .arg(grafico.height())
                                .arg(dati.x())
                                .arg(dati.y())
                                .arg(dati.width())
                                .arg(dati.height())));
        f.hide();
    }

    // The data view shows each amount as the summaries do: the archive's
    // decimals and thousands points, the same figure for the same category
    // and period (a converted dollar amount has more decimals than two).
    void datiComeRiepiloghi() {
        Copione c;
        ArchivioGrafici a;
        a.Mov(QDate(2006, 3, 1), a.cassa, -100, a.autoId);
        // Gives Auto a sum with three decimals, -100 - 46.332 = -146.332, to be shown as -146,33.
        a.Mov(QDate(2006, 4, 1), a.usa, -51.48, a.autoId);  // -46,332 EUR
        a.Mov(QDate(2006, 5, 1), a.cassa, -7100, a.casa);
        a.Mov(QDate(2006, 5, 2), a.cassa, 7200, a.stipendio);
        frmAnaGrafici& f = Finestra();
        Scegli(f.cboTipo, "Gruppi");
        Scegli(f.cboRisorsa, "<< Tutte >>");
        f.optEntUsc->setChecked(true);
        f.cmdRicalcola_Click();
        f.cmdDati->click();
        QMap<QString, QString> dati;
        // The grid is read down to the first empty label, so no count of slices is needed; a blank
        // name in the middle would end the reading early.
        for (int r = 1; !f.grd->TestoCella(r, 1).isEmpty(); ++r)
            dati[f.grd->TestoCella(r, 1)] = f.grd->TestoCella(r, 2);
        QCOMPARE(dati, (QMap<QString, QString>{
                           {"Auto", "-146,33"}, {"Casa", "-7.100,00"}, {"Stipendio", "7.200,00"}}));

        // The same breakdown is asked of the summaries: by category, with the calendar year 2006
        // as the first period and the other two left at their defaults.
        riepilogo::Criteri cr;
        cr.tipo = *riepilogo::TipoDaVoce("Gruppo");
        riepilogo::Periodo anno;
        anno.usato = true;
        anno.dal = QDate(2006, 1, 1);
        anno.al = QDate(2006, 12, 31);
        cr.periodi = {anno, {}, {}};
        const riepilogo::Tabella t = riepilogo::Calcola(cr, {}, [] {});
        // Equal counts come first, so that an extra category in the grid cannot go unnoticed: the
        // loop below only visits those of the summary.
        QCOMPARE(int(t.voci.size()), dati.size());
        // value() returns an empty string for a label the grid lacks, so a category named
        // differently in the two places fails as well.
        for (const riepilogo::Voce& v : t.voci)
            QCOMPARE(FormattaNumero(v.importi[0][0]), dati.value(v.etichetta));
    }

    // Cassa goes 1000, 900, 700, 750, 650. As the period starts on the 15th, the expense of 5
    // January only lowers the opening balance to 900 and draws no point.
    void disponibilita() {
        Copione c;
        ArchivioGrafici a;
        a.Mov(QDate(2006, 1, 5), a.cassa, -100, a.autoId);
        a.Mov(QDate(2006, 1, 20), a.cassa, -200, a.casa);
        a.Mov(QDate(2006, 1, 25), a.cassa, 50, a.stipendio);
        a.Mov(QDate(2006, 1, 28), a.cassa, -100, 0, 0, 7);
        // 100 / 0.9 dollars are worth exactly the 100 EUR leaving Cassa, so over all accounts the
        // transfer does not move the balance.
        a.Mov(QDate(2006, 1, 28), a.usa, 100 / 0.9, 0, 0, 7);  // balanced in EUR
        // Run once the rows are in place and before the window computes, and again after the
        // UPDATE further down.
        RiorganizzaArchivio(false);
        frmAnaGrafici& f = Finestra();
        Scegli(f.cboTipo, "Disponibilità risorse");
        Scegli(f.cboRisorsa, "Cassa");
        f.txt_Da->setText("15-01-2006");
        f.txt_A->setText("31-01-2006");
        f.cmdRicalcola_Click();
        QCOMPARE(f.grf->TitoloGrafico(),
                 QString("Disponibilità risorsa Cassa dal 15-01-2006 al 31-01-2006"));
        // Each point is labelled with the category and the day, or "Giroconto" for a transfer leg,
        // and carries the balance after that movement: 900 - 200 = 700, then 750, then 650.
        QCOMPARE(Punti(f.grf), (Valori{{"Casa 20/01/2006", 700},
                                       {"Stipendio 25/01/2006", 750},
                                       {"Giroconto 28/01/2006", 650}}));
        // The maximum is the opening balance, 900, although no point has that value: the
        // footnote's minimum and maximum include the start.
        QCOMPARE(f.grf->NotaGrafico(),
                 QString("Disponibilità EUR   iniz. 900,00  min 650,00  max 900,00  fin. 650,00"));
        QVERIFY(!f.cmdDati->isEnabled() && !f.chkLegenda->isEnabled());
        QVERIFY(f.grf->AreaTracciato().Axis(0).AxisScale.Hide);
        QVERIFY(f.Progress->isHidden());

        // All accounts: the balanced transfer draws nothing.
        Scegli(f.cboRisorsa, "<< Tutte >>");
        f.cmdRicalcola_Click();
        QCOMPARE(f.grf->NumRigheGrafico(), 2);
        // One leaving a difference draws its point, the first one here.
        a.db().Execute("UPDATE T_Mov SET Ent = 110 WHERE Giroconto = 7 AND Ent > 0");
        RiorganizzaArchivio(false);
        // Leaves the transfer as the only movement in the period; the earlier ones are folded into
        // the opening 750.
        f.txt_Da->setText("26-01-2006");
        f.cmdRicalcola_Click();
        QCOMPARE(Punti(f.grf), (Valori{{"Scompenso giroconto 28/01/2006", 749}}));
        QCOMPARE(f.grf->NotaGrafico(),
                 QString("Disponibilità EUR   iniz. 750,00  min 749,00  max 750,00  fin. 749,00"));
        // Nothing in the period: zeros and the balance as final value.
        f.txt_Da->setText("29-01-2006");
        f.cmdRicalcola_Click();
        QCOMPARE(f.grf->NumRigheGrafico(), 0);
        QCOMPARE(f.grf->NotaGrafico(),
                 QString("Disponibilità EUR   iniz. 0,00  min 0,00  max 0,00  fin. 749,00"));
    }

    // A period over several years is read a year at a time: the rows of
    // each year's last day, at any time of it, and the years' order kept.
    void disponibilitaSuPiuAnni() {
        Copione c;
        ArchivioGrafici a;
        a.Mov(QDate(2005, 12, 20), a.cassa, -100, a.autoId);
        // Written by hand because Mov takes a date without a time. At 18:00 on the year's last day
        // the row would be lost if the reading stopped at midnight, when that day begins.
        a.db().Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, GruppoID, Ent, Usc, sal, Giroconto) "
            "VALUES (?,?,?,0,50,'*',0)",
            {QDateTime(QDate(2005, 12, 31), QTime(18, 0), Qt::UTC), a.cassa, a.casa});
        // Entered after the 18:00 row but dated at the start of the day, so for Cassa the transfer
        // must come first, 800 and then 750. Over all accounts it balances and draws nothing.
        a.Mov(QDate(2005, 12, 31), a.cassa, -100, 0, 0, 8);
        a.Mov(QDate(2005, 12, 31), a.usa, 100 / 0.9, 0, 0, 8);
        a.Mov(QDate(2006, 1, 1), a.cassa, 200, a.stipendio);
        a.Mov(QDate(2007, 1, 5), a.cassa, -10, a.autoId);
        RiorganizzaArchivio(false);
        frmAnaGrafici& f = Finestra();
        Scegli(f.cboTipo, "Disponibilità risorse");
        f.txt_Da->setText("15-12-2005");
        f.txt_A->setText("10-01-2007");
        Scegli(f.cboRisorsa, "<< Tutte >>");
        f.cmdRicalcola_Click();
        // 1000 - 100 = 900, - 50 = 850, + 200 = 1050, - 10 = 1040, with the transfer skipped.
        QCOMPARE(Punti(f.grf), (Valori{{"Auto 20/12/2005", 900},
                                       {"Casa 31/12/2005", 850},
                                       {"Stipendio 01/01/2006", 1050},
                                       {"Auto 05/01/2007", 1040}}));
        Scegli(f.cboRisorsa, "Cassa");
        f.cmdRicalcola_Click();
        // Here the transfer's 100 counts, so the values from 31 December on are 100 lower than
        // over all accounts.
        QCOMPARE(Punti(f.grf), (Valori{{"Auto 20/12/2005", 900},
                                       {"Giroconto 31/12/2005", 800},
                                       {"Casa 31/12/2005", 750},
                                       {"Stipendio 01/01/2006", 950},
                                       {"Auto 05/01/2007", 940}}));
        QCOMPARE(
            f.grf->NotaGrafico(),
            QString("Disponibilità EUR   iniz. 1.000,00  min 750,00  max 1.000,00  fin. 940,00"));
    }

    // More rows than the screen has pixel columns: at most a point for each
    // pixel, each its run's balance farthest from 0 (a spike among them),
    // the footnote's figures over every row; a period of more than a year,
    // read in the table's order, draws the same points as the year alone.
    void disponibilitaOltreLoSchermo() {
        Copione c;
        ArchivioGrafici a;
        // 44,000 rows of 2006 (over all accounts most MovIDs of the table,
        // for Cassa a part): pairs of rows share a day, every 25th pair a
        // transfer from Cassa to Conto USA (one in three leaving a
        // difference), every 11th row unsettled; a spike in June.
        a.db().Execute(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 43999) "
            "INSERT INTO T_Mov (dtA, RisorsaID, GruppoID, Ent, Usc, sal, Giroconto) SELECT "
            "? + (i / 2) % 365 + (i % 4) * 0.1, CASE WHEN i % 50 = 49 THEN ? ELSE ? END, "
            "CASE WHEN i % 50 >= 48 THEN NULL ELSE ? END, "
            "CASE WHEN i % 50 = 49 THEN 10 + (i / 50) % 3 WHEN i % 3 = 0 THEN 7.5 ELSE 0 END, "
            "CASE WHEN i % 50 = 48 THEN 9 WHEN i % 50 = 49 OR i % 3 = 0 THEN 0 ELSE 2.25 END, "
            "CASE WHEN i % 11 = 5 THEN NULL ELSE '*' END, "
            "CASE WHEN i % 50 >= 48 THEN 1 + i / 50 ELSE 0 END FROM n",
            {jet::SerialeDaData(QDate(2006, 1, 1)), a.usa, a.cassa, a.autoId});
        // A million in and out again a day later. With over a hundred rows a day, a chart that
        // merely took a row at intervals could step over it.
        a.Mov(QDate(2006, 6, 15), a.cassa, 1000000, a.stipendio);
        a.Mov(QDate(2006, 6, 16), a.cassa, -1000000, a.casa);
        RiorganizzaArchivio(false);
        // The limit is the widest screen in physical pixels, its logical width times the scale
        // factor, rounded up.
        qint32 pixel = 0;
        for (const QScreen* s : QGuiApplication::screens())
            pixel = std::max(pixel, qint32(std::ceil(s->geometry().width() * s->devicePixelRatio())));
        frmAnaGrafici& f = Finestra();
        Scegli(f.cboTipo, "Disponibilità risorse");
        for (const char* risorsa : {"Cassa", "<< Tutte >>"}) {
            Scegli(f.cboRisorsa, risorsa);
            f.txt_Da->setText("01-01-2006");
            f.txt_A->setText("31-12-2006");
            f.cmdRicalcola_Click();
            const Valori anno = Punti(f.grf);
            const QString nota = f.grf->NotaGrafico();
            // The lower bound matters as much as the upper: a chart thinned to less than half the
            // available pixels would lose detail for nothing.
            QVERIFY2(anno.size() <= pixel && anno.size() > pixel / 2,
                     qPrintable(QString::number(anno.size())));
            // 2007 has no movements, so only the way of reading changes with the longer period;
            // points and footnote must stay the same.
            f.txt_A->setText("31-12-2007");
            f.cmdRicalcola_Click();
            QCOMPARE(Punti(f.grf), anno);
            QCOMPARE(f.grf->NotaGrafico(), nota);
        }
        // Cassa's figures as SQL runs the balance over the rows in order.
        Scegli(f.cboRisorsa, "Cassa");
        f.cmdRicalcola_Click();
        // The running sum starts from Cassa's 1000. MovID closes the sort, so that no two rows tie
        // and each gets a balance of its own.
        const QString saldi =
            "SELECT 1000 + sum(Ent - Usc) OVER (ORDER BY dtA, Giroconto, MovID) AS s FROM T_Mov "
            "WHERE sal = '*' AND RisorsaID = " + QString::number(a.cassa);
        const double massimo = a.Valore("SELECT max(s) FROM (" + saldi + ")").toDouble();
        // The opening 1000 takes part in the minimum, as in the footnote, in case no later balance
        // falls below it. The maximum needs no such care, the spike being far above.
        const double minimo = std::min(1000.0, a.Valore("SELECT min(s) FROM (" + saldi + ")").toDouble());
        QVERIFY(f.grf->NotaGrafico().contains("min " + FormattaNumero(minimo) + "  max " +
                                              FormattaNumero(massimo)));
        bool picco = false;
        // Among the points drawn there must be one with the highest balance, within half a cent,
        // and dated in June 2006, which proves the thinning kept the spike.
        for (const auto& [etichetta, valore] : Punti(f.grf))
            picco = picco || (std::abs(valore - massimo) < 0.005 && etichetta.endsWith("/06/2006"));
        QVERIFY(picco);
    }

    // The final date is set to 31-01-2007 in the test, so 01-02-2007 is a valid date that comes
    // one day after it.
    void dateNonValide_data() {
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("non una data") << "abc"
                                      << "Date non corrette!";
        QTest::newRow("invertite")
            << "01-02-2007"
            << "La data di inizio non deve essere maggiore della data finale!";
    }
    void dateNonValide() {
        QFETCH(QString, da);
        QFETCH(QString, messaggio);
        Copione c;
        ArchivioGrafici a;
        a.Ripartizione();
        frmAnaGrafici& f = Finestra();
        // A good computation first, so that there is a chart on display which the refused one must
        // leave untouched.
        f.cmdRicalcola_Click();
        const int disegni = f.grf->NumeroDisegni();
        f.txt_Da->setText(da);
        f.txt_A->setText("31-01-2007");
        // The answer has to be in the script before the click, since the message box is raised
        // while the click is still being handled.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRicalcola_Click();
        QCOMPARE(Avviso(c), messaggio);
        // The start date is left selected, ready to be typed over, in both cases.
        QCOMPARE(f.txt_Da->selectedText(), da);
        // The drawing count shows that nothing was redrawn, and the two columns are still Auto and
        // Casa from the first computation.
        QCOMPARE(f.grf->NumeroDisegni(), disegni);
        QCOMPARE(f.grf->NumColonneGrafico(), 2);
    }

    // Each row presses one button more often than needed, to check that the angle stops at its
    // limit. The other angle must keep its starting value, elevation 30 or rotation 36.
    void vista3D_data() {
        QTest::addColumn<bool>("torta");
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<int>("volte");
        QTest::addColumn<double>("elevazione");
        QTest::addColumn<double>("rotazione");
        QTest::newRow("su fino a 90") << false << "cmdUp" << 8 << 90.0 << 36.0;
        QTest::newRow("giù fino a 0") << true << "cmdDown" << 4 << 0.0 << 36.0;
        QTest::newRow("destra fino a 360") << false << "cmdRight" << 20 << 30.0 << 360.0;
        QTest::newRow("sinistra fino a 0") << false << "cmdLeft" << 3 << 30.0 << 0.0;
    }
    void vista3D() {
        QFETCH(bool, torta);
        QFETCH(QString, pulsante);
        QFETCH(int, volte);
        QFETCH(double, elevazione);
        QFETCH(double, rotazione);
        Copione c;
        ArchivioGrafici a;
        a.Ripartizione();
        frmAnaGrafici& f = Finestra();
        // isVisible is true only when the window itself is on screen, so the checks on the arrow
        // buttons need it shown.
        f.show();
        f.optUsc->setChecked(true);
        (torta ? f.optTorta : f.optBarre)->click();
        f.cmdRicalcola_Click();
        // A computation starts a pie in 3D, bars in 2D.
        QCOMPARE(f.grf->TipoGrafico(), short(torta ? 13 : 1));
        QCOMPARE(f.cmd3D->isChecked(), torta);
        // For a pie this button is already checked, and the click must leave it in 3D.
        f.cmd3D->click();
        QCOMPARE(f.grf->TipoGrafico(), short(torta ? 13 : 0));
        QVERIFY(f.cmdUp->isVisible() && f.cmdDown->isVisible());
        // Turning left and right is offered for bars only; a pie can just be tilted.
        QCOMPARE(f.cmdLeft->isVisible(), !torta);
        QCOMPARE(f.cmdRight->isVisible(), !torta);
        auto* b = f.findChild<QPushButton*>(pulsante);
        // The four arrows share one slot, which is given the button pressed and tells from it what
        // to change.
        for (int i = 0; i < volte; ++i) f.cmdRuota_Click(b);
        QCOMPARE(f.grf->AreaTracciato().View3d.Elevation, elevazione);
        QCOMPARE(f.grf->AreaTracciato().View3d.Rotation, rotazione);
        f.cmd2D->click();
        QCOMPARE(f.grf->TipoGrafico(), short(torta ? 14 : 1));
        QVERIFY(f.cmdUp->isHidden());
        f.hide();
    }

    // componenti is the value the chart holds for a point whose label is showing; it differs
    // between bars, pie and availability, and is 0 for a point with no label.
    void etichette_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("torta");
        QTest::addColumn<int>("componenti");
        QTest::newRow("barre") << "Gruppi" << false << 5;
        QTest::newRow("torta") << "Gruppi" << true << 7;
        QTest::newRow("disponibilità") << "Disponibilità risorse" << false << 9;
    }
    void etichette() {
        QFETCH(QString, tipo);
        QFETCH(bool, torta);
        QFETCH(int, componenti);
        Copione c;
        ArchivioGrafici a;
        a.Ripartizione();
        RiorganizzaArchivio(false);
        frmAnaGrafici& f = Finestra();
        Scegli(f.cboTipo, tipo);
        f.optUsc->setChecked(true);
        (torta ? f.optTorta : f.optBarre)->click();
        f.cmdRicalcola_Click();
        // Bars and pies have their points on row 1, availability on column 1.
        const bool disp = tipo != "Gruppi";
        // Two different points of the same chart. Bars and pies have a series for each slice, so
        // the second is point 1 of series 2; availability has one series, so it is point 2 of
        // series 1.
        const int s1 = disp ? 1 : 1, p1 = 1, s2 = disp ? 1 : 2, p2 = disp ? 2 : 1;
        // Emitting the chart's own signal takes the place of a mouse click on the point.
        emit f.grf->PointSelected(s1, p1);
        QCOMPARE(f.grf->EtichettaDatoPunto(s1, p1).Componenti, componenti);
        emit f.grf->PointSelected(s2, p2);
        // One label at a time: selecting the second point must clear the first before its own
        // appears.
        QCOMPARE(f.grf->EtichettaDatoPunto(s1, p1).Componenti, 0);
        QCOMPARE(f.grf->EtichettaDatoPunto(s2, p2).Componenti, componenti);
        QCOMPARE(UltimaEtichettaPunto(f.grf).serie, s2);
        QCOMPARE(UltimaEtichettaPunto(f.grf).punto, p2);
        // The print hides it first; without a printer nothing more happens.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdStampa_Click();
        QCOMPARE(f.grf->EtichettaDatoPunto(s2, p2).Componenti, 0);
        // Series count from 1, so 0 means that no label is remembered and the next selection has
        // none to clear.
        QCOMPARE(UltimaEtichettaPunto(f.grf).serie, 0);
    }

    // The start date is today's with the month moved back and the day kept, any excess running
    // into the next month: 31 February becomes 3 March in 2023 and 2 March in leap year 2024.
    // QDate::addMonths would stop at the end of February. The January rows check whole years,
    // where the month count goes below 1.
    void scelteGuidate_data() {
        QTest::addColumn<QDate>("oggi");
        QTest::addColumn<QString>("mesi");
        QTest::addColumn<QString>("da");
        QTest::newRow("31 marzo, 1 mese") << QDate(2023, 3, 31) << "1"
                                          << "03-03-2023";
        QTest::newRow("31 marzo bisestile") << QDate(2024, 3, 31) << "1"
                                            << "02-03-2024";
        QTest::newRow("gennaio, 36 mesi") << QDate(2024, 1, 15) << "36"
                                          << "15-01-2021";
        QTest::newRow("gennaio, 12 mesi") << QDate(2024, 1, 15) << "12"
                                          << "15-01-2023";
    }
    void scelteGuidate() {
        QFETCH(QDate, oggi);
        QFETCH(QString, mesi);
        QFETCH(QString, da);
        Copione c;
        // The script's clock has to be set before the chooser opens, because its periods are
        // counted back from this day.
        c.Ora = QDateTime(oggi, QTime(10, 0));
        ArchivioGrafici a;
        frmAnaGrafici& f = Finestra();
        // The chooser holds cmdSimple_click until it is closed, so the choice is queued beforehand
        // and runs once the dialog is waiting for events. The captured locals are still alive
        // then, as the call has not returned.
        QTimer::singleShot(0, [&] {
            frmAnaGraficiSimple* s = frmAnaGraficiSimple::Corrente();
            QVERIFY(s);
            QCOMPARE(s->windowTitle(), QString(" Zumbo"));
            QVERIFY(s->lblDesc->text().endsWith(" " + oggi.toString("dd/MM/yyyy")));
            Scegli(s->cboMesi, mesi);
            s->cmdScelta[0]->click();
        });
        f.cmdSimple_click();
        // Read from the class and not from an object, since the dialog is finished by the time the
        // slot returns.
        QVERIFY(frmAnaGraficiSimple::Confermato);
        QCOMPARE(f.txt_Da->text(), da);
        QCOMPARE(f.txt_A->text(), oggi.toString("dd-MM-yyyy"));
        // The first choice stands for expenses by category.
        QCOMPARE(f.cboTipo->currentText(), QString("Gruppi"));
        QVERIFY(f.optUsc->isChecked());
        // The preset was computed.
        QVERIFY(f.grf->TitoloGrafico().startsWith("Ripartizione delle uscite per Gruppo"));
        QVERIFY(!f.panGrid->isHidden());
    }

    void tuttiIMovimenti() {
        Copione c;
        ArchivioGrafici a;
        frmAnaGrafici& f = Finestra();
        // Opens the chooser and presses the button with the given index. The inner function copies
        // i, and the choice is queued before the blocking call as in scelteGuidate.
        const auto scegli = [&](int i) {
            QTimer::singleShot(0, [i] { frmAnaGraficiSimple::Corrente()->cmdScelta[i]->click(); });
            f.cmdSimple_click();
        };
        // With no movements there is no first or last day to take, so a fixed wide period is used.
        scegli(2);
        QCOMPARE(f.txt_Da->text(), QString("01-01-1980"));
        QCOMPARE(f.txt_A->text(), QString("31-12-2079"));
        QCOMPARE(f.cboTipo->currentText(), QString("Disponibilità risorse"));
        QVERIFY(f.optEntUsc->isChecked());
        // The same choice is made again on the same window, now that there are rows to take the
        // dates from.
        a.Ripartizione();
        scegli(2);
        // First and last day of the settled movements: the unsettled one of 1 July 2006 is later
        // but does not extend the period.
        QCOMPARE(f.txt_Da->text(), QString("01-07-2005"));
        QCOMPARE(f.txt_A->text(), QString("01-06-2006"));
        scegli(4);
        QCOMPARE(f.cboTipo->currentText(), QString("Destinazioni"));
        QVERIFY(f.optUsc->isChecked());
    }

    // Leaving the chooser without a choice, when it was opened through Zumbo, must take the chart
    // window away as well.
    void indietro() {
        Copione c;
        ArchivioGrafici a;
        frmAnaGrafici& f = Finestra();
        f.optEnt->setChecked(true);
        QTimer::singleShot(0, [] { frmAnaGraficiSimple::Corrente()->cmdEsci->click(); });
        // A QPointer turns null when its object is destroyed, so it can still be asked after the
        // window may have gone; f itself must not be used past that point.
        QPointer<frmAnaGrafici> p = &f;
        f.Zumbo();
        QVERIFY(!frmAnaGraficiSimple::Confermato);
        // A window closed with deleteLater is destroyed only when the event loop handles the
        // request. No loop is running here, so the pending deletions are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(p.isNull() || p->isHidden());
        // The window must also count as not loaded, so that the next request opens a new one and
        // cleanup has nothing to delete.
        QVERIFY(!frmAnaGrafici::Caricata());
    }
};

ZOQ_TEST(tst_frmAnaGrafici)
#include "tst_frmAnaGrafici.moc"
