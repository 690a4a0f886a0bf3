#pragma once
// The agenda's and the notes' tests: an open master copy, the script of the
// seam (the clock at 14/12/2026), agenda and note rows written straight into
// the archive and read back, and a counter of the writes to those tables.

#include <QDate>
#include <QStringList>

#include "tests/support/archivio.h"
#include "tests/support/copione.h"

namespace zoqtest {

class Agenda {
public:
    Agenda();
    ~Agenda();

    ArchivioAperto archivio;
    Copione copione;

    void Nota(const QDate& d, const QString& testo, bool ricorda = false);
    // T_Agenda as "dd/mm/yyyy|note|R" (R "1" for a reminder, else "0") in day order.
    QStringList Note();
    // T_Note as "dd/mm/yyyy|note" in month order.
    QStringList Mensili();
    // Rows written (added, changed, deleted) in T_Agenda and T_Note since
    // the fixture was made.
    int Scritture();
    // Every later add or change of a row of the table fails.
    void Guasta(const QString& tabella);
};

}  // namespace zoqtest
