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

#include "platform/FileSostitutivo.h"

namespace {

constexpr zip_uint64_t kBlocco = 1 << 20;

// A backup copy, like the archive it holds, is its owner's alone.
constexpr mode_t kModoCopia = 0600;

QString Unisci(const QString& cartella, const QString& nome) {
    if (cartella.isEmpty()) return nome;
    return cartella.endsWith('/') ? cartella + nome : cartella + '/' + nome;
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

}  // namespace

bool ComponenteZip::NomeVoceSicuro(const QString& nome) {
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) return false;
    if (nome.contains('/') || nome.contains('\\') || nome.contains(QChar(0))) return false;
    if (nome.size() >= 2 && nome.at(1) == ':') return false;  // a drive
    return !nome.contains(QLatin1String(".."));
}

namespace {

// libzip's writes of a new zip, into a file of ours already open: libzip
// never makes a file of its own (its temporary file would take the umask's
// mode and outlive a failure), and the file is synced by its holder before
// it replaces anything.
struct Scrittura {
    FileSostitutivo* file = nullptr;
    zip_error_t errore{};
};

zip_int64_t RifiutoScrittura(Scrittura& s, int zip, int sistema) {
    zip_error_set(&s.errore, zip, sistema);
    return -1;
}

zip_int64_t ScritturaZip(void* stato, void* dati, zip_uint64_t n, zip_source_cmd_t comando) {
    Scrittura& s = *static_cast<Scrittura*>(stato);
    switch (comando) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
        case ZIP_SOURCE_STAT:
            // No zip there yet: libzip makes a new one and reads nothing.
            return RifiutoScrittura(s, ZIP_ER_READ, ENOENT);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&s.errore, dati, n);
        case ZIP_SOURCE_BEGIN_WRITE:
            if (::ftruncate(s.file->fd(), 0) != 0 || ::lseek(s.file->fd(), 0, SEEK_SET) < 0)
                return RifiutoScrittura(s, ZIP_ER_WRITE, errno);
            return 0;
        case ZIP_SOURCE_WRITE:
            if (const int e = s.file->Scrivi(static_cast<const char*>(dati), qint64(n)))
                return RifiutoScrittura(s, ZIP_ER_WRITE, e);
            return zip_int64_t(n);
        case ZIP_SOURCE_SEEK_WRITE: {
            const auto* a = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, dati, n, &s.errore);
            if (!a) return -1;
            if (::lseek(s.file->fd(), off_t(a->offset), a->whence) < 0)
                return RifiutoScrittura(s, ZIP_ER_SEEK, errno);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE: {
            const off_t o = ::lseek(s.file->fd(), 0, SEEK_CUR);
            return o < 0 ? RifiutoScrittura(s, ZIP_ER_TELL, errno) : zip_int64_t(o);
        }
        case ZIP_SOURCE_COMMIT_WRITE:
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
        case ZIP_SOURCE_FREE:
            // The file's holder syncs, renames or removes it.
            return 0;
        default:
            // Nothing is read from it.
            return RifiutoScrittura(s, ZIP_ER_OPNOTSUPP, 0);
    }
}

void AvanzamentoZip(zip_t*, double quota, void* dati) {
    auto* stato = static_cast<StatoZip*>(dati);
    stato->Millesimi = int(std::clamp(quota, 0.0, 1.0) * 1000.0);
    if (stato->SuAvanzamento) stato->SuAvanzamento(quota * 100.0);
}

int AnnullaZip(zip_t*, void* dati) { return static_cast<StatoZip*>(dati)->Annullata() ? 1 : 0; }

}  // namespace

int ComponenteZip::Comprimi(const LavoroZip& lavoro, StatoZip& stato) {
    stato.ErroreSistema = 0;
    const auto sistema = [&stato](int zip, int e) {
        stato.ErroreSistema = e;
        return zip;
    };
    // The zip is written to a private file beside the destination, which
    // replaces an older copy only once it is synced (platform/FileSostitutivo.h).
    FileSostitutivo file(lavoro.FileZip,
                         QLatin1Char('.') + QFileInfo(lavoro.FileZip).fileName() + QLatin1Char('.'));
    if (file.fd() < 0) return sistema(ZIP_ER_TMPOPEN, file.ErroreCreazione());

    Scrittura scrittura;
    scrittura.file = &file;
    zip_error_init(&scrittura.errore);
    const auto fallito = [&stato](zip_error_t* e) {
        const int codice = zip_error_code_zip(e);
        stato.ErroreSistema = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
        return codice == ZIP_ER_OK ? ZIP_ER_INTERNAL : codice;
    };
    int risultato = ZIP_ER_OK;
    {
        zip_error_t errore;
        zip_error_init(&errore);
        zip_source_t* destinazione = zip_source_function_create(ScritturaZip, &scrittura, &errore);
        zip_t* za = destinazione
                        ? zip_open_from_source(destinazione, ZIP_CREATE | ZIP_TRUNCATE, &errore)
                        : nullptr;
        if (!za) {
            if (destinazione) zip_source_free(destinazione);
            risultato = fallito(&errore);
            zip_error_fini(&errore);
            zip_error_fini(&scrittura.errore);
            return risultato;
        }
        zip_error_fini(&errore);
        zip_source_t* sorgente =
            zip_source_file(za, QFile::encodeName(lavoro.Sorgente).constData(), 0, -1);
        zip_int64_t indice = -1;
        if (sorgente) {
            indice = zip_file_add(za, lavoro.Voce.toUtf8().constData(), sorgente,
                                  ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (indice < 0) zip_source_free(sorgente);
        }
        if (indice < 0 ||
            zip_set_file_compression(za, zip_uint64_t(indice), ZIP_CM_DEFLATE, 6) < 0) {
            risultato = fallito(zip_get_error(za));
        } else {
            zip_register_progress_callback_with_state(za, 0.01, AvanzamentoZip, nullptr, &stato);
            zip_register_cancel_callback_with_state(za, AnnullaZip, nullptr, &stato);
            if (zip_close(za) == 0) za = nullptr;
            else risultato = fallito(zip_get_error(za));
        }
        if (za) zip_discard(za);
    }
    zip_error_fini(&scrittura.errore);
    if (risultato != ZIP_ER_OK) return risultato;
    if (stato.Annullata()) return ZIP_ER_CANCELLED;
    // A backup holds the whole archive: for its owner only, whatever the file
    // it replaces. A failed sync is a failed write.
    if (const int e = file.Concludi(kModoCopia)) return sistema(ZIP_ER_WRITE, e);
    // Abandoned meanwhile, it replaces nothing.
    if (!stato.Sostituzione()) return ZIP_ER_CANCELLED;
    if (const int e = file.Sostituisci()) {
        if (!file.Rinominato()) return sistema(ZIP_ER_RENAME, e);
        // The new copy is in place; its name may not be on the disk yet.
        stato.SincroniaCartella = e;
    }
    stato.Millesimi = 1000;
    return ZIP_ER_OK;
}

int ComponenteZip::ComprimiZip() {
    erroreSistema_ = 0;
    LavoroZip lavoro;
    lavoro.Sorgente = Unisci(CartellaBaseZip, FiltroFileZip);
    lavoro.Voce = NomeVoceZip.isEmpty() ? FiltroFileZip : NomeVoceZip;
    lavoro.FileZip = FileZip;
    StatoZip stato;
    stato.SuAvanzamento = [this](double percento) { emit FileStatus(percento); };
    const int r = Comprimi(lavoro, stato);
    erroreSistema_ = stato.ErroreSistema;
    if (r == ZIP_ER_OK) emit FileStatus(100.0);
    return r;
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
        FileSostitutivo t(FileSostitutivo::NellaCartella{CartellaEstrazioneZip},
                          QStringLiteral(".zoq-estratto-"));
        if (t.fd() < 0) {
            erroreSistema_ = t.ErroreCreazione();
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
            if (const int e = t.Scrivi(blocco.data(), n)) {
                erroreSistema_ = e;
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
        if (esito == ZIP_ER_OK) {
            if (const int e = t.Concludi(kModoCopia)) {
                erroreSistema_ = e;
                esito = ZIP_ER_WRITE;
            }
        }
        if (esito != ZIP_ER_OK) return esito;
        emit FileInfo(nome, t.Percorso());
        ++estratte;
    }
    // Nothing that could be restored: not a backup copy.
    return estratte > 0 ? ZIP_ER_OK : ZIP_ER_INCONS;
}
