#pragma once
// Fills, at start-up, the window slots (register/Aperture.h) of the imports
// and exports.

void RiempiApertureScambio();
