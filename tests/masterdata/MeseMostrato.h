#pragma once
// The register's month shown in frmMain's grid, with the archive's column
// layout, as the editors' refresh on leaving finds it.

#include <QString>

class F1Book;

namespace zoqtest {

void MostraMese(int mese, int anno, int risorsa);
// The text of the shown month's row under the column key.
QString CellaMese(int riga, const char* chiave);

}  // namespace zoqtest
