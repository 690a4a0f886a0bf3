#pragma once
// The day zero of date serials: the archive, the sheets and the number
// formats count days from 30 December 1899, and a Null date reads as it.

#include <QDate>

inline const QDate kGiornoZero(1899, 12, 30);
