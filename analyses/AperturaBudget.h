#pragma once
// Fills, at start-up, the window slots (register/Aperture.h) of the budget
// table and the budget variance.

void RiempiApertureBudget();
