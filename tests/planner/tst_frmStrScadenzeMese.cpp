// The open items of a month: which rows are listed and in what order, their
// signed amounts and the total, moving between months, print, export,
// placement and help.
#include <QComboBox>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "planner/SceltaMese.h"
#include "planner/frmStrScadenzeMese.h"
#include "platform/grid/F1Book.h"
#include "platform/help/cHtmlHelp.h"
#include "platform/win/Cartelle.h"
#include "register/StatoRegistro.h"
#include "startup/DatiArchivio.h"
#include "startup/frmStampaGrid.h"
#include "startup/modIni.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// An open master copy with Banca (EUR) and Conto USA (USD).
struct Archivio {
    // The constructor body and both helpers work through this open archive, so it stands first:
    // members are built in the order of their declaration.
    ArchivioAperto a;
    int banca = 0, usa = 0;
    Archivio() {
        // The rate of 0.8 is there to be ignored: the "due valute" case adds 100 on each account
        // and expects 200,00, a figure no conversion at 0.8 would give.
        a.db().Execute("INSERT INTO T_Valute (Desc, Valuta, cambio) VALUES ('Dollaro','USD',0.8)");
        const int usd = a.Valore("SELECT max(ValutaID) FROM T_Valute").toInt();
        // The account in the archive's main currency; selezione() expects its rows to show "EUR".
        banca = Risorsa("Banca", DatiArchivio().IDValutaPrincipale);
        usa = Risorsa("Conto USA", usd);
    }
    // Adds an account with zero balances and returns its number, read back as the highest
    // RisorsaID. That holds only while nothing else inserts an account between the two statements.
    int Risorsa(const QString& nome, int valuta) {
        a.db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) "
                       "VALUES (?,10,?,0,0)",
                       {nome, valuta});
        return a.Valore("SELECT max(RisorsaID) FROM T_Risorse").toInt();
    }
    // Adds one movement. Money in and money out go to separate columns, both given as positive
    // figures; the window shows Ent as a positive amount and Usc as a negative one. A default
    // QVariant for sal stores Null, one of the marks of an open item.
    void Mov(int risorsa, const QDate& d, double ent, double usc, const QVariant& sal,
             int giroconto = 0, const QString& desc = QString()) {
        a.db().Execute("INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto, Desc) "
                       "VALUES (?,?,?,?,?,?,?)",
                       {d, risorsa, ent, usc, sal, giroconto, desc});
    }
};

// Opens the window on a month the way the register would: month and year go into Mostrato() first,
// then Carica() fills the grid. The window is not shown here. The reference stays good until the
// test deletes the window or cleanup() does.
frmStrScadenzeMese& Apri(int mese, int anno) {
    Mostrato().ImpostaMese(short(mese));
    Mostrato().ImpostaAnno(short(anno));
    frmStrScadenzeMese& f = frmStrScadenzeMese::Istanza();
    f.Carica();
    return f;
}

// Reads the seven columns of a row, counted from 1, as displayed text, so a comparison checks the
// date and number formats along with the values.
QStringList Riga(F1Book* g, int r) {
    QStringList t;
    for (int c = 1; c <= 7; ++c) t << g->TestoCella(r, c);
    return t;
}

// The short date form, day first, of every window.
QString Breve(const QDate& d) { return d.toString("dd/MM/yy"); }

}  // namespace

class tst_frmStrScadenzeMese : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, also after a failed check.
    // Caricata() is asked first because Istanza() would otherwise make a new window just to delete
    // it.
    void cleanup() {
        if (frmStrScadenzeMese::Caricata()) delete &frmStrScadenzeMese::Istanza();
    }

    // The month's first and last day (its evening too), Null and blank
    // marks, transfer legs each in its currency; neighbouring months and
    // settled rows stay out.
    void selezione() {
        Archivio x;
        // 2024 is a leap year, so this is the day right before the month asked for. The 1 April
        // row below does the same on the other side.
        x.Mov(x.banca, {2024, 2, 29}, 1, 0, QVariant());
        // Inserted before the row of 1 March on purpose: the list expected below runs by date,
        // which insertion order alone would not give.
        x.Mov(x.banca, {2024, 3, 31}, 4, 0, " ", 0, "ultimo");
        x.Mov(x.banca, {2024, 3, 1}, 2, 0, QVariant(), 0, "primo");
        // The mark "*" makes the row settled. Its date is well inside March, so only the mark can
        // keep it out.
        x.Mov(x.banca, {2024, 3, 15}, 3, 0, "*");
        x.Mov(x.banca, {2024, 4, 1}, 5, 0, QVariant());
        // Both legs of a transfer carry the same number, 7, and are listed as two rows, each with
        // the amount and currency of its own account.
        x.Mov(x.banca, {2024, 3, 10}, 0, 100, "", 7, "giro");
        x.Mov(x.usa, {2024, 3, 10}, 75, 0, "", 7, "giro");
        // Dates are stored as numbers counting days, so adding 0.75 moves the row to 18:00 of 31
        // March. A selection that ended at midnight of the last day would lose it.
        x.a.db().Execute("UPDATE T_Mov SET dtA=dtA+0.75 WHERE Desc='ultimo'");

        frmStrScadenzeMese& f = Apri(3, 2024);
        F1Book* g = f.grd;
        QCOMPARE(f.windowTitle(), "Scadenze mensili");
        QCOMPARE(g->TestoCella(1, 1), "Movimenti non saldati di Marzo 2024");
        QVERIFY(g->Foglio().formatoCella(1, 1).grassetto);
        // Row 1 holds the heading and row 2 stays blank, so the items start at row 3.
        QCOMPARE(Riga(g, 2), QStringList(7, QString()));
        // Category and sub-category are blank because Mov() sets neither.
        QCOMPARE(Riga(g, 3), (QStringList{Breve({2024, 3, 1}), "", "", "Banca", "EUR", "2,00",
                                          "primo"}));
        QCOMPARE(Riga(g, 4), (QStringList{Breve({2024, 3, 10}), "", "", "Banca", "EUR",
                                          "-100,00", "giro"}));
        QCOMPARE(Riga(g, 5), (QStringList{Breve({2024, 3, 10}), "", "", "Conto USA", "USD",
                                          "75,00", "giro"}));
        QCOMPARE(Riga(g, 6), (QStringList{Breve({2024, 3, 31}), "", "", "Banca", "EUR", "4,00",
                                          "ultimo"}));
        // Four items fill rows 3 to 6, row 7 stays blank and the total follows on row 8.
        QCOMPARE(g->TestoCella(8, 4), "Totale");
        // 2 - 100 + 75 + 4 = -19: the transfer's two legs enter at face value, euros and dollars
        // alike.
        QCOMPARE(g->NumeroCella(8, 6), -19.0);
        QCOMPARE(g->UltimaRiga(), 8);
        // The blanks around the titles belong to the expected text, so a change of padding fails
        // here too.
        QStringList titoli;
        for (int c = 1; c <= 7; ++c) titoli << g->TitoloColonna(c);
        QCOMPARE(titoli, (QStringList{"  Data  ", "   Gruppo   ", "  Sottogruppo  ",
                                      "   Risorsa   ", "Val", "   Importo   ", "Descrizione"}));
    }

    // The total's row is the number of items plus 4: heading, blank row, the items, another blank
    // row, then the total. Two items give 6, three give 7 and an empty month gives 4.
    void importi_data() {
        QTest::addColumn<QList<double>>("importi");  // positive Ent, negative Usc
        QTest::addColumn<bool>("dollari");           // the second row on Conto USA
        QTest::addColumn<QString>("totale");
        QTest::addColumn<int>("rigaTotale");
        QTest::newRow("entrata e uscita") << QList<double>{50, -80} << false << "-30,00" << 6;
        QTest::newRow("due valute") << QList<double>{100, 100} << true << "200,00" << 6;
        // In binary floating point 0.1 added three times gives slightly more than 0.3; the total
        // is compared as text, where it must read 0,30.
        QTest::newRow("tre decimi") << QList<double>{0.1, 0.1, 0.1} << false << "0,30" << 7;
        QTest::newRow("mese vuoto") << QList<double>{} << false << "0,00" << 4;
    }
    void importi() {
        QFETCH(QList<double>, importi);
        QFETCH(bool, dollari);
        QFETCH(QString, totale);
        QFETCH(int, rigaTotale);
        Archivio x;
        // Splits the signed figure over the two columns: -80 becomes Ent 0 and Usc 80, while 50
        // becomes Ent 50 and Usc 0. With dollari set, only the second row goes to the dollar
        // account.
        for (int i = 0; i < importi.size(); ++i)
            x.Mov(dollari && i == 1 ? x.usa : x.banca, {2024, 3, 5}, std::max(importi[i], 0.0),
                  std::max(-importi[i], 0.0), QVariant());
        // Keeping just the grid pointer is enough, as the window that owns it lives until
        // cleanup().
        F1Book* g = Apri(3, 2024).grd;
        const grid::Foglio& s = g->Foglio();
        for (int i = 0; i < importi.size(); ++i) {
            QCOMPARE(g->NumeroCella(3 + i, 6), importi[i]);
            QVERIFY(s.formatoCella(3 + i, 6).grassetto);
            // Colour 255 marks a negative amount and 0 the others; the total below follows the
            // same rule, and the 0,00 of an empty month counts as not negative.
            QCOMPARE(s.formatoCella(3 + i, 6).colore, importi[i] < 0 ? 255L : 0L);
        }
        QCOMPARE(g->UltimaRiga(), rigaTotale);
        QCOMPARE(g->TestoCella(rigaTotale, 4), "Totale");
        QVERIFY(s.formatoCella(rigaTotale, 4).grassetto);
        QCOMPARE(g->TestoCella(rigaTotale, 6), totale);
        QCOMPARE(s.formatoCella(rigaTotale, 6).colore, totale.startsWith('-') ? 255L : 0L);
        QCOMPARE(s.formatoCella(rigaTotale, 6).orizzontale, short(4));
    }

    // The register's month at every opening; the spinner, a year change
    // included, and its stop at the ends of the years.
    void mesi() {
        Archivio x;
        // The one movement of the archive lies in December 2023, so its amount appears only if
        // stepping back a month really reloads the rows.
        x.Mov(x.banca, {2023, 12, 24}, 9, 0, QVariant());
        frmStrScadenzeMese& f = Apri(3, 2024);
        // The window has to go before the month changes: the next Apri() then builds a new one,
        // which must take April from the register and not keep March.
        delete &f;
        frmStrScadenzeMese& g = Apri(4, 2024);
        QCOMPARE(g.cboMese->currentText(), "Aprile");
        QCOMPARE(g.grd->TestoCella(1, 1), "Movimenti non saldati di Aprile 2024");

        // Imposta() puts the selector on January, so that one step down has to change the year as
        // well as the month.
        g.mese->Imposta(1, 2024);
        g.findChild<QToolButton*>("UpDown1_Giu")->click();
        // The two boxes' texts are joined so that one comparison covers month and year together.
        QCOMPARE(g.cboMese->currentText() + g.cboAnno->currentText(), "Dicembre2023");
        QCOMPARE(g.grd->TestoCella(1, 1), "Movimenti non saldati di Dicembre 2023");
        QCOMPARE(g.grd->NumeroCella(3, 6), 9.0);
        g.findChild<QToolButton*>("UpDown1_Su")->click();
        QCOMPARE(g.grd->TestoCella(1, 1), "Movimenti non saldati di Gennaio 2024");

        // A year change inside the range, for contrast with the two ends that follow.
        g.mese->Imposta(12, 2030);
        g.findChild<QToolButton*>("UpDown1_Su")->click();
        QCOMPARE(g.grd->TestoCella(1, 1), "Movimenti non saldati di Gennaio 2031");
        // At the last year the month still wraps but the year stays: one step up from December
        // 2079 shows January 2079. At the other end, one step down from January 1980 shows
        // December 1980.
        g.mese->Imposta(12, 2079);
        g.findChild<QToolButton*>("UpDown1_Su")->click();
        QCOMPARE(g.grd->TestoCella(1, 1), "Movimenti non saldati di Gennaio 2079");
        g.mese->Imposta(1, 1980);
        g.findChild<QToolButton*>("UpDown1_Giu")->click();
        QCOMPARE(g.grd->TestoCella(1, 1), "Movimenti non saldati di Dicembre 1980");
    }

    // On paper a long month prints with the day, the category and the
    // account beside every amount and every description on every page, each
    // description whole.
    void stampaSullaPagina() {
        Archivio x;
        x.a.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, 2)",
                         {QString("Manutenzione del tetto")});
        const int gruppo = x.a.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
        // Long enough to be at risk of being cut on paper; the final count looks for it whole.
        const QString lunga =
            "Rata del mutuo per la casa al mare con gli interessi del trimestre e le spese";
        // Three expenses a day for 28 days make 84 rows, each with an amount of its own (day 2 has
        // 2000, 2001 and 2002). The third of each day carries the long description.
        for (int g = 1; g <= 28; ++g)
            for (int i = 0; i < 3; ++i) {
                x.Mov(x.banca, {2024, 3, g}, 0, 1000 * g + i, QVariant(), 0,
                      i == 2 ? lunga : QString("Spesa %1").arg(g));
                // Mov() takes no category, so it is set afterwards on the newest row. This must
                // directly follow the insert, because max(MovID) is what finds that row.
                x.a.db().Execute("UPDATE T_Mov SET GruppoID=? WHERE MovID=(SELECT max(MovID) "
                                 "FROM T_Mov)",
                                 {gruppo});
            }
        Copione c;
        Modali modali;
        frmStrScadenzeMese& f = Apri(3, 2024);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        // The print goes to this printer through a pointer, so the local object has to outlive the
        // click on Print.
        c.Stampante = &pdf;
        // The helper runs the given action, deals with the print window through modali and returns
        // the pages with the texts on them and their positions.
        const auto pagine = PagineDellaStampa(modali, *f.grd, [&] { f.cmdStampa->click(); });
        // With a single page the checks on what is repeated from page to page would prove nothing.
        QVERIFY(pagine.size() > 1);
        int importi = 0, descrizioni = 0;
        for (const PaginaStampata& p : pagine) {
            QCOMPARE(p.Tagliati(), QStringList());
            QCOMPARE(p.Sovrapposti(), QStringList());
            for (const TestoStampato& t : p.testi) {
                // Matches the middle of a date such as 05/03/24, so a March day must stand beside
                // the description.
                if (t.testo.startsWith("Rata del mutuo"))
                    QVERIFY(p.Accanto(t).join(' ').contains("/03/"));
                // All the movements are expenses, so a leading minus picks out exactly the amounts
                // and the total. The data must keep to this: a positive amount would slip past the
                // count.
                if (!t.testo.startsWith('-')) continue;
                const QStringList accanto = p.Accanto(t);
                ++importi;
                // The total has no date, account or category beside it, so it is counted and then
                // left out of the check for items.
                if (accanto.contains("Totale")) continue;
                QVERIFY2(accanto.join(' ').contains("/03/") && accanto.contains("Banca") &&
                             accanto.join(' ').contains("Manutenzione"),
                         qPrintable(accanto.join('|')));
            }
            // The page's texts are joined with blanks so that a description is found as one run of
            // words even if it is printed in pieces.
            descrizioni += int(p.Testi().join(' ').count(lunga));
        }
        // 84 items and one total, each printed once: an amount repeated on a second page or lost
        // between two would change the count.
        QCOMPARE(importi, 28 * 3 + 1);
        QCOMPARE(descrizioni, 28);
    }

    // Names at their longest part the columns over bands: the account, its
    // currency and the amount stay on one band, "Totale" beside its figure.
    void stampaNomiLunghi() {
        Archivio x;
        // The text is already 30 characters long; left(30) keeps it within that length if the
        // wording is ever changed.
        const QString gruppo = QString("Manutenzione straordinaria tet").left(30);
        x.a.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, 2)", {gruppo});
        const int g = x.a.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
        // Archivio keeps the numbers of its accounts but not of the dollar, so it is looked up by
        // its code.
        const int usd = x.a.Valore("SELECT ValutaID FROM T_Valute WHERE Valuta='USD'").toInt();
        const QString conto = QString("Conto corrente cointestato USA").left(30);
        const int risorsa = x.Risorsa(conto, usd);
        for (int i = 1; i <= 5; ++i) {
            x.Mov(risorsa, {2024, 3, i}, 0, 1000 * i, QVariant(), 0,
                  QString("Rata del mutuo con gli interessi del trimestre %1").arg(i));
            x.a.db().Execute("UPDATE T_Mov SET GruppoID=? WHERE MovID=(SELECT max(MovID) FROM T_Mov)",
                             {g});
        }
        Copione c;
        Modali modali;
        frmStrScadenzeMese& f = Apri(3, 2024);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        const auto pagine = PagineDellaStampa(modali, *f.grd, [&] { f.cmdStampa->click(); });
        int importi = 0;
        for (const PaginaStampata& p : pagine)
            for (const TestoStampato& t : p.testi) {
                if (!t.testo.startsWith('-')) continue;
                ++importi;
                const QStringList accanto = p.Accanto(t);
                // Here contains() works on the list, so the account's name must appear as one
                // whole text and not in fragments on several lines.
                QVERIFY2(accanto.contains("Totale") ||
                             (accanto.contains(conto) && accanto.contains("USD")),
                         qPrintable(t.testo + ": " + accanto.join('|')));
                // 1000 + 2000 + 3000 + 4000 + 5000 = 15000, a figure no single item has, so only
                // the total can match.
                if (t.testo == "-15.000,00") QVERIFY(accanto.contains("Totale"));
            }
        QCOMPARE(importi, 5 + 1);
    }

    // Upright, with names at their longest, the first band of columns
    // carries the amounts: the date, category and sub-category never take
    // pages of their own without a figure, and every amount stands beside
    // its date, category, sub-category and account.
    void primaBandaConImporti() {
        Archivio x;
        x.a.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, 2)",
                         {QString("Manutenzione straordinaria tet")});
        const int gruppo = x.a.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
        x.a.db().Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES (?, ?)",
                         {QString("Riparazione straordinaria del"), gruppo});
        // The account is in the main currency and bears a name of 30 characters, which takes width
        // from the columns before the amount.
        const int conto =
            x.Risorsa("Conto corrente cointestato Ban", DatiArchivio().IDValutaPrincipale);
        // The half unit gives amounts such as -10.000,50, so the column has to hold thousands and
        // decimals together.
        for (int g = 1; g <= 10; ++g) {
            x.Mov(conto, {2024, 3, g}, 0, 1000 * g + 0.5, QVariant(), 0,
                  "Rata del mutuo per la casa al mare con gli interessi del trimestre");
            // Category and sub-category are set together on the movement just added; the
            // sub-category is the newest one, inserted above for this category.
            x.a.db().Execute(
                "UPDATE T_Mov SET GruppoID=?, SottogruppoID=(SELECT "
                "max(SottogruppoID) FROM T_Sottogruppi) WHERE MovID=(SELECT "
                "max(MovID) FROM T_Mov)",
                {gruppo});
        }
        Copione c;
        Modali modali;
        frmStrScadenzeMese& f = Apri(3, 2024);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        // (turned, as it is offered, it fits the page's width)
        const auto pagine = PagineDellaStampa(
            modali, *f.grd, [&] { f.cmdStampa->click(); },
            [](frmStampaGrid& s) { s.optVert->setChecked(true); });
        // Finding both headings on the first page proves that the amounts share a band with the
        // columns before them. The check for no pages comes first, since pagine[0] needs one.
        QVERIFY(!pagine.empty() && pagine[0].Trova("Importo") && pagine[0].Trova("Sottogruppo"));
        int importi = 0;
        for (const PaginaStampata& p : pagine) {
            QCOMPARE(p.Tagliati(), QStringList());
            QCOMPARE(p.Sovrapposti(), QStringList());
            for (const TestoStampato& t : p.testi) {
                if (!t.testo.startsWith('-')) continue;
                ++importi;
                // Joined into one string, unlike in the previous test, so a part of a name is
                // enough when a long name is wrapped.
                const QString accanto = p.Accanto(t).join(' ');
                if (accanto.contains("Totale")) continue;
                QVERIFY2(accanto.contains("/03/") && accanto.contains("Manutenzione") &&
                             accanto.contains("Riparazione") && accanto.contains("Conto corrente"),
                         qPrintable(t.testo + ": " + accanto));
            }
        }
        QCOMPARE(importi, 10 + 1);
    }

    // "Scadenze" to a PDF, the spreadsheet file opened through the desktop,
    // the placement kept after Escape, F1 on page 85.
    void stampaEsportazioneUscita() {
        Archivio x;
        x.Mov(x.banca, {2024, 3, 5}, 50, 0, QVariant());
        Copione c;
        Modali modali;
        frmStrScadenzeMese& f = Apri(3, 2024);
        // Shown for real: the check after Escape that the window is no longer visible would
        // otherwise pass without proving anything.
        f.show();
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(NuovoPercorso(".pdf"));
        c.Stampante = &pdf;
        // Registered before the click, because the print window holds the click until it is
        // closed. The three calls save the settings, print and leave; without the last one the
        // click would not return.
        modali.Quando("frmStampaGrid", [&](QWidget*) {
            frmStampaGrid& s = frmStampaGrid::Istanza();
            s.cmdSalva_Click();
            s.cmdStampa_Click();
            s.cmdEsci_Click();
        });
        f.cmdStampa->click();
        QVERIFY(QFileInfo(pdf.outputFileName()).size() > 0);
        // Saving in the print window leaves rows in CFG under a prefix that belongs to this
        // window's print.
        QVERIFY(x.a.Valore("SELECT count(*) FROM CFG WHERE dsc LIKE 'GRIDPRINT_SC_%'").toInt() > 0);

        // The answer is queued before the click, since the export asks for the document to be
        // opened while the click is still running.
        c.Rispondi("ApriDocumento", 42);
        f.cmdToExcel->click();
        const QString file = win::CartellaTemporanea() + "EsportazioneVobra.xlsx";
        QCOMPARE(c.Ultima("ApriDocumento").Argomenti["percorso"].toString(), file);
        QVERIFY(QFileInfo(file).size() > 0);

        GuidaHtml().HelpFilePath = CartellaProgramma() + "help/index.html";
        QTest::keyPress(f.grd, Qt::Key_F1);
        QTest::keyRelease(f.grd, Qt::Key_F1);
        QCOMPARE(QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName(),
                 QString("85.html"));
        // The help window is closed before Escape is tested, so that the key is tried on this
        // window alone.
        GuidaHtml().Finestra()->close();

        // A size chosen by the test, to be recognised when the window is opened again further
        // down.
        f.resize(900, 500);
        f.activateWindow();
        QTest::keyClick(f.cboMese, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        // The closed window is deleted through a posted event. Delivering those events here makes
        // the deletion happen now, so that Caricata() can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmStrScadenzeMese::Caricata());
        // Selects the section that the next read refers to.
        IniSezione("frmStrScadenzeMese");
        QCOMPARE(IniLeggiLong("Win_RePos", 0), 1);
        // Placement is restored only while this flag is on. It is switched off right after the
        // opening so that it does not affect other tests.
        DatiArchivio().bWinRepos = true;
        frmStrScadenzeMese& g = Apri(3, 2024);
        DatiArchivio().bWinRepos = false;
        // Within the window frame, which the store counts in.
        QVERIFY(qAbs(g.width() - 900) <= 10 && qAbs(g.height() - 500) <= 10);
    }
};

// The class with Q_OBJECT is declared in this source file, so the generated moc code has to be
// included after it.
ZOQ_TEST(tst_frmStrScadenzeMese)
#include "tst_frmStrScadenzeMese.moc"
