// The program settings window: what it shows of the values in force, what
// closing stores (CFG rows, DatiArchivio, ImpostazioniHP, the hive), the
// three ways out, the one write and its rollback, and the main window's
// refresh afterwards.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "archives/frmManArcCfg.h"
#include "platform/win/CasellaMascherata.h"
#include "register/Aperture.h"
#include "register/Comandi.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/bApriDB.h"
#include "startup/modIni.h"
#include "startup/modMain.h"
#include "startup/modUtilKTV.h"
#include "tests/support/mese.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"
#include "tests/tools/Giroconti.h"
#include "tools/AperturaStrumenti.h"
#include "tools/frmVarImpostazioni.h"

using namespace zoqtest;

namespace {

// Righe reads the rows in this order, so the expected lists in lettura_data have to follow it
// entry by entry. WINREPOS is left out because posizioneFinestre checks that row by itself.
const QStringList kChiavi = {"DECIMALS",         "AUTOSALDO",        "SFONDOGRAFICIBIANCO",
                             "SfondoExcelDefault", "StartHP",        "HPRiga1",
                             "HPRiga2",          "HPSecPerIniziare", "HPSecAvvisiGiorno",
                             "HPSecSituazione",  "HPSecAvvisiGiornoNr", "COPIAAUTOMATICA",
                             "MESEAPERTURA"};

const double kMarzo2005 = 38412;  // 1 March 2005 as a date serial

// The settings rows as "key=nVal|sVal", absent ones as "key=-".
QStringList Righe(ArchivioAperto& a) {
    QStringList r;
    for (const QString& k : kChiavi) {
        const QVariant n = a.Valore("SELECT nVal FROM CFG WHERE dsc=?", {k});
        const QVariant s = a.Valore("SELECT sVal FROM CFG WHERE dsc=?", {k});
        // An invalid nVal counts as a missing row, while an empty sVal still leaves the bar:
        // DECIMALS at 2 without text gives "DECIMALS=2|", a missing row "DECIMALS=-".
        r << k + '=' + (n.isValid() ? n.toString() + '|' + s.toString() : QString("-"));
    }
    return r;
}

// Deleting before inserting leaves one row for the key whether or not the archive already had it.
// This writes to the table alone: the values in force keep their old content until something reads
// the rows again.
void Scrivi(ArchivioAperto& a, const QString& chiave, double n, const QString& s = {}) {
    a.db().Execute("DELETE FROM CFG WHERE dsc=?", {chiave});
    a.db().Execute("INSERT INTO CFG (dsc, nVal, sVal) VALUES (?,?,?)", {chiave, n, s});
}

// Every row set, none at its default; then read as the opening reads them.
void ArchivioCompleto(ArchivioAperto& a) {
    Scrivi(a, "DECIMALS", 3);
    Scrivi(a, "AUTOSALDO", 1);
    Scrivi(a, "SFONDOGRAFICIBIANCO", 1);
    Scrivi(a, "SfondoExcelDefault", 0);
    Scrivi(a, "StartHP", 0);
    Scrivi(a, "HPRiga1", 0, "Ciao");
    Scrivi(a, "HPRiga2", 0, "Seconda riga");
    Scrivi(a, "HPSecPerIniziare", 0);
    Scrivi(a, "HPSecAvvisiGiorno", 0);
    Scrivi(a, "HPSecSituazione", 0);
    Scrivi(a, "HPSecAvvisiGiornoNr", 12);
    Scrivi(a, "COPIAAUTOMATICA", 1);
    Scrivi(a, "MESEAPERTURA", kMarzo2005);
    double ritardo = 0, mese = 0;
    // The window shows the values in force, so without this read the rows above would not reach
    // it. The two results are of no use here; meseApertura is the test that looks at the month.
    LeggiImpostazioniArchivio(ritardo, mese);
}

// Selects the hive section itself, so a caller need not, but the selection stays changed
// afterwards. The default "assente" keeps a missing key apart from a stored "0".
QString Hive(const QString& chiave) {
    IniSezione("Application");
    return IniLeggiStr(chiave, "assente");
}

// The window as the slot hands it over, shown as a side window so that the
// test can act on it (the windows it opens are then the only modal ones).
frmVarImpostazioni& Apri() {
    // Closing hides the window without destroying it: several tests call Apri a second time and go
    // on using the first reference, which holds as long as the opening hands back the same object
    // until Scarica.
    auto* f = static_cast<frmVarImpostazioni*>(aperture::frmVarImpostazioni());
    // Has to come before show, because Qt does not apply a new modality to a window already
    // visible.
    f->setWindowModality(Qt::NonModal);
    f->show();
    return *f;
}

// What the window shows, one line per control.
QStringList Mostrato(const frmVarImpostazioni& f) {
    const auto s = [](const QAbstractButton* b) { return QString(b->isChecked() ? "1" : "0"); };
    // The two radio buttons are printed side by side, so a pair with both on would read "avvio
    // HPMov" and with none on "avvio ", and neither matches an expected line. " attivi" needs the
    // month and the year list both enabled.
    return {f.cboDecimals->currentText() + " " + f.lblEsempio->text(),
            "saldo " + s(f.chkSaldo) + " grafici " + s(f.chkSfondoGraficiBianco) + " excel " +
                s(f.chkSfondoExcelDefault) + " copie " + s(f.chkCopie),
            "avvio " + QString(f.optStartHP->isChecked() ? "HP" : "") +
                (f.optStartMov->isChecked() ? "Mov" : ""),
            f.txtRiga1->text() + "|" + f.txtRiga2->text(),
            "sezioni " + s(f.chkHPSecPerIniziare) + s(f.chkHPSecAvvisiGiorno) +
                s(f.chkHPSecSituazione) + " " + f.txtHPSecAvvisiGiornoNr->text(),
            "mese " + QString(f.optMeseFisso->isChecked() ? "fisso " : "corrente ") +
                f.cboMese->currentText() + " " + f.cboAnno->currentText() +
                (f.cboMese->isEnabled() && f.cboAnno->isEnabled() ? " attivi" : "")};
}

// These values live outside the window and the archive, so a test that stores 3 decimals would
// otherwise change what the next one sees. The fresh-archive row of lettura counts on exactly
// these defaults.
void Ripristina() {
    TDatiArchivio& d = DatiArchivio();
    d.NumDecimali = 2;
    // The count and the format are separate fields and have to be set together, or numbers would
    // still be formatted with the decimals of the previous test.
    d.FormatoNumeri = FormatoNumeriDecimali(2);
    d.AutoSaldo = d.SFONDOGRAFICIBIANCO = d.bWinRepos = false;
    d.SfondoExcelDefault = d.StartHP = true;
    ImpostazioniHP() = TImpostazioniHP();
}

}  // namespace

class tst_frmVarImpostazioni : public QObject {
    Q_OBJECT
private slots:
    void init() { RiempiApertureStrumenti(); }
    // QTest calls this after each test and each data row, also when a check has failed and left
    // the window open. The window goes first, pending events are delivered, then the main window
    // is destroyed, and the values are reset last, when no window is left to store over them.
    void cleanup() {
        frmVarImpostazioni::Scarica();
        QTest::qWait(0);
        frmMain::Distruggi();
        Ripristina();
    }

    // What a fresh and a fully set archive show, and that an untouched
    // window stores the values in force: a fresh archive gets the defaults
    // the opening used, a set one keeps every row.
    void lettura_data() {
        QTest::addColumn<bool>("completo");
        QTest::addColumn<QStringList>("mostrato");
        QTest::addColumn<QStringList>("righe");
        // July 2012 comes from the clock the test sets, and the missing " attivi" says the month
        // lists are disabled. With the current month chosen MESEAPERTURA is stored as 0. A true
        // StartHP is stored as -1, whereas SfondoExcelDefault is stored as 1.
        QTest::newRow("archivio nuovo")
            << false
            << QStringList{"2 Es.: 1.560,32",  "saldo 0 grafici 0 excel 1 copie 0", "avvio HP",
                           "Benvenuto!|",      "sezioni 111 7",  "mese corrente Luglio 2012"}
            << QStringList{"DECIMALS=2|",          "AUTOSALDO=0|",       "SFONDOGRAFICIBIANCO=0|",
                           "SfondoExcelDefault=1|", "StartHP=-1|",       "HPRiga1=0|Benvenuto!",
                           "HPRiga2=0|",           "HPSecPerIniziare=1|", "HPSecAvvisiGiorno=1|",
                           "HPSecSituazione=1|",   "HPSecAvvisiGiornoNr=7|", "COPIAAUTOMATICA=0|",
                           "MESEAPERTURA=0|"};
        QTest::newRow("archivio impostato")
            << true
            << QStringList{"3 Es.: 1.560,320", "saldo 1 grafici 1 excel 0 copie 1", "avvio Mov",
                           "Ciao|Seconda riga", "sezioni 000 12", "mese fisso Marzo 2005 attivi"}
            << QStringList{"DECIMALS=3|",          "AUTOSALDO=1|",        "SFONDOGRAFICIBIANCO=1|",
                           "SfondoExcelDefault=0|", "StartHP=0|",         "HPRiga1=0|Ciao",
                           "HPRiga2=0|Seconda riga", "HPSecPerIniziare=0|", "HPSecAvvisiGiorno=0|",
                           "HPSecSituazione=0|",   "HPSecAvvisiGiornoNr=12|", "COPIAAUTOMATICA=1|",
                           "MESEAPERTURA=38412|"};
    }
    void lettura() {
        QFETCH(bool, completo);
        QFETCH(QStringList, mostrato);
        QFETCH(QStringList, righe);
        Giroconti g;
        // Set before the window opens, because with no fixed month the lists show the month of
        // this clock.
        g.copione.Ora = QDateTime(QDate(2012, 7, 15), QTime(10, 0));
        if (completo) ArchivioCompleto(g.archivio);
        frmVarImpostazioni& f = Apri();
        QCOMPARE(Mostrato(f), mostrato);
        f.cmdEsci->click();
        QVERIFY(!f.isVisible());
        // Closing writes all the keys even though no control was touched: on the fresh archive
        // each "-" has become a row.
        QCOMPARE(Righe(g.archivio), righe);
        // What the opening reads back is what was shown.
        double ritardo = 0, mese = 0;
        LeggiImpostazioniArchivio(ritardo, mese);
        QCOMPARE(Mostrato(Apri()), mostrato);
        QCOMPARE(g.Messaggi(), QStringList());
    }

    // The example follows the list; closing with 3 decimals changes the
    // format in force, and a hand-edited count beyond the list shows as 8.
    void decimali() {
        Giroconti g;
        frmVarImpostazioni& f = Apri();
        // The position in the list is the number of decimals itself. Selecting from code must
        // update the example as a user's choice would. At position 0 the comma goes too: "1.560".
        f.cboDecimals->setCurrentIndex(3);
        QCOMPARE(f.lblEsempio->text(), "Es.: 1.560,320");
        f.cboDecimals->setCurrentIndex(0);
        QCOMPARE(f.lblEsempio->text(), "Es.: 1.560");
        f.cboDecimals->setCurrentIndex(3);
        f.cmdEsci->click();
        QCOMPARE(g.archivio.Valore("SELECT nVal FROM CFG WHERE dsc='DECIMALS'").toDouble(), 3.0);
        QCOMPARE(g.archivio.Valore("SELECT sVal FROM CFG WHERE dsc='DECIMALS'").toString(), "");
        QCOMPARE(DatiArchivio().NumDecimali, 3);
        QCOMPARE(DatiArchivio().FormatoNumeri, "#,##0.000");
        // The opening reads the row under its own spelling.
        qint32 letto = 0;
        QVERIFY(ConfReadNum("Decimals", letto));
        QCOMPARE(letto, 3);

        // Put straight into the value in force, since the list cannot offer 12. The window falls
        // back to its last entry, 8, and closing then stores that 8 as the new value.
        DatiArchivio().NumDecimali = 12;
        Apri();
        QCOMPARE(f.cboDecimals->currentText(), "8");
        f.cmdEsci->click();
        QCOMPARE(DatiArchivio().NumDecimali, 8);
    }

    // Through the main window: the month reloads in the new format.
    void registroDopoDecimali() {
        Mese m;
        Modali modali;
        const int banca = m.Risorsa("Banca", 1, 0);
        m.Mov(banca, QDate(2005, 3, 10), 1234.5, 0);
        m.Vedi(3, 2005, banca);
        QCOMPARE(m.Testo(1, "ENTRATA"), "1.234,50");
        // The handler is registered before the window is asked for, because the modal window keeps
        // MostraImpostazioni from returning until the handler closes it.
        modali.Quando("frmVarImpostazioni", [](QWidget* w) {
            auto* f = static_cast<frmVarImpostazioni*>(w);
            f->cboDecimals->setCurrentIndex(3);
            f->cmdEsci->click();
        });
        frmMain::Istanza().MostraImpostazioni(0);
        // Zero left over proves that the handler ran; otherwise the window might never have opened
        // and the next check would fail for an unclear reason.
        QCOMPARE(modali.Rimaste(), 0);
        QCOMPARE(m.Testo(1, "ENTRATA"), "1.234,500");
    }

    void meseApertura() {
        Giroconti g;
        g.copione.Ora = QDateTime(QDate(2012, 7, 15), QTime(10, 0));
        frmVarImpostazioni& f = Apri();
        QVERIFY(!f.cboMese->isEnabled());
        f.optMeseFisso->click();
        QVERIFY(f.cboMese->isEnabled() && f.cboAnno->isEnabled());
        // Months count from 0 in the list, so position 2 is March, and with 2005 this makes 1
        // March 2005, the serial in kMarzo2005.
        f.cboMese->setCurrentIndex(2);
        f.cboAnno->setCurrentText("2005");
        // On a list that cannot be edited setCurrentText does nothing when no entry matches, so
        // this check shows that 2005 really is among the years offered.
        QCOMPARE(f.cboAnno->currentText(), "2005");
        f.cmdEsci->click();
        QCOMPARE(g.archivio.Valore("SELECT nVal FROM CFG WHERE dsc='MESEAPERTURA'").toDouble(),
                 kMarzo2005);
        double ritardo = 0, mese = 0;
        LeggiImpostazioniArchivio(ritardo, mese);
        QCOMPARE(mese, kMarzo2005);

        Apri();
        f.optMeseCorrente->click();
        QVERIFY(!f.cboAnno->isEnabled());
        f.cmdEsci->click();
        // Going back to the current month stores 0 again, even though the lists still held a fixed
        // month when the window opened.
        QCOMPARE(g.archivio.Valore("SELECT nVal FROM CFG WHERE dsc='MESEAPERTURA'").toDouble(), 0.0);
    }

    // The window-placement choice goes to the hive only; the zoom dialog's
    // CFG row of a similar name stays as it is.
    void posizioneFinestre() {
        Giroconti g;
        // A decoy set to 1: if the window wrote its choice to CFG, either the count or the value
        // checked below would change.
        Scrivi(g.archivio, "WINREPOS", 1);
        frmVarImpostazioni& f = Apri();
        f.chkWinRepos->setChecked(true);
        f.cmdEsci->click();
        QCOMPARE(Hive("WinRepos"), "1");
        QVERIFY(DatiArchivio().bWinRepos);
        // LIKE ignores the case of ASCII letters, so a second row spelled "WinRepos" would be
        // counted as well.
        QCOMPARE(g.archivio.Valore("SELECT count(*) FROM CFG WHERE dsc LIKE 'winrepos'").toInt(), 1);
        QCOMPARE(g.archivio.Valore("SELECT nVal FROM CFG WHERE dsc LIKE 'winrepos'").toDouble(), 1.0);
        Apri();
        QVERIFY(f.chkWinRepos->isChecked());
        f.chkWinRepos->setChecked(false);
        f.cmdEsci->click();
        // An unchecked box is written as "0" and the key is kept; a removed key would come back
        // from Hive as "assente".
        QCOMPARE(Hive("WinRepos"), "0");
        QVERIFY(!DatiArchivio().bWinRepos);
    }

    // The sign is dropped rather than applied, so "-5" gives 5 days, and a text with no digits
    // gives 0 instead of an error.
    void giorniAvvisi_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("giorni");
        QTest::newRow("12") << "12" << 12;
        QTest::newRow("solo il segno") << "-" << 0;
        QTest::newRow("negativo") << "-5" << 5;
        QTest::newRow("vuoto") << "" << 0;
    }
    void giorniAvvisi() {
        QFETCH(QString, testo);
        QFETCH(int, giorni);
        Giroconti g;
        frmVarImpostazioni& f = Apri();
        // setText puts the text in without passing through the key handling, so what is tested
        // here is how closing converts whatever the box holds.
        f.txtHPSecAvvisiGiornoNr->setText(testo);
        f.cmdEsci->click();
        QCOMPARE(g.archivio.Valore("SELECT nVal FROM CFG WHERE dsc='HPSecAvvisiGiornoNr'").toInt(),
                 giorni);
        QCOMPARE(int(ImpostazioniHP().HPSecAvvisiGiornoNr), giorni);
    }

    // Esci, the close box and Esc store alike.
    void uscite_data() {
        QTest::addColumn<int>("uscita");
        QTest::newRow("Esci") << 0;
        QTest::newRow("chiusura") << 1;
        QTest::newRow("Esc") << 2;
    }
    void uscite() {
        QFETCH(int, uscita);
        Giroconti g;
        frmVarImpostazioni& f = Apri();
        f.chkSaldo->setChecked(true);
        // The spaces at both ends are there to be trimmed: the row and the value in force must
        // both be "Ciao".
        f.txtRiga1->setText("  Ciao  ");
        if (uscita == 0)
            f.cmdEsci->click();
        else if (uscita == 1)
            QVERIFY(ChiudiDallUtente(&f));
        else
            QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(g.archivio.Valore("SELECT nVal FROM CFG WHERE dsc='AUTOSALDO'").toDouble(), 1.0);
        QCOMPARE(g.archivio.Valore("SELECT sVal FROM CFG WHERE dsc='HPRiga1'").toString(), "Ciao");
        QVERIFY(DatiArchivio().AutoSaldo);
        QCOMPARE(ImpostazioniHP().HPRiga1, "Ciao");
    }

    // A refused CFG insert: no row, value in force or hive setting changes,
    // one report, and the window still closes.
    void errore() {
        Giroconti g;
        ArchivioCompleto(g.archivio);
        // With this row gone, storing the setting takes an INSERT, which the trigger below
        // refuses. Rows that still exist may have been updated by then, and comparing Righe at the
        // end shows that they went back too.
        g.archivio.db().Execute("DELETE FROM CFG WHERE dsc='COPIAAUTOMATICA'");
        IniSezione("Application");
        // Gives the key a known value, so that the final check for "0" cannot depend on what an
        // earlier run left in the hive.
        QVERIFY(IniScrivi("WinRepos", "0"));
        const QStringList righe = Righe(g.archivio);
        // RAISE(ABORT) undoes just the statement that failed and leaves the transaction open, so
        // undoing the writes made before it is up to the rollback of the code under test.
        g.archivio.db().Execute("CREATE TRIGGER blocca BEFORE INSERT ON CFG "
                                "BEGIN SELECT RAISE(ABORT, 'no'); END");
        g.Ok();
        frmVarImpostazioni& f = Apri();
        // Each control is moved away from what ArchivioCompleto set, for example 3 decimals to 5,
        // so a value put in force before the failed write would show in the checks below.
        f.cboDecimals->setCurrentIndex(5);
        f.chkSaldo->setChecked(false);
        f.chkCopie->setChecked(true);
        f.txtRiga1->setText("Altro");
        f.chkWinRepos->setChecked(true);
        f.cmdEsci->click();
        QVERIFY(!f.isVisible());
        const QStringList m = g.Messaggi();
        QCOMPARE(m.size(), 1);
        QVERIFY(m[0].contains("frmVarImpostazioni!Form_Unload"));
        QCOMPARE(Righe(g.archivio), righe);
        QCOMPARE(DatiArchivio().NumDecimali, 3);
        QCOMPARE(DatiArchivio().FormatoNumeri, "#,##0.000");
        QVERIFY(DatiArchivio().AutoSaldo);
        QVERIFY(!DatiArchivio().bWinRepos);
        QCOMPARE(ImpostazioniHP().HPRiga1, "Ciao");
        QCOMPARE(Hive("WinRepos"), "0");
        g.archivio.db().Execute("DROP TRIGGER blocca");
    }

    // The two buttons open their windows at once, over this one.
    void pulsanti() {
        Giroconti g;
        frmVarImpostazioni& f = Apri();
        QWidget* sopra = nullptr;
        g.modali.Quando("frmTabValutaSelPrincipale", [&](QWidget* w) {
            sopra = w->parentWidget();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        f.cmdValutaPrincipale->click();
        QCOMPARE(sopra, &f);

        QString file, sezione;
        g.modali.Quando("frmManArcCfg", [&](QWidget* w) {
            sopra = w->parentWidget();
            // The file and section in use are global and change again later, so they have to be
            // read while the archives window is open. Escape then closes it and lets the click
            // return.
            file = FileIni;
            sezione = SezioneIni;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        f.cmdImpostazioniArchivi->click();
        QCOMPARE(sopra, &f);
        QCOMPARE(file, PercorsoCompleto("zoq.ini"));
        QCOMPARE(sezione, "ManArc");
        QVERIFY(!frmManArcCfg::Caricata());
        QCOMPARE(g.modali.Rimaste(), 0);

        f.chkWinRepos->setChecked(true);
        f.cmdEsci->click();
        // Checked before Hive, which selects this section itself. The archives window had moved
        // the selection to "ManArc", and closing the settings has to move it back or WinRepos
        // would land in the wrong section.
        QCOMPARE(SezioneIni, "Application");
        QCOMPARE(Hive("WinRepos"), "1");
    }

    // From the main window: the menu item and the home page's button, the
    // tab chosen, and the home page rebuilt with what was stored.
    void dallaFinestraPrincipale() {
        Mese m;
        Modali modali;
        m.Vedi(3, 2005, 0);
        frmMain& principale = frmMain::Istanza();
        principale.ModalitaMain(ModoPrincipale::PaginaIniziale);
        QVERIFY(comandi::Disponibile("mnuConfigurazione"));
        QVERIFY(principale.findChild<QAction*>("mnuConfigurazione")->isEnabled());
        QVERIFY(principale.cmdHPOpzioni->isEnabled());
        // Starts at a value no tab has, so a handler that never ran cannot pass for a right
        // answer. The home page's button must open the window on its second tab, index 1.
        int scheda = -1;
        modali.Quando("frmVarImpostazioni", [&](QWidget* w) {
            auto* f = static_cast<frmVarImpostazioni*>(w);
            scheda = f->tab->currentIndex();
            f->txtRiga1->setText("  Buongiorno  ");
            f->chkHPSecSituazione->setChecked(false);
            // Turning this option on turns the other one of the pair off, which is what makes
            // StartHP go to 0 in the archive.
            f->optStartMov->setChecked(true);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        principale.cmdHPOpzioni->click();
        QCOMPARE(modali.Rimaste(), 0);
        QCOMPARE(scheda, 1);
        // The label is read after the window has closed: the home page must have been rebuilt by
        // then, with the text as stored, without its outer spaces.
        QCOMPARE(principale.lblHPRiga1->text(), "Buongiorno");
        QVERIFY(!ImpostazioniHP().HPSecSituazione);
        QCOMPARE(m.archivio.Valore("SELECT nVal FROM CFG WHERE dsc='StartHP'").toDouble(), 0.0);
        QVERIFY(!DatiArchivio().StartHP);
    }
};

// The class is declared in a source file and uses Q_OBJECT, so its moc output has to be included
// after it, as done below.
ZOQ_TEST(tst_frmVarImpostazioni)
#include "tst_frmVarImpostazioni.moc"
