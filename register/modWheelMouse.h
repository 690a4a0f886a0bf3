#pragma once
// The mouse wheel of the main window: one wheel event moves the register's
// active row by one row (up when the wheel turns away from the user, down
// when towards), whatever the size of its delta; on the home page it is
// passed on; while an archive is being opened it does nothing.
//
// The hook sees the wheel events of the main window and of every control in
// it. On the register the control under the pointer does not scroll on its
// own (the grid would scroll three rows); an event meant for the window
// itself still reaches the window's own handling.

class frmMain;

// Installs the hook for the window (the window's first activation).
void AgganciaRotella(frmMain* finestra);
// Removes it (the window's unload).
void SganciaRotella();
// What one wheel event of that vertical delta does, by
// DatiArchivio().ModoMain; true when the event was used.
bool ProcRotella(frmMain* finestra, int delta);
