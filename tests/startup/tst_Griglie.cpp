// Grid helpers that need no open archive: safe texts, long texts, widening a
// column, progress steps.
#include "platform/grid/F1Book.h"
#include "startup/Griglie.h"
#include "startup/Progresso.h"
#include "tests/support/registro.h"

#include <QProgressBar>
#include <QTest>

// Checks the helpers that write text into an F1Book, share out its column widths and step a
// progress bar. Each test builds its own widget and reads the result back from it, so no state
// passes between tests. The long text test uses separate rows of one grid for its cases, and
// relies on ScriviTestoLungo returning the last row written.
class tst_Griglie : public QObject {
    Q_OBJECT
private slots:
    void testoFormulaSicuro_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        // A leading blank keeps the text from being taken as a formula; an equals sign further in
        // is left alone.
        QTest::newRow("uguale in testa") << "=A1+1" << " =A1+1";
        QTest::newRow("uguale dentro") << "a=b" << "a=b";
        QTest::newRow("vuoto") << "" << "";
    }
    void testoFormulaSicuro() {
        QFETCH(QString, testo);
        QTEST(TestoFormulaSicuro(testo), "atteso");
    }

    void testoLungo() {
        F1Book g;
        const QString corto(255, 'x');
        // 255 characters still fit one cell, written without the padding of blanks that split
        // texts get.
        QCOMPARE(ScriviTestoLungo(&g, corto, 4, 2), 4);
        QCOMPARE(g.TestoCella(4, 2), corto);

        QString lungo;
        for (int i = 0; i < 600; ++i) lungo += QChar('a' + i % 26);
        // 600 characters take four rows, 199 + 200 + 200 + 1, so the last row is 10 + 3 = 13.
        QCOMPARE(ScriviTestoLungo(&g, lungo, 10, 1), 13);
        const QString blanks(50, ' ');
        QCOMPARE(g.TestoCella(10, 1), lungo.mid(0, 199) + blanks);
        QCOMPARE(g.TestoCella(11, 1), lungo.mid(199, 200) + blanks);
        QCOMPARE(g.TestoCella(12, 1), lungo.mid(399, 200) + blanks);
        QCOMPARE(g.TestoCella(13, 1), lungo.mid(599, 1) + blanks);

        // Line breaks: each one ends a row, an empty line writes blanks.
        const QString righe = QString(150, 'p') + "\r\n\r\n" + QString(150, 'q');
        QCOMPARE(ScriviTestoLungo(&g, righe, 20, 1), 22);
        QCOMPARE(g.TestoCella(20, 1), QString(150, 'p') + blanks);
        QCOMPARE(g.TestoCella(21, 1), blanks);
        QCOMPARE(g.TestoCella(22, 1), QString(150, 'q') + blanks);

        // Words: a line ended by its length breaks at its last blank, and
        // the word goes whole to the next line.
        const QString parole = QString("nota di agenda ").repeated(30);  // 450 characters
        const int ultima = ScriviTestoLungo(&g, parole, 30, 1);
        QStringList linee;
        for (int r = 30; r <= ultima; ++r) {
            const QString t = g.TestoCella(r, 1);
            QVERIFY(t.endsWith(blanks));
            QVERIFY(t.size() - blanks.size() <= 200);
            linee << t.chopped(blanks.size()).trimmed();
        }
        QCOMPARE(linee.size(), 3);
        // Joining the rows must give back the whole text, so no word is lost, doubled or cut.
        QCOMPARE(linee.join(' '), parole.trimmed());
        for (const QString& riga : linee)
            for (const QString& parola : riga.split(' '))
                QVERIFY2(QStringList({"nota", "di", "agenda"}).contains(parola), qPrintable(riga));
    }

    void allargaColonna() {
        F1Book g;
        g.resize(2670, 300);  // 40050 twips: beyond a 16-bit width
        g.UltimaColonna(3);
        for (int c = 1; c <= 3; ++c) g.LarghezzaColonnaTwip(c, 1000);
        AllargaColonna(&g, 2, 255, true);
        int somma = 0;
        for (int c = 1; c <= 3; ++c) somma += g.LarghezzaColonnaTwip(c);
        // The columns together fill the grid less the 255 twips kept free: 39795.
        QCOMPARE(somma, 40050 - 255);

        g.resize(100, 300);  // now the columns are far wider than the grid
        const int prima = g.LarghezzaColonnaTwip(2);
        // With no room left to widen into, the column keeps its width instead of shrinking.
        AllargaColonna(&g, 2, 255, true);
        QCOMPARE(g.LarghezzaColonnaTwip(2), prima);
        g.LarghezzaColonnaTwip(2, 5000);
        // Called with false, the same function must narrow a column that is too wide.
        AllargaColonna(&g, 2, 0, false);
        QVERIFY(g.LarghezzaColonnaTwip(2) < 5000);
    }

    void avanzaProgresso() {
        QProgressBar b;
        b.setRange(0, 5);
        b.setValue(5);
        // From the maximum the bar starts again at 1, not at 0.
        AvanzaProgresso(&b);
        QCOMPARE(b.value(), 1);
        AvanzaProgresso(&b);
        QCOMPARE(b.value(), 2);
    }
};

ZOQ_TEST(tst_Griglie)
#include "tst_Griglie.moc"
