/*
 * Decides when two names count as the same, in memory for two strings and in a table for a name
 * about to be stored. The table search gives the rowid of the first match, and the check built on
 * it turns a match into a duplicate error.
 */
#include "startup/NomiUguali.h"

#include "platform/jet/jet.h"
#include "startup/DatiArchivio.h"

// Composed first, so that "è" as one character equals "e" followed by a combining accent.
bool StessoNome(const QString& a, const QString& b) {
    return a.normalized(QString::NormalizationForm_C)
               .compare(b.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive) == 0;
}

qint32 IDStessoNome(const CampoNome& dove, const QString& nome, qint32 escluso) {
    jet::Database& db = *DatiArchivio().DbArchivio;
    QString condizione;
    // The values follow the order of the question marks: name, excluded row, then the parent if
    // there is one.
    QVariantList valori{nome, escluso};
    if (!dove.campoPadre.isEmpty()) {
        condizione = QStringLiteral(" AND \"%1\"=?").arg(dove.campoPadre);
        valori << dove.padre;
    }
    const auto cerca = [&](const QString& collazione) -> qint32 {
        const jet::RecordsetPtr rs = db.OpenRecordset(
            QStringLiteral("SELECT rowid FROM %1 WHERE \"%2\"=?%3 AND rowid<>?%4 ORDER BY rowid "
                           "LIMIT 1")
                .arg(dove.tabella, dove.campo, collazione, condizione),
            jet::dbOpenSnapshot, valori);
        const qint32 id = rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
        rs->Close();
        return id;
    };
    // The index's match is the same name too; the folding reads every row.
    const qint32 id = cerca(QString());
    return id != 0 ? id : cerca(QStringLiteral(" COLLATE NOMI"));
}

void ControllaNomeLibero(const CampoNome& dove, const QString& nome, qint32 escluso) {
    // Passing the row's own rowid as escluso lets it keep its name.
    if (IDStessoNome(dove, nome, escluso) != 0)
        jet::Solleva(jet::err::Duplicato, dove.tabella + QLatin1Char('.') + dove.campo);
}
