#include "platform/FileSostitutivo.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

QByteArray Nativo(const QString& percorso) { return QFile::encodeName(percorso); }

QString CartellaDi(const QString& percorso) { return QFileInfo(percorso).absolutePath(); }

// A sync the file system cannot make leaves nothing to wait for.
bool SenzaSincronia(int e) { return e == EINVAL || e == ENOTSUP; }

int Sincronizza(int fd) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        return SenzaSincronia(errno) ? 0 : errno;
    }
    return 0;
}

// A close that reports a failed write is one; EINTR leaves the descriptor
// closed on Linux.
int Chiudi(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

}  // namespace

int SincronizzaEChiudi(int fd) {
    if (fd < 0) return EBADF;
    const int e = Sincronizza(fd);
    const int c = Chiudi(fd);
    return e ? e : c;
}

int SincronizzaFile(const QString& percorso) {
    const int fd = ::open(Nativo(percorso).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    return SincronizzaEChiudi(fd);
}

int SincronizzaCartella(const QString& cartella) {
    const int fd = ::open(Nativo(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    return SincronizzaEChiudi(fd);
}

int RinominaSopra(const QString& da, const QString& a) {
    if (::rename(Nativo(da).constData(), Nativo(a).constData()) != 0) return errno;
    return SincronizzaCartella(CartellaDi(a));
}

int CollegaNuovo(const QString& da, const QString& a) {
    const QByteArray d = Nativo(da), n = Nativo(a);
    int e = ::link(d.constData(), n.constData()) == 0 ? 0 : errno;
    if (e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK) {
        // A file system without hard links: a move that refuses a taken name.
        e = ::renameat2(AT_FDCWD, d.constData(), AT_FDCWD, n.constData(), RENAME_NOREPLACE) == 0
                ? 0
                : errno;
        if (e == EINVAL || e == ENOSYS) {
            if (QFileInfo::exists(a) || QFileInfo(a).isSymLink())
                e = EEXIST;
            else
                e = ::rename(d.constData(), n.constData()) == 0 ? 0 : errno;
        }
    }
    if (e) return e;
    // A name that may not be on the disk is no new file: none is left.
    const int s = SincronizzaCartella(CartellaDi(a));
    if (s) ::unlink(n.constData());
    return s;
}

mode_t ModoSostituito(const QString& destinazione, mode_t nuovo) {
    struct stat st {};
    if (::stat(Nativo(destinazione).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return nuovo;
}

FileSostitutivo::FileSostitutivo(const QString& destinazione, const QString& prefisso)
    : destinazione_(destinazione) {
    QByteArray modello = Nativo(CartellaDi(destinazione) + QLatin1Char('/') + prefisso +
                                QStringLiteral("XXXXXX"));
    // mkostemp: O_CREAT | O_EXCL, mode 0600 whatever the umask.
    fd_ = ::mkostemp(modello.data(), O_CLOEXEC);
    errore_ = fd_ < 0 ? errno : 0;
    if (fd_ >= 0) percorso_ = modello;
}

FileSostitutivo::~FileSostitutivo() { Rimuovi(); }

QString FileSostitutivo::Percorso() const { return QFile::decodeName(percorso_); }

int FileSostitutivo::Scrivi(const char* dati, qint64 n) {
    if (fd_ < 0) return EBADF;
    while (n > 0) {
        const ssize_t w = ::write(fd_, dati, size_t(n));
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        dati += w;
        n -= w;
    }
    return 0;
}

int FileSostitutivo::Concludi(mode_t modo) {
    if (fd_ < 0) return EBADF;
    const int fd = fd_;
    fd_ = -1;
    const int e = ::fchmod(fd, modo) == 0 ? 0 : errno;
    const int s = SincronizzaEChiudi(fd);
    return e ? e : s;
}

int FileSostitutivo::Sostituisci() {
    if (percorso_.isEmpty() || fd_ >= 0) return EBADF;
    if (::rename(percorso_.constData(), Nativo(destinazione_).constData()) != 0) return errno;
    percorso_.clear();
    return SincronizzaCartella(CartellaDi(destinazione_));
}

int FileSostitutivo::Collega() {
    if (percorso_.isEmpty() || fd_ >= 0) return EBADF;
    const int e = CollegaNuovo(Percorso(), destinazione_);
    // The private name goes in every outcome (moved, it is already gone).
    Rimuovi();
    return e;
}

void FileSostitutivo::Rimuovi() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!percorso_.isEmpty()) ::unlink(percorso_.constData());
    percorso_.clear();
}
