#pragma once
// How an opening finds its archive: the one the archive manager's settings
// open by themselves (the last or the default one), the one the user picks
// in the archive manager, or the path given.

enum class ModoApertura : short { Automatica = 0, Gestione = 1, Percorso = 2 };
