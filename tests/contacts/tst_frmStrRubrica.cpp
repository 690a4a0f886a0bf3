// The address book through its named controls: the checks before storing,
// what is stored, the payee filter, the letter buttons, keys and closing,
// help, the dial buttons and the menu slot.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include "contacts/AperturaRubrica.h"
#include "contacts/frmStrRubrica.h"
#include "platform/help/cHtmlHelp.h"
#include "register/Aperture.h"
#include "register/Comandi.h"
#include "startup/Liste.h"
#include "tests/contacts/Rubrica.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"
#include "tests/support/tastiera.h"

using zoqtest::Rubrica;

namespace {

bool inModifica(frmStrRubrica& f) { return f.cmdConferma->isEnabled() && !f.lstLst->isEnabled(); }
bool inConsultazione(frmStrRubrica& f) {
    return !f.cmdConferma->isEnabled() && f.lstLst->isEnabled() && f.cmdCrea->isEnabled();
}

QString messaggio(const zoqtest::Copione& c) {
    return c.Ultima("MsgBox").Argomenti["testo"].toString();
}

}  // namespace

class tst_frmStrRubrica : public QObject {
    Q_OBJECT

private slots:
    // Names, limits and states of the controls; Tab in edit mode follows
    // the panel's rows.
    void aspetto() {
        Rubrica r;
        r.Voce("Rossi");
        frmStrRubrica& f = r.Apri();
        QCOMPARE(f.windowTitle(), QString("Rubrica"));
        QCOMPARE(f.property("HelpContextID").toInt(), 79);
        QCOMPARE(f.txt_sDen->objectName(), QString("txt_sDen"));
        QCOMPARE(f.cmdCrea->text(), QString("&Crea"));
        QCOMPARE(f.lblSoggetto->text(), QString("Visual. per:"));
        QStringList lettere;
        for (QPushButton* p : f.cmdLettera) lettere << p->text();
        QCOMPARE(lettere.join(','),
                 QString("A,B,C,D,E,F,G H,I J,K L,M,N,O,P Q,R,S,T,U,V W,X Y,Z,#"));
        QCOMPARE(f.findChild<QPushButton*>("cmdLettera(20)"), f.cmdLettera[20]);
        const std::pair<const char*, int> lunghezze[] = {
            {"txt_sDen", 100}, {"txt_sInd", 100}, {"txtNazione", 30}, {"txt_sCAP", 5},
            {"txt_sCit", 100}, {"txt_sPrv", 2},   {"txt_sTel1", 18},  {"txt_sDsc1", 30},
            {"txt_sFax", 18},  {"txtPiva", 20},   {"txt_sRif", 50},   {"txtWeb", 50}};
        for (const auto& [nome, n] : lunghezze)
            QCOMPARE(f.findChild<QLineEdit*>(nome)->maxLength(), n);
        QCOMPARE(f.txtPiva->toolTip(), QString("Partita Iva o Codice Fiscale"));
        QCOMPARE(f.cmdTel1->toolTip(), QString("Composizione automatica numero di telefono"));
        QCOMPARE(f.cmdSucc->text(), QString(">&Succ."));
        QCOMPARE(f.cmdEsporta->toolTip(), QString("Esportazione rubrica"));
        // Browsing: the strip and every bottom button but find next; the
        // panel's boxes and labels off.
        QVERIFY(inConsultazione(f));
        QVERIFY(f.cboSoggetto->isEnabled() && f.cmdLettera[6]->isEnabled());
        QVERIFY(f.cmdStampe->isEnabled() && f.cmdEsporta->isEnabled() && f.cmdCerca->isEnabled());
        QVERIFY(!f.cmdSucc->isEnabled());
        QVERIFY(!f.txt_sCit->isEnabled() && !f.cboSoggetto2->isEnabled());
        QVERIFY(!f.findChild<QLabel*>("lbl_sCit")->isEnabled());
        QCOMPARE(f.txt_sDen->text(), QString("Rossi"));

        // Browsing, Tab goes from the strip to the list and the bottom row
        // (the dial buttons are off without a dialer, find next without a
        // search).
        const auto giro = [](int passi) {
            QStringList nomi;
            for (int i = 0; i < passi; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                nomi << QApplication::focusWidget()->objectName();
            }
            return nomi.join(',');
        };
        f.cboSoggetto->setFocus();
        QStringList attesa;
        for (int i = 0; i < 21; ++i) attesa << QString("cmdLettera(%1)").arg(i);
        attesa << "lstLst,cmdCrea,cmdVaria,cmdCancella,cmdStampe,cmdEsporta,cmdCerca,cmdAiuto,"
                  "cmdEsci,cboSoggetto";
        QCOMPARE(giro(31), attesa.join(','));

        zoqtest::Copione c;
        f.cmdVaria->click();
        QVERIFY(inModifica(f));
        QVERIFY(!f.cboSoggetto->isEnabled() && !f.cmdLettera[0]->isEnabled());
        QVERIFY(!f.cmdStampe->isEnabled() && !f.cmdSucc->isEnabled());
        QCOMPARE(QApplication::focusWidget(), f.txt_sDen);
        QCOMPARE(giro(22),
                 QString("txt_sInd,txtNazione,txt_sCAP,txt_sCit,txt_sPrv,txt_sTel1,txt_sDsc1,"
                         "txt_sTel2,txt_sDsc2,txt_sTel3,txt_sDsc3,txt_sFax,txtPiva,txt_sRif,"
                         "txt_sLib,txtEmail,txtWeb,txt_sNte,cboSoggetto2,cmdConferma,cmdAnnulla,"
                         "cmdAiuto"));
    }

    // The first character of a name, typed: digits, punctuation and letters,
    // accented ones filed under their plain letter, pass; what lies between
    // "Z" and "a", after "z" or is another alphabet's letter does not.
    void primoCarattere_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("errore");
        QTest::addColumn<int>("lettera");  // the button that finds it
        const QString vuoto = "Specificare una denominazione!";
        const QString primo = "Primo carattere della denominazione non valido!";
        QTest::newRow("blanks") << "   " << vuoto << -1;
        for (const char* n : {"_Rossi", "[x", "~a", "{a", "`a"})
            QTest::newRow(n) << QString(n) << primo << -1;
        QTest::newRow("Ørsted") << QString::fromUtf8("Ørsted") << primo << -1;
        QTest::newRow("Àlfa Rossi") << QString::fromUtf8("Àlfa Rossi") << "" << 0;
        QTest::newRow("èrba") << QString::fromUtf8("èrba") << "" << 4;
        QTest::newRow("Ùmbria") << QString::fromUtf8("Ùmbria") << "" << 16;
        QTest::newRow("3M") << "3M"
                            << "" << 20;
        QTest::newRow("!Bar") << "!Bar"
                              << "" << 20;
        QTest::newRow("@casa") << "@casa"
                               << "" << 20;
        QTest::newRow("rossi") << "rossi"
                               << "" << 13;
        QTest::newRow("Zorro") << "Zorro"
                               << "" << 19;
    }
    void primoCarattere() {
        QFETCH(QString, nome);
        QFETCH(QString, errore);
        QFETCH(int, lettera);
        Rubrica r;
        r.Voce("Mezzo");
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        if (!errore.isEmpty()) c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCrea->click();
        zoqtest::Digita(QApplication::focusWidget(), nome);
        QCOMPARE(f.txt_sDen->text(), nome);
        f.cmdConferma->click();
        if (!errore.isEmpty()) {
            QCOMPARE(messaggio(c), errore);
            QCOMPARE(c.Ultima("MsgBox").Argomenti["titolo"].toString(), QString("Attenzione!"));
            QCOMPARE(QApplication::focusWidget(), f.txt_sDen);
            QVERIFY(inModifica(f));
            QCOMPARE(r.Voci(), 1);
            return;
        }
        QVERIFY(inConsultazione(f));
        QCOMPARE(r.Valore("SELECT count(*) FROM T_Rubrica WHERE Desc=?", {nome}).toInt(), 1);
        Rubrica::Seleziona(f, "Mezzo");
        f.cmdLettera[size_t(lettera)]->click();
        QCOMPARE(Rubrica::Selezionata(f), nome);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // The VAT number or tax code is checked on a copy: what was typed is
    // stored.
    void partitaIva_data() {
        QTest::addColumn<QString>("piva");
        QTest::addColumn<bool>("valida");
        QTest::newRow("wrong check digit") << "12345678900" << false;
        QTest::newRow("VAT number") << "12345678903" << true;
        QTest::newRow("tax code, small letters") << "rssmra85t10a562s" << true;
        QTest::newRow("wrong length") << "1234" << false;
        QTest::newRow("empty") << "" << true;
    }
    void partitaIva() {
        QFETCH(QString, piva);
        QFETCH(bool, valida);
        Rubrica r;
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        if (!valida) c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCrea->click();
        f.txt_sDen->setText("Rossi");
        f.txtPiva->setText(piva);
        f.cmdConferma->click();
        if (!valida) {
            QCOMPARE(messaggio(c),
                     QString("La Partita Iva o il Codice Fiscale digitato è sbagliato!"));
            QCOMPARE(QApplication::focusWidget(), f.txtPiva);
            QCOMPARE(f.txtPiva->text(), piva);
            QVERIFY(inModifica(f));
            QCOMPARE(r.Voci(), 0);
        } else {
            QCOMPARE(r.Valore("SELECT piva FROM T_Rubrica").toString(), piva);
        }
    }

    // A name another entry has in any letter case: the plain box, the typed
    // values stay, nothing changes in the table.
    void nomeDoppio() {
        Rubrica r;
        r.Voce("Rossi", {{"Cit", "Roma"}});
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCrea->click();
        f.txt_sDen->setText("ROSSI");
        f.txt_sCit->setText("Milano");
        f.cmdConferma->click();
        QCOMPARE(messaggio(c), QString("Descrizione già presente in un'altra voce!"));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["titolo"].toString(), QString("Vobra Fintello 5"));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["icona"].toInt(), int(win::Icona::Nessuna));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["pulsanti"].toInt(), int(win::Pulsanti::OK));
        QVERIFY(inModifica(f));
        QCOMPARE(QApplication::focusWidget(), f.txt_sDen);
        QCOMPARE(f.txt_sDen->text(), QString("ROSSI"));
        QCOMPARE(f.txt_sCit->text(), QString("Milano"));
        QCOMPARE(r.Voci(), 1);
        QCOMPARE(r.Valore("SELECT Cit FROM T_Rubrica").toString(), QString("Roma"));
        // Annulla shows the stored entry again.
        f.cmdAnnulla->click();
        QCOMPARE(f.txt_sDen->text(), QString("Rossi"));

        // Accented letters in another case too.
        r.Voce("Àlfa Rossi", {});
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdCrea->click();
        f.txt_sDen->setText("àlfa rossi");
        f.cmdConferma->click();
        QCOMPARE(c.Conta("MsgBox"), 2);
        QCOMPARE(messaggio(c), QString("Descrizione già presente in un'altra voce!"));
        QVERIFY(inModifica(f));
        QCOMPARE(r.Voci(), 2);
    }

    // Every column trimmed but the notes, which keep their blanks and store
    // each line break as CR LF; empty boxes are "", no payee is 0. A change
    // that moves the name elsewhere keeps it selected.
    void valoriMemorizzati() {
        Rubrica r;
        r.Voce("Mezzo");
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        f.cmdCrea->click();
        QVERIFY(f.txt_sDen->text().isEmpty());
        QCOMPARE(f.cboSoggetto2->currentText(), QString(" "));
        f.txt_sDen->setText("  Bianchi  ");
        f.txt_sInd->setText(" Via Po 1 ");
        f.txt_sTel2->setText(" 02 123 ");
        f.txtWeb->setText("  www.x.it");
        f.txt_sNte->setPlainText("  a\r\n b  ");
        f.cmdConferma->click();
        QVERIFY(inConsultazione(f));
        const QString riga =
            "SELECT Desc || '|' || Ind || '|' || tel2 || '|' || web || '|' || SoggettoID "
            "FROM T_Rubrica WHERE Desc='Bianchi'";
        QCOMPARE(r.Valore(riga).toString(), QString("Bianchi|Via Po 1|02 123|www.x.it|0"));
        QCOMPARE(r.Valore("SELECT nte FROM T_Rubrica WHERE Desc='Bianchi'").toString(),
                 QString("  a\r\n b  "));
        QCOMPARE(r.Valore("SELECT count(*) FROM T_Rubrica WHERE Desc='Bianchi' AND ("
                          "Nazione IS NULL OR cap IS NULL OR Cit IS NULL OR Prv IS NULL OR "
                          "tel1 IS NULL OR dsc1 IS NULL OR tel3 IS NULL OR dsc3 IS NULL OR "
                          "Fax IS NULL OR piva IS NULL OR Rif IS NULL OR Lib IS NULL OR "
                          "email IS NULL OR nte IS NULL)")
                     .toInt(),
                 0);
        QCOMPARE(Rubrica::Selezionata(f), QString("Bianchi"));
        QCOMPARE(f.txt_sNte->toPlainText(), QString("  a\n b  "));

        f.cmdVaria->click();
        f.txt_sDen->setText("Zeta");
        f.cmdConferma->click();
        QCOMPARE(Rubrica::Nomi(f), QStringList({"Mezzo", "Zeta"}));
        QCOMPARE(Rubrica::Selezionata(f), QString("Zeta"));
        QCOMPARE(f.txt_sInd->text(), QString("Via Po 1"));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // Under a payee's filter only its entries are listed, searched and
    // jumped to; a new entry gets that payee, which cannot be changed.
    void filtroSoggetto() {
        Rubrica r;
        const qint32 p = r.Soggetto("Paolo"), q = r.Soggetto("Quinto");
        const qint32 fuori = r.Soggetto("Vecchio", false);
        r.Voce("Alfa", {{"SoggettoID", p}});
        r.Voce("Beta", {{"SoggettoID", q}});
        r.Voce("Gamma", {{"SoggettoID", p}});
        r.Voce("Delta");
        r.Voce("Zeta", {{"SoggettoID", fuori}});
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        QCOMPARE(f.cboSoggetto->count(), 3);  // "< Tutti >" and the payees in use
        QCOMPARE(f.cboSoggetto2->itemText(0), QString(" "));
        f.cboSoggetto->setCurrentIndex(f.cboSoggetto->findText("Paolo"));
        QCOMPARE(Rubrica::Nomi(f), QStringList({"Alfa", "Gamma"}));
        QCOMPARE(Rubrica::Selezionata(f), QString("Alfa"));
        QCOMPARE(f.cboSoggetto2->currentText(), QString("Paolo"));
        f.cmdLettera[1]->click();  // "B": Beta is not listed
        QCOMPARE(Rubrica::Selezionata(f), QString("Alfa"));

        f.cmdCrea->click();
        QCOMPARE(f.cboSoggetto2->currentText(), QString("Paolo"));
        QVERIFY(!f.cboSoggetto2->isEnabled());
        f.txt_sDen->setText("Epsilon");
        f.cmdConferma->click();
        QCOMPARE(r.Valore("SELECT SoggettoID FROM T_Rubrica WHERE Desc='Epsilon'").toInt(), p);
        QCOMPARE(Rubrica::Nomi(f), QStringList({"Alfa", "Epsilon", "Gamma"}));

        f.cboSoggetto->setCurrentIndex(0);
        QCOMPARE(Rubrica::Nomi(f).size(), 6);
        // An entry of a payee out of use shows none and keeps none when saved.
        Rubrica::Seleziona(f, "Zeta");
        QCOMPARE(f.cboSoggetto2->currentIndex(), -1);
        f.cmdVaria->click();
        QVERIFY(f.cboSoggetto2->isEnabled());
        f.cmdConferma->click();
        QCOMPARE(r.Valore("SELECT SoggettoID FROM T_Rubrica WHERE Desc='Zeta'").toInt(), 0);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // The letter buttons search after the selected entry and round from the
    // top, never testing the selected entry itself; the entry found stands
    // third from the top.
    void lettere() {
        Rubrica r;
        for (const char* n : {"Alfa", "Gamma", "Hotel"}) r.Voce(n);
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;  // no message is expected
        Rubrica::Seleziona(f, "Hotel");
        f.cmdLettera[6]->click();
        QCOMPARE(Rubrica::Selezionata(f), QString("Gamma"));
        f.cmdLettera[6]->click();
        QCOMPARE(Rubrica::Selezionata(f), QString("Hotel"));
        f.cmdLettera[19]->click();  // "Z": none
        QCOMPARE(Rubrica::Selezionata(f), QString("Hotel"));

        r.db().Execute("DELETE FROM T_Rubrica WHERE Desc<>'Gamma'");
        f.RicaricaLista();
        Rubrica::Seleziona(f, "Gamma");
        f.cmdLettera[6]->click();
        QCOMPARE(Rubrica::Selezionata(f), QString("Gamma"));

        for (int i = 1; i <= 40; ++i) r.Voce(QString("B%1").arg(i, 2, 10, QChar('0')));
        r.Voce("Mario");
        f.RicaricaLista();
        QCOMPARE(f.lstLst->currentRow(), -1);
        f.cmdLettera[9]->click();  // "M", no entry selected
        QCOMPARE(Rubrica::Selezionata(f), QString("Mario"));
        QCOMPARE(f.lstLst->verticalScrollBar()->value(),
                 std::min(f.lstLst->currentRow() - 2, f.lstLst->verticalScrollBar()->maximum()));
        f.cmdLettera[1]->click();  // "B": B01, the first item
        QCOMPARE(Rubrica::Selezionata(f), QString("B01"));
        QCOMPARE(f.lstLst->verticalScrollBar()->value(), 0);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // An empty address book: nothing to show, change or delete; Crea works.
    void rubricaVuota() {
        Rubrica r;
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        QCOMPARE(f.lstLst->count(), 0);
        f.cmdVaria->click();
        f.cmdCancella->click();
        f.cmdLettera[0]->click();
        QVERIFY(inConsultazione(f));
        f.cmdCrea->click();
        QVERIFY(inModifica(f));
    }

    // Deleting asks first; the panel empties when nothing is left.
    void elimina() {
        Rubrica r;
        r.Voce("Rossi", {{"Cit", "Roma"}});
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::Si);
        f.cmdCancella->click();
        QCOMPARE(messaggio(c), QString("Vuoi cancellare la voce Rossi ?"));
        QCOMPARE(r.Voci(), 0);
        QVERIFY(f.txt_sDen->text().isEmpty() && f.txt_sCit->text().isEmpty());
    }

    // Esc closes when browsing and cancels when editing; the close box does
    // nothing while editing; Enter starts a line in the notes and saves
    // elsewhere.
    void tastiEChiusura() {
        Rubrica r;
        r.Voce("Rossi");
        frmStrRubrica& f = r.Apri();
        zoqtest::Copione c;
        f.cmdVaria->click();
        QTest::keyClicks(f.txt_sDen, "x");
        QTest::keyClick(f.txt_sDen, Qt::Key_Escape);
        QVERIFY(inConsultazione(f));
        QCOMPARE(f.txt_sDen->text(), QString("Rossi"));

        f.cmdVaria->click();
        QVERIFY(!zoqtest::ChiudiDallUtente(&f));
        QVERIFY(f.isVisible() && inModifica(f));
        f.txt_sNte->setFocus();
        QTest::keyClicks(f.txt_sNte, "a");
        QTest::keyClick(f.txt_sNte, Qt::Key_Return);
        QTest::keyClicks(f.txt_sNte, "b");
        QVERIFY(inModifica(f));
        f.txt_sCit->setFocus();
        QTest::keyClicks(f.txt_sCit, "Roma");
        QTest::keyClick(f.txt_sCit, Qt::Key_Return);
        QVERIFY(inConsultazione(f));
        QCOMPARE(r.Valore("SELECT nte || '|' || Cit FROM T_Rubrica").toString(),
                 QString("a\r\nb|Roma"));

        QTest::keyClick(f.lstLst, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    void guida() {
        Rubrica r;
        GuidaHtml().HelpFilePath = zoqtest::CartellaProgramma() + "help/index.html";
        QVERIFY(QFileInfo::exists(zoqtest::CartellaProgramma() + "help/79.html"));
        frmStrRubrica& f = r.Apri();
        f.txt_sDen->setFocus();
        QTest::keyPress(f.lstLst, Qt::Key_F1);
        QTest::keyRelease(f.lstLst, Qt::Key_F1);
        QCOMPARE(QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName(),
                 QString("79.html"));
        GuidaHtml().Finestra()->close();
    }

    // Without a dialer the dial buttons are off; with one they hand it the
    // number as it stands, also while editing; a blank box does nothing.
    void composizione() {
        Rubrica r;
        r.Voce("Rossi", {{"tel1", " 02 123 "}, {"tel2", "   "}});
        frmStrRubrica& f = r.Apri();
        QVERIFY(!f.cmdTel1->isEnabled() && !f.cmdTel3->isEnabled());
        QStringList composti;
        aperture::frmStrDial.Imposta([&](const QString& n) { composti << n; });
        f.Prepara(0);
        QVERIFY(f.cmdTel1->isEnabled());
        f.cmdTel1->click();
        f.cmdTel2->click();
        f.cmdTel3->click();
        QCOMPARE(composti, QStringList({"02 123"}));
        zoqtest::Copione c;
        f.cmdVaria->click();
        QVERIFY(f.cmdTel2->isEnabled());
        f.txt_sTel2->setText(" 333 4444");
        f.cmdTel2->click();
        QCOMPARE(composti, QStringList({"02 123", "333 4444"}));
        f.cmdAnnulla->click();
        QVERIFY(f.cmdTel2->isEnabled());
        aperture::frmStrDial.Svuota();
    }

    // Start-up fills the slots: the Tools menu and the toolbar buttons come
    // alive (the dialer, the converter and the investments with the address
    // book) and the address book opens modal on the first entry.
    void apertura() {
        Rubrica r;
        r.Voce("Rossi");
        QVERIFY(!aperture::frmStrRubrica.Disponibile());
        RiempiApertureRubrica();
        for (const char* c : {"mnuRubrica", "mnuStrConnessioneTel", "mnuStrConversioneValute",
                              "mnuStrCalcoliFinanziari"})
            QVERIFY2(comandi::Disponibile(c), c);
        zoqtest::Modali m;
        QString mostrata;
        m.Quando("frmStrRubrica", [&](QWidget* w) {
            mostrata = static_cast<frmStrRubrica*>(w)->txt_sDen->text();
            static_cast<frmStrRubrica*>(w)->cmdEsci->click();
        });
        aperture::frmStrRubrica(0);
        QCOMPARE(mostrata, QString("Rossi"));
        QCOMPARE(m.Rimaste(), 0);
        zoqtest::SvuotaApertureRubrica();
    }
};

ZOQ_TEST(tst_frmStrRubrica)
#include "tst_frmStrRubrica.moc"
