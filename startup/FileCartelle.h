#pragma once
// Paths, folders and file tests. Paths are POSIX: "/" is the only separator
// ("\" and ":" are ordinary characters of a name) and a path beginning with
// "/" is absolute.

#include <QString>

// Special folders by number: 5 the user's Documents, 26 the per-user data
// folder; with a final "/", "" when unknown.
QString CartellaSpeciale(qint32 numero);
// The file's path in the program's per-user folder (data folder +
// "Vobra/Fintello5/"), creating the folders; the program folder's when that
// cannot be made.
QString CartellaDatiUtente(const QString& nome);
// The program's private temporary folder, with a final "/"; "" when unusable.
QString CartellaTemp();
// An absolute path unchanged, else the path inside the program folder.
QString PercorsoCompleto(const QString& percorso);
// The path with a final "/" ("" gives "/").
QString PercorsoConBarra(const QString& percorso);

// The part after the last "/" (the whole text when there is none).
QString NomeFile(const QString& percorso);
// 1 the file name, 2 the folder with its final "/", 3 the extension with its
// dot, 4 the path without its extension, anything else "".
QString DividiPercorso(const QString& percorso, short parte);
// There are no drives: unita is "" and resto the whole path.
void DividiUnita(const QString& percorso, QString& unita, QString& resto);

// True for a regular file; a name with "*" or "?" is a pattern matched in
// its folder. Folders never count.
bool EsisteFile(const QString& percorso);
// True when both paths reach the same file (same device and inode: another
// path, a hard link, a symbolic link).
bool StessoFile(const QString& a, const QString& b);
