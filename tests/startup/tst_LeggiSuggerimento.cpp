// The tips database: the shipped file, steps back and forth with wrap-around
// on a copy, empty and one-tip groups, a damaged file with two marks, a file
// that cannot be written and one that is missing.

#include <QFile>
#include <QTest>

#include "platform/jet/jet.h"
#include "startup/LeggiSuggerimento.h"
#include "startup/modUtilKTV.h"
#include "tests/support/ambiente.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// A copy of the shipped file holding the tips A, B, C of "MAIN", X alone in
// "UNO" and Y of another group, with the given keys marked.
QString Copia(const QStringList& marcati = {}) {
    const QString p = NuovoPercorso(".SIN");
    if (!QFile::copy(CartellaProgramma() + "SIN.SIN", p)) qFatal("SIN.SIN missing");
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    jet::DatabasePtr db = jet::OpenDatabase(p);
    db->Execute("DELETE FROM SIN");
    const char* righe[][3] = {{"A", "MAIN", "Testo A"},
                              {"B", "MAIN", "Testo B"},
                              {"C", "MAIN", "Testo C"},
                              {"X", "UNO", "Testo X"},
                              {"Y", "ALTRO", "Testo Y"}};
    for (const auto& r : righe)
        db->Execute("INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES (?,?,?,?)",
                    {QString(r[0]), QString(r[1]), QString(r[2]),
                     marcati.contains(QString(r[0])) ? -1 : 0});
    db->Close();
    return p;
}

QStringList Marcati(const QString& p) {
    jet::DatabasePtr db = jet::OpenDatabase(p, false, true);
    auto rs = db->OpenRecordset("SELECT Chiave FROM SIN WHERE UltimoVisto=-1 ORDER BY Chiave",
                                jet::dbOpenSnapshot);
    QStringList r;
    for (; !rs->Eof(); rs->MoveNext()) r << rs->Fields(0).Value().toString();
    db->Close();
    return r;
}

}  // namespace

class tst_LeggiSuggerimento : public QObject {
    Q_OBJECT
private slots:
    void fileDelProgramma() {
        // The shipped tips, in the group the home page reads. (Other tests
        // that show the home page move the mark of the build's copy.)
        const QString p = NuovoPercorso(".SIN");
        QVERIFY(QFile::copy(CartellaProgramma() + "SIN.SIN", p));
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        jet::OpenDatabase(p)->Execute("UPDATE SIN SET UltimoVisto=0");
        const QString primo = LeggiSuggerimento(p, "MAIN", 0);
        QVERIFY(primo.size() > 20);
        QCOMPARE(Marcati(p), QStringList{"MAIN01"});
        QVERIFY(LeggiSuggerimento(p, "MAIN", 1) != primo);
    }

    void passi_data() {
        QTest::addColumn<QStringList>("marcati");
        QTest::addColumn<QString>("gruppo");
        QTest::addColumn<QList<int>>("direzioni");
        QTest::addColumn<QStringList>("attesi");
        QTest::addColumn<QStringList>("marcatiDopo");
        QTest::newRow("0, +1, -1")
            << QStringList() << "MAIN" << QList<int>{0, 1, -1}
            << QStringList{"Testo A", "Testo B", "Testo A"} << QStringList{"A"};
        QTest::newRow("-1 dal primo") << QStringList() << "MAIN" << QList<int>{-1, 1}
                                      << QStringList{"Testo C", "Testo A"} << QStringList{"A"};
        QTest::newRow("+1 dall'ultimo") << QStringList{"C"} << "MAIN" << QList<int>{1}
                                        << QStringList{"Testo A"} << QStringList{"A"};
        QTest::newRow("0 sul marcato") << QStringList{"B"} << "MAIN" << QList<int>{0, 0}
                                       << QStringList{"Testo B", "Testo B"} << QStringList{"B"};
        QTest::newRow("gruppo vuoto") << QStringList{"B"} << "NESSUNO" << QList<int>{0, 1, -1}
                                      << QStringList{"", "", ""} << QStringList{"B"};
        QTest::newRow("un solo suggerimento")
            << QStringList() << "UNO" << QList<int>{-1, 0, 1, 1}
            << QStringList{"Testo X", "Testo X", "Testo X", "Testo X"} << QStringList{"X"};
        // A damaged file: the first mark found is cleared and the step starts
        // from it; the other stays.
        QTest::newRow("due marcati") << QStringList{"A", "C"} << "MAIN" << QList<int>{1}
                                     << QStringList{"Testo B"} << QStringList{"B", "C"};
        // The group is compared as text, never pasted into the query.
        QTest::newRow("gruppo con apice") << QStringList() << "MAIN' OR '1'='1" << QList<int>{0}
                                          << QStringList{""} << QStringList();
    }
    void passi() {
        QFETCH(QStringList, marcati);
        QFETCH(QString, gruppo);
        QFETCH(QList<int>, direzioni);
        QFETCH(QStringList, attesi);
        QFETCH(QStringList, marcatiDopo);
        const QString p = Copia(marcati);
        QStringList letti;
        for (int d : direzioni) letti << LeggiSuggerimento(p, gruppo, short(d));
        QCOMPARE(letti, attesi);
        QCOMPARE(Marcati(p), marcatiDopo);
    }

    void fileDiSolaLettura() {
        const QString p = Copia({"A"});
        QFile::setPermissions(p, QFileDevice::ReadOwner);
        QCOMPARE(LeggiSuggerimento(p, "MAIN", 1), QString("Testo B"));
        QCOMPARE(LeggiSuggerimento(p, "MAIN", 1), QString("Testo B"));
        QCOMPARE(Marcati(p), QStringList{"A"});
    }

    void fileMancanteODanneggiato() {
        QCOMPARE(LeggiSuggerimento(CartellaProva() + "nessuno.SIN", "MAIN", 0), QString());
        QVERIFY(!QFile::exists(CartellaProva() + "nessuno.SIN"));
        const QString p = NuovoPercorso(".SIN");
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("non è un database");
        f.close();
        QCOMPARE(LeggiSuggerimento(p, "MAIN", 0), QString());
    }
};

ZOQ_TEST(tst_LeggiSuggerimento)
#include "tst_LeggiSuggerimento.moc"
