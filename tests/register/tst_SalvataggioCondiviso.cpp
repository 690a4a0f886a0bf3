// Saving a register row while another user writes the shared archive: the
// save waits for a short write and goes through; one that meets a longer
// write is refused in plain words, with nothing written, and the row stays
// on screen as typed, the active one, to be saved again. The same when
// another program moved, renamed or deleted the archive's file, and when the
// disk is full or the archive's folder takes no file: the cause told in
// words that name the archive or its folder.
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "register/ColonneGriglia.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "startup/modGenerale.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/interrotto.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"
#include "tests/support/scritturaaltrui.h"
#include "tests/support/solalettura.h"

using namespace zoqtest;

namespace {

const char* kScritturaAltrui = "INSERT INTO CFG (dsc, sVal, nVal) VALUES ('Altrui', '', 1)";

// The user leaves the row being edited for the one below: the grid saves it.
void LasciaLaRiga(Registro& r, int riga) {
    r.grd->RigaAttiva(riga);
    RigaInModifica = short(riga);
    r.grd->RigaAttiva(riga + 1);
}

}  // namespace

class tst_SalvataggioCondiviso : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { jet::ImpostaAttesaBlocchi(0); }

    void attendeUnaScritturaBreve() {
        const QString p = CopiaMaster();
        Registro r(p, true);
        Copione c;
        const int banca = r.Risorsa("Banca", 1, 100);
        r.Mostra(3, 2024, banca);
        ScritturaAltrui altro(p, kScritturaAltrui, 500);
        QVERIFY(altro.Pronta());
        r.Nuovo(r.Movimento(5, banca, 50, 0, true));
        altro.Termina();
        QCOMPARE(altro.Errori(), QString());
        QCOMPARE(c.Chiamate().size(), 0);
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(r.NumeroMovimenti(), 1);
        QCOMPARE(r.Campo("Saldo", banca), 150.0);
    }

    void rifiutatoDaUnaScritturaLunga_data() {
        QTest::addColumn<bool>("nuova");
        QTest::newRow("riga nuova") << true;
        QTest::newRow("riga modificata") << false;
    }
    void rifiutatoDaUnaScritturaLunga() {
        QFETCH(bool, nuova);
        const QString p = CopiaMaster();
        Registro r(p, true);
        Copione c;
        const int banca = r.Risorsa("Banca", 1, 100);
        r.Mostra(3, 2024, banca);
        if (!nuova) r.Nuovo(r.Movimento(5, banca, 50, 0, true));
        const int riga = nuova ? NrRigheMese + 1 : 1;
        const QStringList movimenti = r.Movimenti(), totali = r.Totali();
        const double saldo = r.Campo("Saldo", banca);
        const short righe = NrRigheMese;

        jet::ImpostaAttesaBlocchi(300);
        ScritturaAltrui altro(p, kScritturaAltrui, -1);
        QVERIFY(altro.Pronta());
        if (nuova) r.grd->UltimaRiga(riga + 1);
        r.Scrivi(riga, nuova ? r.Movimento(5, banca, 80, 0, true) : QVariantMap{{"ENTRATA", 80}});
        c.Rispondi("MsgBox", win::Pulsante::OK);
        LasciaLaRiga(r, riga);

        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), TestoArchivioOccupato);
        // Nothing half written.
        QCOMPARE(r.Movimenti(), movimenti);
        QCOMPARE(r.Totali(), totali);
        QCOMPARE(r.Campo("Saldo", banca), saldo);
        QCOMPARE(NrRigheMese, righe);
        // The row as typed, still in editing and active.
        QCOMPARE(RigaInModifica, short(riga));
        QCOMPARE(r.grd->RigaAttiva(), riga);
        QCOMPARE(r.grd->NumeroCella(riga, NumColonna("ENTRATA")), 80.0);

        // The other user done, the row is saved once.
        altro.Termina();
        LasciaLaRiga(r, riga);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(r.NumeroMovimenti(), 1);
        QCOMPARE(r.Campo("Saldo", banca), 180.0);
        r.ComeRiorganizzato({banca});
    }

    void archivioSpostatoDaUnAltroProgramma_data() {
        QTest::addColumn<QString>("come");
        QTest::addColumn<bool>("condiviso");
        QTest::newRow("rinominato") << "rinominato" << true;
        QTest::newRow("eliminato") << "eliminato" << true;
        QTest::newRow("sostituito da una copia") << "sostituito" << true;
        // An exclusive archive keeps its journal open: the engine alone
        // would write into the file wherever it went.
        QTest::newRow("rinominato, esclusivo") << "rinominato" << false;
        QTest::newRow("eliminato, esclusivo") << "eliminato" << false;
    }
    void archivioSpostatoDaUnAltroProgramma() {
        QFETCH(QString, come);
        QFETCH(bool, condiviso);
        const QString p = CopiaMaster();
        const QString altrove = p + ".spostato";
        Registro r(p, condiviso);
        Copione c;
        const int banca = r.Risorsa("Banca", 1, 100);
        r.Mostra(3, 2024, banca);
        r.Nuovo(r.Movimento(4, banca, 10, 0, true));
        const int riga = NrRigheMese + 1;
        if (come == "eliminato")
            QVERIFY(QFile::remove(p));
        else
            QVERIFY(QFile::rename(p, altrove));
        if (come == "sostituito") QVERIFY(QFile::copy(altrove, p));

        r.grd->UltimaRiga(riga + 1);
        r.Scrivi(riga, r.Movimento(5, banca, 80, 0, true));
        c.Rispondi("MsgBox", win::Pulsante::OK);
        LasciaLaRiga(r, riga);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), TestoArchivioSpostato);
        QCOMPARE(r.NumeroMovimenti(), 1);
        // The row as typed, still in editing and active.
        QCOMPARE(RigaInModifica, short(riga));
        QCOMPARE(r.grd->RigaAttiva(), riga);
        QCOMPARE(r.grd->NumeroCella(riga, NumColonna("ENTRATA")), 80.0);
        if (come != "rinominato") return;

        // Back where it was, the row is saved.
        QVERIFY(QFile::rename(altrove, p));
        LasciaLaRiga(r, riga);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(r.NumeroMovimenti(), 2);
        QCOMPARE(r.Campo("Saldo", banca), 190.0);
    }

    // The disk full, or the folder made read-only, before the save: an
    // exclusive archive keeps its journal open from its first write on, so
    // a folder made read-only later stops only a shared one.
    void discoPienoOCartellaDiSolaLettura_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("condiviso");
        QTest::newRow("disco pieno") << "pieno" << false;
        QTest::newRow("disco pieno, condiviso") << "pieno" << true;
        QTest::newRow("cartella di sola lettura, condiviso") << "sola lettura" << true;
    }
    void discoPienoOCartellaDiSolaLettura() {
        QFETCH(QString, caso);
        QFETCH(bool, condiviso);
        DiscoPieno disco;
        if (caso == "pieno") ZOQ_RICHIEDI_DISCO(disco);
        const QString p = caso == "pieno" ? disco.Cartella() + "Casa.zoq" : CopiaMaster();
        if (caso == "pieno") QVERIFY(QFile::copy(CopiaMaster(), p));
        const QString cartella = QFileInfo(p).absolutePath();
        std::unique_ptr<SolaLettura> protetta;
        {
            Registro r(p, condiviso);
            Copione c;
            const int banca = r.Risorsa("Banca", 1, 100);
            r.Mostra(3, 2024, banca);
            const QStringList movimenti = r.Movimenti(), totali = r.Totali();
            const int riga = NrRigheMese + 1;
            if (caso == "pieno") {
                disco.Riempi(0);
            } else {
                protetta = std::make_unique<SolaLettura>(cartella);
                if (!protetta->Riuscito()) QSKIP("cannot make a folder read-only here");
            }
            r.grd->UltimaRiga(riga + 1);
            r.Scrivi(riga, r.Movimento(5, banca, 80, 0, true));
            c.Rispondi("MsgBox", win::Pulsante::OK);
            LasciaLaRiga(r, riga);
            QCOMPARE(c.Conta("MsgBox"), 1);
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                     caso == "pieno"
                         ? "Disco pieno: non c'è spazio per scrivere il file " + p +
                               ". Liberare spazio sul disco e riprovare.\r\rCodice errore: "
                               "3026\rProcedura: SalvaRec!SalvaRec"
                         : "Impossibile scrivere nella cartella " + cartella +
                               ": la cartella è di sola lettura oppure protetta da scrittura."
                               "\r\rCodice errore: 3051\rProcedura: SalvaRec!SalvaRec");
            QCOMPARE(r.Movimenti(), movimenti);
            QCOMPARE(r.Totali(), totali);
            // The row as typed, still in editing and active.
            QCOMPARE(RigaInModifica, short(riga));
            QCOMPARE(r.grd->RigaAttiva(), riga);
            QCOMPARE(r.grd->NumeroCella(riga, NumColonna("ENTRATA")), 80.0);

            // Room again: the row is saved.
            disco.Svuota();
            protetta.reset();
            LasciaLaRiga(r, riga);
            QCOMPARE(c.Conta("MsgBox"), 1);
            QCOMPARE(RigaInModifica, short(0));
            QCOMPARE(r.NumeroMovimenti(), 1);
            QCOMPARE(r.Campo("Saldo", banca), 180.0);
        }
        QCOMPARE(Integrita(p), QString("ok"));
    }
};

ZOQ_TEST(tst_SalvataggioCondiviso)
#include "tst_SalvataggioCondiviso.moc"
