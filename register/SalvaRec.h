#pragma once
// The register's save: the row being edited written to the archive through
// the transaction store (register/ScritturaMovimenti.h), in one database
// transaction: after an error nothing of it is left in the archive, and the
// row stays in editing.

// Commits the register row RigaInModifica of frmMain.grd to T_Mov.
void SalvaRec();
