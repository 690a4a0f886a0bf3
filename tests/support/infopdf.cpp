/*
 * Runs pdfinfo and picks three values from its "key: value" lines.
 */
#include "tests/support/infopdf.h"

#include <QProcess>
#include <QRegularExpression>

namespace zoqtest {

InfoPdf LeggiInfoPdf(const QString& percorso) {
    InfoPdf info;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), percorso});
    // A missing program, a timeout and an unreadable PDF look alike to the caller: letto stays
    // false and the other fields keep their defaults.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return info;
    info.letto = true;
    for (const QString& riga : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        // Cut at the first colon only, so the title "Nota: marzo" stays whole.
        const qsizetype duepunti = riga.indexOf(QLatin1Char(':'));
        if (duepunti < 0) continue;
        const QString chiave = riga.left(duepunti), valore = riga.mid(duepunti + 1).trimmed();
        if (chiave == QLatin1String("Title")) info.titolo = valore;
        if (chiave == QLatin1String("Pages")) info.pagine = valore.toInt();
        if (chiave == QLatin1String("Page size")) {
            // "595.28 x 841.89 pts (A4)" gives 595.28 by 841.89; what follows "pts" is ignored.
            // Without a match pagina stays an invalid size.
            static const QRegularExpression misure(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts"));
            const QRegularExpressionMatch m = misure.match(valore);
            if (m.hasMatch())
                info.pagina = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
        }
    }
    return info;
}

}  // namespace zoqtest
