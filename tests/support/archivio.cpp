/*
 * Fills the shared DatiArchivio() on construction and resets it on destruction, so two of these
 * objects must not be alive at once: the second would overwrite the first's database.
 */
#include "tests/support/archivio.h"

#include "startup/modUtilKTV.h"
#include "tests/support/ambiente.h"

namespace zoqtest {

ArchivioAperto::ArchivioAperto(const QString& percorso, bool condiviso)
    : percorso_(percorso.isEmpty() ? CopiaMaster() : percorso) {
    TDatiArchivio& d = DatiArchivio();
    d = TDatiArchivio();
    d.NomeArchivio = percorso_;
    d.DbArchivio = jet::OpenDatabase(percorso_, !condiviso);
    d.VersioneDB = 51;
    ApriTabelleArchivio();
    d.IDValutaPrincipale = ValutaPrincipale();
}

ArchivioAperto::~ArchivioAperto() {
    TDatiArchivio& d = DatiArchivio();
    if (d.DbArchivio) d.DbArchivio->Close();
    // The reset drops DbArchivio, so it has to follow Close().
    d = TDatiArchivio();
}

QVariant ArchivioAperto::Valore(const QString& sql, const QVariantList& valori) {
    auto rs = db().OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    // A query without rows gives an invalid QVariant; otherwise the first row's first column
    // counts.
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

}  // namespace zoqtest
