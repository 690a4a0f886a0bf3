/*
 * Makes the chart's fonts in pixels, at least 1 so that a small scale still gives a valid size,
 * unpacks colour numbers, and measures texts.
 */
#include "platform/chart/Testi.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/win/Interfaccia.h"

namespace chart {

QColor ColoreQt(long colore) {
    return QColor(int(colore & 255), int((colore >> 8) & 255), int((colore >> 16) & 255));
}

QFont FontTitolo(double scala) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(1, int(std::lround(15 * scala))));
    f.setBold(true);
    return f;
}

QFont FontTesti(double scala) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(1, int(std::lround(11 * scala))));
    return f;
}

// At scale 1, 9 points become 12 pixels. An empty name falls back to Arial; bit 1 of stile is
// bold, bit 2 italic.
QFont FontInPunti(const QString& nome, double punti, short stile, double scala) {
    QFont f(nome.isEmpty() ? QStringLiteral("Arial") : nome);
    // Scene units are pixels at 96 per inch.
    f.setPixelSize(std::max(1, int(std::lround(punti * scala * 96.0 / 72.0))));
    f.setBold(stile & 1);
    f.setItalic(stile & 2);
    return f;
}

// The width is that of the widest line after ACapo, the height one line spacing for each line.
QSizeF MisuraTesto(const QFont& font, const QString& testo) {
    const QFontMetricsF fm(font);
    const QStringList righe = win::ACapo(testo).split(QLatin1Char('\n'));
    double largo = 0;
    for (const QString& r : righe) largo = std::max(largo, fm.horizontalAdvance(r));
    return {largo, fm.lineSpacing() * righe.size()};
}

}  // namespace chart
