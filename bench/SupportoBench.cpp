#include "bench/SupportoBench.h"

#include <QFile>
#include <cstdio>

namespace bench {

void AzzeraPicco() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

double PiccoMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("VmHWM:")) return riga.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

win::Pulsante SenzaFinestre::MsgBox(const QString& testo, const QString&, win::Icona, win::Pulsanti) {
    std::fprintf(stderr, "%s: %s\n", programma_, testo.toLocal8Bit().constData());
    Messaggi = true;
    return win::Pulsante::OK;
}

QString SenzaFinestre::ApriFile(const win::DialogoFile&) {
    Messaggi = true;
    return QString();
}

}  // namespace bench
