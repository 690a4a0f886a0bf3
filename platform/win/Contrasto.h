#pragma once
// How well a colour reads on another: the relative luminance of sRGB colours
// and their contrast ratio (1 for equal colours, 21 for black on white), and
// the shades that make a colour readable on the background it stands on. A
// text reads at a ratio of 4.5 or more. Header only: zoqcalc uses it too.

#include <QColor>
#include <cmath>

namespace win {

// A text reads on its background at this contrast ratio or more.
inline constexpr double kContrastoTesto = 4.5;

// Below this luminance a background is dark: white reads better on it than
// black (the luminance at which the two read alike).
inline constexpr double kLuminanzaMediana = 0.179;

// The relative luminance of the colour: 0 for black, 1 for white.
inline double Luminanza(const QColor& colore) {
    const auto lineare = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor c = colore.toRgb();
    return 0.2126 * lineare(c.redF()) + 0.7152 * lineare(c.greenF()) + 0.0722 * lineare(c.blueF());
}

// The contrast ratio of two colours, from 1 to 21, whichever is lighter.
inline double Contrasto(const QColor& a, const QColor& b) {
    const double la = Luminanza(a), lb = Luminanza(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline bool SfondoScuro(const QColor& sfondo) { return Luminanza(sfondo) < kLuminanzaMediana; }

// The colour a, moved towards b by the share verso (0: a, 1: b).
inline QColor Misto(const QColor& a, const QColor& b, double verso) {
    const QColor x = a.toRgb(), y = b.toRgb();
    return QColor::fromRgbF(float(x.redF() + (y.redF() - x.redF()) * verso),
                            float(x.greenF() + (y.greenF() - x.greenF()) * verso),
                            float(x.blueF() + (y.blueF() - x.blueF()) * verso));
}

// The colour where it reads on the background; else its shade, mixed towards
// white on a dark background and towards black on a light one, just far
// enough to read there (white and black read on any background).
inline QColor Leggibile(const QColor& colore, const QColor& sfondo,
                        double rapporto = kContrastoTesto) {
    if (Contrasto(colore, sfondo) >= rapporto) return colore;
    const QColor verso = SfondoScuro(sfondo) ? QColor(Qt::white) : QColor(Qt::black);
    const auto misto = [&](double t) { return Misto(colore, verso, t); };
    // The least mix that reads: the ratio grows with the mix.
    double basso = 0, alto = 1;
    for (int i = 0; i < 20; ++i) {
        const double t = (basso + alto) / 2;
        (Contrasto(misto(t), sfondo) >= rapporto ? alto : basso) = t;
    }
    return misto(alto);
}

// A text's colour on a background of its own: the one given where it reads
// there, else black or white, whichever reads better.
inline QColor TestoSu(const QColor& testo, const QColor& sfondo) {
    if (Contrasto(testo, sfondo) >= kContrastoTesto) return testo;
    return SfondoScuro(sfondo) ? QColor(Qt::white) : QColor(Qt::black);
}

// A colour chosen for the light backgrounds of a light desktop (the red of a
// negative amount, a link's green, a highlight's blue): as chosen there; on a
// dark background, its shade that reads there.
inline QColor ColoreSuSfondo(const QColor& perSfondoChiaro, const QColor& sfondo) {
    return SfondoScuro(sfondo) ? Leggibile(perSfondoChiaro, sfondo) : perSfondoChiaro;
}

}  // namespace win
