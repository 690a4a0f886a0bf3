#pragma once
// Fills the register's slots of the open items of a month, the agenda and
// the monthly notes.
void RiempiApertureAgenda();
