#include "platform/FileSostitutivo.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/SistemaFile.h"
#include "platform/jet/blocchi.h"
#include "platform/win/Cartelle.h"

namespace {

QByteArray Nativo(const QString& percorso) { return QFile::encodeName(percorso); }

QString CartellaDi(const QString& percorso) { return QFileInfo(percorso).absolutePath(); }

// A private file's writer locks jet::kBytePrivato; an archive under a
// private name (a conversion's new archive, opened by the engine) is held
// by jet::kByteArchivio, the archives' own lock (platform/jet/blocchi.h).
using jet::kByteArchivio;
using jet::kBytePrivato;

// Tries before a private file's creation gives way to a cleaner that locked
// the new file first.
constexpr int kTentativiCreazione = 8;

// A sync the file system cannot make leaves nothing to wait for.
bool SenzaSincronia(int e) { return e == EINVAL || e == ENOTSUP; }

int Sincronizza(int fd) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        return SenzaSincronia(errno) ? 0 : errno;
    }
    return 0;
}

// A rename that never replaces a file: where the file system cannot refuse
// a taken name itself, a name taken by anything (a link too) is refused.
int RinominaSenzaSostituire(const QByteArray& d, const QByteArray& n) {
    if (::renameat2(AT_FDCWD, d.constData(), AT_FDCWD, n.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int e = errno;
    if (e != EINVAL && e != ENOSYS) return e;
    struct stat st {};
    if (::lstat(n.constData(), &st) == 0) return EEXIST;
    return ::rename(d.constData(), n.constData()) == 0 ? 0 : errno;
}

// The mode given to the file named percorso, open as fd. A file system that
// keeps no modes (a FAT disk: in user space it has no such call, the
// kernel's refuses a mode it cannot keep) leaves nothing to set.
int ImpostaModo(int fd, const QByteArray& percorso, mode_t modo) {
    if (::fchmod(fd, modo) == 0) return 0;
    const int e = errno;
    if (e == ENOSYS || e == EOPNOTSUPP) return 0;
    if (e == EPERM && !SistemaDellaCartella(QFile::decodeName(percorso)).Modi) return 0;
    return e;
}

using Chiave = std::pair<dev_t, ino_t>;

Chiave ChiaveDi(const struct stat& st) { return {st.st_dev, st.st_ino}; }

}  // namespace

// The private files this process holds: their files by device and inode
// (the cleaner leaves them alone without opening them), and the files made
// by name for a library, held here until renamed or removed.
struct RegistroPrivati {
    // Never destroyed: a backup's thread left waiting on a disk that does
    // not answer may still use it while the program ends.
    static RegistroPrivati& Uno() {
        static RegistroPrivati* r = new RegistroPrivati;
        return *r;
    }
    std::mutex m;
    std::set<Chiave> vivi;
    std::map<QByteArray, std::unique_ptr<FileSostitutivo>> nominati;
    std::map<const FileSostitutivo*, Chiave> chiavi;

    void Aggiungi(const FileSostitutivo* f, const Chiave& k) {
        std::lock_guard<std::mutex> l(m);
        vivi.insert(k);
        chiavi[f] = k;
    }
    void Togli(const FileSostitutivo* f) {
        std::lock_guard<std::mutex> l(m);
        const auto it = chiavi.find(f);
        if (it == chiavi.end()) return;
        vivi.erase(it->second);
        chiavi.erase(it);
    }
    bool Vivo(const Chiave& k) {
        std::lock_guard<std::mutex> l(m);
        return vivi.count(k) > 0;
    }
    // The file held for its name, taken out of the registry (null when none).
    std::unique_ptr<FileSostitutivo> Prendi(const QByteArray& percorso) {
        std::lock_guard<std::mutex> l(m);
        const auto it = nominati.find(percorso);
        if (it == nominati.end()) return nullptr;
        std::unique_ptr<FileSostitutivo> f = std::move(it->second);
        nominati.erase(it);
        return f;
    }
    // Files made by name whose name no longer holds them (removed or renamed
    // by the library's user) are let go, their names left as they are.
    void Riordina() {
        std::vector<std::unique_ptr<FileSostitutivo>> andati;
        {
            std::lock_guard<std::mutex> l(m);
            for (auto it = nominati.begin(); it != nominati.end();) {
                struct stat st {};
                const auto k = chiavi.find(it->second.get());
                const bool qui = ::lstat(it->first.constData(), &st) == 0 && k != chiavi.end() &&
                                 ChiaveDi(st) == k->second;
                if (qui) {
                    ++it;
                    continue;
                }
                it->second->percorso_.clear();
                andati.push_back(std::move(it->second));
                it = nominati.erase(it);
            }
        }
    }
};

int ChiudiFile(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

int SincronizzaEChiudi(int fd) {
    if (fd < 0) return EBADF;
    const int e = Sincronizza(fd);
    const int c = ChiudiFile(fd);
    return e ? e : c;
}

// Often enough for the disk to keep up with a copy written at memory speed,
// seldom enough to cost nothing beside it.
constexpr auto kIntervalloScrittura = std::chrono::milliseconds(50);

struct ScritturaAnticipata::Stato {
    int fd;
    std::mutex m;
    std::condition_variable cv;
    bool fine = false;
    std::thread t;

    void esegui() {
        std::unique_lock<std::mutex> l(m);
        while (!cv.wait_for(l, kIntervalloScrittura, [this] { return fine; })) {
            l.unlock();
            // The writing out started, nothing waited for: a failure is
            // the concluding sync's to tell.
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            l.lock();
        }
    }
};

ScritturaAnticipata::ScritturaAnticipata(int fd) : s_(std::make_unique<Stato>()) {
    s_->fd = fd;
    try {
        s_->t = std::thread([s = s_.get()] { s->esegui(); });
    } catch (const std::system_error&) {
        // No thread to be had: the concluding sync does it all.
    }
}

ScritturaAnticipata::~ScritturaAnticipata() {
    {
        std::lock_guard<std::mutex> l(s_->m);
        s_->fine = true;
    }
    s_->cv.notify_all();
    if (s_->t.joinable()) s_->t.join();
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

int RinominaNuovo(const QString& da, const QString& a, bool* rinominato) {
    if (rinominato) *rinominato = false;
    if (const int e = RinominaSenzaSostituire(Nativo(da), Nativo(a))) return e;
    if (rinominato) *rinominato = true;
    return SincronizzaCartella(CartellaDi(a));
}

int CollegaNuovo(const QString& da, const QString& a) {
    const QByteArray d = Nativo(da), n = Nativo(a);
    int e = ::link(d.constData(), n.constData()) == 0 ? 0 : errno;
    // A file system without hard links: a move that refuses a taken name.
    if (e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK)
        e = RinominaSenzaSostituire(d, n);
    if (e) return e;
    // A name that may not be on the disk is no new file: none is left.
    const int s = SincronizzaCartella(CartellaDi(a));
    if (s) ::unlink(n.constData());
    return s;
}

mode_t ModoSostituito(const QString& destinazione, mode_t nuovo) {
    struct stat st {};
    if (::lstat(Nativo(destinazione).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid())
        return st.st_mode & 0777;
    return nuovo;
}

namespace {
std::function<bool()>& Riservati() {
    static std::function<bool()> f;
    return f;
}
}  // namespace

void ImpostaDatiRiservati(std::function<bool()> riservati) { Riservati() = std::move(riservati); }

bool DatiRiservati() { return Riservati() && Riservati()(); }

mode_t ModoFileUtente(const QString& destinazione) {
    if (DatiRiservati()) return 0600;
    return ModoSostituito(destinazione, mode_t(win::ModoFileNuovo()));
}

FileSostitutivo::FileSostitutivo(const QString& destinazione, const QString& prefisso)
    : destinazione_(destinazione) {
    Crea(CartellaDi(destinazione), prefisso);
}

FileSostitutivo::FileSostitutivo(const NellaCartella& cartella, const QString& prefisso) {
    Crea(QDir(cartella.cartella).absolutePath(), prefisso);
}

FileSostitutivo::FileSostitutivo(const QString& percorso, Esatto) {
    const QByteArray nome = Nativo(percorso);
    fd_ = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        errore_ = errno;
        return;
    }
    if (!Blocca()) {
        // A cleaner took the new file first, and removes it.
        ::close(fd_);
        fd_ = -1;
        errore_ = EEXIST;
        return;
    }
    percorso_ = nome;
}

void FileSostitutivo::Crea(const QString& cartella, const QString& prefisso) {
    for (int i = 0; i < kTentativiCreazione; ++i) {
        QByteArray modello =
            Nativo(cartella + QLatin1Char('/') + prefisso + QStringLiteral("zoqtmpXXXXXX"));
        // mkostemp: O_CREAT | O_EXCL, mode 0600 whatever the umask.
        fd_ = ::mkostemp(modello.data(), O_CLOEXEC);
        if (fd_ < 0) {
            errore_ = errno;
            return;
        }
        if (Blocca()) {
            percorso_ = modello;
            return;
        }
        // A cleaner locked it before its writer could, and removes it.
        ::close(fd_);
        fd_ = -1;
    }
    errore_ = EEXIST;
}

// The writer's lock, on a descriptor of the file's own that outlives the
// close of the written one. False only when someone else holds the file (a
// cleaner that found it first): a file system that takes no lock at all
// leaves the file without one, and its cleaners can lock nothing either.
bool BloccaComeScrittore(int fd) {
    return jet::BloccoByte(fd, F_WRLCK, kBytePrivato) || (errno != EAGAIN && errno != EACCES);
}

bool FileSostitutivo::Blocca() {
    if (!BloccaComeScrittore(fd_)) return false;
    blocco_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    struct stat st {};
    if (::fstat(fd_, &st) == 0) RegistroPrivati::Uno().Aggiungi(this, ChiaveDi(st));
    return true;
}

void FileSostitutivo::Lascia() {
    RegistroPrivati::Uno().Togli(this);
    if (blocco_ >= 0) ::close(blocco_);
    blocco_ = -1;
}

FileSostitutivo::~FileSostitutivo() { Rimuovi(); }

QString FileSostitutivo::Percorso() const { return QFile::decodeName(percorso_); }

QString FileSostitutivo::PercorsoDescrittore() const {
    if (fd_ < 0) return QString();
    const QString proprio = QStringLiteral("/proc/self/fd/") + QString::number(fd_);
    return QFileInfo::exists(proprio) ? proprio : Percorso();
}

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

int FileSostitutivo::Chiudi() {
    if (fd_ < 0) return EBADF;
    const int fd = fd_;
    fd_ = -1;
    return ChiudiFile(fd);
}

int FileSostitutivo::Concludi(mode_t modo) {
    if (fd_ < 0) return EBADF;
    const int fd = fd_;
    fd_ = -1;
    const int e = ImpostaModo(fd, percorso_, modo);
    const int s = SincronizzaEChiudi(fd);
    return e ? e : s;
}

int FileSostitutivo::Sostituisci() {
    if (percorso_.isEmpty() || fd_ >= 0 || destinazione_.isEmpty()) return EBADF;
    if (::rename(percorso_.constData(), Nativo(destinazione_).constData()) != 0) return errno;
    percorso_.clear();
    rinominato_ = true;
    // Under the target's name it is no private file any more.
    Lascia();
    return SincronizzaCartella(CartellaDi(destinazione_));
}

int FileSostitutivo::Collega() {
    if (percorso_.isEmpty() || fd_ >= 0 || destinazione_.isEmpty()) return EBADF;
    const int e = CollegaNuovo(Percorso(), destinazione_);
    // The private name goes in every outcome (moved, it is already gone).
    Rimuovi();
    return e;
}

void FileSostitutivo::Rimuovi() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // The name goes before the lock: nobody finds it unheld meanwhile.
    if (!percorso_.isEmpty()) ::unlink(percorso_.constData());
    percorso_.clear();
    Lascia();
}

int CreaNominato(const QString& percorso) {
    RegistroPrivati& r = RegistroPrivati::Uno();
    r.Riordina();
    auto f =
        std::unique_ptr<FileSostitutivo>(new FileSostitutivo(percorso, FileSostitutivo::Esatto{}));
    if (f->fd() < 0) return -f->ErroreCreazione();
    const int fd = ::fcntl(f->fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return -errno;
    // The registry keeps the lock's descriptor alone.
    f->Chiudi();
    std::lock_guard<std::mutex> l(r.m);
    r.nominati[Nativo(percorso)] = std::move(f);
    return fd;
}

int RinominaNominato(const QString& da, const QString& a, mode_t modo) {
    RegistroPrivati& r = RegistroPrivati::Uno();
    std::unique_ptr<FileSostitutivo> f = r.Prendi(Nativo(da));
    const int fd = f ? f->blocco_ : -1;
    int e = fd >= 0 ? ImpostaModo(fd, Nativo(da), modo)
                    : (::chmod(Nativo(da).constData(), modo) == 0 ? 0 : errno);
    if (!e) e = RinominaSopra(da, a);
    // Renamed, or kept for its caller to remove: let go either way.
    if (f) f->percorso_.clear();
    return e;
}

void RimuoviNominato(const QString& percorso) {
    std::unique_ptr<FileSostitutivo> f = RegistroPrivati::Uno().Prendi(Nativo(percorso));
    if (!f) ::unlink(Nativo(percorso).constData());
    // Its destruction removes it.
}

bool NomeFilePrivato(const QString& nome) {
    static const QRegularExpression forma(QStringLiteral("^\\..*zoqtmp[0-9A-Za-z]{6,16}$"));
    return forma.match(nome).hasMatch();
}

namespace {

constexpr char kGiornale[] = "-journal";

// A regular file of the user's own: what else lies under such a name is
// nobody's to remove.
bool FileProprio(const QByteArray& percorso, struct stat* st) {
    return ::lstat(percorso.constData(), st) == 0 && S_ISREG(st->st_mode) &&
           st->st_uid == ::geteuid();
}

// Removes the private file when nobody holds it: not this process, and no
// lock of another (its writer's, or an archive's opened under that name).
bool RimuoviSeAbbandonato(const QByteArray& percorso) {
    struct stat st {};
    if (!FileProprio(percorso, &st) || RegistroPrivati::Uno().Vivo(ChiaveDi(st))) return false;
    const int fd =
        ::open(percorso.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat aperto {};
    bool rimosso = false;
    if (::fstat(fd, &aperto) == 0 && ChiaveDi(aperto) == ChiaveDi(st) &&
        jet::BloccoByte(fd, F_WRLCK, kByteArchivio, kBytePrivato - kByteArchivio + 1)) {
        // Still the file opened, then gone before the lock is let go.
        struct stat ora {};
        rimosso = ::lstat(percorso.constData(), &ora) == 0 && ChiaveDi(ora) == ChiaveDi(st) &&
                  ::unlink(percorso.constData()) == 0;
        struct stat g {};
        const QByteArray giornale = percorso + kGiornale;
        if (rimosso && FileProprio(giornale, &g)) ::unlink(giornale.constData());
    }
    ::close(fd);
    return rimosso;
}

}  // namespace

QStringList RimuoviFileAbbandonati(const QString& cartella) {
    RegistroPrivati::Uno().Riordina();
    QStringList rimossi;
    const QString base = QDir(cartella).absolutePath() + QLatin1Char('/');
    const QStringList voci = QDir(cartella).entryList(
        {QStringLiteral("*zoqtmp*")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& nome : voci)
        if (NomeFilePrivato(nome) && RimuoviSeAbbandonato(Nativo(base + nome))) rimossi << nome;
    // A journal whose private file is gone belongs to nobody.
    for (const QString& nome : voci) {
        if (!nome.endsWith(QLatin1String(kGiornale))) continue;
        const QString file = nome.chopped(int(sizeof kGiornale) - 1);
        if (!NomeFilePrivato(file)) continue;
        struct stat st {};
        const QByteArray principale = Nativo(base + file), giornale = Nativo(base + nome);
        if (::lstat(principale.constData(), &st) != 0 && errno == ENOENT &&
            FileProprio(giornale, &st))
            ::unlink(giornale.constData());
    }
    return rimossi;
}
