// Backup copies: one zip file with the archive as its one entry, the date of
// the copy in the archive copied, the refusals that keep the archive and an
// older copy safe, copies whole while another program writes the archive,
// and the backup dialog's destinations.
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <cerrno>

#include "archives/ArchivioLibero.h"
#include "archives/CopieSicurezza.h"
#include "archives/ManArcConfig.h"
#include "archives/frmManArcCopieSic.h"
#include "archives/frmManArcCopieSicEsegui.h"
#include "platform/ErroriSistema.h"
#include "platform/jet/jet.h"
#include "platform/win/LavoroSeparato.h"
#include "platform/zip/ComponenteZip.h"
#include "startup/FileCartelle.h"
#include "tests/archives/Prove.h"
#include "tests/support/altroutente.h"
#include "tests/support/alveare.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/finestre.h"
#include "tests/support/guastiio.h"
#include "tests/support/interrotto.h"
#include "tests/support/ognifinestra.h"
#include "tests/support/registro.h"
#include "tests/support/scritturaaltrui.h"

using namespace zoqtest;

namespace {

const QString kEseguita = "Copia di sicurezza eseguita!";

// The entry of a backup written out as an archive file of its own.
QString VoceComeArchivio(const QString& zip) {
    const auto voci = VociZip(zip);
    if (voci.size() != 1) return QString();
    const QString p = NuovoPercorso();
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(voci.first().second);
    return p;
}

QStringList Testi(const Copione& c) {
    QStringList r;
    for (const auto& ch : c.Chiamate("MsgBox")) r << ch.Argomenti["testo"].toString();
    return r;
}

}  // namespace

class tst_CopieSicurezza : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ManArcDiProva(CartellaProva());
        ManArcConfig().db_DirCopie = NuovaCartella();
    }
    void cleanup() {
        frmManArcCopieSic::Scarica();
        frmManArcCopieSicEsegui::Scarica();
        jet::ImpostaAttesaBlocchi(0);
    }

    void dueCopieNellaCartellaDelleCopie() {
        Copione c;
        const QString p = ArchivioCon();
        const QString copie = ManArcConfig().db_DirCopie;
        const QString zoz = copie + "Casa.zoz";

        c.Ora = QDateTime(QDate(2025, 1, 1), QTime(10, 0, 5));
        c.Rispondi("MsgBox", win::Pulsante::OK);
        const QByteArray prima = Contenuto(p);
        CopiaSicurezza(p, true, QString());
        QCOMPARE(Testi(c), QStringList{kEseguita});
        QCOMPARE(FileDi(copie), QStringList{"Casa.zoz"});
        const auto voci = VociZip(zoz);
        QCOMPARE(voci.size(), 1);
        QCOMPARE(voci.first().first, QString("Casa"));
        QVERIFY(voci.first().second == prima);
        QCOMPARE(CfgDi(p, "DataUltimaCopia").toDouble(), 45658.0);
        QCOMPARE(CfgDi(p, "DataUltimaCopia", "sVal").toString(), QString("01/01/2025 10:00:05"));
        QVERIFY(CfgDi(VoceComeArchivio(zoz), "DataUltimaCopia").isNull());

        // The second copy replaces the first; inside, the previous date.
        c.Ora = QDateTime(QDate(2025, 1, 2), QTime(9, 0));
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaSicurezza(p, true, QString());
        QCOMPARE(FileDi(copie), QStringList{"Casa.zoz"});
        QCOMPARE(CfgDi(VoceComeArchivio(zoz), "DataUltimaCopia").toDouble(), 45658.0);
        QCOMPARE(CfgDi(p, "DataUltimaCopia").toDouble(), 45659.0);
    }

    void cartellaMancanteEFileAccanto() {
        Copione c;
        const QString p = ArchivioCon();
        const QString copie = CartellaProva() + "copie nuove/";
        ManArcConfig().db_DirCopie = copie;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaSicurezza(p, true, QString());
        QCOMPARE(FileDi(copie), QStringList{"Casa.zoz"});
        QCOMPARE(Testi(c), QStringList{kEseguita});
        // The folder it made shows the names of the backups to their user alone.
        QCOMPARE(int(QFileInfo(copie).permissions() & 0x7777), 0x7700);

        // A file named like the archive without extension is no copy of ours.
        QFile altro(copie + "Casa");
        QVERIFY(altro.open(QIODevice::WriteOnly));
        altro.write("mio");
        altro.close();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaSicurezza(p, true, QString());
        QCOMPARE(Contenuto(copie + "Casa"), QByteArray("mio"));
        QCOMPARE(FileDi(copie), (QStringList{"Casa", "Casa.zoz"}));
    }

    void destinazioneUgualeAllOriginale() {
        Copione c;
        const QString p = ArchivioCon();
        const QString collegamento = NuovaCartella() + "Casa.zoz";
        QVERIFY(QFile::link(p, collegamento));
        const QByteArray prima = Contenuto(p);
        for (const QString& destinazione : {p, collegamento, " " + p + " "}) {
            c.Rispondi("MsgBox", win::Pulsante::OK);
            CopiaArchivio(p, destinazione, true, QString());
        }
        QCOMPARE(Testi(c), QStringList(3, "Destinazione uguale all'originale!"));
        QVERIFY(Contenuto(p) == prima);
        QVERIFY(CfgDi(p, "DataUltimaCopia").isNull());
    }

    void cartellaSolaLettura() {
        Copione c;
        const QString p = ArchivioCon();
        const QString cartella = NuovaCartella();
        QFile vecchia(cartella + "Casa.zoz");
        QVERIFY(vecchia.open(QIODevice::WriteOnly));
        vecchia.write("copia precedente");
        vecchia.close();
        SolaLettura protetta(cartella);
        if (!protetta.Riuscito()) QSKIP("cannot make a folder read-only here");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaArchivio(p, cartella + "Casa.zoz", true, QString());
        const Chiamata m = c.Ultima("MsgBox");
        QCOMPARE(m.Argomenti["testo"].toString(),
                 TestoGuasto(GuastoSistema::CartellaNonScrivibile, QDir::cleanPath(cartella)) +
                     "\r\n\r\nErrore ZIP: 12");
        QCOMPARE(m.Argomenti["titolo"].toString(), QString("Vobra Fintello 5"));
        QCOMPARE(m.Argomenti["icona"].toInt(), int(win::Icona::Nessuna));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(Contenuto(cartella + "Casa.zoz"), QByteArray("copia precedente"));
        QVERIFY(CfgDi(p, "DataUltimaCopia").isNull());
        // The copy the zip was to be made of is gone too.
        QCOMPARE(FileDi(DividiPercorso(p, 2)), QStringList{"Casa.zoq"});
    }

    void archivioInUnaCartellaSolaLettura() {
        // The copy the zip is made of goes beside the zip instead.
        Copione c;
        const QString p = ArchivioCon();
        const QString copie = ManArcConfig().db_DirCopie;
        SolaLettura protetta(DividiPercorso(p, 2));
        if (!protetta.Riuscito()) QSKIP("cannot make a folder read-only here");
        CopiaSicurezza(p, false, QString());
        QCOMPARE(c.Chiamate().size(), 0);
        QCOMPARE(FileDi(copie), QStringList{"Casa.zoz"});
        QVERIFY(VociZip(copie + "Casa.zoz").first().second == Contenuto(p));
    }

    void archivioConCodice() {
        Copione c;
        const QString p = ArchivioCon("Casa.zoq", "ABC");
        // From the archive manager the code is not known: copied, no date.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaSicurezza(p, true, QString());
        QCOMPARE(Testi(c), QStringList{kEseguita});
        const QString zoz = ManArcConfig().db_DirCopie + "Casa.zoz";
        QVERIFY(VociZip(zoz).first().second == Contenuto(p));
        QVERIFY(CfgDi(p, "DataUltimaCopia", "nVal", "ABC").isNull());
        // With its code (the main window's copy, the automatic one): recorded.
        c.Ora = QDateTime(QDate(2025, 1, 1), QTime(8, 0));
        CopiaSicurezza(p, false, "ABC");
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(CfgDi(p, "DataUltimaCopia", "nVal", "ABC").toDouble(), 45658.0);
        QCOMPARE(Integrita(VoceComeArchivio(zoz), "ABC"), QString("ok"));
    }

    void archivioInUsoOSorgenteMancante() {
        Copione c;
        const QString p = ArchivioCon();
        const QString copie = ManArcConfig().db_DirCopie;
        {
            jet::DatabasePtr altro = jet::OpenDatabase(p, true);
            c.Rispondi("MsgBox", win::Pulsante::OK);
            CopiaSicurezza(p, false, QString());
        }
        QCOMPARE(Testi(c), QStringList{"Impossibile aprire un archivio già in uso da parte di un "
                                       "altro programma o utente!"});
        QCOMPARE(FileDi(copie), QStringList());

        c.Azzera();
        const QString mancante = NuovaCartella() + "Sparito.zoq";
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaSicurezza(mancante, true, QString());
        QCOMPARE(Testi(c), QStringList{"Errore impreviso, impossibile ricopiare " + mancante +
                                       "\r\n2 - File o cartella inesistente"});
        QCOMPARE(FileDi(copie), QStringList());
    }

    void copiaMentreUnAltroProgrammaScrive() {
        // The zip's writes held until the other program has written.
        if (!NelGuasto())
            return VerificaNelGuasto("tst_CopieSicurezza", "copiaMentreUnAltroProgrammaScrive",
                                     ".Casa.zoz.", "pausa");
        Copione c;
        const QString p = ArchivioConTotali();
        const QString cartella = DividiPercorso(p, 2);
        // The other program writes and commits as soon as the zip has begun.
        bool scritto = false;
        QString errori;
        QTimer zip;
        QObject::connect(&zip, &QTimer::timeout, [&] {
            if (scritto || !ScritturaFerma()) return;
            scritto = true;
            ScritturaAltrui altro(p, kRaddoppiaImporti, 0);
            altro.Termina();
            errori = altro.Pronta() ? altro.Errori() : QString("non partito");
            LasciaScrivere();
        });
        zip.start(5);
        CopiaSicurezza(p, false, QString());
        QVERIFY(scritto);
        QCOMPARE(errori, QString());  // its commit never waited long
        QCOMPARE(c.Chiamate().size(), 0);
        QCOMPARE(ValoreDi(p, "SELECT sum(Usc) FROM T_Mov").toInt(), 4000);
        // The copy: the archive as it was before that write, whole.
        const QString voce = VoceComeArchivio(ManArcConfig().db_DirCopie + "Casa.zoz");
        QCOMPARE(Incoerenze(voce), QStringList());
        QCOMPARE(ValoreDi(voce, "SELECT sum(Usc) FROM T_Mov").toInt(), 2000);
        QCOMPARE(FileDi(cartella), QStringList{"Casa.zoq"});  // no copy left beside it
    }

    // A disk that fails under the zip (a write, its sync) or under the
    // archive (its read): told at once as the device's failure naming the
    // zip or the archive; the older copy stays, nothing is left beside it,
    // no date is recorded.
    void discoGuasto_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("operazione");
        QTest::newRow("write") << ".Casa.zoz." << "write";
        QTest::newRow("fsync") << ".Casa.zoz." << "fsync";
        QTest::newRow("read") << "/Casa.zoq" << "read";
    }
    void discoGuasto() {
        QFETCH(QString, file);
        QFETCH(QString, operazione);
        if (!NelGuasto())
            return VerificaNelGuasto("tst_CopieSicurezza",
                                     QByteArray("discoGuasto:" + operazione.toLatin1()).constData(),
                                     file, operazione);
        Copione c;
        const QString p = ArchivioCon();
        const QString zoz = ManArcConfig().db_DirCopie + "Casa.zoz";
        QVERIFY(ScriviFile(zoz, "vecchia"));
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaSicurezza(p, true, QString());
        QCOMPARE(Testi(c), QStringList{operazione == "read"
                                           ? TestoGuasto(GuastoSistema::LetturaFallita, p)
                                           : TestoGuasto(GuastoSistema::ScritturaFallita, zoz) +
                                                 "\r\n\r\nErrore ZIP: 6"});
        QCOMPARE(Contenuto(zoz), QByteArray("vecchia"));
        QCOMPARE(FileDi(ManArcConfig().db_DirCopie), QStringList{"Casa.zoz"});
        QCOMPARE(FileDi(DividiPercorso(p, 2)), QStringList{"Casa.zoq"});
        if (operazione != "read") QVERIFY(CfgDi(p, "DataUltimaCopia").isNull());
    }

    // A full disk is told as such, naming the backup: the older copy stays,
    // nothing is left beside it.
    void discoPieno() {
        DiscoPieno disco;
        ZOQ_RICHIEDI_DISCO(disco);
        Copione c;
        const QString p = ArchivioCon();
        ManArcConfig().db_DirCopie = disco.Cartella();
        const QString zoz = disco.Cartella() + "Casa.zoz";
        QVERIFY(ScriviFile(zoz, "vecchia"));
        disco.Riempi(0);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaSicurezza(p, true, QString());
        QCOMPARE(Testi(c), QStringList{"Disco pieno: non c'è spazio per scrivere il file " + zoz +
                                       ". Liberare spazio sul disco e riprovare.\r\n\r\nErrore "
                                       "ZIP: 6"});
        QCOMPARE(Contenuto(zoz), QByteArray("vecchia"));
        QCOMPARE(FileDi(disco.Cartella()), QStringList{"Casa.zoz"});
        QCOMPARE(FileDi(DividiPercorso(p, 2)), QStringList{"Casa.zoq"});
        QVERIFY(CfgDi(p, "DataUltimaCopia").isNull());
    }

    // The new copy has replaced the older one when the folder's sync fails:
    // the user is told that it is in place and its name may not be on the
    // disk yet, not that the backup failed; its date is recorded.
    void nomeNonSincronizzato() {
        if (!NelGuasto())
            return VerificaNelGuasto("tst_CopieSicurezza", "nomeNonSincronizzato",
                                     "/copie-senza-sincronia$", "fsync");
        Copione c;
        const QString p = ArchivioCon();
        const QString copie = CartellaProva() + "copie-senza-sincronia/";
        QVERIFY(QDir().mkpath(copie));
        ManArcConfig().db_DirCopie = copie;
        const QString zoz = copie + "Casa.zoz";
        QVERIFY(ScriviFile(zoz, "vecchia"));
        c.Rispondi("MsgBox", win::Pulsante::OK);
        const QByteArray prima = Contenuto(p);
        CopiaSicurezza(p, true, QString());
        QCOMPARE(Testi(c),
                 QStringList{"La copia di sicurezza " + zoz +
                             " è stata scritta e ha preso il posto di quella precedente, ma il "
                             "disco non ha confermato di aver registrato il suo nome nella "
                             "cartella (" +
                             DescrizioneErrno(EIO) +
                             "): se il computer si spegnesse ora, al suo posto potrebbe "
                             "ritrovarsi la copia precedente. Ripetere la copia per esserne "
                             "certi."});
        QVERIFY(VociZip(zoz).first().second == prima);
        QCOMPARE(FileDi(copie), QStringList{"Casa.zoz"});
        QVERIFY(!CfgDi(p, "DataUltimaCopia").isNull());
    }

    // In a folder that a family shares (a group's, setgid), another member
    // made Casa.zoz readable and writable by everyone: the backup that
    // replaces it is the user's alone, and the other member reads nothing
    // of it.
    void copiaSulFileDiUnAltroUtente() {
        AltroUtente altro;
        ZOQ_RICHIEDI_UTENTE(altro);
        Copione c;
        const QString p = ArchivioCon();
        const QString gruppo = altro.CartellaDelGruppo();
        const QString zoz = gruppo + "Casa.zoz";
        QVERIFY(altro.CreaFile(zoz, "sua", 0666));
        QVERIFY(altro.PuoLeggere(zoz));
        c.Rispondi("MsgBox", win::Pulsante::OK);
        const QByteArray prima = Contenuto(p);
        CopiaArchivio(p, zoz, true, QString());
        QCOMPARE(Testi(c), QStringList{kEseguita});
        QVERIFY(VociZip(zoz).first().second == prima);
        QCOMPARE(int(QFileInfo(zoz).permissions() & 0x7777), 0x6600);
        QCOMPARE(QFileInfo(zoz).ownerId(), ::geteuid());
        QVERIFY(!altro.PuoLeggere(zoz));
    }

    // A program killed in the middle of a backup leaves its copy of the
    // archive and its hidden zip; the next backup removes both.
    void copiaInterrotta() {
        if (NelGuasto()) {
            // The child: its backup beside the archive, held at the zip's
            // first write until it is killed.
            Copione c;
            const QString p = ArgomentoNelGuasto();
            CopiaArchivio(p, DividiPercorso(p, 2) + "Casa.zoz", false, QString());
            QFAIL("the backup was to be killed");
        }
        const QString p = ArchivioCon();
        const QString cartella = DividiPercorso(p, 2);
        {
            FiglioNelGuasto figlio("tst_CopieSicurezza", "copiaInterrotta", ".Casa.zoz.", "pausa",
                                   p);
            QVERIFY2(figlio.Fermo(), qPrintable(figlio.Uscita()));
            figlio.Uccidi();
        }
        const QStringList lasciati = FileDi(cartella);
        QCOMPARE(lasciati.size(), 3);
        QVERIFY(lasciati.filter(QRegularExpression("^\\.zoq-copia-zoqtmp")).size() == 1);
        QVERIFY(lasciati.filter(QRegularExpression("^\\.Casa\\.zoz\\.zoqtmp")).size() == 1);
        Copione c;
        CopiaArchivio(p, cartella + "Casa.zoz", false, QString());
        QCOMPARE(c.Chiamate().size(), 0);
        QCOMPARE(FileDi(cartella), (QStringList{"Casa.zoq", "Casa.zoz"}));
    }

    // A destination whose disk stops answering (its writes held, as the
    // kernel holds them on a frozen file system): "Annulla", Esc and the
    // close box end the backup at once; the thread left behind replaces
    // nothing and removes what it wrote once the disk answers.
    void discoCheNonRisponde_data() {
        QTest::addColumn<QString>("modo");
        QTest::newRow("Annulla") << "Annulla";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("chiusura") << "chiusura";
    }
    void discoCheNonRisponde() {
        QFETCH(QString, modo);
        if (!NelGuasto())
            return VerificaNelGuasto("tst_CopieSicurezza",
                                     QByteArray("discoCheNonRisponde:" + modo.toLatin1()).constData(),
                                     ".Casa.zoz.", "pausa");
        Copione c;
        const QString p = ArchivioCon();
        const QString copie = ManArcConfig().db_DirCopie;
        const QString zoz = copie + "Casa.zoz";
        QVERIFY(ScriviFile(zoz, "vecchia"));
        bool fermata = false;
        QTimer attesa;
        QObject::connect(&attesa, &QTimer::timeout, [&] {
            if (fermata || !ScritturaFerma() || !frmManArcCopieSicEsegui::Caricata()) return;
            fermata = true;
            frmManArcCopieSicEsegui& f = frmManArcCopieSicEsegui::Istanza();
            if (modo == "Annulla")
                QTest::mouseClick(f.cmdAnnulla, Qt::LeftButton);
            else if (modo == "Esc")
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                f.close();
        });
        attesa.start(5);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaSicurezza(p, true, QString());
        QVERIFY(fermata);
        QCOMPARE(Testi(c), QStringList{"Copia di sicurezza annullata: il file " + zoz +
                                       " non è stato scritto (una copia precedente, se c'era, "
                                       "resta com'era)."});
        QVERIFY(!frmManArcCopieSicEsegui::Caricata() ||
                !frmManArcCopieSicEsegui::Istanza().isVisible());
        QCOMPARE(win::LavoroSeparato::Abbandonati(), 1);
        QVERIFY(CfgDi(p, "DataUltimaCopia").isNull());
        // The disk answers: the thread ends, the partial zip goes.
        LasciaScrivere();
        QVERIFY(win::LavoroSeparato::AttendiAbbandonati(120000));
        QCOMPARE(Contenuto(zoz), QByteArray("vecchia"));
        QCOMPARE(FileDi(copie), QStringList{"Casa.zoz"});
        QCOMPARE(FileDi(DividiPercorso(p, 2)), QStringList{"Casa.zoq"});
    }

    // The window of a copy under way names both files whole, in a 14-point
    // desktop font too: the archive in the user's archives folder, the copy
    // in the backups folder.
    void finestraConIPercorsiInteri() {
        if (!NelGuasto())
            return VerificaNelGuasto("tst_CopieSicurezza", "finestraConIPercorsiInteri",
                                     ".Casa Bianchi.zoz.", "pausa");
        const QFont prima = QApplication::font();
        const auto ripristina = qScopeGuard([&] { QApplication::setFont(prima); });
        QFont grande = prima;
        grande.setPointSize(14);
        QApplication::setFont(grande);
        Copione c;
        const QString documenti = NuovaCartella() + "Documents/Vobra Fintello/";
        QVERIFY(QDir().mkpath(documenti + "Archivi"));
        QVERIFY(QDir().mkpath(documenti + "Copie di sicurezza"));
        const QString p = documenti + "Archivi/Casa Bianchi.zoq";
        QVERIFY(QFile::copy(ArchivioCon(), p));
        ManArcConfig().db_DirCopie = documenti + "Copie di sicurezza/";
        const QString zoz = ManArcConfig().db_DirCopie + "Casa Bianchi.zoz";
        QStringList difetti;
        QString origine, destinazione;
        bool vista = false;
        QTimer attesa;
        QObject::connect(&attesa, &QTimer::timeout, [&] {
            if (vista || !ScritturaFerma() || !frmManArcCopieSicEsegui::Caricata()) return;
            vista = true;
            frmManArcCopieSicEsegui& f = frmManArcCopieSicEsegui::Istanza();
            difetti = Difetti(&f);
            origine = f.lblSource->text();
            destinazione = f.lblDest->text();
            f.cmdAnnulla->click();
        });
        attesa.start(5);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaSicurezza(p, true, QString());
        LasciaScrivere();
        QVERIFY(win::LavoroSeparato::AttendiAbbandonati(120000));
        QVERIFY(vista);
        QCOMPARE(origine, p);
        QCOMPARE(destinazione, zoz);
        QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join("; ")));
    }

    void copiaDuranteUnaScritturaAltrui_data() {
        QTest::addColumn<bool>("esclusiva");
        QTest::addColumn<int>("durata");
        QTest::addColumn<int>("attesa");
        QTest::addColumn<int>("copiato");  // the copy's sum of amounts, 0: no copy
        // A write in progress is not in the file yet: the copy goes on at once.
        QTest::newRow("scrittura in corso") << false << -1 << 0 << 2000;
        // A commit (the file held whole) is waited for, as a save waits.
        QTest::newRow("commit breve") << true << 500 << 0 << 4000;
        QTest::newRow("commit oltre l'attesa") << true << -1 << 300 << 0;
    }
    void copiaDuranteUnaScritturaAltrui() {
        QFETCH(bool, esclusiva);
        QFETCH(int, durata);
        QFETCH(int, attesa);
        QFETCH(int, copiato);
        Copione c;
        const QString p = ArchivioConTotali();
        const QString cartella = DividiPercorso(p, 2);
        const QString copie = ManArcConfig().db_DirCopie;
        jet::ImpostaAttesaBlocchi(attesa);
        ScritturaAltrui altro(p, kRaddoppiaImporti, durata, esclusiva);
        QVERIFY(altro.Pronta());
        if (!copiato) c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaSicurezza(p, false, QString());
        jet::ImpostaAttesaBlocchi(0);
        altro.Termina();
        QCOMPARE(altro.Errori(), QString());
        QCOMPARE(ValoreDi(p, "SELECT sum(Usc) FROM T_Mov").toInt(), 4000);
        QCOMPARE(FileDi(cartella), QStringList{"Casa.zoq"});
        if (!copiato) {
            QCOMPARE(Testi(c), QStringList{TestoArchivioInUso});
            QCOMPARE(FileDi(copie), QStringList());
            return;
        }
        QCOMPARE(c.Chiamate().size(), 0);
        const QString voce = VoceComeArchivio(copie + "Casa.zoz");
        QCOMPARE(Incoerenze(voce), QStringList());
        QCOMPARE(ValoreDi(voce, "SELECT sum(Usc) FROM T_Mov").toInt(), copiato);
    }

    void journalLasciatoDaUnoScrittoreInterrotto() {
        Copione c;
        const QString p = NuovaCartella() + "Casa.zoq";
        ArchivioInterrotto(p, "ABC");
        // Whether the journal belongs to the file can only be told with the
        // code: until the archive is opened nothing is copied, and the user
        // is told so, not that someone uses the archive.
        const QString zoz = ManArcConfig().db_DirCopie + "Casa.zoz";
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaSicurezza(p, false, QString());
        QCOMPARE(Testi(c),
                 QStringList{"Impossibile copiare l'archivio " + p +
                             ": è rimasto con una scrittura interrotta (il programma che lo "
                             "scriveva è stato chiuso prima di finire), che solo la sua apertura "
                             "può completare, con il codice d'accesso se l'archivio ne ha uno. "
                             "Aprire l'archivio, poi ripetere la copia."});
        QVERIFY(!QFile::exists(zoz));
        QVERIFY(QFile::exists(p + "-journal"));
        jet::OpenDatabase(p, false, false, ";pwd=ABC")->Close();  // rolled back
        CopiaSicurezza(p, false, QString());  // nothing asked, nothing said
        QCOMPARE(c.Chiamate().size(), 1);
        const QString voce = VoceComeArchivio(zoz);
        QCOMPARE(Integrita(voce, "ABC"), QString("ok"));
        QCOMPARE(ValoreDi(voce, "SELECT COUNT(*) FROM T_Agenda", "ABC").toInt(), 3000);
    }

    void finestraDestinazioni() {
        Copione c;
        const QString p = ArchivioCon();
        frmManArcCopieSic& f = frmManArcCopieSic::Istanza();
        f.NomeArchivio = p;
        f.show();
        QVERIFY(f.optDirectory->isChecked());
        QVERIFY(f.optDirectory->text().endsWith(": " + ManArcConfig().db_DirCopie));
        QCOMPARE(f.property("HelpContextID").toInt(), 55);
        QVERIFY(!f.cboDrive->isEnabled());
        f.optDisco->click();
        QVERIFY(f.cboDrive->isEnabled());
        f.optManuale->click();
        QVERIFY(!f.cboDrive->isEnabled());

        // A volume: none chosen, then a folder standing for one.
        f.optDisco->click();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdEseguiCopia->click();
        QCOMPARE(Testi(c), QStringList{"Specificare l'unità!"});
        QVERIFY(f.isVisible());
        const QString volume = NuovaCartella();
        f.cboDrive->addItem(volume);
        f.cboDrive->setCurrentIndex(f.cboDrive->count() - 1);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdEseguiCopia->click();
        QCOMPARE(FileDi(volume), QStringList{"Casa.zoz"});
        QVERIFY(!f.isVisible());
    }

    void posizioneSceltaAMano() {
        Copione c;
        const QString p = ArchivioCon();
        frmManArcCopieSic& f = frmManArcCopieSic::Istanza();
        f.NomeArchivio = p;
        f.show();
        f.optManuale->click();
        c.Rispondi("SalvaFile", "");
        f.cmdEseguiCopia->click();
        QVERIFY(f.isVisible());  // cancelled: still open, nothing written
        const Chiamata d = c.Ultima("SalvaFile");
        QCOMPARE(d.Argomenti["cartella"].toString(), CartellaSpeciale(5));
        QCOMPARE(d.Argomenti["nome"].toString(), QString("Casa.zoz"));
        QCOMPARE(d.Argomenti["filtri"].toString(),
                 QString("Tutti i file (*.*)|*.*|Copie sicurezza Vobra Fintello (*.zoz)|*.zoz"));
        QCOMPARE(d.Argomenti["indice"].toInt(), 2);

        // A name without extension: the zip is written under it.
        const QString scelto = NuovaCartella() + "copia";
        c.Rispondi("SalvaFile", scelto);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdEseguiCopia->click();
        QCOMPARE(Testi(c), QStringList{kEseguita});
        QCOMPARE(VociZip(scelto).size(), 1);
        QCOMPARE(VociZip(scelto).first().first, QString("Casa"));
        QVERIFY(!f.isVisible());
    }

    // An archive on a full disk is backed up all the same: the copy the zip
    // is made of goes where there is room, and is refused only when no place
    // has any.
    void archivioSuUnDiscoPieno_data() {
        // The zip's disk has room for the archive, or for the zip alone.
        QTest::addColumn<bool>("destinazioneStretta");
        QTest::addColumn<bool>("temporaneaPiena");
        QTest::newRow("accanto alla copia") << false << false;
        QTest::newRow("nella cartella temporanea") << true << false;
        QTest::newRow("nessun posto") << true << true;
    }
    void archivioSuUnDiscoPieno() {
        QFETCH(bool, destinazioneStretta);
        QFETCH(bool, temporaneaPiena);
        DiscoPieno disco;
        DiscoPieno altro;
        ZOQ_RICHIEDI_DISCO(disco);
        const QString p = disco.Cartella() + "Casa.zoq";
        QVERIFY(QFile::copy(ArchivioCon(), p));
        const QByteArray prima = Contenuto(p);
        const QString cartellaCopia = destinazioneStretta ? altro.Cartella() : NuovaCartella();
        const QString zoz = cartellaCopia + "Casa.zoz";
        const QString temporanea = temporaneaPiena ? disco.Cartella() + "runtime/" : QString();
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (temporaneaPiena) {
            QDir().mkpath(temporanea);
            qputenv("XDG_RUNTIME_DIR", temporanea.toUtf8());
        }
        disco.Riempi(0);
        if (destinazioneStretta) altro.Riempi(prima.size() / 2);

        Copione c;
        frmManArcCopieSic& f = frmManArcCopieSic::Istanza();
        f.NomeArchivio = p;
        f.show();
        f.optManuale->click();
        c.Rispondi("SalvaFile", zoz);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdEseguiCopia->click();
        qputenv("XDG_RUNTIME_DIR", runtime);

        QVERIFY(Contenuto(p) == prima);
        const QStringList restano =
            temporaneaPiena ? QStringList{"Casa.zoq", "runtime"} : QStringList{"Casa.zoq"};
        QCOMPARE(FileDi(disco.Cartella()), restano);
        if (temporaneaPiena) QCOMPARE(FileDi(temporanea + "zoq5"), QStringList());
        QCOMPARE(FileDi(QString::fromUtf8(runtime) + "/zoq5"), QStringList());
        if (!temporaneaPiena) {
            QCOMPARE(Testi(c), QStringList{kEseguita});
            QCOMPARE(FileDi(cartellaCopia), QStringList{"Casa.zoz"});
            QVERIFY(VociZip(zoz).first().second == prima);
            return;
        }
        QCOMPARE(Testi(c),
                 QStringList{"Impossibile eseguire la copia di sicurezza di " + p +
                             ": non c'è spazio per la copia temporanea dell'archivio (servono " +
                             QString::number((prima.size() + 64 * 1024 + 1023) / 1024) +
                             " KB liberi) né sul disco dell'archivio, né su quello della copia "
                             "di sicurezza (" +
                             QDir::cleanPath(cartellaCopia) + "), né nella cartella temporanea (" +
                             temporanea +
                             "zoq5). Liberare spazio su uno di questi dischi e riprovare."});
        QCOMPARE(FileDi(cartellaCopia), QStringList());
    }
};

ZOQ_TEST(tst_CopieSicurezza)
#include "tst_CopieSicurezza.moc"
