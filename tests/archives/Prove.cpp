#include "tests/archives/Prove.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <atomic>

#include "archives/modManArc.h"
#include "platform/jet/jet.h"
#include "tests/support/ambiente.h"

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
