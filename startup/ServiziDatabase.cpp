#include "startup/ServiziDatabase.h"

bool RicreaQueryDef(const QString& nome, const QString& sql, jet::Database& db) {
    if (db.EsisteQuery(nome)) db.DeleteQueryDef(nome);
    try {
        db.CreateQueryDef(nome, sql);
        return true;
    } catch (...) {
        return false;
    }
}

void SvuotaTabella(jet::Database& db, const QString& tabella) {
    // A table name is a program constant; one that could close the brackets
    // is not a table of ours.
    if (tabella.isEmpty() || tabella.contains(']')) return;
    db.Execute(QStringLiteral("DELETE FROM [") + tabella + ']');
}

void MuoviPrimo(const jet::RecordsetPtr& rs) {
    if (rs) rs->MoveFirst();
}
