#pragma once
// A small archive of the earlier product as a Jet 4 file: its tables with the
// fields the conversion reads, a few rows each, and the variations the
// conversion tests need.

#include <QString>
#include <QStringList>

namespace zoqtest {

struct OpzioniKTV {
    short Versione = 45;
    QString Codice;
    bool ConModalita = false;     // with a T_Modalita table of its own
    QStringList Senza;            // tables left out
    QStringList Vuote;            // tables written without rows
    qint64 MovimentiInPiu = 0;    // generated transactions after the fixed ones
};

// Writes the archive at percorso.
void ScriviArchivioKTV(const QString& percorso, const OpzioniKTV& opzioni = {});

}  // namespace zoqtest
