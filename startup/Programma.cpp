// The program zoq5 as its entry point runs it, and the start it shares
// with the tests and the benchmarks.
#include "startup/Programma.h"

#include <sqlite3.h>
#include <sys/prctl.h>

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

std::unique_ptr<QApplication> AvviaApplicazione(int& argc, char** argv, CollegamentoLivelli collega,
                                                const OpzioniAvvio& opzioni) {
    // The layers first: whatever comes next may reach an upper layer
    // through the slots the wiring fills.
    collega();
    // Before the application object and its threads: a thread takes its
    // heap arena at its first allocation, and the paint pool's stacks must
    // be set before its first paint.
    ImpostaAllocatore();
    auto app = std::make_unique<QApplication>(argc, argv);
    // Right after the application object, which set the C library's locale
    // from the environment: Italian dates and numbers from the first text.
    win::ImpostaFormatiItaliani();
    if (opzioni.TraduzioniQt) win::CaricaTraduzioniQt();
    // The application's event filters; the last installed is asked first.
    // Placement and the modal boxes' place see every window that shows;
    // then Enter, the focus's frame (with the style that draws it), the held
    // key, the last of the key filters so that a repeat is dropped before
    // Enter's filter presses anything; last, plain text for labels.
    AttivaPosizionamentoFinestre();
    win::AttivaModaliInPrimoPiano();
    AttivaTastoInvio();
    AttivaFuocoVisibile();
    win::AttivaTastoRipetuto();
    win::AttivaTestoSemplice();
    return app;
}

int modMain::Programma(int argc, char** argv, CollegamentoLivelli collega) {
    // No core dump of this process, and no other process of the user's
    // reading its memory: it holds access codes and decrypted rows.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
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
    const std::unique_ptr<QApplication> app = AvviaApplicazione(argc, argv, collega);
    if (!modMain::main(argomenti)) return 0;
    return app->exec();
}
