// Is an archive held by another connection? The layer's own lock shows every
// user of ours, shared or exclusive; SQLite's locks show a write in progress
// of another program. The probe opens the file without access code, which
// also rolls back a journal left by a writer that died, when the journal
// belongs to the file as it now is (the layer's VFS judges it, giornale.h):
// a plain archive's needs no code, a coded archive's waits for an opening
// with the code. And what a dead writer left beside an archive: its journal,
// replayed or set aside, a cleared one removed.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "platform/FileRegolare.h"
#include "platform/jet/interno.h"

namespace jet {

namespace {

QString Giornale(const QString& percorso) { return percorso + QStringLiteral("-journal"); }

// The first byte of the journal beside the archive: -1 when there is no
// journal, 0 when it is empty or its header cleared.
int PrimoByte(const QString& giornale) {
    QFile j(giornale);
    if (!j.open(QIODevice::ReadOnly)) return -1;
    const QByteArray b = j.read(1);
    return b.isEmpty() ? 0 : quint8(b.at(0));
}

}  // namespace

bool JournalDaRipristinare(const QString& percorso) { return PrimoByte(Giornale(percorso)) > 0; }

bool GiornaleVuoto(const QString& giornale) { return PrimoByte(giornale) == 0; }

bool WalAccanto(const QString& percorso) {
    const QString nome = percorso + QStringLiteral("-wal");
    const QFileInfo wal(nome);
    return (wal.exists() || wal.isSymLink()) && !WalVuoto(QFile::encodeName(nome).constData());
}

namespace {

// SQLite's probe: a read needs the shared lock (refused while a writer
// commits or an exclusive user holds the file), then the reserved lock
// tells a write in progress. The read is of the header alone: the catalogue
// of a file nobody has checked yet is not parsed.
bool BloccoSqlite(const QByteArray& file, EsitoVfs* esito = nullptr) {
    sqlite3* db = nullptr;
    if (ApriMotore(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, &db) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, 250);
    bool inUso = false;
    const int rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) & 0xff;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        inUso = true;
    } else {
        sqlite3_file* f = nullptr;
        int riservato = 0;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f &&
            f->pMethods && f->pMethods->xCheckReservedLock(f, &riservato) == SQLITE_OK)
            inUso = riservato != 0;
    }
    if (esito) *esito = EsitoDelFile(db);
    sqlite3_close_v2(db);
    return inUso;
}

}  // namespace

EsitoVfs RipristinaJournal(const QString& percorso) {
    EsitoVfs esito;
    BloccoSqlite(QFile::encodeName(QFileInfo(percorso).absoluteFilePath()), &esito);
    return esito;
}

QString RipristinaGiornale(const QString& percorso, const QByteArray& codice, const QString& nome,
                           TrattaIncerto incerto) {
    sqlite3* db = nullptr;
    int rc = ApriMotoreArchivio(&db, QFile::encodeName(percorso),
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, codice, false);
    if (rc == SQLITE_OK) {
        ImpostaAttesa(db);
        AccantonaGiornaliEstranei(db, incerto);
        // The engine's shared lock replays the journal; nothing is parsed.
        rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    const EsitoVfs esito = EsitoDelFile(db);
    sqlite3_close_v2(db);
    const QString giornale = QFile::decodeName(esito.giornale.c_str());
    const QString accantonato = QFile::decodeName(esito.accantonato.c_str());
    // Set aside at the user's word: told by the caller.
    if (esito.giornaleIncerto && !accantonato.isEmpty()) return accantonato;
    if (!accantonato.isEmpty()) throw GiornaleAccantonato(nome, giornale, accantonato);
    if (esito.letturaFallita) SollevaGuasto(GuastoSistema::LetturaFallita, nome);
    if (esito.giornaleIncerto) throw GiornaleIncerto(nome, giornale);
    // Refused for a code the file does not read with: the code is wrong.
    if (!esito.giornale.empty() && !esito.giornaleEstraneo && !codice.isEmpty())
        Solleva(err::CodiceErrato);
    return QString();
}

QString DecidiGiornale(const QString& archivio, const QString& connect, bool applica) {
    const QFileInfo fi(archivio);
    QByteArray codice = CodiceDaConnect(connect).toUtf8();
    struct Cancella {
        QByteArray& b;
        ~Cancella() { CancellaCodice(b); }
    } cancella{codice};
    const BloccoPtr blocco = BloccaFile(fi.absoluteFilePath(), false);
    return RipristinaGiornale(fi.absoluteFilePath(), codice, archivio,
                              applica ? TrattaIncerto::Applica : TrattaIncerto::Accantona);
}

QString NomeAccantonato(const QString& giornale) {
    const QString base = giornale + QStringLiteral(".estraneo");
    for (int n = 1; n < 1000; ++n) {
        const QString nome = n == 1 ? base : base + QString::number(n);
        const QFileInfo fi(nome);
        if (!fi.exists() && !fi.isSymLink()) return nome;
    }
    return base;
}

void VerificaGiornaleFile(const QString& percorso, const QString& nome) {
    const QString giornale = Giornale(percorso);
    const QString cosa = TipoNonRegolare(giornale, false);
    if (!cosa.isEmpty()) throw GiornaleNonFile(nome, nome + QStringLiteral("-journal"), cosa);
}

void TogliGiornaleVuoto(const QString& percorso, const BloccoPtr& blocco) {
    const QString giornale = Giornale(percorso);
    if (!GiornaleVuoto(giornale) || !BloccoUnico(blocco)) return;
    const DescrittoreFile d(percorso);
    if (d.fd() >= 0 && !RiservatoDaAltri(d.fd())) QFile::remove(giornale);
}

bool ArchivioInUso(const QString& nome) {
    const QFileInfo fi(nome);
    if (!fi.isFile()) return false;
    const QString percorso = fi.absoluteFilePath();
    const QByteArray file = QFile::encodeName(percorso);
    if (BloccatoDaQualcuno(percorso)) return true;
    // The pages of a "-wal" beside it are another program's, not yet in the file.
    if (WalAccanto(percorso)) return true;
    if (BloccoSqlite(file)) return true;
    return JournalDaRipristinare(percorso);
}

}  // namespace jet
