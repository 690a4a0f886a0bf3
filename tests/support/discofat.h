#pragma once
// A FAT disk as USB sticks come formatted: an image file of the test folder
// made by mkfs.vfat and mounted in user space by fusefat (the kernel's vfat
// needs a module that machines like CI's may lack; /dev/fuse is enough),
// unmounted when the object goes. Where something it needs is missing
// (/dev/fuse, fusermount, fusefat, mkfs.vfat), Montato() is false, Motivo()
// says what, and ZOQ_RICHIEDI_FAT skips the test.

#include <QString>

namespace zoqtest {

class DiscoFat {
public:
    // A FAT32 disk of `dimensione` bytes, empty.
    explicit DiscoFat(qint64 dimensione = qint64(64) << 20);
    ~DiscoFat();
    DiscoFat(const DiscoFat&) = delete;
    DiscoFat& operator=(const DiscoFat&) = delete;

    bool Montato() const { return montato_; }
    QString Motivo() const { return motivo_; }
    // The disk's root, with a final "/".
    QString Cartella() const { return punto_; }

private:
    QString immagine_;
    QString punto_;
    QString fusermount_;
    QString motivo_;
    bool montato_ = false;
};

}  // namespace zoqtest

// Skips the test when no FAT disk could be mounted, saying why.
#define ZOQ_RICHIEDI_FAT(disco)                                      \
    do {                                                             \
        if (!(disco).Montato()) QSKIP(qPrintable((disco).Motivo())); \
    } while (false)
