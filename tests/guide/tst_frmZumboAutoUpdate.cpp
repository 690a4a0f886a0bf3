// The update check over a local https server: versions compared, the
// reply reused for 3 hours, the request's query, refused transports, the
// signed download and its failures, the other paths of the window, and the
// menu command that starts the updater.
#include <sodium.h>

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "guide/AperturaGuida.h"
#include "guide/DichiarazioneAggiornamento.h"
#include "guide/frmZumboAutoUpdate.h"
#include "platform/ErroriSistema.h"
#include "platform/net/Scarica.h"
#include "platform/win/Cartelle.h"
#include "register/Aperture.h"
#include "register/ComandiVarie.h"
#include "register/frmMain.h"
#include "startup/FileCartelle.h"
#include "startup/modIni.h"
#include "tests/guide/ServerProva.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/guastiio.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

const QString kNonNecessario = "Non è necessario effettuare l'aggiornamento: la versione "
                               "attualmente installata è l'ultima disponibile.";
const QString kNonDisponibili = "Dati di aggiornamento non disponibili. E' probabile che il server "
                                "sia sovraccarico oppure che ci siano temporanei problemi di "
                                "rete.\r\nSi consiglia di riprovare in un altro momento.";
const QString kInterruzione = "Aggiornamento non eseguito causa interruzione imprevista!";
const QString kFirma = "La firma del programma di aggiornamento non è valida: l'aggiornamento "
                       "non viene eseguito.";
const QString kOfferta = "E' disponibile la nuova versione 5.18.1 del 01/06/2024.\r\nVuoi "
                         "iniziare l'aggiornamento?";
const QString kTroppoVecchia =
    "L'attuale versione è troppo vecchia e non supporta l'aggiornamento automatico.\r\nSi "
    "consiglia di utilizzare la procedura di aggiornamento manuale.";

// The publisher's signed statement of an updater's bytes (the test helper
// that signs it as the publisher does): this product, version 05.18.01, the
// file "update.exe", the bytes' size and SHA-256, each field changed first
// as cambia says.
QByteArray Dichiarazione(const QByteArray& corpo, const unsigned char* segreta,
                         const std::function<void(DichiarazioneAggiornamento&)>& cambia = {}) {
    DichiarazioneAggiornamento d;
    d.Prodotto = "Vobra Fintello";
    d.Versione = "05.18.01";
    d.File = "update.exe";
    d.Dimensione = corpo.size();
    d.Sha256 = QCryptographicHash::hash(corpo, QCryptographicHash::Sha256);
    if (cambia) cambia(d);
    const QByteArray testo = TestoDichiarazione(d);
    QByteArray firma(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(firma.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(testo.constData()),
                         quint64(testo.size()), segreta);
    return testo + "Firma=" + firma.toHex() + "\n";
}

QString Esadecimale(const unsigned char* b, size_t n) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(b), qsizetype(n)).toHex());
}

// The update's surroundings: a program folder of the test's own with
// zoq.ini and the publisher key of a key pair made here, the user's data
// folder emptied of the update's files, the hive's last download cleared.
struct Aggiornamento {
    ServerProva server;
    Copione copione;
    Modali modali;
    QString cartella = CartellaProva() + "programma-aggiornamento/";
    QString dati;
    unsigned char pubblica[crypto_sign_PUBLICKEYBYTES];
    unsigned char segreta[crypto_sign_SECRETKEYBYTES];
    QByteArray programma = "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/argomento.txt\"\n";
    int messaggiVisti = 0;
    // Set when a run still transferred after 15 s and the test cancelled it.
    bool bloccata = false;

    explicit Aggiornamento(const QString& urlAutoUpd = QString(), bool estraneo = false)
        : server(estraneo) {
        QVERIFY(sodium_init() >= 0);
        crypto_sign_keypair(pubblica, segreta);
        QDir(cartella).removeRecursively();
        QDir().mkpath(cartella);
        ScriviIni(urlAutoUpd.isNull() ? server.Indirizzo("/autoupd.asp") : urlAutoUpd);
        ScriviChiave(pubblica);
        win::ImpostaCartellaProgramma(cartella);
        dati = QFileInfo(CartellaDatiUtente("autoupd.ini")).absolutePath() + "/";
        for (const char* f : {"autoupd.ini", "update.ex_", "update.exe", "update.sig",
                              "update.firma", "argomento.txt"})
            QFile::remove(dati + f);
        IniFile(cartella + "zoq.ini");
        IniSezione("VobraAutoUpdate");
        IniScrivi("UltimaVersioneScaricata", "");
        copione.Ora = QDateTime::currentDateTime();
    }
    ~Aggiornamento() { win::ImpostaCartellaProgramma(CartellaProgramma()); }

    void ScriviIni(const QString& url) {
        QFile f(cartella + "zoq.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("[VobraAutoUpdate]\nURLAutoUpd=" + url +
                 "\nURLManualUpd=https://www.vobra.example/software/zoq/\n")
                    .toUtf8());
    }
    void ScriviChiave(const unsigned char* chiave) {
        ScriviChiave(Esadecimale(chiave, crypto_sign_PUBLICKEYBYTES));
    }
    void ScriviChiave(const QString& esadecimale) {
        QFile f(cartella + "aggiornamenti.pub");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(esadecimale.toLatin1() + "\n");
    }
    // The server's reply file.
    void Risposta(const QString& nuova, const QString& ammessa = QString(),
                  const QString& pagina = QString()) {
        server.Risposte["/autoupd.asp"].corpo =
            ("[Update]\nNewInternalVersion=" + nuova + "\nUpdAllowedFromVersion=" + ammessa +
             "\nNewVersion=5.18.1\nNewDate=01/06/2024\nDownloadFile=" +
             server.Indirizzo("/update.exe") + "\nURLPage=" + pagina + "\n")
                .toUtf8();
    }
    // The updater on the server with its statement, signed with the key
    // (this pair's by default), its fields changed first as cambia says.
    void Programma(const QByteArray& corpo, const unsigned char* chiave = nullptr,
                   const std::function<void(DichiarazioneAggiornamento&)>& cambia = {}) {
        server.Risposte["/update.exe"].corpo = corpo;
        server.Risposte["/update.exe.firma"].corpo =
            Dichiarazione(corpo, chiave ? chiave : segreta, cambia);
    }
    // One run: Avvia pressed as the window comes up, the action (if any)
    // done on the window first; FileAggiornamento. A transfer still running
    // after 15 s is cancelled, and bloccata tells it.
    QString Avvia(const std::function<void(frmZumboAutoUpdate*)>& prima = {}) {
        modali.Quando("frmZumboAutoUpdate", [prima](QWidget* w) {
            auto* f = static_cast<frmZumboAutoUpdate*>(w);
            if (prima) prima(f);
            f->cmdAggiorna->click();
        });
        QTimer guardia;
        guardia.setSingleShot(true);
        QObject::connect(&guardia, &QTimer::timeout, [this] {
            frmZumboAutoUpdate* f = frmZumboAutoUpdate::Attuale();
            if (!f || !f->cmdAnnulla->isEnabled()) return;
            bloccata = true;
            f->cmdAnnulla->click();
        });
        guardia.start(15000);
        const QString file = frmZumboAutoUpdate::Carica();
        [&] { QCOMPARE(modali.Rimaste(), 0); }();
        return file;
    }
    void Rispondi(win::Pulsante p) { copione.Rispondi("MsgBox", p); }
    void Ok(int n = 1) {
        for (int i = 0; i < n; ++i) Rispondi(win::Pulsante::OK);
    }
    QStringList Messaggi() {
        QStringList r;
        const auto b = copione.Chiamate("MsgBox");
        for (int i = messaggiVisti; i < b.size(); ++i) r << b[i].Argomenti["testo"].toString();
        messaggiVisti = int(b.size());
        return r;
    }
    QString Ultima() {
        IniFile(cartella + "zoq.ini");
        IniSezione("VobraAutoUpdate");
        return IniLeggiStr("UltimaVersioneScaricata", "?");
    }
    bool Esiste(const char* nome) const { return QFileInfo::exists(dati + nome); }
};

}  // namespace

class tst_frmZumboAutoUpdate : public QObject {
    Q_OBJECT
private slots:
    // A newer version is offered; the same or an older one is not, and
    // nothing is downloaded.
    void versioni_data() {
        QTest::addColumn<QString>("nuova");
        QTest::addColumn<QString>("ammessa");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("nuova") << "05.18.01" << "" << kOfferta;
        QTest::newRow("ammessa dalla stessa") << "05.18.01" << "05.18.00" << kOfferta;
        QTest::newRow("uguale") << "05.18.00" << "" << kNonNecessario;
        QTest::newRow("vecchia") << "05.17.09" << "" << kNonNecessario;
        QTest::newRow("troppo vecchia") << "05.18.01" << "05.19.00" << kTroppoVecchia;
        // Number by number: 9 comes before 18.
        QTest::newRow("numeri") << "05.9.00" << "" << kNonNecessario;
    }
    void versioni() {
        QFETCH(QString, nuova);
        QFETCH(QString, ammessa);
        QFETCH(QString, messaggio);
        Aggiornamento a;
        a.Risposta(nuova, ammessa);
        a.Rispondi(messaggio == kOfferta ? win::Pulsante::No : win::Pulsante::OK);
        QCOMPARE(a.Avvia(), QString());
        QCOMPARE(a.Messaggi(), QStringList{messaggio});
        if (messaggio == kNonNecessario)
            QCOMPARE(a.copione.Ultima("MsgBox").Argomenti["icona"].toInt(),
                     int(win::Icona::Informazione));
        QCOMPARE(a.server.Richieste.size(), 1);
        QVERIFY(a.Esiste("autoupd.ini") && !a.Esiste("update.ex_") && !a.Esiste("update.exe"));
    }

    // A reply without its section is refused and deleted.
    // A reply past 1 MB is cut off and nothing is kept; a kept reply that
    // large is not reused.
    void rispostaTroppoGrande() {
        Aggiornamento a;
        a.server.Risposte["/autoupd.asp"].senzaFine = true;
        a.Ok();
        QCOMPARE(a.Avvia(), QString());
        const QStringList m = a.Messaggi();
        QCOMPARE(m.size(), 1);
        QVERIFY2(m[0].startsWith("Il file " + a.server.Indirizzo("/autoupd.asp?PROG=")) &&
                     m[0].endsWith(" supera la dimensione massima ammessa (1024 KB): lo "
                                   "scaricamento è stato interrotto."),
                 qPrintable(m[0]));
        QVERIFY(!a.Esiste("autoupd.ini"));

        {
            QFile f(a.dati + "autoupd.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Update]\nNewInternalVersion=05.18.00\n");
            f.write(QByteArray(2 * 1024 * 1024, ';'));
        }
        a.server.Risposte["/autoupd.asp"].senzaFine = false;
        a.Risposta("05.18.00");
        a.Ok();
        QCOMPARE(a.Avvia(), QString());
        QCOMPARE(a.server.Conta("/autoupd.asp"), 2);
        QCOMPARE(a.Messaggi(), QStringList{kNonNecessario});
    }

    // A reply without its section, or whose versions are no versions.
    void rispostaMalformata() {
        for (const QByteArray& corpo :
             {QByteArray("[Altro]\nNewInternalVersion=05.18.01\n"),
              QByteArray("[Update]\nNewInternalVersion=5.x\n"),
              QByteArray("[Update]\nNewInternalVersion=05.18.01\nUpdAllowedFromVersion=-1\n")}) {
            Aggiornamento a;
            a.server.Risposte["/autoupd.asp"].corpo = corpo;
            a.Ok();
            QCOMPARE(a.Avvia(), QString());
            QCOMPARE(a.Messaggi(), QStringList{"Errore: dati di aggiornamento non conformi!"});
            QVERIFY(!a.Esiste("autoupd.ini"));
        }
    }

    // A reply 2 hours old by the seam's clock is reused; once deleted, the
    // server is asked with the encoded query.
    void cacheERichiesta() {
        Aggiornamento a;
        a.Risposta("05.18.00");
        a.Ok();
        a.Avvia();
        QCOMPARE(a.server.Richieste,
                 QStringList{"/autoupd.asp?PROG=Vobra%20Fintello&VER=05.18.00&SERIAL="});
        QFile f(a.dati + "autoupd.ini");
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime(QDate(2024, 5, 1), QTime(10, 30)),
                              QFileDevice::FileModificationTime));
        f.close();
        a.copione.Ora = QDateTime(QDate(2024, 5, 1), QTime(12, 59));
        a.Ok();
        a.Avvia();
        QCOMPARE(a.server.Richieste.size(), 1);
        a.copione.Ora = QDateTime(QDate(2024, 5, 1), QTime(13, 0));
        a.Ok();
        a.Avvia();
        QCOMPARE(a.server.Richieste.size(), 2);
        QVERIFY(QFile::remove(a.dati + "autoupd.ini"));
        a.Ok();
        a.Avvia();
        QCOMPARE(a.server.Richieste.size(), 3);
    }

    // A certificate the test CA did not sign, and a plain http address:
    // one box each, the cause with the advice that fits it.
    void trasportiRifiutati() {
        {
            Aggiornamento a(QString(), true);
            a.Risposta("05.18.01");
            a.Ok();
            QCOMPARE(a.Avvia(), QString());
            const QStringList m = a.Messaggi();
            QCOMPARE(m.size(), 1);
            QVERIFY2(m[0].startsWith("Errore di comunicazione: 6 - "), qPrintable(m[0]));
            QVERIFY2(m[0].contains("\r\n\r\nIl certificato del server non è stato accettato: la "
                                   "connessione non è sicura e nulla è stato scaricato. "
                                   "Controllare che la data e l'ora del computer siano esatte;"),
                     qPrintable(m[0]));
            QVERIFY2(!m[0].contains("sovraccarico"), qPrintable(m[0]));
            QCOMPARE(a.server.Richieste.size(), 0);
            QVERIFY(!a.Esiste("autoupd.ini"));
            QVERIFY(!frmZumboAutoUpdate::Attuale());
        }
        {
            Aggiornamento a("http://127.0.0.1:9/autoupd.asp");
            a.Ok();
            QCOMPARE(a.Avvia(), QString());
            QCOMPARE(a.Messaggi(),
                     QStringList{"L'indirizzo http://127.0.0.1:9/autoupd.asp?PROG=Vobra%20Fintello"
                                 "&VER=05.18.00&SERIAL= non è un indirizzo sicuro (deve iniziare "
                                 "con https://)"});
            QVERIFY(!a.Esiste("autoupd.ini"));
        }
    }

    // Yes downloads the signed updater; the menu command starts it with the
    // program folder.
    void scaricoBuono() {
        ArchivioAperto archivio;
        QPointer<frmMain> principale = &frmMain::Istanza();  // loaded from the real program folder
        Aggiornamento a;
        a.Risposta("05.18.01");
        a.Programma(a.programma);
        a.Rispondi(win::Pulsante::Si);
        const QString exe = a.Avvia();
        QCOMPARE(a.Messaggi(), QStringList{kOfferta});
        QCOMPARE(exe, a.dati + "update.exe");
        QCOMPARE(int(QFile::permissions(exe) & 0x7077), 0x7000);  // mode 0700
        QVERIFY(a.Esiste("update.firma") && !a.Esiste("update.ex_"));
        QCOMPARE(a.Ultima(), "05.18.01");
        QCOMPARE(a.server.Conta("/update.exe"), 1);

        // The same version again: nothing downloaded, the file checked again.
        RiempiApertureGuida();
        QVERIFY(principale->findChild<QAction*>("mnuVarieAutoUpdate")->isEnabled());
        principale->show();
        a.Rispondi(win::Pulsante::Si);
        a.modali.Quando("frmZumboAutoUpdate", [](QWidget* w) {
            static_cast<frmZumboAutoUpdate*>(w)->cmdAggiorna->click();
        });
        mnuVarieAutoUpdate_Click();
        QCOMPARE(a.server.Conta("/update.exe"), 1);
        QVERIFY(!principale || !principale->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(a.dati + "argomento.txt"), 5000);
        QFile arg(a.dati + "argomento.txt");
        QTRY_VERIFY_WITH_TIMEOUT(arg.size() > 0, 5000);
        QVERIFY(arg.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(arg.readAll()).trimmed(), win::CartellaProgramma());
        aperture::frmZumboAutoUpdate.Svuota();
        aperture::frmZumboMain.Svuota();
        aperture::frmGuidaVideo.Svuota();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A changed byte or another key: the signature message, no updater; a
    // short body, a 404 or a body past its cap: the one box of its cause
    // (%1 the server, %2 its address), nothing kept.
    void scarichiCattivi_data() {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("messaggio");
        const QString oltre =
            "Il file https://%1/update.exe%2 supera la dimensione massima ammessa (%3 KB): lo "
            "scaricamento è stato interrotto.";
        QTest::newRow("byte cambiato") << "byte" << kFirma;
        QTest::newRow("altra chiave") << "chiave" << kFirma;
        QTest::newRow("corpo corto")
            << "corto"
            << frmZumboAutoUpdate::sErrDescription(
                   net::kConnessioneChiusa,
                   "Il server %1 ha chiuso la connessione prima della fine del file");
        QTest::newRow("404") << "404" << "Errore: HTTP/1.1 404 Not Found";
        QTest::newRow("firma assente") << "senza firma" << "Errore: HTTP/1.1 404 Not Found";
        // The bytes past the announced length are not taken: the 10 bytes
        // kept fail the signature.
        QTest::newRow("corpo più lungo dell'annunciato") << "lungo" << kFirma;
        // The statement's cap is 4 KB, the updater's the size its statement
        // signs.
        QTest::newRow("corpo senza fine") << "senza fine" << oltre.arg("%1", "", "1");
        QTest::newRow("annuncio oltre il massimo") << "annuncio" << oltre.arg("%1", "", "1");
        QTest::newRow("firma senza fine") << "firma senza fine" << oltre.arg("%1", ".firma", "4");
    }
    void scarichiCattivi() {
        QFETCH(QString, guasto);
        QFETCH(QString, messaggio);
        Aggiornamento a;
        a.Risposta("05.18.01");
        if (guasto == "chiave") {
            unsigned char altraP[crypto_sign_PUBLICKEYBYTES], altraS[crypto_sign_SECRETKEYBYTES];
            crypto_sign_keypair(altraP, altraS);
            a.Programma(a.programma, altraS);
        } else if (guasto == "corto") {
            // Signed and announced at 1000 bytes, fewer sent.
            a.Programma(a.programma, nullptr,
                        [](DichiarazioneAggiornamento& d) { d.Dimensione = 1000; });
        } else {
            a.Programma(a.programma);
        }
        if (guasto == "byte") a.server.Risposte["/update.exe"].corpo[3] = 'X';
        if (guasto == "corto") a.server.Risposte["/update.exe"].lunghezzaAnnunciata = 1000;
        if (guasto == "404") a.server.Risposte.remove("/update.exe");
        if (guasto == "senza firma") a.server.Risposte.remove("/update.exe.firma");
        if (guasto == "lungo") a.server.Risposte["/update.exe"].lunghezzaAnnunciata = 10;
        if (guasto == "senza fine") a.server.Risposte["/update.exe"].senzaFine = true;
        if (guasto == "annuncio") {
            a.server.Risposte["/update.exe"].senzaFine = true;
            a.server.Risposte["/update.exe"].lunghezzaAnnunciata = 1LL << 40;
        }
        if (guasto == "firma senza fine") a.server.Risposte["/update.exe.firma"].senzaFine = true;
        // The updater's cap lowered to 1 MB, so that the endless body ends soon.
        const qint64 massimo = frmZumboAutoUpdate::MassimoAggiornamento;
        frmZumboAutoUpdate::MassimoAggiornamento = 1024 * 1024;
        const auto ripristina = qScopeGuard([&] { frmZumboAutoUpdate::MassimoAggiornamento = massimo; });
        a.Rispondi(win::Pulsante::Si);
        a.Ok();
        QCOMPARE(a.Avvia(), QString());
        const QString server = a.server.Indirizzo("").section('/', 2, 2);
        QCOMPARE(a.Messaggi(), (QStringList{kOfferta, QString(messaggio).replace("%1", server)}));
        // A statement signed by another key: the updater is not downloaded.
        if (guasto == "chiave") QCOMPARE(a.server.Conta("/update.exe"), 0);
        QVERIFY(!a.Esiste("update.exe") && !a.Esiste("update.ex_") && !a.Esiste("update.firma"));
        // An updater whose signature fails does not count as downloaded.
        QCOMPARE(a.Ultima(), QString());
    }

    // What the program trusts is the signed statement, not the reply: an
    // older updater validly signed, offered by the reply as "99.99.99", is
    // refused before it is downloaded, as is one signed as the running
    // version, under another file's name or product, or signed to update
    // from a newer version only. Nothing is kept.
    void dichiarazioneFirmata_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("messaggio");
        const QString vecchia = "Il programma di aggiornamento offerto (versione %1) non è più "
                                "recente della versione installata (05.18.00): l'aggiornamento "
                                "non viene eseguito.";
        QTest::newRow("vecchia offerta come nuova") << "Versione" << "05.17.00"
                                                     << vecchia.arg("05.17.00");
        QTest::newRow("la stessa") << "Versione" << "5.18.0" << vecchia.arg("5.18.0");
        QTest::newRow("altro nome") << "File" << "altro.exe" << kFirma;
        QTest::newRow("altro prodotto") << "Prodotto" << "Vobra Quarzeo" << kFirma;
        QTest::newRow("da una più nuova") << "AmmessaDalla" << "05.19.00" << kTroppoVecchia;
    }
    void dichiarazioneFirmata() {
        QFETCH(QString, campo);
        QFETCH(QString, valore);
        QFETCH(QString, messaggio);
        Aggiornamento a;
        a.Risposta("99.99.99");
        a.Programma(a.programma, nullptr, [&](DichiarazioneAggiornamento& d) {
            if (campo == "Versione") d.Versione = valore;
            if (campo == "File") d.File = valore;
            if (campo == "Prodotto") d.Prodotto = valore;
            if (campo == "AmmessaDalla") d.AmmessaDalla = valore;
        });
        a.Rispondi(win::Pulsante::Si);
        a.Ok();
        QCOMPARE(a.Avvia(), QString());
        QCOMPARE(a.Messaggi().last(), messaggio);
        QCOMPARE(a.server.Conta("/update.exe"), 0);
        QVERIFY(!a.Esiste("update.exe") && !a.Esiste("update.ex_") && !a.Esiste("update.firma"));
        QCOMPARE(a.Ultima(), QString());
    }

    // A kept updater whose bytes changed since it was downloaded no longer
    // agrees with its statement: refused at the next run and deleted.
    void conservatoCambiato() {
        Aggiornamento a;
        a.Risposta("05.18.01");
        a.Programma(a.programma);
        a.Rispondi(win::Pulsante::Si);
        const QString exe = a.Avvia();
        QCOMPARE(exe, a.dati + "update.exe");
        QFile f(exe);
        QVERIFY(f.open(QIODevice::Append));
        f.write("rm -rf \"$HOME\"\n");
        f.close();
        a.Rispondi(win::Pulsante::Si);
        a.Ok();
        QCOMPARE(a.Avvia(), QString());
        QCOMPARE(a.Messaggi().last(), kFirma);
        QCOMPARE(a.server.Conta("/update.exe"), 1);
        QVERIFY(!a.Esiste("update.exe") && !a.Esiste("update.firma"));
    }

    // The publisher's script: the public key it prints for
    // aggiornamenti.pub, and the statement it writes beside an updater,
    // which the program accepts.
    void scriptDelPubblicatore() {
        if (QStandardPaths::findExecutable("openssl").isEmpty()) QSKIP("openssl missing");
        Aggiornamento a;
        const QString script = QStringLiteral(ZOQ_SOURCE_DIR "/scripts/firma-aggiornamento");
        const QString chiave = a.cartella + "editore.pem", updater = a.cartella + "update.exe";
        QCOMPARE(QProcess::execute("openssl", {"genpkey", "-algorithm", "ed25519", "-out", chiave}),
                 0);
        QProcess pubblica;
        pubblica.start(script, {"--pubblica", chiave});
        QVERIFY(pubblica.waitForFinished(30000));
        QCOMPARE(pubblica.exitCode(), 0);
        const QString esadecimale = QString::fromLatin1(pubblica.readAllStandardOutput()).trimmed();
        QCOMPARE(esadecimale.size(), 64);
        a.ScriviChiave(esadecimale);
        QFile u(updater);
        QVERIFY(u.open(QIODevice::WriteOnly));
        u.write(a.programma);
        u.close();
        QCOMPARE(QProcess::execute(script, {chiave, updater, "05.18.01", "05.10.00"}), 0);
        QFile d(updater + ".firma");
        QVERIFY(d.open(QIODevice::ReadOnly));
        a.server.Risposte["/update.exe"].corpo = a.programma;
        a.server.Risposte["/update.exe.firma"].corpo = d.readAll();
        a.Risposta("05.18.01");
        a.Rispondi(win::Pulsante::Si);
        QCOMPARE(a.Avvia(), a.dati + "update.exe");
        QCOMPARE(a.Messaggi(), QStringList{kOfferta});
        QCOMPARE(a.Ultima(), "05.18.01");
    }

    // The user's data folder on a full disk: the disk is named as the cause,
    // not the network, and no part of the updater is kept.
    void discoPieno() {
        DiscoPieno disco;
        ZOQ_RICHIEDI_DISCO(disco);
        const QByteArray dati = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", disco.Cartella().toUtf8());
        const auto ripristina = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dati); });
        Aggiornamento a;
        a.Risposta("05.18.01");
        a.Programma(a.programma + QByteArray(512 * 1024, '#'));
        disco.Riempi(64 * 1024);  // room for the reply, not for the updater
        a.Rispondi(win::Pulsante::Si);
        a.Ok();
        QCOMPARE(a.Avvia(), QString());
        QCOMPARE(a.Messaggi(),
                 (QStringList{kOfferta, "Disco pieno: non c'è spazio per scrivere il file " +
                                            a.dati +
                                            "update.ex_. Liberare spazio sul disco e riprovare."}));
        QVERIFY(!a.Esiste("update.exe") && !a.Esiste("update.ex_") && !a.Esiste("update.firma"));
    }

    // The downloaded updater takes its name only once it is on the disk: a
    // sync the disk refuses is told naming the file, and no updater is kept.
    void sincroniaFallita() {
        if (!NelGuasto())
            return VerificaNelGuasto("tst_frmZumboAutoUpdate", "sincroniaFallita", "update.ex_",
                                     "fsync");
        Aggiornamento a;
        a.Risposta("05.18.01");
        a.Programma(a.programma);
        a.Rispondi(win::Pulsante::Si);
        a.Ok();
        QCOMPARE(a.Avvia(), QString());
        QCOMPARE(a.Messaggi(),
                 (QStringList{kOfferta,
                              TestoGuasto(GuastoSistema::ScritturaFallita, a.dati + "update.ex_")}));
        QVERIFY(!a.Esiste("update.exe") && !a.Esiste("update.ex_") && !a.Esiste("update.firma"));
    }

    // No downloads nothing and still opens the page; Manuale opens its
    // address; a long path is shortened.
    void altriPercorsi() {
        Aggiornamento a;
        a.Risposta("05.18.01", "", "https://www.vobra.example/novita.asp");
        a.copione.Rispondi("ApriIndirizzo", win::EsitoIndirizzo::Aperto);
        a.Rispondi(win::Pulsante::No);
        QCOMPARE(a.Avvia(), QString());
        QCOMPARE(a.server.Conta("/update.exe"), 0);
        QCOMPARE(a.copione.Ultima("ApriIndirizzo").Argomenti["indirizzo"].toUrl().toString(),
                 "https://www.vobra.example/novita.asp");

        a.copione.Rispondi("ApriIndirizzo", win::EsitoIndirizzo::Aperto);
        a.modali.Quando("frmZumboAutoUpdate", [](QWidget* w) {
            static_cast<frmZumboAutoUpdate*>(w)->cmdManual->click();
        });
        QCOMPARE(frmZumboAutoUpdate::Carica(), QString());
        QCOMPARE(a.copione.Ultima("ApriIndirizzo").Argomenti["indirizzo"].toUrl().toString(),
                 "https://www.vobra.example/software/zoq/");

        QCOMPARE(frmZumboAutoUpdate::PercorsoBreve(QString(45, 'a') + "bcdefghijk"),
                 QString(30, 'a') + "..." + "bcdefghijk");
        QCOMPARE(frmZumboAutoUpdate::PercorsoBreve(QString(39, 'a')), QString(39, 'a'));
    }

    // A transfer that stalls, stopped while its partial file exists: by
    // "Annulla trasferimento", the close box, Esc or Enter (which goes to
    // "Annulla trasferimento", the default button of the transfer page,
    // from the focus holder the run puts the focus on). The window stays
    // until the run ends it.
    void trasferimentoInterrotto_data() {
        QTest::addColumn<QString>("come");
        QTest::newRow("Annulla trasferimento") << "annulla";
        QTest::newRow("chiusura") << "chiusura";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Invio") << "invio";
    }
    void trasferimentoInterrotto() {
        QFETCH(QString, come);
        Aggiornamento a;
        a.Risposta("05.18.01");
        a.Programma(QByteArray(4096, 'z'), nullptr,
                    [](DichiarazioneAggiornamento& d) { d.Dimensione = 1 << 20; });
        a.server.Risposte["/update.exe"].lunghezzaAnnunciata = 1 << 20;
        a.server.Risposte["/update.exe"].sospesa = true;
        a.Rispondi(win::Pulsante::Si);
        a.Ok();
        bool chiusa = true;
        const QString file = a.Avvia([&](frmZumboAutoUpdate* f) {
            QTimer* t = new QTimer(f);
            QObject::connect(t, &QTimer::timeout, f, [&, f, t] {
                if (!f->cmdAnnulla->isEnabled() || !a.Esiste("update.ex_")) return;
                t->stop();
                QVERIFY(f->lblSave->isVisible());
                QVERIFY(f->lblSave->text().startsWith("Scaricamento file di aggiornamento:\r\n"));
                QWidget* fuoco = f->focusWidget();
                QCOMPARE(fuoco, f->cmdNull);
                if (come == "annulla")
                    f->cmdAnnulla->click();
                else if (come == "chiusura")
                    chiusa = ChiudiDallUtente(f);
                else
                    QTest::keyClick(fuoco, come == "esc" ? Qt::Key_Escape : Qt::Key_Return);
                chiusa = chiusa && !f->isVisible();
            });
            t->start(10);
        });
        QCOMPARE(file, QString());
        QVERIFY(!a.bloccata);
        QVERIFY(!chiusa);
        QCOMPARE(a.Messaggi(), (QStringList{kOfferta, kInterruzione}));
        QVERIFY(!a.Esiste("update.ex_") && !a.Esiste("update.exe"));
        QVERIFY(!frmZumboAutoUpdate::Attuale());
    }

    // A reply other than 200 is the answer at once, however long its body
    // (here without end, or announced past the cap); a body that trickles ends at the whole transfer's
    // time (lowered here to 1 s), as one that falls silent does.
    void rispostaSenzaFine_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("404 senza fine") << "404" << "Errore: HTTP/1.1 404 Not Found";
        QTest::newRow("404 annunciato oltre il massimo")
            << "404 lungo" << "Errore: HTTP/1.1 404 Not Found";
        QTest::newRow("200 a gocce")
            << "gocce"
            << frmZumboAutoUpdate::sErrDescription(net::kTempoEsaurito, QString());
    }
    void rispostaSenzaFine() {
        QFETCH(QString, caso);
        QFETCH(QString, messaggio);
        Aggiornamento a;
        RispostaProva& r = a.server.Risposte["/autoupd.asp"];
        if (caso.startsWith("404")) {
            r.stato = 404;
            r.senzaFine = true;
            if (caso == "404 lungo") r.lunghezzaAnnunciata = 1LL << 40;
        } else {
            r.corpo = QByteArray(1000, ';');
            r.gocciaMs = 50;
        }
        a.Ok();
        const auto tempoRidotto = [&](frmZumboAutoUpdate* f) {
            if (caso == "gocce") f->Inet->TempoMassimoMs = 1000;
        };
        QCOMPARE(a.Avvia(tempoRidotto), QString());
        QVERIFY(!a.bloccata);
        QCOMPARE(a.Messaggi(), QStringList{messaggio});
        QVERIFY(!a.Esiste("autoupd.ini"));
    }

    // A header without end, in one line or in many, is cut off once it
    // passes 64 KB, long before the whole transfer's time; one that comes
    // too slowly at its own time (lowered here to 2 s). Either is told
    // naming the server, and nothing is kept.
    void intestazioneSenzaFine_data() {
        QTest::addColumn<int>("come");
        QTest::addColumn<QString>("motivo");
        const QString oltre = "ha inviato un'intestazione di risposta di oltre 64 KB";
        QTest::newRow("una riga senza fine")
            << int(RispostaProva::Intestazione::RigaSenzaFine) << oltre;
        QTest::newRow("righe senza fine")
            << int(RispostaProva::Intestazione::RigheSenzaFine) << oltre;
        QTest::newRow("lenta") << int(RispostaProva::Intestazione::Lenta)
                               << "non ha completato l'intestazione della risposta entro 2 secondi";
    }
    void intestazioneSenzaFine() {
        QFETCH(int, come);
        QFETCH(QString, motivo);
        Aggiornamento a;
        a.server.Risposte["/autoupd.asp"].intestazione = RispostaProva::Intestazione(come);
        a.Ok();
        QElapsedTimer tempo;
        tempo.start();
        QCOMPARE(a.Avvia([](frmZumboAutoUpdate* f) { f->Inet->TempoIntestazioneMs = 2000; }),
                 QString());
        QVERIFY(!a.bloccata);
        QVERIFY2(tempo.elapsed() < 10000, qPrintable(QString::number(tempo.elapsed())));
        const QString server = a.server.Indirizzo("").section('/', 2, 2);
        QCOMPARE(a.Messaggi(), QStringList{"Il server " + server + " " + motivo +
                                           ": lo scaricamento è stato interrotto."});
        QVERIFY(!a.Esiste("autoupd.ini"));
        // What the server could send meanwhile: what the sockets hold.
        QVERIFY2(a.server.Inviati < 64 * 1024 * 1024, qPrintable(QString::number(a.server.Inviati)));
    }

    // The reply in chunks (each with an extension, a trailer after them) or
    // through a redirection reads as the plain one; a redirection to http,
    // redirections without end (20 are followed), a chunk's size line
    // without end, a reply that is no HTTP one and a body in a coding of
    // its own are refused naming the server.
    void formeDellaRisposta_data() {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("motivo");  // "": the reply read
        QTest::newRow("a pezzi") << "pezzi" << "";
        QTest::newRow("rinviata") << "rinvio" << "";
        QTest::newRow("rinviata a http") << "http"
                                         << "ha rinviato la richiesta a un indirizzo non sicuro";
        QTest::newRow("rinviata senza fine") << "cerchio"
                                             << "ha rinviato la richiesta oltre 20 volte";
        QTest::newRow("non HTTP") << "non http"
                                  << "ha inviato un'intestazione di risposta non valida";
        QTest::newRow("codificata") << "gzip"
                                    << "ha inviato un'intestazione di risposta non valida";
        QTest::newRow("pezzo senza fine") << "senza fine"
                                          << "ha inviato un corpo della risposta non valido";
    }
    void formeDellaRisposta() {
        QFETCH(QString, forma);
        QFETCH(QString, motivo);
        Aggiornamento a;
        a.Risposta("05.18.00");
        RispostaProva& r = a.server.Risposte["/autoupd.asp"];
        if (forma == "pezzi") r.pezzi = 7;
        if (forma == "rinvio") {
            a.server.Risposte["/vera.asp"] = r;
            r.rinvio = "/vera.asp";
        }
        if (forma == "http") r.rinvio = "http://127.0.0.1:9/autoupd.asp";
        if (forma == "senza fine") r.pezzoSenzaFine = true;
        if (forma == "cerchio") r.rinvio = "/autoupd.asp";
        if (forma == "non http") r.grezza = "SSH-2.0-OpenSSH_9.2\r\n\r\n";
        if (forma == "gzip") r.grezza = "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nxyz";
        a.Ok();
        QCOMPARE(a.Avvia(), QString());
        QVERIFY(!a.bloccata);
        const QString server = a.server.Indirizzo("").section('/', 2, 2);
        const QStringList attesi =
            motivo.isEmpty() ? QStringList{kNonNecessario}
                             : QStringList{"Il server " + server + " " + motivo +
                                           ": lo scaricamento è stato interrotto."};
        QCOMPARE(a.Messaggi(), attesi);
        QCOMPARE(a.server.Conta("/vera.asp"), forma == "rinvio" ? 1 : 0);
        if (forma == "cerchio") QCOMPARE(a.server.Conta("/autoupd.asp"), 21);
    }

    // The reply is not signed: its page is opened only when it is a web page.
    void paginaDelServer_data() {
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<bool>("aperta");
        QTest::newRow("https") << "https://www.vobra.example/novita.asp" << true;
        QTest::newRow("http") << "http://www.vobra.example/novita.asp" << true;
        QTest::newRow("mailto") << "mailto:a@vobra.example?attach=/home/u/.config/Vobra/hkcu.ini"
                                << false;
        QTest::newRow("tel") << "tel:+390000000" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
    }
    void paginaDelServer() {
        QFETCH(QString, pagina);
        QFETCH(bool, aperta);
        Aggiornamento a;
        a.Risposta("05.18.00", "", pagina);
        a.Ok();
        if (aperta)
            a.copione.Rispondi("ApriIndirizzo", win::EsitoIndirizzo::Aperto);
        else
            a.Ok();
        QCOMPARE(a.Avvia(), QString());
        QCOMPARE(a.copione.Conta("ApriIndirizzo"), aperta ? 1 : 0);
        QStringList attesi{kNonNecessario};
        if (!aperta) attesi << "Errore collegamento internet: pagina Web non aperta!";
        QCOMPARE(a.Messaggi(), attesi);
    }
};

ZOQ_TEST(tst_frmZumboAutoUpdate)
#include "tst_frmZumboAutoUpdate.moc"
