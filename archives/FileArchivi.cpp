#include "archives/FileArchivi.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/ErroriSistema.h"
#include "platform/FileSostitutivo.h"
#include "platform/jet/jet.h"

namespace {

QByteArray Nativo(const QString& percorso) { return QFile::encodeName(percorso); }

QString Cartella(const QString& percorso) { return QFileInfo(percorso).absolutePath(); }

// The copy's step: a stop asked for is seen within one.
constexpr off_t kPassoCopia = off_t(64) << 20;

}  // namespace

bool FormatoArchivio(const QByteArray& inizio, qint64 dimensione) {
    const auto byte = [&inizio](int da, int quanti) {
        quint32 v = 0;
        for (int i = 0; i < quanti; ++i) v = (v << 8) | quint8(inizio.at(da + i));
        return v;
    };
    if (dimensione <= 0) return false;
    if (inizio.startsWith(QByteArray("SQLite format 3\0", 16))) {
        if (inizio.size() < 100) return false;
        qint64 pagina = byte(16, 2);
        if (pagina == 1) pagina = 65536;
        if (pagina < 512 || pagina > 65536 || (pagina & (pagina - 1)) != 0) return false;
        // The pages the header counts, when its writer kept the count.
        const qint64 pagine = byte(28, 4);
        if (pagine > 0 && byte(24, 4) == byte(92, 4)) return pagine * pagina == dimensione;
        return dimensione % pagina == 0;
    }
    // A coded archive: whole pages of its page size, the first beginning with
    // its salt and all of it cipher text, which takes nearly every value a
    // byte has (random bytes of a page take about 250 of the 256).
    constexpr qint64 kPaginaCodificata = 1024;
    constexpr int kValoriMinimi = 192;
    if (dimensione % kPaginaCodificata != 0 || inizio.size() < kPaginaCodificata) return false;
    bool visti[256] = {};
    int valori = 0;
    for (int i = 0; i < kPaginaCodificata; ++i) {
        bool& v = visti[quint8(inizio.at(i))];
        if (!v) ++valori;
        v = true;
    }
    return valori >= kValoriMinimi;
}

mode_t ModoCopia(const QString& sorgente) { return ModoSostituito(sorgente, 0600) | S_IWUSR; }

int CopiaArchivioCoerente(const QString& archivio, int fd, bool* lettura,
                          const std::function<bool()>& fermato, const jet::FileArchivio& atteso) {
    const jet::LetturaCoerente l(archivio, atteso);
    if (lettura) *lettura = true;
    if (l.ErroreFile()) return l.ErroreFile();
    off_t fatto = 0;
    const off_t dimensione = off_t(l.Dimensione());
    // In the kernel while it can (no copy through our memory, a shared
    // extent where the file system has them), else block by block.
    bool nelNucleo = true;
    std::vector<char> blocco;
    while (fatto < dimensione) {
        if (fermato && fermato()) return ECANCELED;
        const size_t resto = size_t(std::min<off_t>(dimensione - fatto, kPassoCopia));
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

qint64 SpazioLibero(const QString& cartella) {
    struct statvfs v {};
    if (::statvfs(Nativo(cartella).constData(), &v) != 0) return -1;
    // A file system that counts no blocks at all (some in user space, such
    // as fusefat) tells nothing of its room: not a full disk.
    if (v.f_blocks == 0) return -1;
    return qint64(v.f_bavail) * qint64(v.f_frsize);
}

qint64 SpazioPerCopia(const QString& file) {
    constexpr qint64 kMargine = 64 * 1024;
    return std::max<qint64>(QFileInfo(file).size(), 0) + kMargine;
}

CopiaDiLavoro CopiaDoveCeSpazio(const QString& archivio, const QStringList& cartelle,
                                const std::function<bool()>& fermato,
                                const jet::FileArchivio& atteso) {
    CopiaDiLavoro esito;
    esito.Necessari = SpazioPerCopia(archivio);
    bool pieno = false;  // some folder had no room
    int rifiuto = 0;     // why a folder with room took no file
    const auto senzaSpazio = [](int e) { return e == ENOSPC || e == EDQUOT; };
    for (const QString& cartella : cartelle) {
        if (cartella.isEmpty()) continue;
        const qint64 libero = SpazioLibero(cartella);
        if (libero >= 0 && libero < esito.Necessari) {
            pieno = true;
            continue;
        }
        auto copia = std::make_unique<FileSostitutivo>(FileSostitutivo::NellaCartella{cartella},
                                                       QStringLiteral(".zoq-copia-"));
        if (copia->fd() < 0) {
            // A folder that takes no new file: the next one may.
            if (senzaSpazio(copia->ErroreCreazione()))
                pieno = true;
            else
                rifiuto = copia->ErroreCreazione();
            continue;
        }
        bool lettura = false;
        int e = CopiaArchivioCoerente(archivio, copia->fd(), &lettura, fermato, atteso);
        if (!e) e = copia->Chiudi();
        if (!e) {
            esito.File = std::move(copia);
            return esito;
        }
        // Only a place that filled up meanwhile gives way to the next.
        if (lettura || !senzaSpazio(e)) {
            esito.Errore = e;
            esito.Lettura = lettura;
            return esito;
        }
        pieno = true;
    }
    esito.SenzaSpazio = pieno || !rifiuto;
    esito.Errore = esito.SenzaSpazio ? ENOSPC : rifiuto;
    return esito;
}

std::unique_ptr<FileSostitutivo> CopiaPrivata(const QString& sorgente, const QString& destinazione,
                                              mode_t modo, const jet::FileArchivio& atteso) {
    // Checked before a byte is written: a full disk takes no half copy.
    const qint64 libero = SpazioLibero(Cartella(destinazione));
    if (libero >= 0 && libero < SpazioPerCopia(sorgente)) SollevaErroreFile(ENOSPC, destinazione);
    auto copia = std::make_unique<FileSostitutivo>(
        destinazione, QLatin1Char('.') + QFileInfo(destinazione).fileName() + QLatin1Char('.'));
    if (copia->fd() < 0) SollevaErroreFile(copia->ErroreCreazione(), destinazione);
    bool lettura = false;
    int errore = CopiaArchivioCoerente(sorgente, copia->fd(), &lettura, {}, atteso);
    if (errore && lettura) SollevaErroreLetturaFile(errore, sorgente);
    if (!errore) errore = copia->Concludi(modo);
    if (errore) SollevaErroreFile(errore, destinazione);
    return copia;
}

void CopiaFileNuovo(const QString& sorgente, const QString& destinazione, mode_t modo,
                    const jet::FileArchivio& atteso) {
    if (const int e = CopiaPrivata(sorgente, destinazione, modo, atteso)->Collega())
        SollevaErroreFile(e, destinazione);
}

void RinominaArchivio(const QString& da, const QString& a) {
    bool rinominato = false;
    const int e = RinominaNuovo(da, a, &rinominato);
    // The file is whole under one of its names whatever the folder's sync
    // gives.
    if (e && !rinominato) SollevaErroreFile(e, da);
    // A journal left under the old name would belong to no archive.
    ::unlink((Nativo(da) + "-journal").constData());
}

void EliminaArchivio(const QString& percorso) {
    const QByteArray p = Nativo(percorso);
    if (::unlink(p.constData()) != 0) SollevaErroreFile(errno, percorso);
    ::unlink((p + "-journal").constData());
    SincronizzaCartella(Cartella(percorso));
}
