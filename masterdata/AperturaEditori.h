#pragma once
// Fills, at start-up, the window slots (register/Aperture.h) of the
// master-data editors of this folder: the Tables menu and the pick list's
// editor button reach them through those slots.

void RiempiApertureTabelle();
