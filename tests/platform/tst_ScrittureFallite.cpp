// Writes that the disk refuses: when the engine ends the transaction by
// itself (a full disk, an I/O error, in a statement or at the commit), the
// failure is raised once with its own number, the level is the engine's,
// the callers' rollbacks are done, nothing of the transaction goes on in
// pieces, and the next transaction is a real one again.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "platform/ErroriSistema.h"
#include "platform/jet/jet.h"
#include "tests/support/ambiente.h"
#include "tests/support/errore.h"
#include "tests/support/guastiio.h"
#include "tests/support/registro.h"
#include "tests/support/vfsguasto.h"

using namespace jet;
using zoqtest::NumeroErrore;
using zoqtest::VfsGuasto;

namespace {

QVariant Primo(Database& db, const QString& sql) {
    auto rs = db.OpenRecordset(sql, dbOpenSnapshot);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

int Soggetti(Database& db) { return Primo(db, "SELECT count(*) FROM T_Soggetti").toInt(); }

void Aggiungi(Database& db, const QString& nome) {
    db.Execute("INSERT INTO T_Soggetti (Desc) VALUES (?)", {nome});
}

}  // namespace

class tst_ScrittureFallite : public QObject {
    Q_OBJECT
private slots:
    void transazioneFinitaDalMotore_data() {
        QTest::addColumn<bool>("esclusivo");
        QTest::addColumn<int>("livelli");
        QTest::addColumn<bool>("alCommit");
        QTest::addColumn<bool>("erroreIO");
        QTest::addColumn<long>("numero");
        QTest::newRow("disco pieno in una scrittura") << false << 1 << false << false << 3026L;
        QTest::newRow("disco pieno, archivio esclusivo") << true << 1 << false << false << 3026L;
        QTest::newRow("disco pieno in un livello interno") << false << 3 << false << false << 3026L;
        QTest::newRow("disco pieno al commit") << false << 1 << true << false << 3026L;
        QTest::newRow("errore di I/O in una scrittura") << false << 2 << false << true << 3043L;
        QTest::newRow("errore di I/O al commit") << true << 1 << true << true << 3043L;
    }
    void transazioneFinitaDalMotore() {
        QFETCH(bool, esclusivo);
        QFETCH(int, livelli);
        QFETCH(bool, alCommit);
        QFETCH(bool, erroreIO);
        QFETCH(long, numero);
        VfsGuasto disco;
        DatabasePtr db = zoqtest::ApriCopiaMaster(esclusivo);
        Aggiungi(*db, "Prima");
        const int prima = Soggetti(*db);
        // A row of a table recordset, changed in the transaction: read again
        // as stored once the transaction is gone.
        RecordsetPtr risorse = db->OpenRecordset("T_Valute", dbOpenTable);
        const QVariant cambio = risorse->Fields("Cambio").Value();

        for (int l = 0; l < livelli; ++l) db->BeginTrans();
        risorse->Edit();
        risorse->Fields("Cambio") = 123.0;
        risorse->Update();
        QStringList fatto;
        DopoLeScritture([&] { fatto << "in attesa"; });
        const auto guasto = erroreIO ? VfsGuasto::Guasto::ErroreIO : VfsGuasto::Guasto::Pieno;
        if (alCommit) {
            Aggiungi(*db, "Persa");
            disco.Concedi(0, guasto);
            QCOMPARE(NumeroErrore([&] { db->CommitTrans(); }), numero);
        } else {
            disco.Concedi(0, guasto);
            // Enough rows for the pages to leave the cache.
            QCOMPARE(NumeroErrore([&] {
                         for (int i = 0; i < 20000; ++i) Aggiungi(*db, QString("Persa %1").arg(i));
                     }),
                     numero);
        }
        QVERIFY(disco.Rifiuti() > 0);
        QCOMPARE(db->LivelloTransazione(), 0);
        // Nothing more of it goes on, nor does anything else begin, until the
        // callers have rolled back: the same failure.
        disco.SenzaLimiti();
        QCOMPARE(NumeroErrore([&] { Aggiungi(*db, "A pezzi"); }), numero);
        QCOMPARE(NumeroErrore([&] { db->BeginTrans(); }), numero);
        if (!alCommit) QCOMPARE(NumeroErrore([&] { db->CommitTrans(); }), numero);
        QCOMPARE(ScrittureAperte(), 1);
        QVERIFY(fatto.isEmpty());
        // Each caller's rollback is done; what waited runs after the last.
        for (int l = 0; l < livelli; ++l) {
            QCOMPARE(NumeroErrore([&] { db->Rollback(); }), 0L);
            QCOMPARE(fatto.size(), l == livelli - 1 ? 1 : 0);
        }
        QCOMPARE(ScrittureAperte(), 0);
        QCOMPARE(NumeroErrore([&] { db->Rollback(); }), 3034L);
        QCOMPARE(Soggetti(*db), prima);
        QCOMPARE(risorse->Fields("Cambio").Value(), cambio);

        // A real transaction again, that the next failure ends as well.
        db->BeginTrans();
        Aggiungi(*db, "Annullata");
        db->Rollback();
        QCOMPARE(Soggetti(*db), prima);
        db->BeginTrans();
        Aggiungi(*db, "Dopo");
        db->CommitTrans();
        QCOMPARE(Soggetti(*db), prima + 1);
        db->BeginTrans();
        disco.Concedi(0);
        QCOMPARE(NumeroErrore([&] {
                     for (int i = 0; i < 20000; ++i) Aggiungi(*db, QString("Ancora %1").arg(i));
                 }),
                 3026L);
        QCOMPARE(db->LivelloTransazione(), 0);
        db->Rollback();
        disco.SenzaLimiti();
        QCOMPARE(Soggetti(*db), prima + 1);
        QCOMPARE(Primo(*db, "PRAGMA integrity_check").toString(), "ok");
    }

    // A device that fails under the archive's writes, or its reads, is
    // named with the archive (3043 and its words), whatever the engine's
    // errno.
    void dispositivoGuasto() {
        VfsGuasto disco;
        DatabasePtr db = zoqtest::ApriCopiaMaster();
        const QString archivio = db->Name();
        const auto errore = [&](const std::function<void()>& f) -> Errore {
            try {
                f();
            } catch (const Errore& e) {
                return e;
            }
            return Errore(0, QString());
        };
        disco.Concedi(0, VfsGuasto::Guasto::ErroreIO);
        const Errore scrittura = errore([&] { Aggiungi(*db, "Persa"); });
        QCOMPARE(scrittura.Number, 3043L);
        QCOMPARE(scrittura.Guasto, GuastoSistema::ScritturaFallita);
        QCOMPARE(scrittura.Percorso, archivio);
        disco.SenzaLimiti();
        // What the engine has not cached must be read from the file.
        DatabasePtr altro = jet::OpenDatabase(archivio);
        disco.FallisconoLeLetture();
        const Errore lettura = errore([&] { Soggetti(*altro); });
        QCOMPARE(lettura.Number, 3043L);
        QCOMPARE(lettura.Guasto, GuastoSistema::LetturaFallita);
        QCOMPARE(lettura.Percorso, archivio);
        disco.SenzaLimiti();
    }

    // The copy that takes the archive's place (a change of access code, a
    // repair and compaction) is synced before it does: a sync that fails is
    // a failed write of the archive, which stays byte for byte as it was.
    void copiaNonSincronizzata() {
        if (!zoqtest::NelGuasto())
            return zoqtest::VerificaNelGuasto("tst_ScrittureFallite", "copiaNonSincronizzata",
                                              ".zoqtmp", "fsync");
        const QString archivio = zoqtest::CopiaMaster();
        QFile f(archivio);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray prima = f.readAll();
        f.close();
        const auto inode = [&archivio] {
            struct stat st {};
            ::stat(QFile::encodeName(archivio).constData(), &st);
            return st.st_ino;
        };
        const auto numeroPrima = inode();
        const auto guasto = [&](const std::function<void()>& azione) {
            try {
                azione();
            } catch (const Errore& e) {
                QCOMPARE(e.Guasto, GuastoSistema::ScritturaFallita);
                QCOMPARE(e.Percorso, archivio);
                return;
            }
            QFAIL("the copy replaced the archive");
        };
        {
            DatabasePtr db = jet::OpenDatabase(archivio, true);
            guasto([&] { db->NewPassword(QString(), "ABC"); });
            QVERIFY(!db->Cifrato());
            QCOMPARE(Soggetti(*db), Soggetti(*db));
        }
        guasto([&] { RiparaECompatta(archivio, archivio); });
        QCOMPARE(inode(), numeroPrima);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == prima);
        QCOMPARE(QDir(QFileInfo(archivio).absolutePath())
                     .entryList({"*.zoqtmp*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // A coded copy goes to the disk many pages to a write, its last ones
    // perhaps only when the engine closes it: a write refused part way
    // through or at the very end fails the compaction with its cause, the
    // archive stays byte for byte as it was and no copy is left; with room
    // again the same compaction goes through.
    void copiaCifrataRifiutataAPezzi() {
        const QString archivio = zoqtest::CopiaMaster();
        OpenDatabase(archivio, true)->NewPassword(QString(), "ABC");
        {
            DatabasePtr db = jet::OpenDatabase(archivio, true, false, ";pwd=ABC");
            Transazione t(*db);
            for (int i = 0; i < 6000; ++i) Aggiungi(*db, QString("Soggetto %1 di prova").arg(i));
            t.Commit();
        }
        const QString misura = zoqtest::NuovoPercorso();
        CompactDatabase(archivio, misura, ";pwd=ABC");
        const qint64 copia = QFileInfo(misura).size();
        QVERIFY(copia > 4 * 64 * 1024);
        QFile f(archivio);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray prima = f.readAll();
        f.close();
        const struct {
            const char* nome;
            qint64 budget;
            VfsGuasto::Guasto guasto;
            GuastoSistema atteso;
        } casi[] = {
            {"disco pieno a metà", copia / 2 + 100, VfsGuasto::Guasto::Pieno,
             GuastoSistema::DiscoPieno},
            {"disco pieno all'ultima pagina", copia - 100, VfsGuasto::Guasto::Pieno,
             GuastoSistema::DiscoPieno},
            {"errore di I/O all'ultima pagina", copia - 100, VfsGuasto::Guasto::ErroreIO,
             GuastoSistema::ScritturaFallita},
        };
        for (const auto& c : casi) {
            VfsGuasto disco;
            disco.Concedi(c.budget, c.guasto);
            try {
                RiparaECompatta(archivio, archivio, ";pwd=ABC");
                QFAIL(c.nome);
            } catch (const Errore& e) {
                QVERIFY2(e.Guasto == c.atteso, c.nome);
                QCOMPARE(e.Percorso, archivio);
            }
            QVERIFY2(disco.Rifiuti() > 0, c.nome);
            disco.SenzaLimiti();
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(f.readAll() == prima, c.nome);
            f.close();
            const QStringList rimasti = QDir(QFileInfo(archivio).absolutePath())
                                            .entryList({"*.zoqtmp*"}, QDir::Files | QDir::Hidden);
            QVERIFY2(rimasti.isEmpty(), qPrintable(c.nome + (": " + rimasti.join(' '))));
        }
        RiparaECompatta(archivio, archivio, ";pwd=ABC");
        DatabasePtr db = jet::OpenDatabase(archivio, false, false, ";pwd=ABC");
        QCOMPARE(Primo(*db, "PRAGMA integrity_check").toString(), "ok");
        QCOMPARE(Primo(*db, "SELECT count(*) FROM T_Soggetti WHERE Desc LIKE 'Soggetto %'").toInt(),
                 6000);
    }

    // A failure that leaves the engine's transaction open (a constraint: the
    // engine undoes the statement alone) keeps the level, and the caller's
    // rollback is a real one.
    void transazioneRimastaAperta() {
        DatabasePtr db = zoqtest::ApriCopiaMaster();
        const int prima = Soggetti(*db);
        db->BeginTrans();
        Aggiungi(*db, "Tenuta");
        QCOMPARE(NumeroErrore([&] { Aggiungi(*db, "Tenuta"); }), long(err::Duplicato));
        QCOMPARE(db->LivelloTransazione(), 1);
        Aggiungi(*db, "Altra");
        db->Rollback();
        QCOMPARE(Soggetti(*db), prima);
        QCOMPARE(ScrittureAperte(), 0);
    }
};

ZOQ_TEST(tst_ScrittureFallite)
#include "tst_ScrittureFallite.moc"
