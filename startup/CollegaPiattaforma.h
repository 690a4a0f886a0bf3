#pragma once
// What platform/ takes from the program: platform/ knows nothing above it,
// so the program's own rules reach it here, once, at start (and in the
// tests' start).

// The settings files' warnings through the program's warning box, the help
// viewer's web and mail links through the program's opener of addresses,
// the grid's two-digit years as the register reads them.
void CollegaPiattaforma();
