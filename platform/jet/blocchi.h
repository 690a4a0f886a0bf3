#pragma once
// Our advisory locks on archive files (flock), with one open descriptor per
// file for the whole process. Closing any descriptor of a file drops every
// POSIX lock the process holds on it, SQLite's included: so while a
// connection of ours uses a file, its descriptor stays open, and reading the
// file's first bytes goes through it.

#include <QByteArray>
#include <QString>
#include <memory>

namespace jet {

class BloccoFile;
using BloccoPtr = std::shared_ptr<BloccoFile>;

// Shared or exclusive use of the file; 3045 when another user (in this
// process or another) holds it in a way that excludes ours. nullptr when the
// file cannot be opened.
BloccoPtr BloccaFile(const QString& percorso, bool esclusivo);

// The first n bytes of the file and its size, without closing a descriptor
// that a connection of ours relies on. False when the file cannot be read.
bool LeggiInizioFile(const QString& percorso, int n, QByteArray* inizio, qint64* dimensione);

// Does someone hold the file exclusively through our lock?
bool BloccatoEsclusivo(const QString& percorso);

}  // namespace jet
