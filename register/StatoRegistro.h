#pragma once
// The register's shown period and account, shared with every window that
// reads or follows the main window's register.

#include <QtGlobal>

extern short MeseCorrente;      // 1-12
extern short AnnoCorrente;      // 1980-2030
extern qint32 RisorsaCorrente;  // account ID, 0 = all accounts
