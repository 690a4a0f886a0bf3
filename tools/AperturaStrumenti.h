#pragma once
// Fills, at start-up, the window slots (register/Aperture.h) of the
// transaction tools of this folder: the Operations menu, the toolbar and the
// register's F2 on a transfer leg reach them through those slots.

void RiempiApertureStrumenti();
