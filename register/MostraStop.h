#pragma once
// The stop bubble over the register's active cell.

#include <QString>

// Shows the stop bubble over the register's active cell for about three
// seconds, or hides it. Errors are ignored.
void MostraStop(bool mostra, const QString& testo);
