// Entry point of zoq5: the whole program, with the wiring of the layers it
// starts with. The one file that sees every layer: it is zoq5's own,
// outside the library the tests link.
#include "register/CollegaLivelli.h"
#include "startup/Programma.h"

int main(int argc, char** argv) { return modMain::Programma(argc, argv, CollegaLivelli); }
