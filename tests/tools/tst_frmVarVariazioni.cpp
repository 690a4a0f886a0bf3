// The bulk changes: each tab's change and deletion on one small archive, the
// refusals, the deletion of an account with every leg of its transfers, and
// a failing statement rolling the whole run back, a target gone meanwhile,
// the main window's figures after a run. After every run balances and totals
// are those the reorganisation rebuilds.
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>

#include "archives/RiorganizzazioneArchivio.h"
#include "register/RicalcolaTotali.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modUtil.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"
#include "tools/VariazioniAutomatiche.h"
#include "tools/frmVarVariazioni.h"

using namespace zoqtest;

namespace {

// Banca, Cassa and Carta; categories "Stipendio" (income), "Auto" (expense,
// with Benzina and Bollo) and "Diverse" (both); destinations Casa and Ufficio;
// payees Rossi and Bianchi. Rows r1..r4 and two transfers, one touching
// Banca (t9) and one not (t10).
struct Variazioni {
    Registro r;
    Copione c;
    // Maps the names used in the tests to the IDs the archive gave. Reading an unknown name with
    // [] adds it with ID 0 and raises no error, so a misspelt name quietly turns into a reference
    // to 0.
    QMap<QString, int> id;

    // last_insert_rowid belongs to the connection and to its latest insert, so it has to be read
    // right after the statement and through the same database object.
    int Inserisci(const QString& sql, const QVariantList& valori = {}) {
        r.archivio.db().Execute(sql, valori);
        return r.archivio.Valore("SELECT last_insert_rowid()").toInt();
    }

    Variazioni() {
        // The accounts come first because the rows and the payment mode below need their IDs. The
        // last argument is the opening balance, which eliminaRisorsa relies on when it expects 100
        // - 15 - 50 for Cassa.
        id["Banca"] = r.Risorsa("Banca", 1, 1000);
        id["Cassa"] = r.Risorsa("Cassa", 1, 100);
        id["Carta"] = r.Risorsa("Carta", 1, 0);
        // The tpo values decide which changes of category are refused: 0 is income, 1 expense and
        // 2 accepts both.
        id["Stipendio"] = Inserisci("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Stipendio', 0)");
        id["Auto"] = Inserisci("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Auto', 1)");
        id["Diverse"] = Inserisci("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Diverse', 2)");
        for (const char* s : {"Benzina", "Bollo"})
            id[s] = Inserisci("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES (?, ?)",
                              {s, id["Auto"]});
        for (const char* d : {"Casa", "Ufficio"})
            id[d] = Inserisci("INSERT INTO T_Destinazioni (Desc) VALUES (?)", {d});
        for (const char* s : {"Rossi", "Bianchi"})
            id[s] = Inserisci("INSERT INTO T_Soggetti (Desc) VALUES (?)", {s});
        // This mode belongs to Banca, which is why the rows moved to Cassa in the "risorsa" case
        // end up without a mode.
        id["Bonifico"] = Inserisci("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES ('Bonifico', ?)",
                                   {id["Banca"]});
        // Writes one row of T_Mov directly. A null name becomes Null in the table, and giroconto
        // is the number shared by the two legs of a transfer, 0 for an ordinary row. The mode is
        // filled in for money leaving Banca alone, so r1, r2 and one leg of t9 have it and r3 does
        // not.
        const auto mov = [&](const char* desc, const char* risorsa, double ent, double usc,
                             const char* gruppo, const char* sotto, QVariant dest, QVariant sogg,
                             int giroconto = 0) {
            const auto rif = [&](const char* n) { return n ? QVariant(id[n]) : QVariant(); };
            // A text is looked up as a name and anything else is passed on unchanged, so an empty
            // QVariant arrives in the table as Null.
            const auto segno = [&](const QVariant& v) {
                return v.typeId() == QMetaType::QString ? QVariant(id[v.toString()]) : v;
            };
            Inserisci("INSERT INTO T_Mov (dtA, RisorsaID, Desc, Ent, Usc, GruppoID, SottogruppoID, "
                      "DestinazioneID, SoggettoID, ModalitaID, sal, Giroconto) "
                      "VALUES (?,?,?,?,?,?,?,?,?,?,'*',?)",
                      {QDate(2005, 3, 10), id[risorsa], desc, ent, usc, rif(gruppo), rif(sotto),
                       segno(dest), segno(sogg),
                       QString(risorsa) == "Banca" && usc > 0 ? QVariant(id["Bonifico"])
                                                              : QVariant(),
                       giroconto});
        };
        mov("r1", "Banca", 0, 30, "Auto", "Benzina", "Casa", "Rossi");
        mov("r2", "Banca", 0, 20, "Auto", nullptr, QVariant(), QVariant());
        mov("r3", "Banca", 1000, 0, "Stipendio", nullptr, QVariant(), QVariant());
        mov("r4", "Cassa", 0, 15, "Auto", "Bollo", "Ufficio", "Bianchi");
        // The two legs are linked by nothing but the number 9: 100 leaves Banca and enters Cassa.
        // t10 does the same with 50 between Cassa and Carta, so no leg of it touches Banca.
        mov("t9", "Banca", 0, 100, nullptr, nullptr, QVariant(), QVariant(), 9);
        mov("t9", "Cassa", 100, 0, nullptr, nullptr, QVariant(), QVariant(), 9);
        mov("t10", "Cassa", 0, 50, nullptr, nullptr, QVariant(), QVariant(), 10);
        mov("t10", "Carta", 50, 0, nullptr, nullptr, QVariant(), QVariant(), 10);
        // The inserts above bypass the program's own bookkeeping, so balances and totals have to
        // be built once before a test can compare them.
        RiorganizzaArchivio(false);
    }

    // T_Mov, one line a row in ID order: description, account,
    // category/sub-category, destination, payee, mode, income, expense; a
    // reference shown by name, "0" when 0 and "-" when Null.
    QMap<int, QString> RighePerID() {
        // Keyed by MovID, so that variazioni can pair the same row before and after a run. The map
        // also does the sorting, as the query has no ORDER BY.
        QMap<int, QString> righe;
        // coalesce takes the name if the reference finds one, else the bare ID, else "-". A
        // reference to 0 therefore stays distinct from Null.
        const auto rs = r.archivio.db().OpenRecordset(
            "SELECT Desc, risorsa, coalesce(Gruppo, '-') || '/' || coalesce(Sottogruppo, '-'), "
            "coalesce(destinazione, CAST(DestinazioneID AS TEXT), '-'), "
            "coalesce(Soggetto, CAST(SoggettoID AS TEXT), '-'), coalesce(modalita, '-'), Ent, Usc, "
            "MovID FROM Q_Mov",
            jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList campi;
            // Fields 0 to 7 make up the text, for example "r1 Banca Auto/Benzina Casa Rossi
            // Bonifico 0 30"; field 8 is the ID and serves as the key.
            for (int i = 0; i < 8; ++i) campi << rs->Fields(i).Value().toString();
            righe[rs->Fields(8).Value().toInt()] = campi.join(' ');
        }
        return righe;
    }
    QStringList Righe() { return RighePerID().values(); }

    // T_Mov's rows with a category, in ID order: description, category,
    // sub-category by name, "0" when 0 and "-" when Null.
    QStringList Gruppi() {
        QStringList righe;
        // The inner join with T_Gruppi leaves out the transfer legs, which have no category. The
        // left join keeps rows without a sub-category and those whose sub-category is 0.
        const auto rs = r.archivio.db().OpenRecordset(
            "SELECT m.Desc || ' ' || g.Desc || ' ' || coalesce(s.Desc, CAST(m.SottogruppoID AS "
            "TEXT), '-') FROM T_Mov AS m JOIN T_Gruppi AS g ON g.GruppoID=m.GruppoID LEFT JOIN "
            "T_Sottogruppi AS s ON s.SottogruppoID=m.SottogruppoID ORDER BY m.MovID",
            jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) righe << rs->Fields(0).Value().toString();
        return righe;
    }

    // A list's entry by name: "" the blank item, "nessuno" no selection.
    void Scegli(QComboBox* c, const QString& nome) {
        // The entries are found by the ID they carry, the blank one carrying 0. A misspelt name
        // also gives 0 and would select the blank entry where the list has one. This sets the
        // selection and no more: the caller must run the _Click method where another list depends
        // on it.
        c->setCurrentIndex(nome == "nessuno" ? -1 : c->findData(nome.isEmpty() ? 0 : id[nome]));
        // A failed QVERIFY2 marks the test as failed but returns from this helper alone, so the
        // calling test goes on with its next line.
        QVERIFY2(nome == "nessuno" || c->currentIndex() >= 0, qPrintable(nome));
    }

    // The messages shown since the start.
    QStringList Messaggi() {
        // The whole history is returned, not the messages of the latest run; tests that start more
        // than one run pick theirs with mid or last.
        QStringList t;
        for (const auto& b : c.Chiamate("MsgBox")) t << b.Argomenti["testo"].toString();
        return t;
    }

    // Balances and totals equal those the reorganisation rebuilds.
    void ComeRiorganizzato() {
        // The figures the run left are saved before the rebuild, which overwrites them and serves
        // as the reference. Since it changes the archive, call this after the other checks, or
        // they would see rebuilt figures.
        const QStringList totali = r.Totali(true);
        QList<double> saldi;
        for (const char* n : {"Banca", "Cassa", "Carta"}) saldi << r.Campo("Saldo", id[n]);
        RiorganizzaArchivio(false);
        QCOMPARE(r.Totali(true), totali);
        // The saved balances are matched by position, so both loops must name the accounts in the
        // same order. The small tolerance allows for sums of doubles made in a different order.
        int i = 0;
        for (const char* n : {"Banca", "Cassa", "Carta"})
            QVERIFY(std::fabs(r.Campo("Saldo", id[n]) - saldi[i++]) < 1e-9);
    }
};

const QString kDomanda = "Vuoi veramente applicare le modifiche impostate?";
const QString kFatto = "Variazioni automatiche terminate!";

}  // namespace

class tst_frmVarVariazioni : public QObject {
    Q_OBJECT
private slots:
    // The window is a single instance that outlives the test body, whereas the archive behind its
    // lists is local to each test. Unloading it keeps one test's entries and selections from
    // reaching the next.
    void cleanup() {
        frmVarVariazioni::Scarica();
        frmMain::Distruggi();
    }

    void variazioni_data() {
        // The tab number also indexes the arrays of lists and buttons in variazioni: 0 category, 1
        // account, 2 destination, 3 payee.
        QTest::addColumn<int>("scheda");
        QTest::addColumn<bool>("elimina");
        QTest::addColumn<QStringList>("da");  // source lists' entries
        QTest::addColumn<QStringList>("a");   // target lists' entries
        QTest::addColumn<QStringList>("cambiate");  // rows changed, "rN -" deleted
        QTest::addColumn<QString>("rifiuto");       // "" run
        const QString tipologia =
            "Non è possibile modificare movimenti con gruppi di diversa tipologia (entrata/uscita).";
        // The blank source stands for rows without a destination. r1 has Casa and r4 has Ufficio,
        // so the other six change, transfer legs included.
        QTest::newRow("destinazione dal vuoto")
            << 2 << false << QStringList{""} << QStringList{"Casa"}
            << QStringList{"r2 Banca Auto/- Casa - Bonifico 0 20",
                           "r3 Banca Stipendio/- Casa - - 1000 0", "t9 Banca -/- Casa - Bonifico 0 100",
                           "t9 Cassa -/- Casa - - 100 0", "t10 Cassa -/- Casa - - 0 50",
                           "t10 Carta -/- Casa - - 50 0"}
            << "";
        QTest::newRow("destinazione al vuoto")
            << 2 << false << QStringList{"Casa"} << QStringList{""}
            << QStringList{"r1 Banca Auto/Benzina - Rossi Bonifico 0 30"} << "";
        // With a category chosen but no sub-category, the source covers just the rows that have
        // none: r2 changes, while r1 with Benzina and r4 with Bollo stay in Auto.
        QTest::newRow("gruppo senza sottogruppo")
            << 0 << false << QStringList{"Auto", "nessuno"} << QStringList{"Diverse", "nessuno"}
            << QStringList{"r2 Banca Diverse/- - - Bonifico 0 20"} << "";
        QTest::newRow("sottogruppo in un altro")
            << 0 << false << QStringList{"Auto", "Benzina"} << QStringList{"Auto", "Bollo"}
            << QStringList{"r1 Banca Auto/Bollo Casa Rossi Bonifico 0 30"} << "";
        QTest::newRow("entrata in uscita")
            << 0 << false << QStringList{"Stipendio", "nessuno"} << QStringList{"Auto", "nessuno"}
            << QStringList{} << tipologia;
        QTest::newRow("uscita in entrata")
            << 0 << false << QStringList{"Auto", "Bollo"} << QStringList{"Stipendio", "nessuno"}
            << QStringList{} << tipologia;
        // Allowed although the types differ, because a category of type 2 takes income as well as
        // expense.
        QTest::newRow("entrata in entrambi")
            << 0 << false << QStringList{"Stipendio", "nessuno"} << QStringList{"Diverse", "nessuno"}
            << QStringList{"r3 Banca Diverse/- - - - 1000 0"} << "";
        // The missing target is reported after the user has confirmed, so the question comes first
        // in the messages here too.
        QTest::newRow("gruppo mancante")
            << 0 << false << QStringList{"Auto", "nessuno"} << QStringList{"nessuno", "nessuno"}
            << QStringList{} << "Selezionare il gruppo con cui variare i movimenti!";
        // Only the Banca leg of t9 moves, and both its legs are then on Cassa, 100 out and 100 in.
        // The other leg is not listed because it did not change.
        QTest::newRow("risorsa")
            << 1 << false << QStringList{"Banca"} << QStringList{"Cassa"}
            << QStringList{"r1 Cassa Auto/Benzina Casa Rossi - 0 30", "r2 Cassa Auto/- - - - 0 20",
                           "r3 Cassa Stipendio/- - - - 1000 0", "t9 Cassa -/- - - - 0 100"}
            << "";
        QTest::newRow("risorsa mancante")
            << 1 << false << QStringList{"Banca"} << QStringList{"nessuno"} << QStringList{}
            << "Selezionare la risorsa con cui variare i movimenti!";
        QTest::newRow("soggetto al vuoto")
            << 3 << false << QStringList{"Rossi"} << QStringList{""}
            << QStringList{"r1 Banca Auto/Benzina Casa - Bonifico 0 30"} << "";
        QTest::newRow("elimina sottogruppo")
            << 0 << true << QStringList{"Auto", "Bollo"} << QStringList{} << QStringList{"r4 -"}
            << "";
        QTest::newRow("elimina destinazione")
            << 2 << true << QStringList{"Ufficio"} << QStringList{} << QStringList{"r4 -"} << "";
        // Transfers have no payee on either leg, so both legs of t9 and t10 go together with r2
        // and r3. r1 and r4 remain because they name Rossi and Bianchi.
        QTest::newRow("elimina senza soggetto")
            << 3 << true << QStringList{""} << QStringList{}
            << QStringList{"r2 -", "r3 -", "t9 -", "t9 -", "t10 -", "t10 -"} << "";
    }
    void variazioni() {
        QFETCH(int, scheda);
        QFETCH(bool, elimina);
        QFETCH(QStringList, da);
        QFETCH(QStringList, a);
        QFETCH(QStringList, cambiate);
        QFETCH(QString, rifiuto);
        Variazioni v;
        const QMap<int, QString> prima = v.RighePerID();
        frmVarVariazioni& f = frmVarVariazioni::Istanza();
        f.show();
        f.SSTab1->setCurrentIndex(scheda);
        // The default button has to follow the tab, or Enter would start the run of a different
        // one.
        QVERIFY(f.cmdAvvia[scheda]->isDefault());
        const QList<QList<QComboBox*>> sorgenti = {{f.cboDaGruppo, f.cboDaSottogruppo},
                                                   {f.cboDaRisorsa},
                                                   {f.cboDaDestinazione},
                                                   {f.cboDaSoggetto}};
        const QList<QList<QComboBox*>> bersagli = {{f.cboAGruppo, f.cboASottogruppo},
                                                   {f.cboARisorsa},
                                                   {f.cboADestinazione},
                                                   {f.cboASoggetto}};
        const QList<QRadioButton*> eliminazioni = {f.optGruppoEli, f.optRisorsaEli,
                                                   f.optDestinazioneEli, f.optSoggettoEli};
        // The sub-category list is filled by cboDaGruppo_Click, so it has to run between the two
        // choices: before it the list does not hold the entry that Scegli looks for.
        for (int i = 0; i < da.size(); ++i) {
            v.Scegli(sorgenti[scheda][i], da[i]);
            if (scheda == 0 && i == 0) f.cboDaGruppo_Click();
        }
        for (int i = 0; i < a.size(); ++i) {
            v.Scegli(bersagli[scheda][i], a[i]);
            if (scheda == 0 && i == 0) f.cboAGruppo_Click();
        }
        if (elimina) eliminazioni[scheda]->setChecked(true);
        // A deletion has no target, so its lists must be disabled while it is chosen and enabled
        // otherwise.
        for (QComboBox* c : bersagli[scheda]) QCOMPARE(c->isEnabled(), !elimina);

        // The answers are queued before the click because the boxes appear while it runs: Yes to
        // the question, then OK to whichever message ends the run, the refusal or the completion.
        v.c.Rispondi("MsgBox", win::Pulsante::Si);
        v.c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdAvvia[scheda]->click();
        QCOMPARE(v.Messaggi(), (QStringList{kDomanda, rifiuto.isEmpty() ? kFatto : rifiuto}));

        // The rows that changed, as they are now; the deleted ones as "rN -".
        const QMap<int, QString> dopo = v.RighePerID();
        // Walks the rows as they were and looks each one up by ID. A missing one is noted by its
        // description, the text up to the first space, so losing both legs of t9 gives "t9 -"
        // twice.
        QStringList diverse;
        for (auto i = prima.begin(); i != prima.end(); ++i) {
            if (!dopo.contains(i.key()))
                diverse << i.value().section(' ', 0, 0) + " -";
            else if (dopo[i.key()] != i.value())
                diverse << dopo[i.key()];
        }
        QCOMPARE(diverse, cambiate);
        QVERIFY(f.isVisible());
        v.ComeRiorganizzato();
    }

    // A change of category over rows whose sub-category differs (a name,
    // Null, 0): each row ends with the target's category and sub-category,
    // whichever fields it had to change; the other rows stay.
    void sottogruppiDiversi_data() {
        QTest::addColumn<bool>("senzaSottogruppo");  // the source's rows without one only
        QTest::addColumn<QString>("gruppo");
        QTest::addColumn<QString>("sottogruppo");  // "" Null
        QTest::addColumn<QStringList>("righe");
        QTest::newRow("in un altro, senza")
            << false << "Diverse"
            << ""
            << QStringList{"r1 Diverse -", "r2 Diverse -", "r3 Stipendio -", "r4 Diverse -",
                           "r5 Diverse -"};
        QTest::newRow("in un altro, con quello di una riga")
            << false << "Diverse"
            << "Bollo"
            << QStringList{"r1 Diverse Bollo", "r2 Diverse Bollo", "r3 Stipendio -",
                           "r4 Diverse Bollo", "r5 Diverse Bollo"};
        QTest::newRow("nello stesso, senza")
            << false << "Auto"
            << ""
            << QStringList{"r1 Auto -", "r2 Auto -", "r3 Stipendio -", "r4 Auto -", "r5 Auto -"};
        // A source without sub-category takes both ways of having none, Null in r2 and 0 in r5,
        // and leaves r1 and r4 alone.
        QTest::newRow("senza sottogruppo, Null e 0")
            << true << "Diverse"
            << ""
            << QStringList{"r1 Auto Benzina", "r2 Diverse -", "r3 Stipendio -", "r4 Auto Bollo",
                           "r5 Diverse -"};
        // The category stays the same and just the sub-category changes, so r2 and r5 must still
        // be written although GruppoID already has its final value.
        QTest::newRow("senza sottogruppo, nello stesso")
            << true << "Auto"
            << "Benzina"
            << QStringList{"r1 Auto Benzina", "r2 Auto Benzina", "r3 Stipendio -", "r4 Auto Bollo",
                           "r5 Auto Benzina"};
    }
    void sottogruppiDiversi() {
        QFETCH(bool, senzaSottogruppo);
        QFETCH(QString, gruppo);
        QFETCH(QString, sottogruppo);
        QFETCH(QStringList, righe);
        Variazioni v;
        {
            // A sub-category of 0: the relations refuse it, the condition
            // on a source of 0 takes it.
            jet::SenzaRelazioni senzaRelazioni(v.r.archivio.db());
            v.Inserisci(
                "INSERT INTO T_Mov (dtA, RisorsaID, Desc, Ent, Usc, GruppoID, "
                "SottogruppoID, sal, Giroconto) VALUES (?, ?, 'r5', 0, 5, ?, 0, '*', 0)",
                {QDate(2005, 3, 11), v.id["Cassa"], v.id["Auto"]});
        }
        Variazione c;
        // There is no space after AND, so this relies on the text from CondizioneID starting with
        // a separator. Without the second condition every Auto row is taken, whatever its
        // sub-category.
        c.dove = "GruppoID=" + QString::number(v.id["Auto"]) +
                 (senzaSottogruppo ? " AND" + CondizioneID("SottogruppoID", 0) : QString());
        const QVariant nuovo = sottogruppo.isEmpty() ? QVariant() : QVariant(v.id[sottogruppo]);
        // Each entry gives a field, its new value and the value the source rows are known to hold.
        // The category is known to be Auto. The sub-category is left open with nullopt when the
        // rows may differ, and is 0 when just those without one are taken.
        c.assegna = {
            {"GruppoID", v.id[gruppo], v.id["Auto"]},
            {"SottogruppoID", nuovo, senzaSottogruppo ? std::optional<qint64>(0) : std::nullopt}};
        // The master rows the new values refer to, each with its table and key. The sub-category's
        // value may be Null, when there is no row to refer to.
        c.bersagli = {{"T_Gruppi", "GruppoID", v.id[gruppo]},
                      {"T_Sottogruppi", "SottogruppoID", nuovo}};
        QVERIFY(EseguiVariazione(c));
        QCOMPARE(v.Gruppi(), righe);
    }

    // An account's rows deleted with every leg of its transfers; No to
    // either question changes nothing.
    void eliminaRisorsa() {
        Variazioni v;
        const QStringList prima = v.Righe();
        frmVarVariazioni& f = frmVarVariazioni::Istanza();
        f.show();
        f.SSTab1->setCurrentIndex(1);
        v.Scegli(f.cboDaRisorsa, "Banca");
        f.optRisorsaEli->setChecked(true);
        const QString giroconti = "Attenzione: si procederà anche alla cancellazione dei giroconti "
                                  "nei quali compare la risorsa \"Banca\". Vuoi veramente continuare?";
        // One answer is enough for the first run, because No to the general question ends it
        // before the transfers are mentioned. The second run needs two, which makes three messages
        // in all.
        v.c.Rispondi("MsgBox", win::Pulsante::No);
        f.cmdAvvia[1]->click();
        v.c.Rispondi("MsgBox", win::Pulsante::Si);
        v.c.Rispondi("MsgBox", win::Pulsante::No);
        f.cmdAvvia[1]->click();
        QCOMPARE(v.Messaggi(), (QStringList{kDomanda, kDomanda, giroconti}));
        QCOMPARE(v.Righe(), prima);

        v.c.Rispondi("MsgBox", win::Pulsante::Si);
        v.c.Rispondi("MsgBox", win::Pulsante::Si);
        v.c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdAvvia[1]->click();
        // Skips the three messages of the two abandoned runs.
        QCOMPARE(v.Messaggi().mid(3), (QStringList{kDomanda, giroconti, kFatto}));
        // The Cassa leg of t9 is gone too, although that row was not on the deleted account. t10
        // stays because neither of its legs is on Banca.
        QCOMPARE(v.Righe(), (QStringList{"r4 Cassa Auto/Bollo Ufficio Bianchi - 0 15",
                                         "t10 Cassa -/- - - - 0 50", "t10 Carta -/- - - - 50 0"}));
        // The 100 that t9 had brought in no longer counts, so Cassa goes from 135 to 35.
        QCOMPARE(v.r.Campo("Saldo", v.id["Cassa"]), 100.0 - 15 - 50);
        v.ComeRiorganizzato();
    }

    // A statement the archive refuses: the transfers deleted before it come
    // back, balances and totals stay, the error is shown.
    void errore() {
        Variazioni v;
        // The condition spares transfer legs, so t9 can be deleted before r1, r2 or r3 is refused.
        // RAISE(ABORT) undoes the refused statement alone, so t9 comes back only if the whole run
        // is rolled back.
        v.r.archivio.db().Execute(
            QString("CREATE TRIGGER no_conto BEFORE DELETE ON T_Mov WHEN OLD.Giroconto=0 AND "
                    "OLD.RisorsaID=%1 BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")
                .arg(v.id["Banca"]));
        const QStringList prima = v.Righe();
        const QStringList totali = v.r.Totali();
        frmVarVariazioni& f = frmVarVariazioni::Istanza();
        f.show();
        f.SSTab1->setCurrentIndex(1);
        v.Scegli(f.cboDaRisorsa, "Banca");
        f.optRisorsaEli->setChecked(true);
        v.c.Rispondi("MsgBox", win::Pulsante::Si);
        v.c.Rispondi("MsgBox", win::Pulsante::Si);
        v.c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdAvvia[1]->click();
        const QStringList m = v.Messaggi();
        QCOMPARE(m.size(), 3);
        // The text after the fixed opening holds the error number, a hyphen and the description;
        // the trigger's own word shows that the original cause reaches the user.
        QVERIFY2(m[2].startsWith("Si è verificato il seguente errore durante la variazione: ") &&
                     m[2].contains("-") && m[2].contains("rifiutato"),
                 qPrintable(m[2]));
        QCOMPARE(v.Righe(), prima);
        QCOMPARE(v.r.Totali(), totali);
    }

    // A target gone since the lists were filled: the engine's own refusal of
    // a row without its master row, nothing written.
    void bersaglioSparito() {
        Variazioni v;
        const QStringList prima = v.Righe();
        frmVarVariazioni& f = frmVarVariazioni::Istanza();
        f.show();
        f.SSTab1->setCurrentIndex(2);
        v.Scegli(f.cboDaDestinazione, "Casa");
        // Chosen while Ufficio still exists. The list keeps the entry and its ID after the row is
        // deleted below, and that is the state being tested.
        v.Scegli(f.cboADestinazione, "Ufficio");
        // r4 still names Ufficio, so its reference is cleared first; otherwise the relations would
        // refuse the deletion.
        v.r.archivio.db().Execute("UPDATE T_Mov SET DestinazioneID=Null WHERE DestinazioneID=?",
                                  {v.id["Ufficio"]});
        v.r.archivio.db().Execute("DELETE FROM T_Destinazioni WHERE DestinazioneID=?",
                                  {v.id["Ufficio"]});
        // Taken after the deletion, because r4 has changed by then and the rows from the start are
        // no longer the right reference.
        const QStringList senzaUfficio = v.Righe();
        v.c.Rispondi("MsgBox", win::Pulsante::Si);
        v.c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdAvvia[2]->click();
        QCOMPARE(v.Messaggi().last(),
                 "Si è verificato il seguente errore durante la variazione: 3201-Impossibile "
                 "aggiungere o modificare il record: è necessario un record correlato nella "
                 "tabella collegata. (T_Destinazioni)");
        QCOMPARE(v.Righe(), senzaUfficio);
        // Makes sure that the preparation did change r4, so that the check above really compares
        // with the archive after the deletion.
        QVERIFY(prima != senzaUfficio);
    }

    // The main window's figures follow the committed run at once, the
    // window still open: the account's balance moves with its rows.
    void totaliMostrati() {
        Variazioni v;
        // The totals are worked out for the month, year and account shown, so all three are set
        // before the first calculation. Cassa is the account that will receive the rows.
        Mostrato().ImpostaMese(3);
        Mostrato().ImpostaAnno(2005);
        Mostrato().ImpostaRisorsa(v.id["Cassa"]);
        RicalcolaTotali();
        const double prima = TotaliCorrenti().SaldoFineMese;
        frmVarVariazioni& f = frmVarVariazioni::Istanza();
        f.show();
        f.SSTab1->setCurrentIndex(1);
        v.Scegli(f.cboDaRisorsa, "Banca");
        v.Scegli(f.cboARisorsa, "Cassa");
        v.c.Rispondi("MsgBox", win::Pulsante::Si);
        v.c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdAvvia[1]->click();
        QCOMPARE(v.Messaggi().last(), kFatto);
        // Kept as a copy, so that the recalculation below cannot alter it: the figures left by the
        // run must equal those worked out afresh.
        const TTotaliCorrenti mostrati = TotaliCorrenti();
        // Banca's rows: 1000 in, 30 + 20 + 100 out.
        QCOMPARE(mostrati.SaldoFineMese, prima + 1000 - 150);
        RicalcolaTotali();
        QVERIFY(TotaliCorrenti() == mostrati);
        v.ComeRiorganizzato();
    }

    // The lists at each opening: every row, the categories in the editors'
    // order, nothing selected; the sub-categories follow the category.
    void elenchi() {
        Variazioni v;
        // A destination no longer in use must still be offered, since old rows may name it and
        // need changing.
        v.r.archivio.db().Execute("UPDATE T_Destinazioni SET InUso=0 WHERE DestinazioneID=?",
                                  {v.id["Ufficio"]});
        frmVarVariazioni& f = frmVarVariazioni::Istanza();
        f.show();
        QStringList gruppi;
        // Keeps the three categories added by the fixture and skips entries with lower IDs, such
        // as a blank one. Stipendio was inserted first, so its ID is the lowest of the three.
        for (int i = 0; i < f.cboDaGruppo->count(); ++i)
            if (f.cboDaGruppo->itemData(i).toInt() >= v.id["Stipendio"])
                gruppi << f.cboDaGruppo->itemText(i);
        QCOMPARE(gruppi, (QStringList{"+ Stipendio", "- Auto", "± Diverse"}));
        QCOMPARE(f.cboADestinazione->count(), 3);  // the blank, Casa, Ufficio (not in use)
        for (QComboBox* c : f.findChildren<QComboBox*>()) QCOMPARE(c->currentIndex(), -1);
        v.Scegli(f.cboDaGruppo, "Auto");
        f.cboDaGruppo_Click();
        // Benzina and Bollo and nothing else: unlike the destinations, this list has no blank
        // entry, so having no sub-category is expressed by leaving it unselected.
        QCOMPARE(f.cboDaSottogruppo->count(), 2);
        QCOMPARE(f.cboDaSottogruppo->currentIndex(), -1);
        // Hiding and showing counts as a new opening: the lists are filled again with nothing
        // selected, and with no category chosen the sub-category list has to be empty.
        f.hide();
        f.show();
        QCOMPARE(f.cboDaSottogruppo->count(), 0);
        QCOMPARE(f.cboDaGruppo->currentIndex(), -1);
    }
};

ZOQ_TEST(tst_frmVarVariazioni)
#include "tst_frmVarVariazioni.moc"
