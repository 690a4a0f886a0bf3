#pragma once
// The register's pick lists refilled from the open archive.

// Categories, accounts, payees, descriptions, destinations and payment
// modes, as the archive now holds them.
void RicaricaListe();
