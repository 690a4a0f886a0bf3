/*
 * Mounts a small tmpfs and uses up its space with one filler file in its root, so that writes in
 * the data folder beside it meet a disk that is really full. When the mount is refused montato_
 * stays false, filling and emptying do nothing, and the free space reads as -1.
 */
#include "tests/support/discopieno.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include "tests/support/ambiente.h"

namespace zoqtest {

namespace {

QByteArray Nativo(const QString& p) { return QFile::encodeName(p); }

}  // namespace

DiscoPieno::DiscoPieno(qint64 dimensione) {
    static std::atomic<int> n{0};
    radice_ = CartellaProva() + QStringLiteral("disco%1/").arg(++n);
    QDir().mkpath(radice_);
    const QByteArray opzioni = "size=" + QByteArray::number(dimensione) + ",mode=0755";
    montato_ = ::mount("tmpfs", Nativo(radice_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       opzioni.constData()) == 0;
    // Made only after the mount: a folder created earlier would be hidden beneath the tmpfs.
    if (montato_) QDir().mkpath(Cartella());
}

DiscoPieno::~DiscoPieno() {
    // MNT_DETACH lets the unmount succeed even with files still open; rmdir needs the mount gone.
    if (montato_) ::umount2(Nativo(radice_).constData(), MNT_DETACH);
    QDir().rmdir(radice_);
}

void DiscoPieno::Riempi(qint64 liberi) {
    if (!montato_) return;
    Svuota();
    const QByteArray nome = Nativo(radice_ + QStringLiteral("riempimento"));
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::vector<char> zeri(64 * 1024, 0);
    qint64 scritti = 0;
    for (;;) {
        // Near the end a write may be cut short, so the bytes really written are counted.
        const ssize_t w = ::write(fd, zeri.data(), zeri.size());
        if (w > 0) {
            scritti += w;
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        break;  // the disk is full
    }
    // The filling's last bytes given back, as whole pages (what a tmpfs
    // frees).
    if (liberi > 0) {
        const qint64 pagina = ::sysconf(_SC_PAGESIZE);
        // With 4096-byte pages, 5000 bytes asked become 8192. Asking for more than was written
        // cuts the filler to zero length.
        const qint64 resto = (liberi + pagina - 1) / pagina * pagina;
        const int r = ::ftruncate(fd, std::max<qint64>(0, scritti - resto));
        Q_UNUSED(r);
    }
    ::close(fd);
}

void DiscoPieno::Svuota() {
    if (montato_) ::unlink(Nativo(radice_ + QStringLiteral("riempimento")).constData());
}

qint64 DiscoPieno::Liberi() const {
    struct statvfs v {};
    // Without the mount, statvfs would measure the disk that holds the test folder.
    if (!montato_ || ::statvfs(Nativo(radice_).constData(), &v) != 0) return -1;
    return qint64(v.f_bavail) * qint64(v.f_frsize);
}

QString RapportoDiscoPienoDi(const QString& file, const QString& procedura) {
    return "Disco pieno: non c'è spazio per scrivere il file " + file +
           ". Liberare spazio sul disco e riprovare.\r\rCodice errore: 3026\rProcedura: " +
           procedura;
}

}  // namespace zoqtest
