#pragma once
// The slots of register/Aperture.h filled with the subsystems' windows.

// Fills the slots of every window the program has, at start-up before the main
// window is loaded. Each subsystem adds the call that fills its own slots.
void RiempiAperture();
