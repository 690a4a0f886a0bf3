#pragma once
// The register's deletion of a transaction and of its row, through the
// transaction store (register/ScritturaMovimenti.h) in one database
// transaction.

// Deletes the transaction of the grid's active row and removes the row.
void CancellaRec();
// Removes the register row of a deleted transaction: the rows below move up.
void RimuoviRigaMese(int riga);
