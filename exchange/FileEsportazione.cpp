#include "exchange/FileEsportazione.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/ErroriSistema.h"
#include "platform/win/Cartelle.h"
#include "startup/FileCartelle.h"
#include "startup/modGenerale.h"

namespace {

QByteArray Nativo(const QString& percorso) { return QFile::encodeName(percorso); }

const QString kBloccato =
    QStringLiteral("Nome del file già in uso oppure bloccato da un'altra applicazione!");

void SincronizzaCartella(const QString& cartella) {
    const int fd = ::open(Nativo(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileEsportazione::FileEsportazione(const QString& destinazione, bool privato)
    : destinazione_(destinazione), privato_(privato) {}

FileEsportazione::~FileEsportazione() {
    if (!temporaneo_.isEmpty() && !sostituito_) {
        const QByteArray t = Nativo(temporaneo_);
        ::unlink(t.constData());
        // What the database engine may leave beside its file.
        ::unlink((t + "-journal").constData());
    }
}

bool FileEsportazione::Crea() {
    const auto avviso = [this](const QString& causa) {
        Avviso(destinazione_ + QStringLiteral("\r\n") + causa);
        return false;
    };
    const QString nome = NomeFile(destinazione_);
    const QFileInfo info(destinazione_);
    if (nome.isEmpty() || info.isDir() || Nativo(nome).size() > NAME_MAX)
        return avviso(kBloccato);
    if (win::BloccatoDaProgrammaUfficio(destinazione_)) return avviso(kBloccato);
    // A file or folder that cannot be written, or a folder gone, is named
    // with its cause.
    const auto guasto = [this](int e) {
        QString nominato;
        const GuastoSistema g = GuastoScrittura(e, destinazione_, &nominato);
        if (g == GuastoSistema::Nessuno) return false;
        Avviso(TestoGuasto(g, nominato));
        return true;
    };
    if (info.exists() && ::access(Nativo(destinazione_).constData(), W_OK) != 0) {
        const int e = errno;
        if (guasto(e)) return false;
        return avviso(kBloccato);
    }

    QByteArray modello = Nativo(info.absolutePath() + QStringLiteral("/.zoq-esportazione-XXXXXX"));
    const int fd = ::mkostemp(modello.data(), O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ENAMETOOLONG) return avviso(kBloccato);
        if (guasto(e)) return false;
        return avviso(QStringLiteral("Errore creazione file di esportazione: ") +
                      QString::number(e) + QStringLiteral(" - ") + DescrizioneErrno(e));
    }
    ::close(fd);
    temporaneo_ = QFile::decodeName(modello);
    return true;
}

void FileEsportazione::Sostituisci() {
    const QByteArray t = Nativo(temporaneo_);
    const QByteArray d = Nativo(destinazione_);
    mode_t modo = privato_ ? 0600 : win::ModoFileNuovo();
    struct stat st {};
    if (!privato_ && ::stat(d.constData(), &st) == 0) modo = st.st_mode & 07777;
    const int fd = ::open(t.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) SollevaErroreFile(errno, destinazione_);
    int errore = 0;
    if (::fchmod(fd, modo) != 0 || ::fsync(fd) != 0) errore = errno;
    ::close(fd);
    if (errore) SollevaErroreFile(errore, destinazione_);
    if (::rename(t.constData(), d.constData()) != 0) SollevaErroreFile(errno, destinazione_);
    sostituito_ = true;
    SincronizzaCartella(QFileInfo(destinazione_).absolutePath());
}
