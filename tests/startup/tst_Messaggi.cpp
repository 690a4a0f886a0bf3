// The error report, the message boxes and the input box.
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "platform/errore.h"
#include "platform/jet/jet.h"
#include "register/SalvaRec.h"
#include "startup/AperturaProgrammi.h"
#include "startup/frmAsk.h"
#include "startup/modGenerale.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/finestre.h"
#include "tests/support/registro.h"

namespace {

// Drives frmAsk once it is up: types `tasti`, then runs `fine` on the window.
void GuidaFrmAsk(const QString& tasti, std::function<void(frmAsk*)> fine, QString* proposta) {
    // ChiediTesto does not return until its window closes, so the work is queued beforehand and
    // runs inside the window's event loop. Everything is captured by copy because this function
    // has returned by then; what `proposta` points at must still be alive.
    QTimer::singleShot(0, [=] {
        auto* f = qobject_cast<frmAsk*>(QApplication::activeModalWidget());
        if (!f) return;
        *proposta = f->txtAsk->text();
        f->txtAsk->clear();
        QTest::keyClicks(f->txtAsk, tasti);
        // `fine` has to close the window, or the caller stays inside ChiediTesto.
        fine(f);
    });
}

}  // namespace

// Answers are queued in a Copione before the call that opens a box, and its record is read
// afterwards. Only chiediTestoFinestraVera makes none, so there the real window comes up.
class tst_Messaggi : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test, even a failed one: the hook set in rapportoDiErrore refers to that
    // test's local Copione and must not outlive it.
    void cleanup() { ImpostaPrimaDelRapporto({}); }

    void rapportoDiErrore() {
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        ImpostaPrimaDelRapporto([&] { c.Registra("chiusura splash", {}); });
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors stack, so a single restore would leave one in place; the check after
        // the report shows that GestioneErrore takes them all off.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            throw Errore(3022, "X");
        } catch (...) {
            // Called inside the catch because only the procedure's name is passed: number and
            // description come from the exception being handled.
            GestioneErrore("SalvaRec!SalvaRec");
        }
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(c.Chiamate().size(), 2);
        QCOMPARE(c.Chiamate()[0].Operazione, QString("chiusura splash"));
        const auto a = c.Chiamate()[1].Argomenti;
        QCOMPARE(a["testo"].toString(),
                 QString("Si è verificato un errore durante l'elaborazione. \r\rCodice errore: 3022"
                         "\rDescrizione: X\rProcedura: SalvaRec!SalvaRec"));
        QCOMPARE(a["titolo"].toString(), QString("Vobra Fintello 5"));
        QCOMPARE(a["icona"].toInt(), int(win::Icona::Critica));
        QCOMPARE(a["pulsanti"].toInt(), int(win::Pulsanti::OK));
    }

    // A report whose box fails is still told, on standard error, whole.
    void rapportoSenzaLaFinestra() {
        zoqtest::Copione c;
        // The scripted box throws in its turn. The report must still be of the first error, 3022,
        // not of this 7, and nothing may escape GestioneErrore.
        c.RispondiCon("MsgBox",
                      [](const QVariantMap&) -> QVariant { throw Errore(7, "Memoria esaurita"); });
        QTemporaryFile uscita;
        QVERIFY(uscita.open());
        // What is already buffered goes to the real standard error before the switch. Nothing
        // between here and the restore may leave the test early, or later output would go on
        // landing in the temporary file.
        std::fflush(stderr);
        const int errori = ::dup(STDERR_FILENO);
        ::dup2(uscita.handle(), STDERR_FILENO);
        try {
            throw Errore(3022, "X");
        } catch (...) {
            GestioneErrore("modMov!SalvaRec");
        }
        // The report may still be in the stdio buffer, so it is flushed before the descriptor is
        // put back.
        std::fflush(stderr);
        ::dup2(errori, STDERR_FILENO);
        ::close(errori);
        // The duplicated descriptor shares the file's position, which the writing left at the end.
        uscita.seek(0);
        // The same text as in the box, with \n in place of \r and a line end added.
        QCOMPARE(QString::fromLocal8Bit(uscita.readAll()),
                 QString("Si è verificato un errore durante l'elaborazione. \n\nCodice errore: 3022"
                         "\nDescrizione: X\nProcedura: modMov!SalvaRec\n"));
    }

    void rapportoSenzaProceduraONumero() {
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        try {
            throw Errore(5, "X");
        } catch (...) {
            GestioneErrore();
        }
        // Without a procedure name the text stops after the description and its line break, with
        // no Procedura line.
        QVERIFY(c.Ultima("MsgBox").Argomenti["testo"].toString().endsWith("\rDescrizione: X\r"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // Number 0 is not reported: no box opens, which keeps the count at 1, but the
            // hourglass is still taken off.
            throw Errore(0, "niente");
        } catch (...) {
            GestioneErrore("modX!Y");
        }
        QCOMPARE(c.Conta("MsgBox"), 1);
        QVERIFY(!QApplication::overrideCursor());
    }

    // While a write transaction is open a box that only reports waits for
    // the write's end, rolled back here; a question is asked at once.
    void rapportiDopoLaScrittura() {
        zoqtest::Copione c;
        jet::DatabasePtr db = zoqtest::ApriCopiaMaster();
        // Answers are used in the order the boxes open, not the order of the calls below: the
        // question comes up first and gets No, the three held reports get OK later.
        c.Rispondi("MsgBox", win::Pulsante::No);
        for (int i = 0; i < 3; ++i) c.Rispondi("MsgBox", win::Pulsante::OK);
        {
            jet::Transazione t(*db);
            Avviso("avviso");
            MessaggioSemplice("semplice");
            try {
                throw Errore(5, "X");
            } catch (...) {
                GestioneErrore("modX!Y");
            }
            QCOMPARE(Messaggio("domanda", TipoMessaggio::Domanda), RispostaMessaggio::No);
            QCOMPARE(c.Conta("MsgBox"), 1);
        }
        // The held reports come out in the order they were made, after the question that overtook
        // them.
        QStringList testi;
        for (const auto& m : c.Chiamate("MsgBox")) testi << m.Argomenti["testo"].toString();
        QCOMPARE(testi.size(), 4);
        QCOMPARE(testi.mid(0, 3), (QStringList{"domanda", "avviso", "semplice"}));
        QVERIFY(testi[3].endsWith("Procedura: modX!Y"));
    }

    void messaggio_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("premuto");
        QTest::addColumn<int>("icona");
        QTest::addColumn<int>("pulsanti");
        QTest::addColumn<int>("risposta");
        // The last column is the answer as a number: -1 for OK, 0 for No, 1 for Sì, 2 for Annulla.
        // Only type 1 offers Annulla; types 0 and 3 differ in the icon alone.
        QTest::newRow("0 OK") << 0 << int(win::Pulsante::OK) << int(win::Icona::Esclamazione)
                              << int(win::Pulsanti::OK) << -1;
        QTest::newRow("1 Annulla") << 1 << int(win::Pulsante::Annulla) << int(win::Icona::Domanda)
                                   << int(win::Pulsanti::SiNoAnnulla) << 2;
        QTest::newRow("1 No") << 1 << int(win::Pulsante::No) << int(win::Icona::Domanda)
                              << int(win::Pulsanti::SiNoAnnulla) << 0;
        QTest::newRow("2 Sì") << 2 << int(win::Pulsante::Si) << int(win::Icona::Domanda)
                              << int(win::Pulsanti::SiNo) << 1;
        QTest::newRow("3 senza icona") << 3 << int(win::Pulsante::OK) << int(win::Icona::Nessuna)
                                       << int(win::Pulsanti::OK) << -1;
    }
    void messaggio() {
        QFETCH(int, tipo);
        QFETCH(int, premuto);
        QFETCH(int, icona);
        QFETCH(int, pulsanti);
        QFETCH(int, risposta);
        zoqtest::Copione c;
        c.Rispondi("MsgBox", static_cast<win::Pulsante>(premuto));
        QCOMPARE(int(Messaggio("Testo", TipoMessaggio(tipo))), risposta);
        const auto a = c.Ultima("MsgBox").Argomenti;
        QCOMPARE(a["titolo"].toString(), QString("Attenzione!"));
        QCOMPARE(a["icona"].toInt(), icona);
        QCOMPARE(a["pulsanti"].toInt(), pulsanti);
    }

    // The one way: the box its form asks for, the program's title unless it
    // names another, the button pressed as the answer.
    void mostraMessaggio_data() {
        QTest::addColumn<int>("icona");
        QTest::addColumn<int>("pulsanti");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<int>("premuto");
        QTest::addColumn<QString>("titoloVisto");
        QTest::newRow("semplice") << int(win::Icona::Nessuna) << int(win::Pulsanti::OK) << ""
                                  << int(win::Pulsante::OK) << "Vobra Fintello 5";
        QTest::newRow("informazione") << int(win::Icona::Informazione) << int(win::Pulsanti::OK)
                                      << "" << int(win::Pulsante::OK) << "Vobra Fintello 5";
        QTest::newRow("domanda annullata")
            << int(win::Icona::Domanda) << int(win::Pulsanti::SiNoAnnulla) << ""
            << int(win::Pulsante::Annulla) << "Vobra Fintello 5";
        QTest::newRow("sì, titolo proprio")
            << int(win::Icona::Domanda) << int(win::Pulsanti::SiNo) << "Guida multimediale"
            << int(win::Pulsante::Si) << "Guida multimediale";
    }
    void mostraMessaggio() {
        QFETCH(int, icona);
        QFETCH(int, pulsanti);
        QFETCH(QString, titolo);
        QFETCH(int, premuto);
        QFETCH(QString, titoloVisto);
        zoqtest::Copione c;
        c.Rispondi("MsgBox", static_cast<win::Pulsante>(premuto));
        FormaMessaggio forma{.icona = static_cast<win::Icona>(icona),
                             .pulsanti = static_cast<win::Pulsanti>(pulsanti)};
        // Set only when the row names one, so that an empty column tests the default title rather
        // than an empty title.
        if (!titolo.isEmpty()) forma.titolo = titolo;
        QCOMPARE(int(MostraMessaggio("Testo", forma)), premuto);
        const auto a = c.Ultima("MsgBox").Argomenti;
        QCOMPARE(a["testo"].toString(), QString("Testo"));
        QCOMPARE(a["titolo"].toString(), titoloVisto);
        QCOMPARE(a["icona"].toInt(), icona);
        QCOMPARE(a["pulsanti"].toInt(), pulsanti);
    }

    // Boxes that once went round the one way keep its rule: the failure of
    // an address (startup/AperturaProgrammi) and the box with a help topic
    // wait for the open write's end, and nothing is shown with the
    // hourglass on; a question is asked at once.
    void ogniMessaggioPerLaStessaVia() {
        zoqtest::Copione c;
        zoqtest::Finestre f;
        // The box with a help topic is a form, not a MsgBox, so it is scripted through Finestre
        // and turns up in its list.
        f.Esci("frmMsgBoxHelp");
        jet::DatabasePtr db = zoqtest::ApriCopiaMaster();
        // No program is found for the address, which is what makes ApriURL report a failure.
        c.Rispondi("ApriIndirizzo", win::EsitoIndirizzo::NessunProgramma);
        // Si goes to the question, the first box to open; OK goes to the browser message, held
        // back until the block ends.
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        {
            jet::Transazione t(*db);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ApriURL("https://www.vobra.example/");
            MostraMessaggio("Testo con la guida", {.titolo = "Vobra Fintello", .aiuto = 55});
            QCOMPARE(c.Conta("MsgBox"), 0);
            QVERIFY(f.Viste().isEmpty());
            QCOMPARE(MostraMessaggio("domanda", {.pulsanti = win::Pulsanti::SiNo}),
                     win::Pulsante::Si);
            QVERIFY(!QApplication::overrideCursor());
            // Put back on so that the held boxes find it there when the block ends; the check
            // after the block shows that it is taken off for them too.
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        QVERIFY(!QApplication::overrideCursor());
        QStringList testi;
        for (const auto& m : c.Chiamate("MsgBox")) testi << m.Argomenti["testo"].toString();
        QCOMPARE(testi, (QStringList{"domanda", "Browser internet predefinito non trovato!"}));
        QCOMPARE(f.Nomi(), QStringList{"frmMsgBoxHelp"});
        QCOMPARE(f.Viste()[0].Titolo, QString("Vobra Fintello"));
        QCOMPARE(f.Viste()[0].Testi["lblMessaggio"].toString(), QString("Testo con la guida"));
        QCOMPARE(f.Viste()[0].Argomento.toInt(), 55);
    }

    void chiediTestoConCopione() {
        zoqtest::Copione c;
        // With a script in place ChiediTesto opens no window and hands back the scripted answer;
        // its three arguments are then read from the record.
        c.Rispondi("ChiediTesto", "Casa");
        QCOMPARE(ChiediTesto("Nome archivio:", "Nuovo", 30), QString("Casa"));
        const auto a = c.Ultima("ChiediTesto").Argomenti;
        QCOMPARE(a["domanda"].toString(), QString("Nome archivio:"));
        QCOMPARE(a["proposta"].toString(), QString("Nuovo"));
        QCOMPARE(a["lunghezza"].toInt(), 30);
    }

    void chiediTestoFinestraVera_data() {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("atteso");
        // Five digits typed against a limit of 3 leave "123". Each way out but cmdConferma gives
        // an empty text, not the proposal "30".
        QTest::newRow("conferma") << "cmdConferma"
                                  << "123";
        QTest::newRow("annulla") << "cmdAnnulla"
                                 << "";
        QTest::newRow("chiusura") << "close"
                                  << "";
        QTest::newRow("esc") << "esc"
                             << "";
    }
    void chiediTestoFinestraVera() {
        QFETCH(QString, comando);
        QFETCH(QString, atteso);
        QString proposta;
        GuidaFrmAsk(
            "12345",
            [comando](frmAsk* f) {
                // Closing the window and pressing Esc involve no button; any other value is the
                // object name of the button to press.
                if (comando == "close")
                    f->close();
                else if (comando == "esc")
                    QTest::keyClick(f->txtAsk, Qt::Key_Escape);
                else
                    f->findChild<QPushButton*>(comando)->click();
            },
            &proposta);
        QCOMPARE(ChiediTesto("Righe vuote da stampare:", "30", 3), atteso);
        // GuidaFrmAsk read this before emptying the field, so it shows that the window opened with
        // the proposal in it.
        QCOMPARE(proposta, QString("30"));
    }
};

ZOQ_TEST(tst_Messaggi)
#include "tst_Messaggi.moc"
