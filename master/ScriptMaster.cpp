/*
 * Feeds a folder of SQL scripts into a newly created archive. CreaArchivioLayout50 opens one
 * transaction, passes each file's text to EseguiScript in name order, and commits only after the
 * last file has run.
 */
#include "master/ScriptMaster.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

void EseguiScript(jet::Database& db, const QString& testo) {
    QString istruzione;
    const QStringList righe = testo.split(QLatin1Char('\n'));
    for (const QString& riga : righe) {
        istruzione += riga + QLatin1Char('\n');
        // The test is made at each line end, so a semicolon inside a string, a comment or a
        // trigger body does not cut the statement there.
        if (sqlite3_complete(istruzione.toUtf8().constData())) {
            const QString s = istruzione.trimmed();
            if (!s.isEmpty() && s != QLatin1String(";")) db.Execute(s);
            istruzione.clear();
        }
    }
    // Non-blank text left over, even a closing comment, counts as an incomplete statement.
    if (!istruzione.trimmed().isEmpty())
        throw Errore(jet::err::SintassiSql,
                     QStringLiteral("istruzione incompleta: ") + istruzione.trimmed().left(80));
}

jet::DatabasePtr CreaArchivioLayout50(const QString& cartellaScript, const QString& percorso) {
    jet::DatabasePtr db = jet::CreateDatabase(percorso);
    const QDir cartella(cartellaScript);
    jet::Transazione t(*db);
    for (const QString& nome : cartella.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(cartella.filePath(nome));
        if (!f.open(QIODevice::ReadOnly)) throw Errore(jet::err::FileNonTrovato, f.fileName());
        try {
            EseguiScript(*db, QString::fromUtf8(f.readAll()));
        } catch (const Errore& e) {
            throw Errore(e.Number, nome + QStringLiteral(": ") + e.Description);
        }
    }
    t.Commit();
    return db;
}
