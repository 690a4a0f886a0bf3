// The address book's search on one four-entry fixture: the options, find
// next, and the dialog's life between searches.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "contacts/frmStrRubrica.h"
#include "contacts/frmStrRubricaCerca.h"
#include "tests/contacts/Rubrica.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

using zoqtest::Rubrica;

namespace {

// The address book lists these in the order written here, whatever their letter case, so the first
// match of a search can be read off from the top. With case ignored, "car" is in the names of
// Carta, CARTOLERIA and Scarti but not of Rossi. Columns not given stay empty, and the rows with
// an empty search text count on that.
void Fixture(Rubrica& r) {
    r.Voce("Carta", {{"Cit", "Roma Nord"}});
    r.Voce("CARTOLERIA", {{"Cit", "ROMA"}, {"nte", "prima\r\nseconda riga"}});
    r.Voce("Rossi", {{"Ind", "Largo Via"}});
    r.Voce("Scarti", {{"Ind", "Via Po 1"}, {"Rif", "car"}});
}

}  // namespace

// The dialog is one shared instance reached through Istanza(), and it stays loaded but hidden
// after a search. So each test has to unload it before it ends, by Annulla, by Esc or by closing
// the address book.
class tst_frmStrRubricaCerca : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, so a dialog left loaded is
    // caught before its settings can reach the next search.
    void cleanup() { QCOMPARE(frmStrRubricaCerca::Caricata(), false); }

    // One search from the top with the given settings: the entry selected,
    // "" when the search ended with "Ricerca terminata!".
    void opzioni_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("dove");  // indexes of chkDov ticked
        // Index into optCor: 0 finds the text anywhere in a field, 1 wants it to be the whole
        // field, 2 wants the field to begin with it.
        QTest::addColumn<int>("corrispondenza");
        QTest::addColumn<bool>("maiuscole");
        QTest::addColumn<QString>("trovata");
        QTest::newRow("part, case ignored") << "car"
                                            << "0" << 0 << false << "Carta";
        // Carta has "Car" and CARTOLERIA has "CAR", so Scarti is the first name with the text in
        // small letters.
        QTest::newRow("part, case kept") << "car"
                                         << "0" << 0 << true << "Scarti";
        QTest::newRow("blanks around") << "  car  "
                                       << "0" << 0 << false << "Carta";
        QTest::newRow("blank inside") << "a n"
                                      << "2" << 0 << false << "Carta";
        // Carta's "Roma Nord" only contains the text, so the search goes on to "ROMA".
        QTest::newRow("whole field") << "Roma"
                                     << "2" << 1 << false << "CARTOLERIA";
        QTest::newRow("whole field, case kept") << "Roma"
                                                << "2" << 1 << true << "";
        // Rossi is listed earlier, but its "Largo Via" ends with the text instead of beginning
        // with it.
        QTest::newRow("start of field") << "Via"
                                        << "1" << 2 << false << "Scarti";
        // The text stands after the CR LF in the notes, so a match shows that the search reads
        // past the first line.
        QTest::newRow("notes") << "SECONDA RIGA"
                               << "5" << 0 << false << "CARTOLERIA";
        QTest::newRow("reference") << "CAR"
                                   << "3" << 1 << false << "Scarti";
        QTest::newRow("several fields") << "via"
                                        << "0,1" << 0 << false << "Rossi";
        QTest::newRow("nothing ticked") << "car"
                                        << "" << 0 << false << "";
        // As a part, empty text matches only a filled field: Carta and CARTOLERIA have no Ind and
        // are passed over.
        QTest::newRow("empty text, part") << ""
                                          << "1" << 0 << false << "Rossi";
        // As a beginning, it matches an empty field too, so the first entry is found.
        QTest::newRow("empty text, start") << ""
                                           << "1" << 2 << false << "Carta";
        // As the whole field, it matches only an empty one: Carta and CARTOLERIA have a Cit, Rossi
        // has none.
        QTest::newRow("empty text, whole") << ""
                                           << "2" << 1 << false << "Rossi";
    }
    void opzioni() {
        QFETCH(QString, testo);
        QFETCH(QString, dove);
        QFETCH(int, corrispondenza);
        QFETCH(bool, maiuscole);
        QFETCH(QString, trovata);
        Rubrica r;
        Fixture(r);
        frmStrRubrica& f = r.Apri();
        Rubrica::Seleziona(f, "Rossi");  // a search from the top ignores it
        zoqtest::Copione c;
        if (trovata.isEmpty()) c.Rispondi("MsgBox", win::Pulsante::OK);
        frmStrRubricaCerca& d = frmStrRubricaCerca::Istanza();
        d.txtCerca->setText(testo);
        // The dialog loads with box 0 ticked, so all six are written, to clear as well as to tick.
        // "0,1" ticks the first two and unticks the others.
        for (int i = 0; i < 6; ++i)
            d.chkDov[size_t(i)]->setChecked(dove.split(',').contains(QString::number(i)));
        d.optCor[size_t(corrispondenza)]->setChecked(true);
        d.chkDis->setChecked(maiuscole);
        // The handler is called directly on a dialog that is never shown, so no modal loop has to
        // be answered here.
        d.cmdCerca_Click();
        QCOMPARE(Rubrica::Selezionata(f), trovata.isEmpty() ? QString("Rossi") : trovata);
        // A search that finds Rossi and one that finds nothing both leave Rossi selected; the
        // message count tells them apart.
        QCOMPARE(c.Conta("MsgBox"), trovata.isEmpty() ? 1 : 0);
        if (trovata.isEmpty())
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                     QString("Ricerca terminata!"));
        // Unloads the dialog, as cleanup() requires.
        d.cmdAnnulla_Click();
    }

    // "C&erca" from the address book, then find next to the end, which keeps
    // the last match; the dialog keeps its settings while hidden and drops
    // them when unloaded.
    void cercaESuccessivo() {
        Rubrica r;
        Fixture(r);
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        zoqtest::Modali m;
        // Set before the click on cmdCerca, because the dialog runs inside that click and this
        // handler is what ends it. The Return key starts the search from the text box.
        m.Quando("frmStrRubricaCerca", [](QWidget* w) {
            auto* d = static_cast<frmStrRubricaCerca*>(w);
            QCOMPARE(QApplication::focusWidget(), d->txtCerca);
            QVERIFY(d->chkDov[0]->isChecked() && d->optCor[0]->isChecked());
            QTest::keyClicks(d->txtCerca, "car");
            QTest::keyClick(d->txtCerca, Qt::Key_Return);
        });
        QVERIFY(!f.cmdSucc->isEnabled());
        f.cmdCerca->click();
        QCOMPARE(Rubrica::Selezionata(f), QString("Carta"));
        QVERIFY(f.cmdSucc->isEnabled());
        QVERIFY(frmStrRubricaCerca::Caricata() && !frmStrRubricaCerca::Istanza().isVisible());
        f.cmdSucc->click();
        QCOMPARE(Rubrica::Selezionata(f), QString("CARTOLERIA"));
        f.cmdSucc->click();
        QCOMPARE(Rubrica::Selezionata(f), QString("Scarti"));
        // Scarti is the last match, so the next click runs off the end of the list. The reply has
        // to be queued before the message appears.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdSucc->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), QString("Ricerca terminata!"));
        QCOMPARE(Rubrica::Selezionata(f), QString("Scarti"));

        // Every return to browsing keeps find next.
        f.cmdVaria->click();
        QVERIFY(!f.cmdSucc->isEnabled());
        f.cmdAnnulla->click();
        QVERIFY(f.cmdSucc->isEnabled());

        // Shown again with the text kept; Esc unloads it and find next goes.
        m.Quando("frmStrRubricaCerca", [](QWidget* w) {
            auto* d = static_cast<frmStrRubricaCerca*>(w);
            QCOMPARE(d->txtCerca->text(), QString("car"));
            QTest::keyClick(d->txtCerca, Qt::Key_Escape);
        });
        f.cmdCerca->click();
        // Gives the event loop a turn, so that whatever Esc left queued is done before the state
        // is read.
        QTest::qWait(1);
        QVERIFY(!frmStrRubricaCerca::Caricata());
        QVERIFY(!f.cmdSucc->isEnabled());

        // Closing the address book unloads a hidden dialog.
        m.Quando("frmStrRubricaCerca", [](QWidget* w) {
            auto* d = static_cast<frmStrRubricaCerca*>(w);
            // Esc unloaded the earlier dialog, so this is a fresh one without "car".
            QVERIFY(d->txtCerca->text().isEmpty());
            d->txtCerca->setText("rossi");
            d->cmdCerca->click();
        });
        f.cmdCerca->click();
        QCOMPARE(Rubrica::Selezionata(f), QString("Rossi"));
        f.cmdEsci->click();
        QVERIFY(!frmStrRubricaCerca::Caricata());
        // Each of the three openings used up its own handler.
        QCOMPARE(m.Rimaste(), 0);
        QTest::qWait(1);
    }

    // Under the payee filter only the listed entries are searched.
    void soloElencate() {
        Rubrica r;
        const qint32 p = r.Soggetto("Paolo");
        // Without the filter this entry would be the first match for "car", so finding Scarti
        // shows that the search keeps to the list.
        r.Voce("Carta");
        r.Voce("Scarti", {{"SoggettoID", p}});
        frmStrRubrica& f = r.Apri();
        f.cboSoggetto->setCurrentIndex(f.cboSoggetto->findText("Paolo"));
        zoqtest::Copione c;
        frmStrRubricaCerca& d = frmStrRubricaCerca::Istanza();
        d.txtCerca->setText("car");
        d.cmdCerca_Click();
        QCOMPARE(Rubrica::Selezionata(f), QString("Scarti"));
        d.cmdAnnulla_Click();
    }
};

ZOQ_TEST(tst_frmStrRubricaCerca)
#include "tst_frmStrRubricaCerca.moc"
