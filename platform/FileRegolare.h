#pragma once
// Files others hand the user (a sheet or an archive to import, a backup to
// restore, the archive of the command line) are refused before they are
// opened when they are no regular file: opening a FIFO waits until some
// writer comes, a device may never end, a folder or a socket is no file to
// read. The check follows links, as opening the path does.

#include <QString>

// The reason in Italian, naming the file and what it is ("... non è un file
// regolare ma una pipe (FIFO): ..."), when percorso is there and is no
// regular file; "" when it is one, or when it cannot be looked at (the
// opening that follows tells why).
QString MotivoNonRegolare(const QString& percorso);

// What lies at percorso when it is no regular file, in Italian with its
// article ("una cartella", "una pipe (FIFO)", "un dispositivo", "un
// socket", and, when links are not followed, "un collegamento simbolico");
// "" for a regular file or nothing there.
QString TipoNonRegolare(const QString& percorso, bool seguiCollegamenti = true);
