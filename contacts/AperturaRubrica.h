#pragma once
// Fills, at start-up, the window slot of the address book (register/
// Aperture.h), which the Tools menu and the toolbar reach.

void RiempiApertureRubrica();
