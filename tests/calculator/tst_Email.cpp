// The e-mail dialog and the mail it hands to the desktop: its texts, the
// mailto: address with subject and body, the error box of a refusal and of
// an attachment, and the mail icon that the settings text can hide.

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "calculator/FCalcolatriceEMail.h"
#include "calculator/HighlightLabel.h"
#include "calculator/Mail.h"
#include "tests/calculator/Calcolatrice.h"
#include "tests/calculator/Messaggi.h"
#include "tests/calculator/Prova.h"

using namespace calctest;

namespace {

// The %1 is filled by arg() with the error code as eight hexadecimal digits, for example 0000000B.
const QString AVVISO =
    "Errore: Non è possibile inviare l'e-mail.\r\rProbabilmente non è possibile trovare "
    "l'applicazione predefinita di gestione posta elettronica, oppure questa non è configurata "
    "correttamente.     (MapiSendMail error %1)";

// Undoes the percent encoding, so "%26" comes back as "&" and the tests can compare plain text. A
// field that is absent gives an empty string.
QString Campo(const QUrl& indirizzo, const char* nome) {
    return QUrlQuery(indirizzo).queryItemValue(nome, QUrl::FullyDecoded);
}

}  // namespace

// Messaggi stands in for the desktop: it records the addresses to be opened and the boxes shown,
// and its Aperture list scripts whether an opening succeeds. The dialog tests start the calculator
// with UTILIZZA_MAIL_ON set, because the compiled-in text has it off; errori and indirizzo call
// the mail functions directly.
class tst_Email : public QObject {
    Q_OBJECT
private slots:
    void testiEInvio() {
        Azzera_Impostazioni();
        auto avvio = Avvia({{"UTILIZZA_MAIL_ON", "1"}});
        TfrmCalcolatrice& f = *avvio->Finestra;
        Messaggi m;
        // Registered before the click, since the checks run on the dialog that this click opens
        // and everything after the click expects it closed.
        Quando_Aperta([&](QDialog* d) {
            QCOMPARE(d->findChild<QLabel*>("lblTitolo")->text(), "Ti piace questo programma?");
            QCOMPARE(d->findChild<QPushButton*>("btnChiudi")->text(), "Chiudi");
            QCOMPARE(d->findChild<QLabel*>("hglInviaEMail")->text(), "Invia e-mail");
            QVERIFY(d->findChild<QPlainTextEdit*>("Memo")->toPlainText().endsWith(
                "clicca qui\nsotto!"));
            QCOMPARE(QApplication::focusWidget(), d->findChild<QWidget*>("pnlFocus"));
            QTest::mouseClick(d->findChild<QWidget*>("hglInviaEMail"), Qt::LeftButton);
            QVERIFY(!d->isVisible());  // the dialog closes after the mail
        });
        QTest::mouseClick(f.findChild<QWidget*>("imgMail"), Qt::LeftButton);
        QCOMPARE(m.Indirizzi.size(), 1);
        const QUrl mail = m.Indirizzi[0];
        QCOMPARE(mail.scheme(), "mailto");
        // No recipient is given, so the path stays empty and the user fills in the address.
        QCOMPARE(mail.path(), "");
        QCOMPARE(Campo(mail, "subject"), "Programma VobraCalc");
        // Line breaks travel as "\r\n", and the double space and the one at a line's end are
        // compared too.
        QCOMPARE(Campo(mail, "body"),
                 "Ciao! Ti puo interessare? Ho trovato questo piccolo programma che sostituisce\r\n"
                 "la calcolatrice da tavolo ed è veramente pratico da usare.\r\n"
                 "E' gratuito e lo  installi in un attimo scaricandolo direttamente da \r\n"
                 "https://www.vobra.example/");
        QVERIFY(m.Visti.isEmpty());

        // The picture beside the link sends the same mail; in English.
        f.Impostazioni().Lingua_attuale = LINGUA_INGLESE;
        // The language was changed in the settings alone, with no Imposta_Lingua(); the dialog is
        // expected to take its texts from there when it opens.
        Quando_Aperta([&](QDialog* d) {
            QCOMPARE(d->findChild<QLabel*>("lblTitolo")->text(), "Do you like this program?");
            QCOMPARE(d->findChild<QLabel*>("hglInviaEMail")->text(), "Send the e-mail");
            QTest::mouseClick(d->findChild<QWidget*>("imgChiuso"), Qt::LeftButton);
        });
        f.Mostra_Email();
        // value(1) gives an empty address if no second mail was sent, so the check fails instead
        // of reading past the list.
        QVERIFY(Campo(m.Indirizzi.value(1), "body").startsWith("Hi! Look what I have found !"));
        QVERIFY(Campo(m.Indirizzi.value(1), "body").endsWith("from \r\nhttps://www.vobra.example/"));
    }

    void chiusaSenzaMail() {
        Azzera_Impostazioni();
        auto avvio = Avvia({{"UTILIZZA_MAIL_ON", "1"}});
        Messaggi m;
        for (const char* tasto : {"Esc", "Invio"}) {
            // Registered anew for each opening. Enter has to close the dialog just as Esc does,
            // without sending the mail.
            Quando_Aperta([&](QDialog* d) {
                Premi(d, tasto);
                QVERIFY(!d->isVisible());
            });
            avvio->Finestra->Mostra_Email();
        }
        QVERIFY(m.Indirizzi.isEmpty());
    }

    void errori() {
        Messaggi m;
        // One refused opening is scripted; it is used up by the next call, which is why the list
        // is filled again further down.
        m.Aperture = {false};
        Invia_Mail_Semplice("", "", "oggetto", "testo", "", true);
        QCOMPARE(m.Testi(), QStringList{AVVISO.arg("00000002")});
        Invia_Mail_Semplice("", "", "oggetto", "testo", "/tmp/allegato.txt", true);
        // An attachment fails with a different code, 0000000B, before any address is handed over.
        QCOMPARE(m.Testi().value(1), AVVISO.arg("0000000B"));
        QCOMPARE(m.Indirizzi.size(), 1);  // an attachment never reaches the desktop
        try {
            m.Aperture = {false};
            // With false as the last argument the failure is thrown as EMapiError and no box is
            // shown, so the count of boxes at the end is still 2.
            Invia_Mail("Mario", "mario@example.com", "oggetto", "testo", {}, false);
            QFAIL("no error raised");
        } catch (const EMapiError& e) {
            QCOMPARE(e.Messaggio, "MapiSendMail error 00000002");
        }
        QCOMPARE(m.Visti.size(), 2);
    }

    void indirizzo() {
        Messaggi m;
        // The "SMTP:" prefix is dropped. The "?" of the address is encoded, so "cc=x@y" stays part
        // of the path and does not become a field of the mail.
        Invia_Mail("", "SMTP:a.b@example.com?cc=x@y", "Sì & no = 50%", "una\nriga\r\naltra\rfine",
                   {}, true);
        const QUrl mail = m.Indirizzi.value(0);
        QCOMPARE(mail.path(), "a.b@example.com?cc=x@y");  // a "?" stays in the address
        QVERIFY(!mail.hasQuery() || !QUrlQuery(mail).hasQueryItem("cc"));
        QCOMPARE(Campo(mail, "subject"), "Sì & no = 50%");
        // A lone "\n", a lone "\r" and a "\r\n" each become one "\r\n", with no pair doubled.
        QCOMPARE(Campo(mail, "body"), "una\r\nriga\r\naltra\r\nfine");
    }

    void iconaMail_data() {
        QTest::addColumn<QString>("usa");
        QTest::addColumn<bool>("visibile");
        // The y position of imgCambioConv, which closes the gap when the mail icon is hidden: 78
        // with it and 59 without, 19 pixels higher.
        QTest::addColumn<int>("alto");
        QTest::newRow("senza mail") << "0" << false << 59;
        QTest::newRow("con mail") << "1" << true << 78;
    }
    void iconaMail() {
        QFETCH(QString, usa);
        QFETCH(bool, visibile);
        QFETCH(int, alto);
        Azzera_Impostazioni();
        auto avvio = Avvia({{"UTILIZZA_MAIL_ON", usa}});
        TfrmCalcolatrice& f = *avvio->Finestra;
        QCOMPARE(f.findChild<QWidget*>("imgMail")->isVisible(), visibile);
        QCOMPARE(f.findChild<QWidget*>("imgCambioConv")->y(), alto);
    }
};

CALC_TEST(tst_Email)
#include "tst_Email.moc"
