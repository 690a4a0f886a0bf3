#include "platform/jet/blocchi.h"

#include "platform/jet/jet.h"

#include <QFile>
#include <QHash>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jet {

namespace {

struct Chiave {
    dev_t dev;
    ino_t ino;
    bool operator==(const Chiave& o) const { return dev == o.dev && ino == o.ino; }
};
size_t qHash(const Chiave& k, size_t seme = 0) { return ::qHash(quint64(k.ino) ^ (quint64(k.dev) << 32), seme); }

struct Voce {
    int fd = -1;
    int utenti = 0;
    bool esclusivo = false;
};

QHash<Chiave, Voce>& registro() {
    static QHash<Chiave, Voce> r;
    return r;
}

Chiave ChiaveStat(const struct stat& st) { return Chiave{st.st_dev, st.st_ino}; }

bool ChiaveDi(const QString& percorso, Chiave* k) {
    struct stat st {};
    if (::stat(QFile::encodeName(percorso).constData(), &st) != 0) return false;
    *k = ChiaveStat(st);
    return true;
}

// SQLite locks the bytes from 1 GiB on, 512 of them at most: ours lies
// beyond.
constexpr off_t kByteBlocco = off_t(0x40000000) + 1024;

struct flock Richiesta(bool esclusivo) {
    struct flock fl {};
    fl.l_type = esclusivo ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kByteBlocco;
    fl.l_len = 1;
    return fl;
}

bool Blocca(int fd, bool esclusivo) {
    struct flock fl = Richiesta(esclusivo);
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Whether a lock of that kind on fd would meet someone else's: the locks of
// fd's own open file description do not count. True when it cannot be told.
bool AltriBloccano(int fd, bool esclusivo) {
    struct flock fl = Richiesta(esclusivo);
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;
    return fl.l_type != F_UNLCK;
}

}  // namespace

class BloccoFile {
public:
    explicit BloccoFile(Chiave k) : k_(k) {}
    ~BloccoFile() {
        auto it = registro().find(k_);
        if (it == registro().end()) return;
        if (--it->utenti == 0) {
            ::close(it->fd);
            registro().erase(it);
        }
    }
    const Chiave k_;
};

BloccoPtr BloccaFile(const QString& percorso, bool esclusivo) {
    const QByteArray nome = QFile::encodeName(percorso);
    // A compaction elsewhere may put a new file in the path's place between
    // our open and our lock, more than once only by a rare chance.
    for (int tentativo = 0; tentativo < 16; ++tentativo) {
        Chiave k{};
        if (!ChiaveDi(percorso, &k)) return nullptr;
        auto it = registro().find(k);
        if (it != registro().end()) {
            if (esclusivo || it->esclusivo) Solleva(err::FileBloccato);
            ++it->utenti;
            return std::make_shared<BloccoFile>(k);
        }
        // No connection of ours uses the file: a descriptor of its own is
        // safe. An exclusive lock needs it open for writing.
        const int fd = ::open(nome.constData(), (esclusivo ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        if (fd < 0) return nullptr;
        const bool bloccato = Blocca(fd, esclusivo);
        struct stat st {};
        Chiave ora{};
        const bool nelPercorso =
            ::fstat(fd, &st) == 0 && ChiaveDi(percorso, &ora) && ChiaveStat(st) == ora;
        if (nelPercorso && bloccato) {
            registro().insert(ora, Voce{fd, 1, esclusivo});
            return std::make_shared<BloccoFile>(ora);
        }
        // A file no longer in the path goes with its lock: the new one is tried.
        ::close(fd);
        if (nelPercorso) Solleva(err::FileBloccato);
    }
    Solleva(err::FileBloccato);
}

bool BloccoUnico(const BloccoPtr& blocco) {
    if (!blocco) return false;
    auto it = registro().constFind(blocco->k_);
    if (it == registro().constEnd() || it->utenti != 1) return false;
    return it->esclusivo || !AltriBloccano(it->fd, true);
}

bool LeggiInizioFile(const QString& percorso, int n, QByteArray* inizio, qint64* dimensione) {
    Chiave k{};
    if (!ChiaveDi(percorso, &k)) return false;
    auto it = registro().constFind(k);
    const bool proprio = it == registro().constEnd();
    const int fd = proprio ? ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC)
                           : it->fd;
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    inizio->resize(n);
    const ssize_t letti = ok ? ::pread(fd, inizio->data(), size_t(n), 0) : -1;
    ok = ok && letti >= 0;
    inizio->resize(ok ? int(letti) : 0);
    *dimensione = ok ? qint64(st.st_size) : 0;
    if (proprio) ::close(fd);
    return ok;
}

bool BloccatoEsclusivo(const QString& percorso) {
    Chiave k{};
    if (!ChiaveDi(percorso, &k)) return false;
    auto it = registro().constFind(k);
    // Our shared lock excludes an exclusive one anywhere else.
    if (it != registro().constEnd()) return it->esclusivo;
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool bloccato = AltriBloccano(fd, false);
    ::close(fd);
    return bloccato;
}

}  // namespace jet
