// The change of an archive's access code: the archive copied under the new
// code beside itself, then put in its place.

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/FileSostitutivo.h"
#include "platform/jet/interno.h"

namespace jet {

namespace {

// What the name of a change of code's copy says it is.
const QString kCambioCodice = QStringLiteral("codice");

}  // namespace

void Database::NewPassword(const QString& vecchio, const QString& nuovo) {
    conn_->verifica();
    if (conn_->solaLettura) Solleva(err::SolaLettura);
    if (!conn_->esclusivo) Solleva(err::CodiceInCondivisione);
    const QByteArray v = vecchio.toUtf8(), n = nuovo.toUtf8();
    if (conn_->cifrato ? v != conn_->codice : !v.isEmpty()) Solleva(err::CodiceErrato);
    if (conn_->livelloTransazione > 0)
        Solleva(err::ErroreRiservato, QStringLiteral("transazione in corso"));
    // The file at the path must be the one held: another program's file
    // put there (a sync client's rename) is never replaced by a copy of
    // ours, and a file moved away leaves nothing new under its old name.
    conn_->verificaPercorso();
    conn_->liberaIstruzioni();
    if (!conn_->cifrato && n.isEmpty()) return;
    // A copy beside the file, keyed anew, takes its place once complete: a
    // failure (a full disk) leaves the file as it was, with its old code.
    // Never the pages encrypted anew in place, which a failure would leave
    // half under each code.
    // Named as a change of code: one that did not complete is told at the
    // next start (ArchivioDelCodiceNonCambiato).
    const QString temp = FileTemporaneoAccanto(conn_->percorso, kCambioCodice);
    Esporta(*conn_, temp, n);
    // Asked again once the copy is made: the copy takes a while.
    try {
        conn_->verificaPercorso();
    } catch (...) {
        RimuoviNominato(temp);
        throw;
    }
    const QString percorso = conn_->percorso;
    sqlite3_close_v2(conn_->db);
    conn_->db = nullptr;
    bool sostituito = true;
    Errore rifiuto(0, QString());
    try {
        SostituisciConCopia(temp, percorso);
    } catch (const Errore& e) {
        sostituito = false;
        rifiuto = e;
    }
    if (sostituito) {
        conn_->cifrato = !n.isEmpty();
        conn_->codice = n;
        // Our lock follows the new file (the old one is gone, and so are its
        // locks), taken before the engine opens it.
        conn_->blocco = BloccaFile(percorso, true);
    }
    // The same connection again: the new file, or the untouched one with its old code.
    ApriMotore(QFile::encodeName(percorso), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
               &conn_->db);
    if (conn_->cifrato) ImpostaCodice(conn_->db, "main", conn_->codice);
    PreparaConnessione(*conn_);
    const bool tenuto = TieniEsclusivo(*conn_);
    conn_->schemaCambiato();
    if (!sostituito) throw rifiuto;
    if (!tenuto) Solleva(err::FileBloccato, percorso);
    // The file must read under the new code, or nothing may go on.
    if (sqlite3_exec(conn_->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        conn_->errore(sqlite3_extended_errcode(conn_->db), Operazione::Altro);
}

QString ArchivioDelCodiceNonCambiato(const QString& cartella, const QString& nome) {
    static const QRegularExpression forma(QStringLiteral("^\\.(.+)\\.") + kCambioCodice +
                                          QStringLiteral("\\.zoqtmp[0-9a-f]{16}$"));
    const QRegularExpressionMatch m = forma.match(nome);
    if (!m.hasMatch()) return QString();
    return QDir(cartella).absoluteFilePath(m.captured(1));
}

}  // namespace jet
