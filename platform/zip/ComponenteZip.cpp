#include "platform/zip/ComponenteZip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace {

constexpr zip_uint64_t kBlocco = 1 << 20;

QString Unisci(const QString& cartella, const QString& nome) {
    if (cartella.isEmpty()) return nome;
    return cartella.endsWith('/') ? cartella + nome : cartella + '/' + nome;
}

void Avanzamento(zip_t*, double quota, void* dati) {
    emit static_cast<ComponenteZip*>(dati)->FileStatus(quota * 100.0);
}

// An entry holding a regular file, by the type in its external attributes:
// links, folders, devices and pipes are not extracted.
bool FileNormale(zip_t* za, zip_uint64_t indice) {
    zip_uint8_t sistema = 0;
    zip_uint32_t attributi = 0;
    if (zip_file_get_external_attributes(za, indice, 0, &sistema, &attributi) < 0) return false;
    if (sistema == ZIP_OPSYS_UNIX || sistema == ZIP_OPSYS_OS_X) {
        // The file's mode in the high half; no type at all is a plain file.
        const mode_t tipo = mode_t(attributi >> 16) & S_IFMT;
        return tipo == 0 || tipo == S_IFREG;
    }
    // Elsewhere the low byte holds the DOS attributes: 0x10 folder, 0x08 volume.
    return (attributi & 0x18) == 0;
}

// Stored or deflated, not encrypted: what the program's backups hold.
bool MetodoNostro(const zip_stat_t& st) {
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return false;
    return (st.valid & ZIP_STAT_COMP_METHOD) &&
           (st.comp_method == ZIP_CM_STORE || st.comp_method == ZIP_CM_DEFLATE);
}

// Whether an entry's declared size can come out of its compressed data:
// stored data is its own size, and deflate makes at most 1032 bytes of one.
// Other methods are not bounded here: what they really give is counted.
bool DimensionePlausibile(const zip_stat_t& st) {
    if (!(st.valid & ZIP_STAT_COMP_SIZE) || !(st.valid & ZIP_STAT_COMP_METHOD)) return true;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return true;
    switch (st.comp_method) {
        case ZIP_CM_STORE:
            return st.size == st.comp_size;
        case ZIP_CM_DEFLATE:
        case ZIP_CM_DEFLATE64:
            return st.size / 1032 <= st.comp_size + 1;
        default:
            return true;
    }
}

bool Corrisponde(const QString& filtro, const QString& nome) {
    if (filtro.isEmpty() || filtro == QLatin1String("*")) return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(filtro),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(nome).hasMatch();
}

// A private file of the folder (0600), removed when it goes.
class FileTemporaneo {
public:
    explicit FileTemporaneo(const QString& cartella) {
        QByteArray modello =
            QFile::encodeName(Unisci(cartella, QStringLiteral(".zoq-estratto-XXXXXX")));
        fd_ = ::mkostemp(modello.data(), O_CLOEXEC);
        errore_ = fd_ < 0 ? errno : 0;
        if (fd_ >= 0) percorso_ = modello;
    }
    ~FileTemporaneo() {
        if (fd_ >= 0) ::close(fd_);
        if (!percorso_.isEmpty()) ::unlink(percorso_.constData());
    }
    int fd() const { return fd_; }
    int errore() const { return errore_; }
    QString percorso() const { return QFile::decodeName(percorso_); }
    // Writes everything; false with errno on failure.
    bool Scrivi(const char* dati, zip_int64_t n) {
        while (n > 0) {
            const ssize_t w = ::write(fd_, dati, size_t(n));
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            dati += w;
            n -= w;
        }
        return true;
    }
    // Synced and closed: complete on disk.
    bool Chiudi() {
        const bool ok = ::fsync(fd_) == 0 && ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_ = -1;
    int errore_ = 0;
    QByteArray percorso_;
};

}  // namespace

bool ComponenteZip::NomeVoceSicuro(const QString& nome) {
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) return false;
    if (nome.contains('/') || nome.contains('\\') || nome.contains(QChar(0))) return false;
    if (nome.size() >= 2 && nome.at(1) == ':') return false;  // a drive
    return !nome.contains(QLatin1String(".."));
}

int ComponenteZip::ComprimiZip() {
    erroreSistema_ = 0;
    const QString sorgente = Unisci(CartellaBaseZip, FiltroFileZip);
    const QString voce = NomeVoceZip.isEmpty() ? FiltroFileZip : NomeVoceZip;
    const bool nuovo = !QFileInfo::exists(FileZip);

    zip_error_t errore;
    zip_error_init(&errore);
    zip_source_t* destinazione =
        zip_source_file_create(QFile::encodeName(FileZip).constData(), 0, -1, &errore);
    zip_t* za = destinazione
                    ? zip_open_from_source(destinazione, ZIP_CREATE | ZIP_TRUNCATE, &errore)
                    : nullptr;
    auto fallito = [this](zip_error_t* e) {
        const int codice = zip_error_code_zip(e);
        erroreSistema_ = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
        return codice == ZIP_ER_OK ? ZIP_ER_INTERNAL : codice;
    };
    if (!za) {
        if (destinazione) zip_source_free(destinazione);
        const int r = fallito(&errore);
        zip_error_fini(&errore);
        return r;
    }
    zip_error_fini(&errore);

    zip_source_t* file = zip_source_file(za, QFile::encodeName(sorgente).constData(), 0, -1);
    zip_int64_t indice = -1;
    if (file) {
        indice =
            zip_file_add(za, voce.toUtf8().constData(), file, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (indice < 0) zip_source_free(file);
    }
    if (indice < 0 || zip_set_file_compression(za, zip_uint64_t(indice), ZIP_CM_DEFLATE, 6) < 0) {
        const int r = fallito(zip_get_error(za));
        zip_discard(za);
        return r;
    }
    zip_register_progress_callback_with_state(za, 0.01, Avanzamento, nullptr, this);
    if (zip_close(za) < 0) {
        const int r = fallito(zip_get_error(za));
        zip_discard(za);
        return r;
    }
    // A backup holds the whole archive: a new one is for its owner only.
    if (nuovo) ::chmod(QFile::encodeName(FileZip).constData(), 0600);
    emit FileStatus(100.0);
    return ZIP_ER_OK;
}

int ComponenteZip::EstraiZip() {
    erroreSistema_ = 0;
    zip_error_t errore;
    zip_error_init(&errore);
    auto fallito = [this](zip_error_t* e) {
        const int codice = zip_error_code_zip(e);
        erroreSistema_ = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
        return codice == ZIP_ER_OK ? ZIP_ER_INTERNAL : codice;
    };
    zip_source_t* sorgente =
        zip_source_file_create(QFile::encodeName(FileZip).constData(), 0, -1, &errore);
    zip_t* za =
        sorgente ? zip_open_from_source(sorgente, ZIP_RDONLY | ZIP_CHECKCONS, &errore) : nullptr;
    if (!za) {
        if (sorgente) zip_source_free(sorgente);
        const int r = fallito(&errore);
        zip_error_fini(&errore);
        return r;
    }
    zip_error_fini(&errore);
    std::unique_ptr<zip_t, void (*)(zip_t*)> archivio(za, [](zip_t* z) { zip_discard(z); });

    std::vector<char> blocco(kBlocco);
    int estratte = 0;
    const zip_int64_t voci = zip_get_num_entries(za, 0);
    // A backup copy holds one archive: a zip of more entries is none of ours,
    // whatever they hold, and nothing of it is read.
    if (voci > 1) return ZIP_ER_INCONS;
    for (zip_int64_t i = 0; i < voci; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) < 0) return fallito(zip_get_error(za));
        const char* grezzo = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!grezzo) continue;
        const QString nome = QString::fromUtf8(grezzo);
        if (nome.endsWith('/') || !NomeVoceSicuro(nome) || !Corrisponde(FiltroFileZip, nome) ||
            !FileNormale(za, zip_uint64_t(i)))
            continue;
        if (!(st.valid & ZIP_STAT_SIZE)) return ZIP_ER_INCONS;
        // Another method is no backup of ours (which libzip may not even
        // read). A size the data cannot hold is a lie, not a full disk: no
        // backup copy. The room is then weighed against a size that can be
        // true, and what counts in the end is what really comes out.
        if (!MetodoNostro(st) || !DimensionePlausibile(st)) return ZIP_ER_INCONS;

        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> zf(
            zip_fopen_index(za, zip_uint64_t(i), 0), zip_fclose);
        if (!zf) return fallito(zip_get_error(za));
        // The first bytes before anything is written: what they are not, the
        // entry is not.
        const zip_uint64_t attesi = std::min<zip_uint64_t>(st.size, kInizioVoce);
        zip_uint64_t letti = 0;
        while (letti < attesi) {
            const zip_int64_t n = zip_fread(zf.get(), blocco.data() + letti, kBlocco - letti);
            if (n < 0) return fallito(zip_file_get_error(zf.get()));
            if (n == 0) break;
            letti += zip_uint64_t(n);
        }
        if (letti > st.size) return ZIP_ER_INCONS;
        if (ControlloVoce &&
            !ControlloVoce(QByteArray(blocco.data(), qsizetype(std::min(letti, attesi))), st.size))
            return ZIP_ER_INCONS;
        // What is an archive by its first bytes, and can be of its size, must
        // fit the folder's volume.
        const QStorageInfo volume(CartellaEstrazioneZip);
        if (volume.isValid() && volume.bytesAvailable() >= 0 &&
            zip_uint64_t(volume.bytesAvailable()) < st.size) {
            erroreSistema_ = ENOSPC;
            return ZIP_ER_WRITE;
        }
        FileTemporaneo t(CartellaEstrazioneZip);
        if (t.fd() < 0) {
            erroreSistema_ = t.errore();
            return ZIP_ER_TMPOPEN;
        }
        zip_uint64_t scritti = 0;
        int esito = ZIP_ER_OK;
        for (zip_int64_t n = zip_int64_t(letti);;) {
            if (n == 0) break;
            scritti += zip_uint64_t(n);
            if (scritti > st.size) {
                esito = ZIP_ER_INCONS;
                break;
            }
            if (!t.Scrivi(blocco.data(), n)) {
                erroreSistema_ = errno;
                esito = ZIP_ER_WRITE;
                break;
            }
            n = zip_fread(zf.get(), blocco.data(), kBlocco);
            if (n < 0) {
                esito = fallito(zip_file_get_error(zf.get()));
                break;
            }
        }
        zf.reset();
        if (esito == ZIP_ER_OK && scritti != st.size) esito = ZIP_ER_INCONS;
        if (esito == ZIP_ER_OK && !t.Chiudi()) {
            erroreSistema_ = errno;
            esito = ZIP_ER_WRITE;
        }
        if (esito != ZIP_ER_OK) return esito;
        emit FileInfo(nome, t.percorso());
        ++estratte;
    }
    // Nothing that could be restored: not a backup copy.
    return estratte > 0 ? ZIP_ER_OK : ZIP_ER_INCONS;
}
