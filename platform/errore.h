#pragma once
// The one exception type of the program: a numbered error with an Italian
// description, as the error report shows it.

#include <QString>
#include <exception>

class Errore : public std::exception {
public:
    Errore(long numero, const QString& descrizione)
        : Number(numero), Description(descrizione), testo_(descrizione.toUtf8()) {}

    long Number;
    QString Description;

    const char* what() const noexcept override { return testo_.constData(); }

private:
    QByteArray testo_;
};
