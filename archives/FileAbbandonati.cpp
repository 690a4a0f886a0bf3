/*
 * Clears folders of abandoned files and tells the user which archives kept their old access code.
 * PulisciCartelle cleans and collects those archives without a window; DiCodiciNonCambiati then
 * shows one notice for each. PulisciAllAvvio chains the two over the folders taken from the
 * settings and the requested archive.
 */
#include "archives/FileAbbandonati.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "archives/modManArc.h"
#include "platform/FileSostitutivo.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Registro.h"
#include "startup/modGenerale.h"

QStringList PulisciCartelle(const QStringList& cartelle) {
    QStringList archivi;
    QSet<QString> viste;
    for (const QString& c : cartelle) {
        if (c.trimmed().isEmpty()) continue;
        const QFileInfo info(c);
        if (!info.isDir()) continue;
        // The canonical path makes a folder reached by two spellings or a symbolic link count
        // once.
        const QString cartella = info.canonicalFilePath();
        if (cartella.isEmpty() || viste.contains(cartella)) continue;
        viste.insert(cartella);
        for (const QString& nome : RimuoviFileAbbandonati(cartella)) {
            // An empty answer means a leftover of another kind, which goes unreported.
            const QString archivio = jet::ArchivioDelCodiceNonCambiato(cartella, nome);
            if (!archivio.isEmpty()) archivi << archivio;
        }
    }
    return archivi;
}

void DiCodiciNonCambiati(const QStringList& archivi) {
    for (const QString& a : archivi)
        Avviso(QStringLiteral("Il codice d'accesso dell'archivio ") + a +
               QStringLiteral(" non è stato cambiato: il programma è stato interrotto mentre lo "
                              "cambiava. L'archivio è rimasto com'era, con il codice d'accesso "
                              "che aveva prima."));
}

void PulisciAllAvvio(const QString& archivioRichiesto) {
    const TManArcConfig& c = ManArcConfig();
    // A path of spaces alone would resolve to the working folder and get it cleaned; the empty
    // string returned instead is skipped by PulisciCartelle.
    const auto cartellaDi = [](const QString& file) {
        return file.trimmed().isEmpty() ? QString() : QFileInfo(file).absolutePath();
    };
    DiCodiciNonCambiati(PulisciCartelle(
        {c.DirCorrente, c.db_DirArcDefault, c.db_DirCopie, win::CartellaTemporanea(),
         cartellaDi(win::HKCU().Percorso()), cartellaDi(archivioRichiesto),
         cartellaDi(c.db_LastArc), cartellaDi(c.db_DefaultArc)}));
}
