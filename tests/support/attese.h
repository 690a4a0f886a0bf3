#pragma once
// Waits of the tests that run on a desktop of their own (scripts/con-x): the
// virtual X server and its window manager share the machine with the rest of
// a parallel run, and there an activation or a key can take seconds to
// arrive. A wait ends as soon as its condition holds, so the long limit costs
// a passing test nothing; it only keeps a loaded machine from failing one.

#include <QTest>
#include <QWidget>

namespace zoqtest {

constexpr int kAttesaDesktopMs = 60000;

inline bool AttivaSulDesktop(QWidget* w) {
    return QTest::qWaitForWindowActive(w, kAttesaDesktopMs);
}
inline bool EspostaSulDesktop(QWidget* w) {
    return QTest::qWaitForWindowExposed(w, kAttesaDesktopMs);
}

}  // namespace zoqtest

#define QTRY_VERIFY_DESKTOP(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, zoqtest::kAttesaDesktopMs)
#define QTRY_COMPARE_DESKTOP(attuale, atteso) \
    QTRY_COMPARE_WITH_TIMEOUT(attuale, atteso, zoqtest::kAttesaDesktopMs)
