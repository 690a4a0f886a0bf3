#pragma once
// The register's column layout: one descriptor per row of the archive table
// T_GRID, in the order the table returns them, and the lookups every
// register routine uses to find a column by its key.

#include <QString>
#include <QVariant>

struct ColonnaGriglia {
    QString name;      // column key ("GIORNO", "RISORSAID", ...)
    QString Caption;   // heading
    QString Field;     // the Q_Mov field that fills it
    QString Desc;      // caption of its sort-menu entry
    QString type;      // "NUM", "TAB" or a plain text cell
    QString LinkID;    // key of the hidden column holding the row's ID
    short Column = 0;  // grid column, 1-based
    bool Enabled = false;
    bool visible = false;
    bool editallowed = false;
    bool obb = false;  // mandatory
    bool userconfig = false;
    bool Showbutton = false;
    double width = 0;
};

constexpr int MaxColonneGriglia = 31;
extern ColonnaGriglia ColonneGriglia[MaxColonneGriglia];
// Index of the last loaded descriptor (-1 before the first load).
extern short NrColonne;
// The highest grid column of a visible descriptor, at least 1; set by
// ApplicaConfigGriglia.
extern short UltimaColonnaVisibile;

// Fills ColonneGriglia from T_GRID of the open archive and sets NrColonne.
// A Null key, field or type, or a 32nd row, is an error (raised), and then
// nothing of the loaded layout changes. Entries above NrColonne keep what
// they held.
void CaricaConfigGriglia();

// The grid column of the descriptor with that key (case ignored, first
// match), -1 when none.
short NumColonna(const QString& chiave);
// The index of that descriptor, -1 when none.
short IndiceColonna(const QString& chiave);
// The index of the first descriptor in that grid column, -1 when none.
short IndiceDaNumColonna(short colonna);
// The key of the descriptor in that grid column; Errore 9 when none.
QString NomeColonna(short colonna);
