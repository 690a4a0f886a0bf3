#pragma once
// The default lists of categories of each kind of use.

#include <span>

#include "masterdata/CreaGruppi.h"

// The household list (use "F" or "P").
std::span<const CategoriaPredefinita> ListaFamiglia();
// The business list every sector starts with (use "A").
std::span<const CategoriaPredefinita> ListaAttivita();
// The list of a business sector, 0 "Industria / Artigianato" to 6 "Altro";
// empty outside them.
std::span<const CategoriaPredefinita> ListaSettore(int settore);
