#pragma once
// Folders the program finds on the system.

#include <QString>

namespace win {

// The program folder (where zoq5, zoq.ini and hklm.ini lie), without a final
// "/". Tests set it to the build's program folder.
QString CartellaProgramma();
void ImpostaCartellaProgramma(const QString& cartella);  // "" goes back to the executable's

// Special folders by their numbers: 5 the user's Documents, 26 the generic
// per-user data folder; with a final "/", "" for an unknown number.
QString CartellaDiSistema(int numero);

// The program's private temporary folder, with a final "/": $XDG_RUNTIME_DIR/
// zoq5, else <temp>/zoq5-<uid>, created with mode 0700. When that one is a
// symbolic link, not a folder, or not the user's own (another user made it
// first in a shared folder), <cache>/zoq5-temp ($XDG_CACHE_HOME, else
// ~/.cache) in its place. "" when neither can be made.
QString CartellaTemporanea();

// Makes the folder (one level) for its owner alone (0700, whatever the
// umask lets through): others may not even list the names in it. True when
// it was made.
bool NuovaCartellaPrivata(const QString& percorso);

// The mode a new file of the user gets (0666 without the umask's bits).
unsigned ModoFileNuovo();

// True when an office program keeps a file open: its lock file
// ".~lock.<name>#" lies beside it.
bool BloccatoDaProgrammaUfficio(const QString& percorso);

}  // namespace win
