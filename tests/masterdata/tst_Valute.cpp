// Currencies: the masked box's reading, the currencies editor and the change
// of main currency, on EUR (main, 1) and USD (0.8).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "masterdata/frmTabValutaSelPrincipale.h"
#include "masterdata/frmTabValute.h"
#include "platform/grid/F1Book.h"
#include "platform/win/CasellaMascherata.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Liste.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "tests/masterdata/MeseMostrato.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

namespace {

// Gives an empty string when the list has no current row, so a comparison fails cleanly instead of
// following a null pointer.
QString selezionata(EditorTabella& f) {
    return f.lstLst->currentItem() ? f.lstLst->currentItem()->text() : QString();
}

// Edit mode is read off two widgets at once: Conferma can be pressed and the list is locked.
// Either one alone does not count.
bool inModifica(EditorTabella& f) { return f.cmdConferma->isEnabled() && !f.lstLst->isEnabled(); }

}  // namespace

// Each test gets a fresh archive from init, with the euro as ID 1 and the dollar added beside it.
// The editor is one shared instance, so cleanup closes it between tests. The checks compare what
// the widgets show with what SQL reads from the archive, since a save must be right in both.
class tst_Valute : public QObject {
    Q_OBJECT

    std::unique_ptr<zoqtest::ArchivioAperto> archivio;
    // The dollar's ID, read back in init because the database assigns it.
    int usd = 0;

    jet::Database& db() { return archivio->db(); }
    QVariant valore(const QString& sql, const QVariantList& v = {}) {
        return archivio->Valore(sql, v);
    }
    // Reads the stored rate, not the text of the box, so a test sees what a save really wrote. The
    // symbol must match the row as it is at that moment.
    double cambio(const char* sigla) {
        return valore("SELECT cambio FROM T_Valute WHERE Valuta=?", {sigla}).toDouble();
    }
    // Fills the editor and puts the list on the given currency, as apri(1) does with the euro; 0
    // is passed by the test that goes straight to Crea nuovo. The window is not shown here: a test
    // that needs the focus calls show itself.
    frmTabValute& apri(qint32 id) {
        frmTabValute& f = frmTabValute::Istanza();
        f.Prepara(id);
        return f;
    }

private slots:
    void init() {
        archivio = std::make_unique<zoqtest::ArchivioAperto>();
        db().Execute("INSERT INTO T_Valute (Desc, Valuta, cambio) VALUES ('Dollaro', 'USD', 0.8)");
        usd = valore("SELECT ValutaID FROM T_Valute WHERE Valuta='USD'").toInt();
    }
    void cleanup() {
        // Runs after a failed test too, so an editor left open in edit mode does not reach the
        // next one. It is closed before the archive is released, while the data it works on is
        // still there.
        if (frmTabValute::Caricata()) frmTabValute::Istanza().close();
        archivio.reset();
    }

    // The reading of a masked box in the Italian locale: the grouping it
    // shows, either decimal key, nothing else.
    void letturaMascherata_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("numerico");
        QTest::addColumn<double>("valore");
        QTest::newRow("virgola") << "0,8" << true << 0.8;
        QTest::newRow("punto") << "0.8" << true << 0.8;
        QTest::newRow("gruppi") << "1.234.567,25" << true << 1234567.25;
        // Two points can only be grouping, so this is a number even without a comma, unlike a lone
        // point before three digits.
        QTest::newRow("milioni") << "1.234.567" << true << 1234567.0;
        QTest::newRow("gruppo e decimali") << "-1.234,5" << true << -1234.5;
        // Two digits after the point cannot be a group of thousands, so the point is the decimal
        // one.
        QTest::newRow("punto e decimali") << "1234.56" << true << 1234.56;
        // Three digits follow the point, but a leading 0 cannot be a group of thousands: the point
        // is decimal and the text is not ambiguous.
        QTest::newRow("punto e tre decimali") << "0.125" << true << 0.125;
        // The same rule holds with a sign before the zero, and the blanks around the text are
        // ignored.
        QTest::newRow("punto dopo lo zero") << " -0.500 " << true << -0.5;
        // A lone "." before three digits is thousands or the decimal point:
        // no number, never read as either.
        for (const char* t : {"1.234", "1.000", "10.250", "-999.999", "+1.005"})
            QTest::newRow(t) << QString(t) << false << 0.0;
        // A first group of 0, or of more than three digits, groups nothing.
        for (const char* t : {"0.123,45", "0.123.456", "01.234,5", "1234.567,8"})
            QTest::newRow(t) << QString(t) << false << 0.0;
        QTest::newRow("negativo") << " -12,5 " << true << -12.5;
        // The point is followed by two digits before the comma, so it is neither a proper group
        // nor the decimal key.
        QTest::newRow("gruppi storti") << "12.34,5" << false << 0.0;
        QTest::newRow("due punti") << "1.2.3" << false << 0.0;
        QTest::newRow("lettere") << "abc" << false << 0.0;
        // An empty box is no number, not zero; callers can tell the two apart by the returned
        // bool.
        QTest::newRow("vuoto") << "" << false << 0.0;
    }
    void letturaMascherata() {
        QFETCH(QString, testo);
        QFETCH(bool, numerico);
        QFETCH(double, valore);
        double v = 0;
        // The locale is passed explicitly, so the result does not depend on the settings of the
        // machine running the test.
        QCOMPARE(NumeroMascherato(testo, &v, QLocale(QLocale::Italian, QLocale::Italy)), numerico);
        // A refused text has no value to compare: the 0.0 in those rows is not looked at.
        if (numerico) QCOMPARE(v, valore);
    }

    // Keys through the filter; leaving the box shows the format, which reads
    // back as the same number.
    void casellaMascherata() {
        QWidget w;
        // Both boxes are children of w, which deletes them when it goes out of scope. The second
        // one only gives the focus somewhere to go.
        auto& c = *new CasellaMascherata(&w);
        auto* altra = new QLineEdit(&w);
        altra->move(0, 40);
        c.ImpostaFormato("#,##0.00");
        c.FiltroTasti = FiltroNumeri;
        w.show();
        // The focus changes below take effect only in an active window, and the formatting hangs
        // on the box losing the focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        c.setFocus();
        QTest::keyClicks(&c, "1x234.5");
        // The filter drops the x and turns the point into the Italian comma: 1x234.5 becomes
        // 1234,5. Grouping and the second decimal come only on leaving the box, as 1.234,50.
        QCOMPARE(c.text(), QString("1234,5"));
        altra->setFocus();
        QCOMPARE(c.text(), QString("1.234,50"));
        double v = 0;
        QVERIFY(c.Numerico(&v));
        QCOMPARE(v, 1234.5);

        // A stored value is shown formatted and read back whole; once the
        // text is changed, it is what the box reads.
        c.ImpostaValore(1500.505);
        // The format rounds only what is shown: the text says 1.500,51 while Numerico still
        // returns 1500.505.
        QCOMPARE(c.text(), QString("1.500,51"));
        QVERIFY(c.Numerico(&v));
        QCOMPARE(v, 1500.505);
        // Passing through the box without typing must not replace the stored 1500.505 with the
        // rounded 1500.51 on display.
        c.setFocus();
        altra->setFocus();
        QVERIFY(c.Numerico(&v));
        QCOMPARE(v, 1500.505);
        // From here the text differs from what the box had formatted, so the stored value no
        // longer counts and 1.500,5 is read as 1500.5.
        c.setText("1.500,5");
        QVERIFY(c.Numerico(&v));
        QCOMPARE(v, 1500.5);
    }

    // The main currency hides its rate; another shows it with its unit,
    // following the symbol as it is typed; Crea nuovo shows the rate.
    void mostraValute() {
        frmTabValute& f = apri(1);
        QCOMPARE(f.objectName(), QString("frmTabValute"));
        QCOMPARE(f.windowTitle(), QString("Tabella valute"));
        QCOMPARE(f.property("HelpContextID").toInt(), 30);
        QCOMPARE(selezionata(f), QString("Euro"));
        QVERIFY(!f.lblValutaPrincipale->isHidden());
        // isHidden is used because the window is never shown in this test: isVisible would be
        // false for every label, hidden on purpose or not.
        QVERIFY(f.txtCambio->isHidden() && f.lblCambio->isHidden() && f.lblDescCambio->isHidden());

        SelezionaID(f.lstLst, usd);
        QVERIFY(f.lblValutaPrincipale->isHidden());
        QVERIFY(!f.txtCambio->isHidden() && !f.lblCambio->isHidden());
        QCOMPARE(f.lblCambio->text(), QString("EUR / USD"));
        QCOMPARE(f.txtCambio->text(), QString("0,8"));
        f.cmdVaria->click();
        // Emptied first, so that the keys replace USD instead of adding to it; the label must
        // follow without the box losing the focus.
        f.txtValuta->clear();
        QTest::keyClicks(f.txtValuta, "GB");
        QCOMPARE(f.lblCambio->text(), QString("EUR / GB"));
        // The list is locked in edit mode, so the change is cancelled before another currency is
        // selected.
        f.cmdAnnulla->click();

        // Starts from the main currency, whose rate box is hidden, to show that Crea nuovo brings
        // the box back, empty. With no symbol yet the unit ends after the slash.
        SelezionaID(f.lstLst, 1);
        f.cmdCrea->click();
        QVERIFY(f.lblValutaPrincipale->isHidden() && !f.txtCambio->isHidden());
        QVERIFY(f.txtCambio->text().isEmpty());
        QCOMPARE(f.lblCambio->text(), QString("EUR / "));
        f.cmdAnnulla->click();
    }

    // Each refusal of a save: its message, the focus, edit mode, nothing
    // stored.
    void controlli_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("fuoco");
        // Each row spoils one field and leaves the others valid, so the message can come from one
        // check only. Blanks alone count as an empty name, and likewise as an empty symbol.
        QTest::newRow("nome") << "  "
                              << "GBP"
                              << "1"
                              << "Specificare una descrizione della valuta!"
                              << "txt_sCod";
        QTest::newRow("sigla") << "Sterlina"
                               << " "
                               << "1"
                               << "Inserire una sigla per la valuta!"
                               << "txtValuta";
        QTest::newRow("abc") << "Sterlina"
                             << "GBP"
                             << "abc"
                             << "Inserire un valore di cambio valido!"
                             << "txtCambio";
        // 0 is a number, so it passes the check that stops abc and is refused by the next one,
        // with its own message; -2 ends there too.
        QTest::newRow("zero") << "Sterlina"
                              << "GBP"
                              << "0"
                              << "Il cambio deve essere maggiore di zero!"
                              << "txtCambio";
        QTest::newRow("negativo") << "Sterlina"
                                  << "GBP"
                                  << "-2"
                                  << "Il cambio deve essere maggiore di zero!"
                                  << "txtCambio";
    }
    void controlli() {
        QFETCH(QString, nome);
        QFETCH(QString, sigla);
        QFETCH(QString, cambio);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        zoqtest::Copione c;
        // The answer is queued before the click that opens the box, because the click returns only
        // once the box has been answered.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        frmTabValute& f = apri(0);
        f.show();
        // The test asks which widget has the focus, and there is one only while a window of the
        // application is active.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.cmdCrea->click();
        f.txt_sCod->setText(nome);
        f.txtValuta->setText(sigla);
        f.txtCambio->setText(cambio);
        f.cmdConferma->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), messaggio);
        QCOMPARE(QApplication::focusWidget()->objectName(), fuoco);
        QVERIFY(inModifica(f));
        // The euro and the dollar from init, and no third row from the refused save.
        QCOMPARE(valore("SELECT count(*) FROM T_Valute").toInt(), 2);
    }

    // "0.8" and "0,8" both store 0.8; a symbol another currency has, in any
    // case, gets the plain box and edit mode stays.
    void salvataggi() {
        zoqtest::Copione c;
        frmTabValute& f = apri(usd);
        f.show();
        for (const char* testo : {"0.5", "0,8"}) {
            f.cmdVaria->click();
            f.txtCambio->clear();
            f.txtCambio->setFocus();
            QTest::keyClicks(f.txtCambio, testo);
            f.cmdConferma->click();
            QVERIFY(!inModifica(f));
        }
        QCOMPARE(cambio("USD"), 0.8);

        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCrea->click();
        // The description differs from the stored Dollaro, so only the symbol can be what
        // collides.
        f.txt_sCod->setText("Dollaro USA");
        f.txtValuta->setText("usd");
        f.txtCambio->setText("0,9");
        f.cmdConferma->click();
        const auto box = c.Ultima("MsgBox").Argomenti;
        QCOMPARE(box["testo"].toString(),
                 QString("Descrizione o sigla valuta già presenti in un'altra voce!"));
        QCOMPARE(box["icona"].toInt(), int(win::Icona::Nessuna));
        QVERIFY(inModifica(f));
        QCOMPARE(f.txtValuta->text(), QString("usd"));
        f.cmdAnnulla->click();
        // A symbol with an accented letter in another case is the same symbol.
        db().Execute("INSERT INTO T_Valute (Desc, Valuta, cambio) VALUES ('Złoty', 'ZŁ', 0.23)");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCrea->click();
        f.txt_sCod->setText("Złoty polacco");
        f.txtValuta->setText("zł");
        f.txtCambio->setText("0,2");
        f.cmdConferma->click();
        // One box for usd and one for zł; the count is checked because the queued answer alone
        // does not prove that the second box appeared.
        QCOMPARE(c.Conta("MsgBox"), 2);
        QVERIFY(inModifica(f));
        f.cmdAnnulla->click();
        // Leaves the euro and the dollar as the only currencies for the last part.
        db().Execute("DELETE FROM T_Valute WHERE Valuta='ZŁ'");

        // The main currency renamed keeps its rate 1.
        db().Execute("UPDATE T_Valute SET cambio=1 WHERE ValutaID=1");
        SelezionaID(f.lstLst, 1);
        f.cmdVaria->click();
        f.txt_sCod->setText("Euro unico");
        f.txtValuta->setText("EU");
        f.cmdConferma->click();
        QVERIFY(!inModifica(f));
        // The rate box is hidden for the main currency, so nothing is typed there and the save
        // must still leave 1 in place. Joined to text, the real number 1 reads 1.0.
        QCOMPARE(valore("SELECT Desc || Valuta || cambio FROM T_Valute WHERE ValutaID=1"),
                 QVariant("Euro unicoEU1.0"));
        // Still the two boxes from before: this save raised none.
        QCOMPARE(c.Conta("MsgBox"), 2);
    }

    void eliminazione() {
        zoqtest::Copione c;
        frmTabValute& f = apri(1);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCancella->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Impossibile eliminare la valuta principale!"));
        // The main currency is refused at once, without asking for confirmation first, so there is
        // a single box and a single answer.
        QCOMPARE(c.Conta("MsgBox"), 1);

        db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Conto USA', 10, ?)",
                     {usd});
        SelezionaID(f.lstLst, usd);
        // Answers are used in the order they are queued: Si to the confirmation, then OK to the
        // refusal that follows because an account uses the dollar.
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCancella->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Impossibile eliminare una valuta utilizzata da risorse o voci dei "
                         "rendimenti su investimenti finanziari!"));
        QCOMPARE(valore("SELECT count(*) FROM T_Valute").toInt(), 2);
        QCOMPARE(selezionata(f), QString("Dollaro"));

        // With the account gone the same deletion needs only the Si, and the row leaves both the
        // table and the list.
        db().Execute("DELETE FROM T_Risorse");
        c.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancella->click();
        QCOMPARE(valore("SELECT count(*) FROM T_Valute").toInt(), 1);
        QCOMPARE(f.lstLst->count(), 1);
    }

    // Leaving rewrites the shown month's currency column and the totals.
    void uscita() {
        zoqtest::Copione c;
        db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Conto USA', 10, ?)",
                     {usd});
        // The highest ID is that of the account just inserted.
        const int conto = valore("SELECT max(RisorsaID) FROM T_Risorse").toInt();
        db().Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Desc, Giroconto) VALUES "
            "(?, ?, 10, 0, '*', 'Stipendio', 0)",
            {QDate(2005, 3, 1), conto});
        // The month has to be on the grid before the currency is changed, so that there is an old
        // USD in the cell to be rewritten.
        zoqtest::MostraMese(3, 2005, conto);
        QCOMPARE(zoqtest::CellaMese(1, "VALUTA"), QString("USD"));
        TotaliCorrenti().EntrateMese = 0;
        frmTabValute& f = apri(usd);
        f.cmdVaria->click();
        f.txtValuta->setText("US$");
        f.cmdConferma->click();
        // Saving alone leaves the grid as it was; cmdEsci is what brings the new symbol to the
        // month and to the current totals.
        QCOMPARE(zoqtest::CellaMese(1, "VALUTA"), QString("USD"));
        f.cmdEsci->click();
        QCOMPARE(zoqtest::CellaMese(1, "VALUTA"), QString("US$"));
        QCOMPARE(TotaliCorrenti().ValutaCorrente, QString("US$"));
        QCOMPARE(f.IDSelezionato, usd);
        // The totals were computed again (the rebuild was not run: the row
        // counts from its totals rows, absent here).
        QCOMPARE(TotaliCorrenti().EntrateMese, valore("SELECT coalesce(sum(Ent),0) FROM T_Totali "
                                                      "WHERE RisorsaID=? AND Giroconto=0 AND "
                                                      "dtA=?",
                                                      {conto, QDate(2005, 3, 1)})
                                                   .toDouble());
    }

    // The worked example there and back, the list, the main mark.
    void cambioPrincipale() {
        // The halves are chosen for the rounding: a budget is rounded to a whole number, halves to
        // the even one, before it is multiplied by the rate.
        db().Execute(
            "INSERT INTO T_Gruppi (Desc, tpo, budget1, budget2, budget3, budget4) VALUES "
            "('Casa', 1, 100, 250.5, 0.5, 1.5)");
        db().Execute(
            "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES "
            "('Conto', 10, ?, 7, 9)",
            {usd});
        db().Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES "
            "(?, 1, 2, 0, '*', 0)",
            {QDate(2005, 3, 1)});
        auto budget = [&](int m) {
            return valore(QString("SELECT budget%1 FROM T_Gruppi").arg(m)).toDouble();
        };
        frmTabValutaSelPrincipale& d = frmTabValutaSelPrincipale::Istanza();
        QCOMPARE(d.windowTitle(), QString("Valuta principale"));
        QCOMPARE(d.lst->topLevelItemCount(), 2);
        QCOMPARE(d.lst->currentItem()->text(0), QString("Euro"));
        QCOMPARE(d.lst->currentItem()->text(3), QString("Principale"));
        QCOMPARE(d.lst->topLevelItem(1)->text(2), QString("0,8"));

        // Choosing the main currency again changes nothing.
        d.cmdImposta->click();
        // An untouched 250.5 shows that no conversion ran: even at a rate of 1 it would have been
        // rounded to 250.
        QCOMPARE(budget(2), 250.5);

        d.lst->setCurrentItem(d.lst->topLevelItem(1));
        d.cmdImposta->click();
        QCOMPARE(DatiArchivio().IDValutaPrincipale, usd);
        // The old main currency gets the inverse of the dollar's rate, 1 / 0.8 = 1.25, and the
        // dollar becomes 1.
        QCOMPARE(cambio("EUR"), 1.25);
        QCOMPARE(cambio("USD"), 1.0);
        QCOMPARE(budget(1), 125.0);
        // 250.5 goes to the even 250 first, and 250 * 1.25 = 312.5; without the rounding it would
        // be 313.125.
        QCOMPARE(budget(2), 312.5);
        QCOMPARE(budget(3), 0.0);  // 0.5 to 0 first
        QCOMPARE(budget(4), 2.5);  // 1.5 to 2 first
        QCOMPARE(budget(5), 0.0);
        // Lists every marked row, so a mark left on the euro would show up as a second ID.
        QCOMPARE(valore("SELECT group_concat(ValutaID) FROM T_Valute WHERE Principale<>0"),
                 QVariant(QString::number(usd)));
        QCOMPARE(d.lst->currentItem()->text(1), QString("USD"));
        QCOMPARE(d.lst->topLevelItem(0)->text(2), QString("1,25"));

        d.lst->setCurrentItem(d.lst->topLevelItem(0));
        d.cmdImposta->click();
        QCOMPARE(cambio("EUR"), 1.0);
        QCOMPARE(cambio("USD"), 0.8);
        QCOMPARE(budget(1), 100.0);
        // There and back is not exact: 312.5 is rounded to 312, and 312 * 0.8 = 249.6 instead of
        // the first 250.5. The 100 returns whole because 125 needs no rounding.
        QCOMPARE(budget(2), 249.6);
        QCOMPARE(valore("SELECT count(*) FROM T_Valute WHERE Principale<>0 AND ValutaID=1"), 1);
        // Balances and movements are amounts in the account's own currency, so neither change of
        // main currency touches them.
        QCOMPARE(valore("SELECT SaldoIni || '/' || Saldo FROM T_Risorse"), QVariant("7.0/9.0"));
        QCOMPARE(valore("SELECT Ent FROM T_Mov").toDouble(), 2.0);
        d.close();
    }

    // An error after the rates: nothing changed, the main currency stays,
    // the report names the command.
    void cambioPrincipaleInterrotto() {
        zoqtest::Copione c;
        db().Execute("INSERT INTO T_Gruppi (Desc, tpo, budget1) VALUES ('Casa', 1, 100)");
        // The trigger makes any update of a budget fail, so the command stops when the new rates
        // are already written and has to take them back.
        db().Execute(
            "CREATE TRIGGER guasto BEFORE UPDATE ON T_Gruppi BEGIN "
            "SELECT RAISE(ABORT, 'guasto'); END");
        frmTabValutaSelPrincipale& d = frmTabValutaSelPrincipale::Istanza();
        d.lst->setCurrentItem(d.lst->topLevelItem(1));
        c.Rispondi("MsgBox", win::Pulsante::OK);
        d.cmdImposta->click();
        QVERIFY(c.Ultima("MsgBox").Argomenti["testo"].toString().endsWith(
            "Procedura: frmTabValutaSelPrincipale!cmdImposta_Click"));
        // The ID held in memory must stay in step with the table, so it is checked as well as the
        // stored mark.
        QCOMPARE(DatiArchivio().IDValutaPrincipale, 1);
        QCOMPARE(cambio("EUR"), 1.0);
        QCOMPARE(cambio("USD"), 0.8);
        QCOMPARE(valore("SELECT group_concat(ValutaID) FROM T_Valute WHERE Principale<>0"),
                 QVariant("1"));
        QCOMPARE(valore("SELECT budget1 FROM T_Gruppi").toDouble(), 100.0);
        d.close();
    }

    // From the editor: the dialog, then the shown currency with its new rate
    // and unit; the former main currency can now be deleted.
    void principaleDallEditor() {
        zoqtest::Copione c;
        frmTabValute& f = apri(1);
        zoqtest::Modali m;
        // The handler is set before the click that opens the dialog, as the click does not return
        // until the dialog is closed. It closes it itself with cmdEsci.
        m.Quando("frmTabValutaSelPrincipale", [](QWidget* w) {
            auto* d = static_cast<frmTabValutaSelPrincipale*>(w);
            d->lst->setCurrentItem(d->lst->topLevelItem(1));
            d->cmdImposta->click();
            d->cmdEsci->click();
        });
        f.cmdSelezValPrincipale->click();
        // Nothing left waiting means that the dialog did open and the handler ran.
        QCOMPARE(m.Rimaste(), 0);
        // The editor stays on the euro, now an ordinary currency: its rate is shown, and the unit
        // has the new main currency first.
        QCOMPARE(selezionata(f), QString("Euro"));
        QVERIFY(f.lblValutaPrincipale->isHidden());
        QCOMPARE(f.lblCambio->text(), QString("USD / EUR"));
        QCOMPARE(f.txtCambio->text(), QString("1,25"));
        // A single Si is enough here, where the same euro was refused outright while it was the
        // main currency.
        c.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancella->click();
        QCOMPARE(valore("SELECT count(*) FROM T_Valute").toInt(), 1);
    }
};

ZOQ_TEST(tst_Valute)
#include "tst_Valute.moc"
