// When two names are one name: full Unicode case folding of their composed
// forms, the same in the program and in the archive's SQL (COLLATE NOMI),
// and the lookups and checks built on it.

#include <QProcess>
#include <QTest>
#include <memory>

#include "platform/jet/jet.h"
#include "startup/NomiUguali.h"
#include "tests/support/archivio.h"
#include "tests/support/errore.h"
#include "tests/support/registro.h"

class tst_NomiUguali : public QObject {
    Q_OBJECT
    std::unique_ptr<zoqtest::ArchivioAperto> archivio;

private slots:
    void initTestCase() { archivio = std::make_unique<zoqtest::ArchivioAperto>(); }
    void cleanupTestCase() { archivio.reset(); }

    void regola_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("uguali");
        const QString eAccento = QStringLiteral("e") + QChar(0x0301);  // "é" written in two
        QTest::newRow("ASCII") << "Dollaro USA"
                               << "dollaro usa" << true;
        QTest::newRow("ASCII diverso") << "casa"
                                       << "case" << false;
        QTest::newRow("prefisso") << "casa"
                                  << "casa al mare" << false;
        QTest::newRow("accentate") << "CAFFÈ NERÒ"
                                   << "Caffè Nerò" << true;
        QTest::newRow("accentata in testa") << "àlfa rossi"
                                            << "Àlfa Rossi" << true;
        QTest::newRow("accentata in coda") << "UNIVERSITÀ DI PISA"
                                           << "Università di Pisa" << true;
        QTest::newRow("accento diverso") << "Caffè"
                                         << "Caffé" << false;
        QTest::newRow("senza accento") << "Caffe"
                                       << "Caffè" << false;
        QTest::newRow("accento scritto a parte") << "CAF" + eAccento << "café" << true;
        QTest::newRow("greco") << "ΣΟΦΊΑ"
                               << "σοφία" << true;
        QTest::newRow("vuoti") << ""
                               << "" << true;
    }
    // The program's rule and the archive's collation answer alike.
    void regola() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, uguali);
        QCOMPARE(StessoNome(a, b), uguali);
        QCOMPARE(StessoNome(b, a), uguali);
        QCOMPARE(archivio->Valore("SELECT ? = ? COLLATE NOMI", {a, b}).toInt(), int(uguali));
        QCOMPARE(archivio->Valore("SELECT ? = ? COLLATE NOMI", {b, a}).toInt(), int(uguali));
    }

    // The first row of the same name, by the index or past it; a row left
    // out, or under another parent, is no match; the check raises the
    // duplicate-key error the index raises.
    void righe() {
        zoqtest::ArchivioAperto& a = *archivio;
        a.db().Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Bar Sport'), ('CAFFÈ NERÒ')");
        a.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Casa', 1), ('Auto', 1)");
        a.db().Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES ('Università', 1)");
        const CampoNome soggetti(QStringLiteral("T_Soggetti"));
        QCOMPARE(IDStessoNome(soggetti, "bar sport"), 1);
        QCOMPARE(IDStessoNome(soggetti, "caffè nerò"), 2);
        QCOMPARE(IDStessoNome(soggetti, "caffè nerò", 2), 0);
        QCOMPARE(IDStessoNome(soggetti, "Caffe Nero"), 0);
        const auto sotto = [](int gruppo) {
            return CampoNome(QStringLiteral("T_Sottogruppi"), QStringLiteral("Desc"),
                             QStringLiteral("GruppoID"), gruppo);
        };
        QCOMPARE(IDStessoNome(sotto(1), "UNIVERSITÀ"), 1);
        QCOMPARE(IDStessoNome(sotto(2), "UNIVERSITÀ"), 0);

        QCOMPARE(zoqtest::NumeroErrore([&] { ControllaNomeLibero(soggetti, "CAFFÈ nerò", 0); }),
                 jet::err::Duplicato);
        QCOMPARE(zoqtest::NumeroErrore([&] { ControllaNomeLibero(soggetti, "Caffè Nerò", 2); }),
                 0L);
    }
    // Last: it closes the archive.
    void archivioLeggibileDalloStrumento();
};

// The rule lives in the program, not in the archive: no index or view names
// its collation, and the sqlcipher tool, which has none of the program's
// functions, reads and checks the archive.
void tst_NomiUguali::archivioLeggibileDalloStrumento() {
    const QString percorso = archivio->percorso();
    archivio->db().Execute("INSERT INTO T_Destinazioni (Desc) VALUES ('Università')");
    archivio.reset();
    const auto sqlcipher = [&](const QString& sql) {
        QProcess p;
        p.start("sqlcipher", {"-batch", percorso, sql});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    QCOMPARE(sqlcipher("SELECT Desc FROM T_Destinazioni"), QString("Università"));
    QCOMPARE(sqlcipher("PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(sqlcipher("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%NOMI%'"), QString("0"));
}

ZOQ_TEST(tst_NomiUguali)
#include "tst_NomiUguali.moc"
