#pragma once
// Stand-in for the archive manager window while it does not exist: the
// file-open dialog in the current archive folder. "" when cancelled.

#include <QString>

QString ScegliArchivio();
