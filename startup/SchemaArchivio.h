#pragma once
// The definitions an archive of the program may hold, which every opening,
// repair and restore of an archive checks its catalogue against before
// anything else of the file is read.

#include "platform/jet/jet.h"

// Those of the master archive (the program folder's file new archives are
// copied from: its tables, views and indexes, those of the upgrade to 51
// included) and those of the layout before version 51, which that upgrade
// turns into the master's. Read once; error 53 naming the master archive
// when it cannot be read.
const jet::SchemaArchivi& SchemaDelProgramma();
