#pragma once
// Fills, at start-up, the slots (register/Aperture.h) of the guided mode,
// the update and the video lessons.

void RiempiApertureGuida();
