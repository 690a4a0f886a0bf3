/*
 * Fills a newly opened archive with one account, three categories and two sub-categories, and
 * keeps their IDs in fields for the tests. The constructor stores the account first, because
 * Movimento books its transactions on cassa. Each insert is followed by a max(ID) query, which
 * gives the new row's ID as long as IDs grow.
 */
#include "tests/masterdata/Gruppi.h"

#include <QDate>

namespace zoqtest {

ArchivioGruppi::ArchivioGruppi() {
    db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Cassa', 0, 1)");
    cassa = Valore("SELECT max(RisorsaID) FROM T_Risorse").toInt();
    stipendio = Gruppo("Stipendio", 0);
    autom = Gruppo("Auto", 1);
    soci = Gruppo("Trasferimento soci", 2);
    benzina = Sottogruppo(autom, "Benzina");
    bollo = Sottogruppo(autom, "Bollo");
}

qint32 ArchivioGruppi::Gruppo(const QString& nome, int tpo) {
    db().Execute("INSERT INTO T_Gruppi (Desc, tpo, InUso) VALUES (?, ?, -1)", {nome, tpo});
    return Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
}

qint32 ArchivioGruppi::Sottogruppo(qint32 gruppo, const QString& nome) {
    db().Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES (?, ?)", {nome, gruppo});
    return Valore("SELECT max(SottogruppoID) FROM T_Sottogruppi").toInt();
}

// A sottogruppo of 0 means none and is stored as NULL, not as an ID of 0.
void ArchivioGruppi::Movimento(qint32 gruppo, double ent, double usc, qint32 sottogruppo) {
    db().Execute(
        "INSERT INTO T_Mov (dtA, RisorsaID, GruppoID, SottogruppoID, Ent, Usc, sal, Giroconto) "
        "VALUES (?,?,?,?,?,?,'*',0)",
        {QDate(2005, 3, 1), cassa, gruppo, sottogruppo ? QVariant(sottogruppo) : QVariant(), ent,
         usc});
}

int ArchivioGruppi::Conta(const QString& tabella) {
    return Valore("SELECT count(*) FROM " + tabella).toInt();
}

}  // namespace zoqtest
