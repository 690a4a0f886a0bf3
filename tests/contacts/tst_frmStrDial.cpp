// The dialer: the sentences of the line codes, the start-up failures, the
// call states and the window's buttons against a scripted line, and the
// desktop backend's "tel:" address against the seam.
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "contacts/frmStrDial.h"
#include "contacts/modTAPI.h"
#include "platform/help/cHtmlHelp.h"
#include "register/Aperture.h"
#include "tests/contacts/TelefoniaCopione.h"
#include "tests/contacts/Rubrica.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace win::tapi;
using zoqtest::Copione;
using zoqtest::TelefoniaCopione;

namespace {

// Line codes are signed, so a literal with the high bit set has to be converted: 0x80000002
// becomes -2147483646. The messages still show the same bits as unsigned hexadecimal,
// "[80000002]".
constexpr qint32 C(quint32 c) { return qint32(c); }

// The window shown with the number, "&Chiama" pressed, queued messages
// delivered.
void chiama(frmStrDial& f, const QString& numero) {
    f.txtNumero->setText(numero);
    f.show();
    // click() runs the handler before it returns, so a test can read the line's log straight away.
    // It does nothing on a disabled button, so a second call through the same window works only
    // once the first has failed or ended and "&Chiama" is enabled again.
    f.cmdChiama->click();
}

QString box(const Copione& c) { return c.Ultima("MsgBox").Argomenti["testo"].toString(); }

// The two buttons are opposites while a call is up, so both are checked: a window that merely
// disabled everything would not pass.
bool inChiamata(const frmStrDial& f) {
    return !f.cmdChiama->isEnabled() && f.cmdRiaggancia->isEnabled();
}

}  // namespace

// Where a test scripts both the boxes and the line, it declares Copione first, then
// TelefoniaCopione, then the window. Destruction runs in reverse, so whatever the window calls as
// it goes still meets the scripted objects.
class tst_frmStrDial : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row. The telephony state is
    // shared by the whole program, so a registration left open by a failed call would otherwise
    // show up as an extra lineShutdown at the start of the next test's log.
    void init() { StatoTAPI() = TStatoTAPI(); }

    void testiErrore_data() {
        QTest::addColumn<qint32>("codice");
        QTest::addColumn<QString>("testo");
        const QString accesso = "Errore di accesso alla configurazione TAPI del modem!";
        // Each row expects a sentence or a LINEERR name, followed by the code in brackets as
        // uppercase hexadecimal.
        QTest::newRow("2") << C(0x80000002)
                           << "Impossibile trovare un modem o un telefono collegati. [80000002]";
        QTest::newRow("3") << C(0x80000003) << "LINEERR_BEARERMODEUNAVAIL [80000003]";
        QTest::newRow("D") << C(0x8000000D)
                           << "Supporto telefonico TAPI di Windows incompatibile con quello "
                              "richiesto! [8000000D]";
        QTest::newRow("18") << C(0x80000018) << "LINEERR_INVALCALLHANDLE [80000018]";
        QTest::newRow("32") << C(0x80000032) << "LINEERR_INVALPARAM [80000032]";
        QTest::newRow("5C") << C(0x8000005C) << "LINEERR_DIALVOICEDETECT [8000005C]";
        QTest::newRow("48") << C(0x80000048)
                            << "Il programma delle chiamate telefoniche non ha potuto comporre il "
                               "numero. [80000048]";
        QTest::newRow("49")
            << C(0x80000049)
            << "Nessun programma del computer gestisce le chiamate telefoniche. [80000049]";
        // From here on the codes share the general configuration sentence. 31 and 5D sit right
        // beside 32 and 5C, which have texts of their own, so a mapping by ranges would be caught.
        QTest::newRow("4") << C(0x80000004) << accesso + " [80000004]";
        QTest::newRow("31") << C(0x80000031) << accesso + " [80000031]";
        QTest::newRow("5D") << C(0x8000005D) << accesso + " [8000005D]";
        // Zero and positive values are no line errors but still get the general sentence. Their
        // hexadecimal is not padded: 0x1F gives "[1F]".
        QTest::newRow("0") << 0 << accesso + " [0]";
        QTest::newRow("positivo") << 0x1F << accesso + " [1F]";
    }
    void testiErrore() {
        QFETCH(qint32, codice);
        QTEST(TestoErroreTAPI(codice), "testo");
    }

    void cifre() {
        // Digits, "+", "*" and "#" stay; spaces, brackets, punctuation and letters go. The 8 after
        // "int." therefore joins the number: "*31# int. 8" ends as "*31#8". Text with none of
        // these characters gives an empty string, which callers treat as nothing to dial.
        QCOMPARE(CifreComponibili(" +39 (02) 12.34-56/7 *31# int. 8 "), QString("+39021234567*31#8"));
        QCOMPARE(CifreComponibili("abc"), QString());
    }

    // A call through the scripted line: the registration, the first device
    // that opens, the number's dialable characters, the call's parameters,
    // and the states up to idle.
    void statiDellaChiamata_data() {
        QTest::addColumn<quint32>("stato");
        QTest::addColumn<QString>("testo");
        // Tells whether the state makes the window drop the call by itself, without the user
        // pressing the hang-up button.
        QTest::addColumn<bool>("riaggancia");
        QTest::newRow("tono") << LINECALLSTATE_DIALTONE << "Ricerca tono linea libera" << false;
        QTest::newRow("composizione") << LINECALLSTATE_DIALING << "Composizione in corso..." << false;
        QTest::newRow("attesa") << LINECALLSTATE_PROCEEDING << "Attesa risposta..." << false;
        QTest::newRow("connessa") << LINECALLSTATE_CONNECTED
                                  << "Connessione avvenuta: sollevare il ricevitore" << false;
        QTest::newRow("occupato") << LINECALLSTATE_BUSY << "Occupato." << true;
        QTest::newRow("disconnessa") << LINECALLSTATE_DISCONNECTED << "Disconnessione." << true;
        // A state without a sentence of its own shows the same text as a call just placed, but the
        // call is dropped as for busy and disconnected.
        QTest::newRow("sconosciuto") << quint32(0x2) << "Chiamata in corso..." << true;
    }
    void statiDellaChiamata() {
        QFETCH(quint32, stato);
        QFETCH(bool, riaggancia);
        Copione c;
        TelefoniaCopione t;
        t.Dispositivi = 2;
        // A scripted code serves one call only. Device 0 refuses the negotiation, so it is not
        // opened, and device 1 negotiates normally and is taken.
        t.Codice("lineNegotiateAPIVersion", C(0x8000000C));
        frmStrDial f;
        chiama(f, "+39 02-1234 567");
        // The scripted line hands out recognisable handles: 7 for the registration, 20 plus the
        // device number for an open line, 30 for the call. lineMakeCall(21) thus proves that the
        // call went out on device 1.
        QCOMPARE(t.Chiamate, QStringList({"lineInitialize()", "lineNegotiateAPIVersion(0)",
                                          "lineNegotiateAPIVersion(1)", "lineOpen(1)",
                                          "lineMakeCall(21)"}));
        QCOMPARE(StatoTAPI().IDDispositivo, 1);
        QCOMPARE(t.Numero, QString("+39021234567"));
        QCOMPARE(t.DimensioneOpen, 2160u);
        QCOMPARE(t.ModoMediaCall, 4u);
        QCOMPARE(f.lblInfo->text(), QString("Chiamata in corso..."));
        QVERIFY(inChiamata(f) && !f.cmdConfigModem->isEnabled());
        // Emptied so that a lineDrop found below can only come from the state sent next.
        t.Chiamate.clear();
        t.Stato(stato);
        // The state reaches the window through the event queue, so the events must run before the
        // label is read.
        QTest::qWait(0);
        QTEST(f.lblInfo->text(), "testo");
        QCOMPARE(t.Chiamate.contains("lineDrop(30)"), riaggancia);
        t.Chiamate.clear();
        t.Stato(LINECALLSTATE_IDLE);
        QTest::qWait(0);
        // Release goes from the inside out: the call, then its line, then the registration. It
        // waits for idle even where the call was dropped earlier, and the exact list also shows
        // that idle causes no second drop.
        QCOMPARE(t.Chiamate,
                 QStringList({"lineDeallocateCall(30)", "lineClose(21)", "lineShutdown(7)"}));
        QCOMPARE(f.lblInfo->text(), QString());
        QVERIFY(f.cmdChiama->isEnabled() && !f.cmdRiaggancia->isEnabled());
        QVERIFY(f.cmdConfigModem->isEnabled() && f.cmdConfigComposizione->isEnabled());
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // Start-up failures: each shows its text in a plain box and leaves the
    // window idle; the missing support closes the window.
    void avvioFallito_data() {
        QTest::addColumn<QString>("funzione");
        QTest::addColumn<qint32>("codice");
        QTest::addColumn<quint32>("dispositivi");
        QTest::addColumn<QString>("testo");
        QTest::newRow("registrazione")
            << "lineInitialize" << C(0x80000043) << 1u
            << "Impossibile inizializzare TAPI: Err Non può essere trovato il file TAPIADDR.DLL "
               "oppure alcuni componenti TAPI di Windows non sono presenti o sono corrotti. "
               "[80000043]";
        QTest::newRow("nessuna linea aperta")
            << "lineOpen" << C(0x80000001) << 1u
            << "Linea attualmente allocata da un altro processo. [80000001]";
        // With no devices there is nothing to negotiate or open, so the code expected in the box
        // is the one scripted for lineMakeCall.
        QTest::newRow("chiamata rifiutata") << "lineMakeCall" << C(0x8000002B) << 0u
                                            << "Impossibile trovare un modem o un telefono "
                                               "collegati. [8000002B]";
    }
    void avvioFallito() {
        QFETCH(QString, funzione);
        QFETCH(qint32, codice);
        QFETCH(quint32, dispositivi);
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        TelefoniaCopione t;
        t.Dispositivi = dispositivi;
        t.Codice(funzione, codice);
        frmStrDial f;
        chiama(f, "0212345");
        const auto b = c.Ultima("MsgBox").Argomenti;
        QTEST(b["testo"].toString(), "testo");
        QCOMPARE(b["icona"].toInt(), int(win::Icona::Nessuna));
        QCOMPARE(f.lblInfo->text(), QString());
        // Staying visible is what separates these failures from the missing library, after which
        // the window closes.
        QVERIFY(f.cmdChiama->isEnabled() && f.isVisible());
    }

    // With two devices failing, the second's failure is the one shown.
    void nessunDispositivo() {
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        TelefoniaCopione t;
        t.Dispositivi = 2;
        t.Codice("lineOpen", C(0x80000001));
        // The 0 lets device 0 pass its negotiation and fail at lineOpen with 80000001; the next
        // code then stops device 1 at its negotiation. The box must end with 8000000C, the later
        // of the two, and -1 remains as the mark of no device chosen.
        t.Codice("lineNegotiateAPIVersion", 0);
        t.Codice("lineNegotiateAPIVersion", C(0x8000000C));
        frmStrDial f;
        chiama(f, "0212345");
        QVERIFY(box(c).endsWith("[8000000C]"));
        QCOMPARE(StatoTAPI().IDDispositivo, -1);
        QVERIFY(!t.Chiamate.contains("lineMakeCall(20)"));
    }

    void supportoAssente() {
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        TelefoniaCopione t;
        t.LibreriaAssente = true;
        frmStrDial f;
        chiama(f, "0212345");
        QCOMPARE(box(c),
                 QString("TAPI32.DLL non presente. Installare il supporto per la telefonia di "
                         "Windows!"));
        QVERIFY(!f.isVisible());
        // Closing the window must not bring up a second box after the one about the library.
        QCOMPARE(c.Conta("MsgBox"), 1);
    }

    // A number with nothing to dial places no call; hang-up without a call
    // empties the status at once; closing during a call hangs up; a new
    // registration ends the one left open.
    void riagganciaEChiusura() {
        Copione c;
        TelefoniaCopione t;
        frmStrDial f;
        for (const QString& n : {QString("   "), QString("abc")}) {
            chiama(f, n);
            QCOMPARE(f.lblInfo->text(), QString());
            // The empty log shows that the number is checked before any registration is made.
            QVERIFY(t.Chiamate.isEmpty());
        }
        // The hang-up button is disabled while idle and click() would be ignored, so it is enabled
        // by hand. The drop then goes out with handle 0, as there is no call.
        f.cmdRiaggancia->setEnabled(true);
        f.cmdRiaggancia->click();
        QCOMPARE(f.lblInfo->text(), QString());
        QCOMPARE(t.Chiamate, QStringList({"lineDrop(0)"}));

        c.Rispondi("MsgBox", win::Pulsante::OK);
        t.Codice("lineMakeCall", C(0x80000048));
        chiama(f, "123");  // fails, the registration stays
        t.Chiamate.clear();
        chiama(f, "456");
        // The refused call left registration 7 open, so the next attempt ends it before starting
        // its own.
        QCOMPARE(t.Chiamate.first(), QString("lineShutdown(7)"));
        QVERIFY(inChiamata(f));
        t.Chiamate.clear();
        f.cmdRiaggancia->click();
        QCOMPARE(f.lblInfo->text(), QString("Disconnessione..."));
        QCOMPARE(t.Chiamate, QStringList({"lineDrop(30)"}));
        t.Chiamate.clear();
        f.close();
        // Idle has not arrived since the hang-up, so the call's handle is still held and closing
        // drops it a second time.
        QCOMPARE(t.Chiamate, QStringList({"lineDrop(30)"}));
        // The line's idle after the window went changes nothing there.
        t.Stato(LINECALLSTATE_IDLE);
        QTest::qWait(0);
        // The cleanup does not depend on the window being open: idle still ends the registration
        // after the close.
        QVERIFY(t.Chiamate.contains("lineShutdown(7)"));
    }

    // A line that fails as its registration ends is told, and the
    // registration goes all the same.
    void guastoDellaLinea() {
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        TelefoniaCopione t;
        // An empty string means success, and registering needs no window.
        QCOMPARE(InizializzaTAPI(nullptr), QString());
        t.Solleva("lineShutdown", 3043);
        QCOMPARE(TerminaTAPI(), QString("Errore 3043"));
        QVERIFY(box(c).contains("Codice errore: 3043"));
        // The handle is cleared although lineShutdown raised an error; otherwise the next start
        // would take the registration for one still open.
        QCOMPARE(StatoTAPI().hLineApp, 0u);
    }

    // The configuration dialogs: a failure's text, or the line closed and
    // the registration ended after success; the desktop has none.
    void configurazione() {
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        TelefoniaCopione t;
        frmStrDial f;
        f.show();
        f.SSTab1->setCurrentIndex(1);
        // The code is used up by the first dialog, so the second button's dialog succeeds and
        // reaches the closing calls. Only the last three entries are compared, because registering
        // and opening the line come before them.
        t.Codice("lineConfigDialog", C(0x80000023));
        f.cmdConfigModem->click();
        QVERIFY(box(c).endsWith("connessine telefonica. [80000023]"));
        QVERIFY(t.Chiamate.contains("lineConfigDialog(0,tapi/phone)"));
        t.Chiamate.clear();
        f.cmdConfigComposizione->click();
        QCOMPARE(t.Chiamate.mid(t.Chiamate.size() - 3),
                 QStringList({"lineTranslateDialog(0)", "lineClose(20)", "lineShutdown(7)"}));
        t.Dialoghi = false;
        // This second window is not even shown: the buttons take their state from the backend
        // while it is being built.
        frmStrDial desktop;
        QVERIFY(!desktop.cmdConfigModem->isEnabled() && !desktop.cmdConfigComposizione->isEnabled());
    }

    // The desktop backend: the "tel:" address of the dialable characters,
    // the call the desktop's own from then on.
    void desktop() {
        // No scripted line here: the call goes through the desktop backend, and only the opening
        // of the address is answered by the script.
        Copione c;
        c.Rispondi("ApriIndirizzo", win::EsitoIndirizzo::Aperto);
        frmStrDial f;
        chiama(f, "+39 02-1234 567");
        QCOMPARE(c.Ultima("ApriIndirizzo").Argomenti["indirizzo"].toUrl(),
                 QUrl("tel:+39021234567"));
        QTest::qWait(0);
        // Once the address is handed over there are no call states to follow, so the window
        // returns to idle and the registration is gone without a hang-up.
        QCOMPARE(f.lblInfo->text(), QString());
        QVERIFY(f.cmdChiama->isEnabled());
        QCOMPARE(StatoTAPI().hLineApp, 0u);

        c.Rispondi("ApriIndirizzo", win::EsitoIndirizzo::NessunProgramma);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        chiama(f, "021234");
        QCOMPARE(box(c), QString("Nessun programma del computer gestisce le chiamate "
                                 "telefoniche. [80000049]"));
        QCOMPARE(f.lblInfo->text(), QString());
        c.Rispondi("ApriIndirizzo", win::EsitoIndirizzo::Fallito);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        chiama(f, "021234");
        QVERIFY(box(c).endsWith("[80000048]"));
        chiama(f, "abc");
        chiama(f, "");
        // One address opened and two refused make three; "abc" and the empty number must not reach
        // the desktop at all.
        QCOMPARE(c.Conta("ApriIndirizzo"), 3);
        QVERIFY(!f.cmdConfigModem->isEnabled());
        f.close();
        QTest::qWait(0);
    }

    // The slot opens the window modal with the number; F1 opens its page.
    void slotEGuida() {
        zoqtest::ApertureRubrica riempite;
        QVERIFY(aperture::frmStrDial.Disponibile());
        GuidaHtml().HelpFilePath = zoqtest::CartellaProgramma() + "help/index.html";
        QString numero, pagina;
        bool modale = false;
        // The slot blocks until the modal window closes, so the checks are queued first and run
        // inside its event loop. What they read is copied into locals for comparison afterwards. A
        // failed QVERIFY in the lambda leaves only the lambda, hence the separate flag checked at
        // the end.
        QTimer::singleShot(0, [&] {
            auto* f = dynamic_cast<frmStrDial*>(QApplication::activeModalWidget());
            QVERIFY(f);
            modale = true;
            numero = f->txtNumero->text();
            QTest::keyPress(f->txtNumero, Qt::Key_F1);
            QTest::keyRelease(f->txtNumero, Qt::Key_F1);
            pagina = QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName();
            GuidaHtml().Finestra()->close();
            // Escape closes the dialer, which lets the blocked slot call below return.
            QTest::keyClick(f->txtNumero, Qt::Key_Escape);
        });
        aperture::frmStrDial("02 1234");
        QVERIFY(modale);
        QCOMPARE(numero, QString("02 1234"));
        QCOMPARE(pagina, QString("1201.html"));
    }
};

ZOQ_TEST(tst_frmStrDial)
#include "tst_frmStrDial.moc"
