// The set-up wizard: its pages driven through the named controls, the checks
// and their plain boxes, what Salva writes, and the wizard in the archive
// opening (before the main window, leaving early, a failing store).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

#include "archives/ManArcConfig.h"
#include "masterdata/frmZumboImpostazioni.h"
#include "platform/help/cHtmlHelp.h"
#include "register/frmMain.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/modMain.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/impostazioni.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The wizard is a single shared instance; cleanup() unloads it, so each test gets a new one on its
// first page. It has to be shown, since the tests read isVisible() and the focus.
frmZumboImpostazioni& Mostrata() {
    frmZumboImpostazioni& f = frmZumboImpostazioni::Istanza();
    f.show();
    return f;
}

// Presses the button as a user would, so the current page's checks run and the wizard moves on
// only if they pass.
void Continua(frmZumboImpostazioni& f) { f.cmdContinua->click(); }

// The page of the current accounts, from the welcome page.
void AiConti(frmZumboImpostazioni& f) {
    // Holds only for a wizard still on page 0: two presses lead over page 1, with its default
    // choice, to page 2.
    Continua(f);
    Continua(f);
}

// One account typed in; `altro` asks for another.
void Conto(frmZumboImpostazioni& f, const QString& nome, const QString& saldo, bool altro,
           bool postale = false) {
    // Needs page 2 in front. With altro the wizard stays there with its fields reset, until
    // MaxConti accounts are in; without it, it goes on to the cards, page 3. A refused entry
    // leaves it on page 2.
    f.txtNomeCC->setText(nome);
    f.txtSaldoCC->setText(saldo);
    (postale ? f.optPosta : f.optBanca)->click();
    if (altro)
        f.cmdNewCC->click();
    else
        Continua(f);
}

// The card page's answer for the account asked.
void Carta(frmZumboImpostazioni& f, const QString& nome) {
    // Answers for one account, so it is called once per account entered. The choice is clicked
    // before the name is typed: Si opens the name's frame, and No clears the name.
    if (nome.isEmpty()) {
        f.optNo->click();
    } else {
        f.optSi->click();
        f.txtCarta->setText(nome);
    }
    Continua(f);
}

// A plain box with that text was shown last: OK only, no icon, the program's title.
void VerificaBox(const Copione& c, const QString& testo,
                 win::Pulsanti pulsanti = win::Pulsanti::OK) {
    // A failed QCOMPARE leaves only this function: the test is marked as failed, but the caller
    // goes on.
    const Chiamata b = c.Ultima("MsgBox");
    QCOMPARE(b.Argomenti["testo"].toString(), testo);
    QCOMPARE(b.Argomenti["titolo"].toString(), QString("Vobra Fintello 5"));
    QCOMPARE(b.Argomenti["icona"].toInt(), int(win::Icona::Nessuna));
    QCOMPARE(b.Argomenti["pulsanti"].toInt(), int(pulsanti));
}

// One row of T_Risorse as the tests compare it. Values are filled in by position, here and in the
// expected rows of righeScritte(), so the order of the fields must stay as it is.
struct Risorsa {
    QString Desc;
    int Tipo;
    double SaldoIni;
    QVariant Link;  // the linked account's Desc
    // How many T_Modalita rows belong to it, 0 for a card.
    int Modi;
};

QVector<Risorsa> Risorse(jet::Database& db) {
    QVector<Risorsa> r;
    // The LEFT JOIN keeps rows without a linked account, whose Link is then null; an inner join
    // would return only the cards. Sorting by RisorsaID lets the tests check the order in which
    // the rows were stored.
    auto rs = db.OpenRecordset(
        "SELECT r.[Desc], r.Tipo, r.SaldoIni, l.[Desc], "
        "(SELECT count(*) FROM T_Modalita m WHERE m.RisorsaID=r.RisorsaID) "
        "FROM T_Risorse r LEFT JOIN T_Risorse l ON l.RisorsaID=r.RisorsaLinkID "
        "ORDER BY r.RisorsaID",
        jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        r << Risorsa{rs->Fields(0).Value().toString(), rs->Fields(1).Value().toInt(),
                     rs->Fields(2).Value().toDouble(), rs->Fields(3).Value(),
                     rs->Fields(4).Value().toInt()};
    return r;
}

// Rows of the tables the wizard writes, and its settings row. (The opening
// writes settings rows of its own.)
QVector<int> Conteggi(jet::Database& db) {
    // The five counts keep the order of the queries, so two results can be compared as a whole,
    // before and after.
    QVector<int> n;
    for (const char* sql : {"SELECT count(*) FROM T_Risorse", "SELECT count(*) FROM T_Modalita",
                            "SELECT count(*) FROM T_Gruppi", "SELECT count(*) FROM T_Sottogruppi",
                            "SELECT count(*) FROM CFG WHERE dsc='UserType'"}) {
        auto rs = db.OpenRecordset(sql, jet::dbOpenSnapshot);
        n << rs->Fields(0).Value().toInt();
    }
    return n;
}

// Leaves a fresh copy of master.db in a folder of its own and returns its path; opening it is left
// to the caller.
QString NuovoArchivioDiProva() {
    const QString cartella = NuovoPercorso("") + "/";
    QDir().mkpath(cartella);
    const QString p = cartella + "Casa.zoq";
    QFile::copy(CartellaProgramma() + "master.db", p);
    // QFile::copy takes over the permissions of the source, so a read-only master.db would give an
    // archive that cannot be written.
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TManArcConfig& c = ManArcConfig();
    // Starts from the default settings, so nothing a former test set remains; this must come
    // before the fields below.
    c = TManArcConfig();
    c.FileImpostazioni = CartellaProgramma() + "zoq.ini";
    c.Sezione = "ManArc";
    c.db_Ext = ".zoq";
    c.db_BackupExt = ".zoz";
    c.DirCorrente = cartella;
    c.db_DirArcDefault = cartella;
    c.MostraGestioneArchivi = true;
    return p;
}

// May be called in mid-test to open the same archive again, and once more by cleanup(): an archive
// that is absent or already closed is passed over. The archive is closed before the main window is
// destroyed.
void Chiudi() {
    TDatiArchivio& d = DatiArchivio();
    if (d.DbArchivio && d.DbArchivio->IsOpen()) ChiusuraArchivio(false);
    frmMain::Distruggi();
}

}  // namespace

class tst_frmZumboImpostazioni : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test and each data row, also after a failure, so a wizard left
    // half-way or an open archive does not reach the next one.
    void cleanup() {
        frmZumboImpostazioni::Scarica();
        Chiudi();
    }

    void pagineETipoDiUtilizzo() {
        Copione c;
        frmZumboImpostazioni& f = Mostrata();
        // No title text, and not the empty one that shows the program's name.
        QCOMPARE(f.windowTitle(), " ");
        QVERIFY(f.windowFlags() & Qt::Tool);
        QVERIFY(!(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!f.imgBordo->pixmap().isNull() && !f.imgLogo->pixmap().isNull());
        // Looks up the label by the current page's number, such as lblTitolo(1), so it must be
        // called again after each Continua.
        auto titolo = [&f] {
            return f.findChild<QLabel*>(QString("lblTitolo(%1)").arg(f.Pagina()))->text();
        };
        QCOMPARE(f.Pagina(), 0);
        QCOMPARE(titolo(), QString("Benvenuto!"));
        for (int i = 1; i < 6; ++i) QVERIFY(!f.pic[i]->isVisible());
        Continua(f);
        QCOMPARE(titolo(), QString("Tipo di utilizzo"));
        QVERIFY(!f.pic[0]->isVisible() && f.pic[1]->isVisible());
        QCOMPARE(f.pic[1]->pos(), f.pic[0]->pos());
        QVERIFY(f.optTipoA->isChecked());
        QCOMPARE(f.optTipoA->text(), QString("Gestione dell'attività"));
        QCOMPARE(f.cboTipo->count(), 7);
        QCOMPARE(f.cboTipo->currentText(), QString("Industria / Artigianato"));
        QCOMPARE(f.cboTipo->itemText(6), QString("Altro"));
        QVERIFY(f.cboTipo->isVisible());
        f.optTipoF->click();
        QVERIFY(!f.cboTipo->isVisible());
        f.optTipoA->click();
        QVERIFY(f.cboTipo->isVisible());
        f.optTipoP->click();
        QVERIFY(!f.cboTipo->isVisible());
        Continua(f);
        QCOMPARE(titolo(), QString("Conti correnti"));
        QCOMPARE(f.focusWidget(), f.txtNomeCC);
        QCOMPARE(c.Conta("MsgBox"), 0);

        // The help answers the release of F1 and takes the wizard as its owner. Its window is
        // closed at the end, so it does not stay open for later tests.
        QTest::keyRelease(&f, Qt::Key_F1);
        QCOMPARE(GuidaHtml().OwnerHwnd.data(), &f);
        QVERIFY(GuidaHtml().Browser()->source().toLocalFile().endsWith("index.html"));
        GuidaHtml().Finestra()->close();
    }

    void controlliDeiConti_data() {
        // prima gives a row the earlier account that its duplicate name needs; campo is the object
        // name of the field that must have the focus after the refusal.
        QTest::addColumn<QStringList>("prima");  // accounts entered first, by cmdNewCC
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("saldo");
        QTest::addColumn<bool>("altro");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("campo");
        QTest::newRow("saldo non numerico") << QStringList() << "Conto"
                                            << "abc" << false << "Valore non valido!"
                                            << "txtSaldoCC";
        // "1.000" typed: 1 with three decimals, more than the archive keeps.
        for (const QString& t : {"1" + QString(310, '0'), QString("inf"), QString("1e300"),
                                 QString("1,000")})
            QTest::newRow(qPrintable("saldo " + t.left(12)))
                << QStringList() << "Conto" << t << false << "Valore non valido!" << "txtSaldoCC";
        // Cassa is the name of the cash row the wizard adds itself, so no account may take it, in
        // capitals or not.
        QTest::newRow("cassa") << QStringList() << "cassa"
                               << "0" << false << "Nome non valido!"
                               << "txtNomeCC";
        QTest::newRow("stesso nome in altre maiuscole")
            << QStringList{"CONTO 1"} << "Conto 1"
            << "0" << false << "Nome già usato per una precedente risorsa!"
            << "txtNomeCC";
        // A name of two spaces counts as empty. It is refused here because another account was
        // asked for; Continua with no account at all leads to the question in nessunConto()
        // instead.
        QTest::newRow("altro conto senza nome")
            << QStringList() << "  "
            << "0" << true << "Inserire un nome per questo conto corrente!"
            << "txtNomeCC";
        QTest::newRow("altro conto con nome doppio")
            << QStringList{"Banca"} << "banca"
            << "5" << true << "Nome già usato per una precedente risorsa!"
            << "txtNomeCC";
    }
    void controlliDeiConti() {
        QFETCH(QStringList, prima);
        QFETCH(QString, nome);
        QFETCH(QString, saldo);
        QFETCH(bool, altro);
        QFETCH(QString, messaggio);
        QFETCH(QString, campo);
        Copione c;
        frmZumboImpostazioni& f = Mostrata();
        AiConti(f);
        // Each earlier account goes in through cmdNewCC, so the wizard is still on page 2 for the
        // entry under test.
        for (const QString& p : prima) Conto(f, p, "1", true);
        QCOMPARE(f.Pagina(), 2);
        // The answer is set before the press, since the box is shown while Conto() runs.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Conto(f, nome, saldo, altro);
        QCOMPARE(c.Conta("MsgBox"), 1);
        VerificaBox(c, messaggio);
        QCOMPARE(f.Pagina(), 2);
        QCOMPARE(f.focusWidget()->objectName(), campo);
        // Ready to be typed over.
        auto* casella = qobject_cast<QLineEdit*>(f.focusWidget());
        QVERIFY(casella);
        QCOMPARE(casella->selectedText(), casella->text());
        // Mended, the same press goes on: the request for another account
        // was not kept from the refused press.
        f.txtNomeCC->setText("Nuovo");
        f.txtSaldoCC->setText("1");
        Continua(f);
        QCOMPARE(f.Pagina(), 3);
    }

    void saldoVuotoContaZero() {
        Copione c;
        ArchivioAperto a;
        frmZumboImpostazioni& f = Mostrata();
        AiConti(f);
        // The name is stored without its outer spaces and the blank balance as 0. The fields are
        // then ready for the next account: balance 0, no name, bank chosen.
        Conto(f, " Banca ", "  ", true);
        QCOMPARE(f.txtSaldoCC->text(), QString("0"));
        QCOMPARE(f.txtNomeCC->text(), QString());
        QVERIFY(f.optBanca->isChecked());
        // The comma is the decimal sign, so this is stored as -12.5; an overdrawn account is
        // allowed.
        Conto(f, "Posta", "-12,5", false, true);
        Carta(f, "");
        Carta(f, "");
        f.txtCassa->setText("");
        Continua(f);
        QCOMPARE(f.txtCassa->text(), QString("0"));
        QCOMPARE(f.Pagina(), 5);
        QCOMPARE(f.focusWidget(), f.cmdContinua);
        Continua(f);
        QVERIFY(!f.isVisible());
        const auto r = Risorse(a.db());
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].Desc, QString("Banca"));
        QCOMPARE(r[0].SaldoIni, 0.0);
        QCOMPARE(r[1].Tipo, 20);
        QCOMPARE(r[1].SaldoIni, -12.5);
        QCOMPARE(r[2].Desc, QString("Cassa"));
        QCOMPARE(r[2].SaldoIni, 0.0);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    void cassaNonNumerica() {
        Copione c;
        frmZumboImpostazioni& f = Mostrata();
        AiConti(f);
        // Yes to having no account: the card page has nothing to ask and is skipped, so page 2
        // leads to page 4.
        c.Rispondi("MsgBox", win::Pulsante::Si);
        Continua(f);
        QCOMPARE(f.Pagina(), 4);
        f.txtCassa->setText("1,2,3");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Continua(f);
        VerificaBox(c, "Valore non valido!");
        QCOMPARE(f.Pagina(), 4);
        QCOMPARE(f.focusWidget(), f.txtCassa);
        QCOMPARE(f.txtCassa->selectedText(), QString("1,2,3"));
    }

    void caselleImportoFiltranoITasti() {
        frmZumboImpostazioni& f = Mostrata();
        AiConti(f);
        f.txtSaldoCC->clear();
        // Typed key by key, letters are dropped and the point becomes a comma: 1a2.5x gives 12,5.
        // setText() does not pass through the keys, which is how the other tests get abc into the
        // box.
        QTest::keyClicks(f.txtSaldoCC, "1a2.5x");
        QCOMPARE(f.txtSaldoCC->text(), QString("12,5"));
    }

    void nessunConto() {
        Copione c;
        ArchivioAperto a;
        frmZumboImpostazioni& f = Mostrata();
        AiConti(f);
        c.Rispondi("MsgBox", win::Pulsante::No);
        Continua(f);
        VerificaBox(c, "Sei sicuro di non voler inserire almeno un conto corrente?",
                    win::Pulsanti::SiNo);
        QCOMPARE(f.Pagina(), 2);
        QCOMPARE(f.focusWidget(), f.txtNomeCC);
        c.Rispondi("MsgBox", win::Pulsante::Si);
        Continua(f);
        QCOMPARE(f.Pagina(), 4);
        QCOMPARE(f.focusWidget(), f.txtCassa);
        f.txtCassa->setText("20");
        Continua(f);
        Continua(f);
        const auto r = Risorse(a.db());
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].Desc, QString("Cassa"));
        QCOMPARE(r[0].Tipo, 0);
        QCOMPARE(r[0].SaldoIni, 20.0);
        QCOMPARE(r[0].Modi, 1);
    }

    void paginaCartaPerOgniConto() {
        Copione c;
        frmZumboImpostazioni& f = Mostrata();
        AiConti(f);
        Conto(f, "Uno", "1", true);
        Conto(f, "Due", "2", true);
        Conto(f, "Tre", "3", false);
        QCOMPARE(f.Pagina(), 3);
        QCOMPARE(f.lblCC->text(), QString("Uno?"));
        QVERIFY(f.optNo->isChecked() && !f.frmCarta->isVisible());
        f.optSi->click();
        QVERIFY(f.frmCarta->isVisible());
        QCOMPARE(f.focusWidget(), f.txtCarta);

        // tre clashes with the third account although the first is being asked about, so a card
        // name is checked against the other accounts too. CASSA and cassa with spaces show that
        // capitals and outer spaces do not count.
        const struct {
            const char* carta;
            const char* messaggio;
        } rifiuti[] = {
            {"", "Inserire un nome per la carta di credito!"},
            {"tre", "Nome già usato per un precedente conto corrente!"},
            {"CASSA", "Nome non valido!"},
            {" cassa ", "Nome non valido!"},
        };
        for (const auto& r : rifiuti) {
            c.Rispondi("MsgBox", win::Pulsante::OK);
            f.txtCarta->setText(r.carta);
            Continua(f);
            VerificaBox(c, r.messaggio);
            QCOMPARE(f.Pagina(), 3);
            QCOMPARE(f.lblCC->text(), QString("Uno?"));
            QCOMPARE(f.focusWidget(), f.txtCarta);
        }
        f.txtCarta->setText(" Visa ");
        Continua(f);
        QCOMPARE(f.lblCC->text(), QString("Due?"));
        QVERIFY(f.optNo->isChecked() && !f.frmCarta->isVisible() && f.txtCarta->text().isEmpty());

        c.Rispondi("MsgBox", win::Pulsante::OK);
        Carta(f, "VISA");
        VerificaBox(c, "Nome già usato per una precedente carta di credito!");
        // No drops the refused name with its frame, so the next Continua has nothing to check.
        f.optNo->click();
        QVERIFY(f.txtCarta->text().isEmpty() && !f.frmCarta->isVisible());
        Continua(f);
        QCOMPARE(f.lblCC->text(), QString("Tre?"));
        Carta(f, "Amex");
        QCOMPARE(f.Pagina(), 4);
        QCOMPARE(c.Conta("MsgBox"), 5);
    }

    void centesimoConto() {
        Copione c;
        ArchivioAperto a;
        frmZumboImpostazioni& f = Mostrata();
        AiConti(f);
        // The last account asks for another too, but at MaxConti the wizard goes on to the cards
        // by itself, without a box.
        for (int i = 1; i <= frmZumboImpostazioni::MaxConti; ++i) {
            QCOMPARE(f.Pagina(), 2);
            Conto(f, QString("Conto %1").arg(i), QString::number(i), true);
        }
        QCOMPARE(f.Pagina(), 3);
        QCOMPARE(f.lblCC->text(), QString("Conto 1?"));
        for (int i = 1; i <= frmZumboImpostazioni::MaxConti; ++i) {
            QCOMPARE(f.lblCC->text(), QString("Conto %1?").arg(i));
            Carta(f, i == 100 ? "Ultima" : "");
        }
        QCOMPARE(f.Pagina(), 4);
        Continua(f);
        Continua(f);
        const auto r = Risorse(a.db());
        // 100 accounts, one card and the cash row: the card is at index 100, right after its
        // account at 99, and Cassa is last.
        QCOMPARE(r.size(), 102);
        QCOMPARE(r[99].Desc, QString("Conto 100"));
        QCOMPARE(r[100].Desc, QString("Ultima"));
        QCOMPARE(r[100].Link.toString(), QString("Conto 100"));
        QCOMPARE(r[101].Desc, QString("Cassa"));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // Salva: the rows in order, each account with its modes and its card.
    void righeScritte() {
        Copione c;
        ArchivioAperto a;
        // The main currency is not always the first row.
        a.db().Execute("UPDATE T_Valute SET Principale=0, cambio=2");
        a.db().Execute(
            "INSERT INTO T_Valute ([Desc], Valuta, cambio, Principale) "
            "VALUES ('Franco', 'CHF', 1, -1)");
        // The ID is read back, and must differ from 1, so a save that took the first currency
        // would not pass.
        const int principale =
            a.Valore("SELECT ValutaID FROM T_Valute WHERE Principale<>0").toInt();
        QVERIFY(principale != 1);
        frmZumboImpostazioni& f = Mostrata();
        AiConti(f);
        // The point groups thousands and the comma marks decimals: 1.000,50 is stored as 1000.5.
        Conto(f, "Banca", "1.000,50", true);
        Conto(f, "Posta", "30", false, true);
        Carta(f, "Visa");
        Carta(f, "Postepay");
        f.txtCassa->setText("15,25");
        Continua(f);
        f.Salva();
        const auto r = Risorse(a.db());
        // Each card follows its account at once and links to it, with type 60, no balance and no
        // modes. A missing link compares as an empty string.
        const QVector<Risorsa> attese = {{"Banca", 10, 1000.5, QVariant(), 6},
                                         {"Visa", 60, 0, "Banca", 0},
                                         {"Posta", 20, 30, QVariant(), 7},
                                         {"Postepay", 60, 0, "Posta", 0},
                                         {"Cassa", 0, 15.25, QVariant(), 1}};
        QCOMPARE(r.size(), attese.size());
        for (int i = 0; i < r.size(); ++i) {
            QCOMPARE(r[i].Desc, attese[i].Desc);
            QCOMPARE(r[i].Tipo, attese[i].Tipo);
            QCOMPARE(r[i].SaldoIni, attese[i].SaldoIni);
            QCOMPARE(r[i].Link.toString(), attese[i].Link.toString());
            QCOMPARE(r[i].Modi, attese[i].Modi);
        }
        QCOMPARE(
            a.Valore("SELECT count(*) FROM T_Risorse WHERE InUso=-1 AND ValutaID=?", {principale})
                .toInt(),
            5);
        // group_concat would join several names with a bar, so the bare name also shows that there
        // is only one.
        QCOMPARE(a.Valore("SELECT group_concat(m.[Desc], '|') FROM T_Modalita m JOIN T_Risorse r "
                          "ON r.RisorsaID=m.RisorsaID WHERE r.[Desc]='Cassa'")
                     .toString(),
                 QString("Contanti"));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    void tipoDiUtilizzo_data() {
        QTest::addColumn<QString>("opzione");
        QTest::addColumn<int>("settore");
        QTest::addColumn<QString>("lettera");
        QTest::addColumn<int>("categorie");
        QTest::newRow("attività, commercio al dettaglio") << "optTipoA" << 1 << "A" << 17;
        QTest::newRow("familiare") << "optTipoF" << 1 << "F" << 16;
        QTest::newRow("personale") << "optTipoP" << 4 << "P" << 16;
    }
    void tipoDiUtilizzo() {
        QFETCH(QString, opzione);
        QFETCH(int, settore);
        QFETCH(QString, lettera);
        QFETCH(int, categorie);
        Copione c;
        ArchivioAperto a;
        frmZumboImpostazioni& f = Mostrata();
        Continua(f);
        // The sector is set in each row, even where the type hides the list: the rows for F and P
        // expect the same 16 categories with sectors 1 and 4.
        f.cboTipo->setCurrentIndex(settore);
        f.findChild<QRadioButton*>(opzione)->click();
        // Saved straight from page 1, with no account entered, so T_Risorse gets only the cash
        // row.
        f.Salva();
        QCOMPARE(a.Valore("SELECT sVal FROM CFG WHERE dsc='UserType'").toString(), lettera);
        QCOMPARE(a.Valore("SELECT nVal FROM CFG WHERE dsc='UserType'").toInt(), 0);
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Gruppi").toInt(), categorie);
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Risorse").toInt(), 1);
    }

    // The opening of a new archive: the wizard before the main window, then
    // the reorganisation and the main window with the new accounts.
    void primaDellaFinestraPrincipale() {
        Copione c;
        const QString p = NuovoArchivioDiProva();
        GuidaImpostazioni g;
        bool primaDelMain = false;
        // Registered before the opening, because bApriDB() does not return until the wizard is
        // left. The result goes into a flag: a failed QVERIFY in here would leave only the lambda.
        g.Quando([&](QWidget* w) {
            auto& f = static_cast<frmZumboImpostazioni&>(*w);
            primaDelMain = QApplication::activeModalWidget() == w && f.isModal() &&
                           (!frmMain::Caricata() || !frmMain::Istanza().isVisible());
            AiConti(f);
            Conto(f, "Banca", "100", true);
            Conto(f, "Posta", "50,5", false, true);
            Carta(f, "Visa");
            Carta(f, "");
            f.txtCassa->setText("7");
            Continua(f);
            Continua(f);
        });
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        QCOMPARE(g.Viste, 1);
        QVERIFY(primaDelMain);
        QVERIFY(!frmZumboImpostazioni::Caricata());
        jet::Database& db = *DatiArchivio().DbArchivio;
        const auto r = Risorse(db);
        QCOMPARE(r.size(), 4);
        // With no movements yet, Saldo must equal SaldoIni; the wizard's rows have to be in place
        // before the balances are worked out.
        auto rs = db.OpenRecordset("SELECT count(*) FROM T_Risorse WHERE Saldo<>SaldoIni",
                                   jet::dbOpenSnapshot);
        QCOMPARE(rs->Fields(0).Value().toInt(), 0);
        QComboBox* cbo = frmMain::Istanza().cboRisorsa;
        for (const char* nome : {"Banca", "Visa", "Posta", "Cassa"})
            QVERIFY2(cbo->findText(nome, Qt::MatchContains) >= 0, nome);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    void uscitaAnticipata() {
        Copione c;
        const QString p = NuovoArchivioDiProva();
        GuidaImpostazioni g;
        g.Quando([](QWidget* w) {
            auto& f = static_cast<frmZumboImpostazioni&>(*w);
            AiConti(f);
            Conto(f, "Banca", "100", false);
            Carta(f, "Visa");
            f.txtCassa->setText("7");
            Continua(f);
            f.close();  // on the last page, before its Continua
        });
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        // Accounts, card and cash were filled in, yet nothing is stored before the last Continua.
        QCOMPARE(Conteggi(*DatiArchivio().DbArchivio), QVector<int>({0, 0, 0, 0, 0}));
        Chiudi();
        // Opened again, the archive still counts as not set up: the wizard returns and Viste goes
        // from 1 to 2.
        g.Quando([](QWidget* w) { w->close(); });
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        QCOMPARE(g.Viste, 2);
    }

    void erroreInSalva() {
        Copione c;
        const QString p = NuovoArchivioDiProva();
        QVector<int> prima;
        {
            // Counted before the opening and closed again in this block, so that bApriDB() finds
            // the archive free.
            auto db = jet::OpenDatabase(p);
            prima = Conteggi(*db);
            db->Close();
        }
        QString rapporto;
        c.RispondiCon("MsgBox", [&rapporto](const QVariantMap& a) {
            rapporto = a["testo"].toString();
            return QVariant(int(win::Pulsante::OK));
        });
        GuidaImpostazioni g;
        // The save meets a trigger of the open archive (an archive that holds
        // one from the start is refused at its opening).
        const char* trigger =
            "CREATE TRIGGER prova_cassa BEFORE INSERT ON T_Risorse "
            "WHEN NEW.[Desc]='Cassa' BEGIN SELECT RAISE(ABORT, 'cassa rifiutata'); END";
        g.Quando([trigger](QWidget* w) {
            auto& f = static_cast<frmZumboImpostazioni&>(*w);
            DatiArchivio().DbArchivio->Execute(trigger);
            AiConti(f);
            Conto(f, "Banca", "100", false);
            Carta(f, "Visa");
            Continua(f);
            Continua(f);
        });
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        QVERIFY2(rapporto.contains("Procedura: frmZumboImpostazioni!Salva"), qPrintable(rapporto));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["icona"].toInt(), int(win::Icona::Critica));
        // Cassa is the last row saved, so the account and its card had already been inserted when
        // the trigger aborted. Unchanged counts show that the save is undone as a whole.
        QCOMPARE(Conteggi(*DatiArchivio().DbArchivio), prima);
        // Dropped before closing, because an archive that holds a trigger would be refused when
        // opened again.
        DatiArchivio().DbArchivio->Execute("DROP TRIGGER prova_cassa");
        Chiudi();
        g.Quando([](QWidget* w) { w->close(); });
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        QCOMPARE(g.Viste, 2);
    }
};

ZOQ_TEST(tst_frmZumboImpostazioni)
#include "tst_frmZumboImpostazioni.moc"
