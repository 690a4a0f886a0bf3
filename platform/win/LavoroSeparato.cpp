#include "platform/win/LavoroSeparato.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace win {

namespace {

// How often the waiting loop looks at the work: a progress bar's pace.
constexpr int kPassoMs = 25;

struct Abbandoni {
    std::mutex m;
    std::condition_variable finito;
    int n = 0;
};

Abbandoni& abbandoni() {
    // Never destroyed: a detached work may end after the program's statics.
    static auto* a = new Abbandoni;
    return *a;
}

}  // namespace

struct LavoroSeparato::Stato {
    std::mutex m;
    bool finito = false;
    bool abbandonato = false;
    QEventLoop* ciclo = nullptr;  // the wait running now, on the caller's thread
    std::exception_ptr errore;    // what the work threw, for Attendi to throw again
};

LavoroSeparato::LavoroSeparato(std::function<void()> lavoro) : stato_(std::make_shared<Stato>()) {
    std::thread([stato = stato_, lavoro = std::move(lavoro)]() mutable {
        // No exception may leave the thread (the program would end): the
        // caller's wait throws it.
        std::exception_ptr errore;
        try {
            lavoro();
        } catch (...) {
            errore = std::current_exception();
        }
        // What it held goes before it counts as ended.
        lavoro = nullptr;
        std::lock_guard<std::mutex> l(stato->m);
        stato->errore = std::move(errore);
        stato->finito = true;
        if (stato->abbandonato) {
            Abbandoni& a = abbandoni();
            std::lock_guard<std::mutex> la(a.m);
            --a.n;
            a.finito.notify_all();
        }
    }).detach();
}

LavoroSeparato::~LavoroSeparato() { Abbandona(); }

bool LavoroSeparato::Finito() const {
    std::lock_guard<std::mutex> l(stato_->m);
    return stato_->finito;
}

void LavoroSeparato::Abbandona() {
    std::lock_guard<std::mutex> l(stato_->m);
    if (stato_->finito || stato_->abbandonato) return;
    stato_->abbandonato = true;
    {
        Abbandoni& a = abbandoni();
        std::lock_guard<std::mutex> la(a.m);
        ++a.n;
    }
    if (stato_->ciclo) stato_->ciclo->quit();
}

bool LavoroSeparato::Attendi(const std::function<void()>& passo) {
    QEventLoop ciclo;
    QTimer orologio;
    const auto guarda = [this, &ciclo, &passo] {
        if (passo) passo();
        std::lock_guard<std::mutex> l(stato_->m);
        if (stato_->finito || stato_->abbandonato) ciclo.quit();
    };
    QObject::connect(&orologio, &QTimer::timeout, &ciclo, guarda);
    {
        std::lock_guard<std::mutex> l(stato_->m);
        if (stato_->finito) return Fatto();
        if (stato_->abbandonato) return false;
        stato_->ciclo = &ciclo;
    }
    orologio.start(kPassoMs);
    ciclo.exec();
    std::lock_guard<std::mutex> l(stato_->m);
    stato_->ciclo = nullptr;
    if (stato_->abbandonato || !stato_->finito) return false;
    return Fatto();
}

bool LavoroSeparato::Fatto() {
    if (stato_->errore) std::rethrow_exception(std::exchange(stato_->errore, nullptr));
    return true;
}

int LavoroSeparato::Abbandonati() {
    Abbandoni& a = abbandoni();
    std::lock_guard<std::mutex> l(a.m);
    return a.n;
}

bool LavoroSeparato::AttendiAbbandonati(int ms) {
    Abbandoni& a = abbandoni();
    std::unique_lock<std::mutex> l(a.m);
    return a.finito.wait_for(l, std::chrono::milliseconds(ms), [&a] { return a.n == 0; });
}

}  // namespace win
