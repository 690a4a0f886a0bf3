#pragma once
// Fills, at start-up, the window slots (register/Aperture.h) of the analyses:
// the budget table and the budget variance, and the filtered transaction list.

void RiempiApertureBudget();
void RiempiApertureElencoMov();
