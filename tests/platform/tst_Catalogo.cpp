// An archive's catalogue read from the file's pages before the engine
// parses it: every row as the engine lists it, on pages of 4096 bytes and
// of 512 (interior pages, rows continued on overflow pages); a catalogue
// whose pages lie (a child that is page 1 again, a cell outside its page,
// pages cut off the file, a page of another kind) is a damaged file (3049)
// told at once, never followed. Definitions compared as the engine reads
// them (every byte from 0x80 part of a name, only ASCII blanks blanks), each
// object on a root page of its own within the file.
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

#include "platform/jet/jet.h"
#include "startup/SchemaArchivio.h"
#include "tests/support/ambiente.h"
#include "tests/support/errore.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// A copy of the master archive whose pages are of the given size.
QString Master(int pagina) {
    const QString p = CopiaMaster();
    if (pagina != 4096) {
        QProcess tool;
        tool.start("sqlcipher", {p, QString("PRAGMA page_size=%1; VACUUM;").arg(pagina)});
        if (!tool.waitForFinished() || tool.exitCode() != 0) qFatal("sqlcipher failed");
    }
    return p;
}

QSet<QString> Righe(const QVector<jet::VoceCatalogo>& voci) {
    QSet<QString> r;
    for (const jet::VoceCatalogo& v : voci)
        r << QStringList{v.Tipo, v.Nome, v.Tabella, QString::number(v.Radice),
                         v.SenzaSQL ? "NULL" : v.SQL}
                 .join('|');
    return r;
}

QSet<QString> RigheDelMotore(const QString& p) {
    QSet<QString> r;
    jet::DatabasePtr db = jet::OpenDatabase(p, false, true);
    auto rs = db->OpenRecordset("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master",
                                jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList c;
        for (int i = 0; i < 5; ++i) {
            const QVariant v = rs->Fields(i).Value();
            c << (v.isValid() ? v.toString() : "NULL");
        }
        r << c.join('|');
    }
    return r;
}

void Scrivi(const QString& p, qint64 posizione, const QByteArray& b) {
    QFile f(p);
    QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(posizione));
    QCOMPARE(f.write(b), qint64(b.size()));
}

QByteArray Be16(int v) { return QByteArray{char(v >> 8), char(v & 0xff)}; }

}  // namespace

class tst_Catalogo : public QObject {
    Q_OBJECT
private slots:
    void comeIlMotore_data() {
        QTest::addColumn<int>("pagina");
        QTest::newRow("pagine di 4096 byte") << 4096;
        QTest::newRow("pagine di 512 byte") << 512;
    }
    void comeIlMotore() {
        QFETCH(int, pagina);
        const QString p = Master(pagina);
        QVector<jet::VoceCatalogo> voci;
        QVERIFY(jet::LeggiCatalogo(p, &voci, 1000));
        QCOMPARE(Righe(voci), RigheDelMotore(p));
        QCOMPARE(jet::VerificaCatalogoFile(p, SchemaDelProgramma()), jet::EsitoCatalogo::Ammesso);
        // No more rows are read than asked for.
        QVERIFY(!jet::LeggiCatalogo(p, &voci, 10));
    }

    void pagineCheMentono_data() {
        QTest::addColumn<QString>("danno");
        QTest::newRow("un figlio che è la pagina 1") << "ciclo";
        QTest::newRow("una cella fuori dalla pagina") << "cella";
        QTest::newRow("pagine tagliate via") << "tagliato";
        QTest::newRow("una pagina di un altro tipo") << "tipo";
    }
    void pagineCheMentono() {
        QFETCH(QString, danno);
        // Pages of 512 bytes: page 1 is an interior page of the catalogue.
        const QString p = Master(512);
        if (danno == "ciclo") Scrivi(p, 100 + 8, QByteArray("\0\0\0\1", 4));
        if (danno == "cella") Scrivi(p, 100 + 12, Be16(600));
        if (danno == "tagliato") QVERIFY(QFile::resize(p, 3 * 512));
        if (danno == "tipo") Scrivi(p, 100, QByteArray(1, '\x0a'));
        QCOMPARE(jet::VerificaCatalogoFile(p, SchemaDelProgramma()),
                 jet::EsitoCatalogo::Danneggiato);
        QCOMPARE(NumeroErrore(
                     [&] { jet::OpenDatabase(p, false, false, QString(), &SchemaDelProgramma()); }),
                 jet::err::Danneggiato);
    }

    // The catalogue changed by a tool: what the opening says of it.
    void comeLeggeIlMotore_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("esito");
        const QString definizione =
            "UPDATE sqlite_master SET sql = replace(sql, '%1', %2) "
            "WHERE name = 'T_Mov';";
        QTest::newRow("spazi e tabulazioni")
            << definizione.arg("Usc DOUBLE", "'Usc ' || char(9) || '  DOUBLE'") << "ammesso";
        QTest::newRow("U+00A0 dentro un nome")
            << definizione.arg("Usc DOUBLE", "'Usc' || char(160) || 'DOUBLE'")
            << "table T_Mov diversa";
        QTest::newRow("U+00A0 tra due parole chiave")
            << definizione.arg("PRIMARY KEY", "'PRIMARY' || char(160) || 'KEY'")
            << "table T_Mov diversa";
        QTest::newRow("due tabelle su una pagina")
            << "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE "
               "name = 'T_Mov') WHERE name = 'T_MovBuffer';"
            << "table T_MovBuffer pagine, table T_Mov pagine";
        QTest::newRow("una pagina oltre il file")
            << "UPDATE sqlite_master SET rootpage = 100000 WHERE name = 'T_Note';"
            << "table T_Note pagine";
    }
    void comeLeggeIlMotore() {
        QFETCH(QString, sql);
        QFETCH(QString, esito);
        const QString p = CopiaMaster();
        QProcess tool;
        tool.start("sqlcipher", {p, "PRAGMA writable_schema=ON; " + sql});
        QVERIFY(tool.waitForFinished() && tool.exitCode() == 0);
        QString detto = "ammesso";
        try {
            jet::OpenDatabase(p, false, true, QString(), &SchemaDelProgramma())->Close();
        } catch (const jet::ArchivioAltrui& e) {
            QCOMPARE(e.Number, long(jet::err::ArchivioEstraneo));
            static const char* motivi[] = {"sconosciuta", "diversa", "ripetuta", "pagine"};
            QStringList voci;
            for (const jet::VoceEstranea& v : e.Voci)
                voci << v.Tipo + ' ' + v.Nome + ' ' + motivi[int(v.Perche)];
            detto = voci.join(", ");
        }
        QCOMPARE(detto, esito);
    }
};

ZOQ_TEST(tst_Catalogo)
#include "tst_Catalogo.moc"
