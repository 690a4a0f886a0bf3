#pragma once
// The tips of the home page, read from their file.

#include <QString>

// The tips database (a plain database file of the program folder): the tip of
// the group before (-1), at (0) or after (+1) the one shown last, with wrap
// at both ends; it becomes the one marked as shown last. "" when the group
// has none; no error ever leaves it, and a file that cannot be written gives
// the tip without moving the mark.
QString LeggiSuggerimento(const QString& file, const QString& gruppo, short direzione);
