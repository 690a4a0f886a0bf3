// Saving a register row on a disk that is full: the report comes at once,
// nothing is half written, the row stays as typed to be saved once there is
// room, and what follows (a later failure, the balance warning, the File
// commands that save first) works as on a disk with room.
#include <sqlite3.h>

#include <QFile>
#include <QLabel>
#include <QTest>

#include "archives/ManArcConfig.h"
#include "platform/ErroriSistema.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/interno.h"
#include "register/ColonneGriglia.h"
#include "register/Comandi.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "tests/support/ambiente.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"
#include "tests/support/vfsguasto.h"

using namespace zoqtest;

namespace {

// The user leaves the row being edited for the one below: the grid saves it.
void LasciaLaRiga(Registro& r, int riga) {
    r.grd->RigaAttiva(riga);
    RigaInModifica = short(riga);
    r.grd->RigaAttiva(riga + 1);
}

QString UltimoTesto(const Copione& c) { return c.Ultima("MsgBox").Argomenti["testo"].toString(); }

// Banca, opening balance 100, limits 0 and 150, shown in March 2024.
int Banca(Registro& r) {
    const int banca = r.Risorsa("Banca", 1, 100);
    r.archivio.db().Execute(
        "UPDATE T_Risorse SET LimiteAttivo=-1, LimiteInf=0, LimiteSup=150 WHERE RisorsaID=?",
        {banca});
    r.Mostra(3, 2024, banca);
    return banca;
}

}  // namespace

class tst_DiscoPieno : public QObject {
    Q_OBJECT
private slots:
    void salvataggio_data() {
        QTest::addColumn<bool>("nuova");
        QTest::addColumn<QString>("procedura");  // the first write refused
        QTest::newRow("riga nuova") << true << "SalvaRec!SalvaRec";
        // The stored row is taken out of the totals first.
        QTest::newRow("riga modificata") << false << "TotaliADD!TotaliADD";
    }
    void salvataggio() {
        QFETCH(bool, nuova);
        QFETCH(QString, procedura);
        VfsGuasto disco;
        const QString p = CopiaMaster();
        Registro r(p);
        Copione c;
        const int banca = Banca(r);
        if (!nuova) r.Nuovo(r.Movimento(5, banca, 10, 0, true));
        const int riga = nuova ? NrRigheMese + 1 : 1;
        const QStringList movimenti = r.Movimenti(), totali = r.Totali();
        const double saldo = r.Campo("Saldo", banca);
        if (nuova) r.grd->UltimaRiga(riga + 1);
        r.Scrivi(riga, nuova ? r.Movimento(5, banca, 80, 0, true) : QVariantMap{{"ENTRATA", 80}});

        disco.Concedi(0);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        LasciaLaRiga(r, riga);
        QVERIFY(disco.Rifiuti() > 0);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(UltimoTesto(c),
                 RapportoDiscoPienoDi(DatiArchivio().DbArchivio->Name(), procedura));
        NessunaScritturaAperta();
        QCOMPARE(r.Movimenti(), movimenti);
        QCOMPARE(r.Totali(), totali);
        QCOMPARE(r.Campo("Saldo", banca), saldo);
        QCOMPARE(RigaInModifica, short(riga));
        QCOMPARE(r.grd->NumeroCella(riga, NumColonna("ENTRATA")), 80.0);

        // Still full: told again, at once.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        LasciaLaRiga(r, riga);
        QCOMPARE(c.Conta("MsgBox"), 2);
        QCOMPARE(UltimoTesto(c),
                 RapportoDiscoPienoDi(DatiArchivio().DbArchivio->Name(), procedura));
        // Another failure meanwhile is told at once, as itself.
        QVERIFY(QFile::rename(p, p + ".spostato"));
        c.Rispondi("MsgBox", win::Pulsante::OK);
        LasciaLaRiga(r, riga);
        QCOMPARE(c.Conta("MsgBox"), 3);
        QCOMPARE(UltimoTesto(c), TestoArchivioSpostato);
        QVERIFY(QFile::rename(p + ".spostato", p));

        // Room again: the row as typed is saved once, and the balance, now
        // outside its limits, warns after the commit.
        disco.SenzaLimiti();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        LasciaLaRiga(r, riga);
        QCOMPARE(c.Conta("MsgBox"), 4);
        QCOMPARE(UltimoTesto(c),
                 "Attenzione: il saldo attuale (180,00) della risorsa 'Banca' è fuori dai limiti "
                 "impostati di 0,00 e 150,00");
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(r.NumeroMovimenti(), 1);
        QCOMPARE(r.Campo("Saldo", banca), 180.0);
        QVERIFY(r.archivio.Valore("SELECT AvvisatoSforo FROM T_Risorse WHERE RisorsaID=?", {banca})
                    .toBool());
        r.ComeRiorganizzato({banca});
        NessunaScritturaAperta();
    }

    // A disk that fails under the save (EIO): told once, as the device's
    // failure naming the archive, the row kept as typed and saved once the
    // disk works.
    void salvataggioSuDiscoGuasto() {
        VfsGuasto disco;
        const QString p = CopiaMaster();
        Registro r(p);
        Copione c;
        const int banca = Banca(r);
        const int riga = NrRigheMese + 1;
        r.grd->UltimaRiga(riga + 1);
        r.Scrivi(riga, r.Movimento(5, banca, 20, 0, true));
        disco.Concedi(0, VfsGuasto::Guasto::ErroreIO);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        LasciaLaRiga(r, riga);
        QCOMPARE(c.Conta("MsgBox"), 1);
        const QString archivio = DatiArchivio().DbArchivio->Name();
        QCOMPARE(UltimoTesto(c), TestoGuasto(GuastoSistema::ScritturaFallita, archivio) +
                                     "\r\rCodice errore: 3043\rProcedura: SalvaRec!SalvaRec");
        QCOMPARE(RigaInModifica, short(riga));
        disco.SenzaLimiti();
        NessunaScritturaAperta();
        LasciaLaRiga(r, riga);
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(r.NumeroMovimenti(), 1);
    }

    // A month the device cannot read: told once, naming the archive, and
    // shown as no month at all (no rows, not even the new-transaction line,
    // no figures), never as an empty one beside another month's totals.
    void meseIlleggibile() {
        VfsGuasto disco;
        const QString p = CopiaMaster();
        Registro r(p);
        Copione c;
        const int banca = Banca(r);
        r.Nuovo(r.Movimento(5, banca, 10, 0, true));
        frmMain& f = frmMain::Istanza();
        f.FiltraLettura();
        QCOMPARE(NrRigheMese, short(1));
        const QString saldo = f.lblSaldoFin->text();
        QVERIFY(!saldo.isEmpty());
        // Nothing of the archive left in the engine's cache: April is read
        // from the disk.
        sqlite3_db_release_memory(DatiArchivio().DbArchivio->connessione()->db);
        disco.FallisconoLeLetture();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Mostrato().ImpostaMese(4);
        f.FiltraLettura();
        disco.SenzaLimiti();
        QCOMPARE(c.Conta("MsgBox"), 1);
        QVERIFY2(UltimoTesto(c).startsWith(TestoGuasto(GuastoSistema::LetturaFallita,
                                                       DatiArchivio().DbArchivio->Name())),
                 qPrintable(UltimoTesto(c)));
        QCOMPARE(NrRigheMese, short(0));
        QCOMPARE(r.grd->UltimaRiga(), 0);
        QCOMPARE(f.lblSaldoFin->text(), QString());
        // Once the disk reads again, so does the month.
        Mostrato().ImpostaMese(3);
        f.FiltraLettura();
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(NrRigheMese, short(1));
        QCOMPARE(f.lblSaldoFin->text(), saldo);
    }

    // The File commands that save the row first: refused at once while the
    // disk is full, the archive open and the row kept; with room they act.
    void comandiDelMenuFile() {
        ManArcConfig().DirCorrente = CartellaProva();
        VfsGuasto disco;
        const QString p = CopiaMaster();
        Registro r(p);
        Copione c;
        const int banca = Banca(r);
        const int riga = NrRigheMese + 1;
        r.grd->UltimaRiga(riga + 1);
        r.Scrivi(riga, r.Movimento(5, banca, 20, 0, true));
        RigaInModifica = short(riga);

        disco.Concedi(0);
        for (const char* comando : {"mnuFileCopieSicurezza", "mnuEsci"}) {
            c.Rispondi("MsgBox", win::Pulsante::OK);
            comandi::Esegui(comando);
            QCOMPARE(UltimoTesto(c),
                     RapportoDiscoPienoDi(DatiArchivio().DbArchivio->Name(), "SalvaRec!SalvaRec"));
            QVERIFY(frmMain::Caricata());
            QVERIFY(DatiArchivio().DbArchivio->IsOpen());
            QCOMPARE(RigaInModifica, short(riga));
            NessunaScritturaAperta();
        }
        QCOMPARE(c.Conta("MsgBox"), 2);

        disco.SenzaLimiti();
        Comparse finestre;
        finestre.Quando("frmManArcCopieSic", [](QWidget* w) { w->close(); });
        comandi::Esegui("mnuFileCopieSicurezza");
        QCOMPARE(finestre.Viste, QStringList({"frmManArcCopieSic"}));
        QCOMPARE(c.Conta("MsgBox"), 2);
        QCOMPARE(RigaInModifica, short(0));
        QVERIFY(DatiArchivio().DbArchivio->IsOpen());
        QCOMPARE(r.NumeroMovimenti(), 1);
        QCOMPARE(r.Campo("Saldo", banca), 120.0);
    }
};

ZOQ_TEST(tst_DiscoPieno)
#include "tst_DiscoPieno.moc"
