/*
 * Drives the register's own code against an open archive: cells go into frmMain's grid,
 * RigaInModifica names the row, and SalvaRec or CancellaRec does the work. The grid,
 * RigaInModifica, NrRigheMese and the running totals are shared by the whole process, so the
 * constructor and destructor reset them. Mostra loads a month first, and the row methods then rely
 * on its count of rows. Totali, Movimenti and Campo read the tables back with SQL, independently
 * of the grid.
 */
#include "tests/support/registromov.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>

#include "archives/RiorganizzazioneArchivio.h"
#include "platform/grid/F1Book.h"
#include "register/CancellaRec.h"
#include "register/ColonneGriglia.h"
#include "register/RicalcolaTotali.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"

namespace zoqtest {

Registro::Registro(const QString& percorso, bool condiviso) : archivio(percorso, condiviso) {
    CaricaConfigGriglia();
    grd = frmMain::Istanza().grd;
    RigaInModifica = 0;
    NrRigheMese = 0;
    TotaliCorrenti() = TTotaliCorrenti();
    // An archive that already has the category keeps its row; either way its ID is looked up
    // below.
    if (archivio.Valore("SELECT count(*) FROM T_Gruppi WHERE Desc='Varie'").toInt() == 0)
        archivio.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Varie', 2)");
    gruppo_ = archivio.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Varie'").toInt();
}

// Clears the shared row state, so the next test does not start with this one's rows counted or one
// of them marked as being edited.
Registro::~Registro() {
    RigaInModifica = 0;
    NrRigheMese = 0;
    grd->UltimaRiga(0);
}

int Registro::Valuta(const QString& desc, const QString& simbolo, double cambio) {
    archivio.db().Execute("INSERT INTO T_Valute (Desc, Valuta, cambio) VALUES (?,?,?)",
                          {desc, simbolo, cambio});
    return archivio.Valore("SELECT max(ValutaID) FROM T_Valute").toInt();
}

// The opening balance is stored as the current balance too, since a new account has no
// transactions yet.
int Registro::Risorsa(const QString& desc, int valutaID, double saldoIni) {
    archivio.db().Execute(
        "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES (?,10,?,?,?)",
        {desc, valutaID, saldoIni, saldoIni});
    return archivio.Valore("SELECT max(RisorsaID) FROM T_Risorse").toInt();
}

void Registro::Mostra(int mese, int anno, int risorsa) {
    Mostrato().ImpostaMese(short(mese));
    Mostrato().ImpostaAnno(short(anno));
    Mostrato().ImpostaRisorsa(risorsa);
    RigaInModifica = 0;
    grd->UltimaRiga(0);
    short colonne = 0;
    // NrColonne is the last index, not the count, hence the <=. The grid is made as wide as the
    // highest column number in the layout.
    for (int i = 0; i <= NrColonne; ++i) colonne = std::max(colonne, ColonneGriglia[i].Column);
    grd->UltimaColonna(colonne);

    const QDate primo(anno, mese, 1);
    QString sql = "SELECT * FROM Q_Mov WHERE dtA BETWEEN ? AND ?";
    // The last day is the day before the next month's first: for 2/2024 the range is 1 to 29
    // February.
    QVariantList valori{primo, primo.addMonths(1).addDays(-1)};
    if (risorsa != 0) {
        sql += " AND RisorsaID=?";
        valori << risorsa;
    }
    auto rs =
        archivio.db().OpenRecordset(sql + " ORDER BY dtA, MovID", jet::dbOpenSnapshot, valori);
    int riga = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        ++riga;
        for (int i = 0; i <= NrColonne; ++i) {
            const ColonnaGriglia& c = ColonneGriglia[i];
            // A layout column whose field is not in the query is left alone, and so is a Null
            // value.
            if (rs->IndiceCampo(c.Field) < 0) continue;
            const QVariant v = rs->Fields(c.Field).Value();
            if (!v.isValid()) continue;
            if (c.type == "NUM")
                grd->NumeroCella(riga, c.Column, v.toDouble());
            else
                grd->TestoCella(riga, c.Column, v.toString());
        }
    }
    NrRigheMese = short(riga);
    // With 3 transactions the last row becomes 4, and row 4 is the empty line that Nuovo fills.
    grd->UltimaRiga(NrRigheMese + 1);
    RicalcolaTotali();
}

void Registro::Scrivi(int riga, const QVariantMap& celle) {
    for (auto it = celle.begin(); it != celle.end(); ++it) {
        const short c = NumColonna(it.key());
        // Every key must name a column of the loaded layout; the check works only in builds with
        // assertions on.
        Q_ASSERT(c >= 1);
        const QVariant& v = it.value();
        if (!v.isValid())
            grd->TestoCella(riga, c, QString());
        else if (v.typeId() == QMetaType::QString)
            grd->TestoCella(riga, c, v.toString());
        else
            grd->NumeroCella(riga, c, v.toDouble());
    }
}

// The row is fixed before saving: with 3 rows shown it writes row 4 and extends the grid to row 5.
// The cells must be in place and RigaInModifica set before SalvaRec, which is given no arguments.
int Registro::Nuovo(const QVariantMap& celle) {
    const int riga = NrRigheMese + 1;
    grd->UltimaRiga(riga + 1);
    Scrivi(riga, celle);
    RigaInModifica = short(riga);
    SalvaRec();
    return riga;
}

void Registro::Modifica(int riga, const QVariantMap& celle) {
    Scrivi(riga, celle);
    RigaInModifica = short(riga);
    SalvaRec();
}

// Builds the map for Nuovo without touching the grid. An unsettled transaction carries an invalid
// SALDO, which Scrivi turns into an empty cell, while a giroconto of 0 leaves the key out, so that
// cell is not written at all.
QVariantMap Registro::Movimento(int giorno, int risorsa, double ent, double usc, bool saldato,
                                int giroconto) {
    const QString nome =
        archivio.Valore("SELECT Desc FROM T_Risorse WHERE RisorsaID=?", {risorsa}).toString();
    QVariantMap m{{"GIORNO", giorno},
                  {"GRUPPO", QString("Varie")},
                  {"GRUPPOID", gruppo_},
                  {"RISORSA", nome},
                  {"RISORSAID", risorsa},
                  {"ENTRATA", ent},
                  {"USCITA", usc},
                  {"SALDO", saldato ? QString("*") : QVariant()},
                  {"DESCRIZIONE", QString("Movimento")}};
    if (giroconto != 0) m["GIROCONTO"] = giroconto;
    return m;
}

// Draws everything from g and acts through Nuovo, Modifica and CancellaRec, as single edits do.
// The list of accounts must not be empty.
void Registro::OperazioneACaso(QRandomGenerator& g, const QList<int>& risorse) {
    // The upper bound is excluded, so amounts run from 0.01 to 999.99.
    const auto importo = [&] { return g.bounded(1, 100000) / 100.0; };
    const auto rigaACaso = [&] { return 1 + int(g.bounded(quint32(NrRigheMese))); };
    const auto risorsaACaso = [&] { return risorse[int(g.bounded(quint32(risorse.size())))]; };
    // An empty month can only gain a row, as the other choices need one to pick. Otherwise 0 and 1
    // both mean a new row (2 in 7), and 2 to 6 have 1 in 7 each.
    const int scelta = NrRigheMese == 0 ? 0 : int(g.bounded(7));
    if (scelta <= 1) {
        // While one account is shown, two new rows in three go to it; the others draw from the
        // whole list.
        const int risorsa =
            Mostrato().Risorsa() != 0 && g.bounded(3) != 0 ? Mostrato().Risorsa() : risorsaACaso();
        const bool entrata = g.bounded(2) == 0;
        // Days stop at 28 so that they exist in every month.
        Nuovo(Movimento(1 + int(g.bounded(28)), risorsa, entrata ? importo() : 0,
                        entrata ? 0 : importo(), g.bounded(10) < 7,
                        g.bounded(7) == 0 ? 1 + int(g.bounded(5)) : 0));
    } else if (scelta == 2) {
        const int riga = rigaACaso();
        // The side that already holds an amount gets the new one, so income stays income and
        // expense stays expense.
        const bool entrata = grd->NumeroCella(riga, NumColonna("ENTRATA")) != 0;
        Modifica(riga, {{entrata ? "ENTRATA" : "USCITA", importo()}});
    } else if (scelta == 3) {
        const int riga = rigaACaso();
        const bool saldato = grd->TestoCella(riga, NumColonna("SALDO")) == "*";
        Modifica(riga, {{"SALDO", saldato ? QVariant() : QVariant("*")}});
    } else if (scelta == 4) {
        const int riga = rigaACaso();
        const int risorsa = risorsaACaso();
        // The account's name and ID change together; Movimento is called only to look up the name.
        Modifica(riga, {{"RISORSA", Movimento(1, risorsa, 0, 0, false)["RISORSA"]},
                        {"RISORSAID", risorsa}});
    } else if (scelta == 5) {
        grd->RigaAttiva(rigaACaso());
        CancellaRec();
    } else {
        Modifica(rigaACaso(), {{"GIORNO", 1 + int(g.bounded(28))}});
    }
}

QStringList Registro::Totali(bool senzaZeri) {
    QStringList r;
    auto rs = archivio.db().OpenRecordset(
        "SELECT RisorsaID, dtA, Giroconto, Ent, Usc FROM T_Totali ORDER BY RisorsaID, dtA, "
        "Giroconto",
        jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        double e = rs->Fields(3).Value().toDouble(), u = rs->Fields(4).Value().toDouble();
        // A leftover such as -4e-17 would print as -0.000000000 and differ from a true zero;
        // setting it to 0 also lets the exact comparison below work.
        if (std::fabs(e) < 1e-9) e = 0;
        if (std::fabs(u) < 1e-9) u = 0;
        if (senzaZeri && e == 0 && u == 0) continue;
        // Sums compared to nine decimals: rebuilt sums may differ in the last bits.
        r << QString("%1 %2 %3 %4 %5")
                 .arg(rs->Fields(0).Value().toInt())
                 .arg(rs->Fields(1).Value().toDateTime().date().toString("dd/MM/yyyy"))
                 .arg(rs->Fields(2).Value().toBool() ? "G" : "-")
                 .arg(e, 0, 'f', 9)
                 .arg(u, 0, 'f', 9);
    }
    return r;
}

QStringList Registro::Movimenti() {
    QStringList r;
    auto rs =
        archivio.db().OpenRecordset("SELECT * FROM T_Mov ORDER BY MovID", jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList campi;
        // Null and empty text both come out as an empty field, so the two look alike here.
        for (int i = 0; i < rs->FieldCount(); ++i) campi << rs->Fields(i).Value().toString();
        r << campi.join('|');
    }
    return r;
}

double Registro::Campo(const char* campo, int risorsa) {
    // A column name cannot be a bound parameter, so campo goes into the SQL text and must be a
    // column of T_Risorse.
    return archivio
        .Valore(QString("SELECT %1 FROM T_Risorse WHERE RisorsaID=?").arg(campo), {risorsa})
        .toDouble();
}

QPair<double, double> Registro::Totale(int risorsa, const QDate& data, bool giroconto) {
    auto rs = archivio.db().OpenRecordset(
        "SELECT Ent, Usc FROM T_Totali WHERE RisorsaID=? AND dtA=? AND Giroconto=?",
        jet::dbOpenSnapshot, {risorsa, data, giroconto});
    if (rs->Eof()) return {0, 0};
    return {rs->Fields(0).Value().toDouble(), rs->Fields(1).Value().toDouble()};
}

int Registro::NumeroMovimenti() { return archivio.Valore("SELECT count(*) FROM T_Mov").toInt(); }

// Totals and balances are read before the reorganisation and compared after it. Zero rows are left
// out, so one that exists on only one side is no difference. A failed check leaves this method at
// once, but the caller goes on.
void Registro::ComeRiorganizzato(const QList<int>& risorse) {
    const QStringList totali = Totali(true);
    QList<double> saldi;
    for (int id : risorse) saldi << Campo("Saldo", id);
    RiorganizzaArchivio(false);
    QCOMPARE(Totali(true), totali);
    for (int i = 0; i < risorse.size(); ++i)
        QVERIFY2(std::fabs(Campo("Saldo", risorse[i]) - saldi[i]) < 1e-9,
                 qPrintable(QString::number(risorse[i])));
}

}  // namespace zoqtest
