#pragma once
// The months' names in a list.

#include "startup/Liste.h"

void CaricaMesi(Lista l);  // "Gennaio" to "Dicembre", appended
