#pragma once
// Fills, at start-up, the window slots (register/Aperture.h) of the
// availability analyses and of the summaries chart.

void RiempiApertureDisponibilita();
