#include "platform/win/PrevInstance.h"

#include <QLockFile>
#include <memory>

#include "platform/win/Cartelle.h"

namespace win {

namespace {

std::unique_ptr<QLockFile>& blocco() {
    static std::unique_ptr<QLockFile> b;
    return b;
}

}  // namespace

QString FileIstanza() {
    const QString cartella = CartellaTemporanea();
    return cartella.isEmpty() ? QString() : cartella + QStringLiteral("zoq5.lock");
}

bool PrevInstance() {
    if (blocco() && blocco()->isLocked()) return false;
    const QString file = FileIstanza();
    if (file.isEmpty()) return false;
    auto b = std::make_unique<QLockFile>(file);
    // A live instance may run for days: only a dead owner makes a lock stale.
    b->setStaleLockTime(0);
    if (b->tryLock(0)) {
        blocco() = std::move(b);
        return false;
    }
    return b->error() == QLockFile::LockFailedError;
}

void RilasciaIstanza() { blocco().reset(); }

}  // namespace win
