#pragma once
// The calculator's folders that only the user may enter: the single
// instance's socket folder and the settings folder.

#include <QString>

// The folder at `percorso` is a real folder of the user's own with mode 0700:
// made so when missing (mkdir 0700, then lstat); one of the user's own that
// others may enter is narrowed through the folder itself, opened without
// following a link, never by its path. False, and nothing changed, when the
// path is a link, no folder or someone else's (another user may have made it
// first in a shared folder, or pointed it at one of the user's own files).
bool Cartella_Privata(const QString& percorso);
