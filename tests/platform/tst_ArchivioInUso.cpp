// Is an archive used by anyone else? Every user of ours is seen, exclusive
// or shared (also between writes), and another program's write in
// progress; a journal left by a writer that died is rolled back on the way
// (a coded archive's once its code is given).
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "platform/jet/jet.h"
#include "tests/support/ambiente.h"
#include "tests/support/interrotto.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

QString Codificato(const QString& codice) {
    const QString p = CopiaMaster();
    jet::DatabasePtr db = jet::OpenDatabase(p, true);
    db->NewPassword(QString(), codice);
    db->Close();
    return p;
}

}  // namespace

class tst_ArchivioInUso : public QObject {
    Q_OBJECT
private slots:
    void utentiDiQuestoProcesso_data() {
        QTest::addColumn<QString>("codice");
        QTest::newRow("senza codice") << QString();
        QTest::newRow("con codice") << QString("ABC");
    }
    void utentiDiQuestoProcesso() {
        QFETCH(QString, codice);
        const QString p = codice.isEmpty() ? CopiaMaster() : Codificato(codice);
        const QString connect = codice.isEmpty() ? QString() : ";pwd=" + codice;
        QVERIFY(!jet::ArchivioInUso(p));
        QVERIFY(!jet::ArchivioInUso(CartellaProva() + "nessuno.zoq"));
        {
            jet::DatabasePtr esclusivo = jet::OpenDatabase(p, true, false, connect);
            QVERIFY(jet::ArchivioInUso(p));
        }
        QVERIFY(!jet::ArchivioInUso(p));
        jet::DatabasePtr condiviso = jet::OpenDatabase(p, false, false, connect);
        QVERIFY(jet::ArchivioInUso(p));  // shared and idle
        condiviso->BeginTrans();
        condiviso->Execute("UPDATE CFG SET nVal=nVal WHERE dsc='DB_VERSION'");
        QVERIFY(jet::ArchivioInUso(p));  // a write in progress
        condiviso->CommitTrans();
        QVERIFY(jet::ArchivioInUso(p));
        condiviso->Close();
        QVERIFY(!jet::ArchivioInUso(p));
    }

    void scritturaDiUnAltroProgramma() {
        const QString p = CopiaMaster();
        QProcess tool;
        tool.start("sqlcipher", {p});
        QVERIFY(tool.waitForStarted());
        tool.write("BEGIN IMMEDIATE;\nUPDATE CFG SET nVal=nVal;\nSELECT 'pronto';\n");
        QVERIFY(tool.waitForReadyRead());
        QVERIFY(jet::ArchivioInUso(p));
        tool.write("COMMIT;\n");
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished());
        QVERIFY(!jet::ArchivioInUso(p));
    }

    void journalDiUnoScrittoreInterrotto_data() {
        QTest::addColumn<QString>("codice");
        QTest::newRow("senza codice") << QString();
        QTest::newRow("con codice") << QString("ABC");
    }
    void journalDiUnoScrittoreInterrotto() {
        QFETCH(QString, codice);
        const QString p = NuovoPercorso();
        ArchivioInterrotto(p, codice);
        // The fixture is what it claims: the file alone is damaged.
        const QString solo = NuovoPercorso();
        QFile::copy(p, solo);
        QVERIFY(Integrita(solo, codice) != "ok");

        // Rolled back without the code; a coded archive's journal can only be
        // judged with its code: until then the archive counts as in use.
        QCOMPARE(jet::ArchivioInUso(p), !codice.isEmpty());
        QCOMPARE(QFile::exists(p + "-journal"), !codice.isEmpty());
        QCOMPARE(Integrita(p, codice), QString("ok"));
        jet::DatabasePtr db =
            jet::OpenDatabase(p, false, true, codice.isEmpty() ? QString() : ";pwd=" + codice);
        auto rs = db->OpenRecordset("SELECT COUNT(*), MAX(length(Note)) FROM T_Agenda",
                                    jet::dbOpenSnapshot);
        QCOMPARE(rs->Fields(0).Value().toInt(), 3000);
        QCOMPARE(rs->Fields(1).Value().toInt(), 9);  // "nota 2999": the write undone
    }

    void journalCheNonSiPuoAnnullare() {
        const QString cartella = CartellaProva() + "solalettura/";
        QDir().mkpath(cartella);
        const QString p = cartella + "Casa.zoq";
        ArchivioInterrotto(p, "ABC");
        QFile::setPermissions(p, QFileDevice::ReadOwner);
        // Read-only for root too: the file and its folder immutable.
        const bool immutabile =
            QProcess::execute("chattr", {"+i", p, cartella}) == 0 || ::geteuid() != 0;
        if (!immutabile) QSKIP("cannot make the folder read-only here");
        const bool inUso = jet::ArchivioInUso(p);
        QProcess::execute("chattr", {"-i", p, cartella});
        QVERIFY(inUso);
        QVERIFY(QFile::exists(p + "-journal"));
    }
};

ZOQ_TEST(tst_ArchivioInUso)
#include "tst_ArchivioInUso.moc"
