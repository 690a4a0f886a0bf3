#pragma once
// The name of a new archive: asked of the user and checked.

#include <QString>

// Whether a name (without its extension) may name an archive file: not
// blank, only letters (accented ones too), digits and the signs "()-_+ []".
bool NomeArchivioValido(const QString& nome);
// Asks the file name of a new archive in the folder: the name with the
// extension, "" when the user gave up; the name must be NomeArchivioValido.
QString ChiediNomeArchivio(const QString& cartella, const QString& etichetta,
                           const QString& proposta, const QString& estensione);
