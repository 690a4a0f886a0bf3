#include "tests/analyses/Budget.h"

#include <QDate>

namespace zoqtest {

ArchivioBudget::ArchivioBudget() {
    jet::Database& d = db();
    d.Execute(
        "INSERT INTO T_Valute (Desc, Valuta, cambio, Principale) VALUES ('Dollaro','USD',0.8,0)");
    const QVariant usd = Valore("SELECT ValutaID FROM T_Valute WHERE Valuta='USD'");
    d.Execute(
        "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES ('Cassa',0,?,0,0)",
        {DatiArchivio().IDValutaPrincipale});
    d.Execute(
        "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES ('Dollari',10,?,0,0)",
        {usd});
    cassa = Valore("SELECT RisorsaID FROM T_Risorse WHERE Desc='Cassa'").toInt();
    dollari = Valore("SELECT RisorsaID FROM T_Risorse WHERE Desc='Dollari'").toInt();
    QString mesi, spese, stipendi;
    for (int m = 1; m <= 12; ++m) {
        mesi += QString(", budget%1").arg(m);
        spese += ", -100";
        stipendi += ", 2000";
    }
    d.Execute("INSERT INTO T_Gruppi (Desc, tpo, InUso" + mesi + ") VALUES ('Stipendio', 0, -1" +
              stipendi + ")");
    d.Execute("INSERT INTO T_Gruppi (Desc, tpo, InUso" + mesi + ") VALUES ('Spesa', 1, -1" + spese +
              ")");
    // No budget: left out when only budgeted categories count.
    d.Execute("INSERT INTO T_Gruppi (Desc, tpo, InUso) VALUES ('Varie', 2, -1)");
    spesa = Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Spesa'").toInt();
    stipendio = Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Stipendio'").toInt();

    Movimento(QDate(2024, 2, 10), cassa, spesa, 0, 150);
    Movimento(QDate(2024, 1, 27), cassa, stipendio, 2120, 0);
    Movimento(QDate(2024, 1, 31), dollari, stipendio, 100, 0);       // 80 EUR
    Movimento(QDate(2024, 1, 15), cassa, stipendio, 500, 0, false);  // not settled
    Movimento(QDate(2023, 12, 31), cassa, spesa, 0, 999);            // outside the year
    Movimento(QDate(2024, 4, 1), cassa, spesa, 0, 999);              // outside the months
    // A transfer: its legs carry no category.
    d.Execute(
        "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,0,300,'*',1)",
        {QDate(2024, 2, 1), cassa});
    d.Execute(
        "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,375,0,'*',1)",
        {QDate(2024, 2, 1), dollari});
}

void ArchivioBudget::Movimento(const QDate& giorno, qint32 risorsa, qint32 gruppo, double ent,
                               double usc, bool saldato) {
    db().Execute(
        "INSERT INTO T_Mov (dtA, RisorsaID, GruppoID, Ent, Usc, sal, Giroconto) "
        "VALUES (?,?,?,?,?,?,0)",
        {giorno, risorsa, gruppo, ent, usc, saldato ? QVariant("*") : QVariant()});
}

}  // namespace zoqtest
