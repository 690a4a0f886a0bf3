#include "platform/jet/blocchi.h"

#include "platform/jet/jet.h"

#include <QFile>
#include <QHash>
#include <fcntl.h>
#include <sys/file.h>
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

bool ChiaveDi(const QString& percorso, Chiave* k) {
    struct stat st {};
    if (::stat(QFile::encodeName(percorso).constData(), &st) != 0) return false;
    *k = Chiave{st.st_dev, st.st_ino};
    return true;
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

private:
    Chiave k_;
};

BloccoPtr BloccaFile(const QString& percorso, bool esclusivo) {
    Chiave k{};
    if (!ChiaveDi(percorso, &k)) return nullptr;
    auto it = registro().find(k);
    if (it != registro().end()) {
        if (esclusivo || it->esclusivo) Solleva(err::FileBloccato);
        ++it->utenti;
        return std::make_shared<BloccoFile>(k);
    }
    // No connection of ours uses the file: a descriptor of its own is safe.
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (::flock(fd, (esclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        Solleva(err::FileBloccato);
    }
    registro().insert(k, Voce{fd, 1, esclusivo});
    return std::make_shared<BloccoFile>(k);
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
    const bool bloccato = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return bloccato;
}

}  // namespace jet
