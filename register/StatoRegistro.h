#pragma once
// The register's shown period and account, and the state of its sheet,
// shared with every window that reads or follows the main window's register.

#include <QtGlobal>

extern short MeseCorrente;      // 1-12
extern short AnnoCorrente;      // the register's years (startup/AnniRegistro.h)
extern qint32 RisorsaCorrente;  // account ID, 0 = all accounts

// Transaction rows in the register sheet; row NrRigheMese + 1 is the
// new-transaction line.
extern short NrRigheMese;
// The sheet row whose edits are not stored yet, 0 = none.
extern short RigaInModifica;
