#pragma once
// Closing the open archive, with its automatic backup copy.

// Closes the open archive: the side windows that are visible, the clean-close
// mark, the database. copiaAutomatica: the caller allows the automatic backup
// copy. An archive whose path no longer names its file (another program
// moved it away or put another file there) gets neither the mark nor the
// copy, and the user is told so once. No handler of its own: errors reach
// the caller's.
void ChiusuraArchivio(bool copiaAutomatica);
