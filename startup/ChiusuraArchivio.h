#pragma once
// Closing the open archive, with its automatic backup copy.

// Closes the open archive: the side windows that are visible, the clean-close
// mark, the database. copiaAutomatica: the caller allows the automatic backup
// copy. No handler of its own: errors reach the caller's.
void ChiusuraArchivio(bool copiaAutomatica);
