// The writes open in the process, over every database, and the work that
// waits for the last of them to end.
#include <functional>
#include <utility>
#include <vector>

#include "platform/jet/interno.h"
#include "platform/jet/jet.h"

namespace jet {

namespace {

// The user-interface thread is the only one that writes archives.
int& aperte() {
    static int n = 0;
    return n;
}

std::vector<std::function<void()>>& inAttesa() {
    static std::vector<std::function<void()>> v;
    return v;
}

}  // namespace

int ScrittureAperte() { return aperte(); }

void DopoLeScritture(std::function<void()> azione) {
    if (!azione) return;
    if (aperte() > 0) {
        inAttesa().push_back(std::move(azione));
        return;
    }
    azione();
}

void ScritturaIniziata() { ++aperte(); }

void ScritturaFinita() {
    if (aperte() > 0) --aperte();
    // An action may write in its turn: what it queues then waits for that.
    while (aperte() == 0 && !inAttesa().empty()) {
        std::function<void()> azione = std::move(inAttesa().front());
        inAttesa().erase(inAttesa().begin());
        try {
            azione();
        } catch (...) {
            // An action's failure is its own: the write has ended and is not
            // failed by it, and the actions after it still run.
        }
    }
}

}  // namespace jet
