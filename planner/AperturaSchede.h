#pragma once
// Fills, at start-up, the window slot of the free sheets (register/
// Aperture.h), which the menu item "Sc&hede libere" and the toolbar reach.

void RiempiApertureSchede();
