/*
 * Runs the X command-line tools as child processes and turns their printed text into window ids,
 * process ids and rectangles. Pila is the base: FinestreDi filters its list by process, and Sopra
 * compares positions in it. Nothing is cached, so each question asks the X server afresh.
 */
#include "tests/support/pila.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace zoqtest {

QString Xprop(const QStringList& argomenti) {
    QProcess p;
    p.start("xprop", argomenti);
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput());
}

QList<WId> Pila() {
    QList<WId> pila;
    const QString t = Xprop({"-root", "_NET_CLIENT_LIST_STACKING"});
    static const QRegularExpression id("0x[0-9a-fA-F]+");
    for (auto m = id.globalMatch(t.mid(t.indexOf('#'))); m.hasNext();)
        pila << WId(m.next().captured().toULongLong(nullptr, 16));
    return pila;
}

namespace {

qint64 Processo(WId w) {
    const QString t = Xprop({"-id", QString::number(w), "_NET_WM_PID"});
    const qsizetype uguale = t.indexOf('=');
    // A window without the property gives text with no equals sign, which becomes process 0.
    return uguale < 0 ? 0 : t.mid(uguale + 1).trimmed().toLongLong();
}

}  // namespace

QList<WId> FinestreDi(qint64 pid) {
    QList<WId> r;
    for (WId w : Pila())
        if (Processo(w) == pid) r << w;
    return r;
}

QRect Rettangolo(WId w) {
    QProcess p;
    p.start("xwininfo", {"-id", QString::number(w)});
    p.waitForFinished();
    const QString t = QString::fromLatin1(p.readAllStandardOutput());
    const auto numero = [&](const char* nome) {
        const QRegularExpression r(QString(nome) + ":\\s+(-?\\d+)");
        // A label that isn't found reads as 0, so a window already gone gives an all-zero
        // rectangle.
        return r.match(t).captured(1).toInt();
    };
    return {numero("Absolute upper-left X"), numero("Absolute upper-left Y"), numero("Width"),
            numero("Height")};
}

bool Sopra(WId a, WId b) {
    return QTest::qWaitFor(
        [&] {
            const QList<WId> pila = Pila();
            // A window b that isn't listed has index -1, so any listed a counts as above it.
            return pila.contains(a) && pila.indexOf(a) > pila.indexOf(b);
        },
        5000);
}

QString Xdotool(const QStringList& argomenti) {
    QProcess p;
    p.start("xdotool", argomenti);
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput());
}

bool EntroUnMinuto(const std::function<bool()>& condizione) {
    const QDeadlineTimer scadenza(60000);
    while (!condizione()) {
        // Checked after the condition, which is therefore asked at least once.
        if (scadenza.hasExpired()) return false;
        QTest::qWait(100);
    }
    return true;
}

}  // namespace zoqtest
