/*
 * Sets up an archive with a fixed clock for tests of the planner windows, and counts the writes to
 * T_Agenda and T_Note. Triggers add 1 to a temporary table for each row inserted, changed or
 * deleted, and Scritture() reads the count. Nota() adds a row and then resets the count, so only
 * later writes show. Stored rows come back as text to compare, and Guasta() makes writes to a
 * table fail.
 */
#include "tests/planner/Agenda.h"

#include "planner/frmStrAgenda.h"
#include "planner/frmStrNote.h"

namespace zoqtest {

Agenda::Agenda() {
    copione.Ora = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
    jet::Database& db = archivio.db();
    // Temporary tables and triggers belong to the connection, so the archive file itself stays
    // free of them.
    db.Execute("CREATE TEMP TABLE scritture (n INTEGER)");
    db.Execute("INSERT INTO scritture VALUES (0)");
    for (const char* t : {"T_Agenda", "T_Note"})
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            db.Execute(QString("CREATE TEMP TRIGGER conta_%1_%2 AFTER %2 ON %1 BEGIN "
                               "UPDATE scritture SET n=n+1; END")
                           .arg(t, op));
}

Agenda::~Agenda() {
    // The windows go before the archive they read.
    if (frmStrAgenda::Caricata()) delete &frmStrAgenda::Istanza();
    if (frmStrNote::Caricata()) delete &frmStrNote::Istanza();
}

void Agenda::Nota(const QDate& d, const QString& testo, bool ricorda) {
    archivio.db().Execute("INSERT INTO T_Agenda (Data, Note, Ricorda) VALUES (?,?,?)",
                          {d, testo, ricorda});
    archivio.db().Execute("UPDATE scritture SET n=0");
}

QStringList Agenda::Note() {
    QStringList r;
    auto rs = archivio.db().OpenRecordset("SELECT * FROM T_Agenda ORDER BY Data",
                                          jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        r << jet::ComeData(rs->Fields("Data").Value()).toDateTime().date().toString("dd/MM/yyyy") +
                 '|' + rs->Fields("Note").Value().toString() + '|' +
                 (rs->Fields("Ricorda").Value().toBool() ? '1' : '0');
    return r;
}

QStringList Agenda::Mensili() {
    QStringList r;
    auto rs =
        archivio.db().OpenRecordset("SELECT * FROM T_Note ORDER BY dtA", jet::dbOpenSnapshot);
    // A null nte gets a text of its own, so it is not taken for an empty note.
    for (; !rs->Eof(); rs->MoveNext())
        r << jet::ComeData(rs->Fields("dtA").Value()).toDateTime().date().toString("dd/MM/yyyy") +
                 '|' + (rs->Fields("nte").Value().isNull() ? QString("<Null>")
                                                            : rs->Fields("nte").Value().toString());
    return r;
}

int Agenda::Scritture() { return archivio.Valore("SELECT n FROM scritture").toInt(); }

void Agenda::Guasta(const QString& tabella) {
    // The names carry the operation but not the table, so this can be called only once per Agenda.
    // The triggers abort before the write, so the count stays as it was.
    for (const char* op : {"INSERT", "UPDATE", "DELETE"})
        archivio.db().Execute(QString("CREATE TEMP TRIGGER guasto_%1 BEFORE %1 ON %2 BEGIN "
                                      "SELECT RAISE(ABORT, 'guasto'); END")
                                  .arg(op, tabella));
}

}  // namespace zoqtest
