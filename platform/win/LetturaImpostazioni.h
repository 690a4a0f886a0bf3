#pragma once
// The settings files (the hives, zoq.ini) as the program keeps them: read
// whole once, within bounds, and read again only when the file on disk has
// changed. Used from the user-interface thread only.

#include <QByteArray>
#include <QString>
#include <ctime>
#include <functional>

namespace win {

// A settings file larger than this, or with a longer line, is not read: its
// settings take their defaults and the user is told once per run.
inline constexpr qint64 kMassimoFileImpostazioni = 16LL * 1024 * 1024;
inline constexpr qint64 kMassimaRigaImpostazioni = 64LL * 1024;

enum class EsitoLettura { Assente, Letto, Illeggibile, FuoriLimite };

// What the disk says of a file; it changes whenever the file is written, in
// place or by a rename.
struct StatoFile {
    bool esiste = false;
    quint64 dispositivo = 0;
    quint64 inode = 0;
    qint64 dimensione = 0;
    timespec modifica{};
    timespec cambio{};
    bool operator==(const StatoFile& altro) const;
};

// A settings file's bytes as last read or written by the program.
class CopiaFile {
public:
    // Brings the copy up to the file at `percorso`: the file is read only
    // when its state on disk differs from the one read last (or when the
    // last reading came so soon after a write that a second write in the
    // same clock tick could have kept that state). True when the bytes or
    // the outcome changed, so the caller parses them again.
    bool Aggiorna(const QString& percorso);
    EsitoLettura Esito() const { return esito_; }
    const QByteArray& Dati() const { return dati_; }
    // The program has just written `dati` into place at `percorso`.
    void Scritto(const QString& percorso, const QByteArray& dati);

private:
    bool valida_ = false;
    bool recente_ = false;
    EsitoLettura esito_ = EsitoLettura::Assente;
    QByteArray dati_;
    StatoFile stato_;
};

// Stamps the file open for writing as modified just before the clock tick
// of the moment, so that any later write, even in this same tick, gives it
// another time and its copy is not trusted past it. Called before the file
// is renamed into place.
void DataPrimaDelTic(int fd);

// A write of the settings file at `percorso` failed with errno e (the file
// stays as it was): told once per file and run, by AvvisaFileFuoriLimite.
void ScritturaImpostazioniFallita(const QString& percorso, int e);

// Shows, once per file and run, the message for each settings file found
// beyond the bounds, and for each whose write failed, since the last call.
// The readers and writers call it last, when they hold nothing of their
// copies: the box lets other code read settings.
void AvvisaFileFuoriLimite();
// The program's warning box those messages are told with, set once at start;
// until it is set they wait.
void ImpostaAvvisoImpostazioni(std::function<void(const QString& testo)> avviso);

// For tests: how many times a settings file's bytes were taken in anew
// (each one is a parse of the whole file), and how many times the program
// wrote one (each writer calls ContaScrittura).
int CaricamentiImpostazioni();
int ScrittureImpostazioni();
void ContaScrittura();

}  // namespace win
