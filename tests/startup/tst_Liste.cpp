// List and combo helpers over both kinds of control.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <memory>
#include <utility>

#include "startup/Liste.h"
#include "tests/support/registro.h"

namespace {

// A list or combo box whose Click handler counts the times it did its work.
struct Controllo {
    std::unique_ptr<QWidget> w;
    // The handlers below keep a pointer to this object, so a Controllo has to stay where it was
    // built: a moved one would go on counting in the old place.
    int lavori = 0;
    explicit Controllo(bool combo) {
        if (combo) {
            auto* c = new QComboBox;
            QObject::connect(c, &QComboBox::currentIndexChanged, [this] {
                // With the flag up a change of selection goes uncounted, which is how the tests
                // tell a silent selection from one that runs the handler's work.
                if (!bCambioLista) ++lavori;
            });
            w.reset(c);
        } else {
            auto* l = new QListWidget;
            QObject::connect(l, &QListWidget::currentRowChanged, [this] {
                if (!bCambioLista) ++lavori;
            });
            w.reset(l);
        }
    }
    Lista l() const { return Lista(w.get()); }
    void riempi(const QStringList& voci) {
        int id = 10;
        for (const auto& v : voci) AggiungiVoce(l(), v, id++);
        // A QComboBox picks the first item put into it while empty, which can fire the handler, so
        // the count starts again here.
        lavori = 0;
    }
};

}  // namespace

class tst_Liste : public QObject {
    Q_OBJECT
private slots:
    // Rows shared by the tests that hold for both controls: each has a _data slot that calls this
    // one, since Qt Test pairs data with a test by name.
    void tipi_data() {
        QTest::addColumn<bool>("combo");
        QTest::newRow("lista") << false;
        QTest::newRow("combo") << true;
    }

    void selezioneDaCodice_data() { tipi_data(); }
    void selezioneDaCodice() {
        QFETCH(bool, combo);
        Controllo c(combo);
        // An empty list reads as id 0, the same answer the entry with id 0 gives further on, so
        // LeggiID alone does not tell the two apart.
        QCOMPARE(LeggiID(c.l()), 0);
        c.riempi({"cassa", " Cassa ", "Banca"});
        AggiungiVoce(c.l(), "Nessuna", 0);

        SelezionaID(c.l(), 12);
        QCOMPARE(c.l().ListIndex(), 2);
        QCOMPARE(LeggiID(c.l()), 12);
        // An id not in the list takes the selection away instead of leaving it at 2, and neither
        // call has run the handler's work.
        SelezionaID(c.l(), 99);
        QCOMPARE(c.l().ListIndex(), -1);
        QCOMPARE(c.lavori, 0);

        // Row 1 holds " Cassa ": the spaces round an entry do not count but its case does, so row
        // 0, "cassa", is passed over. Unlike SelezionaID, this call lets the handler work.
        SelezionaTesto(c.l(), "Cassa");
        QCOMPARE(c.l().ListIndex(), 1);
        QCOMPARE(c.lavori, 1);
        SelezionaTesto(c.l(), "CASSA");
        QCOMPARE(c.l().ListIndex(), -1);

        SelezionaID(c.l(), 0);
        QCOMPARE(c.l().ListIndex(), 3);
        QCOMPARE(LeggiID(c.l()), 0);
        SelezionaPrimo(c.l());
        QCOMPARE(c.l().ListIndex(), 0);
        QCOMPARE(c.lavori, 1);
    }

    void anni_data() { tipi_data(); }
    void anni() {
        QFETCH(bool, combo);
        Controllo c(combo);
        CaricaAnni(c.l());
        // The years start at 1980, so the last one, at index 99, is 1980 + 99 = 2079.
        QCOMPARE(c.l().ListCount(), 100);
        QCOMPARE(c.l().List(99), QString("2079"));
        SelezionaAnno(c.l(), 2036);
        QCOMPARE(c.l().Text(), QString("2036"));
        SelezionaAnno(c.l(), 2004);
        QCOMPARE(c.l().Text(), QString("2004"));
        // A year just outside either end is ignored and the earlier choice, 2004, stays, where
        // SelezionaID would have cleared it.
        SelezionaAnno(c.l(), 2080);
        SelezionaAnno(c.l(), 1979);
        QCOMPARE(c.l().Text(), QString("2004"));
        SelezionaAnno(c.l(), 1980);
        QCOMPARE(c.l().ListIndex(), 0);
    }

    void spostaSelezione_data() {
        QTest::addColumn<int>("da");
        QTest::addColumn<int>("passo");
        QTest::addColumn<bool>("circolare");
        QTest::addColumn<int>("a");
        // Three entries have indexes 0 to 2: a step past an end stays there, or with `circolare`
        // comes out at the other end, 0 - 1 giving 2 and 2 + 1 giving 0.
        QTest::newRow("primo -1") << 0 << -1 << false << 0;
        QTest::newRow("primo -1 circolare") << 0 << -1 << true << 2;
        QTest::newRow("ultimo +1") << 2 << 1 << false << 2;
        QTest::newRow("ultimo +1 circolare") << 2 << 1 << true << 0;
        QTest::newRow("in mezzo") << 1 << 1 << false << 2;
    }
    void spostaSelezione() {
        QFETCH(int, da);
        QFETCH(int, passo);
        QFETCH(bool, circolare);
        QFETCH(int, a);
        Controllo c(true);
        c.riempi({"a", "b", "c"});
        c.l().setListIndex(da);
        SpostaSelezione(c.l(), short(passo), circolare);
        QCOMPARE(c.l().ListIndex(), a);
    }

    void rimuoviSelezionato_data() { tipi_data(); }
    void rimuoviSelezionato() {
        QFETCH(bool, combo);
        Controllo c(combo);
        c.riempi({"a", "b", "c"});
        c.l().setListIndex(1);
        // The entry that moves up into the freed row is selected, here "c" in row 1; when the last
        // row goes the one above takes over, and an emptied list ends at -1.
        RimuoviSelezionato(c.l());
        QCOMPARE(c.l().Text(), QString("c"));
        RimuoviSelezionato(c.l());
        QCOMPARE(c.l().Text(), QString("a"));
        RimuoviSelezionato(c.l());
        QCOMPARE(c.l().ListCount(), 0);
        QCOMPARE(c.l().ListIndex(), -1);
    }

    void cercaInLista_data() {
        QTest::addColumn<QString>("da");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<QString>("a");
        QTest::addColumn<int>("codice");
        QTest::newRow("B dall'inizio") << "Energia" << int(Qt::Key_B) << "Banca" << 0;
        QTest::newRow("F dal seguente") << "Energia" << int(Qt::Key_F) << "Fisco" << 0;
        QTest::newRow("E la seguente") << "Energia" << int(Qt::Key_E) << "Extra" << 0;
        // Extra is the last entry in E: the search does not go back up to Energia, and the key
        // code is left as it was, where a match sets it to 0.
        QTest::newRow("E sull'ultima") << "Extra" << int(Qt::Key_E) << "Extra" << int(Qt::Key_E);
        QTest::newRow("minuscola") << "Auto" << int('c') << "Casa" << 0;
    }
    void cercaInLista() {
        QFETCH(QString, da);
        QFETCH(int, tasto);
        QFETCH(QString, a);
        QFETCH(int, codice);
        Controllo c(false);
        c.riempi({"Auto", "Banca", "Casa", "Energia", "Extra", "Fisco"});
        SelezionaTesto(c.l(), da);
        CercaInLista(c.l(), 1, tasto);
        QCOMPARE(c.l().Text(), a);
        QCOMPARE(tasto, codice);

        Controllo g(false);
        g.riempi({"+ Stipendio", "- Casa", "- Energia"});
        SelezionaTesto(g.l(), "+ Stipendio");
        // The second argument is the place of the letter to compare, counted from 1: at 3, past
        // sign and space, "- Energia" gives its E. The key is a variable because the function
        // writes to it.
        int e = Qt::Key_E;
        CercaInLista(g.l(), 3, e);
        QCOMPARE(g.l().Text(), QString("- Energia"));
    }

    // Category entries searched by their names past the sign: a list by the
    // first letter (an entry without a sign by its own first letter), a
    // drop-down list by the text typed, closed or open.
    void ricercaDopoIlSegno() {
        Controllo g(false);
        g.riempi({"+ Stipendio", "- Abbigliamento", "- Alimentari", "\u00B1 Varie", "Tasse"});
        SelezionaTesto(g.l(), "+ Stipendio");
        // Each step starts from the entry the one before selected, so the order matters: the
        // second A goes on from row 1 to row 2.
        for (const auto& [tasto, atteso] : {std::pair{int(Qt::Key_A), "- Abbigliamento"},
                                            {int(Qt::Key_A), "- Alimentari"},
                                            {int(Qt::Key_V), "\u00B1 Varie"},
                                            {int('t'), "Tasse"}}) {
            int codice = tasto;
            CercaDopoIlSegno(g.l(), codice);
            QCOMPARE(g.l().Text(), QString(atteso));
            QCOMPARE(codice, 0);
        }
        // A sign counts only with the space after it, and the space is part of its length.
        QCOMPARE(LunghezzaSegno("- A"), 2);
        QCOMPARE(LunghezzaSegno("-A"), 0);

        QComboBox combo;
        RicercaDopoIlSegno(&combo);
        combo.show();
        int id = 1;
        for (const char* v : {"- Abbigliamento", "- Alimentari", "+ Stipendio", "\u00B1 Varie"})
            AggiungiVoce(&combo, QString::fromUtf8(v), id++);
        combo.setCurrentIndex(2);
        QTest::keyClicks(&combo, "ali");
        QCOMPARE(combo.currentText(), QString("- Alimentari"));
        // Letters typed within this interval are joined into one search; without the wait "va"
        // would be added to "ali" and match no entry.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        combo.showPopup();
        QAbstractItemView* vista = combo.view();
        QTest::keyClicks(vista, "va");
        QCOMPARE(vista->currentIndex().data().toString(), QString("\u00B1 Varie"));
        QTest::keyClick(vista, Qt::Key_Return);
        QCOMPARE(combo.currentData().toInt(), 4);
        // The program's other searches of the entries are as before.
        QCOMPARE(combo.findText("Varie"), -1);
        QCOMPARE(combo.findText("- Alimentari"), 1);
    }

    void inserimentoOrdinato_data() { tipi_data(); }
    void inserimentoOrdinato() {
        QFETCH(bool, combo);
        Controllo c(combo);
        c.w->setProperty("Sorted", true);
        AggiungiVoce(c.l(), "banca", 1);
        AggiungiVoce(c.l(), "Città", 2);
        AggiungiVoce(c.l(), "Auto", 3);
        AggiungiVoce(c.l(), "casa", 4);
        // "casa" went in between "banca" and "Città", with case ignored. Every l() makes a new
        // Lista, so this index cannot be kept only in the object that did the adding.
        QCOMPARE(c.l().NewIndex(), 2);
        QStringList voci;
        QList<qint32> id;
        for (int i = 0; i < c.l().ListCount(); ++i) {
            voci << c.l().List(i);
            id << c.l().ItemData(i);
        }
        QCOMPARE(voci, (QStringList{"Auto", "banca", "casa", "Città"}));
        QCOMPARE(id, (QList<qint32>{3, 1, 4, 2}));

        // Text and id move together, and the Sorted property does not put the swapped entries back
        // in order.
        ScambiaVoci(c.l(), 0, 3);
        QCOMPARE(c.l().List(0), QString("Città"));
        QCOMPARE(c.l().ItemData(0), 2);
        QCOMPARE(c.l().ItemData(3), 3);
    }
};

ZOQ_TEST(tst_Liste)
#include "tst_Liste.moc"
