#pragma once
// What the benchmarks share: peak memory of a stretch of work, and an
// interface that lets no box wait for a person.

#include "platform/win/Interfaccia.h"

#include <QString>

namespace bench {

// Peak resident memory since the last AzzeraPicco, in MB.
void AzzeraPicco();
double PiccoMB();

// No box may wait for a person: a message is printed and noted, and the
// answer is OK (a file dialog answers nothing).
class SenzaFinestre : public win::InterfacciaQt {
public:
    explicit SenzaFinestre(const char* programma) : programma_(programma) {}
    win::Pulsante MsgBox(const QString& testo, const QString&, win::Icona, win::Pulsanti) override;
    QString ApriFile(const win::DialogoFile&) override;
    bool Messaggi = false;

private:
    const char* programma_;
};

}  // namespace bench
