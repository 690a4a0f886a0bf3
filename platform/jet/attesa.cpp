// Waiting for another user's lock. SQLite calls the handler whenever a lock
// it needs is held by another connection; the handler sleeps a little and
// asks it to try again, until the wait has lasted AttesaBlocchi(): a few
// seconds, as long as another user's write may take.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>

#include "platform/jet/interno.h"

namespace jet {

namespace {

constexpr int kAttesaNormale = 5000;
// The hourglass only for waits a user would notice.
constexpr qint64 kPrimaDelSegnale = 100;

std::atomic<int>& attesaMassima() {
    static std::atomic<int> ms{kAttesaNormale};
    return ms;
}

std::function<void()>& segnale() {
    static std::function<void()> s;
    return s;
}

bool SulThreadPrincipale() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

thread_local quint64 attese = 0;

int Attendi(void*, int volte) {
    // One wait at a time on a thread: a statement waits for one lock.
    thread_local QElapsedTimer inizio;
    thread_local bool segnalata = false;
    if (volte == 0) {
        ++attese;
        inizio.start();
        segnalata = false;
    }
    const qint64 trascorsi = inizio.elapsed();
    const int massimo = attesaMassima();
    if (trascorsi >= massimo) return 0;
    if (!segnalata && trascorsi >= kPrimaDelSegnale && SulThreadPrincipale()) {
        segnalata = true;
        try {
            if (segnale()) segnale()();
        } catch (...) {
            // The engine calls this handler: no exception may cross its C
            // frames, and the signal (the hourglass) is only a courtesy.
        }
    }
    static const int passi[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int passo = volte < int(std::size(passi)) ? passi[volte] : 100;
    sqlite3_sleep(int(std::min<qint64>(passo, massimo - trascorsi)));
    return 1;
}

}  // namespace

void ImpostaAttesa(sqlite3* db) { sqlite3_busy_handler(db, &Attendi, nullptr); }

bool AttendiBlocco(int volte) { return Attendi(nullptr, volte) != 0; }

quint64 AtteseIniziate() { return attese; }

int AttesaBlocchi() { return attesaMassima(); }

int ImpostaAttesaBlocchi(int millisecondi) {
    return attesaMassima().exchange(millisecondi > 0 ? millisecondi : kAttesaNormale);
}

void SegnaleAttesa(std::function<void()> s) { segnale() = std::move(s); }

}  // namespace jet
