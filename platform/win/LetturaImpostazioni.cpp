/*
 * Keeps settings files in memory and decides, from a cheap stat, when their bytes must be read
 * again. Aggiorna compares the file's state on disk with the one it kept, reads the file within
 * bounds when they differ, and tells its caller whether to parse again; Scritto puts the bytes
 * just saved into the copy, so the program need not read back its own write. DataPrimaDelTic,
 * called before the rename, lets that copy be trusted at once. Failed writes and files beyond the
 * bounds are queued in process-wide lists, which have no lock, until AvvisaFileFuoriLimite shows
 * them.
 */
#include "platform/win/LetturaImpostazioni.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSet>
#include <QStringList>
#include <cerrno>
#include <cstring>

#include "platform/ErroriSistema.h"

namespace win {

namespace {

int caricamenti = 0;
int scritture = 0;

QStringList& fuoriLimiteDaAvvisare() {
    static QStringList l;
    return l;
}

// The words of the writes that failed, not told yet.
QStringList& scrittureDaAvvisare() {
    static QStringList l;
    return l;
}

std::function<void(const QString&)>& avvisoImpostazioni() {
    static std::function<void(const QString&)> a;
    return a;
}

// Strictly earlier: equal times give false, so a file stamped in the current tick counts as
// recent.
bool prima(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

StatoFile statoDa(const struct stat& st) {
    StatoFile s;
    s.esiste = true;
    s.dispositivo = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.dimensione = qint64(st.st_size);
    s.modifica = st.st_mtim;
    s.cambio = st.st_ctim;
    return s;
}

// A failed stat gives the default state, the same one leggiFile leaves for a missing file, so a
// file that stays absent compares equal and is not opened again.
StatoFile statoDi(const QString& percorso) {
    struct stat st {};
    if (::stat(QFile::encodeName(percorso).constData(), &st) != 0) return {};
    return statoDa(st);
}

// The newline is not counted: a line of 65536 bytes passes, one of 65537 does not. The last line
// needs no newline, and empty data passes.
bool righeNeiLimiti(const QByteArray& dati) {
    const char* p = dati.constData();
    const char* fine = p + dati.size();
    while (p < fine) {
        const void* a = std::memchr(p, '\n', size_t(fine - p));
        const char* fineRiga = a ? static_cast<const char*>(a) : fine;
        if (fineRiga - p > kMassimaRigaImpostazioni) return false;
        p = fineRiga + 1;
    }
    return true;
}

struct FileLetto {
    EsitoLettura esito = EsitoLettura::Assente;
    QByteArray dati;
    StatoFile stato;
    bool recente = false;
};

// The file whole, if it is a plain file within the bounds. `recente` when
// it was changed in the clock tick of the reading: the file system stamps
// changes with that coarse clock, so a later change in the same tick, of
// the same size, would leave its state as it is.
FileLetto leggiFile(const QString& percorso) {
    FileLetto l;
    timespec adesso{};
    clock_gettime(CLOCK_REALTIME_COARSE, &adesso);
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the S_ISREG test below
    // then turns it away.
    const int fd =
        ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means that a folder in the path is not a folder, so the file cannot exist. Other
        // errors, such as a denied permission, do not show that it is missing.
        l.esito =
            errno == ENOENT || errno == ENOTDIR ? EsitoLettura::Assente : EsitoLettura::Illeggibile;
        return l;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        l.esito = EsitoLettura::Illeggibile;
        return l;
    }
    // Taken from the open descriptor and before the bytes: a write during the reading leaves a
    // newer state on disk than the one kept, so the next Aggiorna reads again.
    l.stato = statoDa(st);
    l.recente = !prima(st.st_mtim, adesso);
    l.esito = EsitoLettura::Letto;
    if (st.st_size > kMassimoFileImpostazioni) {
        l.esito = EsitoLettura::FuoriLimite;
    } else {
        // Up to one byte past the bound: a file that grew meanwhile is seen.
        l.dati.resize(qsizetype(st.st_size) + 1);
        qsizetype letti = 0;
        // A 10-byte file gets an 11-byte buffer: one read gives 10 bytes, the next gives 0 and
        // ends the loop. If the file grew and filled all 11, the buffer doubles to 22, up to the
        // bound plus one. There is room left before each read, so 0 can only mean the end of the
        // file.
        for (;;) {
            if (letti == l.dati.size()) {
                if (letti > kMassimoFileImpostazioni) break;
                l.dati.resize(qsizetype(qMin<qint64>(2 * letti, kMassimoFileImpostazioni + 1)));
            }
            const ssize_t n = ::read(fd, l.dati.data() + letti, size_t(l.dati.size() - letti));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                l.esito = EsitoLettura::Illeggibile;
                break;
            }
            if (n == 0) break;
            letti += n;
        }
        l.dati.truncate(letti);
        if (l.esito == EsitoLettura::Letto &&
            (letti > kMassimoFileImpostazioni || !righeNeiLimiti(l.dati)))
            l.esito = EsitoLettura::FuoriLimite;
    }
    ::close(fd);
    // With no bytes kept, a file that changes but stays beyond the bounds compares equal in
    // Aggiorna and is not reported as changed.
    if (l.esito != EsitoLettura::Letto) l.dati.clear();
    return l;
}

}  // namespace

// The inode shows a file replaced by a rename, and the change time shows a write whose
// modification time was set back afterwards.
bool StatoFile::operator==(const StatoFile& a) const {
    return esiste == a.esiste && dispositivo == a.dispositivo && inode == a.inode &&
           dimensione == a.dimensione && modifica.tv_sec == a.modifica.tv_sec &&
           modifica.tv_nsec == a.modifica.tv_nsec && cambio.tv_sec == a.cambio.tv_sec &&
           cambio.tv_nsec == a.cambio.tv_nsec;
}

bool CopiaFile::Aggiorna(const QString& percorso) {
    if (valida_ && !recente_ && statoDi(percorso) == stato_) return false;
    FileLetto l = leggiFile(percorso);
    // A file touched or rewritten with the same bytes gives false, but its new state is still
    // stored below, so later calls can stop at the stat.
    const bool cambiato = !valida_ || l.esito != esito_ || l.dati != dati_;
    if (cambiato && l.esito == EsitoLettura::Letto) ++caricamenti;
    if (cambiato && l.esito == EsitoLettura::FuoriLimite) {
        // Shared by all copies, so two copies of one path queue a single message.
        static QSet<QString> avvisati;
        if (!avvisati.contains(percorso)) {
            avvisati.insert(percorso);
            fuoriLimiteDaAvvisare() << percorso;
        }
    }
    valida_ = true;
    recente_ = l.recente;
    esito_ = l.esito;
    dati_ = std::move(l.dati);
    stato_ = l.stato;
    return cambiato;
}

void CopiaFile::Scritto(const QString& percorso, const QByteArray& dati) {
    timespec adesso{};
    clock_gettime(CLOCK_REALTIME_COARSE, &adesso);
    stato_ = statoDi(percorso);
    // If the file cannot be found after the write, the copy is not valid and the next Aggiorna
    // reads from disk.
    valida_ = stato_.esiste;
    // Stamped by DataPrimaDelTic, the file is not recent; stamped otherwise,
    // the next reading checks the bytes once more.
    recente_ = !prima(stato_.modifica, adesso);
    esito_ = EsitoLettura::Letto;
    dati_ = dati;
}

void ScritturaImpostazioniFallita(const QString& percorso, int e) {
    static QSet<QString> avvisati;
    // Marked when queued, not when shown: a later failure on the same path is dropped even if its
    // errno differs.
    if (avvisati.contains(percorso)) return;
    avvisati.insert(percorso);
    QString nominato;
    const GuastoSistema g = GuastoScrittura(e, percorso, &nominato);
    const QString causa = g != GuastoSistema::Nessuno
                              ? TestoGuasto(g, nominato)
                              : QStringLiteral("Impossibile scrivere il file ") + percorso +
                                    QStringLiteral(": ") + DescrizioneErrno(e) +
                                    QLatin1Char('.');
    scrittureDaAvvisare() << causa + QStringLiteral(" Le impostazioni modificate non sono "
                                                    "state salvate.");
}

void ImpostaAvvisoImpostazioni(std::function<void(const QString& testo)> a) {
    avvisoImpostazioni() = std::move(a);
}

void AvvisaFileFuoriLimite() {
    // A copy: the box may be replaced while it is up.
    const std::function<void(const QString&)> avvisa = avvisoImpostazioni();
    // Both lists stay as they are, so the messages come out at the first call after a box is set.
    if (!avvisa) return;
    while (!scrittureDaAvvisare().isEmpty()) avvisa(scrittureDaAvvisare().takeFirst());
    while (!fuoriLimiteDaAvvisare().isEmpty()) {
        // Taken off the list before the box opens, so a call made from within the box does not
        // show the same message again.
        const QString percorso = fuoriLimiteDaAvvisare().takeFirst();
        avvisa(QStringLiteral("Il file delle impostazioni \"") + percorso +
               QStringLiteral("\" non è stato letto: è più grande di 16 MB o ha una riga più "
                              "lunga di 64 KB. Il programma usa le impostazioni predefinite e "
                              "lascia il file com'è; per ripartire con un file nuovo, spostarlo "
                              "altrove o cancellarlo."));
    }
}

void DataPrimaDelTic(int fd) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME_COARSE, &t);
    // One nanosecond back, borrowing from the seconds when needed: 5.000000000 becomes
    // 4.999999999.
    if (t.tv_nsec > 0) {
        --t.tv_nsec;
    } else {
        --t.tv_sec;
        t.tv_nsec = 999999999;
    }
    // The first entry is the access time, left untouched; the second is the modification time.
    const timespec tempi[2] = {{0, UTIME_OMIT}, t};
    ::futimens(fd, tempi);
}

int CaricamentiImpostazioni() { return caricamenti; }
int ScrittureImpostazioni() { return scritture; }
void ContaScrittura() { ++scritture; }

}  // namespace win
