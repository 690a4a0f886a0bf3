/*
 * Lists the mounted volumes' roots, unless a replacement function is set.
 */
#include "platform/win/Volumi.h"

#include <QStorageInfo>
#include <algorithm>

namespace win {

namespace {

std::function<QStringList()>& sostituto() {
    static std::function<QStringList()> f;
    return f;
}

}  // namespace

QStringList RadiciVolumi() {
    // The replacement's list is returned as it is, neither sorted nor given final slashes.
    if (sostituto()) return sostituto()();
    QStringList r;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        QString radice = v.rootPath();
        // Added before the duplicate check, so equal roots compare equal.
        if (!radice.endsWith('/')) radice += '/';
        if (!r.contains(radice)) r << radice;
    }
    std::sort(r.begin(), r.end());
    return r;
}

void ImpostaRadiciVolumi(std::function<QStringList()> radici) { sostituto() = std::move(radici); }

}  // namespace win
