#pragma once
// Categories for the editors' tests: "Stipendio" (income), "Auto" (expense,
// with "Benzina" and "Bollo"), "Trasferimento soci" (both), an account
// "Cassa" for their transactions.

#include "tests/support/archivio.h"

namespace zoqtest {

struct ArchivioGruppi : ArchivioAperto {
    ArchivioGruppi();
    qint32 stipendio = 0, autom = 0, soci = 0, benzina = 0, bollo = 0, cassa = 0;
    qint32 Gruppo(const QString& nome, int tpo);
    qint32 Sottogruppo(qint32 gruppo, const QString& nome);
    void Movimento(qint32 gruppo, double ent, double usc, qint32 sottogruppo = 0);
    int Conta(const QString& tabella);
};

}  // namespace zoqtest
