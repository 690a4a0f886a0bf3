// The filtered transaction list: opening, validation, the enabling rules,
// the filters, both layouts with their totals, nothing found, the busy guard
// and the errors of a build.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "analyses/AperturaBudget.h"
#include "analyses/frmAnaBudgetProspetto.h"
#include "analyses/frmAnaElencoMov.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/interno.h"
#include "register/Aperture.h"
#include "register/ColonneGriglia.h"
#include "startup/DatiArchivio.h"
#include "startup/Liste.h"
#include "startup/modIni.h"
#include "tests/analyses/Elenco.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Row comes before column and both count from 1, as in TestoCella, so (g, 1, 1) is the first data
// cell.
const grid::Formato& FmtElenco(F1Book* g, int r, int c) { return g->Foglio().formatoCella(r, c); }
// Each colour has three equal channels (0x666666, 0xE3E3E3, 0xFFFFFF), so byte order does not
// matter here. It does for the 255 that the tests expect as red: red is the lowest byte.
constexpr long Grigio = 6710886, GrigioChiaro = 14935011, Bianco = 16777215;

// Reads the text from the latest MsgBox call that the script recorded, so a test that expects
// several messages must look at it after each one.
QString TestoAvviso(Copione& c) { return c.Ultima("MsgBox").Argomenti["testo"].toString(); }

// The list of the last build's column 6 and the breakdown cells.
struct Totali {
    // The three strings are the "(ent. ... - usc. ...)" breakdowns in column 2; the currency
    // symbol is read from column 5 of the grand total.
    QString saldati, nonSaldati, complessivo, valuta;
    double importoSaldati, importoNonSaldati, importoComplessivo;
};
// Reads the totals block by counting back from the last row, so it works for both layouts and any
// number of transactions.
Totali LeggiTotali(F1Book* g) {
    // k is the row just above the first total's label. "Sintetico" with 3 transactions ends at row
    // 10, so k is 4, the empty row, and the amounts are on rows 6, 8 and 10. "Esteso" with 3 ends
    // at row 12, so k is 6, the last transaction line.
    const int k = g->UltimaRiga() - 6;
    return {g->TestoCella(k + 2, 2), g->TestoCella(k + 4, 2), g->TestoCella(k + 6, 2),
            g->TestoCella(k + 6, 5), g->NumeroCella(k + 2, 6), g->NumeroCella(k + 4, 6),
            g->NumeroCella(k + 6, 6)};
}

// The statements the engine runs on a connection while it lives, as written.
class Istruzioni {
public:
    // SQLite keeps one trace callback per connection, so a second Istruzioni on the same database
    // would replace the first. The object's address is handed over as context, and the connection
    // must outlive the object.
    explicit Istruzioni(jet::Database& db) : db_(db.connessione()->db) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &Istruzioni::Nota, this);
    }
    // A zero mask and a null callback end the trace; without this SQLite would go on calling Nota
    // with the address of a destroyed object.
    ~Istruzioni() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    // A copy would not be the object registered with SQLite, so it would record nothing, yet its
    // destructor would end the trace of the original.
    Istruzioni(const Istruzioni&) = delete;
    Istruzioni& operator=(const Istruzioni&) = delete;

    // Those that read the view Q_Mov.
    QStringList SuQMov() const {
        // The match is on the statement's text, in any case of letters, so only statements that
        // name the view as written are found.
        QStringList r;
        for (const QString& s : eseguite_)
            if (s.contains("Q_Mov", Qt::CaseInsensitive)) r << s;
        return r;
    }
    // The engine's plan of a statement, a step a line.
    QStringList Piano(const QString& sql) const {
        // EXPLAIN QUERY PLAN describes how SQLite would run the statement without running it.
        // Parameters may stay unbound, since no row of the real query is read.
        QStringList r;
        sqlite3_stmt* s = nullptr;
        // The length of -1 makes SQLite read up to the terminating zero. The temporary byte array
        // lives until the end of the whole condition, which is long enough for the call.
        if (sqlite3_prepare_v2(db_, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &s,
                               nullptr) != SQLITE_OK)
            return {QString::fromUtf8(sqlite3_errmsg(db_))};
        // Column 3 of each plan row holds the readable description of the step; the columns before
        // it are numbers that link the steps.
        while (sqlite3_step(s) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
        sqlite3_finalize(s);
        return r;
    }

private:
    // Static because SQLite takes a plain function pointer: the object comes back through the
    // context argument. For SQLITE_TRACE_STMT the last argument is the SQL text, with its
    // parameters not expanded.
    static int Nota(unsigned, void* io, void*, void* testo) {
        static_cast<Istruzioni*>(io)->eseguite_
            << QString::fromUtf8(static_cast<const char*>(testo));
        return 0;
    }
    // Borrowed from the database's connection and not closed here.
    sqlite3* db_;
    // Holds the statements in the order in which they started to run.
    QStringList eseguite_;
};

// Closes the active popup again and again until none is left, since closing one may bring another
// to the front. An open list would otherwise take the clicks and keys the tests send next.
void ChiudiTendine() {
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
}

}  // namespace

// Qt Test runs each private slot as a test and calls cleanup after each one, and after each data
// row. The tests build their own archive and reach the form's single instance through Finestra, so
// a window has to be gone before the next one is asked for.
class tst_frmAnaElencoMov : public QObject {
    Q_OBJECT
private slots:
    // A test that failed half way leaves no window to the next.
    void cleanup() {
        // Popups go first because they belong to combo boxes of the window deleted on the next
        // line.
        ChiudiTendine();
        // Tests that succeed have already removed their window, so the instance is deleted only if
        // one is still loaded.
        if (frmAnaElencoMov::Caricata()) delete &frmAnaElencoMov::Istanza();
    }

    // Checks the state of a freshly opened window, then one build with the description column
    // hidden, then closing by Escape.
    void apertura() {
        Copione c;
        ArchivioElenco a;
        // The names passed are the register columns to hide; a call without arguments hides none.
        ColonneRegistro({"SOGGETTO", "DESCRIZIONE"});
        // The QPointer becomes null when the window is destroyed, which the end of the test relies
        // on. Month 3 of 2024 gives the default period from 01-03 to 31-03.
        QPointer<frmAnaElencoMov> f = &Finestra(3, 2024);
        QCOMPARE(f->windowTitle(), QString("Elenco movimenti filtrati"));
        QCOMPARE(f->property("HelpContextID").toInt(), 69);
        QCOMPARE(f->txt_Da->text(), QString("01-03-2024"));
        QCOMPARE(f->txt_A->text(), QString("31-03-2024"));
        QVERIFY(f->optSintetico->isChecked());
        QVERIFY(f->optSal3->isChecked());
        QVERIFY(f->optEntUsc->isChecked());
        for (QCheckBox* chk : f->findChildren<QCheckBox*>()) QVERIFY(!chk->isChecked());
        // Each filter's list stays disabled and without a choice until its check box is ticked.
        for (QComboBox* l : {f->cboRaggruppamento, f->cboGruppo, f->cboSottogruppo, f->cboRisorsa,
                             f->cboModalita, f->cboDestinazione, f->cboSoggetto}) {
            QVERIFY(!l->isEnabled());
            QCOMPARE(l->currentIndex(), -1);
        }
        QCOMPARE(f->cboRicerche->currentIndex(), -1);
        QVERIFY(!f->chkSottogruppo->isEnabled());
        QVERIFY(f->chkModalita->isEnabled());  // by its column alone
        QVERIFY(f->chkDestinazione->isEnabled());
        QVERIFY(!f->chkSoggetto->isEnabled());  // its column is hidden
        QVERIFY(f->lblDescrizione->isHidden());
        QVERIFY(f->txtDescrizione->isHidden());
        QVERIFY(!f->txtRif->isHidden());
        // Categories with their sign, sorted by name; lists filled only when chosen.
        QCOMPARE(f->cboGruppo->count(), 3);
        // The sign in front of the name marks an expense category; the sort goes by the name, not
        // by the sign.
        QCOMPARE(f->cboGruppo->itemText(0), QString("- Spesa"));
        QCOMPARE(f->cboSottogruppo->count(), 0);
        QCOMPARE(f->cboModalita->count(), 0);
        QCOMPARE(f->cboRaggruppamento->itemText(0), QString("Mobilità"));
        // The settings face.
        QVERIFY(!f->panImpostazioni->isHidden());
        QVERIFY(!f->cmdElabora->isHidden());
        // These belong to the result face, which replaces the settings only after a successful
        // build.
        for (QWidget* w : {f->panGrid, static_cast<QWidget*>(f->cmdFiltra),
                           static_cast<QWidget*>(f->cmdStampa), static_cast<QWidget*>(f->cmdToExcel),
                           static_cast<QWidget*>(f->Progress), static_cast<QWidget*>(f->lblElab)})
            QVERIFY(w->isHidden());
        // The object name differs from the member's name, so a lookup by name has to use "panGrd".
        QCOMPARE(f->panGrid->objectName(), QString("panGrd"));
        QVERIFY(f->findChild<QLabel*>("Label1(0)"));
        QVERIFY(f->findChild<QLabel*>("Label4(1)"));

        // A description typed into the hidden box adds no condition.
        f->txt_Da->setText("01-03-2025");
        f->txt_A->setText("31-03-2025");
        f->txtDescrizione->setText("luce");
        f->cmdElabora_Click();
        // Seven transactions, then one empty row and three totals of two rows each. Had "luce"
        // been applied, one transaction would remain and the last row would be 8.
        QCOMPARE(f->grd->UltimaRiga(), 7 + 7);
        // "Sintetico" has seven fixed columns, then the description and "C". With the description
        // hidden, "C" moves from column 9 to 8.
        QCOMPARE(f->grd->UltimaColonna(), 8);  // no description column
        QCOMPARE(f->grd->TitoloColonna(8), QString("C"));
        f->show();
        QTest::keyClick(f, Qt::Key_Escape);
        // The closed window is deleted through a posted event, and no event loop is running here
        // to deliver it. Without this call the pointer would still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
        // Selects the section that the next read uses. The default of 0 differs from the expected
        // 1, so a missing key makes the check fail.
        IniSezione("frmAnaElencoMov");
        QCOMPARE(IniLeggiLong("Win_RePos", 0), 1);
    }

    // The slot opens a new window each time; the menu item and toolbar button
    // follow it.
    void aperturaDalMenu() {
        ArchivioElenco a;
        // The slot is empty until RiempiApertureElencoMov fills it, and it reports itself
        // available only from then on.
        QVERIFY(!aperture::frmAnaElencoMov.Disponibile());
        RiempiApertureElencoMov();
        QVERIFY(aperture::frmAnaElencoMov.Disponibile());
        QPointer<QDialog> prima = aperture::frmAnaElencoMov();
        QCOMPARE(prima->objectName(), QString("frmAnaElencoMov"));
        prima->close();
        // The first window must really be gone before the slot is called again, otherwise the
        // second call would not show that a new one is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(prima.isNull());
        QDialog* seconda = aperture::frmAnaElencoMov();
        QVERIFY(seconda);
        delete seconda;
        // The slot is global, so it is emptied again for the tests that start from an unfilled
        // one.
        aperture::frmAnaElencoMov.Svuota();
    }

    // The rows also fix the order of the checks: the one with "chkGruppo" has its dates reversed
    // too, yet the missing category is reported, so the filters are checked before the dates.
    void validazione() {
        struct Caso {
            const char* da;
            const char* a;
            const char* casella;  // ticked without an entry, or nullptr
            const char* messaggio;
            // The object name of the control that must have the focus once the message is closed,
            // so the user can correct the entry at once.
            const char* fuoco;
        } casi[] = {
            {"10-05-2024", "09-05-2024", nullptr,
             "La data di inizio non deve essere maggiore della data finale!", "txt_Da"},
            {"01-05-2024", "31-13-2024", nullptr, "Data non valida!", "txt_A"},
            {"", "09-05-2024", nullptr, "Data non valida!", "txt_Da"},
            {"10-05-2024", "09-05-2024", "chkGruppo", "Scegliere un gruppo!", "cboGruppo"},
            {"01-05-2024", "09-05-2024", "chkRaggruppamento", "Scegliere un raggruppamento!",
             "cboRaggruppamento"},
            {"01-05-2024", "09-05-2024", "chkRisorsa", "Scegliere una risorsa!", "cboRisorsa"},
            {"01-05-2024", "09-05-2024", "chkDestinazione", "Scegliere una destinazione!",
             "cboDestinazione"},
            {"01-05-2024", "09-05-2024", "chkSoggetto", "Scegliere un soggetto!", "cboSoggetto"},
        };
        ArchivioElenco a;
        for (const Caso& caso : casi) {
            // A new script for each case, so the count of messages starts again from zero.
            Copione c;
            frmAnaElencoMov& f = Finestra(3, 2024);
            f.show();
            // The focus can be checked only in an active window; before that
            // QApplication::focusWidget may be null.
            QVERIFY(QTest::qWaitForWindowActive(&f));
            f.txt_Da->setText(caso.da);
            f.txt_A->setText(caso.a);
            // An ID of 0 ticks the box and leaves its list without a choice.
            if (caso.casella) Filtro(f, caso.casella, 0);
            // The answer has to be queued before the build starts, because the message appears
            // inside cmdElabora_Click.
            c.Rispondi("MsgBox", win::Pulsante::OK);
            f.cmdElabora_Click();
            QCOMPARE(c.Conta("MsgBox"), 1);
            QCOMPARE(TestoAvviso(c), QString(caso.messaggio));
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(caso.fuoco));
            QVERIFY(f.panGrid->isHidden());
            // An empty grid still counts one row, so 1 is the value for a list that was not built.
            QCOMPARE(f.grd->UltimaRiga(), 1);  // nothing read
            delete &f;
        }
        // A sub-category ticked without one chosen; a payment mode ticked
        // without one is valid.
        Copione c;
        frmAnaElencoMov& f = Finestra(3, 2025);
        Filtro(f, "chkGruppo", a.spesa);
        Filtro(f, "chkSottogruppo", 0);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!f.ControlloImmissioni());
        QCOMPARE(TestoAvviso(c), QString("Scegliere un sottogruppo!"));
        // Completes the category filter, so the next check depends on the payment mode alone.
        SelezionaID(f.cboSottogruppo, a.casa);
        Filtro(f, "chkRisorsa", a.cassa);
        Filtro(f, "chkModalita", 0);
        QVERIFY(f.ControlloImmissioni());
        // Still the one message from the missing sub-category: the second check passed without a
        // word.
        QCOMPARE(c.Conta("MsgBox"), 1);
        delete &f;
    }

    // Uses real clicks where the user would click, so the handlers, the focus and the drop-down
    // lists are tested together. The lists are closed after each click that opens one.
    void abilitazione() {
        Copione c;
        ArchivioElenco a;
        frmAnaElencoMov& f = Finestra(3, 2025);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // A chosen category fills its sub-categories in use; an account its modes.
        f.chkGruppo->click();
        QVERIFY(f.cboGruppo->isEnabled());
        QCOMPARE(f.focusWidget(), f.cboGruppo);
        QVERIFY(QApplication::activePopupWidget());  // the list drops open
        ChiudiTendine();
        SelezionaID(f.cboGruppo, a.spesa);
        // The sub-categories depend on the category: before a choice this list has no entries, as
        // apertura checks.
        QCOMPARE(f.cboSottogruppo->count(), 2);
        QCOMPARE(f.cboSottogruppo->itemText(0), QString("Casa"));
        QCOMPARE(f.cboSottogruppo->currentIndex(), -1);
        QVERIFY(f.chkSottogruppo->isEnabled());
        f.chkSottogruppo->click();
        ChiudiTendine();
        SelezionaID(f.cboSottogruppo, a.casa);
        f.chkRisorsa->click();
        ChiudiTendine();
        SelezionaID(f.cboRisorsa, a.cassa);
        // Choosing the account fills this list in the same way, though the payment mode box has
        // not been ticked.
        QCOMPARE(f.cboModalita->count(), 2);
        QCOMPARE(f.cboModalita->itemText(0), QString("Assegno"));

        // A grouping and a category exclude each other: with both ticked (as
        // code may leave them) the grouping stays.
        QVERIFY(!f.chkRaggruppamento->isEnabled());
        // setChecked does not emit clicked, so the state that clicks cannot reach is set by hand
        // and the handler is called directly. Both boxes are ticked at that moment.
        f.chkRaggruppamento->setChecked(true);
        f.chkFiltro_Click(f.chkRaggruppamento);
        ChiudiTendine();
        // Giving way to the grouping takes the sub-category along: both boxes are unticked and
        // disabled, and both lists lose their choice.
        QVERIFY(!f.chkGruppo->isChecked());
        QVERIFY(!f.chkGruppo->isEnabled());
        QVERIFY(!f.chkSottogruppo->isChecked());
        QVERIFY(!f.chkSottogruppo->isEnabled());
        QVERIFY(!f.cboGruppo->isEnabled());
        QVERIFY(!f.cboSottogruppo->isEnabled());
        QCOMPARE(f.cboGruppo->currentIndex(), -1);
        QCOMPARE(f.cboSottogruppo->currentIndex(), -1);
        QVERIFY(f.cboRaggruppamento->isEnabled());
        // Unticks the grouping, which makes the category available again.
        f.chkRaggruppamento->click();
        QVERIFY(f.chkGruppo->isEnabled());
        QVERIFY(!f.cboRaggruppamento->isEnabled());

        // A payment mode needs an account.
        f.chkRisorsa->click();
        // Without an account there are no modes to choose from, so unticking the account disables
        // the dependent box and clears the account's list.
        QVERIFY(!f.chkModalita->isEnabled());
        QCOMPARE(f.cboRisorsa->currentIndex(), -1);
        // click() does nothing on a disabled box. Enabling it by force lets the click reach the
        // handler, which must untick it again and open no list.
        f.chkModalita->setEnabled(true);
        f.chkModalita->click();
        QVERIFY(!f.chkModalita->isChecked());
        QVERIFY(!QApplication::activePopupWidget());
        delete &f;
    }

    // Each case sets its filters in a new window and compares the descriptions found, in their
    // order, with the expected ones. All the cases read the same archive for March 2025.
    void filtri() {
        struct Caso {
            // Names the case in the output if its settings are refused.
            const char* nome;
            std::function<void(frmAnaElencoMov&, ArchivioElenco&)> imposta;
            QStringList attese;
        };
        // The description matches any part of the text, in any case of letters, with outer spaces
        // removed. "?" stands for one character, so "Cena?1" finds both "Cena_1" and "Cena 1". The
        // SQL wildcards are taken literally: "a_1" finds only "Cena_1", and "100%" leaves out "100
        // euro di premio".
        const QList<Caso> casi = {
            {"tutti, senza giroconti", [](auto&, auto&) {},
             {"Bolletta LUCE gennaio", "Bolletta dell'acqua", "Quota \"club\"",
              "100 euro di premio", "Rimborso 100%", "Cena_1", "Cena 1"}},
            {"luce", [](auto& f, auto&) { f.txtDescrizione->setText("  luce "); },
             {"Bolletta LUCE gennaio"}},
            {"apostrofo", [](auto& f, auto&) { f.txtDescrizione->setText("l'acqua"); },
             {"Bolletta dell'acqua"}},
            {"virgolette", [](auto& f, auto&) { f.txtDescrizione->setText("\"club"); },
             {"Quota \"club\""}},
            {"percentuale letterale", [](auto& f, auto&) { f.txtDescrizione->setText("100%"); },
             {"Rimborso 100%"}},
            {"trattino basso letterale", [](auto& f, auto&) { f.txtDescrizione->setText("a_1"); },
             {"Cena_1"}},
            {"caratteri jolly", [](auto& f, auto&) { f.txtDescrizione->setText("Cena?1"); },
             {"Cena_1", "Cena 1"}},
            {"riferimento e controllo",
             [](auto& f, auto&) {
                 // Both conditions must hold. The reference too is matched in part and in any
                 // case: "f-1" finds "F-12".
                 f.txtRif->setText("f-1");
                 f.txtCheck->setText("X");
             },
             {"Bolletta LUCE gennaio"}},
            {"entrate", [](auto& f, auto&) { f.optEnt->setChecked(true); },
             {"100 euro di premio", "Rimborso 100%"}},
            {"uscite non saldate",
             [](auto& f, auto&) {
                 // The expense and the unsettled option work together; each of them alone would
                 // let more rows through.
                 f.optUsc->setChecked(true);
                 f.optSal2->setChecked(true);
             },
             {"Quota \"club\""}},
            {"saldati",
             [](auto& f, auto&) {
                 f.optSal1->setChecked(true);
                 f.txtDescrizione->setText("bolletta");
             },
             {"Bolletta LUCE gennaio", "Bolletta dell'acqua"}},
            {"risorsa con i giroconti", [](auto& f, auto& a) { Filtro(f, "chkRisorsa", a.cassa); },
             {"Bolletta LUCE gennaio", "Bolletta dell'acqua", "Quota \"club\"",
              "100 euro di premio", "Rimborso 100%", "Versamento"}},
            {"modalità nessuna",
             [](auto& f, auto& a) {
                 // The account comes first, since the mode is allowed only with one. Here 0 is a
                 // real condition: it keeps the account's transactions without a payment mode,
                 // transfers included.
                 Filtro(f, "chkRisorsa", a.cassa);
                 Filtro(f, "chkModalita", 0);
             },
             {"Bolletta dell'acqua", "100 euro di premio", "Rimborso 100%", "Versamento"}},
            {"modalità",
             [](auto& f, auto& a) {
                 // The same order matters here for the list as well: it has no modes to select
                 // until the account is chosen.
                 Filtro(f, "chkRisorsa", a.cassa);
                 Filtro(f, "chkModalita", a.assegno);
             },
             {"Quota \"club\""}},
            {"raggruppamento", [](auto& f, auto& a) { Filtro(f, "chkRaggruppamento", a.mobilita); },
             {"Bolletta LUCE gennaio", "Bolletta dell'acqua", "Quota \"club\"",
              "100 euro di premio", "Cena_1", "Cena 1"}},
            {"gruppo e sottogruppo",
             [](auto& f, auto& a) {
                 // The category must be set first, because choosing it fills the list from which
                 // the sub-category is selected.
                 Filtro(f, "chkGruppo", a.spesa);
                 Filtro(f, "chkSottogruppo", a.luce);
             },
             {"Bolletta dell'acqua"}},
            {"soggetto", [](auto& f, auto& a) { Filtro(f, "chkSoggetto", a.negozio); },
             {"100 euro di premio"}},
            {"destinazione",
             [](auto& f, auto& a) { Filtro(f, "chkDestinazione", a.abitazione); },
             {"Bolletta LUCE gennaio"}},
        };
        ArchivioElenco a;
        for (const Caso& caso : casi) {
            Copione c;
            frmAnaElencoMov& f = Finestra(3, 2025);
            caso.imposta(f, a);
            // The checks a build makes first are run here by hand, as Descrizioni is called
            // without the button.
            QVERIFY2(f.ControlloImmissioni(), caso.nome);
            QCOMPARE(Descrizioni(f), caso.attese);
            QCOMPARE(c.Conta("MsgBox"), 0);
            delete &f;
        }
    }

    // April 2025 has three transactions: 2000 in and 100 out in euro, both settled, and 50 dollars
    // out, not settled. Their cells, the lines and the totals are checked, first over all accounts
    // and then for the dollar account.
    void sintetico() {
        Copione c;
        ArchivioElenco a;
        frmAnaElencoMov& f = Finestra(4, 2025);
        f.cmdElabora_Click();
        F1Book* g = f.grd;
        QVERIFY(!f.panGrid->isHidden());
        QVERIFY(f.panImpostazioni->isHidden());
        QVERIFY(!f.cmdFiltra->isHidden() && !f.cmdStampa->isHidden());
        QVERIFY(f.cmdElabora->isHidden());
        QVERIFY(f.Progress->isHidden() && f.lblElab->isHidden());
        // Three transactions, the empty row 4 and six rows of totals.
        QCOMPARE(g->UltimaRiga(), 10);
        QCOMPARE(g->UltimaColonna(), 9);
        const QStringList titoli{"   Data   ", "Gruppo", "   Sottogruppo   ", "  Risorsa  ", "Val",
                                 "    Importo    ", "S", "Descrizione", "C"};
        for (int col = 1; col <= 9; ++col) QCOMPARE(g->TitoloColonna(col), titoli[col - 1]);
        QCOMPARE(g->TestoCella(1, 1), QString("01/04/25"));
        QCOMPARE(FmtElenco(g, 1, 1).orizzontale, short(3));
        QCOMPARE(g->TestoCella(1, 2), QString("Stipendio"));
        QCOMPARE(g->TestoCella(1, 4), QString("Cassa"));
        QCOMPARE(g->TestoCella(1, 5), QString("EUR"));
        QCOMPARE(g->NumeroCella(1, 6), 2000.0);
        QCOMPARE(g->TestoCella(1, 7), QString("*"));
        QCOMPARE(g->TestoCella(1, 8), QString("Stipendio aprile"));
        // A settled expense is red; an unsettled row is grey throughout.
        QCOMPARE(g->NumeroCella(2, 6), -100.0);
        // Only the amount turns red; the next check finds the category of the same row in colour
        // 0.
        QCOMPARE(FmtElenco(g, 2, 6).colore, 255L);
        QCOMPARE(FmtElenco(g, 2, 2).colore, 0L);
        QCOMPARE(g->TestoCella(3, 5), QString("USD"));
        QCOMPARE(g->NumeroCella(3, 6), -50.0);
        // Grey wins over red: the amount is negative, but the row is not settled.
        for (int col = 1; col <= 8; ++col) QCOMPARE(FmtElenco(g, 3, col).colore, Grigio);
        QVERIFY(!FmtElenco(g, 3, 6).grassetto);
        // Row 4 stays empty under the medium line; the totals follow.
        for (int col = 1; col <= 9; ++col) QCOMPARE(g->TestoCella(4, col), QString());
        // Line style 2 closes the list, while the rows above it have style 1 in light grey.
        QCOMPARE(FmtElenco(g, 4, 3).sotto.stile, short(2));
        QCOMPARE(FmtElenco(g, 4, 3).sotto.colore, 0L);
        QCOMPARE(FmtElenco(g, 2, 3).sotto.stile, short(1));
        QCOMPARE(FmtElenco(g, 2, 3).sotto.colore, GrigioChiaro);
        const QStringList etichette{"Totale mov. saldati", "Totale mov. non saldati",
                                    "Totale complessivo"};
        // The labels are on rows 5, 7 and 9, each with its breakdown and amount on the row below.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(g->TestoCella(5 + 2 * i, 2), etichette[i]);
            QVERIFY(FmtElenco(g, 5 + 2 * i, 2).grassetto);
            QVERIFY(!FmtElenco(g, 6 + 2 * i, 2).grassetto);
            QVERIFY(FmtElenco(g, 6 + 2 * i, 6).grassetto);
            QCOMPARE(FmtElenco(g, 6 + 2 * i, 6).orizzontale, short(4));
        }
        // Over all accounts: converted into the main currency.
        const Totali t = LeggiTotali(g);
        QCOMPARE(t.saldati, QString("(ent. 2.000,00 - usc. 100,00)"));
        QCOMPARE(t.importoSaldati, 1900.0);
        QCOMPARE(t.nonSaldati, QString("(ent. 0,00 - usc. 40,00)"));
        // The 50 dollars count as 40 euro here, so the grand total is 1900 - 40 = 1860 and its
        // expenses are 100 + 40 = 140.
        QCOMPARE(t.importoNonSaldati, -40.0);
        QCOMPARE(FmtElenco(g, 8, 6).colore, 255L);
        QCOMPARE(t.complessivo, QString("(ent. 2.000,00 - usc. 140,00)"));
        QCOMPARE(t.importoComplessivo, 1860.0);
        QCOMPARE(t.valuta, QString("EUR"));
        // This line under row 8 sets the grand total apart from the two partial ones.
        QCOMPARE(FmtElenco(g, 8, 5).sotto.stile, short(2));
        QCOMPARE(FmtElenco(g, 8, 6).sotto.stile, short(2));

        // With the account filter on the dollars: plain sums, its symbol.
        f.cmdFiltra_Click();
        QVERIFY(!f.panImpostazioni->isHidden() && f.panGrid->isHidden());
        QCOMPARE(g->UltimaRiga(), 10);  // the grid keeps its content
        // The window is kept, so the second build also shows that the rows of the first are
        // replaced: one transaction plus seven rows makes 8.
        Filtro(f, "chkRisorsa", a.dollari);
        f.cmdElabora_Click();
        QCOMPARE(g->UltimaRiga(), 8);
        const Totali d = LeggiTotali(g);
        QCOMPARE(d.nonSaldati, QString("(ent. 0,00 - usc. 50,00)"));
        // One account has one currency, so the amount stays -50 and is not converted to -40.
        QCOMPARE(d.importoComplessivo, -50.0);
        QCOMPARE(d.valuta, QString("USD"));
        QCOMPARE(c.Conta("MsgBox"), 0);
        delete &f;
    }

    // Transfer legs in italics, zero amounts, and the row after a list of
    // one account.
    void celle() {
        Copione c;
        ArchivioElenco a;
        frmAnaElencoMov& f = Finestra(3, 2025);
        Filtro(f, "chkRisorsa", a.dollari);
        f.cmdElabora_Click();
        F1Book* g = f.grd;
        // Filtering by account brings in the transfer, which the list over all accounts leaves
        // out: three rows instead of two.
        QCOMPARE(g->UltimaRiga(), 3 + 7);
        QCOMPARE(g->TestoCella(1, 2), QString("<< Giroconto >>"));
        for (int col = 1; col <= 8; ++col) QVERIFY(FmtElenco(g, 1, col).corsivo);
        QVERIFY(!FmtElenco(g, 2, 2).corsivo);
        QCOMPARE(g->TestoCella(3, 8), QString("Cena 1"));
        QCOMPARE(g->TestoCella(3, 6), QString());  // Ent = Usc = 0
        // A text that reads as a number is written as one (ScriviCella).
        QCOMPARE(g->NumeroCella(2, 9), 7.0);
        QCOMPARE(g->TestoCella(2, 9), QString("7,00"));
        // Row 3 has no amount, so these figures come from the transfer and the row after it, in
        // the account's own currency.
        QCOMPARE(LeggiTotali(g).saldati, QString("(ent. 62,50 - usc. 10,00)"));
        delete &f;
    }

    // In "Esteso" each transaction takes two rows, and the second holds the details that
    // "Sintetico" puts in columns of their own or leaves out.
    void esteso() {
        Copione c;
        ArchivioElenco a;
        frmAnaElencoMov& f = Finestra(4, 2025);
        f.optEsteso->setChecked(true);
        f.cmdElabora_Click();
        F1Book* g = f.grd;
        // Three transactions of two rows and six rows of totals; there is no empty row between
        // them here.
        QCOMPARE(g->UltimaRiga(), 12);
        const QStringList titoli{"   Data   ",   "Gruppo / Sottogruppo",
                                 "   Sottogruppo   ", "  Risorsa  ",
                                 "Val",          "    Importo    ",
                                 "S",            "Destinazione / Descrizione",
                                 "Soggetto",     "Rif",
                                 "C"};
        QCOMPARE(g->UltimaColonna(), 11);
        for (int col = 1; col <= 11; ++col) QCOMPARE(g->TitoloColonna(col), titoli[col - 1]);
        // The sub-category is written under the category in column 2, so its own column is hidden
        // but keeps its number and title.
        QVERIFY(g->ColonnaNascosta(3));
        const long bande[] = {GrigioChiaro, Bianco, GrigioChiaro};
        // The bands change with the transaction, not with the row: rows 1-2 are grey, 3-4 white
        // and 5-6 grey.
        for (int i = 0; i < 3; ++i)
            for (int r = 2 * i + 1; r <= 2 * i + 2; ++r) {
                QCOMPARE(FmtElenco(g, r, 4).motivo, short(1));
                QCOMPARE(FmtElenco(g, r, 4).coloreMotivo, bande[i]);
            }
        QCOMPARE(FmtElenco(g, 2, 4).sotto.stile, short(1));
        QCOMPARE(FmtElenco(g, 6, 4).sotto.stile, short(2));  // the last row under the medium line
        // Column 8 holds the destination on the first row and the description on the second.
        QCOMPARE(g->TestoCella(3, 8), QString("Abitazione"));
        QCOMPARE(g->TestoCella(4, 8), QString("Spesa aprile"));
        QCOMPARE(FmtElenco(g, 6, 8).colore, Grigio);
        QCOMPARE(g->TestoCella(7, 2), QString("Totale mov. saldati"));
        QCOMPARE(g->TestoCella(12, 5), QString("EUR"));
        int larghezza = 0;
        for (int col = 8; col <= 11; ++col) larghezza += g->LarghezzaColonna(col);
        // The optional columns share a total of 14000, whatever their number: further down the
        // description alone takes all of it.
        QVERIFY(qAbs(larghezza - 14000) <= 4);

        // The payment mode under the account, the sub-category under the
        // category.
        delete &f;
        // The form has a single instance, so the previous window is deleted before Finestra is
        // called again.
        frmAnaElencoMov& h = Finestra(3, 2025);
        h.optEsteso->setChecked(true);
        h.txtDescrizione->setText("LUCE");
        h.cmdElabora_Click();
        // One transaction of two rows plus the six rows of totals.
        QCOMPARE(h.grd->UltimaRiga(), 8);
        QCOMPARE(h.grd->TestoCella(1, 2), QString("Spesa"));
        QCOMPARE(h.grd->TestoCella(2, 2), QString("Casa"));
        QCOMPARE(h.grd->TestoCella(2, 4), QString("Bancomat"));
        QCOMPARE(h.grd->TestoCella(1, 9), QString("Enel"));
        QCOMPARE(h.grd->TestoCella(1, 10), QString("F-12"));
        QCOMPARE(h.grd->TestoCella(1, 11), QString("x"));
        delete &h;

        // Only the description among the optional columns: on the first rows.
        ColonneRegistro({"DESTINAZIONE", "SOGGETTO", "RIF", "CHECK"});
        frmAnaElencoMov& d = Finestra(4, 2025);
        d.optEsteso->setChecked(true);
        d.cmdElabora_Click();
        QCOMPARE(d.grd->UltimaColonna(), 8);
        QCOMPARE(d.grd->TitoloColonna(8), QString("Descrizione"));
        QCOMPARE(d.grd->TestoCella(3, 8), QString("Spesa aprile"));
        QCOMPARE(d.grd->TestoCella(4, 8), QString());
        QVERIFY(qAbs(d.grd->LarghezzaColonna(8) - 14000) <= 4);
        // Back to "Sintetico": column 3 shown again.
        d.cmdFiltra_Click();
        d.optSintetico->setChecked(true);
        d.cmdElabora_Click();
        // The same window and grid are used again, so the column hidden by "Esteso" has to be
        // shown explicitly.
        QVERIFY(!d.grd->ColonnaNascosta(3));
        QCOMPARE(d.grd->UltimaColonna(), 8);
        QCOMPARE(c.Conta("MsgBox"), 0);
        delete &d;
    }

    void nienteTrovato() {
        Copione c;
        ArchivioElenco a;
        frmAnaElencoMov& f = Finestra(4, 2025);
        // Fills the grid first, so that the checks below show the old list being removed and not
        // just a grid that was empty from the start.
        f.cmdElabora_Click();
        f.cmdFiltra_Click();
        f.txtDescrizione->setText("nessuna");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdElabora_Click();
        QCOMPARE(TestoAvviso(c), QString("Nessun movimento trovato!"));
        QCOMPARE(f.grd->UltimaRiga(), 1);
        QCOMPARE(f.grd->TestoCella(1, 2), QString());
        QVERIFY(f.panGrid->isHidden());
        // With nothing to show, the window stays on the settings, where the criteria can be
        // changed.
        QVERIFY(!f.panImpostazioni->isHidden());
        QVERIFY(f.Progress->isHidden() && f.lblElab->isHidden());
        delete &f;
    }

    // A close, Escape and a second start sent while the list is built change
    // nothing; the controls come back afterwards.
    void guardia() {
        Copione c;
        ArchivioElenco a;
        frmAnaElencoMov& f = Finestra(3, 2025);
        QPointer<frmAnaElencoMov> p = &f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        int passi = 0;
        bool controllato = false;
        // The progress bar changes while the build is running, so this is the moment to send what
        // a user might do in the middle of it.
        connect(f.Progress, &QProgressBar::valueChanged, &f, [&] {
            // Acts once only, on the second change, when the build is well under way.
            if (++passi != 2) return;
            QVERIFY(f.InElaborazione());
            for (QWidget* w : {static_cast<QWidget*>(f.cmdElabora), static_cast<QWidget*>(f.cmdEsci),
                               static_cast<QWidget*>(f.chkGruppo), static_cast<QWidget*>(f.cboRicerche),
                               static_cast<QWidget*>(f.cmdSalva), static_cast<QWidget*>(f.txt_Da)})
                QVERIFY(!w->isEnabled());
            // All three attempts must be ignored: a close would destroy the window under the
            // running build, and a second start would fill the same grid twice.
            f.close();
            QTest::keyClick(&f, Qt::Key_Escape);
            f.cmdElabora_Click();
            controllato = true;
        });
        f.cmdElabora_Click();
        // A QVERIFY that fails inside the lambda leaves only the lambda. The flag is set on its
        // last line, so it proves that the block ran to its end.
        QVERIFY(controllato);
        // Had one of the closes been accepted, the deletion would take place here and the pointer
        // would become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p.isNull());
        QVERIFY(f.isVisible());
        // The rows of a single build: seven transactions and seven more, not doubled by the second
        // start.
        QCOMPARE(f.grd->UltimaRiga(), 7 + 7);
        QVERIFY(!f.panGrid->isHidden());
        QVERIFY(f.cmdEsci->isEnabled() && f.cboRicerche->isEnabled() && f.cmdFiltra->isEnabled());
        // The guard restores the state each control had before, instead of enabling everything.
        QVERIFY(!f.chkSottogruppo->isEnabled());  // disabled before the build, still so
        QCOMPARE(c.Conta("MsgBox"), 0);
        // The same call that was refused during the build now closes and deletes the window.
        f.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(p.isNull());
    }

    // Checks the same guard in the budget window, which starts its build by itself once shown.
    void guardiaBudget() {
        Copione c;
        ArchivioElenco a;
        QPointer<frmAnaBudgetProspetto> f = &frmAnaBudgetProspetto::Istanza();
        bool chiusa = false;
        connect(f->Progress, &QProgressBar::valueChanged, f, [&] {
            QVERIFY(!f->cmdEsci->isEnabled());
            // close() returns false when the window refuses, so the flag must still be false after
            // the build.
            chiusa = f->close();
        });
        f->show();
        // Runs the event loop until the grid appears, which gives the build the chance to start
        // and finish.
        QTRY_VERIFY(!f->grd->isHidden());
        QVERIFY(!chiusa);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.isNull());
        QVERIFY(f->cmdEsci->isEnabled());
        QCOMPARE(f->grd->UltimaRiga(), 3);
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
    }

    // A build that fails must leave the window usable: no old rows, no progress bar, the normal
    // cursor, redrawing on and the button enabled.
    void errori() {
        Copione c;
        ArchivioElenco a;
        frmAnaElencoMov& f = Finestra(4, 2025);
        // The first build succeeds, so there are rows to be cleared when the second one fails.
        f.cmdElabora_Click();
        f.cmdFiltra_Click();
        // The list reads from this view, so the next build fails with a database error after it
        // has started.
        a.db().Execute("DROP VIEW Q_Mov");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdElabora_Click();
        QVERIFY(TestoAvviso(c).contains("Procedura: frmAnaElencoMov!ElaboraElenco"));
        QCOMPARE(f.grd->UltimaRiga(), 1);
        QCOMPARE(f.grd->TestoCella(1, 2), QString());
        QVERIFY(f.panGrid->isHidden());
        QVERIFY(f.Progress->isHidden());
        QVERIFY(!QApplication::overrideCursor());
        // A grid left with its redrawing off would no longer show later changes.
        QVERIFY(f.grd->Ridisegno());
        QVERIFY(f.cmdElabora->isEnabled());
        delete &f;
    }

    // A list that would pass the sheet's 65536 rows is refused once counted,
    // before a row of it is read; one that fits is read in the order of an
    // index, never sorted whole, and comes in the order of day and entry.
    void troppiMovimenti_data() {
        QTest::addColumn<bool>("esteso");
        QTest::addColumn<bool>("entrate");
        QTest::addColumn<int>("righe");  // of the sheet; 0: refused
        QTest::newRow("Sintetico, tutti") << false << false << 0;
        QTest::newRow("Esteso, tutti") << true << false << 0;
        QTest::newRow("Esteso, entrate: il foglio pieno") << true << true << 65536;
    }
    // "Sintetico" needs n + 7 rows, so 65529 transactions fit and 65530 do not. "Esteso" needs 2n
    // + 6, so 32765 fill the sheet exactly: 65530 + 6 = 65536.
    void troppiMovimenti() {
        QFETCH(bool, esteso);
        QFETCH(bool, entrate);
        QFETCH(int, righe);
        Copione c;
        ArchivioBudget a;
        // Shows all the columns again; the check of the descriptions below needs them in column 8
        // of the second line.
        ColonneRegistro();
        // 65530 rows, one more than "Sintetico" takes, across the whole
        // archive, their days out of the order of their entry; every other
        // one an income, 32765 of them: what "Esteso" takes.
        a.db().Execute("DELETE FROM T_Mov");
        // The offsets run from 0 to 13148, which is 01-01-1990 to 31-12-2025. Entry 1 falls on
        // offset 7919 and entry 2 on 15838 - 13149 = 2689, so the later entry has the earlier day.
        // Each day gets several entries, so their order within a day is tested too. An odd i gives
        // an income of 1, an even one an expense of 1.
        a.db().Execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 65530) "
            "INSERT INTO T_Mov (dtA, RisorsaID, GruppoID, Ent, Usc, sal, Giroconto, \"Desc\") "
            "SELECT ? + (i * 7919) % 13149, ?, ?, i % 2, 1 - i % 2, '*', 0, 'n. ' || i FROM n",
            {jet::SerialeDaData(QDate(1990, 1, 1)), a.cassa, a.spesa});
        frmAnaElencoMov& f = Finestra(5, 2025);
        // Widens the period from the opening month to all the days generated above.
        f.txt_Da->setText("01-01-1990");
        f.txt_A->setText("31-12-2025");
        (esteso ? f.optEsteso : f.optSintetico)->setChecked(true);
        (entrate ? f.optEnt : f.optEntUsc)->setChecked(true);
        // Created after the rows are inserted and the window is open, so that it records only what
        // the build runs.
        Istruzioni istruzioni(*DatiArchivio().DbArchivio);
        // Only the refused lists show a message, so only they need an answer.
        if (!righe) c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdElabora_Click();
        const QStringList letture = istruzioni.SuQMov();
        if (!righe) {
            QCOMPARE(TestoAvviso(c),
                     QString("Troppi movimenti trovati: restringere i criteri di ricerca!"));
            QCOMPARE(f.grd->UltimaRiga(), 1);
            QVERIFY(f.panGrid->isHidden());
            // No statement that names the view has run, so the count that led to the refusal was
            // made without it.
            QCOMPARE(letture, QStringList());
            delete &f;
            return;
        }
        QCOMPARE(c.Conta("MsgBox"), 0);
        QCOMPARE(f.grd->UltimaRiga(), righe);
        // The whole list comes from one read of the view, whose plan is checked next.
        QCOMPARE(letture.size(), 1);
        const QStringList piano = istruzioni.Piano(letture[0]);
        // SQLite names a TEMP B-TREE in the plan when it has to sort the rows itself; without one
        // they come in the order of an index.
        QVERIFY2(!piano.join('\n').contains("TEMP B-TREE"), qPrintable(piano.join('\n')));
        QStringList attese;
        // The expected order is taken from the table itself, by day and then by entry,
        // independently of the view and the window.
        jet::RecordsetPtr rs = a.db().OpenRecordset(
            "SELECT \"Desc\" FROM T_Mov WHERE Ent > 0 ORDER BY dtA, MovID", jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) attese << rs->Fields(0).Value().toString();
        QStringList viste;
        // The description: column 8 of a transaction's second line.
        for (int r = 2; r <= f.grd->UltimaRiga() - 6; r += 2) viste << f.grd->TestoCella(r, 8);
        QCOMPARE(viste.size(), 32765);
        QVERIFY(viste == attese);
        // Each of the 32765 incomes is worth 1, so the total equals their number.
        QCOMPARE(LeggiTotali(f.grd).importoComplessivo, 32765.0);
        delete &f;
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its .moc is included after it; that
// supplies the meta-object through which Qt Test finds the slots.
ZOQ_TEST(tst_frmAnaElencoMov)
#include "tst_frmAnaElencoMov.moc"
