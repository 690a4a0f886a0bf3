/*
 * Test rows are written behind the program's back, so the grid knows nothing of what Mov and Righe
 * insert until Vedi sets the period and account and has frmMain load them. The readers then take
 * cells and styles from the grid as that load left it.
 */
#include "tests/support/mese.h"

#include "platform/grid/F1Book.h"
#include "register/ColonneGriglia.h"
#include "register/ConfigGriglia.h"
#include "register/GrigliaMese.h"
#include "register/StatoRegistro.h"
#include "register/StiliRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"

namespace zoqtest {

Mese::Mese() {
    // ColonnaOrdine lives outside this object, so it is zeroed here, before the layout is applied,
    // and again in the destructor: a sort chosen by one test does not reach the next.
    DatiArchivio().ColonnaOrdine = 0;
    ApplicaConfigGriglia();
    PulisciFoglio();
}

Mese::~Mese() { DatiArchivio().ColonnaOrdine = 0; }

int Mese::Mov(int risorsa, const QDate& giorno, double ent, double usc, bool saldato, int giroconto,
              const QString& desc, int gruppo) {
    // An unsettled row, an empty description and group 0 go in as NULL.
    archivio.db().Execute(
        "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto, Desc, GruppoID) "
        "VALUES (?,?,?,?,?,?,?,?)",
        {giorno, risorsa, ent, usc, saldato ? QVariant("*") : QVariant(), giroconto,
         desc.isEmpty() ? QVariant() : QVariant(desc), gruppo == 0 ? QVariant() : gruppo});
    return archivio.Valore("SELECT max(MovID) FROM T_Mov").toInt();
}

void Mese::Righe(int risorsa, const QDate& giorno, int n) {
    // With n = 3 the recursion yields 1, 2 and 3, which become the income amounts.
    archivio.db().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) "
        "SELECT ?, ?, i, 0, '*', 0 FROM n",
        {n, giorno, risorsa});
}

void Mese::Vedi(int mese, int anno, int risorsa) {
    Mostrato().ImpostaMese(short(mese));
    Mostrato().ImpostaAnno(short(anno));
    Mostrato().ImpostaRisorsa(risorsa);
    frmMain::Istanza().FiltraLettura();
}

QString Mese::Testo(int riga, const char* chiave) const {
    return grd->TestoCella(riga, NumColonna(chiave));
}

double Mese::Numero(int riga, const char* chiave) const {
    return grd->NumeroCella(riga, NumColonna(chiave));
}

const grid::Formato& Mese::Stile(int riga, const char* chiave) const {
    return grd->Foglio().formatoCella(riga, NumColonna(chiave));
}

QList<int> Mese::IDs() const {
    QList<int> r;
    for (int i = 1; i <= NrRigheMese; ++i) r << int(Numero(i, "ID"));
    return r;
}

}  // namespace zoqtest
