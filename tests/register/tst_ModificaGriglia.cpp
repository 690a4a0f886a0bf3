// Editing the register as a user types: the day, text and amount cells and
// their filters, the columns an amount may be typed in, the calculator and
// the calendar of a cell, the pick lists and what a pick writes into the
// row, Delete, the settled mark, the new-transaction line and its save,
// Enter, the day caption and the hints, transfer rows and the Edit menu.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/ColonneGriglia.h"
#include "register/GrigliaMese.h"
#include "register/Mov2Grid.h"
#include "register/RicaricaListe.h"
#include "register/StatoRegistro.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "startup/AppuntiMovimenti.h"
#include "startup/DatiArchivio.h"
#include "register/RicaricaListe.h"
#include "startup/frmCalc.h"
#include "startup/frmCalendario.h"
#include "startup/modMain.h"
#include "tests/register/Editore.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"
#include "tests/support/tastotenuto.h"

using namespace zoqtest;

namespace {

// Colours expected for a row by its settled mark: black when the mark is there, grey when it is
// not. The tests read them from one cell of the row through Stile().colore.
constexpr long kNero = 0;
// Three equal parts of 100 packed in one long: 100 + 25600 + 6553600 = 6579300. Since the parts
// are equal, the order of red, green and blue makes no difference here.
constexpr long kGrigio = 100 + 100 * 256 + 100 * 65536;

// A day of March 2005, the month most tests show. The day must be from 1 to 31, since QDate turns
// others into an invalid date without complaint.
QDate Marzo(int giorno) { return QDate(2005, 3, giorno); }

// Looks the focus up again for each character, because a key may move it to another widget of the
// window; without a focused child the window itself gets the key. The text must be Latin-1:
// toLatin1() gives 0 for other characters, so Scrivi below serves for those.
void Tasti(QWidget* w, const QString& testo) {
    for (QChar c : testo) QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, c.toLatin1());
}

// Sends one key by the same rule as Tasti: to the child that has the focus at that moment, else to
// the window.
void Tasto(QWidget* w, Qt::Key tasto) {
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, tasto);
}

// The pick list, when it comes up, gets these characters and then the key.
void RispondiLista(Comparse& p, const QString& caratteri, Qt::Key fine = Qt::Key_Return) {
    // The handler has to be set up before the key that opens the list, and it holds copies of the
    // characters and the key because it runs after this function has returned. With no characters
    // the key acts on the entry the list opened on. Callers then check that p.Rimaste() is 0,
    // which shows that the list did come up.
    p.Quando("frmLST", [caratteri, fine](QWidget* w) {
        Tasti(w, caratteri);
        Tasto(w, fine);
    });
}

// A settled row of the month in banca with a category (0: none).
int Riga(Editore& e, int giorno, double ent, double usc, int gruppo, const QString& desc = "Riga") {
    // The true and the 0 passed on are the settled mark and the transfer number, 0 meaning an
    // ordinary row. The value returned is the MovID, kept by tests that look the row up in T_Mov
    // later.
    return e.Mov(e.banca, Marzo(giorno), ent, usc, true, 0, desc, gruppo);
}

// Typed as keyboards send it: with the key of each character (ASCII through
// keyClicks, è as Key_Egrave, € as its code point, as X11 gives them), or
// each character with its text and no key code, as some layouts send è.
void Scrivi(const std::function<QWidget*()>& bersaglio, const QString& testo, bool senzaCodice) {
    // The target is asked for again at each character, since the first one may open an editor or a
    // list and the rest must go there.
    for (QChar c : testo) {
        // Beyond ASCII the key code is the code point of the capital: è (U+00E8) goes out as
        // U+00C8, which is Key_Egrave, while € has no capital and keeps U+20AC. With senzaCodice
        // the ASCII characters too go out with code 0, so the receiver has just the text of the
        // event to work with.
        if (!senzaCodice && c.unicode() < 128)
            QTest::keyClicks(bersaglio(), QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, bersaglio(),
                                Qt::Key(senzaCodice ? 0 : c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}
// The same typing aimed at the register: e.Bersaglio() is called for each character rather than
// once, so the text follows the focus from the grid into the editor.
void Scrivi(Editore& e, const QString& testo, bool senzaCodice) {
    Scrivi([&e] { return e.Bersaglio(); }, testo, senzaCodice);
}

// Reads a field of a stored row, to compare the archive with what the grid shows. The field name
// is put into the SQL text because a column name cannot be a bound parameter, and it stands in
// brackets because names such as Desc and check are SQL keywords. Pass fixed names; the id is
// bound.
QString CampoMov(Editore& e, const char* campo, int id) {
    return e.archivio.Valore(QString("SELECT [%1] FROM T_Mov WHERE MovID=?").arg(campo), {id})
        .toString();
}

}  // namespace

// The tests share one pattern: put rows into the archive, show a month with Vedi, go to a cell
// with Vai, send keys, then compare grid and archive. A changed row is stored when it is left, so
// many tests move to another row before they read T_Mov. RigaInModifica is the number of the row
// with unsaved changes, 0 when there is none. Copione scripts and counts the message boxes,
// Comparse handles the windows that come up.
class tst_ModificaGriglia : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, also when a check has failed.
    // The transfer editor's hook must go because rigaDiGiroconto sets one that refers to its own
    // local variables, and the main form is destroyed so that the next test starts with a new one.
    void cleanup() {
        aperture::frmGirocontiEdit.Svuota();
        frmMain::Distruggi();
    }

    // "editor" is the text left after the cell's key filter, which drops all but digits: "1a-5."
    // becomes "15". The same 29 is refused in February 2005 and accepted in 2004, a leap year, so
    // the check has to use the year as well as the month.
    void giorno_data() {
        QTest::addColumn<int>("mese");
        QTest::addColumn<int>("anno");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("rifiutato");
        QTest::newRow("31 aprile") << 4 << 2005 << "31" << "31" << true;
        QTest::newRow("29 febbraio 2005") << 2 << 2005 << "29" << "29" << true;
        QTest::newRow("zero") << 3 << 2005 << "0" << "0" << true;
        QTest::newRow("29 febbraio 2004") << 2 << 2004 << "29" << "29" << false;
        QTest::newRow("solo cifre") << 3 << 2005 << "1a-5." << "15" << false;
    }
    // Types a day into an archive without rows, where row 1 is the new-transaction line. The
    // filter acts while typing and the range check when Tab ends the edit, which is why "31" in
    // April can be typed but not left.
    void giorno() {
        QFETCH(int, mese);
        QFETCH(int, anno);
        QFETCH(QString, digitato);
        QFETCH(QString, editor);
        QFETCH(bool, rifiutato);
        Editore e;
        Copione c;
        e.Vedi(mese, anno, 0);
        e.Vai(1, "GIORNO");
        e.Digita(digitato);
        QVERIFY(e.InModifica());
        QCOMPARE(e.TestoEditor(), editor);
        // The reply is scripted ahead of Tab because the box comes up while that key is being
        // handled.
        if (rifiutato) c.Rispondi("MsgBox", win::Pulsante::OK);
        e.Premi(Qt::Key_Tab);
        frmMain& f = frmMain::Istanza();
        if (rifiutato) {
            QCOMPARE(c.Conta("MsgBox"), 1);
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), "Numero giorno non valido!");
            QCOMPARE(c.Ultima("MsgBox").Argomenti["titolo"].toString(), "Attenzione!");
            // The editor stays open on the typed text, in the day cell.
            QVERIFY(e.InModifica() && f.bModificaInCorso);
            QCOMPARE(e.TestoEditor(), editor);
            QCOMPARE(e.grd->ColonnaAttiva(), int(NumColonna("GIORNO")));
            // Esc is the way out of a refused day: it closes the editor, lowers the flag and
            // leaves the cell empty as it was.
            e.Premi(Qt::Key_Escape);
            QVERIFY(!e.InModifica() && !f.bModificaInCorso);
            QVERIFY(e.Testo(1, "GIORNO").isEmpty());
        } else {
            QCOMPARE(c.Conta("MsgBox"), 0);
            QVERIFY(!e.InModifica() && !f.bModificaInCorso);
            QCOMPARE(e.Numero(1, "GIORNO"), editor.toDouble());
            QCOMPARE(e.grd->ColonnaAttiva(), int(NumColonna("GIORNO")) + 1);
        }
    }

    // An empty day passes the check that refuses "0". The row stays marked as edited, and no box
    // appears as long as it is not left.
    void giornoVuoto() {
        Editore e;
        Copione c;
        Riga(e, 15, 0, 10, e.spesa);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "GIORNO");
        e.Premi(Qt::Key_F4);
        QCOMPARE(e.TestoEditor(), "15");
        // F4 opens the editor on the present text instead of replacing it, so "15" takes two
        // Backspaces to empty.
        e.Premi(Qt::Key_Backspace);
        e.Premi(Qt::Key_Backspace);
        e.Premi(Qt::Key_Tab);
        // Accepted by the edit; the save then asks for the day.
        QVERIFY(!e.InModifica());
        QVERIFY(e.Testo(1, "GIORNO").isEmpty());
        QCOMPARE(c.Conta("MsgBox"), 0);
        QCOMPARE(RigaInModifica, short(1));
    }

    void testi_data() {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("salvato");
        // A description or reference that reads as a number or a date is kept with "* " in front.
        // The mark counts towards the cell's length of 80 or 30 characters, so 400 sevens end as
        // the mark and 78 sevens, and a reference of fours as the mark and 28.
        QTest::newRow("numero in descrizione") << "DESCRIZIONE" << "Desc" << "1234" << "* 1234";
        QTest::newRow("data in descrizione")
            << "DESCRIZIONE" << "Desc" << "12/3/2004" << "* 12/3/2004";
        QTest::newRow("descrizione lunga")
            << "DESCRIZIONE" << "Desc" << QString(90, 'a') << QString(80, 'a');
        // Digits beyond the cut: the text kept is a number all the same.
        QTest::newRow("cifre oltre il taglio")
            << "DESCRIZIONE" << "Desc" << QString(400, '7') << "* " + QString(78, '7');
        // The text is longer than 80 and holds letters, but the first 80 characters are digits
        // alone. The test for a number must therefore look at the text after the cut; looking
        // before it would leave a bare number in the cell.
        QTest::newRow("cifre poi testo oltre il taglio")
            << "DESCRIZIONE" << "Desc" << QString(80, '7') + " euro" << "* " + QString(78, '7');
        QTest::newRow("numero in riferimento") << "RIF" << "Rif" << "1234" << "* 1234";
        QTest::newRow("riferimento di cifre oltre il taglio")
            << "RIF" << "Rif" << QString(30, '4') + "x" << "* " + QString(28, '4');
        QTest::newRow("riferimento lungo") << "RIF" << "Rif" << QString(40, 'b') << QString(30, 'b');
        // The check cell keeps one character, and a digit there gets no mark in front: "7" stays
        // "7".
        QTest::newRow("contrassegno") << "CHECK" << "check" << "ab" << "a";
        QTest::newRow("cifra nel contrassegno") << "CHECK" << "check" << "7" << "7";
        QTest::newRow("testo") << "DESCRIZIONE" << "Desc" << "Pane e latte" << "Pane e latte";
        // A text starting with "=" is kept as typed and not worked out as a formula.
        QTest::newRow("uguale in testa") << "DESCRIZIONE" << "Desc" << "=2*3" << "=2*3";
    }
    // Follows a typed text through its two steps: Tab puts the marked or cut text into the cell
    // and sets the row as edited, then going to row 2 writes that same text to the archive.
    void testi() {
        QFETCH(QString, chiave);
        QFETCH(QString, campo);
        QFETCH(QString, digitato);
        QFETCH(QString, salvato);
        Editore e;
        Copione c;
        const int id = Riga(e, 10, 0, 20, e.spesa, "Vecchia");
        // A second stored row gives the test somewhere to go, since leaving row 1 is what saves
        // it.
        Riga(e, 11, 0, 30, e.spesa);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, chiave.toLatin1());
        // Typing replaces the text.
        e.Digita(digitato);
        QVERIFY(e.InModifica());
        e.Premi(Qt::Key_Tab);
        QVERIFY(!e.InModifica());
        QCOMPARE(e.Testo(1, chiave.toLatin1()), salvato);
        QCOMPARE(RigaInModifica, short(1));
        e.Vai(2, "GIORNO");
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(CampoMov(e, campo.toLatin1(), id), salvato);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // Italian text reaches the text cells whole, however the keyboard sends
    // its characters, and is stored as typed once cut to the cell's length.
    void testiItaliani_data() {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("salvato");
        QTest::addColumn<bool>("senzaCodice");
        const QString frase = "Caffè e cornetto all'angolo – 3€ «prova»";
        // Ten characters repeated nine times make 90, so the cut to 80 falls after the eighth
        // repeat. A cut that counted UTF-8 bytes would stop much earlier, as each of these
        // characters takes two or three bytes.
        const QString lunga = QString("àèéìòù€«»–").repeated(9);
        // 38 characters, cut to 30 in the reference cell: the stored text ends in "più IV".
        const QString rif = "Ricevuta n° 7 – «saldo» più IVA al 22%";
        const QList<std::tuple<const char*, QString, QString, QString, QString>> casi{
            {"frase", "DESCRIZIONE", "Desc", frase, frase},
            {"descrizione lunga", "DESCRIZIONE", "Desc", lunga, lunga.left(80)},
            {"maiuscole", "DESCRIZIONE", "Desc", "ÀÈÉÌÒÙ perché così", "ÀÈÉÌÒÙ perché così"},
            {"riferimento", "RIF", "Rif", rif, rif.left(30)},
            {"contrassegno accentato", "CHECK", "check", "è", "è"},
            {"contrassegno euro", "CHECK", "check", "€", "€"},
        };
        // Each case runs twice, with and without key codes, and must give the same result: six
        // cases make twelve rows.
        for (const auto& [nome, chiave, campo, digitato, salvato] : casi)
            for (bool senzaCodice : {false, true})
                QTest::addRow("%s, %s", nome, senzaCodice ? "senza codice" : "con codice")
                    << chiave << campo << digitato << salvato << senzaCodice;
    }
    // The same route as testi, but typed through Scrivi, character by character with the kind of
    // key event the data row asks for.
    void testiItaliani() {
        QFETCH(QString, chiave);
        QFETCH(QString, campo);
        QFETCH(QString, digitato);
        QFETCH(QString, salvato);
        QFETCH(bool, senzaCodice);
        Editore e;
        Copione c;
        const int id = Riga(e, 10, 0, 20, e.spesa, "Vecchia");
        Riga(e, 11, 0, 30, e.spesa);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, chiave.toLatin1());
        Scrivi(e, digitato, senzaCodice);
        if (chiave != "CHECK") {
            QVERIFY(e.InModifica());
            // The editor still holds the whole text, 90 characters in the long case. The cut to
            // the cell's length shows after Tab, in the cell.
            QCOMPARE(e.TestoEditor(), digitato);
            e.Premi(Qt::Key_Tab);
            QVERIFY(!e.InModifica());
        }
        // For the check cell this comes straight after the typing: the character has to be in the
        // cell without a Tab.
        QCOMPARE(e.Testo(1, chiave.toLatin1()), salvato);
        e.Vai(2, "GIORNO");
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(CampoMov(e, campo.toLatin1(), id), salvato);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // An accented letter opens a pick list searching for it; the search
    // tells "caffè" from "caffe".
    void elencoConAccenti_data() {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("scelto");
        QTest::addColumn<bool>("senzaCodice");
        for (bool senzaCodice : {false, true}) {
            const char* modo = senzaCodice ? "senza codice" : "con codice";
            // "è" must reach "Èrcole Nicolò" and not "Ente": capitals are ignored by the search,
            // accents are not. In the same way "caffè" stops at "Caffè «Sport»" and "caffe" goes
            // on to "Caffetteria".
            QTest::addRow("è, %s", modo) << "è" << "Èrcole Nicolò" << senzaCodice;
            QTest::addRow("caffè, %s", modo) << "caffè" << "Caffè «Sport»" << senzaCodice;
            QTest::addRow("caffe, %s", modo) << "caffe" << "Caffetteria" << senzaCodice;
        }
    }
    // The first character is typed on the grid and opens the list, the others are typed in the
    // list by the handler. The test checks the word the list has collected, the name put into the
    // cell and the subject stored with the row.
    void elencoConAccenti() {
        QFETCH(QString, digitato);
        QFETCH(QString, scelto);
        QFETCH(bool, senzaCodice);
        Editore e;
        Copione c;
        // Names that differ from a searched word by an accent alone stand beside the right ones,
        // so a search that ignored accents could pick the wrong entry.
        for (const char* nome : {"Caffetteria", "Caffè «Sport»", "Èrcole Nicolò", "Ente"})
            e.archivio.db().Execute("INSERT INTO T_Soggetti (Desc) VALUES (?)",
                                    {QString::fromUtf8(nome)});
        const int id = Riga(e, 10, 0, 20, e.spesa);
        // Comes after the inserts and before the month is shown, so that the pick lists offer the
        // new names.
        RicaricaListe();
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "SOGGETTO");
        Comparse p;
        QString parola;
        p.Quando("frmLST", [&](QWidget* w) {
            const auto fuoco = [w] { return w->focusWidget() ? w->focusWidget() : w; };
            Scrivi(fuoco, digitato.mid(1), senzaCodice);
            // Read before Return, which ends the list. The handler can use local variables by
            // reference because it runs inside the Scrivi call below, while they still exist.
            parola = frmLST::Istanza().lblParola->text();
            QTest::keyClick(fuoco(), Qt::Key_Return);
        });
        Scrivi(e, digitato.left(1), senzaCodice);
        QCOMPARE(p.Rimaste(), 0);
        QCOMPARE(parola, digitato);
        QCOMPARE(e.Testo(1, "SOGGETTO"), scelto);
        e.Vai(2, "GIORNO");
        // The row stores the subject's number, so the name is read back through the join.
        QCOMPARE(e.archivio
                     .Valore("SELECT s.Desc FROM T_Mov m JOIN T_Soggetti s "
                             "ON s.SoggettoID=m.SoggettoID WHERE m.MovID=?",
                             {id})
                     .toString(),
                 scelto);
    }

    // Leaving the register for the home page with a cell being edited and
    // coming back reloads the month: no editor stays over the new rows, and
    // no in-grid button stays drawn in the cell it was in.
    void ricaricaConCellaAperta() {
        Editore e;
        Riga(e, 10, 0, 20, e.spesa, "Pane");
        e.Vedi(3, 2005, e.banca);
        frmMain& f = frmMain::Istanza();
        // Going through this cell first gets the in-grid button drawn; without that, its absence
        // at the end would prove little.
        e.Vai(1, "SOGGETTO");
        QVERIFY(e.grd->OggettoVisibile(f.IDPulsante));
        e.Vai(1, "DESCRIZIONE");
        e.Digita("Verso la pagina");
        QVERIFY(e.InModifica());
        // The home page is entered with the editor still open on unsaved text. That text is
        // dropped: the reloaded cell shows "Pane" again.
        f.ModalitaMain(ModoPrincipale::PaginaIniziale);
        f.ModalitaMain(ModoPrincipale::Registro);
        QVERIFY(!e.InModifica());
        QVERIFY(!f.bModificaInCorso);
        QVERIFY(!e.grd->OggettoVisibile(f.IDPulsante));
        QCOMPARE(e.Testo(1, "DESCRIZIONE"), "Pane");
        QCOMPARE(e.Numero(1, "GIORNO"), 10.0);
        // Return after the reload must not write a leftover editor text into the active cell or
        // mark the row as edited.
        e.Premi(Qt::Key_Return);
        QCOMPARE(e.Numero(1, "GIORNO"), 10.0);
        QCOMPARE(RigaInModifica, short(0));
    }

    // A stored text starting with "=" is shown with a blank in front, by the
    // month load and by the one-row load alike; saving its row after another
    // cell changed keeps the text as stored, 80 characters included.
    void testoConUgualeConservato() {
        // The blank shown in front of "=" belongs to the grid and must not reach the archive. The
        // three rows cover a short text, one that already fills the field and one with a blank of
        // its own.
        Editore e;
        Copione c;
        // 1 + 79 = 80 characters, the full length. With the blank in front the cell shows 81, so a
        // save that cut the text before taking the blank off would lose the last x.
        const QString lunga = "=" + QString(79, 'x');
        const int formula = Riga(e, 10, 0, 5, e.spesa, "=1+1");
        const int piena = Riga(e, 11, 0, 6, e.spesa, lunga);
        // Here the blank is part of the stored text and has to survive the save, so a save cannot
        // simply strip a blank found before "=".
        const int spazio = Riga(e, 12, 0, 7, e.spesa, " =con lo spazio");
        e.archivio.db().Execute("UPDATE T_Mov SET Rif='=R' WHERE MovID=?", {formula});
        e.Vedi(3, 2005, e.banca);
        QCOMPARE(e.Testo(1, "DESCRIZIONE"), " =1+1");
        QCOMPARE(e.Testo(1, "RIF"), " =R");
        // Changes another cell of the row and leaves it with Return, which ends the edit, moves
        // down and saves. The zero in RigaInModifica shows that the save took place.
        const auto nuovaUscita = [&](int riga, const QString& importo) {
            e.Vai(riga, "USCITA");
            e.Digita(importo);
            e.Premi(Qt::Key_Return);
            QCOMPARE(RigaInModifica, short(0));
        };
        for (int riga : {1, 2, 3}) nuovaUscita(riga, "9");
        QCOMPARE(CampoMov(e, "Desc", formula), "=1+1");
        QCOMPARE(CampoMov(e, "Rif", formula), "=R");
        QCOMPARE(CampoMov(e, "Desc", piena), lunga);
        QCOMPARE(CampoMov(e, "Usc", piena).toDouble(), 9.0);
        QCOMPARE(CampoMov(e, "Desc", spazio), " =con lo spazio");

        // The second round fills row 1 through the one-row load. The amount typed now is 4 and not
        // 9, so the last check can tell this save from the one before.
        short riga = 1;
        Mov2Grid(riga, formula);
        QCOMPARE(e.Testo(1, "DESCRIZIONE"), " =1+1");
        nuovaUscita(1, "4");
        QCOMPARE(CampoMov(e, "Desc", formula), "=1+1");
        QCOMPARE(CampoMov(e, "Usc", formula).toDouble(), 4.0);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // Calls the handler that ends an edit directly, with line ends in the text. It changes the
    // text in place, one blank for each "\n" or "\r", and leaves annulla false, meaning that the
    // edit is accepted.
    void aCapoDiventaSpazio() {
        Editore e;
        Riga(e, 10, 0, 20, e.spesa);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "DESCRIZIONE");
        // Opens the editor first, so that the handler is called with a cell really being edited;
        // the Esc at the end closes it without writing.
        e.Premi(Qt::Key_F4);
        QString testo = "prima\nseconda\rterza";
        bool annulla = false;
        frmMain::Istanza().grd_EndEdit(testo, annulla);
        QVERIFY(!annulla);
        QCOMPARE(testo, "prima seconda terza");
        e.Premi(Qt::Key_Escape);
    }

    // Only the amount the category's type allows is typed; what is typed into
    // the other is refused with the bubble over the cell saying where it goes.
    void colonnaDellImporto_data() {
        QTest::addColumn<QString>("gruppo");
        QTest::addColumn<bool>("entrata");
        QTest::addColumn<bool>("uscita");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("entrata") << "stipendio" << true << false
                                 << "Movimento di entrata: digitare l'importo in Entrate";
        QTest::newRow("uscita") << "spesa" << false << true
                                << "Movimento di uscita: digitare l'importo in Uscite";
        QTest::newRow("tipo 2") << "varie" << true << true << "";
        QTest::newRow("nessun gruppo") << "" << true << true << "";
    }
    void colonnaDellImporto() {
        QFETCH(QString, gruppo);
        QFETCH(bool, entrata);
        QFETCH(bool, uscita);
        QFETCH(QString, motivo);
        Editore e;
        Copione c;
        // The data rows carry names and not ids, because the ids exist once Editore has built the
        // archive, after the data function has run. 0 stands for a row without a category.
        const int g = gruppo == "stipendio" ? e.stipendio
                      : gruppo == "spesa"   ? e.spesa
                      : gruppo == "varie"   ? e.varie
                                            : 0;
        Riga(e, 10, 0, 0, g);
        e.Vedi(3, 2005, e.banca);
        // Beeps expected so far. The count runs on over both columns, so it rises by one for a
        // refused column and stays as it is for a permitted one.
        int bip = 0;
        for (const char* chiave : {"ENTRATA", "USCITA"}) {
            const bool permesso = QString(chiave) == "ENTRATA" ? entrata : uscita;
            e.Vai(1, chiave);
            e.Digita("5");
            QCOMPARE(e.InModifica(), permesso);
            if (!permesso) QCOMPARE(c.Conta("Beep"), ++bip);
            frmMain& f = frmMain::Istanza();
            // The bubble has to follow the active cell: for an expense it comes up over ENTRATA
            // and must be gone again once typing in USCITA is accepted.
            QCOMPARE(!f.picStop->isHidden(), !permesso);
            if (!permesso) QCOMPARE(f.lblStop->text(), motivo);
            if (permesso) {
                QCOMPARE(e.TestoEditor(), "5");
                e.Premi(Qt::Key_Escape);
            } else {
                // F2 there opens no calculator either.
                Comparse p;
                e.Premi(Qt::Key_F2);
                // Leaves a short time for a window to come up before the test claims that none
                // did.
                QTest::qWait(20);
                QVERIFY(p.Viste.isEmpty());
            }
        }
    }

    void filtriDegliImporti() {
        Editore e;
        Copione c;
        const int id = Riga(e, 10, 0, 20, e.spesa);
        Riga(e, 11, 0, 30, e.spesa);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "USCITA");
        // The filter drops the minus and the letters and turns "." into ",", which leaves "1,2,3".
        // It does not limit the commas; such a text is refused later, when the edit ends.
        e.Digita("-1a.2x,3");
        QCOMPARE(e.TestoEditor(), "1,2,3");
        e.Premi(Qt::Key_Escape);
        e.Digita("1,23");
        e.Premi(Qt::Key_Tab);
        QCOMPARE(e.Numero(1, "USCITA"), 1.23);
        e.Vai(2, "GIORNO");
        QCOMPARE(CampoMov(e, "Usc", id).toDouble(), 1.23);
        QVERIFY(e.ComeRicostruiti());
    }

    // What is typed (or set into the editor, "+" in front, or pasted from the
    // clipboard with Ctrl+A and Ctrl+V, "^" in front) into an amount cell: an
    // amount with at most the archive's two decimals after the filter's
    // conversions is stored as typed; anything else, "1.000" (1,000) and
    // "0,125" among them, keeps the editor open on the text with its message,
    // and the row as stored. A pasted text reads as the same text typed: a
    // lone "." before three digits is refused, never taken as thousands.
    void importiDigitati_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<double>("salvato");  // -1: refused
        QTest::addColumn<QString>("messaggio");
        const QString nonValido = "Importo non valido!";
        QTest::newRow("decimali") << "1234,56" << "1234,56" << 1234.56 << "";
        QTest::newRow("punto per virgola") << "3.5" << "3,5" << 3.5 << "";
        QTest::newRow("punto e un decimale") << "7.5" << "7,5" << 7.5 << "";
        QTest::newRow("zero finale") << "12,50" << "12,50" << 12.5 << "";
        QTest::newRow("intero") << "1000" << "1000" << 1000.0 << "";
        // 16 digits: stored as read, not as its 15-digit text.
        QTest::newRow("sedici cifre")
            << "12345678901234,56" << "12345678901234,56" << 12345678901234.56 << "";
        // Typed, the point becomes a comma before the amount is read. "1.234" is therefore 1,234
        // with three decimals and "1.234,56" has two commas; both are refused rather than read as
        // thousands.
        QTest::newRow("punto delle migliaia") << "1.234" << "1,234" << -1.0 << nonValido;
        QTest::newRow("un migliaio") << "1.000" << "1,000" << -1.0 << nonValido;
        QTest::newRow("tre decimali") << "0,125" << "0,125" << -1.0 << nonValido;
        QTest::newRow("migliaia e decimali") << "1.234,56" << "1,234,56" << -1.0 << nonValido;
        QTest::newRow("due virgole") << "1,2,3" << "1,2,3" << -1.0 << nonValido;
        // A 1 with 310 zeros is beyond the largest double, about 1.8e308, so it reads as infinity.
        // The 16 nines are an ordinary number, refused for being beyond the amounts allowed.
        const QString zeri = "1" + QString(310, '0');
        QTest::newRow("310 zeri") << zeri << zeri << -1.0 << nonValido;
        QTest::newRow("oltre gli importi")
            << "9999999999999999" << "9999999999999999" << -1.0 << nonValido;
        // Set into the editor these texts get past the key filter, so letters are still there when
        // the edit ends. 1e300 is a finite number and must be refused all the same.
        for (const char* t : {"1e400", "1e300", "nan", "inf", "-inf"})
            QTest::newRow(t) << QString("+") + t << t << -1.0 << nonValido;
        QTest::newRow("segno incollato")
            << "+-5" << "-5" << -1.0 << "L'importo non può essere negativo!";
        // Pasted, the point stays a point in the editor: the conversion to a comma belongs to
        // typing. The refusal has to come from the reading of the amount at the end of the edit.
        for (const char* t : {"0.125", "1.234", "1.000", "10.250", "1,234.56"})
            QTest::newRow(qPrintable(QString("incollato ") + t))
                << QString("^") + t << QString(t) << -1.0 << nonValido;
        // A cell copied from a spreadsheet in English ends with its line's end.
        QTest::newRow("cella inglese") << "^0.125\n" << "0.125\n" << -1.0 << nonValido;
        // A single point before two digits is read as the decimal sign, and a line end after the
        // number does no harm.
        QTest::newRow("incollato 1234.56") << "^1234.56" << "1234.56" << 1234.56 << "";
        QTest::newRow("incollato 12.5") << "^12.5\n" << "12.5\n" << 12.5 << "";
        QTest::newRow("incollato 1234,56") << "^1234,56" << "1234,56" << 1234.56 << "";
        // With a comma for the decimals the point can be read as grouping, giving 1234.56. The
        // same characters typed become "1,234,56" and are refused above.
        QTest::newRow("incollato raggruppato") << "^1.234,56" << "1.234,56" << 1234.56 << "";
    }
    // One route for the three ways of entering a text. After a refusal the test presses Esc and
    // expects the stored 20; after an acceptance it expects the new amount, in the cell and in the
    // archive.
    void importiDigitati() {
        QFETCH(QString, testo);
        QFETCH(QString, editor);
        QFETCH(double, salvato);
        QFETCH(QString, messaggio);
        Editore e;
        Copione c;
        const int id = Riga(e, 10, 0, 20, e.spesa);
        Riga(e, 11, 0, 30, e.spesa);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "USCITA");
        if (testo.startsWith('+')) {
            // Typing "1" opens the editor; its content is then replaced, here by setText and below
            // by selecting it and pasting over it.
            e.Digita("1");
            e.grd->Editor()->setText(testo.mid(1));
        } else if (testo.startsWith('^')) {
            e.Digita("1");
            QGuiApplication::clipboard()->setText(testo.mid(1));
            e.Premi(Qt::Key_A, Qt::ControlModifier);
            e.Premi(Qt::Key_V, Qt::ControlModifier);
        } else {
            e.Digita(testo);
        }
        QCOMPARE(e.TestoEditor(), editor);
        if (salvato < 0) c.Rispondi("MsgBox", win::Pulsante::OK);
        e.Premi(Qt::Key_Tab);
        if (salvato < 0) {
            QCOMPARE(c.Conta("MsgBox"), 1);
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), messaggio);
            QVERIFY(e.InModifica() && frmMain::Istanza().bModificaInCorso);
            QCOMPARE(e.TestoEditor(), editor);
            QCOMPARE(e.grd->ColonnaAttiva(), int(NumColonna("USCITA")));
            e.Premi(Qt::Key_Escape);
            QVERIFY(!e.InModifica());
            // From here on a refused case is checked like an accepted one, against the amount the
            // row had at the start.
            salvato = 20;
        } else {
            QCOMPARE(c.Conta("MsgBox"), 0);
        }
        // Compared with == because QCOMPARE allows a small relative difference between doubles,
        // which would hide a change in the last digits of the 16-digit amount.
        QVERIFY(e.Numero(1, "USCITA") == salvato);
        e.Vai(2, "GIORNO");
        QCOMPARE(RigaInModifica, short(0));
        QVERIFY(CampoMov(e, "Usc", id).toDouble() == salvato);
        QVERIFY(e.ComeRicostruiti());
    }

    // An amount kept with more decimals than the archive (converted into
    // another currency) can be opened with F4 and left as it is, to the last
    // bit: 100/3 has more digits than its text shows.
    void importoConvertitoRiaperto_data() {
        QTest::addColumn<double>("importo");
        QTest::addColumn<QString>("testo");
        // 1.2345 would be refused if typed anew, having four decimals. For 100/3 the editor shows
        // 15 significant digits, 33,3333333333333, and reading that text back would give a
        // different double, so an unchanged text must leave the cell's value alone.
        QTest::newRow("1,2345") << 1.2345 << "1,2345";
        QTest::newRow("100/3") << 100.0 / 3 << "33,3333333333333";
    }
    void importoConvertitoRiaperto() {
        QFETCH(double, importo);
        QFETCH(QString, testo);
        Editore e;
        Copione c;
        const int id = Riga(e, 10, 0, importo, e.spesa);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "USCITA");
        e.Premi(Qt::Key_F4);
        QCOMPARE(e.TestoEditor(), testo);
        e.Premi(Qt::Key_Tab);
        QCOMPARE(c.Conta("MsgBox"), 0);
        QVERIFY(!e.InModifica());
        // The month has one stored row, so row 2 is the new-transaction line; going there leaves
        // row 1 and gives a save the chance to alter the amount.
        e.Vai(2, "GIORNO");
        QVERIFY(CampoMov(e, "Usc", id).toDouble() == importo);
    }

    // The cell starts at 20, so 20 as the result means that nothing was written. A negative
    // result, one that is too large and one with three decimals are refused with the messages used
    // for typed amounts.
    void calcolatrice_data() {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<double>("cella");
        QTest::addColumn<QString>("avviso");
        QTest::newRow("negativo") << "-30==" << 20.0 << "L'importo non può essere negativo!";
        QTest::newRow("oltre gli importi")
            << "99999999x99999999x99999999==" << 20.0 << "Importo non valido!";
        QTest::newRow("tre decimali") << "12,345==" << 20.0 << "Importo non valido!";
        QTest::newRow("due decimali") << "12,34==" << 12.34 << "";
        // In binary 0.1 + 0.2 is 0.30000000000000004. The check on two decimals must let this pass
        // as 0,30 rather than count the rounding error as more decimals.
        QTest::newRow("somma binaria") << "0,1+0,2==" << 0.3 << "";
        QTest::newRow("esc") << "3x" << 20.0 << "";
    }
    void calcolatrice() {
        QFETCH(QString, tasti);
        QFETCH(double, cella);
        QFETCH(QString, avviso);
        Editore e;
        Copione c;
        Riga(e, 10, 0, 20, e.spesa);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "USCITA");
        Comparse p;
        // Each character goes straight to the form's key handler. If the calculator is still on
        // screen afterwards, as it may be with the unfinished "3x", cmdExit closes it so that the
        // F2 key can finish.
        p.Quando("frmCalc", [tasti](QWidget* w) {
            auto* f = static_cast<frmCalc*>(w);
            for (QChar t : tasti) f->Form_KeyPress(t.unicode());
            if (f->isVisible()) f->cmdExit->click();
        });
        if (!avviso.isEmpty()) c.Rispondi("MsgBox", win::Pulsante::OK);
        e.Premi(Qt::Key_F2);
        QCOMPARE(p.Rimaste(), 0);
        QCOMPARE(e.Numero(1, "USCITA"), cella);
        QCOMPARE(c.Conta("MsgBox"), avviso.isEmpty() ? 0 : 1);
        if (!avviso.isEmpty())
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), avviso);
        // The row counts as edited whatever the result.
        QCOMPARE(RigaInModifica, short(1));
    }

    // With no day in the cell, 0 here, the calendar opens on today, and today is written even when
    // it is closed without a choice. With a day there, closing leaves that day.
    void calendario_data() {
        QTest::addColumn<int>("giorno");
        QTest::addColumn<QString>("azione");
        QTest::addColumn<int>("scritto");
        QTest::newRow("vuoto, annulla: oggi") << 0 << "esc" << 20;
        QTest::newRow("vuoto, chiusura: oggi") << 0 << "chiudi" << 20;
        QTest::newRow("giorno, annulla") << 12 << "esc" << 12;
        QTest::newRow("giorno scelto") << 12 << "25" << 25;
    }
    void calendario() {
        QFETCH(int, giorno);
        QFETCH(QString, azione);
        QFETCH(int, scritto);
        Editore e;
        Copione c;
        // Fixes today at 20 March 2005, which the first two cases expect, and puts it in the month
        // shown.
        c.Ora = QDateTime(Marzo(20), QTime(9, 0));
        if (giorno != 0) Riga(e, giorno, 0, 20, e.spesa);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "GIORNO");
        Comparse p;
        QDate mostrata;
        bool bloccato = false;
        p.Quando("frmCalendario", [&](QWidget* w) {
            auto* f = static_cast<frmCalendario*>(w);
            // Date and locked controls are read before the action below, which ends the calendar.
            // The month must not be changeable, since the cell holds just a day of the month on
            // show.
            mostrata = QDate(f->Anno(), f->Mese(), f->Giorno());
            bloccato = !f->cboMese->isEnabled() && f->cmdOggi->isHidden();
            if (azione == "esc")
                QTest::keyClick(f, Qt::Key_Escape);
            else if (azione == "chiudi")
                f->close();
            else {
                for (QLabel* l : f->cmdGiorno)
                    if (l->text() == azione) QTest::mouseDClick(l, Qt::LeftButton);
            }
        });
        e.Premi(Qt::Key_F2);
        QCOMPARE(p.Rimaste(), 0);
        QCOMPARE(mostrata, Marzo(giorno != 0 ? giorno : 20));
        QVERIFY(bloccato);
        // The calendar form is a single shared instance, so the lock set for the cell has to be
        // off again when it closes.
        QVERIFY(!frmCalendario::Istanza().MeseBloccato);
        QCOMPARE(e.Numero(1, "GIORNO"), double(scritto));
        // A day that changed marks the row as edited.
        QCOMPARE(RigaInModifica, short(scritto != giorno ? 1 : 0));
    }

    void sceltaDelGruppo() {
        Editore e;
        Copione c;
        // Both amounts are filled in, which the category "varie" allows, so each later choice of
        // category has an amount to take away.
        const int id = Riga(e, 10, 10, 5, e.varie);
        const int conSotto = Riga(e, 11, 0, 7, e.spesa);
        e.archivio.db().Execute("UPDATE T_Mov SET SottogruppoID=? WHERE MovID=?", {e.frutta, conSotto});
        e.Vedi(3, 2005, e.banca);
        QCOMPARE(e.Testo(2, "SOTTOGRUPPO"), "Frutta");

        // An expense category: the income goes, the sub-category too.
        e.Vai(1, "GRUPPO");
        Comparse p;
        // Two letters are needed: Spesa and Stipendio both begin with "s".
        RispondiLista(p, "sp");
        e.Premi(Qt::Key_F2);
        QCOMPARE(p.Rimaste(), 0);
        QCOMPARE(e.Testo(1, "GRUPPO"), "Spesa");
        QCOMPARE(e.Numero(1, "GRUPPOID"), double(e.spesa));
        QCOMPARE(e.Numero(1, "ENTRATA"), 0.0);
        QCOMPARE(e.Numero(1, "USCITA"), 5.0);
        QCOMPARE(RigaInModifica, short(1));

        // An income category takes the expense away.
        RispondiLista(p, "st");
        e.Premi(Qt::Key_F2);
        QCOMPARE(e.Testo(1, "GRUPPO"), "Stipendio");
        QCOMPARE(e.Numero(1, "USCITA"), 0.0);

        // The category the cell already shows changes nothing.
        e.Vai(2, "GRUPPO");
        // Going to row 2 has saved row 1, so the archive already holds the category picked last.
        QCOMPARE(CampoMov(e, "GruppoID", id).toInt(), e.stipendio);
        // No letters and Return: the list opens on the category the row has, and that same entry
        // is confirmed.
        RispondiLista(p, "");
        e.Premi(Qt::Key_F2);
        QCOMPARE(p.Rimaste(), 0);
        QCOMPARE(e.Testo(2, "SOTTOGRUPPO"), "Frutta");
        QCOMPARE(RigaInModifica, short(0));

        // A letter opens the list with it; Tab moves to the next column.
        RispondiLista(p, "", Qt::Key_Tab);
        e.Digita("v");
        QCOMPARE(p.Rimaste(), 0);
        QCOMPARE(e.Testo(2, "GRUPPO"), "Varie");
        QCOMPARE(e.Testo(2, "SOTTOGRUPPO"), "");
        QCOMPARE(e.grd->ColonnaAttiva(), int(NumColonna("GRUPPO")) + 1);
        // The flag that the list was left with Tab must be down again after use, so that it cannot
        // act on the next list.
        QVERIFY(!frmLST::Istanza().UscitaConTab);
        QVERIFY(!e.InModifica());
    }

    void sottogruppoEModalitaSenzaPadre() {
        Editore e;
        Copione c;
        e.Vedi(3, 2005, 0);
        Comparse p;
        // The row has neither category nor account, so F2 has no children to offer and opens
        // nothing in either column.
        e.Vai(1, "SOTTOGRUPPO");
        e.Premi(Qt::Key_F2);
        e.Vai(1, "MODALITA");
        e.Premi(Qt::Key_F2);
        QTest::qWait(20);
        QVERIFY(p.Viste.isEmpty());

        // With a category and an account, their own children.
        e.Scrivi(1, {{"GRUPPOID", e.spesa}, {"RISORSAID", e.banca}});
        QStringList voci;
        p.Quando("frmLST", [&](QWidget* w) {
            auto* f = static_cast<frmLST*>(w);
            // The form has several list widgets; the entries are taken from those on screen,
            // before Esc closes it.
            for (QListWidget* l : f->lst)
                if (l->isVisible())
                    for (int i = 0; i < l->count(); ++i) voci << l->item(i)->text();
            Tasto(w, Qt::Key_Escape);
        });
        e.Premi(Qt::Key_F2);
        QCOMPARE(voci, QStringList({"Assegno", "Bonifico"}));
    }

    void sceltaDellaRisorsa() {
        Editore e;
        Copione c;
        e.archivio.db().Execute("INSERT INTO T_Valute (Desc, Valuta, cambio) VALUES ('Dollaro','USD',1.2)");
        // Gives the cash account a currency of its own, so that a change of account shows in
        // VALUTA. max(ValutaID) finds the currency just inserted.
        e.archivio.db().Execute(
            "UPDATE T_Risorse SET ValutaID=(SELECT max(ValutaID) FROM T_Valute) WHERE RisorsaID=?",
            {e.cassa});
        e.Mov(e.cassa, Marzo(10), 0, 5, true, 0, "In cassa", e.spesa);
        e.Vedi(3, 2005, 0);
        e.Vai(1, "RISORSA");
        Comparse p;
        // Picking an account fills in more than its name: its id, its currency and its default
        // payment mode with the id of that mode.
        RispondiLista(p, "b");
        e.Premi(Qt::Key_F2);
        QCOMPARE(e.Testo(1, "RISORSA"), "Banca");
        QCOMPARE(e.Numero(1, "RISORSAID"), double(e.banca));
        QCOMPARE(e.Testo(1, "VALUTA"), "EUR");
        QCOMPARE(e.Testo(1, "MODALITA"), "Bonifico");
        QCOMPARE(e.Numero(1, "MODALITAID"), double(e.bonifico));
        // An account without a default payment mode empties it.
        RispondiLista(p, "c", Qt::Key_Tab);
        e.Premi(Qt::Key_F2);
        QCOMPARE(e.Testo(1, "RISORSA"), "Cassa");
        QCOMPARE(e.Testo(1, "MODALITA"), "");
        QCOMPARE(e.Numero(1, "MODALITAID"), 0.0);
        QCOMPARE(e.Testo(1, "VALUTA"), "USD");
        // Tab from the account of an expense goes to its amount.
        QCOMPARE(e.grd->ColonnaAttiva(), int(NumColonna("USCITA")));
        QCOMPARE(p.Rimaste(), 0);
    }

    void tabDallaRisorsa_data() {
        QTest::addColumn<QString>("gruppo");
        QTest::addColumn<QString>("colonna");
        QTest::newRow("uscita") << "spesa" << "USCITA";
        QTest::newRow("entrata") << "stipendio" << "ENTRATA";
        QTest::newRow("tipo 2") << "varie" << "ENTRATA";
    }
    // Tab and Right both have to jump from the account to the amount the category allows. Type 2
    // allows both amounts and goes to ENTRATA. The cell is entered again before Right, so each key
    // starts from the same place.
    void tabDallaRisorsa() {
        QFETCH(QString, gruppo);
        QFETCH(QString, colonna);
        Editore e;
        Riga(e, 10, 0, 0,
             gruppo == "spesa" ? e.spesa : gruppo == "stipendio" ? e.stipendio : e.varie);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "RISORSA");
        e.Premi(Qt::Key_Tab);
        QCOMPARE(e.grd->ColonnaAttiva(), int(NumColonna(colonna.toLatin1())));
        e.Vai(1, "RISORSA");
        e.Premi(Qt::Key_Right);
        QCOMPARE(e.grd->ColonnaAttiva(), int(NumColonna(colonna.toLatin1())));
    }

    void cancellaCella() {
        Editore e;
        Copione c;
        const int id = e.Mov(e.banca, Marzo(10), 0, 5, true, 0, "Da svuotare", e.spesa);
        e.archivio.db().Execute("UPDATE T_Mov SET SoggettoID=?, Rif='R1' WHERE MovID=?",
                                {e.rossi, id});
        e.Vedi(3, 2005, 0);
        struct Caso {
            const char* chiave;
            const char* vuota;  // the cell emptied, or "" when only its number goes
        };
        // These cells are all in row 1, so the row is not left and nothing is saved in between:
        // one row carries all the changes and is still marked as edited at the end.
        for (const char* chiave : {"USCITA", "DESCRIZIONE", "RIF", "SOGGETTO"}) {
            e.Vai(1, chiave);
            e.Premi(Qt::Key_Delete);
        }
        QCOMPARE(e.Numero(1, "USCITA"), 0.0);
        QCOMPARE(e.Testo(1, "DESCRIZIONE"), "");
        QCOMPARE(e.Testo(1, "RIF"), "");
        QCOMPARE(e.Testo(1, "SOGGETTO"), "");
        // The id must go along with the name, or a save would keep the subject that the cell no
        // longer shows.
        QCOMPARE(e.Numero(1, "SOGGETTOID"), 0.0);
        // A currency cell is not touched; the account takes its currency along.
        e.Vai(1, "VALUTA");
        e.Premi(Qt::Key_Delete);
        QCOMPARE(e.Testo(1, "VALUTA"), "EUR");
        e.Vai(1, "RISORSA");
        e.Premi(Qt::Key_Delete);
        QCOMPARE(e.Testo(1, "RISORSA"), "");
        QCOMPARE(e.Testo(1, "VALUTA"), "");
        QCOMPARE(e.Numero(1, "RISORSAID"), 0.0);
        // The settled mark goes and the row turns grey.
        e.Vai(1, "SALDO");
        e.Premi(Qt::Key_Delete);
        QCOMPARE(e.Testo(1, "SALDO"), "");
        QCOMPARE(e.Stile(1, "GIORNO").colore, kGrigio);
        QCOMPARE(RigaInModifica, short(1));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // Delete leaves a zero amount showing "0,00": no content. A stored row
    // emptied down to its day is deleted on leaving it; one that keeps an
    // amount is held for its missing category.
    void rigaSvuotataFinoAlGiorno() {
        Editore e;
        Copione c;
        const int svuotata = Riga(e, 10, 0, 5, e.spesa, "Da svuotare");
        const int conImporto = Riga(e, 11, 0, 7, e.spesa, "Resta l'importo");
        const int altra = Riga(e, 12, 3, 0, e.stipendio);
        e.archivio.db().Execute("UPDATE T_Mov SET SoggettoID=?, Rif='R1' WHERE MovID=?",
                                {e.rossi, svuotata});
        e.Vedi(3, 2005, 0);
        // Empties cells one by one as a user would, with Delete, so the row passes through the
        // same steps as in cancellaCella.
        const auto svuota = [&](int riga, QList<const char*> chiavi) {
            for (const char* chiave : chiavi) {
                e.Vai(riga, chiave);
                e.Premi(Qt::Key_Delete);
            }
        };
        svuota(1, {"GRUPPO", "RISORSA", "USCITA", "SALDO", "DESCRIZIONE", "RIF", "SOGGETTO"});
        QCOMPARE(e.Testo(1, "USCITA"), "0,00");
        e.Vai(3, "GIORNO");
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(NrRigheMese, short(2));
        // The deleted row has gone from the grid too: the two others have moved up, and the row
        // that keeps its amount is now row 1.
        QCOMPARE(e.IDs(), (QList<int>{conImporto, altra}));
        QCOMPARE(e.archivio.Valore("SELECT count(*) FROM T_Mov WHERE MovID=?", {svuotata}).toInt(),
                 0);
        QVERIFY(e.ComeRicostruiti());

        // The account and the 7 of the expense stay. With an amount the row is not empty, so it is
        // neither deleted nor stored, and the move to row 2 stops on the missing category.
        svuota(1, {"GRUPPO", "SALDO", "DESCRIZIONE"});
        e.Vai(2, "GIORNO");
        QCOMPARE(RigaInModifica, short(1));
        QCOMPARE(frmMain::Istanza().lblStop->text(), "Inserire gruppo");
        QCOMPARE(e.IDs(), (QList<int>{conImporto, altra}));
        QCOMPARE(c.Conta("MsgBox"), 0);
        // The row is still held at this point. Clearing the mark by hand lets the test end without
        // a pending row.
        RigaInModifica = 0;
    }

    // F2 changes the mark and the row's colour at once, the balance when the row is left. With
    // both rows settled it is -5 - 6 = -11; with row 1 unsettled it is -6.
    void segnoDiSaldato() {
        Editore e;
        Copione c;
        const int id = Riga(e, 10, 0, 5, e.spesa);
        Riga(e, 11, 0, 6, e.spesa);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "SALDO");
        e.Premi(Qt::Key_F2);
        QCOMPARE(e.Testo(1, "SALDO"), "");
        QCOMPARE(e.Stile(1, "GIORNO").colore, kGrigio);
        e.Vai(2, "SALDO");
        QCOMPARE(CampoMov(e, "sal", id), "");
        QCOMPARE(e.Campo("Saldo", e.banca), -6.0);
        e.Vai(1, "SALDO");
        e.Premi(Qt::Key_F2);
        QCOMPARE(e.Testo(1, "SALDO"), "*");
        QCOMPARE(e.Stile(1, "GIORNO").colore, kNero);
        e.Vai(2, "SALDO");
        QCOMPARE(e.Campo("Saldo", e.banca), -11.0);
        QVERIFY(e.ComeRicostruiti());
    }

    // Keys held down: F2 on the settled mark turns it once; Enter goes down
    // a row at each repeat.
    void tastiTenuti() {
        Editore e;
        Copione c;
        // Nine rows of 5 make a balance of -45; with row 1 no longer settled it becomes -40,
        // checked at the end.
        for (int giorno = 1; giorno <= 9; ++giorno) Riga(e, giorno, 0, 5, e.spesa);
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "SALDO");
        // The held key goes to whatever has the focus, so the test waits until that is the grid.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.grd));
        {
            TastoTenuto t(Qt::Key_F2, 5);
            QTRY_VERIFY(t.Rilasciato());
        }
        // The first press and its five repeats are six events. Turning the mark at each would end
        // on "*" again, so an empty cell shows that the repeats were ignored.
        QCOMPARE(e.Testo(1, "SALDO"), "");
        e.Vai(1, "GIORNO");
        {
            TastoTenuto t(Qt::Key_Return, 5);
            QTRY_VERIFY(t.Rilasciato());
        }
        // From row 1, six events of Enter, the press and five repeats, lead to row 7.
        QCOMPARE(e.grd->RigaAttiva(), 7);
        QCOMPARE(RigaInModifica, short(0));  // row 1, left, is stored
        QCOMPARE(e.Campo("Saldo", e.banca), -40.0);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    void nuovaRigaDiUnaRisorsa_data() {
        QTest::addColumn<bool>("autoSaldo");
        QTest::addColumn<bool>("predefinita");
        QTest::newRow("saldata, con modalità") << true << true;
        QTest::newRow("non saldata, senza modalità") << false << false;
    }
    // The first digit typed on the new-transaction line turns it into a real row, before the edit
    // ends: account, currency, payment mode and settled mark are filled in, and a fresh
    // new-transaction line appears below.
    void nuovaRigaDiUnaRisorsa() {
        QFETCH(bool, autoSaldo);
        QFETCH(bool, predefinita);
        Editore e;
        Copione c;
        // Set before the month is shown and before the first key, since it decides whether the new
        // row starts settled, black with "*", or unsettled and grey.
        DatiArchivio().AutoSaldo = autoSaldo;
        const int risorsa = predefinita ? e.banca : e.cassa;
        e.Vedi(3, 2005, risorsa);
        QCOMPARE(e.Testo(1, "GRUPPO"), "<< nuovo mov. >>");
        // F2 in the account column opens no list with one account shown.
        Comparse p;
        e.Vai(1, "RISORSA");
        QVERIFY(!e.grd->OggettoVisibile(frmMain::Istanza().IDPulsante));
        QCOMPARE(frmMain::Istanza().lblHelp->text(), "");
        e.Premi(Qt::Key_F2);
        QVERIFY(p.Viste.isEmpty());

        e.Vai(1, "GIORNO");
        e.Digita("5");
        QCOMPARE(e.Testo(1, "RISORSA"), predefinita ? "Banca" : "Cassa");
        QCOMPARE(e.Numero(1, "RISORSAID"), double(risorsa));
        QCOMPARE(e.Testo(1, "VALUTA"), "EUR");
        QCOMPARE(e.Testo(1, "MODALITA"), predefinita ? "Bonifico" : "");
        QCOMPARE(e.Numero(1, "MODALITAID"), predefinita ? double(e.bonifico) : 0.0);
        QCOMPARE(e.Testo(1, "SALDO"), autoSaldo ? "*" : "");
        QCOMPARE(e.Stile(1, "DESCRIZIONE").colore, autoSaldo ? kNero : kGrigio);
        QCOMPARE(e.Testo(1, "GRUPPO"), "");
        QCOMPARE(e.grd->UltimaRiga(), 2);
        QCOMPARE(e.Testo(2, "GRUPPO"), "<< nuovo mov. >>");
        QCOMPARE(RigaInModifica, short(1));
        e.Premi(Qt::Key_Escape);
    }

    // Takes a new transaction all the way: day, category from the list, amount, Enter. It then
    // checks that the row has received its id and that the default payment mode was stored too.
    void nuovoMovimentoSalvato() {
        Editore e;
        Copione c;
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "GIORNO");
        e.Digita("5");
        e.Premi(Qt::Key_Tab);
        Comparse p;
        // The "s" typed on the grid opens the list already searching, so Return alone confirms the
        // first match, Spesa.
        RispondiLista(p, "");
        e.Digita("s");
        QCOMPARE(e.Testo(1, "GRUPPO"), "Spesa");
        e.Vai(1, "USCITA");
        e.Digita("12,5");
        // Scrolls the grid to the right, so that its return to the first column after Enter can be
        // seen.
        e.grd->PrimaColonnaVisibile(4);
        e.Premi(Qt::Key_Return);

        // Enter: column 1 of the next row, the grid back to its first column.
        QCOMPARE(e.grd->RigaAttiva(), 2);
        QCOMPARE(e.grd->ColonnaAttiva(), 1);
        QCOMPARE(e.grd->PrimaColonnaVisibile(), 1);
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(NrRigheMese, short(1));
        QCOMPARE(e.NumeroMovimenti(), 1);
        const int id = e.archivio.Valore("SELECT max(MovID) FROM T_Mov").toInt();
        QCOMPARE(e.Numero(1, "ID"), double(id));
        QCOMPARE(CampoMov(e, "Usc", id).toDouble(), 12.5);
        QCOMPARE(CampoMov(e, "GruppoID", id).toInt(), e.spesa);
        QCOMPARE(CampoMov(e, "ModalitaID", id).toInt(), e.bonifico);
        QCOMPARE(e.archivio.Valore("SELECT dtA FROM T_Mov WHERE MovID=?", {id}).toDateTime().date(),
                 Marzo(5));
        // Unsettled: the balance waits for the settled mark.
        QCOMPARE(e.Campo("Saldo", e.banca), 0.0);
        e.Vai(1, "SALDO");
        e.Premi(Qt::Key_F2);
        e.Vai(2, "GIORNO");
        QCOMPARE(e.Campo("Saldo", e.banca), -12.5);
        // The month's total, income and expense in that order, found under the first day of the
        // month.
        QCOMPARE(e.Totale(e.banca, Marzo(1)), qMakePair(0.0, 12.5));
        QVERIFY(e.ComeRicostruiti());
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    void giornoESuggerimenti_data() {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("suggerimento");
        QTest::addColumn<bool>("pulsante");
        // The date in the hint is today's, from the scripted clock, while the day caption shows
        // the date of the row. The data keep the two a year apart so they cannot be confused.
        QTest::newRow("GIORNO") << "GIORNO"
                                << "Digitare il giorno del mese o premere F2 per attivare il "
                                   "calendario - Data odierna: mercoledì 20 aprile 2005"
                                << true;
        const QString elenco = "Premere F2 od un tasto alfanumerico per richiamare l'elenco ";
        QTest::newRow("GRUPPO") << "GRUPPO" << elenco + "dei gruppi" << true;
        QTest::newRow("SOTTOGRUPPO") << "SOTTOGRUPPO" << elenco + "dei sottogruppi" << true;
        QTest::newRow("RISORSA") << "RISORSA" << elenco + "delle risorse" << true;
        QTest::newRow("VALUTA") << "VALUTA" << "Valuta associata alla risorsa" << false;
        const QString importo = "Digitare l'importo o premere F2 per attivare la calcolatrice o "
                                "premere F4 per modificare";
        QTest::newRow("ENTRATA") << "ENTRATA" << importo << true;
        QTest::newRow("USCITA") << "USCITA" << importo << true;
        // F2 works here without an in-grid button, so a missing button does not mean that the key
        // does nothing.
        QTest::newRow("SALDO") << "SALDO" << "Premere F2 per invertire lo stato del saldo" << false;
        QTest::newRow("DESTINAZIONE") << "DESTINAZIONE" << elenco + "delle destinazioni" << true;
        QTest::newRow("DESCRIZIONE")
            << "DESCRIZIONE"
            << "Digitare la descrizione o premere F2 per richiamare l'elenco o premere F4 per "
               "modificare"
            << true;
        QTest::newRow("SOGGETTO") << "SOGGETTO" << elenco + "dei soggetti" << true;
        QTest::newRow("MODALITA") << "MODALITA" << elenco + "delle modalità" << true;
        QTest::newRow("RIF") << "RIF" << "Digitare il riferimento o premere F4 per modificare"
                             << false;
        QTest::newRow("CHECK") << "CHECK" << "Digitare un carattere alfanumerico" << false;
    }
    void giornoESuggerimenti() {
        QFETCH(QString, chiave);
        QFETCH(QString, suggerimento);
        QFETCH(bool, pulsante);
        Editore e;
        Copione c;
        c.Ora = QDateTime(QDate(2005, 4, 20), QTime(9, 0));
        // 15 March 2004 was a Monday, hence the caption "Lun 15 Mar 04".
        e.Mov(e.banca, QDate(2004, 3, 15), 0, 5, true, 0, "Lunedì", e.spesa);
        e.Vedi(3, 2004, 0);
        frmMain& f = frmMain::Istanza();
        e.Vai(1, chiave.toLatin1());
        QCOMPARE(f.lblDay->text(), "Lun 15 Mar 04");
        QCOMPARE(f.lblHelp->text(), suggerimento);
        QCOMPARE(e.grd->OggettoVisibile(f.IDPulsante), pulsante);
        if (pulsante) {
            double x1, y1, x2, y2;
            e.grd->LeggiPosizioneOggetto(f.IDPulsante, x1, y1, x2, y2);
            // Inside this block c is the column number. Positions are counted in cells: row 1 runs
            // from 0 to 1 downwards and column c from c - 1 to c across. The day's button thus
            // starts 0.05 after the left edge, the amounts' on the edge, and the others 0.15 or
            // 0.05 before the right edge.
            const int c = NumColonna(chiave.toLatin1());
            QCOMPARE(y1, 0.0);
            QCOMPARE(y2, 1.0);
            const double da = chiave == "GIORNO"                              ? c - 0.95
                              : chiave == "ENTRATA" || chiave == "USCITA"     ? c - 1.0
                              : chiave == "DESCRIZIONE"                       ? c - 0.05
                                                                              : c - 0.15;
            QCOMPARE(x1, da);
        }
        // The new-transaction line has no day.
        e.Vai(2, chiave.toLatin1());
        QCOMPARE(f.lblDay->text(), "");
    }

    // After a change of month the status bar's day is that of the active row
    // in the month now shown; on the new-transaction line it is empty.
    void giornoDopoIlCambioDiMese() {
        Editore e;
        Copione c;
        c.Ora = QDateTime(QDate(2004, 6, 20), QTime(9, 0));
        e.Mov(e.banca, QDate(2004, 3, 15), 0, 5, true, 0, "Marzo", e.spesa);
        e.Mov(e.banca, QDate(2004, 4, 2), 0, 7, true, 0, "Aprile", e.spesa);
        e.Vedi(3, 2004, e.banca);
        frmMain& f = frmMain::Istanza();
        e.Vai(1, "GIORNO");
        QCOMPARE(f.lblDay->text(), "Lun 15 Mar 04");
        // cmdMese is indexed by month number, so 4 is April. 2 April 2004 was a Friday. May has no
        // rows, so the new-transaction line is active there and the caption is empty.
        f.cmdMese[4]->click();
        QCOMPARE(Mostrato().Mese(), short(4));
        QCOMPARE(f.lblDay->text(), "Ven 2 Apr 04");
        f.cmdMese[5]->click();
        QCOMPARE(f.lblDay->text(), "");
    }

    void rigaDiGiroconto() {
        Editore e;
        Copione c;
        Riga(e, 5, 0, 10, e.spesa);
        // The two legs of a transfer share the number 7: 50 leaves the bank and 50 enters the cash
        // account. With the bank alone on show, its leg is row 2, between the 5th and the 9th.
        const int gamba = e.Mov(e.banca, Marzo(8), 0, 50, true, 7);
        e.Mov(e.cassa, Marzo(8), 50, 0, true, 7);
        Riga(e, 9, 0, 11, e.spesa);
        e.Vedi(3, 2005, e.banca);
        frmMain& f = frmMain::Istanza();
        e.Vai(2, "DESCRIZIONE");
        int r1, c1, r2, c2;
        e.grd->LeggiSelezione(0, r1, c1, r2, c2);
        // The selection covers row 2 as a whole, -1 standing in place of a column at both ends,
        // although the test went to a single cell.
        QCOMPARE(QList<int>({r1, c1, r2, c2}), QList<int>({2, -1, 2, -1}));
        QCOMPARE(f.lblHelp->text(),
                 "Movimento di giroconto (trasferimento di denaro da o verso altre risorse): "
                 "premere F2 per modificare");
        QVERIFY(!e.grd->OggettoVisibile(f.IDPulsante));
        // Delete, letters and F2 without the transfer editor do nothing.
        const QString prima = e.Testo(2, "GRUPPO");
        e.Premi(Qt::Key_Delete);
        e.Digita("x");
        e.Premi(Qt::Key_F2);
        e.Premi(Qt::Key_F4);
        QCOMPARE(e.Testo(2, "GRUPPO"), prima);
        QCOMPARE(RigaInModifica, short(0));
        QVERIFY(!e.InModifica());

        // An editor that changed nothing: no reload.
        QList<qint32> aperti;
        bool modifica = false;
        // Set here and not earlier, because the checks above need F2 to find no transfer editor.
        // The function stands in for the editor and notes which transfer it is opened for.
        aperture::frmGirocontiEdit.Imposta([&](qint32 giroconto) {
            aperti << giroconto;
            if (!modifica) return;
            // The transfer moves to the 20th.
            e.archivio.db().Execute("UPDATE T_Mov SET dtA=? WHERE Giroconto=7", {Marzo(20)});
            // Raising this flag is how the editor tells the register to reload; without it the
            // register would keep the old rows. The last check expects the register to have
            // lowered it.
            DatiArchivio().bMovModificati = true;
        });
        // This text goes into the grid and not into the archive, so a reload wipes it: if it is
        // still there, the month was not loaded again.
        e.grd->TestoCella(1, NumColonna("RIF"), "segno");
        e.Premi(Qt::Key_F2);
        QCOMPARE(e.Testo(1, "RIF"), "segno");
        // One that changed it: the month reloaded, the first leg active.
        modifica = true;
        e.Premi(Qt::Key_F4);
        QCOMPARE(aperti, QList<qint32>({7, 7}));
        QCOMPARE(e.Testo(1, "RIF"), "");
        // With the transfer on the 20th the order is 5, 9, 20, so the leg has moved from row 2 to
        // row 3 and the active row must follow it.
        QCOMPARE(e.grd->RigaAttiva(), 3);
        QCOMPARE(e.Numero(3, "ID"), double(gamba));
        QVERIFY(!DatiArchivio().bMovModificati);
    }

    // An amount refused by its box holds the row as a row that cannot be
    // stored does: every command that saves the row first shows the box
    // again and stops, leaving the editor open on the text, the archive,
    // the buffer, the clipboard and the month as they were.
    void rifiutoFermaIComandi_data() {
        // Names starting with "mnu" are menu actions found by object name, "Apr" is the button of
        // a month, and the rest are key sequences.
        QTest::addColumn<QString>("comando");
        QTest::newRow("taglia") << "mnuModificaTaglia";
        QTest::newRow("copia") << "mnuModificaCopia";
        QTest::newRow("incolla") << "mnuModificaIncolla";
        QTest::newRow("elimina") << "mnuElimina";
        QTest::newRow("F3") << "F3";
        QTest::newRow("F9") << "F9";
        QTest::newRow("aggiorna Ctrl+R") << "Ctrl+R";
        QTest::newRow("mese") << "Apr";
    }
    void rifiutoFermaIComandi() {
        QFETCH(QString, comando);
        Editore e;
        Copione c;
        Riga(e, 10, 0, 20, e.spesa, "Pane");
        Riga(e, 11, 0, 30, e.spesa, "Latte");
        e.Vedi(3, 2005, e.banca);
        frmMain& f = frmMain::Istanza();
        // A copy on the clipboard for the paste; another text for the copy.
        e.grd->SelezionaArea(2, 1, 2, 1);
        f.findChild<QAction*>("mnuModificaCopia")->trigger();
        // For the copy command the clipboard gets another text, because a copy that went through
        // would otherwise look the same as the one already there.
        if (comando == "mnuModificaCopia") QGuiApplication::clipboard()->setText("altro");
        const QStringList prima = e.Movimenti();

        e.Vai(1, "USCITA");
        e.Digita("1.234,56");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        e.Premi(Qt::Key_Tab);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QVERIFY(e.InModifica());

        // A second reply is needed: the command tries to end the edit first, and that brings up
        // the same box again.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        if (comando == "Apr")
            QTest::mouseClick(f.cmdMese[4], Qt::LeftButton);
        else if (comando.startsWith("mnu"))
            f.findChild<QAction*>(comando)->trigger();
        else
            QTest::keySequence(QApplication::focusWidget(), QKeySequence(comando));
        QCOMPARE(c.Conta("MsgBox"), 2);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), "Importo non valido!");
        QVERIFY(e.InModifica());
        QCOMPARE(e.TestoEditor(), "1,234,56");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.grd->Editor()));
        QCOMPARE(RigaInModifica, short(1));
        QCOMPARE(e.Movimenti(), prima);
        QCOMPARE(e.archivio.Valore("SELECT count(*) FROM T_MovBuffer").toInt(), 1);
        QCOMPARE(AppuntiConMovimenti(), comando != "mnuModificaCopia");
        QCOMPARE(Mostrato().Mese(), short(3));
        // The click on April was refused, so its button must not stay pressed while March is still
        // on show.
        QVERIFY(!f.cmdMese[4]->isChecked());
        QCOMPARE(NrRigheMese, short(2));

        // Esc gives the stored amount back, and the commands work again.
        e.Premi(Qt::Key_Escape);
        QVERIFY(!e.InModifica());
        e.Vai(2, "GIORNO");
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(e.Movimenti(), prima);
    }

    // The command for a new transaction follows the focus: on in the grid, off in the account box.
    // A menu or a pick list opened from the register also takes the focus, yet must not switch it
    // off.
    void menuModificaEFuoco() {
        Editore e;
        Copione c;
        e.Vedi(3, 2005, 0);
        frmMain& f = frmMain::Istanza();
        QCOMPARE(f.cmdPosNuovoMov->text(), "&Posiziona su nuovo movimento");
        QCOMPARE(f.cmdPosNuovoMov->shortcut(), QKeySequence(Qt::Key_F12));
        QCOMPARE(f.cmdPosNuovoMov->property("HelpContextID").toInt(), 47);
        QVERIFY(f.mnuModifica->actions().contains(f.cmdPosNuovoMov));
        e.grd->setFocus();
        // Waits rather than checks at once, since the command's state may change a little after
        // the focus does.
        QTRY_VERIFY(f.cmdPosNuovoMov->isEnabled());
        f.cboRisorsa->setFocus();
        QTRY_VERIFY(!f.cmdPosNuovoMov->isEnabled());
        e.grd->setFocus();
        QTRY_VERIFY(f.cmdPosNuovoMov->isEnabled());
        // The right button opens the Edit menu over the grid; it takes no
        // item away.
        f.grd_MouseUp(2, 0, 600, 600);
        QTRY_VERIFY(f.mnuModifica->isVisible());
        QVERIFY(f.cmdPosNuovoMov->isEnabled());
        f.mnuModifica->hide();
        // Nor does a pick list over the register.
        Comparse p;
        p.Quando("frmLST", [&](QWidget* w) {
            // Checked inside the handler, while the list is on screen, as it would be too late
            // once the list has closed.
            QVERIFY(f.cmdPosNuovoMov->isEnabled());
            Tasto(w, Qt::Key_Escape);
        });
        e.Vai(1, "GRUPPO");
        e.Premi(Qt::Key_F2);
        QCOMPARE(p.Rimaste(), 0);
        QTRY_VERIFY(f.cmdPosNuovoMov->isEnabled());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the output of moc has to be included here,
// after the class.
ZOQ_TEST(tst_ModificaGriglia)
#include "tst_ModificaGriglia.moc"
