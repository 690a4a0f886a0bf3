// The statistics monitor: opening, the worked example, value classes,
// sub-categories, transfers and currencies, keys, messages, the percentage
// columns, the date boxes and keys, the busy guard, print and export, and
// the window's slot.
#include <QRadioButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QGuiApplication>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include "analyses/AperturaBudget.h"
#include "analyses/Statistiche.h"
#include "analyses/frmAnaMonitorStat.h"
#include "platform/grid/F1Book.h"
#include "platform/help/cHtmlHelp.h"
#include "register/Aperture.h"
#include "register/StatoRegistro.h"
#include "startup/CasellaData.h"
#include "startup/Liste.h"
#include "startup/frmStampaGrid.h"
#include "startup/modIni.h"
#include "tests/analyses/Statistiche.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Returns the text of the latest message box only, so an earlier one goes unseen here; the tests
// pair it with Conta("MsgBox") to prove how many messages appeared in all.
QString Testo(Copione& c) { return c.Ultima("MsgBox").Argomenti["testo"].toString(); }

// The shown year must be set before Istanza() is reached, because a window that opens takes its
// period from it: 2024 gives 01-01-2024 to 31-12-2024. Tests that add rows before opening do so
// ahead of this call, and those that need other dates write them into the boxes afterwards.
frmAnaMonitorStat& Finestra(short anno = 2024) {
    Mostrato().ImpostaAnno(anno);
    return frmAnaMonitorStat::Istanza();
}

// Presses a ribbon button and runs the table.
void Elabora(frmAnaMonitorStat& f, int raggruppamento, qint32 risorsa = 0) {
    // The seven buttons share one array whose index is the grouping value of namespace
    // statistiche, so a grouping constant picks its button directly.
    f.cmdRag[raggruppamento]->setChecked(true);
    // An id of 0 stands for the "<< Tutte >>" entry, all accounts. The date boxes are left alone,
    // so a period typed by the test stays in force for the run.
    SelezionaID(f.cboRisorsa, risorsa);
    // The slot is called directly and returns when the run is over, so the caller can read the
    // grid on the next line without waiting for events.
    f.cmdRicalcola_Click();
}

// Column 1 of the data rows, down to the last row.
QStringList Etichette(F1Book* g) {
    QStringList e;
    // Rows 1 and 2 are the headings, so data starts at row 3. When the table is empty UltimaRiga()
    // is 2 and the list comes back empty; otherwise its last entry is the label of the total row.
    for (int r = 3; r <= g->UltimaRiga(); ++r) e << g->TestoCella(r, 1);
    return e;
}

// The shown row whose label is etichetta.
QStringList Riga(F1Book* g, const QString& etichetta) {
    // The label must match exactly, including the three leading spaces of a sub-category. List
    // positions are one less than grid columns: [5] is column 6, the number of expense movements,
    // and [9] is column 10, the number behind the balance.
    for (int r = 3; r <= g->UltimaRiga(); ++r)
        if (g->TestoCella(r, 1) == etichetta) return RigaMostrata(g, r);
    // An unknown label gives an empty list. Comparing the whole list then fails with a readable
    // message, while indexing it does not, so the tests usually check Etichette() before they take
    // a single cell.
    return {};
}

const grid::Formato& FmtMonitor(F1Book* g, int r, int c) { return g->Foglio().formatoCella(r, c); }

bool PercentualiNascoste(F1Book* g) {
    // Columns 3 and 5 hold the income shares (of movements and of amount), 7 and 9 the expense
    // shares. A hidden column is one of width 0; its cells keep their text, which is why
    // RigaMostrata still returns the percentages while they are hidden.
    for (int c : {3, 5, 7, 9})
        if (g->LarghezzaColonna(c) != 0) return false;
    return true;
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a matching _data slot exists. The
// window tests build their objects in a fixed order: the Copione that records and answers
// messages, the archive with its sample rows, then the window, which reads the archive as it
// opens.
class tst_frmAnaMonitorStat : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // Runs after every test and every data row, also when a failed QVERIFY or QCOMPARE has
        // left the test early, so the next one opens a fresh window with its own dates and
        // choices. Caricata() is asked first so that Istanza() is called only for a window that is
        // there.
        if (frmAnaMonitorStat::Caricata()) delete &frmAnaMonitorStat::Istanza();
    }

    // Opening computes nothing: the heading rows, the year's dates, all
    // accounts, "Gruppo" pressed, the percentage columns hidden.
    void apertura() {
        Copione c;
        ArchivioStatistiche a;
        frmAnaMonitorStat& f = Finestra(2024);
        QCOMPARE(f.objectName(), QString("frmAnaMonitorStat"));
        QCOMPARE(f.windowTitle(), QString("Monitor Statistiche"));
        QCOMPARE(f.property("HelpContextID").toInt(), 72);
        QCOMPARE(f.txt_Da->text(), QString("01-01-2024"));
        QCOMPARE(f.txt_A->text(), QString("31-12-2024"));
        QCOMPARE(f.cboRisorsa->currentText(), QString("<< Tutte >>"));
        // Three entries: all accounts plus the two of the sample archive, Cassa and Dollari.
        QCOMPARE(f.cboRisorsa->count(), 3);
        QVERIFY(f.cmdRag[statistiche::Gruppo]->isChecked());
        QCOMPARE(f.Raggruppamento(), int(statistiche::Gruppo));
        QStringList ribbon;
        // The captions are read in a fixed list of indexes, which ties each index to its grouping:
        // 6 is the sub-category, 4 the account, 3 the destination, 2 the payee, 5 the month, 1 the
        // value class. Swapping two buttons in the array would make every Elabora() call run the
        // wrong grouping.
        for (int i : {0, 6, 4, 3, 2, 5, 1}) ribbon << f.cmdRag[i]->text();
        QCOMPARE(ribbon, QStringList({"Gruppo", "Sottogr.", "Risorsa", "Destinaz.", "Soggetto",
                                      "Mese", "Valore"}));
        QVERIFY(!f.chkPerc->isChecked());
        QVERIFY(PercentualiNascoste(f.grd));
        // Last row 2 means that only the two heading rows exist, the proof that opening has run no
        // computation although the archive already holds movements.
        QCOMPARE(f.grd->UltimaRiga(), 2);
        QCOMPARE(f.grd->UltimaColonna(), 11);
        QVERIFY(!f.grd->MostraIntestazioniColonne());
        QCOMPARE(RigaMostrata(f.grd, 1),
                 QStringList({"Descrizione", "E n t r a t e", "", "", "", "U s c i t e", "", "",
                              "", "S a l d o", ""}));
        QCOMPARE(RigaMostrata(f.grd, 2),
                 QStringList({"", "nr.mov.", "%", "Importo", "%", "nr.mov.", "%", "Importo", "%",
                              "nr.mov.", "Importo"}));
        QVERIFY(FmtMonitor(f.grd, 2, 4).grassetto);
        QCOMPARE(FmtMonitor(f.grd, 1, 11).coloreMotivo, 14935011L);
        QVERIFY(f.Progress->isHidden());
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // All accounts, "Gruppo": the settled rows, the shares and the total.
    void esempio() {
        Copione c;
        ArchivioStatistiche a;
        frmAnaMonitorStat& f = Finestra(2024);
        f.show();
        // Goes through the real button, so its connection to the slot is tested too; most other
        // tests call cmdRicalcola_Click() themselves.
        f.cmdRicalcola->click();
        F1Book* g = f.grd;
        QCOMPARE(g->UltimaRiga(), 6);
        // Shares are taken within income and within expenses separately. Auto has 1 of the 3
        // expense movements, 33,33, and 100 of the 200 spent, 50,00. Expenses are shown negative,
        // yet their shares are positive.
        QCOMPARE(RigaMostrata(g, 3), QStringList({"Auto", "0", "0,00", "0,00", "0,00", "1", "33,33",
                                                  "-100,00", "50,00", "1", "-100,00"}));
        QCOMPARE(RigaMostrata(g, 4), QStringList({"Spesa", "0", "0,00", "0,00", "0,00", "2", "66,67",
                                                  "-100,00", "50,00", "2", "-100,00"}));
        QCOMPARE(RigaMostrata(g, 5),
                 QStringList({"Stipendio", "1", "100,00", "2.000,00", "100,00", "0", "0,00", "0,00",
                              "0,00", "1", "2.000,00"}));
        // The balance counts both sides: 1 income and 3 expense movements make 4, and 2.000,00
        // less 200,00 leaves 1.800,00.
        QCOMPARE(RigaMostrata(g, 6),
                 QStringList({"TOTALE EUR", "1", "100,00", "2.000,00", "100,00", "3", "100,00",
                              "-200,00", "100,00", "4", "1.800,00"}));
        // Negative amounts are written in red (255) and positive ones in black (0). Bold marks the
        // whole total row, but in a data row only the two balance columns.
        QCOMPARE(FmtMonitor(g, 3, 8).colore, 255L);
        QCOMPARE(FmtMonitor(g, 5, 4).colore, 0L);
        QVERIFY(FmtMonitor(g, 6, 1).grassetto && FmtMonitor(g, 6, 8).grassetto);
        QVERIFY(!FmtMonitor(g, 3, 1).grassetto && !FmtMonitor(g, 3, 8).grassetto);
        QVERIFY(FmtMonitor(g, 3, 10).grassetto && FmtMonitor(g, 3, 11).grassetto);
        QCOMPARE(FmtMonitor(g, 3, 1).orizzontale, short(2));
        QCOMPARE(FmtMonitor(g, 3, 4).orizzontale, short(4));
        QCOMPARE(g->TestoCella(1, 2), QString("E n t r a t e"));
        QVERIFY(PercentualiNascoste(g));
        // Redrawing must be on again after the run, or the grid would stop showing changes. The
        // tests that end in a message or an error check the same thing.
        QVERIFY(g->Ridisegno());
        QVERIFY(f.Progress->isHidden());
        // focusWidget() of the window is used rather than the application's, so the check does not
        // depend on the window being active on the desktop.
        QCOMPARE(f.focusWidget(), static_cast<QWidget*>(g));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // "Descrizione" stands whole over its column at opening and after a
    // table of short labels.
    void intestazioneIntera() {
        Copione c;
        ArchivioStatistiche a;
        frmAnaMonitorStat& f = Finestra(2024);
        F1Book* g = f.grd;
        const auto intera = [g] {
            // Measures the heading in its own cell format, since its font decides the width it
            // needs, and compares that with the column's width in twips.
            const double serve =
                g->Foglio().larghezzaTesto(g->Foglio().formatoCella(1, 1), g->TestoCella(1, 1));
            return g->TestoCella(1, 1) == "Descrizione" && g->LarghezzaColonnaTwip(1) >= serve;
        };
        QVERIFY(intera());
        // "Cassa" and "TOTALE EUR" are both shorter than "Descrizione", so a column fitted to the
        // data rows alone would cut the heading.
        Elabora(f, statistiche::Risorsa, a.cassa);
        QCOMPARE(Etichette(g), QStringList({"Cassa", "TOTALE EUR"}));
        QVERIFY(intera());
    }

    void classiValore_data() {
        QTest::addColumn<double>("importo");
        QTest::addColumn<QString>("classe");
        // The rows sit on the edges of the classes: the lower bound belongs to a class and the
        // upper one does not. So 4,99 falls in "fino a 5" while 5 is already in "da 5 a 10", and
        // 10.000.000 opens the last class, which has no upper bound.
        QTest::newRow("4,99") << 4.99 << "fino a 5";
        QTest::newRow("5") << 5.0 << "da 5 a 10";
        QTest::newRow("750") << 750.0 << "da 500 a 1.000";
        QTest::newRow("9.999.999") << 9999999.0 << "da 5.000.000 a 10.000.000";
        QTest::newRow("10.000.000") << 10000000.0 << "oltre 10.000.000";
    }
    void classiValore() {
        QFETCH(double, importo);
        QFETCH(QString, classe);
        QCOMPARE(statistiche::ClassiValore().size(), size_t(15));
        // The result is an index into ClassiValore(). It is checked for being negative before it
        // is cast to size_t, where a negative value would turn into a huge one.
        const int i = statistiche::ClasseValore(importo);
        QVERIFY(i >= 0);
        QCOMPARE(statistiche::ClassiValore()[size_t(i)].etichetta, classe);
    }

    // Under "Valore" only the classes that counted something show: a row
    // with Ent = Usc counts nowhere and leaves its class hidden.
    void valore() {
        Copione c;
        ArchivioStatistiche a;
        // The sample rows go away so that the classes shown come from the four movements below and
        // nothing else.
        a.db().Execute("DELETE FROM T_Mov");
        a.Movimento({2024, 1, 2}, a.cassa, a.stipendio, 5, 0);
        a.Movimento({2024, 1, 3}, a.cassa, a.spesa, 0, 750);
        a.Movimento({2024, 1, 4}, a.cassa, a.stipendio, 10000000, 0);
        // Income and expense are both 7, which would fall in "da 5 a 10". That class shows anyway
        // because of the income of 5, so it is the total of 3 movements, not 4, that proves this
        // row was left out.
        a.Movimento({2024, 1, 5}, a.cassa, a.spesa, 7, 7);
        frmAnaMonitorStat& f = Finestra(2024);
        Elabora(f, statistiche::Valore);
        QCOMPARE(Etichette(f.grd), QStringList({"da 5 a 10", "da 500 a 1.000", "oltre 10.000.000",
                                                "TOTALE EUR"}));
        QCOMPARE(Riga(f.grd, "TOTALE EUR")[9], QString("3"));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // Sub-categories indented under their category; a category's rows
    // without one count in its own row; a category whose rows all have one
    // shows zero counts and shares of 0.
    void sottogruppi() {
        Copione c;
        ArchivioStatistiche a;
        const qint32 bollo = a.Sottogruppo(a.automobile, "Bollo");
        const qint32 benzina = a.Sottogruppo(a.automobile, "Benzina");
        // Three expenses with a sub-category, 80, 40 and 500, join the three sample ones, which
        // have none. That makes 6 expense movements worth 820 in all, the base of the shares
        // checked below.
        a.Scrivi({.giorno = {2024, 4, 1}, .risorsa = a.cassa, .usc = 80, .gruppo = a.automobile,
                  .sottogruppo = bollo});
        a.Scrivi({.giorno = {2024, 4, 2}, .risorsa = a.cassa, .usc = 40, .gruppo = a.automobile,
                  .sottogruppo = benzina});
        a.db().Execute("INSERT INTO T_Gruppi (Desc, tpo, InUso) VALUES ('Casa', 1, -1)");
        const qint32 casa = a.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Casa'").toInt();
        a.Scrivi({.giorno = {2024, 4, 3}, .risorsa = a.cassa, .usc = 500, .gruppo = casa,
                  .sottogruppo = a.Sottogruppo(casa, "Affitto")});
        frmAnaMonitorStat& f = Finestra(2024);
        Elabora(f, statistiche::Sottogruppo);
        QCOMPARE(Etichette(f.grd),
                 QStringList({"Auto", "   Benzina", "   Bollo", "Casa", "   Affitto", "Spesa",
                              "Stipendio", "TOTALE EUR"}));
        // The category's row covers only its movement without a sub-category, not the sum of the
        // rows under it: 1 of 6 movements is 16,67 and 100 of 820 is 12,20.
        QCOMPARE(Riga(f.grd, "Auto").mid(5, 4), QStringList({"1", "16,67", "-100,00", "12,20"}));
        // Casa has its single movement under Affitto, yet its own row must still appear, or the
        // indented label would stand under the wrong category.
        QCOMPARE(Riga(f.grd, "Casa"), QStringList({"Casa", "0", "0,00", "0,00", "0,00", "0", "0,00",
                                                   "0,00", "0,00", "0", "0,00"}));
        QCOMPARE(Riga(f.grd, "   Affitto")[7], QString("-500,00"));
    }

    // Transfer legs and currencies, one account or all; a row with a Null
    // transfer number counts once, in its category's row.
    void girocontiEValute_data() {
        // Accounts are given by name because the _data slot runs before the test has built its
        // archive, when no account id is known yet.
        QTest::addColumn<QString>("risorsa");
        QTest::addColumn<int>("raggruppamento");
        QTest::addColumn<QStringList>("etichette");
        QTest::addColumn<QString>("saldo");  // column 11 of the total row
        const QString g = "<< Giroconto >>", s = "<< Senza descrizione >>";
        const QStringList gruppi{"Auto", "Spesa", "Stipendio"};
        // For Cassa the balance is 1.800 less the 300 transferred and the 10 of the Null row:
        // 1.490,00. It is the same under every grouping, since grouping only splits the rows
        // differently.
        QTest::newRow("Cassa, Gruppo") << "Cassa" << int(statistiche::Gruppo)
                                       << gruppi + QStringList{g, "TOTALE EUR"} << "1.490,00";
        QTest::newRow("Cassa, Sottogr.") << "Cassa" << int(statistiche::Sottogruppo)
                                         << gruppi + QStringList{g, "TOTALE EUR"} << "1.490,00";
        QTest::newRow("Cassa, Destinaz.") << "Cassa" << int(statistiche::Destinazione)
                                          << QStringList{s, g, "TOTALE EUR"} << "1.490,00";
        QTest::newRow("Cassa, Soggetto") << "Cassa" << int(statistiche::Soggetto)
                                         << QStringList{s, g, "TOTALE EUR"} << "1.490,00";
        // By month, value class or account the transfer leg has no row of its own: it counts with
        // the others in February, in "da 100 a 500" and under its account.
        QTest::newRow("Cassa, Mese")
            << "Cassa" << int(statistiche::Mese)
            << QStringList{"Gennaio 2024", "Febbraio 2024", "Marzo 2024", "Aprile 2024",
                           "Maggio 2024", "TOTALE EUR"}
            << "1.490,00";
        QTest::newRow("Cassa, Valore")
            << "Cassa" << int(statistiche::Valore)
            << QStringList{"da 10 a 50", "da 50 a 100", "da 100 a 500", "da 1.000 a 5.000",
                           "TOTALE EUR"}
            << "1.490,00";
        QTest::newRow("Cassa, Risorsa") << "Cassa" << int(statistiche::Risorsa)
                                        << QStringList{"Cassa", "TOTALE EUR"} << "1.490,00";
        // Over all accounts the transfer has no row, and the dollar income counts as 80 EUR: 1.800
        // - 10 + 80 gives 1.870,00.
        QTest::newRow("tutte, Gruppo") << "<< Tutte >>" << int(statistiche::Gruppo)
                                       << gruppi + QStringList{"TOTALE EUR"} << "1.870,00";
        QTest::newRow("tutte, Soggetto") << "<< Tutte >>" << int(statistiche::Soggetto)
                                         << QStringList{s, "TOTALE EUR"} << "1.870,00";
        QTest::newRow("tutte, Risorsa") << "<< Tutte >>" << int(statistiche::Risorsa)
                                        << QStringList{"Cassa", "Dollari", "TOTALE EUR"}
                                        << "1.870,00";
        // A single account is reckoned in its own currency, so nothing is converted: 375 + 100
        // gives 475,00, and the total is labelled USD.
        QTest::newRow("Dollari, Gruppo") << "Dollari" << int(statistiche::Gruppo)
                                         << QStringList{"Stipendio", g, "TOTALE USD"} << "475,00";
    }
    void girocontiEValute() {
        QFETCH(QString, risorsa);
        QFETCH(int, raggruppamento);
        QFETCH(QStringList, etichette);
        QFETCH(QString, saldo);
        Copione c;
        ArchivioStatistiche a;
        // A transfer of 300 EUR into 375 USD, a USD income of 100 (80 EUR)
        // and a row stored with a Null transfer number.
        a.Scrivi({.giorno = {2024, 2, 10}, .risorsa = a.cassa, .usc = 300, .giroconto = 7});
        a.Scrivi({.giorno = {2024, 2, 10}, .risorsa = a.dollari, .ent = 375, .giroconto = 7});
        a.Movimento({2024, 1, 31}, a.dollari, a.stipendio, 100, 0);
        // In SQL a comparison with NULL is neither true nor false, so a filter on the transfer
        // number that forgets NULL would drop this row; one that joins on it could count it
        // wrongly.
        a.db().Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, GruppoID, Ent, Usc, sal, Giroconto) "
            "VALUES (?,?,?,0,10,'*',NULL)",
            {QDate(2024, 4, 1), a.cassa, a.spesa});
        frmAnaMonitorStat& f = Finestra(2024);
        const int i = f.cboRisorsa->findText(risorsa);
        QVERIFY(i >= 0);
        f.cboRisorsa->setCurrentIndex(i);
        f.cmdRag[raggruppamento]->setChecked(true);
        f.cmdRicalcola_Click();
        QCOMPARE(Etichette(f.grd), etichette);
        QCOMPARE(RigaMostrata(f.grd, f.grd->UltimaRiga())[10], saldo);
        // There is no Spesa row for Dollari. Elsewhere the two sample expenses worth 100 and the
        // Null row of 10 must give exactly 3 movements and -110,00.
        if (raggruppamento == statistiche::Gruppo && risorsa != "Dollari") {
            QCOMPARE(Riga(f.grd, "Spesa")[5], QString("3"));
            QCOMPARE(Riga(f.grd, "Spesa")[7], QString("-110,00"));
        }
        // Holds for one data row only, all accounts by account. Here the incoming leg does count,
        // at the 300 EUR that left Cassa, and with the income of 80 gives 380,00. The two legs
        // cancel out in the total, which stays at 1.870,00.
        if (raggruppamento == statistiche::Risorsa && risorsa != "Cassa")
            QCOMPARE(Riga(f.grd, "Dollari")[3], QString("380,00"));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // Keys: the payee-less row, the month labels; an expense-only period
    // leaves the income shares empty; the total's balance in red.
    void chiavi() {
        Copione c;
        ArchivioStatistiche a;
        const qint32 enel = a.Soggetto("Enel");
        a.Scrivi({.giorno = {2024, 2, 3}, .risorsa = a.cassa, .usc = 50, .gruppo = a.spesa,
                  .soggetto = enel});
        frmAnaMonitorStat& f = Finestra(2024);
        Elabora(f, statistiche::Soggetto);
        QCOMPARE(Etichette(f.grd), QStringList({"<< Senza descrizione >>", "Enel", "TOTALE EUR"}));
        // The four sample movements have no payee, so they gather in this row, which comes before
        // the named ones.
        QCOMPARE(Riga(f.grd, "<< Senza descrizione >>")[9], QString("4"));
        Elabora(f, statistiche::Mese);
        QCOMPARE(Etichette(f.grd).first(), QString("Gennaio 2024"));
        // One sample expense plus the Enel one, both in February.
        QCOMPARE(Riga(f.grd, "Febbraio 2024")[5], QString("2"));

        // Leaves out January and with it the only income. The four expenses that remain are worth
        // 200 + 50.
        f.txt_Da->setText("01-02-2024");
        f.txt_A->setText("31-05-2024");
        Elabora(f, statistiche::Gruppo);
        QCOMPARE(Etichette(f.grd), QStringList({"Auto", "Spesa", "TOTALE EUR"}));
        const QStringList totale = Riga(f.grd, "TOTALE EUR");
        // With no income there is nothing to divide by, so the income shares are empty text rather
        // than 0,00, in the total and in each row alike. The expense shares still work: Auto has 1
        // of 4 movements, 25,00.
        QCOMPARE(totale.mid(1, 9), QStringList({"0", "", "0,00", "", "4", "100,00", "-250,00",
                                                "100,00", "4"}));
        QCOMPARE(Riga(f.grd, "Auto")[2], QString());
        QCOMPARE(Riga(f.grd, "Auto")[6], QString("25,00"));
        QCOMPARE(totale[10], QString("-250,00"));
        QCOMPARE(FmtMonitor(f.grd, f.grd->UltimaRiga(), 11).colore, 255L);
    }

    // Names in Italian order, accents and case apart, the rows without a
    // payee first: the same table
    // whether the period's rows are read by date (a year) or in one pass
    // through the table (seven years), over all accounts and for one.
    void ordineDeiNomi_data() {
        QTest::addColumn<qint32>("risorsa");
        QTest::newRow("tutte") << 0;
        QTest::newRow("Cassa") << -1;
    }
    void ordineDeiNomi() {
        QFETCH(qint32, risorsa);
        Copione c;
        ArchivioStatistiche a;
        if (risorsa < 0) risorsa = a.cassa;
        // Stored out of order and mixing case and accents: a comparison by character code would
        // put "ente" after "Zeta" and both accented names last.
        const QStringList nomi{"Zeta", "àncora", "Banca", "Àncora", "ente"};
        int giorno = 1;
        for (const QString& n : nomi)
            a.Scrivi({.giorno = {2024, 3, giorno++}, .risorsa = a.cassa, .usc = 10.0 * giorno,
                      .gruppo = a.spesa, .soggetto = a.Soggetto(n)});
        frmAnaMonitorStat& f = Finestra(2024);
        Elabora(f, statistiche::Soggetto, risorsa);
        const QStringList attese{"<< Senza descrizione >>", "Àncora", "àncora", "Banca", "ente",
                                 "Zeta", "TOTALE EUR"};
        QCOMPARE(Etichette(f.grd), attese);
        // The 3 sample expenses are 3 of 8, 37,50, and their 200 is half of the 400 spent, 50,00.
        QCOMPARE(Riga(f.grd, "<< Senza descrizione >>").mid(1, 9),
                 QStringList({"1", "100,00", "2.000,00", "100,00", "3", "37,50", "-200,00",
                              "50,00", "4"}));
        QList<QStringList> anno;
        for (int r = 3; r <= f.grd->UltimaRiga(); ++r) anno << RigaMostrata(f.grd, r);
        // The longer period holds no further movements, so every cell, not just the order of the
        // labels, must match the table of the single year.
        f.txt_Da->setText("01-01-2020");
        f.txt_A->setText("31-12-2026");
        Elabora(f, statistiche::Soggetto, risorsa);
        QList<QStringList> anni;
        for (int r = 3; r <= f.grd->UltimaRiga(); ++r) anni << RigaMostrata(f.grd, r);
        QCOMPARE(anni, anno);
    }

    // A reversed period: the message over the emptied table, except under
    // "Valore"; a wrong date keeps the table; more than 1000 groups: the
    // error report and only the heading rows.
    void messaggi() {
        Copione c;
        ArchivioStatistiche a;
        frmAnaMonitorStat& f = Finestra(2024);
        f.show();
        f.cmdRicalcola_Click();
        QCOMPARE(f.grd->UltimaRiga(), 6);
        // A text that is no date stops the run before the table is emptied. The box at fault has
        // its text selected, ready to be typed over.
        f.txt_A->setText("abc");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRicalcola_Click();
        QCOMPARE(Testo(c), QString("Date non corrette!"));
        QCOMPARE(f.txt_A->selectedText(), QString("abc"));
        QCOMPARE(f.grd->UltimaRiga(), 6);
        QCOMPARE(f.grd->TestoCella(3, 1), QString("Auto"));

        // Both dates are valid but in the wrong order, so the run does start and empties the table
        // before it finds no rows.
        f.txt_Da->setText("31-12-2024");
        f.txt_A->setText("01-01-2024");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRicalcola_Click();
        QCOMPARE(c.Conta("MsgBox"), 2);
        QCOMPARE(Testo(c), QString("Nessun movimento per i criteri di ricerca impostati!"));
        QCOMPARE(f.grd->UltimaRiga(), 2);
        QVERIFY(f.grd->TestoCella(3, 1).isEmpty());
        QVERIFY(f.Progress->isHidden());
        QVERIFY(f.grd->Ridisegno());
        Elabora(f, statistiche::Valore);
        // The count stays at 2: the dates are still reversed, but this grouping ends quietly with
        // only the headings left.
        QCOMPARE(c.Conta("MsgBox"), 2);
        QCOMPARE(f.grd->UltimaRiga(), 2);
        QCOMPARE(f.grd->TestoCella(2, 2), QString("nr.mov."));

        {
            jet::Transazione t(a.db());
            // Makes 1001 different payees, S0000 to S1000, one more than the table takes. All are
            // under Spesa, so the run by category still gives its usual 6 rows and only the one by
            // payee fails.
            for (int i = 0; i < 1001; ++i)
                a.Scrivi({.giorno = {2024, 1, 2}, .risorsa = a.cassa, .usc = 1, .gruppo = a.spesa,
                          .soggetto = a.Soggetto(QString("S%1").arg(i, 4, 10, QChar('0')))});
            t.Commit();
        }
        f.txt_Da->setText("01-01-2024");
        f.txt_A->setText("31-12-2024");
        Elabora(f, statistiche::Gruppo);
        QCOMPARE(f.grd->UltimaRiga(), 6);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Elabora(f, statistiche::Soggetto);
        QCOMPARE(c.Conta("MsgBox"), 3);
        QVERIFY(Testo(c).contains("frmAnaMonitorStat!Ricalcola"));
        QVERIFY(Testo(c).contains("Codice errore: 9"));
        QCOMPARE(f.grd->UltimaRiga(), 2);
        QVERIFY(f.grd->TestoCella(3, 1).isEmpty());
        QCOMPARE(f.grd->TestoCella(1, 1), QString("Descrizione"));
        // After the error the window must be usable again: redrawing on, busy state cleared,
        // controls enabled.
        QVERIFY(f.grd->Ridisegno());
        QVERIFY(!f.InElaborazione());
        QVERIFY(f.cmdRicalcola->isEnabled());
    }

    // "Mostra % " shows the shares fitted at once and hides them again; the
    // tick survives a run.
    void percentuali() {
        Copione c;
        ArchivioStatistiche a;
        frmAnaMonitorStat& f = Finestra(2024);
        f.cmdRicalcola_Click();
        // A mark that any run would overwrite with "Auto". If it is still there after the click,
        // the box changed only the column widths.
        f.grd->TestoCella(3, 1, "non rifatta");
        f.chkPerc->click();
        for (int col : {3, 5, 7, 9}) QVERIFY(f.grd->LarghezzaColonna(col) > 0);
        QCOMPARE(f.grd->TestoCella(3, 1), QString("non rifatta"));  // no new run
        f.cmdRicalcola_Click();
        QVERIFY(f.chkPerc->isChecked());
        for (int col : {3, 5, 7, 9}) QVERIFY(f.grd->LarghezzaColonna(col) > 0);
        f.chkPerc->click();
        QVERIFY(PercentualiNascoste(f.grd));
        f.cmdRicalcola_Click();
        QVERIFY(PercentualiNascoste(f.grd));
    }

    // txt_Da normalised when the user comes back into it, txt_A when the
    // user leaves it; Enter in either box does not compute, elsewhere it
    // does; F1 and the help button open topic 72.
    void fuocoETasti() {
        Copione c;
        ArchivioStatistiche a;
        frmAnaMonitorStat& f = Finestra(2024);
        f.show();
        // The focus checks below go through the application's focus widget, which needs an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.txt_Da->setFocus(Qt::TabFocusReason);
        f.txt_Da->setText("1/2/24");
        // The key is sent to the window itself while the focus is in the date box, and still no
        // run may start.
        QTest::keyClick(&f, Qt::Key_Return);
        QCOMPARE(f.grd->UltimaRiga(), 2);  // Enter stays in the box
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Leaving the first box does not touch its text; it is rewritten only when the focus
        // returns, further down.
        QCOMPARE(f.txt_Da->text(), QString("1/2/24"));
        f.txt_A->setFocus(Qt::TabFocusReason);
        f.txt_A->setText("30.4.24");
        QTest::keyClick(f.txt_A, Qt::Key_Return);
        QCOMPARE(f.grd->UltimaRiga(), 2);
        QTest::keyClick(f.txt_A, Qt::Key_Tab);
        // The separators may be slashes or dots and the year two digits; the day comes first.
        QCOMPARE(f.txt_A->text(), QString("30-04-2024"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Command3D2));
        f.txt_Da->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(f.txt_Da->text(), QString("01-02-2024"));
        f.cmdRag[statistiche::Gruppo]->setFocus(Qt::TabFocusReason);
        // With the focus on a ribbon button Enter runs the table for 1 February to 30 April, which
        // leaves out the income of January and so the Stipendio row.
        QTest::keyClick(f.cmdRag[statistiche::Gruppo], Qt::Key_Return);
        QCOMPARE(Etichette(f.grd), QStringList({"Auto", "Spesa", "TOTALE EUR"}));
        QCOMPARE(c.Conta("MsgBox"), 0);

        GuidaHtml().HelpFilePath = zoqtest::CartellaProgramma() + "help/index.html";
        QVERIFY(QFileInfo::exists(zoqtest::CartellaProgramma() + "help/72.html"));
        QTest::keyPress(f.txt_A, Qt::Key_F1);
        QTest::keyRelease(f.txt_A, Qt::Key_F1);
        QCOMPARE(QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName(),
                 QString("72.html"));
        GuidaHtml().Finestra()->close();
        // Clears the page opened by F1, otherwise the check after the help button would pass on
        // what F1 had left.
        GuidaHtml().Browser()->setSource(QUrl());
        f.cmdAiuto->click();
        QCOMPARE(QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName(),
                 QString("72.html"));
        GuidaHtml().Finestra()->close();
    }

    // A close and a second start sent during a run change nothing.
    void guardia() {
        Copione c;
        ArchivioStatistiche a;
        frmAnaMonitorStat& f = Finestra(2024);
        f.show();
        // Each flag starts at the value that fails its check, so a timer that never fires during
        // the run cannot let the test pass.
        bool occupata = false, abilitati = true, ancoraOccupata = false;
        // A zero timer fires when events are next processed. Nothing after the click below
        // processes events before the checks, so the lambda can only have run inside the run
        // itself.
        QTimer::singleShot(0, &f, [&] {
            occupata = f.InElaborazione();
            abilitati = f.cmdEsci->isEnabled() || f.cmdRag[1]->isEnabled() ||
                        f.txt_Da->isEnabled() || f.cboRisorsa->isEnabled() ||
                        f.chkPerc->isEnabled();
            f.close();
            QTest::keyClick(&f, Qt::Key_Escape);
            f.cmdRicalcola_Click();
            f.Ricalcola();
            ancoraOccupata = f.InElaborazione();
        });
        // Becomes null if the window is destroyed, so a close that got through is caught instead
        // of reading freed memory.
        QPointer<frmAnaMonitorStat> p = &f;
        f.cmdRicalcola_Click();
        QVERIFY(occupata);
        QVERIFY(!abilitati);
        QVERIFY(ancoraOccupata);
        QVERIFY(p && p->isVisible());
        QCOMPARE(f.grd->UltimaRiga(), 6);
        QVERIFY(f.cmdEsci->isEnabled() && f.cmdRag[1]->isEnabled() && f.txt_Da->isEnabled());
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // A table wider and longer than its page (its percentages shown) prints
    // in bands of columns and of rows: each page has the descriptions and the
    // two heading rows, and the columns of each heading (Entrate, Uscite,
    // Saldo) stay in one band under their heading.
    void stampaInBande() {
        Copione c;
        ArchivioStatistiche a;
        // Sixty categories with long names and nine-figure amounts make the table too long and too
        // wide for one upright page.
        for (int i = 10; i < 70; ++i) {
            a.db().Execute("INSERT INTO T_Gruppi (Desc, tpo, InUso) VALUES (?, 1, -1)",
                           {QString("Manutenzione straordinaria %1").arg(i)});
            // Takes the id of the category just inserted as the highest one.
            const qint32 g = a.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
            a.Movimento(QDate(2024, 4, 1), a.cassa, g, 0, 123456789.12);
        }
        frmAnaMonitorStat& f = Finestra(2024);
        f.chkPerc->setChecked(true);
        f.cmdRicalcola_Click();
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        Modali m;
        // Upright (turned it would fit the page's width, and be offered so).
        const auto pagine = PagineDellaStampa(
            m, *f.grd, [&] { f.cmdStampa->click(); },
            [](frmStampaGrid& s) { s.optVert->setChecked(true); });
        QVERIFY(pagine.size() > 3);  // two bands of columns, two of rows
        for (const PaginaStampata& p : pagine) {
            QVERIFY(p.Trova("Manutenzione straordinaria") && p.Trova("Descrizione"));
            const QStringList t = p.Testi();
            const int titoli =
                int(t.count("E n t r a t e") + t.count("U s c i t e") + t.count("S a l d o"));
            QVERIFY(titoli > 0);
            // Every heading covers one "nr.mov." and one "Importo" column. If a band cut through a
            // heading, the page would hold a different number of titles and of these column names.
            QCOMPARE(int(t.count("nr.mov.")), titoli);
            QCOMPARE(int(t.count("Importo")), titoli);
        }
    }

    // Upright, the six rows with names at their longest and figures of
    // hundreds of millions take one page: the names narrow, wrapping whole,
    // rather than leave the balance alone on a second page.
    void stampaSenzaColonneSole() {
        Copione c;
        ArchivioStatistiche a;
        // The added text alone is 31 characters, so every name comes out at exactly 30 whatever
        // its length before.
        a.db().Execute(
            "UPDATE T_Gruppi SET \"Desc\"=substr(\"Desc\" || "
            "' della famiglia Rossi e Bianchi', 1, 30)");
        a.Movimento(QDate(2024, 4, 1), a.cassa, a.spesa, 0, 123456789.12);
        a.Movimento(QDate(2024, 4, 1), a.cassa, a.stipendio, 123456789.12, 0);
        frmAnaMonitorStat& f = Finestra(2024);
        f.cmdRicalcola_Click();
        QCOMPARE(f.grd->UltimaRiga(), 6);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        Modali m;
        const auto pagine = PagineDellaStampa(
            m, *f.grd, [&] { f.cmdStampa->click(); },
            [](frmStampaGrid& s) { s.optVert->setChecked(true); });
        QCOMPARE(int(pagine.size()), 1);
        const PaginaStampata& p = pagine[0];
        QCOMPARE(p.Tagliati(), QStringList());
        QCOMPARE(p.Sovrapposti(), QStringList());
        for (const char* titolo : {"E n t r a t e", "U s c i t e", "S a l d o"})
            QVERIFY2(p.Trova(titolo), titolo);
        // A wrapped name is printed as several pieces of text. Joined with spaces they give the
        // full name back only if the breaks fall between words.
        const QString testo = p.Testi().join(' ');
        for (int r = 3; r <= 6; ++r) {
            const QString nome = f.grd->TestoCella(r, 1);
            QVERIFY2(testo.contains(nome), qPrintable(nome + ": " + testo));
        }
        const QStringList totale = p.Accanto(*p.Trova("TOTALE EUR"));
        // Income is 2.000 + 123.456.789,12 = 123.458.789,12. The same large amount was also spent,
        // so the balance stays at 1.800,00; finding both shows that the first and last groups of
        // columns share the page.
        QVERIFY2(totale.contains("123.458.789,12") && totale.contains("1.800,00"),
                 qPrintable(totale.join('|')));
    }

    // Print under the key "MonStat"; the export.
    void stampaEdEsportazione() {
        Copione c;
        ArchivioStatistiche a;
        frmAnaMonitorStat& f = Finestra(2024);
        Modali m;
        f.cmdRicalcola_Click();
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        // The print dialog is modal and holds up the click on the print button until it closes, so
        // what to do in it must be set up beforehand: save the settings, then leave.
        m.Quando("frmStampaGrid", [](QWidget*) {
            frmStampaGrid::Istanza().cmdSalva_Click();
            frmStampaGrid::Istanza().cmdEsci_Click();
        });
        f.cmdStampa->click();
        // No handler may be left waiting, which proves that the dialog really opened.
        QCOMPARE(m.Rimaste(), 0);
        QVERIFY(a.Valore("SELECT count(*) FROM CFG WHERE dsc LIKE 'GRIDPRINT_MS_%'").toInt() > 0);
        // The reply is set before the click, so that opening the exported document is recorded and
        // answered by the script.
        c.Rispondi("ApriDocumento", 42);
        f.cmdToExcel->click();
        QCOMPARE(c.Conta("ApriDocumento"), 1);
    }

    // The slot: a new window at each opening, unloaded and placed when
    // closed; centred when positions are not kept.
    void aperturaESlot() {
        Copione c;
        ArchivioStatistiche a;
        // The slot is empty until it is filled, so callers can ask whether the window can be
        // opened at all.
        QVERIFY(!aperture::frmAnaMonitorStat.Disponibile());
        RiempiApertureMonitorStat();
        QVERIFY(aperture::frmAnaMonitorStat.Disponibile());
        QPointer<QDialog> prima = aperture::frmAnaMonitorStat();
        QCOMPARE(prima->objectName(), QString("frmAnaMonitorStat"));
        prima->move(3, 4);
        prima->show();
        QTest::keyClick(prima, Qt::Key_Escape);
        // Waits, because the window is destroyed only once events have been processed after the
        // close.
        QTRY_VERIFY(!prima);
        // Chooses the section that the next read uses.
        IniSezione("frmAnaMonitorStat");
        QCOMPARE(IniLeggiLong("Win_RePos", 0), 1);

        const bool riposiziona = DatiArchivio().bWinRepos;
        DatiArchivio().bWinRepos = false;
        QDialog* seconda = aperture::frmAnaMonitorStat();
        const QRect schermo = QGuiApplication::primaryScreen()->geometry();
        // Two pixels of tolerance cover the rounding of halves in the frame and screen sizes.
        QVERIFY(qAbs(seconda->frameGeometry().center().x() - schermo.center().x()) <= 2);
        QVERIFY(qAbs(seconda->frameGeometry().center().y() - schermo.center().y()) <= 2);
        // The flag belongs to data shared by the whole program, so it gets its former value back,
        // and the slot is emptied again for whatever runs next.
        DatiArchivio().bWinRepos = riposiziona;
        aperture::frmAnaMonitorStat.Svuota();
    }
};

ZOQ_TEST(tst_frmAnaMonitorStat)
#include "tst_frmAnaMonitorStat.moc"
