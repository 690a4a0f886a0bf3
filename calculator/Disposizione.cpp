/*
 * Converts design pixels to screen pixels through Px and builds the fonts on one shared family
 * list.
 */
#include "calculator/Disposizione.h"

#include <QFont>
#include <QWidget>
#include <cmath>

bool Dpi_96(const QWidget* w) { return w->logicalDpiY() == 96; }

// At 120 dots per inch 20 becomes 25, and 13 becomes 16.25, rounded to 16.
int Px(const QWidget* w, int pixel) {
    return int(std::lround(pixel * w->logicalDpiY() / 96.0));
}

void Metti(QWidget* w, int x, int y, int larghezza, int altezza) {
    w->setGeometry(Px(w, x), Px(w, y), Px(w, larghezza), Px(w, altezza));
}

QFont Carattere_Sistema() {
    // Where the design font is missing, one as narrow takes its place, so
    // the texts fit their controls.
    QFont carattere;
    carattere.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                           QStringLiteral("Arial")});
    return carattere;
}

void Imposta_Carattere_Finestra(QWidget* finestra) {
    QFont carattere = Carattere_Sistema();
    // A point size already follows the screen's dots per inch, so it does not pass through Px.
    carattere.setPointSize(8);
    finestra->setFont(carattere);
}

QFont Carattere_Pixel(const QWidget* w, int px, bool grassetto) {
    QFont carattere = Carattere_Sistema();
    carattere.setPixelSize(Px(w, px));
    carattere.setBold(grassetto);
    return carattere;
}
