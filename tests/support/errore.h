#pragma once
// The error number a call raises: the Errore's Number, 0 when it raises none.
#include <functional>

#include "platform/errore.h"

namespace zoqtest {

inline long NumeroErrore(const std::function<void()>& f) {
    try {
        f();
    } catch (const Errore& e) {
        return e.Number;
    }
    return 0;
}

}  // namespace zoqtest
