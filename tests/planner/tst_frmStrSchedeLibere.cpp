// The free sheets through their named controls: showing a sheet with its
// totals, typing by column, the row tools, storing in one write, deleting,
// modes and keys, print, export, placement, help and the menu slot.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include "planner/AperturaSchede.h"
#include "planner/frmStrSchedeLibere.h"
#include "platform/grid/F1Book.h"
#include "platform/help/cHtmlHelp.h"
#include "platform/win/CasellaMascherata.h"
#include "register/Aperture.h"
#include "startup/CasellaData.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/Icone.h"
#include "startup/frmStampaGrid.h"
#include "startup/modIni.h"
#include "startup/modMain.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using zoqtest::ArchivioAperto;
using zoqtest::Copione;

namespace {

// An archive copy with sheets written by the test, and the window on it.
struct Schede {
    // Declared as a member so that it outlives the destructor's body, which deletes the window.
    ArchivioAperto a;
    // The window is deleted here while the archive is still open, because members are destroyed
    // only after this body. It also runs when a failed check returns early from the test.
    ~Schede() {
        if (frmStrSchedeLibere::Caricata()) delete &frmStrSchedeLibere::Istanza();
    }
    // Adds a sheet and returns its number, read back as the highest SchedaID. The flag for the
    // multiplier is stored as -1 for true and 0 for false.
    qint32 Scheda(const QString& nome, int decimali = 2, QVariant molt = 0, bool usa = false) {
        a.db().Execute(
            "INSERT INTO T_SchedeLibere (Desc, decimali, moltiplicatore, "
            "UsaMoltiplicatore) VALUES (?, ?, ?, ?)",
            {nome, decimali, molt, usa ? -1 : 0});
        return a.Valore("SELECT max(SchedaID) FROM T_SchedeLibere").toInt();
    }
    // The caller chooses the row number, so gaps between lines can be written on purpose. A
    // default QVariant for the date stores Null.
    void Riga(qint32 id, int r, const QVariant& data, const QString& desc, double valore) {
        a.db().Execute(
            "INSERT INTO T_SchedeLibereRighe (SchedaID, row, Data, Desc, valore) "
            "VALUES (?, ?, ?, ?, ?)",
            {id, r, data, desc, valore});
    }
    // The condition goes as it stands into the WHERE clause; the default "1" is true for each row
    // and so counts them all.
    int Righe(const QString& condizione = "1") {
        return a.Valore("SELECT count(*) FROM T_SchedeLibereRighe WHERE " + condizione).toInt();
    }
    // Opens the window on the given sheet, or on the first one for 0. Keys and focus need an
    // active window, hence the wait; if it does not become active the test goes on with a warning,
    // and later focus checks may fail for that reason.
    frmStrSchedeLibere& Apri(qint32 id = 0) {
        frmStrSchedeLibere& f = frmStrSchedeLibere::Istanza();
        f.Carica(id);
        if (!QTest::qWaitForWindowActive(&f)) qWarning("la finestra non è attiva");
        return f;
    }
};

// Editing means both that Confirm is enabled and that the list of sheets is locked. Its negation
// is weaker: it already holds when just one of the two is missing.
bool inModifica(frmStrSchedeLibere& f) {
    return f.cmdConferma->isEnabled() && !f.lstLst->isEnabled();
}

// Types text into a cell as a person does: the first character starts the
// edit, Enter ends it.
void Scrivi(frmStrSchedeLibere& f, int r, int c, const QString& testo) {
    f.grd->SelezionaArea(r, c, r, c);
    f.grd->setFocus();
    // This key goes to the grid, which opens the cell's editor; the rest of the text has to go to
    // the editor itself.
    QTest::keyClicks(f.grd, testo.left(1));
    // There may be no editor, for instance if the first character did not start an edit, so both
    // this step and Enter allow for that. Whether Enter really ended the edit is left to the
    // caller to check: a refused value keeps it open.
    if (f.grd->Editor()) QTest::keyClicks(f.grd->Editor(), testo.mid(1));
    QTest::keyClick(f.grd->Editor() ? static_cast<QWidget*>(f.grd->Editor()) : f.grd,
                    Qt::Key_Return);
}

// Puts a text into a cell as a paste into the cell's editor does.
void Incolla(frmStrSchedeLibere& f, int r, int c, const QString& testo) {
    f.grd->SelezionaArea(r, c, r, c);
    // The edit starts with an empty editor, and setText() puts the text in without key events, so
    // what is filtered while typing does not apply here.
    f.grd->IniziaModifica({.cancella = true});
    f.grd->Editor()->setText(testo);
    // In a helper QVERIFY marks the test as failed but returns only from the helper; the calling
    // test goes on.
    QVERIFY(f.grd->TerminaModifica());
}

// The pixels of column c that the grid shows, between the row headings and
// the viewport's right edge.
int VistaColonna(F1Book* g, int c) {
    long x = 0, y = 0, larghezza = 0, altezza = 0;
    bool visibile = false;
    // The call counts columns and rows from 0, so column c spans c - 1 to c. It answers in twips,
    // 1440 to the inch.
    g->RettangoloSchermo(c - 1, 0, c, 1, x, y, larghezza, altezza, visibile);
    // Pixels per twip: at 96 dots per inch it is 1/15, so 1500 twips make 100 pixels. 96 stands in
    // if the widget reports no resolution.
    const double ppt = (g->logicalDpiX() > 0 ? g->logicalDpiX() : 96) / 1440.0;
    const QRect vista = g->viewport()->geometry();
    // A column scrolled partly under the row headings counts only from their right edge. The
    // headings take 600 twips, 40 pixels at 96 dots per inch.
    const int sinistra =
        std::max(int(std::lround(x * ppt)),
                 vista.left() + int(std::lround((g->MostraIntestazioniRighe() ? 600 : 0) * ppt)));
    // QRect::right() is the last pixel inside, so one is added to get the edge just past it, which
    // matches how the column's end is computed.
    const int destra = std::min(int(std::lround((x + larghezza) * ppt)), vista.right() + 1);
    // A column wholly past an edge gives a negative difference, which counts as no pixels.
    return visibile ? std::max(0, destra - sinistra) : 0;
}

// Texts of one column from row 1 down, leaving out the last row, which is the spare one kept for
// typing. A sheet without lines gives an empty list.
QStringList Colonna(frmStrSchedeLibere& f, int c) {
    QStringList t;
    for (int r = 1; r < f.grd->UltimaRiga(); ++r) t << f.grd->TestoCella(r, c);
    return t;
}

}  // namespace

class tst_frmStrSchedeLibere : public QObject {
    Q_OBJECT
private slots:
    // The menu slot tested below is filled here, once and before any test calls it.
    void initTestCase() { RiempiApertureSchede(); }

    // No sheet: an empty sheet, and the commands that need one do nothing.
    void archivioVuoto() {
        Schede s;
        Copione c;
        QVERIFY(aperture::frmStrSchedeLibere.Disponibile());
        // Opened through the menu slot and not through Schede::Apri(), so the slot itself is
        // tested; 0 asks for no particular sheet.
        aperture::frmStrSchedeLibere(0);
        frmStrSchedeLibere& f = frmStrSchedeLibere::Istanza();
        QVERIFY(f.isVisible() && !f.isModal());
        QCOMPARE(f.windowTitle(), QString("Schede libere"));
        QCOMPARE(f.property("HelpContextID").toInt(), 81);
        // Even without a sheet the grid keeps one row, the spare one.
        QCOMPARE(f.grd->UltimaRiga(), 1);
        QVERIFY(f.txt_sCod->text().isEmpty() && f.txtDel->text().isEmpty());
        QCOMPARE(f.txt_sCod->maxLength(), 100);
        f.cmdVaria->click();
        f.cmdCancella->click();
        f.cmdStampa->click();
        QVERIFY(!inModifica(f));
        // The commands must not even ask or complain: no message box has been called.
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // Lines at rows 1, 2 and 5; decimals, multiplier and the totals.
    void mostraETotali() {
        Schede s;
        // Three decimals and an active multiplier of 2, so the two panels have different figures
        // and different formats to show.
        const qint32 id = s.Scheda("Spese", 3, 2.0, true);
        s.Riga(id, 1, QDate(2024, 3, 1), "Affitto", 60);
        s.Riga(id, 2, QVariant(), "Luce", 30);
        s.Riga(id, 5, QDate(2024, 5, 2), "", 10);
        frmStrSchedeLibere& f = s.Apri();
        QCOMPARE(f.txt_sCod->text(), QString("Spese"));
        // The last line is at row 5 and the spare row follows. Rows 3 and 4, absent from the
        // archive, appear as blank rows, because lines keep the row number they were stored with.
        QCOMPARE(f.grd->UltimaRiga(), 6);
        QCOMPARE(Colonna(f, 1), QStringList({"01/03/2024", "", "", "", "02/05/2024"}));
        QCOMPARE(Colonna(f, 2), QStringList({"Affitto", "Luce", "", "", ""}));
        QCOMPARE(f.grd->TestoCella(1, 3), QString("60,000"));
        // 60 + 30 + 10 = 100, with the sheet's three decimals. The product, 100 x 2 = 200, keeps
        // two decimals whatever the sheet uses. The two closing blanks are part of the panels'
        // text.
        QCOMPARE(f.panTot->text(), QString("100,000  "));
        QCOMPARE(f.panImp->text(), QString("200,00  "));
        QVERIFY(f.panTot->isEnabled() && f.panImp->isEnabled() && f.panImp->isVisible());
        QVERIFY(f.grd->TestoNellaCella(2));

        Copione c;
        f.cmdVaria->click();
        // Without the multiplier the product has no meaning: its panel is emptied and hidden, and
        // the factor can't be typed.
        f.chkMol->setChecked(false);
        QCOMPARE(f.panImp->text(), QString());
        QVERIFY(!f.panImp->isVisible() && !f.txtMol->isEnabled());
        f.chkMol->setChecked(true);
        QVERIFY(f.txtMol->isEnabled());
        // A factor that is no number empties the product; it is not read as 0, which would show
        // 0,00.
        f.txtMol->setText("x");
        QCOMPARE(f.panImp->text(), QString());
        f.txtMol->setText("2");
        // The box's index is the number of decimals itself, so 0 shows the total as 100.
        f.cboDec->setCurrentIndex(0);
        QCOMPARE(f.panTot->text(), QString("100  "));
        // Each edit refreshes both panels; a negative total is red.
        Scrivi(f, 3, 3, "-150");
        // 60 + 30 + 10 - 150 = -50, and times 2 gives -100. Row 3 was one of the blank rows
        // between the lines.
        QCOMPARE(f.panTot->text(), QString("-50  "));
        QCOMPARE(f.panImp->text(), QString("-100,00  "));
        QCOMPARE(f.panTot->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The new value replaces the -150, so the total is 101 and the colour must go back to
        // black.
        Scrivi(f, 3, 3, "1");
        QCOMPARE(f.panTot->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    }

    // A stored sheet opens with every column's texts in sight: the widened
    // description leaves the values their room, at the size the window opens
    // with and after it is resized.
    void colonneInVista() {
        Schede s;
        const qint32 id = s.Scheda("Spese");
        s.Riga(id, 1, QDate(2024, 3, 1), "Affitto", 300);
        s.Riga(id, 2, QDate(2024, 3, 2), "Luce", 80);
        frmStrSchedeLibere& f = s.Apri(id);
        // Pending events are processed first, so that the columns have settled to the window's new
        // size before they are measured. The lambda's QVERIFY returns from the lambda only.
        const auto controlla = [&f](const char* quando) {
            QCoreApplication::processEvents();
            for (int c = 1; c <= 3; ++c) {
                // The widest text of the column in the grid's own font; the column must show at
                // least that many pixels.
                int testo = 0;
                for (int r = 1; r <= 2; ++r)
                    testo = std::max(
                        testo, f.grd->fontMetrics().horizontalAdvance(f.grd->TestoCella(r, c)));
                QVERIFY2(VistaColonna(f.grd, c) >= testo,
                         qPrintable(QString("%1: colonna %2 larga %3 px in vista, testo %4 px")
                                        .arg(quando)
                                        .arg(c)
                                        .arg(VistaColonna(f.grd, c))
                                        .arg(testo)));
            }
        };
        controlla("aperta");
        f.resize(f.width() + 120, f.height());
        controlla("allargata");
        // The narrowest the window can be, where a description that took all the room would push
        // the values out of sight.
        f.resize(f.minimumWidth(), f.height());
        controlla("stretta");
    }

    // Typing by column: the rules of each cell's edit.
    void digitazione_data() {
        // An empty text expected in the last column means that the date was dropped and the cell
        // left blank.
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("incollato");  // else typed key by key
        QTest::addColumn<int>("anno");        // of the clock
        QTest::addColumn<QString>("mostrato");
        // A day and month without a year take the year of the clock, which each row sets.
        QTest::newRow("25/12") << 1 << "25/12" << false << 2026 << "25/12/2026";
        QTest::newRow("25-12") << 1 << "25-12" << false << 2026 << "25/12/2026";
        QTest::newRow("1/1/24") << 1 << "1/1/24" << false << 2026 << "01/01/2024";
        // Digits alone, as the date boxes read them.
        QTest::newRow("16122026") << 1 << "16122026" << false << 2026 << "16/12/2026";
        // Six digits read as day, month and a two-figure year: 16, 12, 24. Eight digits carry the
        // whole year.
        QTest::newRow("161224") << 1 << "161224" << false << 2026 << "16/12/2024";
        // April has 30 days, so the date does not exist and nothing is kept, written as digits
        // here or with a slash in the next row.
        QTest::newRow("31042026") << 1 << "31042026" << false << 2026 << "";
        QTest::newRow("31/04") << 1 << "31/04" << false << 2026 << "";
        // It has to be pasted to reach the cell at all: typed letters are dropped one by one, as
        // the next row shows, where "1x2/3y" leaves 12/3.
        QTest::newRow("abc pasted") << 1 << "abc" << true << 2026 << "";
        QTest::newRow("letters typed") << 1 << "1x2/3y" << false << 2026 << "12/03/2026";
        // The same text is a date or not depending on the clock's year: 2025 has no 29 February,
        // 2024 has one.
        QTest::newRow("29/02 in 2025") << 1 << "29/02" << false << 2025 << "";
        QTest::newRow("29/02 in 2024") << 1 << "29/02" << false << 2024 << "29/02/2024";
        QTest::newRow("12,5") << 3 << "12,5" << false << 2026 << "12,50";
        QTest::newRow("12.5") << 3 << "12.5" << false << 2026 << "12,50";
        QTest::newRow("letters in values") << 3 << "1a2" << false << 2026 << "12,00";
        // A description is cut at 100 characters.
        QTest::newRow("150 characters")
            << 2 << QString(150, 'a') << true << 2026 << QString(100, 'a');
        // CR and LF each become a blank, hence two blanks between the words, and the text stays on
        // one line.
        QTest::newRow("CR LF") << 2 << "uno\r\ndue" << true << 2026 << "uno  due";
    }
    void digitazione() {
        QFETCH(int, colonna);
        QFETCH(QString, testo);
        QFETCH(bool, incollato);
        QFETCH(int, anno);
        QFETCH(QString, mostrato);
        Schede s;
        Copione c;
        // The clock is set before the window opens, because both the new sheet's date and the
        // years completed by the cells are read from it.
        c.Ora = QDateTime(QDate(anno, 6, 1), QTime(9, 0));
        frmStrSchedeLibere& f = s.Apri();
        f.cmdCrea->click();
        QCOMPARE(f.txtDel->text(), QString("01-06-%1").arg(anno));
        // Two decimals, as the value rows expect: "12,5" is shown as 12,50.
        f.cboDec->setCurrentIndex(2);
        if (incollato)
            Incolla(f, 1, colonna, testo);
        else
            Scrivi(f, 1, colonna, testo);
        QCOMPARE(f.grd->TestoCella(1, colonna), mostrato);
        // This holds for each case, also where the date was dropped and the cell ended empty: once
        // row 1 has been edited, a new spare row follows it.
        QCOMPARE(f.grd->UltimaRiga(), 2);  // the spare row follows
    }

    // Alt with a letter types nothing into a cell's editor: the value typed
    // stays a value.
    void altNelValore() {
        Schede s;
        Copione c;
        frmStrSchedeLibere& f = s.Apri();
        f.cmdCrea->click();
        f.cboDec->setCurrentIndex(2);
        f.grd->SelezionaArea(1, 3, 1, 3);
        f.grd->setFocus();
        // The first digit opens the editor and the second goes into it, so that the Alt
        // combination meets an editor with text already in it.
        QTest::keyClicks(f.grd, "1");
        QTest::keyClicks(f.grd->Editor(), "2");
        QTest::keyClick(f.grd->Editor(), Qt::Key_O, Qt::AltModifier);
        QCOMPARE(f.grd->Editor()->text(), QString("12"));
        QTest::keyClick(f.grd->Editor(), Qt::Key_Return);
        QCOMPARE(f.grd->TestoCella(1, 3), QString("12,00"));
    }

    // A value is read as the register reads an amount, with the sheet's own
    // decimals (not the archive's): typed, "." becomes the decimal
    // separator, so "1.234,56" arrives as "1,234,56" and "10.250" as
    // "10,250"; pasted, "." groups thousands. What is no amount (a pasted
    // text, a number no value can be, which would stop the total being one)
    // or has more decimals than the sheet keeps is refused with the
    // register's message, never emptied nor stored as 0: the edit stays
    // open on it, selected.
    void decimaliDelValore_data() {
        // In each row one of the last two columns is empty: a refused value has the text left in
        // the editor, an accepted one has the text shown in the cell.
        QTest::addColumn<int>("decimali");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("incollato");  // else typed key by key
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("mostrato");  // "": refused
        // The typed point turns into a comma, which leaves 1 with three decimals. Two are allowed,
        // so it is refused although the decimals are zeros: the digits written count, not the
        // value.
        QTest::newRow("1.000, due") << 2 << "1.000" << false << "1,000"
                                    << "";
        QTest::newRow("0,125, due") << 2 << "0,125" << false << "0,125"
                                    << "";
        QTest::newRow("7.5, zero") << 0 << "7.5" << false << "7,5"
                                   << "";
        // Turning the point into a comma leaves two commas, and that is no amount.
        QTest::newRow("1.234,56") << 2 << "1.234,56" << false << "1,234,56"
                                  << "";
        // The same keys pass with three decimals, and the cell holds one, not one thousand.
        QTest::newRow("1.000, tre") << 3 << "1.000" << false << ""
                                    << "1,000";
        QTest::newRow("0,125, tre") << 3 << "0,125" << false << ""
                                    << "0,125";
        QTest::newRow("12,50, due") << 2 << "12,50" << false << ""
                                    << "12,50";
        QTest::newRow("1,005, due") << 2 << "1,005" << false << "1,005"
                                    << "";
        QTest::newRow("1,005, tre") << 3 << "1,005" << false << ""
                                    << "1,005";
        QTest::newRow("10.250, tre") << 3 << "10.250" << false << ""
                                     << "10,250";
        QTest::newRow("10.250, due") << 2 << "10.250" << false << "10,250"
                                     << "";
        // Pasted, a lone "." before three digits reads two ways: refused,
        // never thousands; a "." that reads one way is the decimal point.
        QTest::newRow("pasted 10.250") << 2 << "10.250" << true << "10.250"
                                       << "";
        // The comma settles how this reads: the point can only group thousands, so the value is
        // 1234.56.
        QTest::newRow("pasted 1.234,56") << 2 << "1.234,56" << true << ""
                                         << "1.234,56";
        QTest::newRow("pasted 1.000") << 2 << "1.000" << true << "1.000"
                                      << "";
        // Refused even where three decimals are allowed, since the text could mean one or one
        // thousand.
        QTest::newRow("pasted 1.000, tre") << 3 << "1.000" << true << "1.000"
                                           << "";
        // A leading 0 can't begin a group of thousands, so the point is the decimal one. That
        // makes three decimals: too many here, accepted in the next row.
        QTest::newRow("pasted 0.125, due") << 2 << "0.125" << true << "0.125"
                                           << "";
        QTest::newRow("pasted 0.125, tre") << 3 << "0.125" << true << ""
                                           << "0,125";
        QTest::newRow("pasted 1,005") << 2 << "1,005" << true << "1,005"
                                      << "";
        QTest::newRow("pasted, no number") << 2 << "12 euro" << true << "12 euro"
                                           << "";
        // A 1 with 310 zeros and 1e400 go beyond the largest double, about 1.8e308. 1e300 would
        // fit in one and is refused all the same.
        for (const QString& t : {"1" + QString(310, '0'), QString("1e400"), QString("nan"),
                                 QString("inf"), QString("-inf"), QString("1e300")})
            QTest::newRow(qPrintable("pasted, " + t.left(12))) << 2 << t << true << t << "";
    }
    void decimaliDelValore() {
        QFETCH(int, decimali);
        QFETCH(QString, testo);
        QFETCH(bool, incollato);
        QFETCH(QString, editor);
        QFETCH(QString, mostrato);
        Schede s;
        Copione c;
        frmStrSchedeLibere& f = s.Apri();
        f.cmdCrea->click();
        f.cboDec->setCurrentIndex(decimali);
        // The answer is queued only where a refusal is expected, so for the accepted values the
        // count of boxes must stay at 0.
        if (mostrato.isEmpty()) c.Rispondi("MsgBox", win::Pulsante::OK);
        if (incollato) {
            f.grd->SelezionaArea(1, 3, 1, 3);
            f.grd->IniziaModifica({.cancella = true});
            f.grd->Editor()->setText(testo);
            // The attempt to end the edit returns false on a refusal and leaves the editor open.
            // Incolla() can't be used here, as it demands success.
            QCOMPARE(f.grd->TerminaModifica(), !mostrato.isEmpty());
        } else {
            Scrivi(f, 1, 3, testo);
        }
        if (!mostrato.isEmpty()) {
            QCOMPARE(c.Conta("MsgBox"), 0);
            QCOMPARE(f.grd->TestoCella(1, 3), mostrato);
            // What follows applies only to refused values.
            return;
        }
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), QString("Importo non valido!"));
        QVERIFY(f.grd->InModifica());
        QCOMPARE(f.grd->Editor()->text(), editor);
        // The whole text is selected, so the next key typed replaces it.
        QCOMPARE(f.grd->Editor()->selectedText(), editor);
        // Escape gives up the cell's edit alone: the cell is blank again as before, and the sheet
        // is still being edited.
        QTest::keyClick(f.grd->Editor(), Qt::Key_Escape);
        QVERIFY(!f.grd->InModifica());
        QCOMPARE(f.grd->TestoCella(1, 3), QString());
        QVERIFY(inModifica(f));
    }

    // A line whose value was never typed keeps none: stored without a value,
    // shown again as an empty cell, out of the total; a 0 typed stays 0.
    void valoreVuotoNonZero() {
        Schede s;
        Copione c;
        frmStrSchedeLibere& f = s.Apri();
        f.cmdCrea->click();
        f.txt_sCod->setText("Spese");
        f.cboDec->setCurrentIndex(2);
        // Three kinds of line: row 1 has no value, row 2 has a typed 0 and row 3 has a real
        // amount.
        Scrivi(f, 1, 2, "Dentista");
        Scrivi(f, 2, 2, "Omaggio");
        Scrivi(f, 2, 3, "0");
        Scrivi(f, 3, 2, "Pane");
        Scrivi(f, 3, 3, "3,5");
        f.cmdConferma->click();
        QCOMPARE(c.Conta("MsgBox"), 0);
        // Finding a line by its row number alone is enough, because the archive holds a single
        // sheet.
        const auto valore = [&s](int r) {
            return s.a.Valore("SELECT valore FROM T_SchedeLibereRighe WHERE row = ?", {r});
        };
        // A Null variant also converts to 0.0, so absence has to be checked with isNull();
        // comparing the numbers could not tell row 1 from row 2.
        QVERIFY(valore(1).isNull());
        QVERIFY(!valore(2).isNull());
        QCOMPARE(valore(2).toDouble(), 0.0);
        QCOMPARE(valore(3).toDouble(), 3.5);
        // The sheet as stored, shown again.
        QCOMPARE(f.grd->TestoCella(1, 2), QString("Dentista"));
        QCOMPARE(f.grd->TestoCella(1, 3), QString());
        QCOMPARE(f.grd->TestoCella(2, 3), QString("0,00"));
        QCOMPARE(f.panTot->text().trimmed(), QString("3,50"));
    }

    // A value stands as read when its edit ends, never its text read again:
    // one the sheet holds beyond the 15 digits its text shows (100/3 from
    // the archive), opened and left as it was, keeps every bit.
    void valoreComeLetto() {
        Schede s;
        const qint32 id = s.Scheda("Spese", 3);
        // A third has no finite binary or decimal form: the three decimals shown, or even 15
        // digits, read back would give a different double.
        const double terzo = 100.0 / 3;
        s.Riga(id, 1, QVariant(), "terzo", terzo);
        Copione c;
        frmStrSchedeLibere& f = s.Apri(id);
        f.cmdVaria->click();
        QVERIFY(inModifica(f));
        f.grd->SelezionaArea(1, 3, 1, 3);
        // Started without clearing, so the editor opens on the stored value and is left as it was.
        f.grd->IniziaModifica();
        QVERIFY(f.grd->TerminaModifica());
        // Compared with == because QCOMPARE allows doubles a small relative difference, and that
        // would hide the loss this test looks for.
        QVERIFY(f.grd->NumeroCella(1, 3) == terzo);
        f.cmdConferma->click();
        QCOMPARE(c.Conta("MsgBox"), 0);
        QVERIFY(s.a.Valore("SELECT valore FROM T_SchedeLibereRighe WHERE row = 1").toDouble() ==
                terzo);
    }

    // What a save stores, and what comes back.
    void salvataggio() {
        Schede s;
        Copione c;
        frmStrSchedeLibere& f = s.Apri();
        f.cmdCrea->click();
        QVERIFY(inModifica(f));
        QCOMPARE(QApplication::focusWidget(), f.txt_sCod);
        // The blanks at both ends must be gone from the stored name.
        f.txt_sCod->setText("  Casa  ");
        // An emptied date is accepted and stored as Null.
        f.txtDel->setText("");
        f.cboDec->setCurrentIndex(1);
        f.chkMol->setChecked(true);
        // A factor that is no number is stored as 0, while the mark that the multiplier is in use
        // stays on.
        f.txtMol->setText("x");
        // Lines go to rows 1, 2 and 4, which leaves row 3 blank in the middle. Row 6 is filled and
        // emptied again, so the grid still has 7 rows before saving.
        Scrivi(f, 1, 1, "3/3/24");
        Scrivi(f, 2, 2, "solo testo");
        Scrivi(f, 4, 3, "7");
        Scrivi(f, 6, 2, "x");
        Incolla(f, 6, 2, "");  // emptied again: a trailing empty row
        QCOMPARE(f.grd->UltimaRiga(), 7);
        f.cmdConferma->click();
        QVERIFY(!inModifica(f));
        QCOMPARE(s.a.Valore("SELECT Desc FROM T_SchedeLibere").toString(), QString("Casa"));
        QCOMPARE(s.a.Valore("SELECT decimali FROM T_SchedeLibere").toInt(), 1);
        QCOMPARE(s.a.Valore("SELECT moltiplicatore FROM T_SchedeLibere").toDouble(), 0.0);
        QVERIFY(s.a.Valore("SELECT UsaMoltiplicatore FROM T_SchedeLibere").toBool());
        QVERIFY(s.a.Valore("SELECT Data FROM T_SchedeLibere").isNull());
        // Blank rows are not stored, yet the others keep their numbers: the gap at 3 survives and
        // row 6 leaves no trace. The inner query fixes the order in which the numbers are joined.
        QCOMPARE(s.a.Valore("SELECT group_concat(row, ',') FROM (SELECT row FROM "
                            "T_SchedeLibereRighe ORDER BY row)")
                     .toString(),
                 QString("1,2,4"));
        QCOMPARE(jet::ComeData(s.a.Valore("SELECT Data FROM T_SchedeLibereRighe WHERE row = 1"))
                     .toDateTime()
                     .date(),
                 QDate(2024, 3, 3));
        QCOMPARE(s.Righe("Data IS NULL"), 2);
        QCOMPARE(s.Righe("row = 2 AND Desc = 'solo testo' AND valore IS NULL"), 1);
        // A missing description is stored as an empty text, whereas a missing date or value is
        // stored as Null.
        QCOMPARE(s.Righe("row = 4 AND Desc = '' AND valore = 7"), 1);
        // Shown again as stored: one spare row after the last line.
        QCOMPARE(f.grd->UltimaRiga(), 5);
        // The saved sheet is the one selected in the list, and the focus moves there as editing
        // ends.
        QCOMPARE(f.lstLst->currentItem()->text(), QString("Casa"));
        QCOMPARE(QApplication::focusWidget(), f.lstLst);
    }

    // A duplicate name, an empty name, and a failed write of the lines.
    void rifiuti() {
        Schede s;
        const qint32 id = s.Scheda("Spese");
        s.Riga(id, 1, QVariant(), "vecchia", 1);
        frmStrSchedeLibere& f = s.Apri();
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCrea->click();
        // Names are compared without regard to case: "spese" collides with the stored "Spese".
        f.txt_sCod->setText("spese");
        f.cmdConferma->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Nome scheda già presente nell'elenco!"));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["icona"].toInt(), int(win::Icona::Nessuna));
        QVERIFY(inModifica(f));
        // The refusal left the edit open, so correcting the name and confirming again is enough to
        // save.
        f.txt_sCod->setText("Viaggi");
        f.cmdConferma->click();
        QVERIFY(!inModifica(f));
        QCOMPARE(s.a.Valore("SELECT count(*) FROM T_SchedeLibere").toInt(), 2);

        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCrea->click();
        // A name made only of blanks counts as empty.
        f.txt_sCod->setText("   ");
        f.cmdConferma->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Dare un nome alla scheda!"));
        // Drops the new sheet that could not be saved, so the failed write below starts from
        // browsing.
        f.cmdAnnulla->click();

        // The lines are written from the last back: the third insert fails.
        s.a.db().Execute(
            "CREATE TRIGGER no_riga BEFORE INSERT ON T_SchedeLibereRighe "
            "WHEN NEW.row = 1 BEGIN SELECT RAISE(ABORT, 'no'); END");
        // The sheet is looked up by its text, so the test does not depend on the order of the
        // list.
        for (int i = 0; i < f.lstLst->count(); ++i)
            if (f.lstLst->item(i)->text() == "Spese") f.lstLst->setCurrentRow(i);
        f.cmdVaria->click();
        // Name and lines are both changed, so that the failed write has something to undo in each
        // table.
        f.txt_sCod->setText("Spese nuove");
        Scrivi(f, 2, 2, "due");
        Scrivi(f, 3, 2, "tre");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        // One box for the duplicate, one for the empty name and one for this failure.
        QCOMPARE(c.Conta("MsgBox"), 3);
        QVERIFY(c.Ultima("MsgBox").Argomenti["testo"].toString().contains(
            "frmStrSchedeLibere!cmdConferma"));
        QVERIFY(inModifica(f));
        // Rows 3 and 2 had already gone in when row 1 failed. The old name and the single old line
        // must still be there: the sheet and its lines are stored together or not at all.
        QCOMPARE(s.a.Valore("SELECT count(*) FROM T_SchedeLibere WHERE Desc = 'Spese'").toInt(), 1);
        QCOMPARE(s.Righe(), 1);
        QCOMPARE(s.Righe("Desc = 'vecchia'"), 1);
    }

    void eliminazione() {
        Schede s;
        const qint32 id = s.Scheda("Spese");
        s.Riga(id, 1, QVariant(), "a", 1);
        s.Riga(id, 2, QVariant(), "b", 2);
        frmStrSchedeLibere& f = s.Apri();
        Copione c;
        // The answer is queued before the click, because the confirmation is asked while the click
        // is running.
        c.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancella->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Vuoi cancellare la voce Spese ?"));
        QCOMPARE(s.a.Valore("SELECT count(*) FROM T_SchedeLibere").toInt(), 0);
        // The lines go with their sheet; none may stay behind without an owner.
        QCOMPARE(s.Righe(), 0);
        QCOMPARE(f.grd->UltimaRiga(), 1);
        f.cmdCrea->click();
        f.txt_sCod->setText("Spese");
        f.cmdConferma->click();
        // The number of a deleted sheet is not given out again, even though the table was empty
        // when the new one was added.
        QVERIFY(s.a.Valore("SELECT SchedaID FROM T_SchedeLibere").toInt() > id);
    }

    // The row tools: counts, the spare row, the selection, the clipboard.
    void strumentiRighe() {
        Schede s;
        const qint32 id = s.Scheda("Spese");
        for (int r = 1; r <= 3; ++r) s.Riga(id, r, QVariant(), QString("r%1").arg(r), r);
        frmStrSchedeLibere& f = s.Apri();
        Copione c;
        // A known text in the clipboard, checked at the end: the tools move and copy rows without
        // passing through it.
        QGuiApplication::clipboard()->setText("altro");
        f.cmdVaria->click();
        // Selects the description cell of a row, which makes that row the one the tools act on.
        auto vai = [&](int r) { f.grd->SelezionaArea(r, 2, r, 2); };
        vai(2);
        // The new row goes in above the active one and becomes active in its place, so the
        // deletion that follows removes it and restores the list.
        f.cmdInsRig->click();
        QCOMPARE(Colonna(f, 2), QStringList({"r1", "", "r2", "r3"}));
        f.cmdCancRig->click();
        QCOMPARE(Colonna(f, 2), QStringList({"r1", "r2", "r3"}));
        QCOMPARE(f.grd->UltimaRiga(), 4);
        vai(3);
        // The copy goes in below, while the selection stays on the original row and the focus
        // returns to the grid.
        f.cmdDupRig->click();
        QCOMPARE(Colonna(f, 2), QStringList({"r1", "r2", "r3", "r3"}));
        QCOMPARE(f.grd->RigaAttiva(), 3);
        QCOMPARE(QApplication::focusWidget(), f.grd);
        // The spare row is no line: it can be neither duplicated nor deleted, so the grid still
        // has 5 rows.
        vai(5);  // the spare row
        f.cmdDupRig->click();
        f.cmdCancRig->click();
        QCOMPARE(f.grd->UltimaRiga(), 5);
        // Moves: up on row 1 and down on the last line do nothing.
        QToolButton* su = f.updn->findChild<QToolButton*>("updn_Su");
        QToolButton* giu = f.updn->findChild<QToolButton*>("updn_Giu");
        vai(1);
        su->click();
        vai(4);
        giu->click();
        QCOMPARE(Colonna(f, 2), QStringList({"r1", "r2", "r3", "r3"}));
        vai(1);
        // The two rows swap and the selection follows the moved line, to row 2 here and back to
        // row 1 after the step up.
        giu->click();
        QCOMPARE(Colonna(f, 2), QStringList({"r2", "r1", "r3", "r3"}));
        QCOMPARE(f.grd->RigaAttiva(), 2);
        su->click();
        QCOMPARE(Colonna(f, 2), QStringList({"r1", "r2", "r3", "r3"}));
        QCOMPARE(f.grd->RigaAttiva(), 1);
        // 1 + 2 + 3 and the duplicated 3 make 9, so the total has kept up with the tools.
        QCOMPARE(f.panTot->text(), QString("9,00  "));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("altro"));
        // Comparing the text alone would miss a tool that used the clipboard and then put its
        // content back.
        QCOMPARE(c.Conta("ImpostaAppunti"), 0);
    }

    // A value refused by its box keeps its cell's edit: the row tools and
    // the save first end it, so each shows the box again and does nothing.
    void rifiutoFermaGliStrumenti_data() {
        QTest::addColumn<QString>("strumento");
        // These are object names, used by the test to find each button. They cover the row tools,
        // the two halves of the spinner, the sort and the save.
        for (const char* n : {"cmdInsRig", "cmdCancRig", "cmdDupRig", "updn_Su", "updn_Giu",
                              "cmdOrdina", "cmdConferma"})
            QTest::newRow(n) << n;
    }
    void rifiutoFermaGliStrumenti() {
        QFETCH(QString, strumento);
        Schede s;
        const qint32 id = s.Scheda("Spese");
        for (int r = 1; r <= 3; ++r) s.Riga(id, r, QVariant(), QString("r%1").arg(r), r);
        frmStrSchedeLibere& f = s.Apri();
        Copione c;
        f.cmdVaria->click();
        // With two decimals the "1.000" typed below becomes "1,000" and is refused, which leaves
        // the editor open.
        f.cboDec->setCurrentIndex(2);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Scrivi(f, 2, 3, "1.000");
        QVERIFY(f.grd->InModifica());

        // A second answer, for the box that the tool itself brings up when it tries to end the
        // edit.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        // Looked up as QAbstractButton because the list mixes push buttons with the spinner's tool
        // buttons.
        auto* b = f.findChild<QAbstractButton*>(strumento);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        // Exactly one more box than the first refusal.
        QCOMPARE(c.Conta("MsgBox"), 2);
        QVERIFY(f.grd->InModifica());
        QCOMPARE(f.grd->Editor()->text(), QString("1,000"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.grd->Editor()));
        // Nothing has moved, been added or been removed, the active row is the same and the
        // archive still has its three lines.
        QCOMPARE(Colonna(f, 2), QStringList({"r1", "r2", "r3"}));
        QCOMPARE(f.grd->RigaAttiva(), 2);
        QVERIFY(inModifica(f));
        QCOMPARE(s.a.Valore("SELECT count(*) FROM T_SchedeLibereRighe").toInt(), 3);
    }

    void ordina() {
        Schede s;
        const qint32 id = s.Scheda("Spese");
        // The values differ from the order of the dates and the undated line has the highest, so
        // only sorting by date gives the order expected below.
        s.Riga(id, 1, QDate(2024, 3, 3), "marzo", 3);
        s.Riga(id, 2, QVariant(), "senza", 9);
        s.Riga(id, 3, QDate(2024, 1, 1), "gennaio", 1);
        s.Riga(id, 4, QDate(2024, 2, 2), "febbraio", 2);
        frmStrSchedeLibere& f = s.Apri();
        Copione c;
        f.cmdVaria->click();
        f.cmdOrdina->click();
        // By rising date, with the line that has no date at the end; the next check shows that the
        // dates moved along with their descriptions.
        QCOMPARE(Colonna(f, 2), QStringList({"gennaio", "febbraio", "marzo", "senza"}));
        QCOMPARE(Colonna(f, 1), QStringList({"01/01/2024", "02/02/2024", "03/03/2024", ""}));
        f.cmdAnnulla->click();
        // Sorting a new sheet without lines must leave just the spare row.
        f.cmdCrea->click();
        f.cmdOrdina->click();
        QCOMPARE(f.grd->UltimaRiga(), 1);
    }

    // Escape per mode and in a cell, the close box, the closing by the
    // program, and the menu while editing.
    void modiETasti() {
        Schede s;
        s.Scheda("Alfa");
        const qint32 beta = s.Scheda("Beta");
        // Opened on the second sheet by its number, so it can't be mistaken for the default choice
        // of the first.
        frmStrSchedeLibere& f = s.Apri(beta);
        QCOMPARE(f.txt_sCod->text(), QString("Beta"));
        Copione c;
        f.cmdVaria->click();
        // Editing the sheet opens the cells for typing and shows the selection; both are undone on
        // return to browsing, checked after the second Escape.
        QVERIFY(f.grd->ModificaInCella());
        QCOMPARE(f.grd->ModoSelezione(), F1Book::Selezione::Celle);
        f.grd->SelezionaArea(1, 2, 1, 2);
        f.grd->setFocus();
        QTest::keyClicks(f.grd, "ab");
        QVERIFY(f.grd->Editor());
        QTest::keyClick(f.grd->Editor(), Qt::Key_Escape);  // the cell's edit only
        QVERIFY(!f.grd->InModifica() && inModifica(f));
        // F2 opens the editor on the cell. Enter closes it again, so the next Escape reaches the
        // grid with no cell being edited.
        QTest::keyClick(f.grd, Qt::Key_F2);
        QVERIFY(f.grd->InModifica());
        QTest::keyClick(f.grd->Editor(), Qt::Key_Return);
        QTest::keyClick(f.grd, Qt::Key_Escape);  // no cell editing: the sheet's edit
        QVERIFY(!inModifica(f));
        QVERIFY(!f.grd->ModificaInCella());
        QCOMPARE(f.grd->ModoSelezione(), F1Book::Selezione::Nascosta);

        f.cmdVaria->click();
        // Closing by the user is refused while the sheet is being edited, and the window stays
        // visible.
        QVERIFY(!zoqtest::ChiudiDallUtente(&f));
        QVERIFY(f.isVisible());
        aperture::frmStrSchedeLibere(0);  // the menu: browse mode on the first sheet
        QVERIFY(!inModifica(f));
        QCOMPARE(f.txt_sCod->text(), QString("Alfa"));
        // When browsing, Escape closes the window. From here on f no longer refers to a living
        // window, so a new one is opened below.
        QTest::keyClick(f.lstLst, Qt::Key_Escape);
        QVERIFY(!frmStrSchedeLibere::Caricata());

        frmStrSchedeLibere& g = s.Apri();
        g.cmdVaria->click();
        // Unlike the user's close box, the closing of the archive takes the window away even in
        // the middle of an edit.
        ChiusuraArchivio(false);
        QVERIFY(!frmStrSchedeLibere::Caricata());
    }

    // The print adds the totals, goes through "Schede", and the sheet comes
    // back as stored.
    void stampa() {
        Schede s;
        const qint32 id = s.Scheda("Spese", 0, 2.0, true);
        s.Riga(id, 1, QVariant(), "a", 60);
        s.Riga(id, 2, QVariant(), "b", 40);
        frmStrSchedeLibere& f = s.Apri();
        Copione c;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(zoqtest::NuovoPercorso(".pdf"));
        c.Stampante = &pdf;
        QStringList stampato;
        // These starting values fail the checks further down, so a timer that never ran can't pass
        // for a success.
        short linea = -1;
        bool ricalcolo = true;
        // Clicking Print stays inside the print window's own event loop, so the timer is armed
        // first and fires in there. This is the one moment when the totals stand in the grid.
        QTimer::singleShot(0, [&] {
            for (int r = 3; r <= 4; ++r)
                stampato << f.grd->TestoCella(r, 2) + "|" + f.grd->TestoCella(r, 3);
            // A line is drawn under the last row of data, row 2, to set off the totals.
            linea = f.grd->Foglio().formatoCella(2, 1).sotto.stile;
            ricalcolo = f.grd->RicalcoloAutomatico();
            frmStampaGrid& g = frmStampaGrid::Istanza();
            g.cmdStampa_Click();
            // Leaving the print window is what lets the click on Print return.
            g.cmdEsci_Click();
        });
        f.cmdStampa->click();
        // 60 + 40 = 100, without decimals as the sheet has none; the product 100 x 2 is written
        // with two.
        QCOMPARE(stampato,
                 QStringList({"Totale scheda Spese|100", "Totale Importo: 100 x 2 =|200,00"}));
        QCOMPARE(linea, short(2));
        QVERIFY(!ricalcolo);
        QVERIFY(QFileInfo(pdf.outputFileName()).size() > 0);
        // The total rows and the line are gone again: two lines and the spare row. Automatic
        // recalculation, off during the print, is back on.
        QCOMPARE(f.grd->UltimaRiga(), 3);
        QCOMPARE(f.grd->TestoCella(3, 2), QString());
        QCOMPARE(f.grd->Foglio().formatoCella(2, 1).sotto.stile, short(0));
        QVERIFY(f.grd->RicalcoloAutomatico());
    }

    // On paper a line's description stands beside its value: the totals'
    // names (the sheet's long name) widen no column and wrap beside their
    // figures, written as the sheet shows them.
    void stampaSullaPagina() {
        Schede s;
        // The phrase has 35 characters, so three make 105, cut to the 100 that a sheet's name may
        // have.
        const QString nome = QString("SPESE STRAORDINARIE DEL CONDOMINIO ").repeated(3).left(100);
        const qint32 id = s.Scheda(nome, 2, 2.0, true);
        s.Riga(id, 1, QVariant(), "Affitto della casa al mare", -3703515.90);
        s.Riga(id, 2, QVariant(), "Luce", 0);
        frmStrSchedeLibere& f = s.Apri();
        Copione c;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        std::vector<zoqtest::PaginaStampata> pagine;
        // The pages are gathered while the print window is still open, since the total rows leave
        // the grid once it closes. Nothing is sent to the printer.
        QTimer::singleShot(0, [&] {
            frmStampaGrid& g = frmStampaGrid::Istanza();
            g.PreparaStampa();
            pagine = zoqtest::PagineStampate(*f.grd);
            g.cmdEsci_Click();
        });
        f.cmdStampa->click();
        QCOMPARE(int(pagine.size()), 1);
        const zoqtest::PaginaStampata& p = pagine[0];
        QCOMPARE(p.Tagliati(), QStringList());
        QCOMPARE(p.Sovrapposti(), QStringList());
        // Trova() gives a pointer to the text found and Accanto() the texts beside it; the amount
        // has to be among them as one whole text.
        QVERIFY(p.Accanto(*p.Trova("Affitto")).contains("-3.703.515,90"));
        // -3703515.90 x 2 = -7407031.80. The label may be wrapped over several pieces, so its
        // parts are joined before the search.
        QVERIFY(p.Accanto(*p.Trova("-7.407.031,80")).join(" ").contains("Totale Importo"));
        const QString testo = p.Testi().join(' ');
        QVERIFY2(testo.contains("Totale Importo: -3.703.515,90 x 2 ="), qPrintable(testo));
        QVERIFY(testo.contains("Totale scheda SPESE"));
    }

    // Descriptions at their longest (100 characters) wrap within the page:
    // every page holds the dates, descriptions and values side by side, no
    // value on a band of its own.
    void stampaDescrizioniLunghe() {
        Schede s;
        const qint32 id = s.Scheda("Casa", 2);
        const QString lunga = QString("Rata del mutuo per la casa di via Garibaldi ").repeated(14);
        // The number and blank in front plus 98 characters make exactly 100. The values are
        // 1000.25, 2000.25 and 3000.25, each easy to find on paper.
        for (int r = 1; r <= 3; ++r)
            s.Riga(id, r, QDate(2026, r, 10), QString::number(r) + " " + lunga.left(98),
                   1000 * r + 0.25);
        frmStrSchedeLibere& f = s.Apri();
        Copione c;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        std::vector<zoqtest::PaginaStampata> pagine;
        QTimer::singleShot(0, [&] {
            frmStampaGrid& g = frmStampaGrid::Istanza();
            g.PreparaStampa();
            pagine = zoqtest::PagineStampate(*f.grd);
            g.cmdEsci_Click();
        });
        f.cmdStampa->click();
        QVERIFY(!pagine.empty());
        // A page without a description would mean that the dates or the values had been split off
        // onto a band of their own.
        for (const zoqtest::PaginaStampata& p : pagine) {
            QCOMPARE(p.Tagliati(), QStringList());
            QVERIFY2(p.Trova("Rata del mutuo"), qPrintable(p.Testi().join(' ')));
        }
        for (int r = 1; r <= 3; ++r) {
            const QString valore = QString("%1.000,25").arg(r);
            const zoqtest::PaginaStampata* su = nullptr;
            // Finds the page that carries the value; the pointer stays good because the vector is
            // no longer changed.
            for (const zoqtest::PaginaStampata& p : pagine)
                if (p.Trova(valore)) su = &p;
            QVERIFY2(su, qPrintable(valore));
            const QString accanto = su->Accanto(*su->Trova(valore)).join(' ');
            // The month is padded to two figures, so row 1 looks for "01/2026" in the date beside
            // the value.
            QVERIFY2(accanto.contains("Rata del mutuo") && accanto.contains(QString("%1/2026").arg(r, 2, 10, QChar('0'))),
                     qPrintable(accanto));
        }
    }

    // Export, placement and help.
    void esportazionePosizioneGuida() {
        Schede s;
        const qint32 id = s.Scheda("Spese");
        s.Riga(id, 1, QVariant(), "a", 60);
        frmStrSchedeLibere& f = s.Apri();
        Copione c;
        c.Rispondi("ApriDocumento", 42);
        // The spreadsheet's picture, not the diskette of Save.
        QCOMPARE(f.cmdToExcel->icon().pixmap(16).toImage(), IconaFoglio().pixmap(16).toImage());
        f.cmdToExcel->click();
        const QString file = c.Ultima("ApriDocumento").Argomenti["percorso"].toString();
        QCOMPARE(QFileInfo(file).fileName(), QString("EsportazioneVobra.xlsx"));
        QVERIFY(QFileInfo(file).size() > 0);

        GuidaHtml().HelpFilePath = zoqtest::CartellaProgramma() + "help/index.html";
        QTest::keyPress(f.lstLst, Qt::Key_F1);
        QTest::keyRelease(f.lstLst, Qt::Key_F1);
        QCOMPARE(QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName(),
                 QString("81.html"));
        GuidaHtml().Finestra()->close();

        // Set before the window closes and still on when it opens again, so that the placement is
        // both kept and restored.
        DatiArchivio().bWinRepos = true;
        // The size is read before the change, so the expected size is this plus 80 by 60.
        const QSize prima = f.size();
        f.resize(f.width() + 80, f.height() + 60);
        f.cmdEsci->click();
        QVERIFY(!frmStrSchedeLibere::Caricata());
        IniSezione("frmStrSchedeLibere");
        QCOMPARE(IniLeggiStr("Win_RePos", ""), QString("1"));
        frmStrSchedeLibere& g = s.Apri();
        // The outer frame is what is kept: the inside comes back within a
        // frame's width, no wider than the screen allows.
        const int schermo = QGuiApplication::primaryScreen()->geometry().width() -
                            (g.frameGeometry().width() - g.width());
        // The expected width obeys the same limits as the window: not below its minimum and not
        // wider than the screen less the frame. The height is expected without such limits.
        const int larghezza = std::max(g.minimumWidth(), std::min(prima.width() + 80, schermo));
        QVERIFY(std::abs(g.width() - larghezza) <= 8);
        QVERIFY(std::abs(g.height() - prima.height() - 60) <= 8);
    }
};

// The class with Q_OBJECT lives in this source file, so its moc output is included after it.
ZOQ_TEST(tst_frmStrSchedeLibere)
#include "tst_frmStrSchedeLibere.moc"
