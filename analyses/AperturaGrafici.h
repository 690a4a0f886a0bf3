#pragma once
// Fills, at start-up, the window slot (register/Aperture.h) of the chart
// window.

void RiempiApertureGrafici();
