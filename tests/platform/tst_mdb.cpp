// Foreign Jet files: the test writer's files read back by mdbtools' commands
// and by platform/mdb, values as the archive layer gives them, long memos,
// and the errors of missing, foreign, damaged and coded files; a few hundred
// damaged copies of an earlier-product archive are refused or read, never
// followed outside the file.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>
#include <cmath>

#include "platform/mdb/mdb.h"
#include "tests/fixtures/ArchivioKTV.h"
#include "tests/fixtures/ScrittoreJet.h"
#include "tests/support/ambiente.h"
#include "tests/support/errore.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

const QDateTime kQuando(QDate(2004, 5, 6), QTime(7, 8, 9), Qt::UTC);

TabellaJet Valori() {
    TabellaJet t;
    t.Nome = "Valori";
    t.Colonne = {{"ID", jet::dbLong, 0, true}, {"Si", jet::dbBoolean}, {"Piccolo", jet::dbByte},
                 {"Intero", jet::dbInteger},   {"Lungo", jet::dbLong},  {"Reale", jet::dbDouble},
                 {"Soldi", jet::dbCurrency},   {"Quando", jet::dbDate}, {"Nome", jet::dbText, 20},
                 {"Note", jet::dbMemo}};
    t.Righe = {
        {1, true, 200, -1234, 70000, 3.25, 12.3456, kQuando, QString("caffè"),
         QString("una nota lunga, con è e più righe\r\nseconda riga")},
        {2, false, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         QString(""), QVariant()},
    };
    return t;
}

// A table of n rows with a 100-character text each: 19 rows a page.
TabellaJet Grande(qint64 n) {
    TabellaJet t;
    t.Nome = "Grande";
    t.Colonne = {{"N", jet::dbLong}, {"Testo", jet::dbText, 100}};
    t.NumeroGenerate = n;
    t.Genera = [](qint64 i) { return QVariantList{int(i), QString(100, QChar(char16_t('a' + i % 26)))}; };
    return t;
}

QString Esegui(const QString& comando, const QStringList& argomenti) {
    QProcess p;
    p.start(comando, argomenti);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return "ERRORE " + p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every value of every table, as a conversion reads them.
void LeggiTutto(const QString& percorso) {
    mdb::DatabasePtr db = mdb::OpenDatabase(percorso);
    for (const QString& n : db->TableNames())
        for (auto rs = db->OpenRecordset(n); !rs->Eof(); rs->MoveNext())
            for (int i = 0; i < rs->FieldCount(); ++i) rs->Fields(i).Value();
}

void Scrivi(const QString& percorso, const QByteArray& b) {
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(b), qint64(b.size()));
}

QByteArray Leggi(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The header of the inline memo holding testo: 12 bytes before its UTF-16.
qsizetype TestaMemo(const QByteArray& file, const QString& testo) {
    QByteArray utf16;
    for (QChar c : testo) utf16 += char(c.unicode() & 0xff), utf16 += char(c.unicode() >> 8);
    const qsizetype i = file.indexOf(utf16);
    return i < 12 ? -1 : i - 12;
}

}  // namespace

class tst_mdb : public QObject {
    Q_OBJECT
private slots:
    void valoriDelloScrittore() {
        const QString p = NuovoPercorso(".ktv");
        ScriviArchivioJet(p, {Valori()});
        mdb::DatabasePtr db = mdb::OpenDatabase(p);
        QCOMPARE(db->TableNames(), QStringList{"Valori"});
        QVERIFY(db->EsisteTabella("VALORI"));
        mdb::RecordsetPtr rs = db->OpenRecordset("valori");
        QCOMPARE(rs->RecordCount(), 2L);
        const QVector<int> tipi = {jet::dbLong, jet::dbBoolean, jet::dbByte,     jet::dbInteger,
                                   jet::dbLong, jet::dbDouble,  jet::dbCurrency, jet::dbDate,
                                   jet::dbText, jet::dbMemo};
        for (int i = 0; i < tipi.size(); ++i) QCOMPARE(rs->FieldInfos()[i].Type, tipi[i]);
        QCOMPARE(rs->FieldInfos()[0].Attributes, int(jet::dbAutoIncrField));
        QCOMPARE(rs->FieldInfos()[8].Size, 20);

        QVERIFY(!rs->Eof());
        QCOMPARE(rs->Fields("id").Value(), QVariant(1));
        QCOMPARE(rs->Fields("Si").Value(), QVariant(true));
        QCOMPARE(rs->Fields("Piccolo").Value(), QVariant(200));
        QCOMPARE(rs->Fields("Intero").Value(), QVariant(-1234));
        QCOMPARE(rs->Fields("Lungo").Value(), QVariant(70000));
        QCOMPARE(rs->Fields("Reale").Value(), QVariant(3.25));
        QCOMPARE(rs->Fields("Soldi").Value(), QVariant(12.3456));
        QCOMPARE(rs->Fields("Quando").Value().toDateTime(), kQuando);
        QCOMPARE(rs->Fields("Nome").Value(), QVariant(QString("caffè")));
        QCOMPARE(rs->Fields("Note").Value().toString(),
                 QString("una nota lunga, con è e più righe\r\nseconda riga"));
        rs->MoveNext();
        QCOMPARE(rs->Fields("Si").Value(), QVariant(false));
        for (const char* nullo : {"Piccolo", "Intero", "Lungo", "Reale", "Soldi", "Quando", "Note"})
            QVERIFY2(!rs->Fields(nullo).Value().isValid(), nullo);
        const QVariant vuoto = rs->Fields("Nome").Value();
        QVERIFY(vuoto.isValid());
        QCOMPARE(vuoto.toString(), QString());
        rs->MoveNext();
        QVERIFY(rs->Eof());
        rs->MoveFirst();
        QCOMPARE(rs->Fields(0).Value(), QVariant(1));

        QCOMPARE(NumeroErrore([&] { rs->Fields("Manca"); }), jet::err::ElementoNonTrovato);
        QCOMPARE(NumeroErrore([&] { db->OpenRecordset("Manca"); }), jet::err::TabellaSconosciuta);
    }

    // mdbtools' own commands read the writer's files, a table whose pages
    // need a type 1 usage map included.
    void letturaDeiComandi() {
        const QString p = NuovoPercorso(".mdb");
        ScriviArchivioJet(p, {Valori(), Grande(12000)}, "ABC");
        QCOMPARE(Esegui("mdb-ver", {p}).trimmed(), QString("JET4"));
        QCOMPARE(Esegui("mdb-tables", {"-1", p}).split('\n', Qt::SkipEmptyParts),
                 QStringList({"Valori", "Grande"}));
        const QStringList righe = Esegui("mdb-export", {"-e", "-0", "NULL", p, "Valori"})
                                      .split('\n', Qt::SkipEmptyParts);
        QCOMPARE(righe.size(), 3);
        QVERIFY2(righe[1].startsWith("1,1,200,-1234,70000,3.25"), qPrintable(righe[1]));
        QVERIFY2(righe[1].contains(",\"caffè\",\"una nota lunga, con è e più righe\\r\\nseconda riga\""),
                 qPrintable(righe[1]));
        // The command shows the empty text as Null: the library's bound values
        // lose the difference, which platform/mdb takes from the null mask.
        QCOMPARE(righe[2], QString("2,0,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL"));
        const QStringList grande = Esegui("mdb-export", {p, "Grande"}).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(grande.size(), 12001);
        QCOMPARE(grande.last(), "11999,\"" + QString(100, QChar('a' + 11999 % 26)) + "\"");

        mdb::RecordsetPtr rs = mdb::OpenDatabase(p, ";pwd=ABC")->OpenRecordset("Grande");
        long n = 0;
        for (; !rs->Eof(); rs->MoveNext()) QCOMPARE(rs->Fields("N").Value(), QVariant(int(n++)));
        QCOMPARE(n, 12000L);
    }

    void codiceDiAccesso_data() {
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<QString>("connect");
        QTest::addColumn<long>("errore");
        QTest::newRow("giusto") << "ABC" << ";pwd=ABC" << 0L;
        QTest::newRow("minuscolo") << "ABC" << ";pwd=abc" << jet::err::CodiceErrato;
        QTest::newRow("mancante") << "ABC" << "" << jet::err::CodiceErrato;
        QTest::newRow("più lungo") << "ABC" << ";pwd=ABCD" << jet::err::CodiceErrato;
        QTest::newRow("lungo 20") << "ABCDEFGHIJKLMNOPQRST" << ";pwd=ABCDEFGHIJKLMNOPQRST" << 0L;
        QTest::newRow("nessuno, con codice") << "" << ";pwd=XYZ" << 0L;
    }
    void codiceDiAccesso() {
        QFETCH(QString, scritto);
        QFETCH(QString, connect);
        QFETCH(long, errore);
        const QString p = NuovoPercorso(".ktv");
        ScriviArchivioJet(p, {Valori()}, scritto);
        QCOMPARE(NumeroErrore([&] { mdb::OpenDatabase(p, connect)->OpenRecordset("Valori"); }),
                 errore);
    }

    void fileNonLeggibili_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<long>("errore");
        QTest::newRow("mancante") << "mancante" << jet::err::FileNonTrovato;
        QTest::newRow("cartella mancante") << "cartella" << jet::err::CartellaNonTrovata;
        QTest::newRow("archivio zoq") << "zoq" << jet::err::NonUnDatabase;
        QTest::newRow("byte a caso") << "caso" << jet::err::NonUnDatabase;
        QTest::newRow("troncato") << "troncato" << jet::err::NonUnDatabase;
        QTest::newRow("testo oltre la pagina") << "testo" << jet::err::NonUnDatabase;
    }
    void fileNonLeggibili() {
        QFETCH(QString, caso);
        QFETCH(long, errore);
        QString p = NuovoPercorso(".ktv");
        if (caso == "cartella") p = CartellaProva() + "nessuna/a.ktv";
        if (caso == "zoq") p = CopiaMaster();
        if (caso == "caso") {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray b(5 * 4096, '\0');
            for (char& c : b) c = char(QRandomGenerator::global()->bounded(256));
            b[0] = 0;
            f.write(b);
        }
        if (caso == "troncato") {
            // Pages 0 to 4 hold the header, the usage maps and the three
            // definitions; the rows are gone.
            ScriviArchivioJet(p, {Valori(), Grande(200)});
            QVERIFY(QFile::resize(p, 5 * 4096));
        }
        if (caso == "testo") {
            // One text column: the row is count, text, end offset, offset,
            // variable count, null mask. Its end offset is made to point
            // past the page.
            TabellaJet t;
            t.Nome = "T";
            t.Colonne = {{"Testo", jet::dbText, 20}};
            t.Righe = {{QString("abc")}};
            ScriviArchivioJet(p, {t});
            QFile f(p);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray pagina = (f.seek(4 * 4096), f.read(4096));  // the table's data page
            QCOMPARE(int(pagina[0]), 1);
            const int riga = qFromLittleEndian<quint16>(pagina.constData() + 14);
            qToLittleEndian(quint16(0x7000), pagina.data() + riga + 2 + 6);
            f.seek(4 * 4096);
            f.write(pagina);
        }
        QCOMPARE(NumeroErrore([&] {
                     mdb::DatabasePtr db = mdb::OpenDatabase(p);
                     for (const QString& n : db->TableNames())
                         for (auto rs = db->OpenRecordset(n); !rs->Eof(); rs->MoveNext()) {
                             for (int i = 0; i < rs->FieldCount(); ++i) rs->Fields(i).Value();
                         }
                 }),
                 errore);
    }

    // Memos beyond 1024 bytes lie on long-value pages: one row up to a
    // page's room (4080 bytes), a chain of rows beyond. mdbtools' export
    // reads the same texts.
    void memoLunghi() {
        const QVector<int> caratteri = {0, 512, 513, 2040, 2041, 10000};
        TabellaJet t;
        t.Nome = "Memo";
        t.Colonne = {{"N", jet::dbLong}, {"Testo", jet::dbMemo}};
        for (int n : caratteri) t.Righe.push_back({n, NotaLunga(n)});
        const QString p = NuovoPercorso(".mdb");
        ScriviArchivioJet(p, {t});
        auto rs = mdb::OpenDatabase(p)->OpenRecordset("Memo");
        for (int n : caratteri) {
            QVERIFY(!rs->Eof());
            QCOMPARE(rs->Fields("Testo").Value().toString(), NotaLunga(n));
            rs->MoveNext();
        }
        QVERIFY(rs->Eof());
        const QStringList righe =
            Esegui("mdb-export", {"-Q", "-d", "|", "-R", "\n#\n", p, "Memo"}).split("\n#\n");
        for (int k = 0; k < caratteri.size(); ++k)
            QCOMPARE(righe.value(k + 1),
                     QString::number(caratteri[k]) + "|" + NotaLunga(caratteri[k]));
    }

    // A date no Jet date can be (not a number, beyond the years 100 to 9999)
    // is a damaged file (3343), never a date made up of it.
    void dateImpossibili_data() {
        QTest::addColumn<double>("giorno");
        QTest::newRow("non un numero") << std::nan("");
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("-1e300") << -1e300;
        QTest::newRow("dopo il 9999") << 2958466.5;
    }
    void dateImpossibili() {
        QFETCH(double, giorno);
        const QString p = NuovoPercorso(".ktv");
        ScriviArchivioJet(p, {Valori()});
        QByteArray b = Leggi(p);
        QByteArray quando(8, '\0');
        qToLittleEndian(jet::SerialeDaData(kQuando), quando.data());
        const qsizetype i = b.indexOf(quando);
        QVERIFY(i > 0);
        qToLittleEndian(giorno, b.data() + i);
        Scrivi(p, b);
        QCOMPARE(NumeroErrore([&] { LeggiTutto(p); }), jet::err::NonUnDatabase);
    }

    // A memo's header that lost a bit, or whose pointer names what is not a
    // long value, is a damaged file (3343), not a pointer to follow.
    void memoDanneggiati_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("posizione");
        QTest::addColumn<int>("byte");
        const QString corta = "il datore di lavoro";  // inline
        const QString una = NotaLunga(1000);          // one long-value row
        const QString catena = NotaLunga(3000);       // a chain of rows
        QTest::newRow("senza il bit in linea") << corta << 3 << 0x00;
        QTest::newRow("in linea diventa una riga") << corta << 3 << 0x40;
        QTest::newRow("in linea, lunghezza oltre la riga") << corta << 1 << 0x7f;
        QTest::newRow("una riga diventa catena") << una << 3 << 0x00;
        QTest::newRow("una riga, pagina oltre il file") << una << 6 << 0x7f;
        QTest::newRow("una riga, pagina 0") << una << 5 << 0x00;
        QTest::newRow("una riga, riga oltre la pagina") << una << 4 << 0x09;
        QTest::newRow("una riga, più lunga della riga") << una << 1 << 0x7f;
        QTest::newRow("catena diventa una riga") << catena << 3 << 0x40;
        QTest::newRow("catena più corta") << catena << 0 << 0x01;
        QTest::newRow("catena più lunga") << catena << 2 << 0x01;
        QTest::newRow("catena, pagina oltre il file") << catena << 7 << 0x01;
        QTest::newRow("catena, riga oltre la pagina") << catena << 4 << 0x33;
    }
    void memoDanneggiati() {
        QFETCH(QString, testo);
        QFETCH(int, posizione);
        QFETCH(int, byte);
        const QString p = NuovoPercorso(".ktv");
        ScriviArchivioKTV(p);
        QByteArray b = Leggi(p);
        // Long values are found by their header in the row: the row keeps
        // the text's length.
        qsizetype testa = -1;
        if (testo.size() * 2 <= 1024) {
            testa = TestaMemo(b, testo);
        } else {
            QByteArray lunghezza(4, '\0');
            qToLittleEndian(
                quint32(testo.size() * 2) | (testo.size() * 2 <= 4080 ? 0x40000000u : 0u),
                lunghezza.data());
            testa = b.indexOf(lunghezza);
        }
        QVERIFY(testa > 0);
        b[testa + posizione] = char(byte);
        Scrivi(p, b);
        QCOMPARE(NumeroErrore([&] { LeggiTutto(p); }), jet::err::NonUnDatabase);
    }

    // Repeatable random damages of a written earlier-product archive (long memos
    // included): one changed byte, mostly where the file's structure and
    // values lie, or the file cut short. Each copy is read whole or refused
    // with an error; the reader never crashes, hangs or stops the process.
    void danniCasuali() {
        const QString p = NuovoPercorso(".ktv");
        ScriviArchivioKTV(p);
        const QByteArray sano = Leggi(p);
        LeggiTutto(p);
        QVector<qsizetype> pieni;  // bytes that hold something
        for (qsizetype i = 0; i < sano.size(); ++i)
            if (sano[i] != 0 || i % 4096 < 64) pieni << i;
        QRandomGenerator caso(20240915);
        int rifiutati = 0;
        constexpr int kByte = 400, kTagli = 100;
        for (int n = 0; n < kByte + kTagli; ++n) {
            QByteArray b = sano;
            QString danno;
            if (n < kByte) {
                const qsizetype i = caso.bounded(4) == 0 ? caso.bounded(sano.size())
                                                         : pieni[caso.bounded(pieni.size())];
                const char nuovo =
                    caso.bounded(2) ? char(b[i] ^ (1 << caso.bounded(8))) : char(caso.bounded(256));
                danno = QString("byte %1: %2 -> %3").arg(i).arg(quint8(b[i])).arg(quint8(nuovo));
                b[i] = nuovo;
            } else {
                const qsizetype lunghezza = caso.bounded(sano.size());
                danno = QString("troncato a %1").arg(lunghezza);
                b.truncate(lunghezza);
            }
            Scrivi(p, b);
            const long e = NumeroErrore([&] { LeggiTutto(p); });
            // Page 0 holds the access code: a byte changed there may ask for one.
            QVERIFY2(e == 0 || e == jet::err::NonUnDatabase || e == jet::err::CodiceErrato,
                     qPrintable(danno + ": " + QString::number(e)));
            rifiutati += e != 0;
        }
        // Some damages land where the reader must see them.
        QVERIFY(rifiutati > 0);
    }
};

ZOQ_TEST(tst_mdb)
#include "tst_mdb.moc"
