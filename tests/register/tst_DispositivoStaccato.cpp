// A stick pulled out under the open archive (the device failing every call
// from a chosen write on): once a save has failed, what only reads the
// archive (the month's reload, the settings read at the exit) is told as a
// read the device failed, naming the archive, never as a write.
#include <sqlite3.h>

#include <QRegularExpression>
#include <QTest>

#include "platform/ErroriSistema.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/interno.h"
#include "register/Comandi.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"
#include "tests/support/vfsguasto.h"

using namespace zoqtest;

namespace {

// The procedure an error report names ("GrdRefresh!GrdRefresh").
QString Procedura(const QString& testo) {
    const auto m = QRegularExpression("Procedura: (\\S+)$").match(testo);
    return m.hasMatch() ? m.captured(1) : QString();
}

QStringList Testi(const Copione& c, qsizetype da = 0) {
    QStringList r;
    const auto chiamate = c.Chiamate("MsgBox");
    for (qsizetype i = da; i < chiamate.size(); ++i)
        r << chiamate.at(i).Argomenti["testo"].toString();
    return r;
}

}  // namespace

class tst_DispositivoStaccato : public QObject {
    Q_OBJECT
private slots:
    // The device goes at the save's first write, or part way through it.
    void lettureDopoIlGuasto_data() {
        QTest::addColumn<int>("concessi");
        QTest::newRow("alla prima scrittura") << 0;
        QTest::newRow("a metà del salvataggio") << 5000;
    }
    void lettureDopoIlGuasto() {
        QFETCH(int, concessi);
        VfsGuasto disco;
        Registro r(CopiaMaster());
        Copione c;
        const QString archivio = DatiArchivio().DbArchivio->Name();
        const QString letto = TestoGuasto(GuastoSistema::LetturaFallita, archivio);
        const QString scritto = TestoGuasto(GuastoSistema::ScritturaFallita, archivio);
        const int banca = r.Risorsa("Banca", 1, 100);
        r.Mostra(3, 2024, banca);
        r.Nuovo(r.Movimento(5, banca, 10, 0, true));
        const int riga = NrRigheMese + 1;
        r.grd->UltimaRiga(riga + 1);
        r.Scrivi(riga, r.Movimento(6, banca, 20, 0, true));
        disco.Concedi(concessi, VfsGuasto::Guasto::Staccato);
        for (int i = 0; i < 8; ++i) c.Rispondi("MsgBox", win::Pulsante::OK);
        r.grd->RigaAttiva(riga);
        RigaInModifica = short(riga);
        r.grd->RigaAttiva(riga + 1);
        QCOMPARE(Testi(c).size(), 1);
        QVERIFY2(Testi(c).first().startsWith(scritto), qPrintable(Testi(c).first()));

        // Nothing of the archive left in the engine's cache: the month must
        // be read from the device.
        sqlite3_db_release_memory(DatiArchivio().DbArchivio->connessione()->db);
        Mostrato().ImpostaMese(4);
        frmMain::Istanza().FiltraLettura();
        const QStringList mese = Testi(c, 1);
        QCOMPARE(mese.size(), 1);
        QVERIFY2(mese.first().startsWith(letto), qPrintable(mese.first()));
        QCOMPARE(Procedura(mese.first()), QString("GrdRefresh!GrdRefresh"));

        // The exit saves the row kept as typed (a write), reads the
        // settings and writes its own: each told as what it did.
        comandi::Esegui("mnuEsci");
        const QStringList uscita = Testi(c, 2);
        QStringList procedure;
        for (const QString& t : uscita) {
            procedure << Procedura(t);
            const bool scrittura = Procedura(t) == "SalvaRec!SalvaRec";
            QVERIFY2(t.startsWith(scrittura ? scritto : letto) ||
                         (Procedura(t) == "ConfManArc!ConfWriteManArc" && t.startsWith(scritto)),
                     qPrintable(t));
        }
        QVERIFY2(procedure.contains("modUtilKTV!ConfReadNum"), qPrintable(procedure.join(' ')));
        disco.SenzaLimiti();
    }
};

ZOQ_TEST(tst_DispositivoStaccato)
#include "tst_DispositivoStaccato.moc"
