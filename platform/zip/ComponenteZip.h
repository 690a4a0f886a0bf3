#pragma once
// The zip component of the backup copies, on libzip: one file compressed into
// a zip file as one entry, and the entries of a zip file extracted into a
// folder one at a time. Results are libzip's error numbers (0 = success);
// ErroreSistema() gives the errno behind the last failure, 0 when none.

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

// What a compression works on, by value: it may run on a thread of its own.
struct LavoroZip {
    QString Sorgente;  // the file to compress
    QString Voce;      // its entry's name
    QString FileZip;   // the zip to write
};

// What a compression shares with whoever waits for it, on another thread.
class StatoZip {
public:
    // How far it has come, 0 to 1000.
    std::atomic<int> Millesimi{0};
    // The errno behind the last failure, 0 when none.
    int ErroreSistema = 0;
    // The zip took the destination's place, but the folder's sync after the
    // rename failed with this errno: its name may not be on the disk yet
    // (0 when it is).
    int SincroniaCartella = 0;
    // Called on the compression's thread with the share done, 0 to 100.
    std::function<void(double percento)> SuAvanzamento;

    // Asks the compression to stop (ZIP_ER_CANCELLED): true when it will
    // replace nothing, false when its zip was already taking the
    // destination's place.
    bool Annulla() {
        int f = kInCorso;
        return fase_.compare_exchange_strong(f, kAnnullata) || f == kAnnullata;
    }
    bool Annullata() const { return fase_ == kAnnullata; }
    // The compression's turn to replace the destination: false when it was
    // annulled first.
    bool Sostituzione() {
        int f = kInCorso;
        return fase_.compare_exchange_strong(f, kSostituzione);
    }

private:
    static constexpr int kInCorso = 0, kAnnullata = 1, kSostituzione = 2;
    std::atomic<int> fase_{kInCorso};
};

class ComponenteZip : public QObject {
    Q_OBJECT
public:
    explicit ComponenteZip(QObject* parent = nullptr) : QObject(parent) {}

    // Compression: the file FiltroFileZip of the folder CartellaBaseZip goes
    // into FileZip as its only entry, named NomeVoceZip (the file name when
    // empty). An existing FileZip is replaced only once the new one is
    // complete and on the disk: it is written under a hidden temporary name
    // beside it, owner-only from its creation and whatever it replaces,
    // synced and renamed (platform/FileSostitutivo.h); a failure removes it.
    // A sync that fails is a failed write (ZIP_ER_WRITE with its errno).
    // Extraction: the regular-file entries of FileZip whose names match
    // FiltroFileZip ("*" every one) are written, one at a time, to private
    // temporary files of CartellaEstrazioneZip (links, folders and devices
    // are skipped); FileInfo hands each over, and the temporary file is
    // removed when the handler returns. A backup copy holds one entry,
    // stored or deflated, not encrypted: a zip of more entries, or an entry
    // of another method, is no zip of ours (ZIP_ER_INCONS), refused before
    // anything is written; so is an entry whose declared size its
    // compressed data cannot give, one whose first bytes ControlloVoce
    // refuses (given the first kInizioVoce bytes, fewer only when the entry
    // is shorter, and the declared size, before anything is written), and
    // one whose data gives other than its declared size (stopped as soon as
    // it gives more). A size that can be true but does not fit the folder's
    // volume is a full disk (ZIP_ER_WRITE, ENOSPC), before anything is
    // written.
    static constexpr int kInizioVoce = 1024;
    std::function<bool(const QByteArray& inizio, quint64 dimensione)> ControlloVoce;
    QString FiltroFileZip;
    QString CartellaBaseZip;
    QString CartellaEstrazioneZip;
    QString FileZip;
    QString NomeVoceZip;

    int ComprimiZip();
    int EstraiZip();
    // The compression itself, on any thread: touches no QObject. Annulled,
    // it stops at its next block and removes what it wrote.
    static int Comprimi(const LavoroZip& lavoro, StatoZip& stato);
    int ErroreSistema() const { return erroreSistema_; }

    // An entry name that stays inside the extraction folder: no folders, no
    // "..", no drive, not empty.
    static bool NomeVoceSicuro(const QString& nome);

signals:
    // Progress of the compression, 0 to 100.
    void FileStatus(double percento);
    // One extracted entry: its name in the zip file and the temporary file
    // that holds it, complete and synced. The handler may link it elsewhere.
    void FileInfo(const QString& nome, const QString& fileEstratto);

private:
    int erroreSistema_ = 0;
};
