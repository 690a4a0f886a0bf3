#pragma once
// Fills, at start-up, the window slots (register/Aperture.h) of the
// categories, budgets and groupings editors and of the category list.

void RiempiApertureGruppi();
