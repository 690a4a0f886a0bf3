#pragma once
// Enter in every window of the program, as on every desktop: on a focused
// push button (or picture button) it presses that button (not one that stays
// down, an option or a switch, which Space sets, nor a focus holder that takes
// no focus from the user); on any other
// control that has no use for it, it presses the window's default button.
// Dialogs press their default by themselves; the other windows get it here.
// No button takes Enter just because it once had the focus (the toolkit's
// "auto default" would keep the last one that had it as the default), so a
// window's default button is only the one its code set. Only a new press
// of Enter comes here: its repeats, while it is held, press nothing
// (platform/win/TastoRipetuto.h).

// Once, after the application object exists.
void AttivaTastoInvio();
