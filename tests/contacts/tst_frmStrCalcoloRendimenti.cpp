// The investments window and the compound-return calculator through their
// named controls: the result panels, the checks and what is stored, the
// browse and edit states, the archive's closing, help.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "contacts/frmStrCalcoloREN.h"
#include "contacts/frmStrCalcoloRendimenti.h"
#include "platform/help/cHtmlHelp.h"
#include "platform/win/CasellaMascherata.h"
#include "register/Aperture.h"
#include "startup/CasellaData.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/Liste.h"
#include "startup/modMain.h"
#include "tests/contacts/Rubrica.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

using zoqtest::ArchivioAperto;

namespace {

using F = frmStrCalcoloRendimenti;

// An archive copy with the currency "€" beside the main one, and the
// window opened on it, shown modeless.
struct Investimenti {
    ArchivioAperto a;
    qint32 euro = 0;
    Investimenti() {
        a.db().Execute("INSERT INTO T_Valute (Desc, Valuta, cambio, Principale) "
                       "VALUES ('Euro simbolo', '€', 1, 0)");
        euro = a.Valore("SELECT ValutaID FROM T_Valute WHERE Valuta = '€'").toInt();
    }
    ~Investimenti() {
        if (F::Caricata()) {
            F::Istanza().close();
            delete &F::Istanza();
        }
    }
    qint32 Voce(const QString& nome, double ci, double cf) {
        a.db().Execute("INSERT INTO T_Investimenti (Desc, ValutaID, CapitaleIni, CapitaleFin, "
                       "Rendite, Tasse) VALUES (?, ?, ?, ?, 500, 100)",
                       {nome, euro, ci, cf});
        return a.Valore("SELECT max(InvestimentoID) FROM T_Investimenti").toInt();
    }
    F& Apri(qint32 id = 0) {
        F& f = F::Istanza();
        f.Carica(id);
        if (!QTest::qWaitForWindowActive(&f)) qWarning("finestra non attiva");
        return f;
    }
};

bool inModifica(F& f) { return f.cmdConferma->isEnabled() && !f.lstLst->isEnabled(); }

QString ultimo(const zoqtest::Copione& c) {
    return c.Ultima("MsgBox").Argomenti["testo"].toString();
}

}  // namespace

class tst_frmStrCalcoloRendimenti : public QObject {
    Q_OBJECT

private slots:
    // The figures as the panels show them, from the boxes.
    void ricalcola_data() {
        QTest::addColumn<QString>("ci");
        QTest::addColumn<QString>("cf");
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<bool>("valuta");
        QTest::addColumn<QString>("utile");
        QTest::addColumn<QString>("tasso");
        QTest::newRow("un anno") << "10000" << "10000" << "01-01-2023" << "01-01-2024" << true
                                 << "€ 400,00\n4,00% in 365 gg." << "4,00%";
        QTest::newRow("730 giorni") << "10000" << "10000" << "01-01-2023" << "31-12-2024"
                                    << true << "€ 400,00\n4,00% in 730 gg." << "2,00%";
        QTest::newRow("capitale zero") << "0" << "0" << "01-01-2023" << "01-01-2024" << true
                                       << "€ 400,00\n0,00% in 365 gg." << "0,00%";
        // A row an earlier version stored with its end first: no period.
        QTest::newRow("fine prima") << "10000" << "10000" << "01-01-2024" << "01-01-2023"
                                    << true << "€ 400,00\n4,00%" << "";
        // No days, no annual rate.
        QTest::newRow("stesso giorno") << "10000" << "10000" << "01-01-2023" << "01-01-2023"
                                       << true << "€ 400,00\n4,00% in 0 gg." << "";
        QTest::newRow("un giorno") << "10000" << "10000" << "01-01-2023" << "02-01-2023"
                                   << true << "€ 400,00\n4,00% in 1 gg." << "1.460,00%";
        QTest::newRow("una data") << "10000" << "10000" << "01-01-2023" << "" << true
                                  << "€ 400,00\n4,00%" << "";
        QTest::newRow("senza valuta") << "10000" << "10000" << "" << "" << false
                                      << " 400,00\n4,00%" << "";
        QTest::newRow("perdita") << "10000" << "9000" << "" << "" << true
                                 << "€ -600,00\n-6,00%" << "";
        QTest::newRow("capitale finale mancante")
            << "10000" << "" << "01-01-2023" << "01-01-2024" << true << "" << "";
        QTest::newRow("non numerico") << "abc" << "10000" << "" << "" << true << "" << "";
        QTest::newRow("trabocca") << "-1e308" << "1e308" << "" << "" << true << "" << "";
    }
    void ricalcola() {
        QFETCH(QString, ci);
        QFETCH(QString, cf);
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(bool, valuta);
        Investimenti inv;
        F& f = inv.Apri();
        f.txtCapitaleIni->setText(ci);
        f.txtCapitaleFin->setText(cf);
        f.txtRendite->setText("500");
        f.txtTasse->setText("100");
        f.txtBolli->setText("x");  // not a number: counts 0
        f.txtDtaIni->setText(dal);
        f.txtDtaFin->setText(al);
        if (valuta)
            SelezionaID(f.cboValuta, inv.euro);
        else
            f.cboValuta->setCurrentIndex(-1);
        f.Ricalcola();
        QTEST(f.panUtile->text(), "utile");
        QTEST(f.panTasso->text(), "tasso");
    }

    // The list by name; selecting a row shows its stored fields and results;
    // the panels and the REN button keep their state while editing.
    void mostraEStati() {
        Investimenti inv;
        inv.Voce("Zeta", 10000, 10000);
        const qint32 bot = inv.Voce("Bot", 20000, 20000);
        F& f = inv.Apri();
        QVERIFY(!f.isModal());
        QCOMPARE(f.windowTitle(), QString("Calcolo rendimenti su investimenti finanziari"));
        QCOMPARE(f.txt_sCod->maxLength(), 30);
        QCOMPARE(f.Label8->text(), QString("Nome investimento"));
        QCOMPARE(f.lstLst->count(), 2);
        QCOMPARE(f.lstLst->currentItem()->text(), QString("Bot"));
        QCOMPARE(LeggiID(f.lstLst), bot);
        QCOMPARE(f.txtCapitaleIni->text(), QString("20.000,00"));
        QCOMPARE(f.cboValuta->currentText(), QString("Euro simbolo"));
        QCOMPARE(f.panUtile->text(), QString("€ 400,00\n2,00%"));
        QVERIFY(!f.txtCapitaleIni->isEnabled() && f.cmdCalcoloREN->isEnabled());
        f.cmdVaria->click();
        QVERIFY(inModifica(f));
        QVERIFY(f.txtCapitaleIni->isEnabled() && f.findChild<QWidget*>("SSCommand2")->isEnabled());
        QVERIFY(f.panUtile->isEnabled() && !f.cmdCalcoloREN->isEnabled());
        QCOMPARE(f.panUtile->text(), QString("€ 400,00\n2,00%"));
        // The results follow stored fields, not typing.
        f.txtCapitaleFin->setText("0");
        QCOMPARE(f.panUtile->text(), QString("€ 400,00\n2,00%"));
        // The close box is refused, Esc cancels and shows the row as stored.
        QVERIFY(!zoqtest::ChiudiDallUtente(&f));
        QTest::keyClick(f.txtCapitaleFin, Qt::Key_Escape);
        QVERIFY(!inModifica(f) && f.isVisible());
        QCOMPARE(f.txtCapitaleFin->text(), QString("20.000,00"));
        // A new row starts empty on the main currency.
        f.cmdCrea->click();
        QCOMPARE(f.txtCapitaleIni->text(), QString());
        QCOMPARE(LeggiID(f.cboValuta), DatiArchivio().IDValutaPrincipale);
        QCOMPARE(f.panUtile->text(), QString());
    }

    // The checks before storing, in order, and the duplicate name.
    void controlli() {
        zoqtest::Copione c;
        for (int i = 0; i < 3; ++i) c.Rispondi("MsgBox", win::Pulsante::OK);
        Investimenti inv;
        inv.Voce("Bot", 1, 1);
        F& f = inv.Apri();
        f.cmdCrea->click();
        f.txtCapitaleIni->setText("100");
        f.cmdConferma->click();
        QCOMPARE(ultimo(c), QString("Dare un nome all'investimento!"));
        QCOMPARE(QApplication::focusWidget(), f.txt_sCod);
        f.txt_sCod->setText("Btp");
        f.txtCapitaleIni->clear();
        f.cmdConferma->click();
        QCOMPARE(ultimo(c),
                 QString("E' necessario specificare un capitale di investimento iniziale!"));
        QCOMPARE(QApplication::focusWidget(), f.txtCapitaleIni);
        f.txt_sCod->setText("bot");
        f.txtCapitaleIni->setText("100");
        f.cmdConferma->click();
        const auto box = c.Ultima("MsgBox").Argomenti;
        QCOMPARE(box["testo"].toString(), QString("'Nome investimento' già presente in un'altra voce!"));
        QCOMPARE(box["icona"].toInt(), int(win::Icona::Nessuna));
        QCOMPARE(box["pulsanti"].toInt(), int(win::Pulsanti::OK));
        QVERIFY(inModifica(f));
        QCOMPARE(c.Conta("MsgBox"), 3);
        QCOMPARE(inv.a.Valore("SELECT count(*) FROM T_Investimenti").toInt(), 1);
    }

    // The period's dates when a row is stored: an end before the start is
    // refused with the analyses' message, the keyboard on the start, nothing
    // stored; any other pair is stored, a missing date as Null.
    void periodo_data() {
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<bool>("rifiutato");
        QTest::newRow("fine prima") << "01-01-2024" << "31-12-2023" << true;
        QTest::newRow("un anno prima") << "01-01-2024" << "01-01-2023" << true;
        QTest::newRow("stesso giorno") << "01-01-2024" << "01-01-2024" << false;
        QTest::newRow("giorno dopo") << "01-01-2024" << "02-01-2024" << false;
        QTest::newRow("solo inizio") << "01-01-2024" << "" << false;
        QTest::newRow("solo fine") << "" << "01-01-2023" << false;
        QTest::newRow("nessuna") << "" << "" << false;
    }
    void periodo() {
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(bool, rifiutato);
        zoqtest::Copione c;
        if (rifiutato) c.Rispondi("MsgBox", win::Pulsante::OK);
        Investimenti inv;
        F& f = inv.Apri();
        f.cmdCrea->click();
        f.txt_sCod->setText("Btp");
        f.txtCapitaleIni->setText("10000");
        f.txtDtaIni->setText(dal);
        f.txtDtaFin->setText(al);
        f.cmdConferma->click();
        QCOMPARE(c.Conta("MsgBox"), rifiutato ? 1 : 0);
        QCOMPARE(inv.a.Valore("SELECT count(*) FROM T_Investimenti").toInt(), rifiutato ? 0 : 1);
        if (!rifiutato) return;
        QCOMPARE(ultimo(c), QString("La data di inizio non deve essere maggiore della data finale!"));
        QVERIFY(inModifica(f));
        QCOMPARE(QApplication::focusWidget(), f.txtDtaIni);
        QCOMPARE(f.txtDtaFin->text(), al);
    }

    // What is stored: amounts as typed, the final capital taken from the
    // initial one when left out, no currency and no date as Null.
    void memorizzazione() {
        Investimenti inv;
        F& f = inv.Apri();
        f.cmdCrea->click();
        f.txt_sCod->setText("  Fondo  ");
        f.txtCapitaleIni->setText("1234,56");
        f.txtTasse->setText("12,5");
        f.txtDtaIni->setText("15-03-2023");
        f.txtNote->setPlainText("  nota  ");
        f.cboValuta->setCurrentIndex(-1);
        f.cmdConferma->click();
        QVERIFY(!inModifica(f));
        const QString riga =
            "SELECT Desc || '|' || ifnull(ValutaID, 'Null') || '|' || CapitaleIni || '|' || "
            "CapitaleFin || '|' || Rendite || '|' || Tasse || '|' || ifnull(DataFin, 'Null') || "
            "'|' || Note FROM T_Investimenti";
        QCOMPARE(inv.a.Valore(riga).toString(),
                 QString("Fondo|Null|1234.56|1234.56|0.0|12.5|Null|nota"));
        const qint32 id = inv.a.Valore("SELECT InvestimentoID FROM T_Investimenti").toInt();
        QCOMPARE(LeggiID(f.lstLst), id);
        QCOMPARE(f.txtDtaIni->Data().toDate(), QDate(2023, 3, 15));
        QCOMPARE(f.panUtile->text(), QString(" -12,50\n-1,01%"));
        // An amount the archive holds with more decimals than it keeps stands
        // as it is when the row is stored again.
        inv.a.db().Execute("UPDATE T_Investimenti SET CapitaleIni=1234.5678");
        SelezionaID(f.lstLst, id);
        f.cmdVaria->click();
        f.cmdConferma->click();
        QVERIFY(!inModifica(f));
        QCOMPARE(inv.a.Valore("SELECT CapitaleIni FROM T_Investimenti").toDouble(), 1234.5678);
    }

    // Every amount typed is read as the register reads it: "10.250" is
    // 10,250, three decimals where the archive keeps two, refused in any
    // of the six boxes with the text selected, nothing stored; the
    // corrected amount is stored.
    void importiDigitati_data() {
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("campo");
        for (const char* c : {"CapitaleIni", "CapitaleFin", "Rendite", "Tasse", "Bolli", "Spese"})
            QTest::newRow(c) << QString("txt") + c << QString(c);
    }
    void importiDigitati() {
        QFETCH(QString, casella);
        QFETCH(QString, campo);
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Investimenti inv;
        F& f = inv.Apri();
        f.cmdCrea->click();
        f.txt_sCod->setText("Btp");
        f.txtCapitaleIni->setText("10000");
        auto* box = f.findChild<CasellaMascherata*>(casella);
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, "10.250");
        QCOMPARE(box->text(), QString("10,250"));
        f.cmdConferma->click();
        QCOMPARE(ultimo(c), QString("Importo non valido!"));
        QVERIFY(inModifica(f));
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectedText(), QString("10,250"));
        QCOMPARE(inv.a.Valore("SELECT count(*) FROM T_Investimenti").toInt(), 0);
        QTest::keyClicks(box, "10.25");
        f.cmdConferma->click();
        QVERIFY(!inModifica(f));
        QCOMPARE(inv.a.Valore(QString("SELECT %1 FROM T_Investimenti").arg(campo)).toDouble(),
                 10.25);
        QCOMPARE(c.Conta("MsgBox"), 1);
    }

    // Enter in a date box stores the row, as in the other boxes; a date
    // box holding no date is refused, not stored as none.
    void invioNelleDate() {
        zoqtest::Copione c;
        Investimenti inv;
        F& f = inv.Apri();
        f.cmdCrea->click();
        f.txt_sCod->setText("Btp");
        f.txtCapitaleIni->setText("100");
        f.txtDtaFin->setFocus();
        QTest::keyClicks(f.txtDtaFin, "31/02/2024");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QTest::keyClick(f.txtDtaFin, Qt::Key_Return);
        QCOMPARE(ultimo(c), QString("Data non valida!"));
        QVERIFY(inModifica(f));
        QCOMPARE(QApplication::focusWidget(), f.txtDtaFin);
        QCOMPARE(f.txtDtaFin->selectedText(), QString("31/02/2024"));
        QTest::keyClicks(f.txtDtaFin, "29/02/2024");
        QTest::keyClick(f.txtDtaFin, Qt::Key_Return);
        QVERIFY(!inModifica(f));
        QCOMPARE(inv.a.Valore("SELECT Desc FROM T_Investimenti").toString(), QString("Btp"));
        QCOMPARE(f.txtDtaFin->Data().toDate(), QDate(2024, 2, 29));
        QCOMPARE(c.Conta("MsgBox"), 1);
    }

    // The archive's closing unloads the window, also while editing; the
    // edit is dropped.
    void chiusuraArchivio() {
        zoqtest::Copione c;
        Investimenti inv;
        inv.Voce("Bot", 1, 1);
        F& f = inv.Apri();
        f.cmdVaria->click();
        f.txt_sCod->setText("Altro");
        ChiusuraArchivio(false);
        QVERIFY(!F::Caricata());
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // The menu slot opens the window modeless; a second call only brings
    // it forward, keeping an edit.
    void slotDelMenu() {
        Investimenti inv;
        inv.Voce("Bot", 1, 1);
        zoqtest::ApertureRubrica riempite;
        QVERIFY(aperture::frmStrCalcoloRendimenti.Disponibile());
        aperture::frmStrCalcoloRendimenti(0);
        F& f = F::Istanza();
        QVERIFY(f.isVisible());
        f.cmdVaria->click();
        aperture::frmStrCalcoloRendimenti(0);
        QVERIFY(inModifica(f));
        QTest::keyClick(f.txt_sCod, Qt::Key_Escape);
    }

    // "Calcolo REN ..." shows the calculator modal over the window.
    void pulsanteREN() {
        Investimenti inv;
        F& f = inv.Apri();
        zoqtest::Modali m;
        bool modale = false;
        m.Quando("frmStrCalcoloREN", [&](QWidget* w) {
            modale = w->isModal();
            static_cast<QDialog*>(w)->reject();
        });
        f.cmdCalcoloREN->click();
        QVERIFY(modale);
        QCOMPARE(m.Rimaste(), 0);
    }

    // The compound return as the panel shows it; the duration changes
    // nothing; a rate that is no number leaves the panel empty.
    void ren_data() {
        QTest::addColumn<QString>("tasso");
        QTest::addColumn<int>("anni");
        QTest::addColumn<QString>("mesi");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("ogni 12 mesi") << "5" << 1 << "12" << "5,000%";
        QTest::newRow("ogni 3 mesi") << "5" << 1 << "3" << "5,095%";
        QTest::newRow("ogni mese") << "5" << 1 << "1" << "5,116%";
        QTest::newRow("zero") << "0" << 1 << "1" << "0,000%";
        QTest::newRow("dieci anni") << "5" << 10 << "3" << "5,095%";
        QTest::newRow("decimali") << "4,5" << 1 << "6" << "4,551%";
        QTest::newRow("non numero") << "abc" << 1 << "12" << "";
        QTest::newRow("vuoto") << "" << 1 << "12" << "";
        QTest::newRow("trabocca") << "1e308" << 1 << "1" << "";
    }
    void ren() {
        QFETCH(QString, tasso);
        QFETCH(int, anni);
        QFETCH(QString, mesi);
        zoqtest::Copione c;
        frmStrCalcoloREN f;
        QCOMPARE(f.cboAnni->count(), 30);
        QCOMPARE(f.cboAnni->currentText(), QString("1"));
        QCOMPARE(f.cboMesi->currentText(), QString("12"));
        f.panTasso->setText("vecchio");
        f.txtInteresse->setText(tasso);
        f.cboAnni->setCurrentText(QString::number(anni));
        f.cboMesi->setCurrentText(mesi);
        f.cmdCalcolo->click();
        QTEST(f.panTasso->text(), "atteso");
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // F1 opens each window's page; Enter in the rate box computes, Esc closes.
    void guidaETasti() {
        GuidaHtml().HelpFilePath = zoqtest::CartellaProgramma() + "help/index.html";
        const auto pagina = [] {
            return QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName();
        };
        Investimenti inv;
        F& f = inv.Apri();
        QTest::keyPress(f.lstLst, Qt::Key_F1);
        QTest::keyRelease(f.lstLst, Qt::Key_F1);
        QCOMPARE(pagina(), QString("1203.html"));
        frmStrCalcoloREN ren;
        ren.show();
        QVERIFY(QTest::qWaitForWindowActive(&ren));
        ren.txtInteresse->setFocus();
        QTest::keyClicks(ren.txtInteresse, "5.5");
        QCOMPARE(ren.txtInteresse->text(), QString("5,5"));
        QTest::keyClick(ren.txtInteresse, Qt::Key_Return);
        QCOMPARE(ren.panTasso->text(), QString("5,500%"));
        QTest::keyPress(ren.txtInteresse, Qt::Key_F1);
        QTest::keyRelease(ren.txtInteresse, Qt::Key_F1);
        QCOMPARE(pagina(), QString("1204.html"));
        GuidaHtml().Finestra()->close();
        ren.activateWindow();
        QTest::keyClick(ren.txtInteresse, Qt::Key_Escape);
        QVERIFY(!ren.isVisible());
    }
};

ZOQ_TEST(tst_frmStrCalcoloRendimenti)
#include "tst_frmStrCalcoloRendimenti.moc"
