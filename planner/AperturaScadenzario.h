#pragma once
// Fills, at start-up, the slot (register/Aperture.h) of the due-date planner
// window: "&Scadenzario" reaches it through that slot.

void RiempiApertureScadenzario();
