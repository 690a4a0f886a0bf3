/*
 * Tunes the glibc heap where that library is present, and on any system sizes and keeps the global
 * pool's threads.
 */
#include "startup/Allocatore.h"

#include <QThreadPool>
#include <cstdlib>  // defines __GLIBC__ on glibc systems
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ImpostaAllocatore() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
    QThreadPool* pittura = QThreadPool::globalInstance();
    pittura->setStackSize(1024 * 1024);
    pittura->setExpiryTimeout(-1);
}
