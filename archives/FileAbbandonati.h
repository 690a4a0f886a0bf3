#pragma once
// What the program's writers left behind when they were killed, or ended
// while their disk did not answer: a backup's copy of the archive and its
// zip, a compaction's, a repair's or a change of code's copy, an export, a
// restored entry. Every such file is a private file of the program's
// (platform/FileSostitutivo.h) that no writer holds any more; the start, a
// backup and the archive manager remove them from the folders they use,
// never one that a writer of this user or another still holds.

#include <QString>
#include <QStringList>

// Removes them from the folders; returns the archives whose change of access
// code did not complete (the copy under the new code never took the
// archive's place). No window: a backup's thread calls it.
QStringList PulisciCartelle(const QStringList& cartelle);
// Tells, for each of those archives, that its code was not changed.
void DiCodiciNonCambiati(const QStringList& archivi);
// The start's: the archives' and the backups' folders, the temporary folder,
// the settings' folder and the folders of the archive about to be opened.
void PulisciAllAvvio(const QString& archivioRichiesto);
