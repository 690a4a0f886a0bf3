#pragma once
// What the benchmarks share: peak memory of a stretch of work, and an
// interface that lets no box wait for a person.

#include "platform/win/Interfaccia.h"

namespace benchmark {
class State;
}

#include <QByteArray>
#include <QString>
#include <functional>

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

struct ArchivioGenerato;

// The baselines of the analyses: `sql` run at each iteration on the file at
// `percorso`, opened read-only straight through SQLite, `riga` called with
// each result row (column values by index). A failure to open, prepare or
// read ends the benchmark with the engine's message, so a baseline that did
// not run never reports a time. The rows of the last iteration. With
// cacheProgramma the connection keeps as many pages as the program's own.
int InterrogazioneGrezza(benchmark::State& st, const QString& percorso, const QByteArray& sql,
                         const std::function<void(const std::function<double(int)>&)>& riga,
                         bool cacheProgramma = false);

// A working copy of a generated archive beside it, "lavoro-<nome>", writable
// by its owner only; an earlier copy of that name is replaced. Its path.
QString CopiaDiLavoro(const ArchivioGenerato& a, const QString& nome);
// The open working copy closed (the main window first) and removed.
void ChiudiCopia();

// The archive at `percorso` as the program's open archive, read and
// written, with the register's layout applied to an empty sheet; opened
// shared when others must read it meanwhile.
void ApriArchivio(const QString& percorso, bool esclusivo = true);

// The program as a benchmark runs it: a throw-away user's settings and
// runtime folders, an Italian locale, the program folder build/bin, no box
// waiting for a person; `fine` runs after the benchmarks, before the
// interface goes.
int Esegui(int argc, char** argv, SenzaFinestre& interfaccia,
           const std::function<void()>& fine = {});

}  // namespace bench
