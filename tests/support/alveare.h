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

// Writes the file whole, making its folder; false when it could not.
bool ScriviFile(const QString& percorso, const QByteArray& dati);

}  // namespace zoqtest
