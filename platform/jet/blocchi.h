#pragma once
// Our advisory locks on archive files, with one open descriptor per file for
// the whole process. Closing any descriptor of a file drops every POSIX lock
// the process holds on it, SQLite's included: so while a connection of ours
// uses a file, its descriptor stays open, and reading the file's first bytes
// goes through it.
//
// The lock is a lock of the open file description (F_OFD_SETLK) on one byte
// past the engine's own lock bytes: it never meets SQLite's locks, it lasts
// as long as the descriptor, and whether someone else holds the file can be
// asked without taking or dropping anything.

#include <QByteArray>
#include <QString>
#include <memory>

namespace jet {

class BloccoFile;
using BloccoPtr = std::shared_ptr<BloccoFile>;

// Shared or exclusive use of the file; 3045 when another user (in this
// process or another) holds it in a way that excludes ours. The lock is on
// the file the path names once it is taken: a file put in the path's place
// meanwhile (a compaction) is locked instead. nullptr when the file cannot
// be opened.
BloccoPtr BloccaFile(const QString& percorso, bool esclusivo);

// Whether this lock is the file's only one: no other connection of this
// process and no other process holds it.
bool BloccoUnico(const BloccoPtr& blocco);

// The first n bytes of the file and its size, without closing a descriptor
// that a connection of ours relies on. False when the file cannot be read.
bool LeggiInizioFile(const QString& percorso, int n, QByteArray* inizio, qint64* dimensione);

// Does someone hold the file exclusively through our lock?
bool BloccatoEsclusivo(const QString& percorso);

}  // namespace jet
