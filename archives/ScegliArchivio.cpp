/*
 * Fills the file-open dialog from ManArcConfig, so InizializzaManArc must run first to set the
 * folder and the extension.
 */
#include "archives/ScegliArchivio.h"

#include "archives/modManArc.h"
#include "platform/win/Interfaccia.h"

QString ScegliArchivio() {
    const TManArcConfig& c = ManArcConfig();
    win::DialogoFile d;
    d.Titolo = QStringLiteral("Apri archivio");
    d.Cartella = c.DirCorrente;
    d.Filtri = QStringLiteral("Archivi Vobra Fintello|*") + c.db_Ext;
    return win::Interfaccia::Corrente().ApriFile(d);
}
