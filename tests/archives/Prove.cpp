#include "tests/archives/Prove.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <atomic>

#include "archives/RiorganizzazioneArchivio.h"
#include "archives/modManArc.h"
#include "platform/jet/jet.h"
#include "tests/support/ambiente.h"
#include "tests/support/interrotto.h"

namespace zoqtest {

QString NuovaCartella() {
    static std::atomic<int> n{0};
    const QString c = CartellaProva() + QString("cartella%1/").arg(++n);
    QDir().mkpath(c);
    return c;
}

QString ArchivioCon(const QString& nome, const QString& codice) {
    const QString p = NuovaCartella() + nome;
    QFile::copy(CartellaProgramma() + "master.db", p);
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
    db->Execute("UPDATE T_Mov SET sal='*', Ent=0");
    RicostruisciSaldiETotali(*db);
    t.Commit();
    db->Close();
    return p;
}

namespace {

QStringList TotaliESaldi(jet::Database& db) {
    QStringList r;
    auto t = db.OpenRecordset(
        "SELECT RisorsaID, dtA, Giroconto, Ent, Usc FROM T_Totali ORDER BY RisorsaID, dtA, "
        "Giroconto",
        jet::dbOpenSnapshot);
    for (; !t->Eof(); t->MoveNext()) {
        QStringList campi;
        for (int i = 0; i < 5; ++i) campi << QString::number(t->Fields(i).Value().toDouble(), 'f', 6);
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
    if (integrita != "ok") return integrita.split('\n');
    jet::DatabasePtr db = jet::OpenDatabase(percorso, true);
    const QStringList scritti = TotaliESaldi(*db);
    jet::Transazione t(*db);  // rolled back
    RicostruisciSaldiETotali(*db);
    const QStringList ricalcolati = TotaliESaldi(*db);
    QStringList diversi;
    for (const QString& riga : scritti)
        if (!ricalcolati.contains(riga)) diversi << riga;
    for (const QString& riga : ricalcolati)
        if (!scritti.contains(riga)) diversi << "ricalcolato: " + riga;
    return diversi;
}

void AzzeraPagina(const QString& percorso, qint64 pagina, const QString& codice) {
    const qint64 dimensione = ValoreDi(percorso, "PRAGMA page_size", codice).toLongLong();
    QFile f(percorso);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((pagina - 1) * dimensione)) return;
    f.write(QByteArray(qsizetype(dimensione), '\0'));
}

void ListaLiberaFuoriDalFile(const QString& percorso) {
    const qint64 pagine = ValoreDi(percorso, "PRAGMA page_count").toLongLong();
    // Header bytes 32-39: the first trunk page of the list and the pages it holds.
    const quint32 campi[2] = {quint32(pagine + 50), 1};
    QByteArray b;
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

qint64 Inode(const QString& percorso) {
    struct stat st {};
    return ::stat(QFile::encodeName(percorso).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}

QByteArray Contenuto(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool InChiaro(const QString& percorso) {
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
            dati.resize(qsizetype(zip_fread(f, dati.data(), st.size)));
            zip_fclose(f);
        }
        r.push_back({QString::fromUtf8(st.name), dati});
    }
    zip_discard(za);
    return r;
}

QStringList FileDi(const QString& cartella) {
    return QDir(cartella).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void ManArcDiProva(const QString& cartella) {
    TManArcConfig& c = ManArcConfig();
    c = TManArcConfig();
    c.db_Ext = ".zoq";
    c.db_BackupExt = ".zoz";
    c.DirCorrente = cartella;
    c.db_DirArcDefault = cartella;
    c.MostraGestioneArchivi = true;
}

}  // namespace zoqtest
