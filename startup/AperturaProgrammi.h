#pragma once
// Opening documents and addresses with the desktop's programs, and starting
// programs.

#include <QString>

// Opens the file with the program associated with its type; False after
// telling the user why it could not.
bool ApriDocumento(const QString& percorso);
// Opens an http, https, mailto or tel address with the desktop's program;
// other addresses are refused with the connection message.
void ApriURL(const QString& indirizzo);
// Opens an http or https address only (a page that an outside source, a
// server's reply, names); any other is refused with the connection message.
void ApriPaginaWeb(const QString& indirizzo);
// Starts the program with the text as its one argument (no shell); the
// process id, 0 when it could not start.
qint32 EseguiProgramma(const QString& programma, const QString& argomento);
