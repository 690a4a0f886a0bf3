#pragma once
// The user's settings hive of the test process, and large hives built in a
// test.

#include <QByteArray>
#include <QString>

namespace zoqtest {

// $XDG_CONFIG_HOME/Vobra/hkcu.ini of the moment.
QString PercorsoAlveare();

// A hive of at least `byte` bytes: the program's key with `valori` (lines
// "Sezione.chiave=tipo:valore"), then values of other windows in it and
// keys of other programs, as years of use leave them.
QByteArray AlveareGrande(qint64 byte, const QByteArray& valori = {});

// A test's data rows of hive values that no number or yes/no setting reads
// (blank, text, an unknown type tag, beyond 32 bits): column "valore" is
// the text after "=", column "siNo" how a yes/no reads it (any number but
// 0 is yes, so a number beyond 32 bits written as text still is).
void RigheValoriIlleggibili();

// Writes the file whole, making its folder; false when it could not.
bool ScriviFile(const QString& percorso, const QByteArray& dati);

}  // namespace zoqtest
