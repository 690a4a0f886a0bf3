#pragma once
// Small helpers of the archive tests: archives in folders of their own,
// reading CFG rows, file identity and contents, really read-only files.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

#include "tests/support/solalettura.h"

namespace zoqtest {

// A copy of the master archive named `nome` in a new folder of the test
// folder; returns its path.
QString ArchivioCon(const QString& nome = QStringLiteral("Casa.zoq"), const QString& codice = {});
// A new empty folder of the test folder, with a final "/".
QString NuovaCartella();
// One value of a closed archive (opened, read, closed again).
QVariant ValoreDi(const QString& percorso, const QString& sql, const QString& codice = {});
QVariant CfgDi(const QString& percorso, const QString& dsc, const char* campo = "nVal",
               const QString& codice = {});
// Runs SQL on a closed archive.
void EseguiSu(const QString& percorso, const QString& sql, const QString& codice = {});
qint64 Inode(const QString& percorso);
QByteArray Contenuto(const QString& percorso);
bool InChiaro(const QString& percorso);
// The entries of a zip file, in order: name and content.
QList<std::pair<QString, QByteArray>> VociZip(const QString& percorso);
// The files of a folder, hidden ones too, sorted by name.
QStringList FileDi(const QString& cartella);

// An archive of 2000 transactions of one account, coded when codice is
// given.
QString ArchivioPieno(const QString& codice = {});
// Damage done to a closed archive's file as a failing disk does it: page n
// (from 1) overwritten with zeros; the free-page list made to start past
// the end of the file (a plain archive: a coded one's header is written
// by the engine alone).
void AzzeraPagina(const QString& percorso, qint64 pagina, const QString& codice = {});
void ListaLiberaFuoriDalFile(const QString& percorso);
// The first page of a table or index, from the archive's catalogue.
qint64 PaginaRadice(const QString& percorso, const QString& nome, const QString& codice = {});

// ManArcConfig as a test starts it: extension ".zoq", the manager shown,
// the folder of the archive current, no compaction by count.
void ManArcDiProva(const QString& cartella);


}  // namespace zoqtest
