// The clipboard of transactions: copy, cut and paste through T_MovBuffer and
// the clipboard's mark, the rows put there for a spreadsheet program, what
// another program's cells do on the grid and in a cell, the duplicate of the
// last row, and writes that fail.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include "platform/grid/F1Book.h"
#include "register/ColonneGriglia.h"
#include "register/Comandi.h"
#include "register/StatoRegistro.h"
#include "exchange/EsportaMovimenti.h"
#include "exchange/ScrittoreEsportazione.h"
#include "register/frmMain.h"
#include "startup/AppuntiMovimenti.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/modGenerale.h"
#include "tests/register/Editore.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Gathers the procedure names of the errors reported while it lives. The reporter holds a pointer
// to this object, so the destructor must take it away before the object goes.
struct Rapporti {
    QStringList procedure;
    Rapporti() {
        ImpostaSegnalatoreErrori(
            [this](long, const QString&, const QString& procedura) { procedure << procedura; });
    }
    ~Rapporti() { ImpostaSegnalatoreErrori({}); }
};

// Gives null when no action has that object name, and the callers use the result unchecked, so a
// renamed menu item ends the test in a crash.
QAction* Voce(const char* nome) {
    return frmMain::Istanza().findChild<QAction*>(QString::fromLatin1(nome));
}

// A month with two accounts and one category, for tests that run commands without typing. Unlike
// Editore it does not rebuild balances before showing a month.
struct Fixture : Mese {
    int gruppo = archivio.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Varie'").toInt();
    int banca = Risorsa("Banca");
    int cassa = Risorsa("Cassa");

    // Writes an income row only: the expense is fixed at 0. Mov takes the transfer number before
    // the description, the reverse of the order here.
    int Riga(int risorsa, const QDate& giorno, double ent, bool saldato = true,
             const QString& desc = QString(), int giroconto = 0) {
        return Mov(risorsa, giorno, ent, 0, saldato, giroconto, desc, gruppo);
    }
    // The text goes after FROM, so it may be a bare table name or carry a WHERE with its values in
    // v.
    int Conta(const QString& sql, const QVariantList& v = {}) {
        return archivio.Valore("SELECT count(*) FROM " + sql, v).toInt();
    }
    // Only column 1 is selected, yet the commands act on the whole rows r1 to r2.
    void Seleziona(int r1, int r2) { grd->SelezionaArea(r1, 1, r2, 1); }
};

// The last days of a long and a short month: a row of 31 January pasted into February 2005 has no
// day 31 and must land on the 28th.
const QDate k31Gen(2005, 1, 31);
const QDate k28Feb(2005, 2, 28);

// Compared letter for letter with the message box, so a change to the program's wording must be
// made here too.
const QString kAltriAppunti =
    "Negli appunti non ci sono movimenti copiati nel registro: la griglia incolla solo le "
    "righe copiate o tagliate qui con \"Copia\" o \"Taglia\".";

// A block of cells as a spreadsheet program copies it: its plain text, and
// the formats of its own it offers beside it.
QMimeData* CelleDelFoglio(const QString& testo) {
    // Whoever receives the object must take it over; the tests hand it straight to the clipboard,
    // which then owns it.
    auto* d = new QMimeData;
    d->setText(testo);
    d->setHtml("<table><tr><td>" + testo.toHtmlEscaped() + "</td></tr></table>");
    d->setData("application/x-openoffice-embed-source-xml;windows_formatname=\"Star Embed "
               "Source (XML)\"",
               QByteArray("PK\x03\x04"));
    d->setData("text/rtf", QByteArray("{\\rtf1 x}"));
    return d;
}

}  // namespace

// Qt Test runs each slot by itself, and each builds its own fixture, but the clipboard and the
// main window are common to them all. A slot therefore puts on the clipboard what it needs.
// Answers to message boxes are queued in Copione before the command that opens the box, and the
// text shown is read from it afterwards.
class tst_Appunti : public QObject {
    Q_OBJECT
private slots:
    // Follows one copy through two pastes in another month, then checks that foreign text on the
    // clipboard stops a third.
    void incollaNelMeseMostrato() {
        Fixture f;
        Copione c;
        f.Riga(f.banca, k31Gen, 10, true, "uno");
        f.Riga(f.banca, k31Gen, 20, true, "due");
        f.Riga(f.banca, k31Gen, 40, false, "tre");
        f.Vedi(1, 2005, f.banca);
        // Nothing has been copied yet, so the item must start disabled; the copy below is what
        // turns it on.
        QVERIFY(!Voce("mnuModificaIncolla")->isEnabled());
        f.Seleziona(1, 3);
        comandi::Esegui("mnuModificaCopia");
        QVERIFY(AppuntiConMovimenti());
        QVERIFY(Voce("mnuModificaIncolla")->isEnabled());
        QCOMPARE(f.Conta("T_MovBuffer"), 3);

        f.Vedi(2, 2005, f.banca);
        comandi::Esegui("mnuModificaIncolla");
        // All three rows were dated 31 January; the day is cut to the last one of February.
        QCOMPARE(f.Conta("T_Mov WHERE dtA=?", {k28Feb}), 3);
        QCOMPARE(NrRigheMese, short(3));
        QCOMPARE(f.Testo(1, "DESCRIZIONE"), QString("uno"));
        QCOMPARE(f.Testo(3, "DESCRIZIONE"), QString("tre"));
        int r1, c1, r2, c2;
        // The paste leaves the new rows selected as whole rows: rows 1 to 3, with -1 for both
        // columns.
        f.grd->LeggiSelezione(0, r1, c1, r2, c2);
        QCOMPARE(QList<int>({r1, c1, r2, c2}), QList<int>({1, -1, 3, -1}));
        // The settled ones count at once.
        QCOMPARE(f.Totale(f.banca, QDate(2005, 2, 1)), qMakePair(30.0, 0.0));

        // The buffer stays: a second paste adds three more.
        comandi::Esegui("mnuModificaIncolla");
        // Three rows from each paste: the first paste did not empty the buffer.
        QCOMPARE(f.Conta("T_Mov WHERE dtA=?", {k28Feb}), 6);
        QCOMPARE(NrRigheMese, short(6));
        // Each paste adds 10 + 20 = 30 of settled income; the 40 of "tre" is unsettled and stays
        // out.
        QCOMPARE(f.Totale(f.banca, QDate(2005, 2, 1)), qMakePair(60.0, 0.0));
        // Only the two pastes are in the balance, 30 + 30. The January rows were written without
        // updating it.
        QCOMPARE(f.Campo("Saldo", f.banca), 60.0);

        // Any other clipboard text, "ZOQ_MOV" too: the item goes off, nothing
        // is stored, and the message says what the grid takes.
        for (const char* altro : {"abc", "ZOQ_MOV"}) {
            // "ZOQ_MOV" is tried as plain text to show that text alone does not make the clipboard
            // count as copied rows.
            QGuiApplication::clipboard()->setText(altro);
            c.Rispondi("MsgBox", win::Pulsante::OK);
            comandi::Esegui("mnuModificaIncolla");
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), kAltriAppunti);
            // Three January rows and six pasted ones: the refused paste added none.
            QCOMPARE(f.Conta("T_Mov"), 9);
            QVERIFY(!Voce("mnuModificaIncolla")->isEnabled());
        }
    }

    // The copied rows reach a spreadsheet program: beside the mark, the
    // clipboard's text is a heading row and the rows in the grid's order,
    // the lines the text export writes (a TAB after each field, dates and
    // amounts in Italian form, texts quoted); the program's own paste still
    // takes its buffer, and a cut puts its rows there too.
    void righePerIlFoglio() {
        Fixture f;
        Copione c;
        // A text that begins with "=" would be run as a formula by a spreadsheet, so it is
        // expected below with an apostrophe in front.
        f.Riga(f.banca, QDate(2005, 3, 2), 0.1, false, "=1+2");
        // Holds both characters that could break the line format: the quotes must come out doubled
        // and the TAB as a blank.
        f.Riga(f.banca, QDate(2005, 3, 9), 1234.5, true, "Caffè \"al bar\"\tda Rossi");
        f.Riga(f.banca, QDate(2005, 3, 15), 7, true, "tre");
        f.Vedi(3, 2005, f.banca);
        f.Seleziona(1, 2);
        comandi::Esegui("mnuModificaCopia");
        QVERIFY(AppuntiConMovimenti());
        const QStringList righe = QGuiApplication::clipboard()->text().split("\r\n");
        // A heading, two rows, and the empty piece that split gives after the final line end.
        QCOMPARE(righe.size(), 4);
        QCOMPARE(righe.last(), QString());
        QVERIFY(righe[0].startsWith("\"Data\"\t"));
        QVERIFY(righe[1].startsWith("02/03/2005\t"));
        QVERIFY(righe[1].contains("\t0,1\t"));
        QVERIFY(righe[1].contains("\t\"'=1+2\"\t"));
        QVERIFY(righe[2].startsWith("09/03/2005\t"));
        QVERIFY(righe[2].contains("\t1234,5\t"));
        QVERIFY(righe[2].contains("\t\"Caffè \"\"al bar\"\" da Rossi\"\t"));
        for (const QString& r : righe.mid(0, 3)) QVERIFY(r.endsWith('\t'));

        // Line for line what the text export of the month writes.
        QTemporaryDir cartella;
        const QString file = cartella.filePath("mese.txt");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        // The export covers the whole month, so it also has "tre"; only the heading and the first
        // two rows, those copied, are compared.
        QVERIFY(EsportaMovimenti(esportazione::Testo, QDate(2005, 3, 1), QDate(2005, 3, 31),
                                 file, false));
        QFile esportato(file);
        QVERIFY(esportato.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(esportato.readAll()).split("\r\n").mid(0, 3), righe.mid(0, 3));

        f.Vedi(4, 2005, f.banca);
        comandi::Esegui("mnuModificaIncolla");
        // Days 2 and 9 exist in April, so both rows keep their day and fall within the month.
        QCOMPARE(f.Conta("T_Mov WHERE dtA BETWEEN ? AND ?", {QDate(2005, 4, 1), QDate(2005, 4, 30)}),
                 2);
        f.Seleziona(1, 1);
        comandi::Esegui("mnuModificaTaglia");
        QVERIFY(AppuntiConMovimenti());
        // One row was cut: heading, row and the empty piece after the last line end. Its date is
        // the April one, so the text was written anew by the cut.
        QCOMPARE(QGuiApplication::clipboard()->text().split("\r\n").size(), 3);
        QVERIFY(QGuiApplication::clipboard()->text().contains("\n02/04/2005\t"));
    }

    // A block of a spreadsheet's cells pasted on the grid, not inside a cell,
    // stores nothing and says what the grid takes: with "Incolla e accoda"
    // off (the keys reach the grid) and on (a copy made here before).
    void celleDiUnFoglioSullaGriglia() {
        // Tries both paste shortcuts while the menu item is disabled, then one while it is
        // enabled, and checks that the rows stay as they were.
        Editore e;
        Copione c;
        e.Mov(e.banca, QDate(2005, 3, 1), 0, 10, true, 0, "uno", e.spesa);
        e.Vedi(3, 2005, e.banca);
        QGuiApplication::clipboard()->setMimeData(CelleDelFoglio("1\t2\n3\t4\n"));
        e.Vai(1, "DESCRIZIONE");
        // A disabled action does not take its shortcut, so the key press goes on to the grid,
        // which must refuse the cells by itself.
        Voce("mnuModificaIncolla")->setEnabled(false);  // as the window opens
        const QStringList prima = e.Movimenti();
        for (const auto& [tasto, modificatore] :
             {std::pair{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}}) {
            c.Rispondi("MsgBox", win::Pulsante::OK);
            e.Premi(tasto, modificatore);
            QCOMPARE(c.Conta("MsgBox"), 1);
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), kAltriAppunti);
            QVERIFY(!e.InModifica());
            // Clears the recorded calls, so that the count of one box holds for the second
            // shortcut too.
            c.Azzera();
        }
        // A real copy enables the item; the foreign cells then replace the clipboard, so the item
        // is on while its rows are no longer there. The refused paste must turn it off again.
        e.grd->SelezionaArea(1, 1, 1, 1);
        comandi::Esegui("mnuModificaCopia");
        QVERIFY(Voce("mnuModificaIncolla")->isEnabled());
        QGuiApplication::clipboard()->setMimeData(CelleDelFoglio("1\t2\n3\t4\n"));
        c.Rispondi("MsgBox", win::Pulsante::OK);
        e.Premi(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), kAltriAppunti);
        QVERIFY(!Voce("mnuModificaIncolla")->isEnabled());
        QCOMPARE(e.Movimenti(), prima);
    }

    // The same block pasted into a one-line cell: its TABs and line ends
    // become blanks, and none reaches the archive.
    void celleDiUnFoglioInUnaCella_data() {
        // Pairs the grid column that is typed into with the T_Mov field where its text is stored.
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("campo");
        QTest::newRow("descrizione") << "DESCRIZIONE" << "Desc";
        QTest::newRow("riferimento") << "RIF" << "Rif";
    }
    void celleDiUnFoglioInUnaCella() {
        QFETCH(QString, chiave);
        QFETCH(QString, campo);
        Editore e;
        Copione c;
        const int id = e.Mov(e.banca, QDate(2005, 3, 1), 0, 10, true, 0, "uno", e.spesa);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, qPrintable(chiave));
        // F4 opens the editor on the cell; Ctrl+A below then selects "uno", so the paste replaces
        // it instead of adding to it.
        e.Premi(Qt::Key_F4);
        QVERIFY(e.InModifica());
        QGuiApplication::clipboard()->setMimeData(CelleDelFoglio("Pane\tLatte\r\nUova\t3\n"));
        e.Premi(Qt::Key_A, Qt::ControlModifier);
        e.Premi(Qt::Key_V, Qt::ControlModifier);
        // The editor still holds the text as pasted. The blanks come in later, on the way to the
        // archive.
        QCOMPARE(e.TestoEditor(), "Pane\tLatte\r\nUova\t3\n");
        e.Premi(Qt::Key_Tab);
        QCOMPARE(c.Conta("MsgBox"), 0);
        // Going to another row is what stores the edited one; RigaInModifica at 0 shows that no
        // row is left pending.
        e.Vai(2, "GIORNO");
        QCOMPARE(RigaInModifica, short(0));
        // Each character is replaced on its own: the TAB gives one blank, "\r\n" gives two, and
        // the last "\n" leaves a blank at the end that is not trimmed.
        QCOMPARE(e.archivio.Valore("SELECT " + campo + " FROM T_Mov WHERE MovID=?", {id}).toString(),
                 QString("Pane Latte  Uova 3 "));
    }

    // After a paste every column has the width a fit over the whole sheet
    // gives it: a longer pasted text or amount widens its column, and one
    // left wider than its texts before the paste comes back to them.
    void colonneDopoIncolla() {
        // February starts with one short row, so the paste must widen the amount column for
        // 1234567.89 and bring the description column back from a width set far too large.
        Fixture f;
        Copione c;
        f.Riga(f.banca, k31Gen, 10, true, "Caffè e brioche «al bar» più l'edicola, è già tardi");
        f.Riga(f.banca, k31Gen, 1234567.89, true, "due");
        f.Vedi(1, 2005, f.banca);
        f.Seleziona(1, 2);
        comandi::Esegui("mnuModificaCopia");
        f.Riga(f.banca, k28Feb, 5, true, "feb");
        f.Vedi(2, 2005, f.banca);
        const int desc = NumColonna("DESCRIZIONE");
        const int entrata = NumColonna("ENTRATA");
        const int prima = f.grd->LarghezzaColonnaTwip(entrata);
        f.grd->LarghezzaColonnaTwip(desc, 30000);
        // Hidden columns count as 0, so a stored width that nobody sees cannot make the lists
        // differ.
        const auto larghezze = [&] {
            QList<int> l;
            for (int col = 1; col <= f.grd->UltimaColonna(); ++col)
                l << (f.grd->ColonnaNascosta(col) ? 0 : f.grd->LarghezzaColonnaTwip(col));
            return l;
        };
        comandi::Esegui("mnuModificaIncolla");
        QCOMPARE(NrRigheMese, short(3));
        // Widths are taken right after the paste, then a fit over all columns (-1) is run: if the
        // paste fitted them properly, the second reading is the same.
        const QList<int> dopo = larghezze();
        AutoLarghezzaColonnaGrd(f.grd, -1);
        QCOMPARE(dopo, larghezze());
        // The list starts at column 1, so column n is found at index n - 1.
        QVERIFY(dopo[desc - 1] < 30000);
        QVERIFY(dopo[entrata - 1] > prima);
    }

    // A row with a transfer number other than 0 is one leg of a transfer. Copy and cut must both
    // pass over it, even when it is selected, and take only the ordinary row beside it.
    void giroconti() {
        Fixture f;
        Copione c;
        const int ordinario = f.Riga(f.banca, QDate(2005, 3, 1), 10, true, "ordinario");
        const int gamba = f.Riga(f.banca, QDate(2005, 3, 2), 20, true, "gamba", 5);
        f.Vedi(3, 2005, f.banca);
        f.Seleziona(1, 2);
        comandi::Esegui("mnuModificaCopia");
        QCOMPARE(f.archivio.Valore("SELECT group_concat(Desc) FROM T_MovBuffer").toString(),
                 QString("ordinario"));
        f.Seleziona(1, 2);
        comandi::Esegui("mnuModificaTaglia");
        // Only the transfer leg is left in the month: the cut removed the ordinary row alone.
        QCOMPARE(f.IDs(), QList<int>({gamba}));
        QCOMPARE(f.Conta("T_Mov WHERE MovID=?", {ordinario}), 0);
        QCOMPARE(f.Conta("T_MovBuffer"), 1);
    }

    // The same copied row is pasted twice, first with one account shown and then with all of them
    // (account 0), since the shown account decides where the row goes.
    void contiEModalita() {
        Fixture f;
        Copione c;
        f.archivio.db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES ('Bonifico', ?)",
                                {f.banca});
        const int modo = f.archivio.Valore("SELECT max(ModalitaID) FROM T_Modalita").toInt();
        const int id = f.Riga(f.banca, QDate(2005, 3, 5), 10);
        // Riga has no argument for the payment mode, so it is set by an update before the month is
        // shown.
        f.archivio.db().Execute("UPDATE T_Mov SET ModalitaID=? WHERE MovID=?", {modo, id});
        f.Vedi(3, 2005, f.banca);
        f.Seleziona(1, 1);
        comandi::Esegui("mnuModificaCopia");

        // One account shown: the row is the shown account's, and the mode
        // of another account is not kept.
        f.Vedi(4, 2005, f.cassa);
        comandi::Esegui("mnuModificaIncolla");
        // The day is kept, so the pasted row is found by the 5th of the month shown.
        QCOMPARE(f.archivio.Valore("SELECT RisorsaID FROM T_Mov WHERE dtA=?", {QDate(2005, 4, 5)})
                     .toInt(),
                 f.cassa);
        QVERIFY(f.archivio.Valore("SELECT ModalitaID FROM T_Mov WHERE dtA=?", {QDate(2005, 4, 5)})
                    .isNull());

        // All accounts: the row keeps its account and its mode.
        f.Vedi(5, 2005, 0);
        comandi::Esegui("mnuModificaIncolla");
        QCOMPARE(f.archivio.Valore("SELECT RisorsaID FROM T_Mov WHERE dtA=?", {QDate(2005, 5, 5)})
                     .toInt(),
                 f.banca);
        QCOMPARE(f.archivio.Valore("SELECT ModalitaID FROM T_Mov WHERE dtA=?", {QDate(2005, 5, 5)})
                     .toInt(),
                 modo);
        QCOMPARE(NrRigheMese, short(1));
    }

    // One payment mode on rows of two accounts, all accounts shown: each
    // pasted row keeps it only when it is its own account's.
    void stessaModalitaDueConti() {
        Fixture f;
        Copione c;
        f.archivio.db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES ('Bonifico', ?)",
                                {f.banca});
        const int modo = f.archivio.Valore("SELECT max(ModalitaID) FROM T_Modalita").toInt();
        // The mark is put on the clipboard by hand and the buffer filled directly, which gives an
        // exact mix of rows: "b" is on cassa but has a mode that belongs to banca.
        QGuiApplication::clipboard()->setMimeData(DatiMovimentiCopiati(QString()));
        f.archivio.db().Execute(
            "INSERT INTO T_MovBuffer (dtA, RisorsaID, GruppoID, ModalitaID, Ent, Usc, Giroconto, "
            "Desc) VALUES (?,?,?,?,1,0,0,'a'), (?,?,?,?,2,0,0,'b'), (?,?,?,?,3,0,0,'c')",
            {k31Gen, f.banca, f.gruppo, modo, k31Gen, f.cassa, f.gruppo, modo, k31Gen, f.banca,
             f.gruppo, modo});
        f.Vedi(2, 2005, 0);
        comandi::Esegui("mnuModificaIncolla");
        // The inner query sorts by MovID so the rows are joined in the order they were stored; a
        // missing mode shows as "-". With mode 4 the text would be "a:4 b:- c:4".
        QCOMPARE(f.archivio
                     .Valore("SELECT group_concat(Desc || ':' || ifnull(ModalitaID, '-'), ' ') "
                             "FROM (SELECT * FROM T_Mov ORDER BY MovID)")
                     .toString(),
                 QString("a:%1 b:- c:%1").arg(modo));
        QCOMPARE(NrRigheMese, short(3));
        QCOMPARE(f.Testo(2, "DESCRIZIONE"), QString("b"));
    }

    // The link in ScadenzaID may belong to one row only. After a copy the source still has it, so
    // the pasted row gets 0; after a cut the source is gone and the pasted row takes the 7 along.
    void scadenze() {
        Fixture f;
        Copione c;
        const int id = f.Riga(f.banca, QDate(2005, 3, 5), 10);
        f.archivio.db().Execute("UPDATE T_Mov SET ScadenzaID=7 WHERE MovID=?", {id});
        f.Vedi(3, 2005, f.banca);
        // Copied while its source is there: the link goes.
        f.Seleziona(1, 1);
        comandi::Esegui("mnuModificaCopia");
        f.Vedi(4, 2005, f.banca);
        comandi::Esegui("mnuModificaIncolla");
        QCOMPARE(f.archivio.Valore("SELECT ScadenzaID FROM T_Mov WHERE dtA=?", {QDate(2005, 4, 5)})
                     .toInt(),
                 0);
        // Cut and pasted: it keeps it.
        f.Vedi(3, 2005, f.banca);
        f.Seleziona(1, 1);
        comandi::Esegui("mnuModificaTaglia");
        // The source must be gone before the paste: that is what lets the link go with the pasted
        // row.
        QCOMPARE(f.Conta("T_Mov WHERE MovID=?", {id}), 0);
        f.Vedi(6, 2005, f.banca);
        comandi::Esegui("mnuModificaIncolla");
        QCOMPARE(f.archivio.Valore("SELECT ScadenzaID FROM T_Mov WHERE dtA=?", {QDate(2005, 6, 5)})
                     .toInt(),
                 7);
    }

    // One row that cannot be stored does not stop the others: it is left out and counted in the
    // message.
    void righeSenzaGruppo() {
        Fixture f;
        Copione c;
        QGuiApplication::clipboard()->setMimeData(DatiMovimentiCopiati(QString()));
        // The second row names category 999, which the archive does not have; the first and third
        // are valid.
        f.archivio.db().Execute(
            "INSERT INTO T_MovBuffer (dtA, RisorsaID, GruppoID, Ent, Usc, Giroconto) VALUES "
            "(?,?,?,1,0,0), (?,?,999,2,0,0), (?,?,?,3,0,0)",
            {k31Gen, f.banca, f.gruppo, k31Gen, f.banca, k31Gen, f.banca, f.gruppo});
        f.Vedi(2, 2005, f.banca);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        comandi::Esegui("mnuModificaIncolla");
        // The incomes tell the rows apart: 1 and 3 went in, 2 did not.
        QCOMPARE(f.archivio.Valore("SELECT group_concat(Ent) FROM T_Mov").toString(),
                 QString("1.0,3.0"));
        QCOMPARE(
            c.Ultima("MsgBox").Argomenti["testo"].toString(),
            QString("Movimenti non incollati perché la risorsa o il gruppo non esiste più: 1"));
    }

    // A paste that fails halfway must leave nothing behind: rows, totals, balance and grid are all
    // compared with their state before it.
    void incollaInterrotto() {
        Fixture f;
        Copione c;
        Rapporti r;
        f.Riga(f.banca, k31Gen, 10, true, "uno");
        f.Riga(f.banca, k31Gen, 20, true, "due");
        f.Riga(f.banca, QDate(2005, 2, 3), 5, true, "feb");
        f.Vedi(1, 2005, f.banca);
        f.Seleziona(1, 2);
        comandi::Esegui("mnuModificaCopia");
        f.Vedi(2, 2005, f.banca);
        // Only "due" is refused, so the insert of "uno" has already gone through when the error
        // comes, and the check covers undoing it.
        f.archivio.db().Execute(
            "CREATE TRIGGER blocca BEFORE INSERT ON T_Mov WHEN NEW.Desc='due' "
            "BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
        // Taken after the month is shown and right before the paste, so any difference found later
        // comes from the paste.
        const QStringList mov = f.Movimenti();
        const QStringList totali = f.Totali();
        const double saldo = f.Campo("Saldo", f.banca);
        comandi::Esegui("mnuModificaIncolla");
        // The error is reported once, under the name of the command.
        QCOMPARE(r.procedure, QStringList({"frmMain!mnuModificaIncolla"}));
        QCOMPARE(f.Movimenti(), mov);
        QCOMPARE(f.Totali(), totali);
        QCOMPARE(f.Campo("Saldo", f.banca), saldo);
        QCOMPARE(NrRigheMese, short(1));
        QCOMPARE(f.Testo(1, "DESCRIZIONE"), QString("feb"));
        f.archivio.db().Execute("DROP TRIGGER blocca");
    }

    // A cut both fills the buffer and deletes rows. When filling the buffer fails, no row may be
    // deleted and the buffer must read as it did after the earlier copy.
    void taglioInterrotto() {
        Fixture f;
        Copione c;
        Rapporti r;
        f.Riga(f.banca, QDate(2005, 3, 1), 10, true, "uno");
        f.Riga(f.banca, QDate(2005, 3, 2), 20, true, "due");
        f.Vedi(3, 2005, f.banca);
        f.Seleziona(1, 1);
        comandi::Esegui("mnuModificaCopia");
        // The trigger is on the buffer this time, and comes after the copy of "uno", which must
        // succeed.
        f.archivio.db().Execute(
            "CREATE TRIGGER blocca BEFORE INSERT ON T_MovBuffer WHEN NEW.Desc='due' "
            "BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
        f.Seleziona(1, 2);
        comandi::Esegui("mnuModificaTaglia");
        QCOMPARE(r.procedure.size(), 1);
        QCOMPARE(f.Conta("T_Mov"), 2);
        QCOMPARE(f.archivio.Valore("SELECT group_concat(Desc) FROM T_MovBuffer").toString(),
                 QString("uno"));
        QCOMPARE(NrRigheMese, short(2));
        f.archivio.db().Execute("DROP TRIGGER blocca");
    }

    // Duplicating in a month with no rows does nothing; with rows, it is the last one that is
    // repeated, whichever row is active.
    void duplicaUltimo() {
        Fixture f;
        Copione c;
        f.Vedi(3, 2005, f.banca);
        comandi::Esegui("mnuDupMov");
        QCOMPARE(f.Conta("T_Mov"), 0);

        f.Riga(f.banca, QDate(2005, 3, 1), 10, true, "primo");
        f.Riga(f.banca, QDate(2005, 3, 9), 20, true, "ultimo");
        f.Vedi(3, 2005, f.banca);
        // The active row is put on "primo" on purpose, to show that the command does not duplicate
        // the active row.
        f.grd->RigaAttiva(1);
        comandi::Esegui("mnuDupMov");
        QCOMPARE(NrRigheMese, short(3));
        QCOMPARE(f.Testo(3, "DESCRIZIONE"), QString("ultimo"));
        QCOMPARE(f.Conta("T_Mov WHERE dtA=? AND Desc='ultimo'", {QDate(2005, 3, 9)}), 2);
        // The new row becomes the active one.
        QCOMPARE(f.grd->RigaAttiva(), 3);
    }

    // Rows travel between T_Mov and T_MovBuffer in both directions, so a column added to one table
    // must be added to the other, in the same place and with the same type and size.
    void stesseColonneDelBuffer() {
        // The master archive is built through the upgrade to 51, which adds
        // the last column to both.
        Fixture f;
        // Turns each column into "name:type:size", so that one list comparison covers all three as
        // well as the order.
        const auto colonne = [&](const char* t) {
            QStringList c;
            for (const jet::FieldInfo& i : f.archivio.db().TableDefs(t).Fields)
                c << QString("%1:%2:%3").arg(i.Name).arg(i.Type).arg(i.Size);
            return c;
        };
        const QStringList mov = colonne("T_Mov");
        // Takes the part before the first colon, the name, to make sure the upgrade's column is
        // there before the tables are compared.
        QCOMPARE(mov.last().section(':', 0, 0), QString("ImportQZ"));
        QCOMPARE(colonne("T_MovBuffer"), mov);
    }
};

ZOQ_TEST(tst_Appunti)
#include "tst_Appunti.moc"
