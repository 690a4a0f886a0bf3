// The cash-journal import window driven through its named controls: the
// generation check, the list of a period, a registration with accounts,
// payment modes and payees found or created by name and transfers as two
// legs, the keys that skip what was imported, the parameters' check, a
// failed write that leaves the archive as it was, and the menu entry.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "exchange/AperturaScambio.h"
#include "exchange/frmImportQZ09.h"
#include "register/Aperture.h"
#include "register/frmMain.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/Liste.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"
#include "tests/fixtures/ArchivioQuarzeo09.h"
#include "tests/support/ambiente.h"
#include "tests/exchange/Quarzeo.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

const QVariant N;

// The frame's surroundings with IDImportazione 5 next, and the invoicing
// archive to read.
struct ProvaQZ09 : ProvaQuarzeo {
    QString file = NuovoPercorso(".qzt");

    // The clock stands inside March 2024, so the period the wizard proposes covers the days that
    // Voce builds. The four GUID rows use up import numbers 1 to 4, which leaves 5 for the archive
    // under test; expected keys such as "5-10" and "5-77" depend on that count.
    ProvaQZ09() {
        c.Ora = QDateTime(QDate(2024, 3, 20), QTime(9, 0));
        for (int i = 1; i <= 4; ++i)
            a.db().Execute("INSERT INTO T_ImportQZ (DbGuid) VALUES (?)",
                           {"altro" + QString::number(i)});
    }
    qint32 Id(const QString& sql, const QVariantList& v = {}) { return a.Valore(sql, v).toInt(); }

    // Shown (once) and moved on from its step up to panel passo, the clock's
    // month as period; stops where a step refuses (the MsgBox answers
    // queued by the caller).
    void Fino(frmImportQZ09& f, int passo, bool soloNuovi = false) {
        // The path is typed on the first call alone. Later calls find the window visible and go on
        // from the step where it stands, so a test can stop at the list, change something and then
        // continue to the registration.
        if (!f.isVisible()) {
            f.show();
            f.txtFileName->setText(file);
        }
        while (f.Passo < passo) {
            if (f.Passo == 1) f.chkOnlyNotImported->setChecked(soloNuovi);
            // Index 0 holds the defaults for income and index 1 those for expenses. They are
            // chosen on the way out of step 3, so a call that asks for step 3 itself returns
            // before this point and leaves the boxes as the window filled them.
            if (f.Passo == 3) {
                SelezionaID(f.cboGrp[0], vendite);
                SelezionaID(f.cboRis[0], cassa);
                SelezionaID(f.cboGrp[1], acquisti);
                SelezionaID(f.cboRis[1], cassa);
            }
            // A refused step leaves Passo unchanged, and without this comparison the loop would
            // click the same button for ever. Nothing is returned, so the caller learns of a
            // refusal by reading Passo.
            const short prima = f.Passo;
            f.cmdSucc->click();
            if (f.Passo == prima) return;
        }
    }
    QStringList Elenco(const frmImportQZ09& f) {
        QStringList r;
        for (int i = 0; i < f.lst->count(); ++i) r << f.lst->item(i)->text();
        return r;
    }
    // The transactions, in the order written.
    QStringList Movimenti() {
        // The left joins keep transactions without a category, payment mode or payee; an inner
        // join on the categories would drop both legs of a transfer, which have none. Ordering by
        // MovID lets a test see that the outgoing leg is written first.
        QStringList r;
        auto rs = a.db().OpenRecordset(
            "SELECT m.dtA, m.\"Desc\", m.Ent, m.Usc, m.sal, g.\"Desc\", r.\"Desc\", o.\"Desc\", "
            "s.\"Desc\", m.Rif, m.ImportQZ, m.\"check\", m.Giroconto FROM T_Mov m "
            "LEFT JOIN T_Gruppi g ON g.GruppoID=m.GruppoID "
            "LEFT JOIN T_Risorse r ON r.RisorsaID=m.RisorsaID "
            "LEFT JOIN T_Modalita o ON o.ModalitaID=m.ModalitaID "
            "LEFT JOIN T_Soggetti s ON s.SoggettoID=m.SoggettoID ORDER BY m.MovID",
            jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList campi;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QVariant v = rs->Fields(i).Value();
                // Null is tested before anything else and printed as N, which keeps it apart from
                // an empty string: an unsettled row shows nothing between the bars for sal, while
                // a row without a payee shows N. Column 0 is the date, cut to day and month.
                campi << (jet::IsNull(v) ? QString("N")
                          : i == 0       ? v.toDateTime().date().toString("dd/MM")
                                         : v.toString());
            }
            r << campi.join('|');
        }
        return r;
    }
};

VoceQZ09 Voce(qint32 id, int giorno, double importo, QVariant risorsa = N, QVariant giroconto = N) {
    VoceQZ09 v;
    v.IDPrimaNota = id;
    v.Data = QDate(2024, 3, giorno);
    v.Importo = importo;
    v.risorsa = risorsa;
    v.IDGiroconto = giroconto;
    return v;
}

// The journal of the main cases.
ArchivioQZ09 Giornale() {
    ArchivioQZ09 a;
    // The payment reference has 36 characters and is expected back as its first 30, so this entry
    // also checks the cut. Payee 3 becomes "Rossi" through the Anagrafica row added below.
    VoceQZ09 banca = Voce(10, 15, 1234.5, QString("Banca"));
    banca.CategPagamento = QString("Bonifico");
    banca.Desc = QString("Saldo");
    banca.IDAnagr = 3;
    banca.rifPagam = QString("RIF-0123456789-0123456789-0123456789");
    // An expense, not settled, on an account that the import has to create. Document 12 supplies
    // the text put before the description: "Fatt. 12 del 10/01/2024 (RB 30gg) - saldo".
    VoceQZ09 negozio = Voce(77, 16, -40, QString("Cassa Negozio"));
    negozio.CategPagamento = QString("Contanti");
    negozio.Desc = QString("saldo");
    negozio.IDDoc = 12;
    negozio.NomePagamDoc = QString("RB 30gg");
    negozio.Saldato = false;
    // An account name made of blanks counts as none, so the row goes to the default account,
    // Cassa, and its payment mode is left out. An amount of exactly zero is not treated as income:
    // it takes the expense category, Acquisti.
    VoceQZ09 senzaRisorsa = Voce(78, 17, 0, QString("   "));
    senzaRisorsa.CategPagamento = QString("Contanti");
    senzaRisorsa.Desc = QString("zero");
    // Entries 20 and 21 are the legs of transfer 9, dated a day apart; both are expected under 18
    // March, the date of the outgoing leg. Entry 30 stands alone in transfer 11, so it is listed
    // but cannot be registered.
    VoceQZ09 versamento = Voce(20, 18, -100, QString("Banca"), 9);
    versamento.Desc = QString("versamento");
    VoceQZ09 arrivo = Voce(21, 19, 100, QString("Cassa"), 9);
    arrivo.Desc = QString("arrivo");
    VoceQZ09 solo = Voce(30, 19, 5, QString("Banca"), 11);
    // The entries are deliberately not in date order: arrivo, of the 19th, comes before negozio,
    // of the 16th, while the expected list runs by date. The two assignments below use positions 6
    // and 7, so a new entry must not shift them.
    a.PrimaNota = {banca, arrivo, negozio, senzaRisorsa, versamento, solo,
                   Voce(40, 2, 1), Voce(41, 4, 1)};
    a.PrimaNota[6].Data = QDate(2024, 2, 28);  // outside the period
    a.PrimaNota[7].Data = QDate(2024, 4, 1);
    a.Anagrafica = {{3, "Rossi"}};
    a.Documenti = {{12, QString("I"), QDate(2024, 1, 10), QString("12")}};
    return a;
}

}  // namespace

class tst_frmImportQZ09 : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each test function and each data row. The main window is one shared
    // instance, so dropping it here gives the next test a new one.
    void cleanup() { frmMain::Distruggi(); }

    void generazioneERevisione_data() {
        QTest::addColumn<int>("versione");
        QTest::addColumn<int>("revisione");
        QTest::addColumn<bool>("accettato");
        // The limit is version 2009 with revision 600. Revision 599 is refused by one, and 2006 is
        // refused in spite of its revision 900, so a high revision does not make up for an older
        // version.
        QTest::newRow("2009 rev. 600") << 2009 << 600 << true;
        QTest::newRow("2010 rev. 600") << 2010 << 600 << true;
        QTest::newRow("2009 rev. 599") << 2009 << 599 << false;
        QTest::newRow("2006") << 2006 << 900 << false;
    }
    void generazioneERevisione() {
        QFETCH(int, versione);
        QFETCH(int, revisione);
        QFETCH(bool, accettato);
        ProvaQZ09 p;
        ArchivioQZ09 a;
        a.Config.Versione = versione;
        a.Config.Revisione = revisione;
        ScriviArchivioQZ09(p.file, a);
        frmImportQZ09 f;
        if (!accettato) p.c.Rispondi("MsgBox", win::Pulsante::OK);
        p.Fino(f, 1);
        QCOMPARE(f.Passo, short(accettato ? 1 : 0));
        if (!accettato)
            QCOMPARE(p.c.Ultima("MsgBox").Argomenti["testo"].toString(),
                     QString("L'archivio non può essere importato\r\nL'importazione è in grado di "
                             "gestire archivi Quarzeo 2009 rev. 06 o successive."));
    }

    void finestraEArchiviNonLeggibili() {
        ProvaQZ09 p;
        frmImportQZ09 f;
        f.show();
        QCOMPARE(f.windowTitle(), QString("Importazione dati Quarzeo"));
        QCOMPARE(f.property("HelpContextID").toInt(), 3);
        QCOMPARE(f.chkOnlyNotImported->text(),
                 QString("Importare solo movimenti mai importati in precedenza"));
        QCOMPARE(f.lblInfo->text(),
                 QString("Importazione dei dati di prima nota inseriti in Quarzeo"));
        // One of our own archives is no invoicing archive.
        p.c.Rispondi("MsgBox", win::Pulsante::OK);
        f.txtFileName->setText(p.a.percorso());
        f.cmdSucc->click();
        QCOMPARE(p.c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Impossibile aprire l'archivio " + p.a.percorso() +
                     "\r\n\r\nIl file non è un archivio di di una versione Quarzeo supportata, "
                     "oppure è un archivio danneggiato!");
        QCOMPARE(f.Passo, short(0));
        // Without its journal the error is reported and the wizard stays.
        ArchivioQZ09 senza;
        // A missing journal table does not stop the opening step, which takes Passo to 1. The
        // failure comes with the next click, when the entries are read; it is reported and Passo
        // stays at 1.
        senza.Senza = {"TPrimaNota"};
        ScriviArchivioQZ09(p.file, senza);
        f.txtFileName->setText(p.file);
        f.cmdSucc->click();
        QCOMPARE(f.Passo, short(1));
        p.c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdSucc->click();
        QCOMPARE(f.Passo, short(1));
        QVERIFY(p.c.Ultima("MsgBox").Argomenti["testo"].toString().contains(
            "frmImportQZ09!cmdSucc_Click"));
        // A period without entries.
        ScriviArchivioQZ09(p.file, {});
        // The file has been rewritten with an empty journal while the window stands on step 1.
        // Going back and forward takes it through the opening step again, and the click after that
        // finds no entries instead of a missing table.
        f.cmdPrec->click();
        f.cmdSucc->click();
        p.c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdSucc->click();
        QCOMPARE(p.c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Nessun movimento trovato!"));
        QCOMPARE(f.Passo, short(1));
    }

    void elencoERegistrazione() {
        ProvaQZ09 p;
        ScriviArchivioQZ09(p.file, Giornale());
        frmImportQZ09 f;
        p.Fino(f, 2);
        QCOMPARE(p.Elenco(f),
                 QStringList({"15/03/2024 Banca (Bonifico +1.234,50 ) - Saldo - Rossi",
                              "16/03/2024 Cassa Negozio (Contanti -40,00 ) - saldo",
                              "17/03/2024     (Contanti 0,00 ) - zero",
                              "18/03/2024 giroconto ( 100,00) - versamento",
                              "19/03/2024 giroconto ( 5,00)"}));
        QCOMPARE(f.lst->item(0)->data(Qt::UserRole).toLongLong(), 10);
        for (int i = 0; i < f.lst->count(); ++i)
            QCOMPARE(f.lst->item(i)->checkState(), Qt::Checked);
        f.txtCheck->setText("Q");
        p.Fino(f, 4);
        QCOMPARE(f.Passo, short(4));
        f.cmdRegistra->click();

        // The transfer number is read back from the table, then expected on both legs. The test
        // for a positive value comes first because two legs that both carried 0 would also agree
        // with each other.
        const qint32 giroconto = p.Id("SELECT MAX(Giroconto) FROM T_Mov");
        QVERIFY(giroconto > 0);
        const QString g = QString::number(giroconto);
        QCOMPARE(p.Movimenti(),
                 QStringList({"15/03|Saldo|1234.5|0|*|Vendite|Banca|Bonifico|Rossi|"
                              "RIF-0123456789-0123456789-0123|5-10|Q|0",
                              "16/03|Fatt. 12 del 10/01/2024 (RB 30gg) - saldo|0|40||Acquisti|"
                              "Cassa Negozio|Contanti|N||5-77|Q|0",
                              "17/03|zero|0|0|*|Acquisti|Cassa|N|N||5-78|Q|0",
                              "18/03|versamento|0|100|*|N|Banca|N|N||5-20|Q|" + g,
                              "18/03|arrivo|100|0|*|N|Cassa|N|N||5-21|Q|" + g}));
        // Five rows were listed and five transactions written, but they are not the same five.
        // Three plain entries plus the two legs of transfer 9 make 5, and the lone entry 30 is
        // counted apart as incomplete.
        QCOMPARE(f.lblRisultati->text(),
                 QString("Importazione terminata:\r\n5 movimenti aggiunti.\r\n"
                         "Giroconti non importati perché incompleti: 1"));
        QVERIFY(f.lblRisultati->isVisible());
        QVERIFY(!f.cmdPrec->isEnabled() && !f.cmdRegistra->isEnabled());
        QVERIFY(DatiArchivio().bMovModificati);
        // The new account is in the main currency, its payment mode under it.
        QCOMPARE(p.Id("SELECT ValutaID FROM T_Risorse WHERE \"Desc\"='Cassa Negozio'"),
                 p.Id("SELECT ValutaID FROM T_Valute WHERE Principale<>0"));
        QCOMPARE(p.Id("SELECT COUNT(*) FROM T_Modalita m JOIN T_Risorse r ON "
                      "r.RisorsaID=m.RisorsaID WHERE m.\"Desc\"='Contanti' AND "
                      "r.\"Desc\"='Cassa Negozio'"),
                 1);
        // Settled rows reached the balances.
        QCOMPARE(p.a.Valore("SELECT Saldo FROM T_Risorse WHERE \"Desc\"='Banca'").toDouble(),
                 1134.5);
        QCOMPARE(p.a.Valore("SELECT Saldo FROM T_Risorse WHERE \"Desc\"='Cassa'").toDouble(), 100.0);
    }

    void soloNonImportati() {
        ProvaQZ09 p;
        ScriviArchivioQZ09(p.file, Giornale());
        {
            frmImportQZ09 f;
            p.Fino(f, 4);
            f.cmdRegistra->click();
        }
        // Rows of the documents' import: "5/30" on the lone transfer row's date
        // and amount, "5/40" with another amount (both in a new period).
        p.a.db().Execute("DELETE FROM T_Mov WHERE ImportQZ='5-10'");
        // A key with a slash hides an entry when date and amount agree too, whatever the account.
        // "5/30" with 5 on 19 March hides entry 30, while "5/10" with 2 does not hide entry 10,
        // whose amount is 1234.5. Entry 10 is listed again because its own "5-10" row was deleted.
        p.a.db().Execute("INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, ImportQZ) VALUES "
                         "(?, ?, 5, 0, '5/30'), (?, ?, 2, 0, '5/10')",
                         {QDate(2024, 3, 19), p.cassa, QDate(2024, 3, 15), p.cassa});
        frmImportQZ09 f;
        p.Fino(f, 2, true);
        QCOMPARE(p.Elenco(f),
                 QStringList({"15/03/2024 Banca (Bonifico +1.234,50 ) - Saldo - Rossi"}));
        // Unticked, everything again.
        f.cmdPrec->click();
        f.chkOnlyNotImported->setChecked(false);
        f.cmdSucc->click();
        QCOMPARE(f.lst->count(), 5);
    }

    void unGiroconto() {
        ProvaQZ09 p;
        ArchivioQZ09 a;
        // The incoming leg is stored first, but Ordinam puts entry 1, the outgoing one, in front.
        // Its description is the one shown in the single list row, and it is also written first.
        a.PrimaNota = {Voce(2, 15, 100, N, 4), Voce(1, 15, -100, N, 4)};
        a.PrimaNota[1].Ordinam = 1;
        a.PrimaNota[0].Ordinam = 2;
        a.PrimaNota[1].Desc = QString("banca");
        ScriviArchivioQZ09(p.file, a);
        frmImportQZ09 f;
        p.Fino(f, 2);
        QCOMPARE(p.Elenco(f), QStringList({"15/03/2024 giroconto ( 100,00) - banca"}));
        p.Fino(f, 4);
        // Without the transfer counter nothing is written.
        p.a.db().Execute("DELETE FROM T_Cont");
        p.c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRegistra->click();
        QCOMPARE(p.Movimenti(), QStringList());
        QVERIFY(f.cmdRegistra->isEnabled());
        // With the counter row back at 0, the same click succeeds and both legs get transfer
        // number 1. The entries name no account, so both fall on the default one, Cassa.
        p.a.db().Execute("INSERT INTO T_Cont (ID) VALUES (0)");
        f.cmdRegistra->click();
        QCOMPARE(p.Movimenti(), QStringList({"15/03|banca|0|100|*|N|Cassa|N|N||5-1||1",
                                             "15/03||100|0|*|N|Cassa|N|N||5-2||1"}));
        QCOMPARE(f.lblRisultati->text(), QString("Importazione terminata:\r\n2 movimenti aggiunti."));
    }

    // Nothing ticked: the choices are kept under "ImpQZ09_", 0 rows.
    void nienteSpuntato() {
        ProvaQZ09 p;
        ScriviArchivioQZ09(p.file, Giornale());
        frmImportQZ09 f;
        p.Fino(f, 2);
        f.cmdSeleziona[1]->click();
        QCOMPARE(f.lst->item(3)->checkState(), Qt::Unchecked);
        f.cmdSeleziona[0]->click();
        QCOMPARE(f.lst->item(3)->checkState(), Qt::Checked);
        f.cmdSeleziona[1]->click();
        p.Fino(f, 4);
        f.cmdRegistra->click();
        QCOMPARE(f.lblRisultati->text(), QString("Importazione terminata:\r\n0 movimenti aggiunti."));
        QCOMPARE(p.Movimenti(), QStringList());
        // RIS1 is the default account for expenses, chosen by Fino at step 3. The start of the
        // period is stored as text, so it is parsed before comparison; with the clock on 20 March
        // it gives 1 March.
        qint32 ris1 = 0;
        QVERIFY(ConfReadNum("ImpQZ09_RIS1", ris1));
        QCOMPARE(ris1, p.cassa);
        QString da;
        QVERIFY(ConfReadStr("ImpQZ09_DTADA", da));
        QCOMPARE(DataDaTesto(da).toDate(), QDate(2024, 3, 1));
    }

    void parametri_data() {
        QTest::addColumn<int>("vuota");  // 0 cboRis(0), 1 cboGrp(0), 2 cboRis(1), 3 cboGrp(1)
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("risorsa entrate") << 0 << "Specificare le risorse predefinite!";
        QTest::newRow("gruppo entrate") << 1 << "Specificare i gruppi predefiniti!";
        QTest::newRow("risorsa uscite") << 2 << "Specificare le risorse predefinite!";
        QTest::newRow("gruppo uscite") << 3 << "Specificare i gruppi predefiniti!";
    }
    void parametri() {
        QFETCH(int, vuota);
        QFETCH(QString, messaggio);
        ProvaQZ09 p;
        ArchivioQZ09 a;
        a.PrimaNota = {Voce(1, 15, 10)};  // income only
        ScriviArchivioQZ09(p.file, a);
        frmImportQZ09 f;
        // Fino stops on reaching step 3 and makes no choice there, so the test starts from the
        // boxes as the window filled them and empties one. The journal holds income alone, yet an
        // empty expense box is refused as well.
        p.Fino(f, 3);
        QComboBox* caselle[] = {f.cboRis[0], f.cboGrp[0], f.cboRis[1], f.cboGrp[1]};
        caselle[vuota]->setCurrentIndex(-1);
        p.c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdSucc->click();
        QCOMPARE(f.Passo, short(3));
        QCOMPARE(p.c.Ultima("MsgBox").Argomenti["testo"].toString(), messaggio);
    }

    void scritturaFallita() {
        ProvaQZ09 p;
        ScriviArchivioQZ09(p.file, Giornale());
        frmImportQZ09 f;
        p.Fino(f, 4);
        // The snapshot is taken at the last step, so what the earlier steps may have stored is
        // already in it. The flag is cleared here to show that a failed registration does not set
        // it.
        const QString prima = p.Stato();
        DatiArchivio().bMovModificati = false;
        // The third row's totals cannot be written (rows 1 and 3 are settled).
        p.a.db().Execute("CREATE TRIGGER guasto BEFORE UPDATE ON T_Risorse WHEN (SELECT COUNT(*) "
                         "FROM T_Mov) >= 3 BEGIN SELECT RAISE(ABORT, 'guasto'); END");
        p.c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRegistra->click();
        QVERIFY(p.c.Ultima("MsgBox").Argomenti["testo"].toString().contains("TotaliADD!TotaliADD"));
        p.a.db().Execute("DROP TRIGGER guasto");
        QCOMPARE(p.Stato(), prima);
        QVERIFY(!DatiArchivio().bMovModificati);
        QCOMPARE(f.Passo, short(4));
        QVERIFY(f.cmdRegistra->isEnabled() && !f.lblRisultati->isVisible());
        // Once mended, the same click writes it all.
        f.cmdRegistra->click();
        // Exactly five rows show that the failed attempt left none behind; rows kept from it would
        // raise the count.
        QCOMPARE(p.Movimenti().size(), 5);
    }

    void voceDiMenu() {
        ArchivioAperto a;
        // The opener is emptied first, so that finding it available afterwards proves that
        // RiempiApertureScambio has filled it.
        aperture::frmImportQZ09.Svuota();
        RiempiApertureScambio();
        QVERIFY(aperture::frmImportQZ09.Disponibile());
        QVERIFY(frmMain::Istanza().findChild<QAction*>("mnuImportaQZ09")->isEnabled());
        QDialog* d = aperture::frmImportQZ09();
        QVERIFY(dynamic_cast<frmImportQZ09*>(d));
        delete d;
    }
};

ZOQ_TEST(tst_frmImportQZ09)
#include "tst_frmImportQZ09.moc"
