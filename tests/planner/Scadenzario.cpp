/*
 * Fills the register's archive with three accounts and three categories, stores due-date rules in
 * it and reads back what the engine makes of them. A test builds the boxes with Movimento or
 * Giroconto, gets an ID from Salva and hands that ID with the same boxes to Genera. Righe, MovID
 * and Campo then query the tables afresh, so they show what was really written. Salda and
 * TotaliEsatti go through the register's own code, to settle a row and to compare the held totals
 * with rebuilt ones.
 */
#include "tests/planner/Scadenzario.h"

#include "archives/RiorganizzazioneArchivio.h"
#include "planner/Scadenze.h"
#include "register/ScritturaMovimenti.h"
#include "startup/DatiArchivio.h"

#include <QComboBox>
#include <QTest>

#include "startup/Liste.h"

namespace zoqtest {

// QVERIFY2 leaves only this helper: a missing text marks the test as failed, but the caller goes
// on with the old selection. The text must match the entry exactly, leading blanks included.
void Scegli(QComboBox* c, const QString& testo) {
    const int i = c->findText(testo);
    QVERIFY2(i >= 0, qPrintable(testo));
    c->setCurrentIndex(i);
}

// An ID that is not in the list leaves the selection as it was and reports nothing.
void ScegliID(QComboBox* c, qint32 id) {
    for (int i = 0; i < c->count(); ++i)
        if (Lista(c).ItemData(i) == id) c->setCurrentIndex(i);
}

Scadenzario::Scadenzario() {
    banca = r.Risorsa("Banca", 1, 1000);
    cassa = r.Risorsa("Cassa", 1, 50);
    carta = r.Risorsa("Carta", 1, 0);
    // The new ID is found again by description, so a description must not be in T_Gruppi already.
    const auto gruppo = [this](const char* desc, int tpo) {
        r.archivio.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?,?)", {desc, tpo});
        return r.archivio.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc=?", {desc}).toInt();
    };
    entrate = gruppo("Stipendio", 0);
    uscite = gruppo("Casa", 1);
    // Not inserted here: the archive must already hold this category.
    varie = r.archivio.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Varie'").toInt();
}

namespace {

// Per is a position counted from 0, so day 10 is 9. With PerNVolte set the count ends the series:
// 10/01, 10/02, 10/03, 10/04 and 10/05/2024.
void Calendario(ValoriScadenza& v) {
    v.Dal = "10-01-2024";
    v.OgniN = "1";
    v.TpoPer = 2;
    v.Per = 9;  // " 10"
    v.PerN = "5";
    v.PerNVolte = true;
}

}  // namespace

ValoriScadenza Scadenzario::Movimento(int gruppo, const QString& importo, const QString& desc) {
    ValoriScadenza v;
    v.Descrizione = desc;
    v.GruppoID = gruppo;
    v.RisorsaID = banca;
    v.Importo = importo;
    v.Rif = "R1";
    v.Check = "c";
    Calendario(v);
    return v;
}

ValoriScadenza Scadenzario::Giroconto(bool tre, const QString& desc) {
    ValoriScadenza v;
    v.Descrizione = desc;
    v.Giroconto = true;
    GirocontoScadenza& g = v.Trasferimento;
    g.GirRisorsaID = banca;
    g.GirRisorsa1ID = cassa;
    // The withdrawal must equal the sum of the legs: 100 + 30 = 130 with tre, else 100. Leg 2
    // stays unset in both cases.
    g.GirImp = tre ? 130 : 100;
    g.GirImp1 = 100;
    if (tre) {
        g.GirRisorsa3ID = carta;
        g.GirImp3 = 30;
    }
    g.GirRif = "G1";
    Calendario(v);
    return v;
}

int Scadenzario::Salva(const ValoriScadenza& v, int id) {
    jet::Recordset& rs = *DatiArchivio().rsScadenze;
    if (id == 0) {
        rs.AddNew();
    } else {
        // The id must be that of a stored rule, since Edit works on the row Seek has found.
        rs.Seek("=", id);
        rs.Edit();
    }
    ScriviScadenza(rs, v);
    try {
        rs.Update();
    } catch (...) {
        // The recordset is shared, so a refused row (a duplicate description, say) is dropped
        // before the error goes on to the caller.
        rs.CancelUpdate();
        throw;
    }
    // After Update the current row need not be the one just written; the bookmark moves there, so
    // that field 0 is the right ID.
    rs.setBookmark(rs.LastModified());
    return rs.Fields(0).Value().toInt();
}

// Only the ID and the schedule boxes are passed on: the rule must be saved first, and a v with
// other dates generates by those dates.
bool Scadenzario::Genera(int id, const ValoriScadenza& v) {
    return Ricalcola(id, CaselleDi(v), nullptr);
}

QStringList Scadenzario::Righe(int id) {
    QStringList righe;
    auto rs = r.archivio.db().OpenRecordset(
        "SELECT dtA, RisorsaID, Ent, Usc, sal, Giroconto FROM T_Mov WHERE ScadenzaID=? "
        "ORDER BY dtA, MovID",
        jet::dbOpenSnapshot, {id});
    for (; !rs->Eof(); rs->MoveNext()) {
        // Any account other than banca and cassa is shown as carta.
        const QString risorsa = rs->Fields(1).Value().toInt() == banca   ? "banca"
                                : rs->Fields(1).Value().toInt() == cassa ? "cassa"
                                                                         : "carta";
        // A Null sal prints as Null and a text in quotes, so an empty string stays distinct from
        // no value.
        righe << QString("%1 %2 %3 %4 %5 %6")
                     .arg(rs->Fields(0).Value().toDate().toString("dd/MM/yyyy"), risorsa)
                     .arg(rs->Fields(2).Value().toDouble())
                     .arg(rs->Fields(3).Value().toDouble())
                     .arg(rs->Fields(4).Value().isValid() ? "'" + rs->Fields(4).Value().toString() + "'"
                                                          : QString("Null"))
                     .arg(rs->Fields(5).Value().toInt() == 0 ? "0" : "G");
    }
    return righe;
}

// The column name is put into the SQL text, as a parameter cannot stand for a column. A Null field
// or a deleted rule gives an invalid QVariant.
QVariant Scadenzario::Campo(int id, const QString& campo) {
    return r.archivio.Valore(QString("SELECT %1 FROM T_Scadenze WHERE ScadenzaID=?").arg(campo),
                             {id});
}

// Same order as Righe, so one index means the same row in both lists.
QList<int> Scadenzario::MovID(int id) {
    QList<int> ids;
    auto rs = r.archivio.db().OpenRecordset(
        "SELECT MovID FROM T_Mov WHERE ScadenzaID=? ORDER BY dtA, MovID", jet::dbOpenSnapshot, {id});
    for (; !rs->Eof(); rs->MoveNext()) ids << rs->Fields(0).Value().toInt();
    return ids;
}

void Scadenzario::Salda(int movID) {
    ScritturaMovimenti s({.totaliMostrati = false, .limiti = false});
    QVERIFY(s.Modifica(movID, [](jet::Recordset& mov) { mov["sal"] = QString("*"); }));
    s.Commit();
}

void Scadenzario::TotaliEsatti() {
    // Totals and balances are taken before the rebuild, which replaces the held values; taken
    // later, they would be compared with themselves.
    const QStringList totali = r.Totali(true);
    QList<double> saldi;
    for (int id : {banca, cassa, carta}) saldi << r.Campo("Saldo", id);
    RiorganizzaArchivio(false);
    QCOMPARE(r.Totali(true), totali);
    int i = 0;
    for (int id : {banca, cassa, carta}) QCOMPARE(r.Campo("Saldo", id), saldi[i++]);
}

}  // namespace zoqtest
