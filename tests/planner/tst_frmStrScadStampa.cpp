// The print of a due-date rule: the schedule in words, the transaction
// sheet with its totals and lines, the transfer sheet with its blocks, and
// the hand-over to the grid print service.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "planner/frmStrScad.h"
#include "planner/frmStrScadStampa.h"
#include "platform/grid/F1Book.h"
#include "startup/DatiArchivio.h"
#include "startup/frmStampaGrid.h"
#include "startup/modUtilKTV.h"
#include "tests/planner/Scadenzario.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using namespace zoqtest;

// Checks the printed sheet at three levels: the schedule in words, the cells and formats of the
// prepared grid, and the pages that reach the printer. Foglio covers the first two without
// printing. The page tests click Stampa and act inside the page settings window, which is modal,
// so their handler is set before the click. The planner window is always opened first, because the
// print window is built on it.
class tst_frmStrScadStampa : public QObject {
    Q_OBJECT

    std::unique_ptr<Scadenzario> s;
    std::unique_ptr<Copione> c;
    std::unique_ptr<frmStrScad> f;

    // The planner window on the rule, and the rule's sheet as the print
    // would hand it over.
    QStringList Foglio(int id, F1Book** foglio = nullptr) {
        // The print window takes the planner window by reference, so the planner window is
        // prepared first and must outlive it.
        f = std::make_unique<frmStrScad>();
        f->Prepara(id);
        stampa_ = std::make_unique<frmStrScadStampa>(*f);
        F1Book* g = stampa_->Prepara(id);
        // The grid belongs to stampa_, so this pointer is good only until the next call to Foglio
        // or cleanup.
        if (foglio) *foglio = g;
        QStringList righe;
        if (!g) return righe;
        // Grid rows and columns count from 1 but the returned list from 0: righe[10] is grid row
        // 11, the one that Formato and NumeroCella call 11. Seven cells are joined, so each entry
        // has six bars.
        for (int r = 1; r <= g->UltimaRiga(); ++r) {
            QStringList celle;
            for (int k = 1; k <= 7; ++k) celle << g->TestoCella(r, k);
            righe << celle.join('|');
        }
        return righe;
    }
    static const grid::Formato& Formato(F1Book* g, int r, int k) {
        return g->Foglio().formatoCella(r, k);
    }
    // Changes the archive behind the window's back, to reach states that its controls would not
    // produce. Foglio is called afterwards, to read them anew.
    void Sql(const QString& sql, const QVariantList& valori = {}) {
        s->r.archivio.db().Execute(sql, valori);
    }
    std::unique_ptr<frmStrScadStampa> stampa_;

private slots:
    void init() {
        s = std::make_unique<Scadenzario>();
        c = std::make_unique<Copione>();
    }
    // The print window goes before the planner window it refers to, and the archive goes last.
    void cleanup() {
        stampa_.reset();
        f.reset();
        // The page settings window is a shared instance. One left loaded by a test is deleted
        // here, so the next test starts without it.
        if (frmStampaGrid::Caricata()) delete &frmStampaGrid::Istanza();
        c.reset();
        s.reset();
    }

    // Each row gives the rule's fields as the SET part of an UPDATE, and the sentence expected
    // from them. Dates are day serials: 45301 is 10/01/2024, 45323 is 01/02/2024 and 45657 is
    // 31/12/2024. tposca 1 ends by count and 0 by date; TpoPer 0, 1 and 2 are days, weeks and
    // months.
    void ricorrenza_data() {
        QTest::addColumn<QString>("campi");  // the rule's fields
        QTest::addColumn<QString>("testo");
        // Per is the position in the window's period list, not a day: 33 is "primo", past the 31
        // days, "ultimo giorno" and the dashes. Gio=1 then supplies Lunedi.
        QTest::newRow("primo lunedi")
            << "dtaDa=45323, tposca=1, perN=12, OgniN=1, TpoPer=2, Per=33, Gio=1"
            << "Dal 01/02/2024 per 12 volte ogni 1 mesi il primo Lunedi del mese";
        // For weeks Per counts from Domenica at 0, so 5 is Venerdi. The rule ends by date, and the
        // count is left out of the sentence.
        QTest::newRow("settimane fino al")
            << "dtaDa=45301, tposca=0, dtaA=45657, OgniN=2, TpoPer=1, Per=5, Gio=-1"
            << "Dal 10/01/2024 fino al 31/12/2024 ogni 2 settimane di Venerdi";
        QTest::newRow("giorni") << "dtaDa=45301, tposca=1, perN=4, OgniN=3, TpoPer=0, Per=-1"
                                << "Dal 10/01/2024 per 4 volte ogni 3 giorni";
        // Gio=2 is stored, but position 31 takes no weekday, so the sentence must not name one.
        QTest::newRow("ultimo giorno")
            << "dtaDa=45301, tposca=1, perN=4, OgniN=1, TpoPer=2, Per=31, Gio=2"
            << "Dal 10/01/2024 per 4 volte ogni 1 mesi il ultimo giorno";
        // Positions start at 0, so 14 stands for day 15.
        QTest::newRow("giorno 15") << "dtaDa=45301, tposca=1, perN=4, OgniN=1, TpoPer=2, Per=14"
                                   << "Dal 10/01/2024 per 4 volte ogni 1 mesi il 15";
        QTest::newRow("terzo mercoledi")
            << "dtaDa=45301, tposca=1, perN=4, OgniN=1, TpoPer=2, Per=35, Gio=3"
            << "Dal 10/01/2024 per 4 volte ogni 1 mesi il terzo Mercoledi del mese";
        // A null count and a null interval are both written as 0 instead of leaving a gap in the
        // sentence.
        QTest::newRow("senza numeri")
            << "dtaDa=45301, tposca=1, perN=NULL, OgniN=NULL, TpoPer=0"
            << "Dal 10/01/2024 per 0 volte ogni 0 giorni";
    }
    void ricorrenza() {
        QFETCH(QString, campi);
        QFETCH(QString, testo);
        const int id = s->Salva(s->Movimento(s->uscite, "10"));
        // The fields are SQL text and are joined to the statement, since column names cannot be
        // bound; only the id is bound.
        Sql("UPDATE T_Scadenze SET " + campi + " WHERE ScadenzaID=?", {id});
        // Called for its effect alone: it opens the window on the rule, whose combo texts are
        // needed below.
        Foglio(id);
        jet::RecordsetPtr rs = DatiArchivio().rsScadenze;
        // The sentence is built from the current record, so the shared recordset is moved to the
        // rule first.
        QVERIFY(TrovaID(rs, id));
        // The window was never shown, so isVisible() would be false for each of its controls.
        // isHidden() tells whether the weekday box itself was hidden.
        const TestiPeriodo t{f->cboPer->currentText(), f->cboGio->currentText(),
                             !f->cboGio->isHidden()};
        QCOMPARE(RicorrenzaInParole(*rs, t), testo);
        QCOMPARE(f->grab().isNull(), false);
    }

    // Checks the whole transaction sheet for an income rule with three rows, one of them settled,
    // then the colours of an expense.
    void movimenti() {
        ValoriScadenza v = s->Movimento(s->entrate, "100");
        v.PerN = "3";
        const int id = s->Salva(v);
        QVERIFY(s->Genera(id, v));
        // Settling the second of three rows splits the totals: 100,00 settled, 200,00 not settled,
        // 300,00 in all. It also puts the asterisk on the February line.
        s->Salda(s->MovID(id)[1]);
        F1Book* g = nullptr;
        const QStringList righe = Foglio(id, &g);
        QCOMPARE(g, stampa_->grdMov);
        // Ten heading rows, one row for each of the 3 transactions and 3 rows of totals.
        QCOMPARE(righe.size(), 16);
        QCOMPARE(righe[0], QString("Scadenza|Affitto|||||"));
        QCOMPARE(righe[1], QString("Importo|100,00 EUR|||Contr.||c"));
        QCOMPARE(righe[2], QString("Gruppo|Stipendio|||Sottogruppo||"));
        QCOMPARE(righe[3], QString("Risorsa|Banca|||Modalità||"));
        QCOMPARE(righe[5], QString("Rif.|R1|||||"));
        QCOMPARE(righe[6], QString("Ricorrenza|Dal 10/01/2024 per 3 volte ogni 1 mesi il 10|||||"));
        QCOMPARE(righe[9], QString("Data|||Importo|S||"));
        QCOMPARE(righe[10], QString("Mercoledi|10/01/2024|EUR|100,00|||"));
        QCOMPARE(righe[11], QString("Sabato|10/02/2024|EUR|100,00|*||"));
        QCOMPARE(righe[13], QString("Totale mov. saldati||EUR|100,00|||"));
        QCOMPARE(righe[14], QString("Totale mov. non saldati||EUR|200,00|||"));
        QCOMPARE(righe[15], QString("TOTALE||EUR|300,00|||"));
        // Grid row 13 is the last transaction, righe[12]. The line closing the list runs under its
        // amount but not under the settled mark in column 5.
        QCOMPARE(int(Formato(g, 13, 1).sotto.stile), 1);
        QCOMPARE(int(Formato(g, 13, 4).sotto.stile), 1);
        QCOMPARE(int(Formato(g, 13, 5).sotto.stile), 0);
        QCOMPARE(int(Formato(g, 15, 4).sotto.stile), 6);
        QCOMPARE(int(Formato(g, 15, 3).sotto.stile), 0);
        QCOMPARE(Formato(g, 11, 4).orizzontale, short(4));
        QCOMPARE(Formato(g, 11, 1).orizzontale, short(2));
        QCOMPARE(Formato(g, 11, 4).colore, 0L);
        // The designed widths, kept in twips; G holds names and is no wider
        // than they need.
        QVERIFY(qAbs(g->LarghezzaColonna(6) - 2743) <= 1);
        QVERIFY(g->LarghezzaColonna(7) < 8265);
        QCOMPARE(g->TitoloColonna(3), QString("Val"));

        // An expense is red; no reference leaves B2 at the currency.
        ValoriScadenza spesa = s->Movimento(s->uscite, "50", "Luce");
        spesa.Rif.clear();
        // One occurrence gives 10 + 1 + 3 = 14 rows, so the transaction is row 11 and the grand
        // total row 14.
        spesa.PerN = "1";
        const int luce = s->Salva(spesa);
        QVERIFY(s->Genera(luce, spesa));
        Foglio(luce, &g);
        QCOMPARE(g->TestoCella(2, 2), QString("50,00 EUR"));
        // The cell holds the signed amount, negative for an expense, while B2 shows the rule's
        // amount without a sign.
        QCOMPARE(g->NumeroCella(11, 4), -50.0);
        QCOMPARE(Formato(g, 11, 4).colore, 255L);
        QCOMPARE(Formato(g, 14, 4).colore, 255L);
    }

    // A rule without transactions still prints its headings and its three totals, all at zero.
    void senzaRigheEValute() {
        const int id = s->Salva(s->Movimento(s->uscite, "10"));
        F1Book* g = nullptr;
        QStringList righe = Foglio(id, &g);
        QCOMPARE(righe.size(), 13);
        // With no transaction below it, the closing line goes under row 10, the column headings.
        QCOMPARE(int(Formato(g, 10, 1).sotto.stile), 1);
        QCOMPARE(righe[10], QString("Totale mov. saldati||EUR|0,00|||"));
        QCOMPARE(righe[12], QString("TOTALE||EUR|0,00|||"));

    }

    // Rows moved to an account of another currency are totalled in the rule
    // account's currency; without the rule account's currency they add as
    // they are, under an empty symbol.
    void valute() {
        // Two income rows of 100 are generated on the same account. One is then moved to an
        // account in another currency, to test the conversion in the total.
        ValoriScadenza v = s->Movimento(s->entrate, "100");
        v.PerN = "2";
        const int id = s->Salva(v);
        QVERIFY(s->Genera(id, v));
        // The column name Desc is quoted because it is also an SQL keyword.
        Sql("INSERT INTO T_Valute (\"Desc\", Valuta, cambio, Principale) VALUES ('Dollaro', 'USD', "
            "0.9, 0)");
        const QVariant usd =
            s->r.archivio.Valore("SELECT ValutaID FROM T_Valute WHERE Valuta='USD'");
        Sql("UPDATE T_Risorse SET ValutaID=? WHERE RisorsaID=?", {usd, s->cassa});
        Sql("UPDATE T_Mov SET RisorsaID=? WHERE MovID=?", {s->cassa, s->MovID(id)[1]});
        QStringList righe = Foglio(id);
        QCOMPARE(righe[11], QString("Sabato|10/02/2024|USD|100,00|||"));
        // The dollar row is converted at 0.9 before it is added: 100 + 100 x 0.9 = 190. Its own
        // line keeps the unconverted 100,00 USD.
        QCOMPARE(righe[14], QString("TOTALE||EUR|190,00|||"));

        // A converted archive can name a currency it no longer holds.
        Sql("PRAGMA foreign_keys=OFF");
        // No currency has the id 999. With foreign keys enforced the update would be refused, so
        // they are off just for this statement; turning them on again does not check the rows
        // already there.
        Sql("UPDATE T_Risorse SET ValutaID=999 WHERE RisorsaID=?", {s->banca});
        Sql("PRAGMA foreign_keys=ON");
        righe = Foglio(id);
        QCOMPARE(righe[10], QString("Mercoledi|10/01/2024||100,00|||"));
        // Without a currency for the rule's account there is nothing to convert to, so 100 and 100
        // add up to 200 as they stand.
        QCOMPARE(righe[14], QString("TOTALE|||200,00|||"));
    }

    // Checks the transfer sheet before and after generation, with two deposits for each
    // withdrawal.
    void giroconti() {
        ValoriScadenza v = s->Giroconto(true);
        v.PerN = "2";
        const int id = s->Salva(v);
        F1Book* g = nullptr;
        // With nothing generated yet there are only the 4 heading rows. Each transfer adds a block
        // of two rows, names above amounts, so two transfers make 4 + 2 x 2 = 8.
        QCOMPARE(Foglio(id, &g).size(), 4);
        QCOMPARE(g, stampa_->grdGir);
        QVERIFY(s->Genera(id, v));
        const QStringList righe = Foglio(id, &g);
        QCOMPARE(righe.size(), 8);
        QCOMPARE(righe[0], QString("Scadenza|Risparmio|||||"));
        QCOMPARE(righe[3], QString("Data||S|Prelievo|Versam. 1|Versam. 2|Versam. 3"));
        QCOMPARE(righe[4], QString("Mercoledi|10/01/2024||Banca   |Cassa   |Carta   |"));
        // The withdrawal equals the sum of its deposits: 100,00 + 30,00 = 130,00. The third
        // deposit is unused and its cell stays empty.
        QCOMPARE(righe[5], QString("|||130,00 EUR|100,00 EUR|30,00 EUR|"));
        // Only the day and the date are compared, since the accounts are the same as in the first
        // block.
        QCOMPARE(righe[6].section('|', 0, 1), QString("Sabato|10/02/2024"));
        // Within one row the withdrawal is coloured as an expense and the deposit is not.
        QCOMPARE(Formato(g, 6, 4).colore, 255L);
        QCOMPARE(Formato(g, 6, 5).colore, 0L);
        QCOMPARE(Formato(g, 5, 4).orizzontale, short(4));
        // Rows 6 and 8 end the two blocks, and each has its line below, here even under the unused
        // third deposit.
        QCOMPARE(int(Formato(g, 6, 7).sotto.stile), 1);
        QCOMPARE(int(Formato(g, 8, 1).sotto.stile), 1);
        QCOMPARE(g->TitoloColonna(5), QString("Vers 1"));
        QVERIFY(qAbs(g->LarghezzaColonna(3) - 585) <= 1);
    }

    // A rule prints on one page at the service's first settings (A4
    // upright, margins of 2,5 cm): the columns that hold names are as wide as
    // their texts, never wider than designed.
    void unaPagina_data() {
        QTest::addColumn<bool>("giroconto");
        QTest::newRow("movimento") << false;
        QTest::newRow("giroconto") << true;
    }
    // Goes through the real preview from the Stampa button, as the page count depends on the page
    // settings as well as on the grid.
    void unaPagina() {
        QFETCH(bool, giroconto);
        ValoriScadenza v = giroconto ? s->Giroconto(true) : s->Movimento(s->entrate, "100");
        const int id = s->Salva(v);
        QVERIFY(s->Genera(id, v));
        f = std::make_unique<frmStrScad>();
        f->Prepara(id);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // The script supplies this printer in place of one installed on the machine, so the paper
        // is the same wherever the test runs.
        c->Stampante = &pdf;
        Modali m;
        m.Quando("frmStampaGrid", [](QWidget* w) {
            auto* g = static_cast<frmStampaGrid*>(w);
            g->cmdAnteprima_Click();
            g->cmdEsci_Click();
        });
        f->cmdStampa->click();
        QCOMPARE(m.Rimaste(), 0);
        // Exactly one preview was made. Without this check, a preview that never started could not
        // be told from one with the wrong number of pages.
        QCOMPARE(c->Conta("AnteprimaStampa"), 1);
        QCOMPARE(c->PagineAnteprima, 1);
    }

    // Long names print whole, on the one page: the withdrawal account and
    // the deposits wrap in their columns, the rule's name (80 characters)
    // goes on two lines over the columns to its right, the amount with its
    // reference over the empty cells beside it, clear of "Contr." and of
    // the grid lines; the sheet prints no headings of its own over its rows.
    void nomiInteri_data() {
        QTest::addColumn<bool>("giroconto");
        QTest::newRow("movimento") << false;
        QTest::newRow("giroconto") << true;
    }
    // Prints the widest texts a rule can bring together and inspects where each lands on the page.
    void nomiInteri() {
        QFETCH(bool, giroconto);
        const QString nome =
            "Versamento mensile sul conto di risparmio per le spese della casa al mare";
        // Guards the premise: the rule's name holds at most 80 characters, so a longer sample
        // would test something that cannot be stored.
        QVERIFY(nome.size() <= 80);
        // The amount is long and negative to take as much width as possible, next to a long
        // reference.
        ValoriScadenza v =
            giroconto ? s->Giroconto(true, nome) : s->Movimento(s->entrate, "-1234567,89", nome);
        v.Rif = "RIF-MUTUO-0001";
        const int id = s->Salva(v);
        QVERIFY(s->Genera(id, v));
        // The accounts are renamed after the generation, which shows that the sheet takes their
        // names from the accounts when it is prepared.
        Sql("UPDATE T_Risorse SET \"Desc\"='Conto corrente Banca Popolare' WHERE RisorsaID=?",
            {s->banca});
        Sql("UPDATE T_Risorse SET \"Desc\"='Libretto di risparmio postale' WHERE RisorsaID=?",
            {s->cassa});
        f = std::make_unique<frmStrScad>();
        f->Prepara(id);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c->Stampante = &pdf;
        std::vector<PaginaStampata> pagine;
        Modali m;
        m.Quando("frmStampaGrid", [&](QWidget* w) {
            auto* g = static_cast<frmStampaGrid*>(w);
            // Grid lines are switched on so that Attraversati has lines to test the texts against.
            g->chkLineeGriglia->setChecked(true);
            g->PreparaStampa();
            // The print window is created inside the click, and the test holds no pointer to it,
            // so its grid is looked up among the top-level windows. The pages are captured here
            // because that window is gone once the click returns.
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* grd = t->findChild<F1Book*>(giroconto ? "grdGir" : "grdMov"))
                    pagine = PagineStampate(*grd);
            g->cmdEsci_Click();
        });
        f->cmdStampa->click();
        QCOMPARE(m.Rimaste(), 0);
        // Checked before pagine[0] is used: a failed QCOMPARE leaves the function, so an empty
        // list is never indexed.
        QCOMPARE(int(pagine.size()), 1);
        // Three separate faults are looked for: text cut short, texts printed over each other, and
        // text crossed by a grid line.
        QCOMPARE(pagine[0].Tagliati(), QStringList());
        QCOMPARE(pagine[0].Sovrapposti(), QStringList());
        QCOMPARE(pagine[0].Attraversati(), QStringList());
        // The texts are joined with spaces so that a name printed in several pieces can still be
        // found whole.
        const QString testo = pagine[0].Testi().join(' ');
        QVERIFY2(testo.contains(nome), qPrintable(testo));
        if (!giroconto) {
            // The reference on a row of its own, beside its label.
            const TestoStampato* rif = pagine[0].Trova("RIF-MUTUO-0001");
            QVERIFY(rif);
            QCOMPARE(rif->testo, QString("RIF-MUTUO-0001"));
            QVERIFY2(pagine[0].Accanto(*rif).contains("Rif."),
                     qPrintable(pagine[0].Accanto(*rif).join('|')));
        }
        QVERIFY(testo.contains(giroconto ? "Conto corrente Banca Popolare" : "Banca Popolare"));
        if (giroconto) QVERIFY(testo.contains("Libretto di risparmio postale"));
        QVERIFY(!pagine[0].Testi().contains("Giorno"));
    }

    // Sends the sheet to an actual PDF and checks what the page settings window receives from the
    // planner.
    void servizioDiStampa() {
        ValoriScadenza v = s->Movimento(s->entrate, "100");
        const int id = s->Salva(v);
        QVERIFY(s->Genera(id, v));
        f = std::make_unique<frmStrScad>();
        f->Prepara(id);
        auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdf->setOutputFormat(QPrinter::PdfFormat);
        // The variable lets whoever runs the test choose where the PDF goes, so it can be opened
        // afterwards. Otherwise a new path is used.
        const QString percorso = qEnvironmentVariable("ZOQ_PDF_SCAD", NuovoPercorso(".pdf"));
        pdf->setOutputFileName(percorso);
        c->Stampante = pdf.get();
        QString titolo;
        // Starts at -1, which is no colour, so the check below also fails if the grid is never
        // found.
        long sfondo = -1;
        Modali m;
        m.Quando("frmStampaGrid", [&](QWidget* w) {
            titolo = w->windowTitle();
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* grd = t->findChild<F1Book*>("grdMov")) sfondo = grd->ColoreSfondoFoglio();
            auto* g = static_cast<frmStampaGrid*>(w);
            g->cmdStampa_Click();
            g->cmdEsci_Click();
        });
        f->cmdStampa->click();
        QCOMPARE(m.Rimaste(), 0);
        // A file with content shows that the print reached the printer and did not stop at the
        // settings window.
        QVERIFY(QFileInfo(percorso).size() > 0);
        QCOMPARE(titolo, QString("Impostazioni di pagina per elenco scadenze"));
        // 16777215 is 0xFFFFFF, white: the sheet is handed over with a white background.
        QCOMPARE(sfondo, 16777215L);
        // The print window went with its print.
        for (QWidget* t : QApplication::topLevelWidgets())
            QVERIFY(t->objectName() != "frmStrScadStampa");
    }
};

ZOQ_TEST(tst_frmStrScadStampa)
#include "tst_frmStrScadStampa.moc"
