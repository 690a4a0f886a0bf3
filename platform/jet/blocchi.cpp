#include "platform/jet/blocchi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QHash>
#include <cerrno>
#include <mutex>

#include "platform/jet/jet.h"

namespace jet {

namespace {

struct Chiave {
    dev_t dev;
    ino_t ino;
    bool operator==(const Chiave& o) const { return dev == o.dev && ino == o.ino; }
};
size_t qHash(const Chiave& k, size_t seme = 0) {
    return ::qHash(quint64(k.ino) ^ (quint64(k.dev) << 32), seme);
}

struct Voce {
    int fd = -1;
    int utenti = 0;
    bool esclusivo = false;
};

QHash<Chiave, Voce>& registro() {
    static QHash<Chiave, Voce> r;
    return r;
}

// The registry is the process's: a backup's copy reads archives on a thread
// of its own while the user-interface thread may open or close one.
std::recursive_mutex& guardia() {
    static std::recursive_mutex m;
    return m;
}

Chiave ChiaveStat(const struct stat& st) { return Chiave{st.st_dev, st.st_ino}; }

bool ChiaveDi(const QString& percorso, Chiave* k) {
    struct stat st {};
    if (::stat(QFile::encodeName(percorso).constData(), &st) != 0) return false;
    *k = ChiaveStat(st);
    return true;
}

short Tipo(bool esclusivo) { return esclusivo ? F_WRLCK : F_RDLCK; }

bool Blocca(int fd, bool esclusivo) { return BloccoByte(fd, Tipo(esclusivo), kByteArchivio); }

// Whether a lock of that kind on fd would meet someone else's: the locks of
// fd's own open file description do not count. True when it cannot be told.
bool AltriBloccano(int fd, bool esclusivo) {
    return !BloccoByte(fd, Tipo(esclusivo), kByteArchivio, 1, true);
}

}  // namespace

bool BloccoByte(int fd, short tipo, off_t inizio, off_t lunghezza, bool soloProva) {
    struct flock fl {};
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = inizio;
    fl.l_len = lunghezza;
    if (::fcntl(fd, soloProva ? F_OFD_GETLK : F_OFD_SETLK, &fl) != 0) return false;
    return !soloProva || fl.l_type == F_UNLCK;
}

class BloccoFile {
public:
    explicit BloccoFile(Chiave k) : k_(k) {}
    ~BloccoFile() {
        const std::lock_guard<std::recursive_mutex> g(guardia());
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
    const std::lock_guard<std::recursive_mutex> g(guardia());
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
    const std::lock_guard<std::recursive_mutex> g(guardia());
    auto it = registro().constFind(blocco->k_);
    if (it == registro().constEnd() || it->utenti != 1) return false;
    return it->esclusivo || !AltriBloccano(it->fd, true);
}

FileArchivio FileAlPercorso(const QString& percorso) {
    Chiave k{};
    if (!ChiaveDi(percorso, &k)) return {};
    return FileArchivio{quint64(k.dev), quint64(k.ino), true};
}

FileArchivio FileBloccato(const BloccoPtr& blocco) {
    if (!blocco) return {};
    return FileArchivio{quint64(blocco->k_.dev), quint64(blocco->k_.ino), true};
}

bool FileNelPercorso(const BloccoPtr& blocco, const QString& percorso) {
    return !blocco || FileAlPercorso(percorso) == FileBloccato(blocco);
}

void VerificaPercorso(const QString& percorso, const FileArchivio& file) {
    if (file.Esiste && FileAlPercorso(percorso) != file) Solleva(err::ArchivioSpostato);
}

DescrittoreFile::DescrittoreFile(const QString& percorso) {
    Chiave k{};
    if (!ChiaveDi(percorso, &k)) {
        errore_ = errno;
        return;
    }
    const std::lock_guard<std::recursive_mutex> g(guardia());
    auto it = registro().constFind(k);
    if (it != registro().constEnd()) {
        fd_ = it->fd;
        return;
    }
    // No connection of ours uses the file: closing a descriptor of its own
    // drops nobody's lock.
    fd_ = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    errore_ = fd_ < 0 ? errno : 0;
    proprio_ = fd_ >= 0;
}

DescrittoreFile::~DescrittoreFile() {
    if (proprio_) ::close(fd_);
}

bool LeggiInizioFile(const QString& percorso, int n, QByteArray* inizio, qint64* dimensione,
                     int* erroreSistema) {
    const DescrittoreFile d(percorso);
    if (d.fd() < 0) {
        if (erroreSistema) *erroreSistema = d.erroreApertura();
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(d.fd(), &st) == 0;
    inizio->resize(n);
    const ssize_t letti = ok ? ::pread(d.fd(), inizio->data(), size_t(n), 0) : -1;
    if (letti < 0 && erroreSistema) *erroreSistema = errno;
    ok = ok && letti >= 0;
    inizio->resize(ok ? int(letti) : 0);
    *dimensione = ok ? qint64(st.st_size) : 0;
    return ok;
}

bool BloccatoEsclusivo(const QString& percorso) {
    Chiave k{};
    if (!ChiaveDi(percorso, &k)) return false;
    const std::lock_guard<std::recursive_mutex> g(guardia());
    auto it = registro().constFind(k);
    // Our shared lock excludes an exclusive one anywhere else.
    if (it != registro().constEnd()) return it->esclusivo;
    const DescrittoreFile d(percorso);
    return d.fd() >= 0 && AltriBloccano(d.fd(), false);
}

bool BloccatoDaQualcuno(const QString& percorso) {
    Chiave k{};
    if (!ChiaveDi(percorso, &k)) return false;
    const std::lock_guard<std::recursive_mutex> g(guardia());
    if (registro().contains(k)) return true;
    const DescrittoreFile d(percorso);
    return d.fd() >= 0 && AltriBloccano(d.fd(), true);
}

bool PrendiLetturaMotore(int fd) {
    // The pending byte keeps readers out while a writer waits to commit.
    if (!BloccoByte(fd, F_RDLCK, kBytePending)) return false;
    const bool preso = BloccoByte(fd, F_RDLCK, kPrimoCondiviso, kByteCondivisi);
    BloccoByte(fd, F_UNLCK, kBytePending);
    return preso;
}

void LasciaLetturaMotore(int fd) { BloccoByte(fd, F_UNLCK, kPrimoCondiviso, kByteCondivisi); }

bool RiservatoDaAltri(int fd) { return !BloccoByte(fd, F_WRLCK, kByteRiservato, 1, true); }

}  // namespace jet
