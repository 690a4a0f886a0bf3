// The program zoq5 as its entry point runs it.
#include <sqlite3.h>
#include <sys/prctl.h>

#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "platform/win/FormatiItaliani.h"
#include "platform/win/ModaliInPrimoPiano.h"
#include "platform/win/TastoRipetuto.h"
#include "platform/win/TestoSemplice.h"
#include "platform/win/TraduzioniQt.h"
#include "startup/Allocatore.h"
#include "startup/FuocoVisibile.h"
#include "startup/PosizionamentoFinestre.h"
#include "startup/TastoInvio.h"
#include "startup/modMain.h"

int modMain::Programma(int argc, char** argv) {
    // No core dump of this process, and no other process of the user's
    // reading its memory: it holds access codes and decrypted rows.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    ImpostaAllocatore();
    // The archive engine must be the SQLite the program was built with, or
    // a later one.
    if (sqlite3_libversion_number() < SQLITE_VERSION_NUMBER) {
        std::fprintf(stderr,
                     "zoq5: il motore degli archivi (SQLite %s) è più vecchio di quello con cui "
                     "il programma è stato fatto (SQLite %s): il programma non si avvia.\n",
                     sqlite3_libversion(), SQLITE_VERSION);
        return 2;
    }
    // The arguments as given, before the toolkit takes its own options out.
    QStringList argomenti;
    for (int i = 0; i < argc; ++i) argomenti << QString::fromLocal8Bit(argv[i]);
    QApplication app(argc, argv);
    win::CaricaTraduzioniQt();  // Qt's own dialogs in Italian, whatever the system's language
    AttivaPosizionamentoFinestre();
    win::AttivaModaliInPrimoPiano();  // no box under a window that stays on top
    AttivaTastoInvio();
    AttivaFuocoVisibile();
    win::AttivaTastoRipetuto();
    win::AttivaTestoSemplice();  // outside text never read as markup
    win::ImpostaFormatiItaliani();  // Italian dates and numbers, whatever the system's locale
    if (!modMain::main(argomenti)) return 0;
    return app.exec();
}
