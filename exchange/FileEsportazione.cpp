#include "exchange/FileEsportazione.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/ErroriSistema.h"
#include "platform/FileSostitutivo.h"
#include "platform/win/Cartelle.h"
#include "startup/FileCartelle.h"
#include "startup/modGenerale.h"

namespace {

QByteArray Nativo(const QString& percorso) { return QFile::encodeName(percorso); }

const QString kBloccato =
    QStringLiteral("Nome del file già in uso oppure bloccato da un'altra applicazione!");

}  // namespace

FileEsportazione::FileEsportazione(const QString& destinazione, bool privato)
    : destinazione_(destinazione), privato_(privato) {}

FileEsportazione::~FileEsportazione() {
    if (!temporaneo_.isEmpty() && !sostituito_) {
        // What the database engine may leave beside its file; the file
        // itself goes with the private file's holder.
        ::unlink((Nativo(temporaneo_) + "-journal").constData());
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

    // Kept open until it is synced: a write that fails on its way to the
    // disk, whoever made it, is told by that sync.
    file_ = std::make_unique<FileSostitutivo>(destinazione_, QStringLiteral(".zoq-esportazione-"));
    if (file_->fd() < 0) {
        const int e = file_->ErroreCreazione();
        file_.reset();
        if (e == ENAMETOOLONG) return avviso(kBloccato);
        if (guasto(e)) return false;
        return avviso(QStringLiteral("Errore creazione file di esportazione: ") +
                      QString::number(e) + QStringLiteral(" - ") + DescrizioneErrno(e));
    }
    temporaneo_ = file_->Percorso();
    struct stat st {};
    if (::fstat(file_->fd(), &st) == 0) inode_ = st.st_ino;
    return true;
}

void FileEsportazione::Sostituisci() {
    if (!file_) SollevaErroreFile(EBADF, destinazione_);
    const mode_t modo = privato_ ? 0600 : ModoFileUtente(destinazione_);
    int errore = file_->Concludi(modo);
    // A writer that made its file anew in the temporary one's place (the
    // database engine) has it synced and given its mode by its name.
    struct stat st {};
    if (!errore && ::stat(Nativo(temporaneo_).constData(), &st) == 0 && st.st_ino != inode_) {
        if (::chmod(Nativo(temporaneo_).constData(), modo) != 0) errore = errno;
        if (!errore) errore = SincronizzaFile(temporaneo_);
    }
    if (!errore) errore = file_->Sostituisci();
    if (errore) SollevaErroreFile(errore, destinazione_);
    sostituito_ = true;
}
