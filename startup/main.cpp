// Entry point of zoq5: the start-up sequence, then the main window's events.
#include "startup/modMain.h"

int main(int argc, char** argv) { return modMain::Programma(argc, argv); }
