/*
 * Gives each test an almost empty archive with two currencies, and turns what a grid or chart
 * shows into plain lists that can be compared. A test adds accounts with Risorsa, then
 * transactions with Mov, and calls Riorganizza after the last one, since the inserts do not update
 * any balance. Colonna and SerieGrafico are independent of the archive and read only the control
 * they are given.
 */
#include "tests/analyses/Disponibilita.h"

#include "archives/RiorganizzazioneArchivio.h"
#include "platform/chart/VtChart.h"
#include "platform/grid/F1Book.h"

namespace zoqtest {

ArchivioDisponibilita::ArchivioDisponibilita() {
    db().Execute(
        "INSERT INTO T_Valute (Desc, Valuta, cambio, Principale) VALUES ('Dollaro','USD',0.9,0)");
    usd = Valore("SELECT ValutaID FROM T_Valute WHERE Valuta='USD'").toInt();
    eur = DatiArchivio().IDValutaPrincipale;
}

// The opening balance is also written as the current one, which is right for an account without
// transactions.
qint32 ArchivioDisponibilita::Risorsa(const QString& nome, qint32 valuta, double saldoIni,
                                      bool inUso) {
    db().Execute(
        "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo, InUso) "
        "VALUES (?,0,?,?,?,?)",
        {nome, valuta, saldoIni, saldoIni, inUso ? -1 : 0});
    return Valore("SELECT max(RisorsaID) FROM T_Risorse").toInt();
}

// The sign picks the column: -40 is stored as Ent 0 and Usc 40, and 0 leaves both at 0.
void ArchivioDisponibilita::Mov(const QDate& giorno, qint32 risorsa, double importo, bool saldato,
                                const QVariant& giroconto) {
    db().Execute(
        "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,?,?,?,?)",
        {giorno, risorsa, std::max(importo, 0.0), std::max(-importo, 0.0),
         saldato ? QVariant("*") : QVariant(), giroconto});
}

void ArchivioDisponibilita::Riorganizza() { RiorganizzaArchivio(false); }

QStringList Colonna(F1Book* g, int c, int r1, int r2) {
    QStringList l;
    for (int r = r1; r <= r2; ++r) l << g->TestoCella(r, c);
    return l;
}

QList<QPair<QString, QList<double>>> SerieGrafico(VtChart* g) {
    QList<QPair<QString, QList<double>>> s;
    for (int c = 1; c <= g->NumColonneGrafico(); ++c) {
        // The chart answers for its current column and row, both counted from 1, so they are set
        // before a value or label is read. The chart is left on the last cell visited.
        g->ColonnaGrafico(c);
        QList<double> valori;
        for (int r = 1; r <= g->NumRigheGrafico(); ++r) {
            g->RigaGrafico(r);
            valori << g->DatoGrafico();
        }
        s.append({g->EtichettaColonnaGrafico(), valori});
    }
    return s;
}

}  // namespace zoqtest
