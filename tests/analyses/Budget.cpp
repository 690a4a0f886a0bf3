/*
 * Fills an open test archive with a small, fixed set of accounts, budgets and transactions,
 * through plain SQL on the database of ArchivioAperto. The constructor works from the referenced
 * rows to the referring ones: currency, accounts, categories, then transactions, because each step
 * needs IDs that the database assigned in the one before. Those IDs stay in public fields for the
 * tests and for derived archives. The other helpers insert one record each, Raggruppamento also
 * its detail rows, and most read the new ID back as the table's highest. This holds as long as IDs
 * grow and nothing else inserts in between.
 */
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
    // The database assigns the IDs, so they are looked up by name; the Movimento calls below need
    // them.
    cassa = Valore("SELECT RisorsaID FROM T_Risorse WHERE Desc='Cassa'").toInt();
    dollari = Valore("SELECT RisorsaID FROM T_Risorse WHERE Desc='Dollari'").toInt();
    QString mesi, spese, stipendi;
    // Builds matching column and value lists for the twelve months. Each item starts with a comma
    // because it follows InUso in the column list and -1 in the values: ", budget1, budget2" goes
    // with ", -100, -100".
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

    // Expenses are entered as positive amounts in Usc, while the budget is negative: 150 spent in
    // February stands against -100.
    Movimento(QDate(2024, 2, 10), cassa, spesa, 0, 150);
    // With the 80 EUR of the next row, January's settled income is 2200 against a budget of 2000;
    // the unsettled 500 would make it 2700.
    Movimento(QDate(2024, 1, 27), cassa, stipendio, 2120, 0);
    Movimento(QDate(2024, 1, 31), dollari, stipendio, 100, 0);       // 80 EUR
    Movimento(QDate(2024, 1, 15), cassa, stipendio, 500, 0, false);  // not settled
    Movimento(QDate(2023, 12, 31), cassa, spesa, 0, 999);            // outside the year
    Movimento(QDate(2024, 4, 1), cassa, spesa, 0, 999);              // outside the months
    // A transfer: its legs carry no category.
    d.Execute(
        "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,0,300,'*',1)",
        {QDate(2024, 2, 1), cassa});
    // 375 USD at 0.8 are the 300 EUR taken from the other account, so the two legs cancel out in
    // the main currency.
    d.Execute(
        "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto) VALUES (?,?,375,0,'*',1)",
        {QDate(2024, 2, 1), dollari});
}

// Writes an ordinary transaction, with Giroconto 0. A settled row has "*" in sal, an unsettled one
// Null. The category is stored as given: a 0 does not become Null here, as it does in Scrivi.
void ArchivioBudget::Movimento(const QDate& giorno, qint32 risorsa, qint32 gruppo, double ent,
                               double usc, bool saldato) {
    db().Execute(
        "INSERT INTO T_Mov (dtA, RisorsaID, GruppoID, Ent, Usc, sal, Giroconto) "
        "VALUES (?,?,?,?,?,?,0)",
        {giorno, risorsa, gruppo, ent, usc, saldato ? QVariant("*") : QVariant()});
}

namespace {

// In Riga 0 means "none"; stored as 0 it would be a reference to a row with that ID instead of an
// empty field.
QVariant IdONull(qint32 id) { return id ? QVariant(id) : QVariant(); }
QVariant TestoONull(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

}  // namespace

qint32 ArchivioBudget::Sottogruppo(qint32 gruppo, const QString& nome, bool inUso) {
    db().Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID, InUso) VALUES (?,?,?)",
                 {nome, gruppo, inUso ? -1 : 0});
    return Valore("SELECT max(SottogruppoID) FROM T_Sottogruppi").toInt();
}

qint32 ArchivioBudget::Soggetto(const QString& nome) {
    db().Execute("INSERT INTO T_Soggetti (Desc, InUso) VALUES (?,-1)", {nome});
    return Valore("SELECT max(SoggettoID) FROM T_Soggetti").toInt();
}

qint32 ArchivioBudget::Destinazione(const QString& nome) {
    db().Execute("INSERT INTO T_Destinazioni (Desc, InUso) VALUES (?,-1)", {nome});
    return Valore("SELECT max(DestinazioneID) FROM T_Destinazioni").toInt();
}

qint32 ArchivioBudget::Modalita(qint32 risorsa, const QString& nome) {
    db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES (?,?)", {nome, risorsa});
    return Valore("SELECT max(ModalitaID) FROM T_Modalita").toInt();
}

// Each detail row names either a whole category or a single subcategory and leaves the other
// column unset. The heading is inserted first because the detail rows carry its ID.
qint32 ArchivioBudget::Raggruppamento(const QString& nome, const QList<qint32>& gruppiInteri,
                                      const QList<qint32>& sottogruppi) {
    db().Execute("INSERT INTO T_Raggruppamenti (Desc) VALUES (?)", {nome});
    const qint32 id = Valore("SELECT max(RaggruppamentoID) FROM T_Raggruppamenti").toInt();
    for (qint32 g : gruppiInteri)
        db().Execute(
            "INSERT INTO T_RaggruppamentiRighe (RaggruppamentoID, GruppoID) VALUES (?,?)",
            {id, g});
    for (qint32 s : sottogruppi)
        db().Execute(
            "INSERT INTO T_RaggruppamentiRighe (RaggruppamentoID, SottogruppoID) VALUES (?,?)",
            {id, s});
    return id;
}

// The values must follow the order of the fourteen columns. "check" is quoted because it is an SQL
// keyword. Empty texts become Null like IDs of 0, but giroconto is stored as it is, so 0 stays 0.
qint32 ArchivioBudget::Scrivi(const Riga& r) {
    db().Execute(
        "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Desc, GruppoID, SottogruppoID, "
        "SoggettoID, DestinazioneID, ModalitaID, Rif, \"check\", Giroconto) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {r.giorno, r.risorsa, r.ent, r.usc, r.saldato ? QVariant("*") : QVariant(),
         TestoONull(r.desc), IdONull(r.gruppo), IdONull(r.sottogruppo), IdONull(r.soggetto),
         IdONull(r.destinazione), IdONull(r.modalita), TestoONull(r.rif), TestoONull(r.check),
         r.giroconto});
    return Valore("SELECT max(MovID) FROM T_Mov").toInt();
}

}  // namespace zoqtest
