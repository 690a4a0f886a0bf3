// The invoicing-import wizard's frame, through the 2006 and 2002 windows:
// opening the foreign archive (password, reasons), the generation and
// identity check, the period and the archive's import row, the controls and
// steps, the remembered choices, the registration's column check, its
// result lines and a write that fails halfway.
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "exchange/frmImportQZ02.h"
#include "exchange/frmImportQZ06.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "platform/win/Cartelle.h"
#include "startup/basRegistry.h"
#include "startup/modUtilKTV.h"
#include "tests/exchange/Quarzeo.h"
#include "tests/support/ambiente.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Dates in these tests fall in 2024 unless built by hand, with the day first and January as the
// default month: G(10) is 10/01/2024 and G(10, 2) is 10/02/2024.
QDate G(int g, int m = 1) { return QDate(2024, m, g); }

// The identity is a QVariant so that a caller can hand over any text or a Null. The fields not set
// here keep the defaults of ConfigQuarzeo.
ConfigQuarzeo Config(int versione, int revisione, const QVariant& guid = "{A}") {
    ConfigQuarzeo c;
    c.Versione = versione;
    c.Revisione = revisione;
    c.DbGuid = guid;
    return c;
}

// One sales invoice of 10/01/2024 for 300 with three due dates of 100.
QVector<TabellaJet> UnaFattura(int iddoc = 123) {
    DocumentoQZ06 d;
    d.iddoc = iddoc;
    d.Data = G(10);
    d.num = 12;
    d.Anagr_Nome = "Rossi Srl";
    d.TotDocNoRit = 300.0;
    // The order of the tables matters to the callers: senzaData and scritturaInterrotta replace
    // element 1, the due dates, and keep the other two. The due dates fall in February, March and
    // April while the document is of January, so the January period used by the tests finds them
    // through the document's date and not through their own.
    return {TabellaDocumenti06({d}),
            TabellaScadenze06({{iddoc, G(10, 2), 100.0, true},
                               {iddoc, G(10, 3), 100.0, false},
                               {iddoc, G(10, 4), 100.0, false}}),
            TabellaPagamenti06({})};
}

// Shows a window and waits until it is active, because hasFocus() is true only inside the active
// window. The result of the wait is dropped on purpose: if activation never comes, the focus
// checks fail, not this function. The caller owns the window, which closes at the end of its
// scope.
template <class F>
std::unique_ptr<F> Aperta() {
    auto f = std::make_unique<F>();
    f->show();
    QApplication::setActiveWindow(f.get());
    [[maybe_unused]] const bool attiva = QTest::qWaitForWindowActive(f.get());
    return f;
}

// Returns the remembered choices as "name=number|text", sorted by name so that a whole list can be
// compared at once. A number leaves the text part empty, as in "ImpQZ06_GRP1=0|"; a date has 0 and
// then its text, as in "ImpQZ06_DTAA=0|31/01/2024".
QStringList RigheCFG(ArchivioAperto& a, const QString& prefisso) {
    QStringList r;
    auto rs = a.db().OpenRecordset("SELECT dsc, nVal, sVal FROM CFG WHERE dsc LIKE ? ORDER BY dsc",
                                   jet::dbOpenSnapshot, {prefisso + "%"});
    for (; !rs->Eof(); rs->MoveNext())
        r << rs->Fields(0).Value().toString() + "=" + rs->Fields(1).Value().toString() + "|" +
                 rs->Fields(2).Value().toString();
    return r;
}

}  // namespace

// Each test makes its own ProvaQuarzeo before opening a window. Locals are destroyed in reverse
// order, so the windows go before the archive and the fake answers they use. A slot ending in
// _data feeds rows to the test of the same name, and QFETCH finds the columns by name and type, so
// both sides must change together.
class tst_ImportazioneQuarzeo : public QObject {
    Q_OBJECT
private slots:
    void finestraEPassi() {
        ProvaQuarzeo p;
        auto f = Aperta<frmImportQZ06>();
        QCOMPARE(f->windowTitle(), QString("Importazione dati Quarzeo 2006"));
        QCOMPARE(f->property("HelpContextID").toInt(), 1115);
        QCOMPARE(f->Passo, short(0));
        QVERIFY(f->frmPan[0]->isVisible() && !f->frmPan[1]->isVisible());
        QVERIFY(!f->cmdPrec->isEnabled() && f->cmdSucc->isVisible() && !f->cmdRegistra->isVisible());
        // With nothing remembered the proposed period is written with dashes. One typed with
        // slashes is kept as typed, as sceltaRicordata shows.
        QCOMPARE(f->txtDtaDa->text(), QString("01-01-2024"));
        QCOMPARE(f->txtDtaA->text(), QString("31-01-2024"));
        QCOMPARE(f->txtPwd->echoMode(), QLineEdit::Password);
        QCOMPARE(f->txtPwd->maxLength(), 80);
        QCOMPARE(f->chkOnlyNotImported->text(),
                 QString("Importare solo documenti  e registrazioni mai importati in precedenza"));
        // Income categories in column 0, expense ones in column 1, mixed in both.
        QCOMPARE(f->cboGrp[0]->count(), 2);
        QCOMPARE(f->cboGrp[1]->count(), 2);
        QCOMPARE(f->cboGrp[0]->currentData().toInt(), p.varie);
        QCOMPARE(f->cboRis[0]->count(), 2);
        // The chosen category's sub-categories, after a blank for none, none chosen.
        f->cboGrp[0]->setCurrentIndex(f->cboGrp[0]->findData(p.vendite));
        // The count of 2 is the blank, whose data is 0, plus one sub-category. The index stays at
        // -1, so no choice and the blank are different states on screen.
        QCOMPARE(f->cboSubGrp[0]->count(), 2);
        QCOMPARE(f->cboSubGrp[0]->itemData(0).toInt(), 0);
        QCOMPARE(f->cboSubGrp[0]->currentIndex(), -1);

        // The argument of MostraPasso is an offset, not a step number. Going back from step 0 must
        // leave the window as it is, just as going forward from step 4 does further down.
        f->MostraPasso(-1);
        QCOMPARE(f->Passo, short(0));
        QVERIFY(f->frmPan[0]->isVisible());

        // "=" is refused; one character.
        QTest::keyClicks(f->txtCheck, "=");
        QCOMPARE(f->txtCheck->text(), QString());
        QTest::keyClicks(f->txtCheck, "CD");
        QCOMPARE(f->txtCheck->text(), QString("C"));

        const QString file = p.Scrivi({}, UnaFattura());
        // An empty list means that no message box came up on the way. The candidates are step 2,
        // so two more clicks lead to step 4, the last.
        QVERIFY(p.FinoAiCandidati(*f, file, "01/01/2024", "31/01/2024").isEmpty());
        QCOMPARE(f->Passo, short(2));
        QVERIFY(f->cmdPrec->isEnabled());
        p.Avanti(*f);
        p.Avanti(*f);
        QCOMPARE(f->Passo, short(4));
        // On the last step cmdRegistra takes the place of cmdSucc, with the same geometry and as
        // the default button. Going back must hand the default role to cmdSucc again, or Enter
        // would act on a hidden button.
        QVERIFY(!f->cmdSucc->isVisible() && f->cmdRegistra->isVisible());
        QVERIFY(f->cmdRegistra->isDefault());
        QCOMPARE(f->cmdRegistra->geometry(), f->cmdSucc->geometry());
        f->MostraPasso(1);
        QCOMPARE(f->Passo, short(4));
        f->cmdPrec->click();
        QCOMPARE(f->Passo, short(3));
        QVERIFY(f->cmdSucc->isDefault());
    }

    void apertura_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("file");  // "" the archive written, "zoq" one of ours
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<bool>("focusPassword");
        // A password typed in lower case opens an archive whose code is in capitals, so letter
        // case must not count.
        QTest::newRow("lower-case password") << "SEGRETO" << "" << "segreto" << "" << false;
        QTest::newRow("no password needed") << "" << "" << "" << "" << false;
        QTest::newRow("wrong password") << "SEGRETO" << "" << "altro"
                                        << "Password di accesso non valida!" << true;
        QTest::newRow("missing password") << "SEGRETO" << "" << ""
                                          << "Password di accesso non valida!" << true;
        QTest::newRow("missing file") << "" << "/x/y.qzt" << ""
                                      << "Impossibile aprire l'archivio /x/y.qzt\r\n\r\nFile non trovato!"
                                      << false;
        // A message that starts with a line break is only the tail of the expected text. The test
        // puts the fixed opening words and the path before it, since the path is not known until
        // the test runs.
        QTest::newRow("our archive")
            << "" << "zoq" << ""
            << "\r\n\r\nIl file non è un archivio di Quarzeo oppure è un archivio danneggiato!"
            << false;
        // The name is two spaces and not an empty string, because an empty one in this column
        // already asks for a freshly written archive.
        QTest::newRow("blank name") << "" << "  " << "" << "Specificare il nome di un archivio!"
                                    << false;
        QTest::newRow("fifo") << "" << "fifo" << ""
                              << "\r\n\r\n<file> non è un file regolare ma una pipe (FIFO): non "
                                 "può essere aperto."
                              << false;
    }
    void apertura() {
        QFETCH(QString, codice);
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(QString, messaggio);
        QFETCH(bool, focusPassword);
        ProvaQuarzeo p;
        if (file.isEmpty()) file = p.Scrivi({}, UnaFattura(), codice);
        if (file == "zoq") file = CopiaMaster();
        if (file == "fifo") {
            file = NuovoPercorso(".qzt");
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
            messaggio.replace("<file>", file);
        }
        auto f = Aperta<frmImportQZ06>();
        f->txtFileName->setText(file);
        f->txtPwd->setText(password);
        const QStringList box = p.Avanti(*f, messaggio.isEmpty() ? 0 : 1);
        if (messaggio.isEmpty()) {
            QCOMPARE(box, QStringList());
            QCOMPARE(f->Passo, short(1));
            // The archive was written with the default configuration, so the identity read by the
            // window must be the default one of ConfigQuarzeo.
            QCOMPARE(f->DbGuidOrigine, ConfigQuarzeo().DbGuid.toString());
            return;
        }
        QCOMPARE(box.size(), 1);
        if (messaggio.startsWith("\r\n"))
            QCOMPARE(box[0], "Impossibile aprire l'archivio " + file + messaggio);
        else
            QCOMPARE(box[0], messaggio);
        QCOMPARE(f->Passo, short(0));
        // The refused box has the keyboard, its text selected: what is typed
        // next replaces it.
        QLineEdit* rifiutata = focusPassword ? f->txtPwd : f->txtFileName;
        // With a missing password the box is empty and the selection has length 0, so in that row
        // the focus is what counts. With the blank name the two spaces must be selected.
        QVERIFY(rifiutata->hasFocus());
        QCOMPARE(rifiutata->selectionLength(), int(rifiutata->text().size()));
    }

    // The values are QVariants so that a row can hold a Null, written N. Each refused row is meant
    // to differ from an accepted one in a single respect, so that the refusal has one possible
    // cause.
    void generazione_data() {
        QTest::addColumn<bool>("qz02");
        QTest::addColumn<QVariant>("nome");
        QTest::addColumn<QVariant>("versione");
        QTest::addColumn<QVariant>("revisione");
        QTest::addColumn<QVariant>("guid");
        QTest::addColumn<bool>("senzaRiga");
        QTest::addColumn<bool>("passa");
        const QVariant q = "Vobra Quarzeo", N;
        // The 2002 window starts at revision 3: revision 2 is refused and 3 passes. The 2006
        // window has no such floor and accepts revision 0.
        QTest::newRow("2002 rev 2") << true << q << QVariant(2002) << QVariant(2) << QVariant("{A}") << false << false;
        QTest::newRow("2002 rev 3") << true << q << QVariant(2002) << QVariant(3) << QVariant("{A}") << false << true;
        QTest::newRow("2006 in 2002") << true << q << QVariant(2006) << QVariant(5) << QVariant("{A}") << false << false;
        QTest::newRow("2006 rev 0") << false << q << QVariant(2006) << QVariant(0) << QVariant("{A}") << false << true;
        QTest::newRow("2009 in 2006") << false << q << QVariant(2009) << QVariant(600) << QVariant("{A}") << false << false;
        QTest::newRow("name in capitals") << false << QVariant("VOBRA QUARZEO") << QVariant(2006) << QVariant(1) << QVariant("{A}") << false << true;
        QTest::newRow("other product") << false << QVariant("Vobra Fattura") << QVariant(2006) << QVariant(1) << QVariant("{A}") << false << false;
        // A Null revision is not the same as 0: this row is refused, while "2006 rev 0" with the
        // same product and identity passes.
        QTest::newRow("Null revision") << false << q << QVariant(2006) << N << QVariant("{A}") << false << false;
        QTest::newRow("no row") << false << q << QVariant(2006) << QVariant(0) << QVariant("{A}") << true << false;
        // The identity must have from 1 to 50 characters. Null and empty are refused, 50
        // characters pass and 51 do not.
        QTest::newRow("Null identity") << false << q << QVariant(2006) << QVariant(0) << N << false << false;
        QTest::newRow("empty identity") << false << q << QVariant(2006) << QVariant(0) << QVariant("") << false << false;
        QTest::newRow("51-char identity") << false << q << QVariant(2006) << QVariant(0) << QVariant(QString(51, 'g')) << false << false;
        QTest::newRow("50-char identity") << false << q << QVariant(2006) << QVariant(0) << QVariant(QString(50, 'g')) << false << true;
    }
    void generazione() {
        QFETCH(bool, qz02);
        QFETCH(QVariant, nome);
        QFETCH(QVariant, versione);
        QFETCH(QVariant, revisione);
        QFETCH(QVariant, guid);
        QFETCH(bool, senzaRiga);
        QFETCH(bool, passa);
        ProvaQuarzeo p;
        ConfigQuarzeo c{nome, versione, revisione, guid, senzaRiga};
        // No other tables are written, and the accepted rows still reach step 1: the first click
        // needs only the configuration. The documents are looked for at the next click, as
        // tabelleMancanti shows.
        const QString file = p.Scrivi(c, {});
        std::unique_ptr<ImportazioneQuarzeo> f;
        if (qz02)
            f = Aperta<frmImportQZ02>();
        else
            f = Aperta<frmImportQZ06>();
        f->txtFileName->setText(file);
        const QStringList box = p.Avanti(*f, passa ? 0 : 1);
        QCOMPARE(f->Passo, short(passa ? 1 : 0));
        if (passa) return;
        // The refusal text depends on the window alone. Wrong product, generation, revision or
        // identity and a missing row all give the same message, so the row's name is what tells
        // the cases apart.
        const QString testo =
            qz02 ? "L'importazione è in grado di gestire solamente archivi Quarzeo 2002 (anche "
                   "versione PRO) creati con le revisioni successive alla 02."
                 : "L'importazione è in grado di gestire solamente archivi Quarzeo 2006 (Standard "
                   "e Professional).";
        QCOMPARE(box, QStringList{"L'archivio non può essere importato\r\n" + testo});
    }

    // Missing tables are reported under the step's handler, and the wizard stays.
    void tabelleMancanti() {
        ProvaQuarzeo p;
        auto f = Aperta<frmImportQZ06>();
        // The first click succeeds because the configuration is there, and the second fails. In
        // the 2002 case below the configuration itself is missing, so the first click fails and
        // the step stays 0.
        f->txtFileName->setText(p.Scrivi({}, {}));
        QVERIFY(p.Avanti(*f).isEmpty());
        QStringList box = p.Avanti(*f, 1);  // no TPagamenti
        QCOMPARE(box.size(), 1);
        QVERIFY2(box[0].contains("frmImportQZ06!cmdSucc_Click"), qPrintable(box[0]));
        QCOMPARE(f->Passo, short(1));

        auto g = Aperta<frmImportQZ02>();
        const QString senza = NuovoPercorso(".qzt");  // no TConfig
        ScriviArchivioJet(senza, {TabellaDocumenti02({})});
        g->txtFileName->setText(senza);
        box = p.Avanti(*g, 1);
        QCOMPARE(box.size(), 1);
        QVERIFY2(box[0].contains("frmImportQZ02!cmdSucc_Click"), qPrintable(box[0]));
        QCOMPARE(g->Passo, short(0));
    }

    void periodoEIdentita() {
        ProvaQuarzeo p;
        auto f = Aperta<frmImportQZ06>();
        f->txtFileName->setText(p.Scrivi(Config(2006, 0, "{A}"), UnaFattura()));
        p.Avanti(*f);
        // Both boxes are set to valid dates at each turn, so that only the one under test is
        // wrong. They are looked up by object name, which must therefore equal the member's name.
        for (const char* casella : {"txtDtaDa", "txtDtaA"}) {
            f->txtDtaDa->setText("01/01/2024");
            f->txtDtaA->setText("31/01/2024");
            f->findChild<QLineEdit*>(casella)->setText("32/01/2024");
            QCOMPARE(p.Avanti(*f, 1), QStringList{"Data non valida"});
            QCOMPARE(f->Passo, short(1));
            QVERIFY(f->findChild<QLineEdit*>(casella)->hasFocus());
        }
        // The archive was already accepted at step 0, yet it has no import row: the row is written
        // only once the period is valid.
        QCOMPARE(p.a.Valore("SELECT count(*) FROM T_ImportQZ").toInt(), 0);

        // One row per identity, whatever the archive's file; found again later.
        auto id = [&](const QString& guid) {
            // Each call writes a new archive file and opens a new window, so an identity can be
            // found again only through T_ImportQZ.
            auto g = Aperta<frmImportQZ06>();
            p.FinoAiCandidati(*g, p.Scrivi(Config(2006, 0, guid), UnaFattura()), "01/01/2024",
                              "31/01/2024");
            return g->IDImportazione;
        };
        const qint32 primo = id("{A}");
        QCOMPARE(id("{A}"), primo);
        QCOMPARE(id("{B}"), primo + 1);
        // Letter case does not make a new identity: "{a}" finds the row of "{A}". A double quote
        // inside the text must be stored as it is and gives a third row, so five calls leave three
        // rows, each with its first spelling.
        QCOMPARE(id("{a}"), primo);
        QCOMPARE(id("{A}\"x"), primo + 2);
        QCOMPARE(p.a.Valore("SELECT group_concat(DbGuid, ' ') FROM T_ImportQZ").toString(),
                 QString("{A} {B} {A}\"x"));
    }

    // Every click writes the choices first; they come back at the next load.
    void sceltaRicordata() {
        ProvaQuarzeo p;
        const QString file = p.Scrivi({}, UnaFattura());
        {
            auto f = Aperta<frmImportQZ06>();
            p.FinoAiCandidati(*f, file, "01/01/2024", "31/01/2024", true);
            // This button leaves no row chosen, so the registration adds 0 movements. The choices
            // are saved all the same, and the archive is still marked as modified.
            f->findChild<QPushButton*>("cmdSeleziona(1)")->click();
            f->cboGrp[0]->setCurrentIndex(f->cboGrp[0]->findData(p.vendite));
            f->cboSubGrp[0]->setCurrentIndex(f->cboSubGrp[0]->findData(p.fatture));
            f->cboRis[1]->setCurrentIndex(f->cboRis[1]->findData(p.cassa));
            QCOMPARE(p.Registra(*f), QString("Importazione terminata:\r\n0 movimenti aggiunti."));
            // After a completed registration both buttons are off, so the same window cannot
            // register twice.
            QVERIFY(!f->cmdPrec->isEnabled() && !f->cmdRegistra->isEnabled());
            QVERIFY(DatiArchivio().bMovModificati);
        }
        auto n = [](qint32 v) { return QString::number(v); };
        // The names are stored text and are compared exactly as spelled: renaming one would lose
        // the choices saved under it. SUBGRP1 is 0 because no sub-category was chosen in that
        // column.
        QCOMPARE(RigheCFG(p.a, "ImpQZ06_"),
                 QStringList({"ImpQZ06_DTAA=0|31/01/2024", "ImpQZ06_DTADA=0|01/01/2024",
                              "ImpQZ06_GRP0=" + n(p.vendite) + "|", "ImpQZ06_GRP1=" + n(p.acquisti) + "|",
                              "ImpQZ06_OnlyNotImportend=1|", "ImpQZ06_RIS0=" + n(p.banca) + "|",
                              "ImpQZ06_RIS1=" + n(p.cassa) + "|", "ImpQZ06_SUBGRP0=" + n(p.fatture) + "|",
                              "ImpQZ06_SUBGRP1=0|"}));
        QCOMPARE(p.Movimenti(), QStringList());
        {
            auto f = Aperta<frmImportQZ06>();
            QCOMPARE(f->txtDtaDa->text(), QString("01/01/2024"));
            QVERIFY(f->chkOnlyNotImported->isChecked());
            QCOMPARE(f->cboGrp[0]->currentData().toInt(), p.vendite);
            QCOMPARE(f->cboSubGrp[0]->currentData().toInt(), p.fatture);
            QCOMPARE(f->cboRis[1]->currentData().toInt(), p.cassa);
        }
        // A category no longer in use: no selection, the list of the first one kept.
        p.a.db().Execute("UPDATE T_Gruppi SET InUso=0 WHERE GruppoID=?", {p.vendite});
        auto f = Aperta<frmImportQZ06>();
        QCOMPARE(f->cboGrp[0]->currentIndex(), -1);
        // One entry means the blank alone: the first category has no sub-categories, while
        // p.vendite would give two entries.
        QCOMPARE(f->cboSubGrp[0]->count(), 1);
    }

    void cartellaENomeProposto() {
        ProvaQuarzeo p;
        RegScriviTesto(HKEY_CURRENT_USER, "Software\\Vobra\\Quarzeo2006", "ManArc.DbPath", "/srv/qz");
        RegScriviTesto(HKEY_CURRENT_USER, "Software\\Vobra\\Quarzeo2006", "ManArc.LatestDbpathName",
                       "/srv/qz/ditta.qzt");
        win::ImpostaCartellaProgramma(CartellaProgramma());
        const QString hklm = CartellaProgramma() + "hklm.ini";
        QFile h(hklm);
        QVERIFY(h.open(QIODevice::WriteOnly));
        // The machine-wide registry values are read here from hklm.ini in the program folder, with
        // the key as the section name. The 2002 window adds "/Archivi" to this directory.
        h.write("[Software\\Vobra\\Quarzeo2002]\nDirectory=sz:/opt/qz2002\n");
        h.close();
        auto f = Aperta<frmImportQZ06>();
        QCOMPARE(f->txtFileName->text(), QString("/srv/qz/ditta.qzt"));
        p.c.Rispondi("ApriFile", "/srv/qz/altra.qzt");
        f->cmdSfoglia->click();
        const QVariantMap d = p.c.Ultima("ApriFile").Argomenti;
        QCOMPARE(d["cartella"].toString(), QString("/srv/qz"));
        QCOMPARE(d["filtri"].toString(), QString("Tutti i file (*.*)|*.*|File di Quarzeo|*.qzt"));
        // The filter index counts from 1, so 2 preselects the *.qzt files although all files come
        // first in the list.
        QCOMPARE(d["indice"].toInt(), 2);
        QCOMPARE(f->txtFileName->text(), QString("/srv/qz/altra.qzt"));
        // An empty answer stands for a cancelled dialog, which must leave the name already in the
        // box untouched.
        p.c.Rispondi("ApriFile", "");
        f->cmdSfoglia->click();
        QCOMPARE(f->txtFileName->text(), QString("/srv/qz/altra.qzt"));

        auto g = Aperta<frmImportQZ02>();
        QCOMPARE(g->txtFileName->text(), QString());
        p.c.Rispondi("ApriFile", "");
        g->cmdSfoglia->click();
        QCOMPARE(p.c.Ultima("ApriFile").Argomenti["cartella"].toString(),
                 QString("/opt/qz2002/Archivi"));
        // Removed so that later tests do not find the 2002 folder through it.
        QFile::remove(hklm);
    }

    // A column the rows need must have its account and category; the other
    // column may stay empty.
    void colonneRichieste() {
        ProvaQuarzeo p;
        // A purchase of 50 with neither due dates nor payments still gives one row, in column 1.
        // Column 0 is emptied below and must raise no objection, since no row uses it.
        DocumentoQZ06 acquisto;
        acquisto.iddoc = 9;
        acquisto.TipoDoc = "U";
        acquisto.Data = G(5);
        acquisto.TotDocNoRit = 50.0;
        const QString file = p.Scrivi({}, {TabellaDocumenti06({acquisto}), TabellaScadenze06({}),
                                           TabellaPagamenti06({})});
        auto f = Aperta<frmImportQZ06>();
        QVERIFY(p.FinoAiCandidati(*f, file, "01/01/2024", "31/01/2024").isEmpty());
        f->cboRis[0]->setCurrentIndex(-1);
        f->cboGrp[0]->setCurrentIndex(-1);
        f->cboGrp[1]->setCurrentIndex(-1);
        QCOMPARE(p.Registra(*f, 1), QString());
        QCOMPARE(p.c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Specificare i gruppi predefiniti!"));
        QVERIFY(f->cmdRegistra->isEnabled());
        QCOMPARE(p.Movimenti(), QStringList());
        // The empty choice was saved even though the registration was refused, because the choices
        // are written before the checks.
        QCOMPARE(RigheCFG(p.a, "ImpQZ06_GRP1"), QStringList{"ImpQZ06_GRP1=0|"});
        // Now account and category are both missing in column 1, and the message is the one about
        // accounts: they are checked first.
        f->cboRis[1]->setCurrentIndex(-1);
        f->cmdPrec->click();
        p.c.Rispondi("MsgBox", win::Pulsante::OK);
        p.Registra(*f, 0);
        QCOMPARE(p.c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Specificare le risorse predefinite!"));
        f->cboRis[1]->setCurrentIndex(0);
        f->cboGrp[1]->setCurrentIndex(0);
        QCOMPARE(p.Registra(*f), QString("Importazione terminata:\r\n1 movimenti aggiunti."));
        QCOMPARE(p.Movimenti().size(), 1);
    }

    // A due date without a date is left out and counted apart.
    void senzaData() {
        ProvaQuarzeo p;
        QVector<TabellaJet> t = UnaFattura();
        // Null and 31/12/1979 both count as having no valid date, which makes the 2 in the
        // message. Only the March due date becomes a movement.
        t[1] = TabellaScadenze06({{123, QVariant(), 100.0, true},
                                  {123, G(10, 3), 100.0, false},
                                  {123, QDate(1979, 12, 31), 100.0, true}});
        auto f = Aperta<frmImportQZ06>();
        p.FinoAiCandidati(*f, p.Scrivi({}, t), "01/01/2024", "31/01/2024");
        QCOMPARE(p.Registra(*f),
                 QString("Importazione terminata:\r\n1 movimenti aggiunti.\r\n"
                         "Movimenti non importati perché privi di una data valida: 2"));
        QCOMPARE(p.Movimenti().size(), 1);
        // The number is 3 although March is written second: in date order it comes after Null and
        // 1979, and the due dates left out keep their place in the count.
        QVERIFY(p.Movimenti()[0].startsWith("10/03/2024|Scad n.3 - "));
    }

    // A failure at the third row's totals leaves nothing of the registration.
    void scritturaInterrotta() {
        ProvaQuarzeo p;
        auto f = Aperta<frmImportQZ06>();
        QVector<TabellaJet> t = UnaFattura();
        t[1] = TabellaScadenze06({{123, G(10, 2), 100.0, true},
                                  {123, G(10, 3), 100.0, true},
                                  {123, G(10, 4), 100.0, true}});
        p.FinoAiCandidati(*f, p.Scrivi({}, t), "01/01/2024", "31/01/2024");
        const QString prima = p.Stato();
        // Totals may be inserted or updated, so both are guarded. The trigger counts the imported
        // movements already written: with 1 or 2 the totals pass, with 3 the write is aborted.
        // Being TEMP, the triggers belong to this connection and do not enter the archive.
        for (const char* quando : {"INSERT", "UPDATE"})
            p.a.db().Execute(QString("CREATE TEMP TRIGGER guasto_%1 BEFORE %1 ON T_Totali "
                                     "WHEN (SELECT count(*) FROM T_Mov WHERE ImportQZ IS NOT NULL) >= 3 "
                                     "BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                                 .arg(quando));
        QCOMPARE(p.Registra(*f, 1), QString());
        QVERIFY(p.c.Ultima("MsgBox").Argomenti["testo"].toString().contains("TotaliADD!TotaliADD"));
        // The first two movements had been written with their totals, so an equal state proves
        // that they were undone too, not just the third.
        QCOMPARE(p.Stato(), prima);
        QCOMPARE(f->Passo, short(4));
        QVERIFY(f->cmdRegistra->isEnabled() && f->cmdPrec->isEnabled());
        QVERIFY(!f->lblRisultati->isVisible());
        p.a.db().Execute("DROP TRIGGER guasto_INSERT");
        p.a.db().Execute("DROP TRIGGER guasto_UPDATE");
        // The same window retries without being reopened. A result of 3 movements and a total
        // balance of 300 shows that nothing from the failed attempt was counted twice. Both
        // accounts are summed, so the check does not depend on which one received the money.
        QCOMPARE(p.Registra(*f), QString("Importazione terminata:\r\n3 movimenti aggiunti."));
        QCOMPARE(p.a.Valore("SELECT Saldo FROM T_Risorse WHERE RisorsaID=?", {p.cassa}).toDouble() +
                     p.a.Valore("SELECT Saldo FROM T_Risorse WHERE RisorsaID=?", {p.banca}).toDouble(),
                 300.0);
    }
};

// The .moc file is included after the class because Q_OBJECT is used in a .cpp, where the
// generated code needs the full class declaration.
ZOQ_TEST(tst_ImportazioneQuarzeo)
#include "tst_ImportazioneQuarzeo.moc"
