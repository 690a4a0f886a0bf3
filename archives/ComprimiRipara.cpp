// Repair and compaction of a closed archive: the check (and, when it fails,
// the repair) of the file, and its compacted copy, which the database layer
// makes together. The copy is written beside the archive under a private
// name and renamed over it: at every moment the archive's path holds either
// the old file or the new one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <optional>

#include "archives/frmComprimiRiparaShow.h"
#include "archives/modManArc.h"
#include "startup/modGenerale.h"

namespace {

constexpr long kCodiceMancante = 3001;
constexpr long kCodiceErrato = 3031;

bool Sincronizza(const QString& percorso) {
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A free name beside the archive, reserved and then released, for the
// database layer to create its compacted copy at.
QString NomeTemporaneoAccanto(const QString& percorso) {
    const QFileInfo fi(percorso);
    QTemporaryFile t(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                     QStringLiteral(".compatto-XXXXXX"));
    if (!t.open())
        throw Errore(3051,
                     QStringLiteral("Impossibile scrivere nella cartella ") + fi.absolutePath());
    const QString nome = t.fileName();
    t.close();
    t.remove();
    return nome;
}

// Checks (and repairs) the archive and compacts it into a new file beside
// it, then puts that in the archive's place with the archive's mode bits.
// Nothing changes on failure but a repair of the archive's indexes.
void RiparaECompattaAccanto(const QString& percorso, const QString& connect,
                            const jet::Avanzamento& avanzamento) {
    const QString archivio = QFileInfo(percorso).absoluteFilePath();
    const QString temp = NomeTemporaneoAccanto(archivio);
    try {
        jet::RiparaECompatta(archivio, temp, connect, avanzamento);
        struct stat st {};
        if (::stat(QFile::encodeName(archivio).constData(), &st) == 0)
            ::chmod(QFile::encodeName(temp).constData(), st.st_mode & 07777);
        if (!Sincronizza(temp))
            throw Errore(3043, QStringLiteral("Errore del disco o della rete."));
        if (::rename(QFile::encodeName(temp).constData(),
                     QFile::encodeName(archivio).constData()) != 0)
            throw Errore(3051, QStringLiteral("Impossibile sostituire l'archivio ") + archivio);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    Sincronizza(QFileInfo(archivio).absolutePath());
}

struct Clessidra {
    Clessidra() {
        if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Clessidra() { Normale(); }
    void Normale() {
        if (qApp && attiva) QApplication::restoreOverrideCursor();
        attiva = false;
    }
    bool attiva = true;
};

}  // namespace

void ComprimiRipara(const QString& percorso, bool bDaGestione, const QString& connectDato) {
    QString connect = connectDato;
    short codiciDigitati = 0;
    for (;;) {
        Clessidra clessidra;
        try {
            // The engine checks and repairs only with the code. The window
            // goes before any message.
            std::optional<frmComprimiRiparaShow> finestra;
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                finestra.emplace(QApplication::activeWindow());
            auto avanza = [&finestra](double x) {
                if (finestra) finestra->Avanza(x);
            };
            RiparaECompattaAccanto(percorso, connect, avanza);
            break;
        } catch (const jet::TabelleDanneggiate& e) {
            clessidra.Normale();
            Avviso(TestoTabelleDanneggiate(e.Tabelle));
            return;
        } catch (const Errore& e) {
            clessidra.Normale();
            if (e.Number == kCodiceMancante || e.Number == kCodiceErrato) {
                if (codiciDigitati >= 3) {
                    Avviso(QStringLiteral("Impossibile accedere all'archivio!"));
                    return;
                }
                if (codiciDigitati > 0) Avviso(QStringLiteral("Password errata!"));
                connect = QStringLiteral(";pwd=") + RichiediPWD(percorso);
                ++codiciDigitati;
                continue;
            }
            GestioneErrore(QStringLiteral("modManArc!ComprimiRipara"));
            return;
        } catch (...) {
            clessidra.Normale();
            GestioneErrore(QStringLiteral("modManArc!ComprimiRipara"));
            return;
        }
    }
    if (bDaGestione) Avviso(QStringLiteral("Riparazione e compressione dell'archivio terminata!"));
}
