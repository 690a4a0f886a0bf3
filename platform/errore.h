#pragma once
// The one exception type of the program: a numbered error with an Italian
// description, as the error report shows it.

#include <QString>
#include <exception>

// A failure of the system that the user can mend, with the user's own file or
// folder it concerns (platform/ErroriSistema.h tells it in words).
enum class GuastoSistema {
    Nessuno,
    DiscoPieno,
    CartellaNonScrivibile,
    FileNonScrivibile,
    CartellaMancante,
    FileMancante,
    FileInUso,
    // The device failed to read or write the file (EIO: a disk that fails,
    // a stick pulled out).
    LetturaFallita,
    ScritturaFallita,
};

class Errore : public std::exception {
public:
    Errore(long numero, const QString& descrizione)
        : Number(numero), Description(descrizione), testo_(descrizione.toUtf8()) {}
    Errore(long numero, const QString& descrizione, GuastoSistema guasto, const QString& percorso)
        : Number(numero),
          Description(descrizione),
          Guasto(guasto),
          Percorso(percorso),
          testo_(descrizione.toUtf8()) {}

    long Number;
    QString Description;
    // Nessuno, or the cause the error report tells first, in words, naming
    // Percorso (a file, or a folder for the folder's causes).
    GuastoSistema Guasto = GuastoSistema::Nessuno;
    QString Percorso;

    const char* what() const noexcept override { return testo_.constData(); }

private:
    QByteArray testo_;
};
