// The stick that holds the archive pulled out while the backup's window is
// up: the archive, closed for the copy, cannot be opened again, and is told
// as the file the device no longer reads (not as a read-only archive, nor
// as one without write access); the manager follows.
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "archives/ManArcConfig.h"
#include "platform/ErroriSistema.h"
#include "register/Comandi.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/modGenerale.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/gestione.h"
#include "tests/support/registro.h"
#include "tests/support/vfsguasto.h"

using namespace zoqtest;

class tst_CopiaDispositivoStaccato : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ManArcDiProva(CartellaProva());
        ManArcConfig().db_Exclusive = true;
        ManArcConfig().db_DirCopie = NuovaCartella();
    }
    void cleanup() {
        TDatiArchivio& d = DatiArchivio();
        if (d.DbArchivio && d.DbArchivio->IsOpen()) d.DbArchivio->Close();
        frmMain::Distruggi();
    }

    void riapertura() {
        VfsGuasto disco;
        Copione c;
        const QString p = ArchivioCon("Casa.zoq");
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        Comparse finestre;
        finestre.Quando("frmManArcCopieSic", [&](QWidget* w) {
            disco.Stacca();
            w->close();
        });
        GestioneArchivi g;
        g.Esci();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        comandi::Esegui("mnuFileCopieSicurezza");
        disco.SenzaLimiti();
        QCOMPARE(finestre.Viste, QStringList{"frmManArcCopieSic"});
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 TestoGuasto(GuastoSistema::LetturaFallita, p));
        QCOMPARE(g.Viste, 1);
        QVERIFY(!frmMain::Caricata());
        // The program ended (no archive to open again): one application
        // loop gives the event loops back to the tests.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
    }
};

ZOQ_TEST(tst_CopiaDispositivoStaccato)
#include "tst_CopiaDispositivoStaccato.moc"
