// A held key acts once: of a key held down (its press, five repeats, its
// release, as the window system hands them over) a button, a default
// button, a list's choice, a shortcut, a button's underlined letter and
// Escape act once; Space and Delete keep typing in a text box, Enter in a
// note and in a grid that moves down with it, the arrows keep moving.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include "platform/win/TastoRipetuto.h"
#include "tests/support/registro.h"
#include "tests/support/tastotenuto.h"

using namespace zoqtest;

namespace {

// Counts the repeats alone: with the first press a held key reaches the widget kRipetizioni + 1 =
// 6 times, the figure the rows that type or move are built on.
constexpr int kRipetizioni = 5;

// A grid that goes down a row on Enter and clears its cell on Delete.
class GrigliaInvio : public QWidget {
public:
    // Strong focus lets the grid be reached by Tab and click, which a plain QWidget refuses by
    // default; SpostaConInvio is called here because the Return rows below expect each repeat to
    // arrive.
    explicit GrigliaInvio(QWidget* genitore) : QWidget(genitore) {
        setFocusPolicy(Qt::StrongFocus);
        win::SpostaConInvio(this);
    }
    int Righe = 0, Cancellazioni = 0;

protected:
    // Counts every press delivered, without asking whether it is a repeat, so the tally shows what
    // the key handling let through: six for Return, one for Delete. Key_Enter, the keypad's key,
    // is not Key_Return: it falls to ignore() and goes on to the parent widget.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return)
            ++Righe;
        else if (e->key() == Qt::Key_Delete)
            ++Cancellazioni;
        else
            e->ignore();
    }
};

// One window with a widget for each kind of reaction to a key. It is a plain QWidget, not a
// QDialog, so Qt itself does not press the default button when Enter comes from another widget;
// the rows that expect it rest on the application's own key handling.
class BancoTasti : public QWidget {
public:
    BancoTasti() {
        auto* l = new QVBoxLayout(this);
        pulsante = new QPushButton(QStringLiteral("Conferma"), this);
        // Outside a QDialog autoDefault is off, so without this Return would not click the button
        // even when it has the focus.
        pulsante->setDefault(true);
        elimina = new QPushButton(QStringLiteral("&Elimina"), this);
        riga = new QLineEdit(this);
        note = new QPlainTextEdit(this);
        lista = new QListWidget(this);
        // Ten rows leave the arrow room: six steps down from row 0 end on row 6, short of the
        // last, where further repeats would no longer show.
        for (int i = 0; i < 10; ++i) lista->addItem(QString::number(i));
        // Return activates the current item, so there must be one before the key comes.
        lista->setCurrentRow(0);
        griglia = new GrigliaInvio(this);
        for (QWidget* w :
             std::initializer_list<QWidget*>{pulsante, elimina, riga, note, lista, griglia})
            l->addWidget(w);
        auto* azione = new QAction(this);
        azione->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
        // An action's shortcut works only once the action is added to a widget; its default
        // context is then the whole window, so it fires with the focus on the list.
        addAction(azione);
        // Shortcuts, like the action above, repeat by default in Qt: a held key would activate
        // them again unless the repeats are stopped before them.
        auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(pulsante, &QPushButton::clicked, this, [this] { ++conta["pulsante"]; });
        connect(elimina, &QPushButton::clicked, this, [this] { ++conta["elimina"]; });
        connect(lista, &QListWidget::itemActivated, this, [this] { ++conta["lista"]; });
        connect(azione, &QAction::triggered, this, [this] { ++conta["azione"]; });
        connect(f2, &QShortcut::activated, this, [this] { ++conta["F2"]; });
        connect(esc, &QShortcut::activated, this, [this] { ++conta["Esc"]; });
    }

    // Turns a row's measure name into a number: a state read from a widget (text length, blocks,
    // current row) or else a counter. A counter never raised, or a name that matches nothing,
    // reads 0.
    int Misura(const QString& cosa) const {
        if (cosa == "riga") return int(riga->text().size());
        if (cosa == "note") return note->blockCount();
        if (cosa == "righe") return griglia->Righe;
        if (cosa == "cancellazioni") return griglia->Cancellazioni;
        if (cosa == "corrente") return lista->currentRow();
        return conta.value(cosa);
    }

    QPushButton *pulsante, *elimina;
    QLineEdit* riga;
    QPlainTextEdit* note;
    QListWidget* lista;
    GrigliaInvio* griglia;
    // Raised by the lambdas through operator[], which starts a missing key at 0.
    QMap<QString, int> conta;
};

}  // namespace

class tst_TastoRipetuto : public QObject {
    Q_OBJECT
private slots:
    // Modifiers and keys are passed as int because the streamed type must match the column's, and
    // QFETCH reads the same type back.
    void tastoTenuto_data() {
        QTest::addColumn<QString>("fuoco");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        QTest::addColumn<QString>("misura");
        QTest::addColumn<int>("atteso");
        QTest::addColumn<bool>("segnate");  // the repeats marked as such
        const int nessuno = Qt::NoModifier;
        const int volte = kRipetizioni + 1;
        // Acts once.
        QTest::newRow("Invio sul pulsante")
            << "pulsante" << int(Qt::Key_Return) << nessuno << "pulsante" << 1 << true;
        QTest::newRow("spazio sul pulsante")
            << "pulsante" << int(Qt::Key_Space) << nessuno << "pulsante" << 1 << true;
        QTest::newRow("Invio nella casella: il pulsante predefinito")
            << "riga" << int(Qt::Key_Return) << nessuno << "pulsante" << 1 << true;
        QTest::newRow("Invio nell'elenco")
            << "lista" << int(Qt::Key_Return) << nessuno << "lista" << 1 << true;
        QTest::newRow("Invio che la griglia lascia alla finestra")
            << "griglia" << int(Qt::Key_Enter) << nessuno << "pulsante" << 1 << true;
        QTest::newRow("Canc nella griglia")
            << "griglia" << int(Qt::Key_Delete) << nessuno << "cancellazioni" << 1 << true;
        QTest::newRow("comando del menu")
            << "lista" << int(Qt::Key_D) << int(Qt::ControlModifier) << "azione" << 1 << true;
        QTest::newRow("lettera sottolineata")
            << "lista" << int(Qt::Key_E) << int(Qt::AltModifier) << "elimina" << 1 << true;
        QTest::newRow("tasto funzione")
            << "lista" << int(Qt::Key_F2) << nessuno << "F2" << 1 << true;
        QTest::newRow("Esc") << "riga" << int(Qt::Key_Escape) << nessuno << "Esc" << 1 << true;
        // The repeats as the toolkit gives them on X when it misses them.
        QTest::newRow("Invio sul pulsante, ripetizioni non segnate")
            << "pulsante" << int(Qt::Key_Return) << nessuno << "pulsante" << 1 << false;
        QTest::newRow("spazio sul pulsante, ripetizioni non segnate")
            << "pulsante" << int(Qt::Key_Space) << nessuno << "pulsante" << 1 << false;
        QTest::newRow("Invio che scende nella griglia, ripetizioni non segnate")
            << "griglia" << int(Qt::Key_Return) << nessuno << "righe" << volte << false;
        // Types or moves at each repeat.
        QTest::newRow("spazi") << "riga" << int(Qt::Key_Space) << nessuno << "riga" << volte
                               << true;
        // Ten letters with the cursor before the first: six deletions leave 10 - 6 = 4.
        QTest::newRow("Canc nel testo")
            << "riga" << int(Qt::Key_Delete) << nessuno << "riga" << 10 - volte << true;
        // An empty note already has one block, so six Returns make 1 + 6 = 7.
        QTest::newRow("Invio nella nota")
            << "note" << int(Qt::Key_Return) << nessuno << "note" << 1 + volte << true;
        QTest::newRow("Invio che scende nella griglia")
            << "griglia" << int(Qt::Key_Return) << nessuno << "righe" << volte << true;
        QTest::newRow("freccia") << "lista" << int(Qt::Key_Down) << nessuno << "corrente" << volte
                                 << true;
    }
    void tastoTenuto() {
        QFETCH(QString, fuoco);
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        QFETCH(QString, misura);
        QFETCH(int, atteso);
        QFETCH(bool, segnate);
        BancoTasti b;
        b.show();
        // Focus and shortcuts both need an active window, so no key is sent before this.
        QVERIFY(QTest::qWaitForWindowActive(&b));
        b.riga->setText(fuoco == "riga" && tasto == Qt::Key_Delete ? "abcdefghij" : "");
        b.riga->setCursorPosition(0);
        // Any name not listed falls to the grid.
        QWidget* w = fuoco == "pulsante" ? static_cast<QWidget*>(b.pulsante)
                     : fuoco == "riga"   ? static_cast<QWidget*>(b.riga)
                     : fuoco == "note"   ? static_cast<QWidget*>(b.note)
                     : fuoco == "lista"  ? static_cast<QWidget*>(b.lista)
                                         : static_cast<QWidget*>(b.griglia);
        w->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w);
        TastoTenuto t(Qt::Key(tasto), kRipetizioni, {}, Qt::KeyboardModifiers(modificatori),
                      segnate);
        // Polls while running the event loop, so the presses and the release are handled before
        // anything is measured.
        QTRY_VERIFY(t.Rilasciato());
        QTest::qWait(150);  // a button pressed by its letter clicks a moment later
        QCOMPARE(b.Misura(misura), atteso);
    }
};

ZOQ_TEST(tst_TastoRipetuto)
#include "tst_TastoRipetuto.moc"
