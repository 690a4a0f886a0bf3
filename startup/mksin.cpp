// Builds the tips database SIN.SIN from its SQL source: run in one
// transaction into a temporary file, then renamed into place.

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "master/ScriptMaster.h"

// Exit codes: 2 for a wrong number of arguments, 1 when a step that is checked fails, 0 once the
// new file is in place.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("uso: mksin <sorgente .sql> <file SIN.SIN>\n", stderr);
        return 2;
    }
    const QString sorgente = QString::fromLocal8Bit(argv[1]);
    const QString destinazione = QString::fromLocal8Bit(argv[2]);
    const QString temp = destinazione + QStringLiteral(".tmp");
    // Whatever an earlier interrupted run left under the temporary name goes first.
    QFile::remove(temp);
    QFile f(sorgente);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mksin: impossibile leggere %s\n", argv[1]);
        return 1;
    }
    try {
        jet::DatabasePtr db = jet::CreateDatabase(temp);
        {
            // The inner block ends the transaction object's life before the database is closed.
            jet::Transazione t(*db);
            EseguiScript(*db, QString::fromUtf8(f.readAll()));
            t.Commit();
        }
        db->Close();
    } catch (const Errore& e) {
        std::fprintf(stderr, "mksin: errore %ld: %s\n", e.Number, e.what());
        QFile::remove(temp);
        return 1;
    }
    // QFile::rename does not replace an existing file, so the old database has to go first.
    QFile::remove(destinazione);
    if (!QFile::rename(temp, destinazione)) return 1;
    return 0;
}
