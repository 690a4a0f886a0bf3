// The transfer register: the grid of a month, moving between months, new
// and edited transfers found again, deleting in one write, printing.
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "archives/RiorganizzazioneArchivio.h"
#include "platform/grid/F1Book.h"
#include "platform/win/CasellaMascherata.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/frmStampaGrid.h"
#include "startup/modIni.h"
#include "tests/support/ambiente.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"
#include "tests/tools/Giroconti.h"
#include "tools/frmGiroconti.h"
#include "tools/frmGirocontiEdit.h"

using namespace zoqtest;

namespace {

// Drives the register through its own buttons, lists and keys and reads the result back from the
// grid, the message boxes, the printed pages and the rows of T_Mov. Each test makes a Giroconti
// fixture, opens the form on March 2005 with Apri, and looks at the grid through Riga, Nascoste
// and PulsanteA. Steps for a modal window and answers to a message box are queued before the click
// that opens it, because that click returns only when the window has closed. The form is one
// shared instance and bMovModificati a shared flag, so init and cleanup reset them around each
// test.
constexpr long kGrigio = 6579300;

// The register on a month, shown without modality so that the editor's
// showings are the only modal windows.
frmGiroconti& Apri(const QDate& mese) {
    // Istanza hands out the one shared form, so what a test does to it stays until cleanup calls
    // Scarica.
    frmGiroconti& f = frmGiroconti::Istanza();
    // CaricaGiroconti takes no date: the month has to be set on the form before the load.
    f.ImpostaData(mese);
    f.CaricaGiroconti(0);
    f.setModal(false);
    f.show();
    return f;
}

// The visible half of a row, columns 1 to 7: the place of the ">", the date, the withdrawal, three
// deposits and the description. Rows and columns count from 1, and a transfer takes two rows, so
// it needs two calls to be read whole.
QStringList Riga(F1Book* g, int r) {
    QStringList t;
    for (int c = 1; c <= 7; ++c) t << g->TestoCella(r, c);
    return t;
}

// The hidden half of a transfer's first row: the MovIDs of up to four legs, withdrawal first, then
// the transfer's number in column 12. A leg that is not there reads 0.
QList<double> Nascoste(F1Book* g, int r) {
    QList<double> n;
    for (int c = 8; c <= 12; ++c) n << g->NumeroCella(r, c);
    return n;
}

// The drawn ">" beside rows r and r + 1.
bool PulsanteA(frmGiroconti& f, int r) {
    // Edges are counted in cells from 0, rows and columns from 1. For r = 3 the button must run
    // from 2 to 4, over rows 3 and 4, and from 0 to 1, over the first column. Being whole numbers,
    // they can be compared exactly.
    double x1, y1, x2, y2;
    f.grd->LeggiPosizioneOggetto(f.IDPulsante, x1, y1, x2, y2);
    return f.grd->OggettoVisibile(f.IDPulsante) && x1 == 0 && x2 == 1 && y1 == r - 1 &&
           y2 == r + 1;
}

}  // namespace

// Since a transfer fills two rows, the n-th of the month starts at row 2n - 1: the checks below
// use rows 1, 3 and 5 for the first, second and third transfer, and UltimaRiga is twice their
// count.
class tst_frmGiroconti : public QObject {
    Q_OBJECT
private slots:
    // Saving or deleting a transfer raises this flag, and it outlives the test; left up, it would
    // make a later check pass or fail for the wrong reason.
    void init() { DatiArchivio().bMovModificati = false; }
    // Qt Test calls this after a failed test as well, so the shared form is dropped even when a
    // check stopped the test half way.
    void cleanup() { frmGiroconti::Scarica(); }

    void griglia() {
        Giroconti g;
        // The function is kept for the next showing of the editor and runs inside NuovoGiroconto
        // below. The amounts balance through the rates: 40 EUR plus 75 USD at 0.8 make 100 EUR.
        g.Editor([&](frmGirocontiEdit& f) {
            Giroconti::Compila(f, "15-03-2005", {g.banca, "100"},
                               {{g.cassa, "40"}, {g.contoUsa, "75"}}, "Affitto");
            f.cboMod->setCurrentIndex(f.cboMod->findText("Bonifico"));
            f.txtChk->setText("x");
            f.cmdConferma->click();
        });
        const int primo = frmGirocontiEdit::NuovoGiroconto();
        // With Conto X at 0.3 the deposits make 10 + 12.5 x 0.8 + 33.33 x 0.3 = 29.999. The 0.001
        // missing from 30 is below the 0.002 the editor lets pass, so Conferma can be pressed.
        g.Editor([&](frmGirocontiEdit& f) {
            Giroconti::Compila(f, "20-03-2005", {g.cassa, "30"},
                               {{g.banca, "10"}, {g.contoUsa, "12,5"}, {g.contoX, "33,33"}});
            f.chkSal->setChecked(false);
            f.cmdConferma->click();
        });
        const int secondo = frmGirocontiEdit::NuovoGiroconto();
        QVERIFY(primo > 0 && secondo > 0);

        frmGiroconti& f = Apri(QDate(2005, 3, 1));
        F1Book* grd = f.grd;
        QCOMPARE(f.windowTitle(), "Gestione giroconti");
        QStringList titoli;
        for (int c = 1; c <= 11; ++c) titoli << grd->TitoloColonna(c);
        QCOMPARE(titoli, (QStringList{" ", "   Data   ", "   Prelievo   ", "  Versamento 1  ",
                                      "  Versamento 2  ", "  Versamento 3  ",
                                      "    Descrizione    ", "Mov1", "Mov2", "Mov3", "MOv4"}));
        for (int c = 8; c <= 12; ++c) QVERIFY(grd->ColonnaNascosta(c));
        QCOMPARE(grd->UltimaRiga(), 4);

        // The legs are written withdrawal first, so ordering by MovID gives them in the order of
        // the hidden columns. This transfer has three, which makes ids[2] the last valid index.
        const QList<int> ids = [&] {
            QList<int> r;
            auto rs = g.archivio.db().OpenRecordset(
                "SELECT MovID FROM T_Mov WHERE Giroconto=? ORDER BY MovID", jet::dbOpenSnapshot,
                {primo});
            for (; !rs->Eof(); rs->MoveNext()) r << rs->Fields(0).Value().toInt();
            return r;
        }();
        QCOMPARE(Riga(grd, 1),
                 (QStringList{"", "15/03/2005", "Banca", "Cassa", "Conto USA", "", "Affitto"}));
        QCOMPARE(Nascoste(grd, 1), (QList<double>{double(ids[0]), double(ids[1]), double(ids[2]),
                                                   0, double(primo)}));
        // The second row has the amounts, each in its own account's currency and not converted;
        // mode and check mark share the description's column.
        QCOMPARE(Riga(grd, 2), (QStringList{"", "", "EUR 100,00", "EUR 40,00", "USD 75,00", "",
                                            "Modalità: Bonifico   Contr.: x"}));
        const grid::Foglio& s = grd->Foglio();
        QCOMPARE(s.formatoCella(2, 3).colore, 255L);
        QCOMPARE(s.formatoCella(1, 3).colore, 255L);
        QCOMPARE(s.formatoCella(2, 4).colore, 0L);
        // The line under the second row closes the transfer across all twelve columns, hidden ones
        // included; the first row has none, so the pair reads as one block.
        for (int c = 1; c <= 12; ++c) QCOMPARE(s.formatoCella(2, c).sotto.stile, short(2));
        QCOMPARE(s.formatoCella(1, 4).sotto.stile, short(0));

        // Not settled: grey, "non saldato" under the date; three deposits.
        QCOMPARE(Riga(grd, 3),
                 (QStringList{"", "20/03/2005", "Cassa", "Banca", "Conto USA", "Conto X", ""}));
        QCOMPARE(Riga(grd, 4), (QStringList{"", "non saldato", "EUR 30,00", "EUR 10,00",
                                            "USD 12,50", "XXX 33,33", ""}));
        // Grey wins over the withdrawal's own colour: column 3 had 255 in the settled transfer and
        // has kGrigio here, on both rows.
        for (int c : {2, 3, 7}) QCOMPARE(s.formatoCella(4, c).colore, kGrigio);
        QCOMPARE(s.formatoCella(3, 3).colore, kGrigio);

        // The selection takes a whole transfer: the ">" beside it.
        QVERIFY(PulsanteA(f, 1));
        QCOMPARE(grd->NomeOggetto(f.IDPulsante), "Pulsante");
        QCOMPARE(grd->TestoOggetto(f.IDPulsante), ">");
        // Row 4 is the second half of a transfer: the grid steps back to row 3, and the selection
        // covers rows 3 and 4.
        grd->RigaAttiva(4);
        QCOMPARE(grd->RigaAttiva(), 3);
        QVERIFY(PulsanteA(f, 3));
        int r1, c1, r2, c2;
        grd->LeggiSelezione(0, r1, c1, r2, c2);
        QCOMPARE(QList<int>({r1, c1, r2, c2}), QList<int>({3, 1, 4, 1}));
        // Up and down go from transfer to transfer.
        grd->setFocus();
        QTest::keyClick(grd, Qt::Key_Up);
        QCOMPARE(grd->RigaAttiva(), 1);
        // At the first and at the last transfer the key leaves the selection where it is, neither
        // wrapping round nor stopping on a half row.
        QTest::keyClick(grd, Qt::Key_Up);
        QCOMPARE(grd->RigaAttiva(), 1);
        QTest::keyClick(grd, Qt::Key_Down);
        QCOMPARE(grd->RigaAttiva(), 3);
        QTest::keyClick(grd, Qt::Key_Down);
        QCOMPARE(grd->RigaAttiva(), 3);
        // Tab leaves the grid for the buttons.
        QTest::keyClick(grd, Qt::Key_Tab);
        QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.cmdNuovo));

        // A transfer of four deposits shows three of them, and appears once;
        // dated in the evening of the month's last day, it is in the month.
        const QDateTime sera(QDate(2005, 3, 31), QTime(18, 30));
        // Written straight into the table because the editor holds no more than three deposits.
        // With a time of 18:30, a month ending at midnight at the start of the 31st would miss it.
        g.archivio.db().Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,0,4,'*',90)",
            {sera, g.banca});
        for (int k = 0; k < 4; ++k)
            g.archivio.db().Execute("INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) "
                                    "VALUES (?,?,1,0,'*',90)",
                                    {sera, g.cassa});
        // The rows went in without the form, so it has to be told to load them.
        f.CaricaGiroconti(0);
        // Three transfers at two rows each. A load that gave the fourth deposit a line of its own
        // would go past row 6.
        QCOMPARE(grd->UltimaRiga(), 6);
        QCOMPARE(Riga(grd, 6).mid(3, 3), (QStringList{"EUR 1,00", "EUR 1,00", "EUR 1,00"}));
        QCOMPARE(grd->NumeroCella(5, 12), 90.0);
    }

    void navigazione() {
        Giroconti g;
        frmGiroconti& f = Apri(QDate(2005, 3, 1));
        QCOMPARE(f.cboMese->currentText(), "Marzo");
        QCOMPARE(f.cboAnno->currentText(), "2005");
        // An empty month: the hints behind the hidden grid.
        QVERIFY(!f.grd->isVisible());
        QVERIFY(f.Label1->isVisible());
        QCOMPARE(f.Label1->text(), "Nessun giroconto nel mese selezionato!");
        QCOMPARE(f.Label2->text(), "Premere 'Crea nuovo' per aggiungere un nuovo giroconto");
        for (QPushButton* b : {f.cmdModifica, f.cmdCancella, f.cmdStampe}) QVERIFY(!b->isEnabled());
        QVERIFY(f.cmdNuovo->isEnabled());

        // A new transfer in another month: the lists go there and select it.
        g.Nuovo("10-06-2005", {g.banca, "5"}, {{g.cassa, "5"}});
        // This transfer is made from the register's own button, while the one of 10 June was
        // written without the register. Both must show, so the new one, later by date, lands on
        // row 3.
        g.Editor([&](frmGirocontiEdit& e) {
            Giroconti::Compila(e, "12-06-2005", {g.banca, "7"}, {{g.cassa, "7"}});
            e.cmdConferma->click();
        });
        f.cmdNuovo->click();
        QCOMPARE(f.cboMese->currentText(), "Giugno");
        QCOMPARE(f.cboAnno->currentText(), "2005");
        QVERIFY(f.grd->isVisible() && f.cmdModifica->isEnabled());
        QCOMPARE(f.grd->RigaAttiva(), 3);
        QCOMPARE(f.grd->TestoCella(4, 3), "EUR 7,00");
        QVERIFY(PulsanteA(f, 3));
        // Cancelled: nothing moves.
        g.Editor([](frmGirocontiEdit& e) { e.cmdAnnulla->click(); });
        // Starting from row 1 and not from the last transfer, a selection moved by the cancelled
        // editor would be seen.
        f.grd->RigaAttiva(1);
        f.cmdNuovo->click();
        QCOMPARE(f.grd->RigaAttiva(), 1);

        // Edited into another month: reloaded there, found again.
        g.Editor([](frmGirocontiEdit& e) {
            // The selected transfer is that of 10 June. Once moved it is the only one of July,
            // hence row 1, and June keeps only the transfer of 7 EUR.
            e.txtDta->setText("02-07-2005");
            e.cmdConferma->click();
        });
        f.cmdModifica->click();
        QCOMPARE(f.cboMese->currentText(), "Luglio");
        QCOMPARE(f.grd->TestoCella(1, 2), "02/07/2005");
        QVERIFY(DatiArchivio().bMovModificati);

        // Months and years at the ends.
        const struct {
            // Month and year to start from, the direction of the step, and the month then shown.
            // The first two steps cross a year; the next two are refused at the ends of the range,
            // January 1980 and December 2079.
            int mese, anno;
            bool avanti;
            QString atteso;
        } passi[] = {{1, 2005, false, "Dicembre 2004"}, {12, 2005, true, "Gennaio 2006"},
                     {1, 1980, false, "Gennaio 1980"},  {12, 2079, true, "Dicembre 2079"},
                     {5, 2005, false, "Aprile 2005"},   {5, 2005, true, "Giugno 2005"}};
        for (const auto& p : passi) {
            // Each step sets its own starting month, so the steps do not depend on one another.
            f.ImpostaData(QDate(p.anno, p.mese, 1));
            (p.avanti ? f.cmdProssMese : f.cmdPrecMese)->click();
            QCOMPARE(f.cboMese->currentText() + ' ' + f.cboAnno->currentText(), p.atteso);
        }
        QCOMPARE(f.grd->TestoCella(2, 3), "EUR 7,00");  // June reloaded by the last step
        // Choosing in a list reloads.
        f.cboMese->setCurrentIndex(2);
        // The list counts from 0, so index 2 is March, which has no transfers: the grid hides
        // again.
        QVERIFY(!f.grd->isVisible());
    }

    void cancellazione() {
        Giroconti g;
        g.Mostra(3, 2005, g.banca);
        // Taken before any transfer exists; the end of the test comes back to these totals and to
        // this balance once the three are deleted.
        const QStringList prima = g.Totali(true);
        const double saldo = g.Campo("Saldo", g.banca);
        g.Nuovo("05-03-2005", {g.banca, "10"}, {{g.cassa, "10"}});
        g.Nuovo("10-03-2005", {g.banca, "20"}, {{g.cassa, "20"}});
        const int terzo = g.Nuovo("20-03-2005", {g.banca, "30"}, {{g.contoUsa, "37,5"}});
        const QStringList conTerzo = g.Totali(true);
        const QStringList gambe = g.Gambe();
        frmGiroconti& f = Apri(QDate(2005, 3, 1));
        // Making the three transfers raised the flag. It is lowered here so that the checks below
        // see what the deletions alone do to it.
        DatiArchivio().bMovModificati = false;
        // Row 6 belongs to the third transfer, so the active row becomes 5.
        f.grd->RigaAttiva(6);

        // No: nothing goes. An error half way: every leg stays.
        g.copione.Rispondi("MsgBox", win::Pulsante::No);
        f.cmdCancella->click();
        // The trigger refuses one leg, the one on Conto USA. Any leg deleted before it has to come
        // back, which holds only if the legs go in a single transaction.
        g.archivio.db().Execute(QString("CREATE TRIGGER blocca BEFORE DELETE ON T_Mov WHEN "
                                        "OLD.RisorsaID=%1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                                    .arg(g.contoUsa));
        // Two windows follow this click, the question and then the error, so two answers are
        // queued.
        g.copione.Rispondi("MsgBox", win::Pulsante::Si);
        g.Ok();
        f.cmdCancella->click();
        const QStringList m = g.Messaggi();
        // The question answered No, the question answered Yes, and the error report, in that
        // order. Reading the messages also empties the list, so later counts start again from
        // zero.
        QCOMPARE(m.size(), 3);
        QCOMPARE(m[0], "Vuoi cancellare il giroconto correntemente selezionato?");
        QVERIFY(m[2].contains("frmGiroconti!cmdCancella_Click"));
        QCOMPARE(g.Gambe(), gambe);
        QCOMPARE(g.Totali(true), conTerzo);
        QCOMPARE(f.grd->UltimaRiga(), 6);
        QCOMPARE(f.grd->NumeroCella(5, 12), double(terzo));
        QVERIFY(!DatiArchivio().bMovModificati);
        g.archivio.db().Execute("DROP TRIGGER blocca");

        // The last of three: its legs go, the second is selected.
        g.copione.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancella->click();
        QCOMPARE(g.Messaggi().size(), 1);
        // Three transfers of two legs made six rows; the deleted one took two with it.
        QCOMPARE(g.NumeroMovimenti(), 4);
        QCOMPARE(f.grd->UltimaRiga(), 4);
        QCOMPARE(f.grd->RigaAttiva(), 3);
        QVERIFY(PulsanteA(f, 3));
        QVERIFY(DatiArchivio().bMovModificati);
        // The balance was taken before the three transfers: the 10 and the 20 still there make the
        // 30 of difference.
        QCOMPARE(g.Campo("Saldo", g.banca), saldo - 30);

        // The first: the second moves up and stays selected.
        f.grd->RigaAttiva(1);
        g.copione.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancella->click();
        QCOMPARE(f.grd->UltimaRiga(), 2);
        QCOMPARE(f.grd->TestoCella(1, 2), "10/03/2005");
        // The only one: two empty rows until the next reload.
        g.copione.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancella->click();
        // Deleting the last transfer blanks its rows without hiding the grid, unlike the load of
        // an empty month, which hides it and shows the hints.
        QCOMPARE(f.grd->UltimaRiga(), 2);
        QCOMPARE(f.grd->TestoCella(1, 2), "");
        QVERIFY(f.grd->isVisible());
        QCOMPARE(g.NumeroMovimenti(), 0);
        QCOMPARE(g.Totali(true), prima);
        QCOMPARE(g.Campo("Saldo", g.banca), saldo);
        // An empty slot: nothing happens.
        f.cmdCancella->click();
        f.cmdModifica->click();
        // These are the questions of the two deletions before; the clicks on the empty rows asked
        // and reported nothing.
        QCOMPARE(g.Messaggi().size(), 2);
        const QStringList dopo = g.Totali(true);
        // The totals kept up to date by the deletions must equal those rebuilt from the rows.
        RiorganizzaArchivio(false);
        QCOMPARE(g.Totali(true), dopo);
    }

    // On paper a register wider than its page prints in bands of columns,
    // each with the transfers' dates: every description has its date beside
    // it.
    void stampaInBande() {
        Giroconti g;
        // The long account name, with the seven-figure amounts and long descriptions below, makes
        // the register wider than a page.
        g.archivio.db().Execute("UPDATE T_Risorse SET \"Desc\"=? WHERE RisorsaID=?",
                                {QString("Conto corrente Banca Popolare"), g.banca});
        const QString desc = "Trasferimento per le spese della casa al mare, con nota lunga %1";
        // The day goes into the description, so each text is unique and can be paired with its
        // date. The amounts balance: 1234507.89 plus 75 x 0.8 = 60 give 1234567.89.
        for (int giorno = 10; giorno <= 12; ++giorno)
            g.Nuovo(QString("%1-03-2005").arg(giorno), {g.banca, "1234567,89"},
                    {{g.cassa, "1234507,89"}, {g.contoUsa, "75"}}, desc.arg(giorno));
        frmGiroconti& f = Apri(QDate(2005, 3, 1));
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        // The script keeps a pointer to this local printer, so the print has to happen while it is
        // in scope.
        g.copione.Stampante = &pdf;
        const auto pagine =
            PagineDellaStampa(g.modali, *f.grd, [&] { f.cmdStampe->click(); },
                              [](frmStampaGrid& s) { s.optVert->setChecked(true); });
        // More than one page shows that the register really was split; on a single page the checks
        // below would prove little.
        QVERIFY(pagine.size() > 1);
        int descrizioni = 0;
        for (const PaginaStampata& p : pagine) {
            QCOMPARE(p.Tagliati(), QStringList());
            for (int giorno = 10; giorno <= 12; ++giorno)
                if (const TestoStampato* t = p.Trova(desc.arg(giorno))) {
                    ++descrizioni;
                    QVERIFY(p.Accanto(*t).contains(QString("%1/03/2005").arg(giorno)));
                }
        }
        // Without this count a print lacking the descriptions would pass, as the loop checks only
        // those it finds. Three also means that none is printed twice.
        QCOMPARE(descrizioni, 3);
    }

    // A withdrawal and its three deposits print on one band beside the
    // dates: the page with the withdrawal's amount has each deposit's.
    void prelievoEVersamentiInsieme() {
        Giroconti g;
        g.archivio.db().Execute("UPDATE T_Risorse SET \"Desc\"=? WHERE RisorsaID=?",
                                {QString("Conto corrente Banca Popolare"), g.banca});
        // 1234000 plus 75 x 0.8 = 60 plus 1000 x 0.3 = 300 give the 1234360 withdrawn. All three
        // deposit columns are filled, the widest a transfer can be.
        QVERIFY(g.Nuovo("10-03-2005", {g.banca, "1234360"},
                {{g.cassa, "1234000"}, {g.contoUsa, "75"}, {g.contoX, "1000"}},
                "Trasferimento per le spese della casa al mare, con nota lunga") > 0);
        frmGiroconti& f = Apri(QDate(2005, 3, 1));
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        g.copione.Stampante = &pdf;
        const auto pagine =
            PagineDellaStampa(g.modali, *f.grd, [&] { f.cmdStampe->click(); },
                              [](frmStampaGrid& s) { s.optVert->setChecked(true); });
        int prelievi = 0;
        for (const PaginaStampata& p : pagine) {
            QCOMPARE(p.Tagliati(), QStringList());
            if (!p.Trova("1.234.360,00")) continue;
            ++prelievi;
            for (const char* versato : {"1.234.000,00", "75,00", "1.000,00"})
                QVERIFY2(p.Trova(versato), qPrintable(p.Testi().join('|')));
        }
        // Exactly one page has the withdrawal: with none, the loop would have skipped every page
        // and checked nothing.
        QCOMPARE(prelievi, 1);
    }

    // Printed as "Giroconti" without the ">"; the transfer marked before
    // the print is the one marked, and deleted, after it; the placement is
    // kept on every way out.
    void stampaEUscita() {
        Giroconti g;
        g.Nuovo("15-03-2005", {g.banca, "100"}, {{g.cassa, "40"}, {g.contoUsa, "75"}}, "Affitto");
        const int secondo = g.Nuovo("20-03-2005", {g.banca, "8"}, {{g.cassa, "8"}}, "Caffè");
        frmGiroconti& f = Apri(QDate(2005, 3, 1));
        f.grd->RigaAttiva(3);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(NuovoPercorso(".pdf"));
        g.copione.Stampante = &pdf;
        bool nascosto = false;
        // Runs while the click on cmdStampe is still waiting for the print window. The ">" can be
        // seen hidden only from here, since it is back when the click returns; cmdEsci comes last,
        // as it ends the window.
        g.modali.Quando("frmStampaGrid", [&](QWidget*) {
            frmStampaGrid& s = frmStampaGrid::Istanza();
            nascosto = !f.grd->OggettoVisibile(f.IDPulsante);
            s.cmdSalva_Click();
            s.cmdAnteprima_Click();
            s.cmdStampa_Click();
            s.cmdEsci_Click();
        });
        f.cmdStampe->click();
        QVERIFY(nascosto);
        QVERIFY(PulsanteA(f, 3));
        QCOMPARE(f.grd->RigaAttiva(), 3);
        int r1, c1, r2, c2;
        f.grd->LeggiSelezione(0, r1, c1, r2, c2);
        QCOMPARE(QList<int>({r1, c1, r2, c2}), QList<int>({3, 1, 4, 1}));
        // In LIKE an underscore matches any one character, so the pattern is a little wider than
        // it looks. What counts is that cmdSalva left at least one row.
        QVERIFY(g.archivio.Valore("SELECT count(*) FROM CFG WHERE dsc LIKE 'GRIDPRINT_GC_%'")
                    .toInt() > 0);
        QVERIFY(QFileInfo(pdf.outputFileName()).size() > 0);
        g.copione.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancella->click();
        // Looked up by transfer number and not by grid row, to prove that the print did not shift
        // which transfer the selection stands for. The three rows left are the legs of the first.
        QCOMPARE(g.archivio.Valore("SELECT count(*) FROM T_Mov WHERE Giroconto=?", {secondo})
                     .toInt(),
                 0);
        QCOMPARE(g.NumeroMovimenti(), 3);

        // IniLeggiLong names no section, so it reads from the one chosen last. The 0 it gives
        // before the form closes makes the 1 read afterwards the work of the closing.
        IniSezione("frmGiroconti");
        QCOMPARE(IniLeggiLong("Win_RePos", 0), 0);
        f.grd->setFocus();
        QTest::keyClick(f.grd, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        IniSezione("frmGiroconti");
        QCOMPARE(IniLeggiLong("Win_RePos", 0), 1);
    }
};

ZOQ_TEST(tst_frmGiroconti)
#include "tst_frmGiroconti.moc"
