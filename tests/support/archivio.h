#pragma once
// An archive of the test folder opened as the program's open archive: the
// database and the 18 table recordsets in DatiArchivio, the main currency
// known. Closed again when the object goes.

#include "startup/DatiArchivio.h"

#include <QString>

namespace zoqtest {

class ArchivioAperto {
public:
    // A fresh copy of the master archive, or the given file; exclusively
    // unless condiviso (as with ManArc.db_Exclusive 0).
    explicit ArchivioAperto(const QString& percorso = QString(), bool condiviso = false);
    ~ArchivioAperto();
    ArchivioAperto(const ArchivioAperto&) = delete;
    ArchivioAperto& operator=(const ArchivioAperto&) = delete;

    jet::Database& db() { return *DatiArchivio().DbArchivio; }
    QString percorso() const { return percorso_; }
    // One value of a query.
    QVariant Valore(const QString& sql, const QVariantList& valori = {});

private:
    QString percorso_;
};

}  // namespace zoqtest
