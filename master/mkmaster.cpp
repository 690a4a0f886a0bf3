// Builds the empty master archive: the layout scripts, then the program's own
// upgrade to the current schema. Written to a temporary name, then renamed.

#include "master/ScriptMaster.h"
#include "startup/AggiornamentoArchivio.h"
#include "startup/DatiArchivio.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("uso: mkmaster <cartella script> <archivio>\n", stderr);
        return 2;
    }
    const QString cartella = QString::fromLocal8Bit(argv[1]);
    const QString destinazione = QString::fromLocal8Bit(argv[2]);
    const QString temp = destinazione + QStringLiteral(".tmp");
    QFile::remove(temp);
    try {
        jet::DatabasePtr db = CreaArchivioLayout50(cartella, temp);
        AggiornaArchivio51(*db);
        db->Close();
    } catch (const Errore& e) {
        std::fprintf(stderr, "mkmaster: errore %ld: %s\n", e.Number, e.what());
        QFile::remove(temp);
        return 1;
    }
    QFile::remove(destinazione);
    if (!QFile::rename(temp, destinazione)) return 1;
    return 0;
}
