/*
 * Looks the folder up in the machine-wide registry settings; an invalid variant becomes an empty
 * string.
 */
#include "startup/CartellaKTV.h"
#include "startup/basRegistry.h"
#include "startup/modUtilKTV.h"

QString CartellaKTV() {
    const QVariant v =
        RegLeggiValore(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Vobra\\Domanzo"),
                       QStringLiteral("Directory"));
    return v.isValid() ? v.toString() : QString();
}
