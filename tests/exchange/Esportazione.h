#pragma once
// The surroundings of the export tests: an open master copy with the
// register's column table written by the test, one account and category,
// transactions with the IDs the test gives, a folder of the test's own, and
// readers of what an export wrote.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

#include "tests/support/archivio.h"
#include "tests/support/copione.h"

namespace zoqtest {

// One register column: key, heading, Q_Mov field.
struct ColonnaProva {
    const char* nome;
    const char* intestazione;
    const char* campo;
};

class Esportazione {
public:
    Esportazione();
    ~Esportazione();

    ArchivioAperto archivio;
    QString cartella;  // a new folder of the test folder, with a final "/"
    int risorsa = 0;   // "Cassa"
    int gruppo = 0;    // "Alimentari"

    // The register shows these columns, in this order, and no other.
    void Colonne(std::initializer_list<ColonnaProva> colonne);
    // A transaction; gruppo 0 leaves the category empty, desc Null the
    // description.
    void Mov(int id, const QDate& giorno, int gruppoID, const QVariant& desc, double ent,
             double usc, int giroconto = 0);
    // The common fixture: the columns Data, Gruppo, Descrizione, Entrate and
    // Uscite, and nine transactions of March 2024 (a plain expense, a
    // transfer of one withdrawal 10 and three deposits 11-13, markup in a
    // description, a formula-like text, a Null description, a non-ASCII
    // description holding a TAB and a line break).
    void Esempio();

    // The export with the answers its boxes need queued: the count box and,
    // with apri, the opening.
    bool Esporta(Copione& c, short tipo, const QVariant& dal, const QVariant& al,
                 const QString& file, bool apri = false);
};

QByteArray Contenuto(const QString& percorso);
// The names in a folder, hidden ones too, sorted.
QStringList FileDi(const QString& cartella);

}  // namespace zoqtest
