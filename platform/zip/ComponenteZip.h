#pragma once
// The zip component of the backup copies, on libzip: one file compressed into
// a zip file as one entry, and the entries of a zip file extracted into a
// folder one at a time. Results are libzip's error numbers (0 = success);
// ErroreSistema() gives the errno behind the last failure, 0 when none.

#include <QObject>
#include <QString>
#include <functional>

class ComponenteZip : public QObject {
    Q_OBJECT
public:
    explicit ComponenteZip(QObject* parent = nullptr) : QObject(parent) {}

    // Compression: the file FiltroFileZip of the folder CartellaBaseZip goes
    // into FileZip as its only entry, named NomeVoceZip (the file name when
    // empty). An existing FileZip is replaced only once the new one is
    // complete: it is written under a temporary name beside it and renamed.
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
