#pragma once
// What the lower layers take from the upper ones, set once before the start:
// platform/'s from the program (CollegaPiattaforma), and what the start-up
// sequence and the archive's opening ask of the main window
// (startup/FinestraPrincipale.h). The entry point of zoq5 calls it first,
// and so do the tests' and benchmarks' starts.

void CollegaLivelli();
