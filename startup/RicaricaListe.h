#pragma once
// The lists of master data read again after they changed.

// Refills the register's pick lists.
void RicaricaListe();
