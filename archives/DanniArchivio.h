#pragma once
// What the user is told and asked of an archive that is damaged, foreign or
// left with a journal aside.

#include <QString>
#include <QVector>

#include "platform/jet/jet.h"

// What the user is told of an archive that its repair cannot mend, or whose
// lost rows the user chose not to give up (jet::ArchivioIrreparabile): the
// cause in words, and that the archive was left as it was.
QString TestoArchivioIrreparabile(const jet::ArchivioIrreparabile& e);
// What the user is told of a file the program does not open as it is
// (jet::err::ArchivioEstraneo, jet::ArchivioAltrui): the file named, and
// what it is: an archive whose catalogue holds what no archive of the
// program holds (what, up to five rows), or one in the engine's
// write-ahead mode or with UTF-16 texts; nothing of it is opened, repaired
// or restored; and, when its catalogue only holds more than the program's
// own, that "Ottimizza / Ripara" can make it anew from the program's own.
QString TestoArchivioEstraneo(const Errore& e);
// The box of such a file, and of the others an opening tells in words (a
// disk that fails under the archive, a journal of another archive): the
// words, the exclamation, the program's title.
void AvvisoArchivio(const QString& parole);
// Asks whether such an archive (Ricostruibile) is made anew from the
// program's own tables alone, the file kept as it is under the name
// conservato; true for Yes.
bool ConfermaRicostruzione(const jet::ArchivioAltrui& e, const QString& conservato);
// What the user is told of a journal that an opening set aside
// (jet::GiornaleAccantonato): both files named, and that the archive was
// left as it was.
QString TestoGiornaleAccantonato(const jet::GiornaleAccantonato& e);
// Asks whether the journal of an interrupted write whose belonging cannot be
// told (jet::GiornaleIncerto) is applied to the archive: both files named,
// and the name the journal keeps when it is not (giornaleAccantonato). Yes
// applies it; No, Enter and Esc leave both files as they are, the journal
// set aside.
bool ConfermaGiornaleIncerto(const jet::GiornaleIncerto& e, const QString& giornaleAccantonato);
// What the user is told of a journal's name that holds no file
// (jet::GiornaleNonFile): the archive, the name and what lies there.
QString TestoGiornaleNonFile(const jet::GiornaleNonFile& e);
// What the user is told of an archive whose folder lies on a read-only
// disk: the archive and its folder named, and why it is not opened.
QString TestoCartellaSolaLettura(const QString& archivio);
// The same of a backup copy whose archive is such a file: the copy named.
QString TestoCopiaEstranea(const QString& copia);
// Asks whether the repair goes on without the rows it cannot bring back
// (the table in words, how many rows, the transactions' numbers and dates),
// the damaged file kept under the name conservato; true for Yes.
bool ConfermaRighePerdute(const QVector<jet::RighePerdute>& perdite, const QString& conservato);
