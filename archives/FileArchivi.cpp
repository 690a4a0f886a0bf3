#include "archives/FileArchivi.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/errore.h"
#include "platform/jet/jet.h"
#include "startup/FileCartelle.h"

namespace {

QByteArray Nativo(const QString& percorso) { return QFile::encodeName(percorso); }

QString Cartella(const QString& percorso) { return QFileInfo(percorso).absolutePath(); }

// errno as a numbered file error of the program.
[[noreturn]] void Solleva(int numero, const QString& percorso) {
    long n = 75;  // path or file access error
    switch (numero) {
        case ENOENT:
            n = 53;
            break;
        case ENOTDIR:
            n = 76;
            break;
        case EEXIST:
            n = 58;
            break;
        case ENOSPC:
        case EDQUOT:
            n = 61;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            n = 70;
            break;
        case EIO:
            n = 57;
            break;
        default:
            break;
    }
    throw Errore(n, DescrizioneErrno(numero) + QStringLiteral(": ") + percorso);
}

void SincronizzaCartella(const QString& cartella) {
    const int fd = ::open(Nativo(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int Chiudi(int& fd) {
    if (fd < 0) return 0;
    const int r = ::close(fd);
    fd = -1;
    return r;
}

}  // namespace

void SollevaErroreFile(int numero, const QString& percorso) { Solleva(numero, percorso); }

QString DescrizioneErrno(int numero) {
    switch (numero) {
        case ENOENT:
            return QStringLiteral("File o cartella inesistente");
        case ENOTDIR:
            return QStringLiteral("Non è una cartella");
        case EISDIR:
            return QStringLiteral("È una cartella");
        case EEXIST:
            return QStringLiteral("Il file esiste già");
        case ENOSPC:
            return QStringLiteral("Spazio esaurito sul disco");
        case EDQUOT:
            return QStringLiteral("Quota disco superata");
        case EACCES:
            return QStringLiteral("Permesso negato");
        case EPERM:
            return QStringLiteral("Operazione non permessa");
        case EROFS:
            return QStringLiteral("Disco di sola lettura");
        case EIO:
            return QStringLiteral("Errore di input/output");
        case ENAMETOOLONG:
            return QStringLiteral("Nome di file troppo lungo");
        case EBUSY:
            return QStringLiteral("File o dispositivo occupato");
        case EMLINK:
            return QStringLiteral("Troppi collegamenti");
        default:
            return QString::fromLocal8Bit(std::strerror(numero));
    }
}

namespace {

int Collega(const QByteArray& da, const QByteArray& a, const QString& nome) {
    if (::link(da.constData(), a.constData()) == 0) return 0;
    const int e = errno;
    if (e != EPERM && e != EOPNOTSUPP && e != ENOSYS && e != EMLINK) return e;
    // A file system without hard links: a move that refuses a taken name.
    if (::renameat2(AT_FDCWD, da.constData(), AT_FDCWD, a.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (QFileInfo::exists(nome) || QFileInfo(nome).isSymLink()) return EEXIST;
    return ::rename(da.constData(), a.constData()) == 0 ? 0 : errno;
}

}  // namespace

bool FormatoArchivio(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (f.read(16) == QByteArray("SQLite format 3\0", 16)) return true;
    // The engine's pages are 512 bytes at the least, always a power of two.
    constexpr qint64 kPagina = 512;
    return f.size() >= kPagina && f.size() % kPagina == 0;
}

int CollegaNome(const QString& file, const QString& nome) {
    const int e = Collega(Nativo(file), Nativo(nome), nome);
    if (e == 0) SincronizzaCartella(Cartella(nome));
    return e;
}

mode_t ModoCopia(const QString& sorgente) {
    struct stat st {};
    if (::stat(Nativo(sorgente).constData(), &st) != 0) return 0600;
    return (st.st_mode & 07777) | S_IWUSR;
}

FileProvvisorio::FileProvvisorio(const QString& cartella) {
    QByteArray modello = Nativo(PercorsoConBarra(cartella) + QStringLiteral(".zoq-copia-XXXXXX"));
    fd_ = ::mkostemp(modello.data(), O_CLOEXEC);
    errore_ = fd_ < 0 ? errno : 0;
    if (fd_ >= 0) percorso_ = modello;
}

FileProvvisorio::~FileProvvisorio() {
    ::Chiudi(fd_);
    if (!percorso_.isEmpty()) ::unlink(percorso_.constData());
}

QString FileProvvisorio::Percorso() const { return QFile::decodeName(percorso_); }

int FileProvvisorio::Chiudi() { return ::Chiudi(fd_) == 0 ? 0 : errno; }

int CopiaArchivioCoerente(const QString& archivio, int fd, bool* lettura) {
    const jet::LetturaCoerente l(archivio);
    if (lettura) *lettura = true;
    if (l.ErroreFile()) return l.ErroreFile();
    off_t fatto = 0;
    const off_t dimensione = off_t(l.Dimensione());
    // In the kernel while it can (no copy through our memory, a shared
    // extent where the file system has them), else block by block.
    bool nelNucleo = true;
    std::vector<char> blocco;
    while (fatto < dimensione) {
        const size_t resto = size_t(std::min<off_t>(dimensione - fatto, off_t(1) << 30));
        if (nelNucleo) {
            loff_t da = fatto, a = fatto;
            const ssize_t n = ::copy_file_range(l.fd(), &da, fd, &a, resto, 0);
            if (n > 0) {
                fatto += n;
                continue;
            }
            if (n == 0) break;
            if (errno == EINTR) continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
                errno != EBADF) {
                // Which side failed is not told: a full disk is the copy's.
                const int e = errno;
                if (lettura) *lettura = e != ENOSPC && e != EDQUOT && e != EFBIG;
                return e;
            }
            nelNucleo = false;
        }
        blocco.resize(1 << 20);
        const ssize_t n = ::pread(l.fd(), blocco.data(), std::min(resto, blocco.size()), fatto);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        for (ssize_t scritto = 0; scritto < n;) {
            const ssize_t w =
                ::pwrite(fd, blocco.data() + scritto, size_t(n - scritto), fatto + scritto);
            if (w < 0) {
                if (errno == EINTR) continue;
                if (lettura) *lettura = false;
                return errno;
            }
            scritto += w;
        }
        fatto += n;
    }
    return 0;
}

void CopiaFileNuovo(const QString& sorgente, const QString& destinazione, mode_t modo) {
    FileProvvisorio copia(Cartella(destinazione));
    if (copia.fd() < 0) Solleva(copia.ErroreCreazione(), destinazione);
    bool lettura = false;
    int errore = CopiaArchivioCoerente(sorgente, copia.fd(), &lettura);
    if (errore) Solleva(errore, lettura ? sorgente : destinazione);
    if (::fchmod(copia.fd(), modo) != 0) errore = errno;
    if (!errore && ::fsync(copia.fd()) != 0) errore = errno;
    if (!errore) errore = copia.Chiudi();
    if (!errore) errore = CollegaNome(copia.Percorso(), destinazione);
    if (errore) Solleva(errore, destinazione);
}

void RinominaArchivio(const QString& da, const QString& a) {
    const QByteArray vecchio = Nativo(da);
    const QByteArray nuovo = Nativo(a);
    if (::renameat2(AT_FDCWD, vecchio.constData(), AT_FDCWD, nuovo.constData(), RENAME_NOREPLACE) !=
        0) {
        const int e = errno;
        if (e != EINVAL && e != ENOSYS) Solleva(e, da);
        if (QFileInfo::exists(a) || QFileInfo(a).isSymLink()) Solleva(EEXIST, a);
        if (::rename(vecchio.constData(), nuovo.constData()) != 0) Solleva(errno, da);
    }
    // A journal left under the old name would belong to no archive.
    ::unlink((vecchio + "-journal").constData());
    SincronizzaCartella(Cartella(a));
}

void EliminaArchivio(const QString& percorso) {
    const QByteArray p = Nativo(percorso);
    if (::unlink(p.constData()) != 0) Solleva(errno, percorso);
    ::unlink((p + "-journal").constData());
    SincronizzaCartella(Cartella(percorso));
}
