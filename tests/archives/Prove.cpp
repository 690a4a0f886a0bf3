/*
 * Makes archives for the tests, reads them back and damages them on purpose. An archive starts as
 * a copy of master.db in a new numbered folder; its contents go in through the jet layer, while
 * damage is written into the file's bytes or made with the sqlcipher tool. Helpers take a path and
 * close what they open, so the engine has let go of the file before its bytes are changed. Raw
 * pages are walked by a small reader that finds the leaf where a row belongs.
 */
#include "tests/archives/Prove.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <cstring>

#include "archives/ManArcConfig.h"
#include "archives/RiorganizzazioneArchivio.h"
#include "platform/jet/cifrario.h"
#include "platform/jet/jet.h"
#include "tests/support/ambiente.h"
#include "tests/support/interrotto.h"

namespace zoqtest {

QString NuovaCartella() {
    static std::atomic<int> n{0};
    // The first call gives cartella1/, the next cartella2/, so archives of the same name never
    // meet within one process.
    const QString c = CartellaProva() + QString("cartella%1/").arg(++n);
    QDir().mkpath(c);
    return c;
}

QString ArchivioCon(const QString& nome, const QString& codice) {
    const QString p = NuovaCartella() + nome;
    QFile::copy(CartellaProgramma() + "master.db", p);
    // QFile::copy carries over the permissions of the source, so a read-only master.db would
    // otherwise give an archive that can't be written.
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!codice.isEmpty()) {
        jet::DatabasePtr db = jet::OpenDatabase(p, true);
        db->NewPassword("", codice);
        db->Close();
    }
    return p;
}

QVariant ValoreDi(const QString& percorso, const QString& sql, const QString& codice) {
    jet::DatabasePtr db =
        jet::OpenDatabase(percorso, false, false, codice.isEmpty() ? QString() : ";pwd=" + codice);
    auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
    // A query without rows gives an invalid QVariant, which toLongLong turns into 0: PaginaRadice
    // therefore returns 0 for a name not in the catalogue.
    const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0).Value();
    rs->Close();
    db->Close();
    return v;
}

QVariant CfgDi(const QString& percorso, const QString& dsc, const char* campo,
               const QString& codice) {
    return ValoreDi(percorso, QString("SELECT %1 FROM CFG WHERE dsc='%2'").arg(campo, dsc), codice);
}

void EseguiSu(const QString& percorso, const QString& sql, const QString& codice) {
    jet::DatabasePtr db =
        jet::OpenDatabase(percorso, false, false, codice.isEmpty() ? QString() : ";pwd=" + codice);
    db->Execute(sql);
    db->Close();
}

QString ArchivioPieno(const QString& codice) {
    const QString p = ArchivioCon("Casa.zoq", codice);
    jet::DatabasePtr db =
        jet::OpenDatabase(p, true, false, codice.isEmpty() ? QString() : ";pwd=" + codice);
    db->Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Cassa',0,1)");
    jet::Transazione t(*db);
    // Day offsets run from 0 to 299, 1 January to 26 October 2024: the first 200 days get seven
    // rows, the other 100 get six. The 70-letter descriptions come to 140,000 characters, so the
    // table takes several pages whatever the page size.
    for (int i = 0; i < 2000; ++i)
        db->Execute("INSERT INTO T_Mov (dtA, RisorsaID, Desc, Usc) VALUES (?,1,?,1)",
                    {QDate(2024, 1, 1).addDays(i % 300), QString(70, 'x')});
    t.Commit();
    db->Close();
    return p;
}

QString ArchivioConTotali() {
    const QString p = ArchivioPieno();
    jet::DatabasePtr db = jet::OpenDatabase(p, true);
    jet::Transazione t(*db);
    // The rows get their final state before the rebuild reads them, and both changes are committed
    // together.
    db->Execute("UPDATE T_Mov SET sal='*', Ent=0");
    RicostruisciSaldiETotali(*db);
    t.Commit();
    db->Close();
    return p;
}

namespace {

// Turns totals and balances into lines of text, so that two states can be compared as strings. Six
// decimals absorb rounding noise: 1999.9999999 and 2000 both give 2000.000000.
QStringList TotaliESaldi(jet::Database& db) {
    QStringList r;
    auto t = db.OpenRecordset(
        "SELECT RisorsaID, dtA, Giroconto, Ent, Usc FROM T_Totali ORDER BY RisorsaID, dtA, "
        "Giroconto",
        jet::dbOpenSnapshot);
    for (; !t->Eof(); t->MoveNext()) {
        QStringList campi;
        for (int i = 0; i < 5; ++i)
            campi << QString::number(t->Fields(i).Value().toDouble(), 'f', 6);
        r << "T_Totali " + campi.join(' ');
    }
    auto s = db.OpenRecordset("SELECT RisorsaID, Saldo FROM T_Risorse ORDER BY RisorsaID",
                              jet::dbOpenSnapshot);
    for (; !s->Eof(); s->MoveNext())
        r << QString("Saldo %1 %2")
                 .arg(s->Fields(0).Value().toInt())
                 .arg(s->Fields(1).Value().toDouble(), 0, 'f', 6);
    return r;
}

}  // namespace

QStringList Incoerenze(const QString& percorso) {
    const QString integrita = Integrita(percorso);
    // A file that fails the integrity check is reported as it is, one finding per entry, and
    // nothing is recalculated on it.
    if (integrita != "ok") return integrita.split('\n');
    jet::DatabasePtr db = jet::OpenDatabase(percorso, true);
    const QStringList scritti = TotaliESaldi(*db);
    jet::Transazione t(*db);  // rolled back
    RicostruisciSaldiETotali(*db);
    // Read while the transaction is open, since the rebuilt figures exist only until t goes. As t
    // is declared after db it is destroyed first, with the database still there to roll back.
    const QStringList ricalcolati = TotaliESaldi(*db);
    QStringList diversi;
    // Compared in both directions: a balance stored as 5 but rebuilt as 7 gives two lines, the
    // stored one and the one marked "ricalcolato".
    for (const QString& riga : scritti)
        if (!ricalcolati.contains(riga)) diversi << riga;
    for (const QString& riga : ricalcolati)
        if (!scritti.contains(riga)) diversi << "ricalcolato: " + riga;
    return diversi;
}

void AzzeraPagina(const QString& percorso, qint64 pagina, const QString& codice) {
    const qint64 dimensione = ValoreDi(percorso, "PRAGMA page_size", codice).toLongLong();
    QFile f(percorso);
    // Pages count from 1, so with pages of 4096 bytes page 3 starts at 8192.
    if (!f.open(QIODevice::ReadWrite) || !f.seek((pagina - 1) * dimensione)) return;
    f.write(QByteArray(qsizetype(dimensione), '\0'));
}

void ListaLiberaFuoriDalFile(const QString& percorso) {
    const qint64 pagine = ValoreDi(percorso, "PRAGMA page_count").toLongLong();
    // Header bytes 32-39: the first trunk page of the list and the pages it holds.
    const quint32 campi[2] = {quint32(pagine + 50), 1};
    QByteArray b;
    // The header holds its numbers high byte first: in a file of 100 pages the list is made to
    // start at page 150, written 00 00 00 96, followed by a count of 00 00 00 01.
    for (quint32 v : campi)
        for (int k = 3; k >= 0; --k) b.append(char((v >> (8 * k)) & 0xff));
    QFile f(percorso);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(32)) return;
    f.write(b);
}

qint64 PaginaRadice(const QString& percorso, const QString& nome, const QString& codice) {
    return ValoreDi(percorso, "SELECT rootpage FROM sqlite_master WHERE name='" + nome + "'", codice)
        .toLongLong();
}

namespace {

// A plain archive's file as it is, read to walk its trees.
struct FileInChiaro {
    explicit FileInChiaro(const QString& percorso) : b(Contenuto(percorso)) {
        dimensionePagina = b.size() >= 18 ? Intero(16, 2) : 0;
        // 65536 does not fit the two-byte field, and the format writes it as 1. A file under 18
        // bytes has no such field and leaves the size at 0.
        if (dimensionePagina == 1) dimensionePagina = 65536;
    }
    QByteArray b;
    qint64 dimensionePagina = 0;

    quint32 Intero(qint64 da, int byte) const {
        quint32 v = 0;
        // High byte first: 10 00 reads as 4096. The cast to quint8 keeps bytes from 0x80 up from
        // turning negative.
        for (int i = 0; i < byte; ++i) v = (v << 8) | quint8(b.at(da + i));
        return v;
    }
    // Where the tree header of page n (from 1) begins.
    qint64 Testata(qint64 n) const { return (n - 1) * dimensionePagina + (n == 1 ? 100 : 0); }
    // Reads seven bits a byte while the top bit is set, and leaves i just past the number: 81 00
    // gives 128. A ninth byte, if reached, counts with all its eight bits.
    qint64 Varint(qint64& i) const {
        qint64 v = 0;
        for (int k = 0; k < 9; ++k) {
            const quint8 c = quint8(b.at(i++));
            if (k == 8) return (v << 8) | c;
            v = (v << 7) | (c & 0x7f);
            if (c < 0x80) break;
        }
        return v;
    }
    // The leaf of the table's tree under page n that holds rowid, 0 when none.
    qint64 Foglia(qint64 n, qint64 rowid) const {
        const qint64 t = Testata(n);
        const int tipo = quint8(b.at(t));
        const int celle = int(Intero(t + 3, 2));
        // 0x0d is a leaf of a table, 0x05 an interior page; index pages end the walk with 0. The
        // cells of the leaf are not searched, so the rowid should be one known to exist.
        if (tipo == 0x0d) return n;
        if (tipo != 0x05) return 0;
        const qint64 inizioPagina = (n - 1) * dimensionePagina;
        for (int c = 0; c < celle; ++c) {
            // Cell offsets follow the 12-byte interior header and count from the start of the
            // page, not from its tree header; on page 1 the two lie 100 bytes apart.
            qint64 i = inizioPagina + Intero(t + 12 + 2 * c, 2);
            const qint64 figlio = Intero(i, 4);
            i += 4;
            // Each key is the highest rowid under its child, and keys ascend. With keys 50 and
            // 100, rowid 70 goes to the second child, and 120 falls through to the rightmost
            // child, kept in the header.
            if (rowid <= Varint(i)) return Foglia(figlio, rowid);
        }
        return Foglia(Intero(t + 8, 4), rowid);
    }
};

}  // namespace

void UnaCellaInMeno(const QString& percorso, qint64 pagina) {
    const FileInChiaro f(percorso);
    const qint64 t = f.Testata(pagina);
    const quint32 celle = f.Intero(t + 3, 2);
    QFile file(percorso);
    // A failed QVERIFY leaves only this helper; the calling test is marked failed but runs on.
    QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(t + 3));
    // Only the count changes, 256 (01 00) becoming 255 (00 ff); the cell's bytes stay where they
    // are. The page must hold at least one cell, as 0 would wrap to 65535.
    const char meno[2] = {char((celle - 1) >> 8), char((celle - 1) & 0xff)};
    QCOMPARE(file.write(meno, 2), qint64(2));
}

qint64 FogliaCon(const QString& percorso, const QString& tabella, qint64 rowid) {
    const qint64 radice = PaginaRadice(percorso, tabella);
    return FileInChiaro(percorso).Foglia(radice, rowid);
}

void TagliaPagine(const QString& percorso, int pagine, const QString& codice) {
    const qint64 dimensione = ValoreDi(percorso, "PRAGMA page_size", codice).toLongLong();
    // A size of 0 would leave the file uncut and the test without its damage. Cutting 3 pages of
    // 4096 bytes off 40 takes the file from 163840 to 151552 bytes.
    QVERIFY(dimensione > 0);
    QVERIFY(QFile::resize(percorso, QFileInfo(percorso).size() - pagine * dimensione));
}

void DimensionePagina(const QString& percorso, quint16 valore) {
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(16));
    // The pages keep their real layout, so the header now disagrees with the rest of the file.
    const char b[2] = {char(valore >> 8), char(valore & 0xff)};
    QCOMPARE(f.write(b, 2), qint64(2));
}

void DannoAlCatalogo(const QString& percorso, const QString& codice) {
    // Page 1 past its header zeroed; a coded one encrypted again under its
    // code, so that it still decrypts and only its contents are damaged.
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::ReadWrite));
    if (!codice.isEmpty()) {
        QByteArray pagina = f.read(jet::cifra::kPagina);
        QCOMPARE(pagina.size(), jet::cifra::kPagina);
        auto* b = reinterpret_cast<unsigned char*>(pagina.data());
        jet::cifra::Cifrario c;
        const QByteArray utf8 = codice.toUtf8();
        // Imposta needs page 1 as stored, so it comes before Decifra, which overwrites b with the
        // plain page.
        QVERIFY(c.Imposta(utf8.constData(), int(utf8.size()), b) && c.Decifra(b, 1));
        // The first 100 bytes and the reserved ones at the end of the page are left out of the
        // clearing.
        memset(b + 100, 0, jet::cifra::kPagina - jet::cifra::kRiserva - 100);
        QByteArray cifrata(jet::cifra::kPagina, '\0');
        QVERIFY(c.Cifra(b, reinterpret_cast<unsigned char*>(cifrata.data()), 1));
        // Reading the page moved the file position past it, hence the seek back to 0.
        QVERIFY(f.seek(0) && f.write(cifrata) == cifrata.size());
        return;
    }
    const qint64 dimensione = ValoreDi(percorso, "PRAGMA page_size").toLongLong();
    QVERIFY(f.seek(100));
    f.write(QByteArray(qsizetype(dimensione - 100), '\0'));
}

void DescrizioneRipetuta(const QString& percorso, const QString& codice) {
    // The definition is fetched first because the last step puts it back word for word. Each step
    // below is a separate run of the tool, so the insert reads the changed schema afresh;
    // afterwards the index claims to be complete but lacks the new row.
    const QString indice =
        ValoreDi(percorso, "SELECT sql FROM sqlite_master WHERE name='T_Valute__u_Desc'", codice)
            .toString();
    QVERIFY(!indice.isEmpty());
    // The row added while the index, made partial on nothing, takes no entry.
    Strumento(percorso,
              "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql='" + indice +
                  " WHERE 0' WHERE name='T_Valute__u_Desc';",
              codice);
    Strumento(percorso,
              "INSERT INTO T_Valute (\"Desc\", Valuta, cambio, Principale) "
              "SELECT \"Desc\", 'XYZ', 2, 0 FROM T_Valute WHERE Principale<>0;",
              codice);
    Strumento(percorso,
              "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql='" + indice +
                  "' WHERE name='T_Valute__u_Desc';",
              codice);
}

void DaiCodice(const QString& percorso, const QString& codice) {
    jet::DatabasePtr db = jet::OpenDatabase(percorso, true);
    db->NewPassword("", codice);
    db->Close();
}

void Strumento(const QString& percorso, const QString& sql, const QString& codice) {
    QProcess tool;
    // The key has to come before any statement that reads the file, or a coded archive can't be
    // opened.
    const QString chiave = codice.isEmpty() ? QString() : "PRAGMA key='" + codice + "'; ";
    tool.start("sqlcipher", {percorso, chiave + sql});
    QVERIFY(tool.waitForFinished());
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
}

QList<qint64> MovIDLetti(const QString& percorso, const QString& codice) {
    QList<qint64> id;
    jet::DatabasePtr db =
        jet::OpenDatabase(percorso, false, false, codice.isEmpty() ? QString() : ";pwd=" + codice);
    // NOT INDEXED keeps SQLite from answering out of an index, which could still list rows the
    // table itself has lost.
    auto rs = db->OpenRecordset("SELECT MovID FROM T_Mov NOT INDEXED ORDER BY rowid",
                                jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) id << rs->Fields(0).Value().toLongLong();
    rs->Close();
    db->Close();
    return id;
}

// Tells whether a file was replaced or written in place: a compaction that puts a new file under
// the same name changes the number. -1 when stat fails.
qint64 Inode(const QString& percorso) {
    struct stat st {};
    return ::stat(QFile::encodeName(percorso).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}

QByteArray Contenuto(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool InChiaro(const QString& percorso) {
    // The length 16 is given so that the closing zero byte is compared too. A missing or empty
    // file counts as not plain.
    return Contenuto(percorso).startsWith(QByteArray("SQLite format 3\0", 16));
}

QList<std::pair<QString, QByteArray>> VociZip(const QString& percorso) {
    QList<std::pair<QString, QByteArray>> r;
    int e = 0;
    zip_t* za = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &e);
    if (!za) return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        QByteArray dati(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (f) {
            // Trimmed to the bytes actually read, which may be fewer than the size the entry
            // declares.
            dati.resize(qsizetype(zip_fread(f, dati.data(), st.size)));
            zip_fclose(f);
        }
        r.push_back({QString::fromUtf8(st.name), dati});
    }
    // Closes the archive without writing to it. Entry names belong to za, so they are copied into
    // r before this.
    zip_discard(za);
    return r;
}

QStringList FileDi(const QString& cartella) {
    return QDir(cartella).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void ManArcDiProva(const QString& cartella) {
    TManArcConfig& c = ManArcConfig();
    // The configuration is shared by the whole process, so it goes back to its defaults first;
    // otherwise a value set by an earlier test, such as db_TimesDelayRepair, would carry over.
    c = TManArcConfig();
    c.db_Ext = ".zoq";
    c.db_BackupExt = ".zoz";
    c.DirCorrente = cartella;
    c.db_DirArcDefault = cartella;
    c.MostraGestioneArchivi = true;
}

}  // namespace zoqtest
