// Entry point of zoq5: the layers wired, the start-up sequence, then the
// main window's events. The one file that sees every layer: it is zoq5's
// own, outside the library the tests link.
#include "register/CollegaLivelli.h"
#include "startup/modMain.h"

int main(int argc, char** argv) {
    CollegaLivelli();
    return modMain::Programma(argc, argv);
}
