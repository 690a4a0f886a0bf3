#pragma once
// The file system that holds a folder, for the limit it sets on the size of
// one file: a FAT disk (what USB sticks and memory cards come formatted
// with) takes no file of 4 GiB or more, whatever room it has. Read from the
// kernel (statfs: its msdos and vfat) or, for a file system in user space
// (FUSE: fusefat and the like), from the mount table (/proc/self/mountinfo).

#include <QString>

// The largest file a FAT disk takes: 4 GiB - 1 byte.
constexpr qint64 kFileMassimoFat = (qint64(1) << 32) - 1;

struct SistemaFile {
    // The file system's name as the user reads it ("FAT"); "" when it sets
    // no limit of its own.
    QString Nome;
    // The largest file it takes; -1 for none known.
    qint64 FileMassimo = -1;
    // Whether it keeps a file's mode (FAT keeps none).
    bool Modi = true;
};

// The file system of the folder (or of the folder of a file that is not
// there yet); no limit when it cannot be told.
SistemaFile SistemaDellaCartella(const QString& cartella);

// Whether an fstype of the mount table ("vfat", "fuse.fusefat") is FAT's.
bool TipoFat(const QString& tipo);
