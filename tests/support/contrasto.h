#pragma once
// Whether a window's texts read in the desktop's palette: a dark palette as
// a desktop's dark scheme gives it, and the texts of a window measured
// against what is really drawn under them.
//
//   TemaScuro tema;                      // Fusion, dark palette, until the end of the scope
//   ... open the window ...
//   QStringList d = TestiIlleggibili(finestra);   // "lblX "testo": #rrggbb su #rrggbb, 2.1"
//
// Each label's, button's and box's text colour is the one its palette gives
// the role the style draws it with; what it is drawn on is the window's own
// picture of the control with that colour made transparent (the panel's
// fill, a picture, a button's bevel). The worst part of the text's area
// counts, less a fifth for frames and the like. A picture on a button with
// no text (a glyph), and a label's icon, count by their drawn pixels' best
// fifth. Header only:
// the calculator's tests use it too.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "platform/win/Contrasto.h"

namespace zoqtest {

// A desktop's dark scheme: light text on dark windows, boxes and buttons.
inline QPalette TavolozzaScura() {
    QPalette p;
    const QColor testo("#eeeeec"), spento("#8b8b8b");
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disattivo = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, QColor("#353535"));
        p.setColor(g, QPalette::WindowText, disattivo ? spento : testo);
        p.setColor(g, QPalette::Base, QColor("#2d2d2d"));
        p.setColor(g, QPalette::AlternateBase, QColor("#383838"));
        p.setColor(g, QPalette::Text, disattivo ? spento : testo);
        p.setColor(g, QPalette::Button, QColor("#3c3c3c"));
        p.setColor(g, QPalette::ButtonText, disattivo ? spento : testo);
        p.setColor(g, QPalette::BrightText, Qt::white);
        p.setColor(g, QPalette::Light, QColor("#505050"));
        p.setColor(g, QPalette::Midlight, QColor("#454545"));
        p.setColor(g, QPalette::Mid, QColor("#2a2a2a"));
        p.setColor(g, QPalette::Dark, QColor("#1e1e1e"));
        p.setColor(g, QPalette::Shadow, QColor("#141414"));
        p.setColor(g, QPalette::Highlight, QColor("#2a76c6"));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::ToolTipBase, QColor("#2d2d2d"));
        p.setColor(g, QPalette::ToolTipText, testo);
        p.setColor(g, QPalette::PlaceholderText, spento);
        p.setColor(g, QPalette::Link, QColor("#8ab4f8"));
        p.setColor(g, QPalette::LinkVisited, QColor("#c58af9"));
    }
    return p;
}

// The application in Fusion with the dark palette while it lives; then as
// it was.
class TemaScuro {
public:
    TemaScuro() : stile_(QApplication::style()->name()), tavolozza_(QApplication::palette()) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(TavolozzaScura());
    }
    ~TemaScuro() {
        QApplication::setStyle(stile_);
        QApplication::setPalette(tavolozza_);
    }
    TemaScuro(const TemaScuro&) = delete;
    TemaScuro& operator=(const TemaScuro&) = delete;

private:
    QString stile_;
    QPalette tavolozza_;
};

// The largest side of a label's picture that is an icon, not a photograph.
inline constexpr int kLatoIcona = 24;

namespace dettaglio {

// The window's picture of the control, as drawn now.
inline QImage Ripresa(QWidget* finestra, QWidget* w) {
    return finestra->grab(QRect(w->mapTo(finestra, QPoint()), w->size())).toImage();
}

// The contrast of the colour against the image's pixels within the area
// (in the control's coordinates): the worst but for the worst fifth. With
// the glyph's own pixels instead of one colour: its strongest fifth, as an
// icon reads by its outline on a fill of its own.
inline double ContrastoNellArea(const QColor& colore, const QImage& immagine, const QRect& area,
                                const QImage* inchiostro = nullptr) {
    const double scala = immagine.devicePixelRatio();
    std::vector<double> misure;
    const QRect r(QPoint(int(area.left() * scala), int(area.top() * scala)),
                  QPoint(int(area.right() * scala), int(area.bottom() * scala)));
    for (int y = std::max(0, r.top()); y <= std::min(immagine.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(immagine.width() - 1, r.right()); ++x) {
            QColor c = colore;
            if (inchiostro) {
                const QColor i = inchiostro->pixelColor(x - r.left(), y - r.top());
                if (i.alpha() < 160) continue;
                c = i;
            }
            misure.push_back(win::Contrasto(c, immagine.pixelColor(x, y)));
        }
    if (misure.empty()) return 21;
    std::sort(misure.begin(), misure.end());
    return misure[inchiostro ? misure.size() * 4 / 5 : misure.size() / 5];
}

// The colour at the area's centre, for the message.
inline QColor AlCentro(const QImage& immagine, const QRect& area) {
    const double scala = immagine.devicePixelRatio();
    const QPoint c = area.center() * scala;
    return immagine.pixelColor(std::clamp(c.x(), 0, immagine.width() - 1),
                               std::clamp(c.y(), 0, immagine.height() - 1));
}

inline QString Nome(const QWidget* w, const QString& testo) {
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                      : w->objectName()) +
           (testo.isEmpty() ? QString() : " \"" + testo.left(30) + "\"");
}

// The role the style draws the control's text with.
inline QPalette::ColorRole Ruolo(const QWidget* w) {
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return QPalette::WindowText;
    if (qobject_cast<const QAbstractButton*>(w)) return QPalette::ButtonText;
    if (qobject_cast<const QLineEdit*>(w)) return QPalette::Text;
    return w->foregroundRole();
}

inline QString Testo(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->pixmap().isNull() ? l->text() : QString();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return {};
}

// Where the text lies: a label's text as aligned in it, a box's or a
// button's inside its frame.
inline QRect AreaTesto(const QWidget* w, const QString& testo) {
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap()) return l->contentsRect();
        QString semplice = testo;
        if (l->textFormat() == Qt::RichText)
            semplice = QTextDocumentFragment::fromHtml(testo).toPlainText();
        return w->style()
            ->itemTextRect(l->fontMetrics(), l->contentsRect(), int(l->alignment()), true, semplice)
            .intersected(l->contentsRect());
    }
    return w->rect().adjusted(4, 4, -4, -4);
}

}  // namespace dettaglio

// The texts of the window that do not read at 4.5:1 on what they are drawn
// on, each named with its control, its colour, its background and the ratio;
// disabled controls and selected text aside. With conGlifi, the pictures of
// buttons without text and the icons of labels (a label's picture of at most
// kLatoIcona) too: a program's own glyphs; the style's icons are the style's.
inline QStringList TestiIlleggibili(QWidget* finestra, bool conGlifi = false) {
    using namespace dettaglio;
    QStringList d;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (w->window() != finestra || !w->isVisibleTo(finestra) || !w->isEnabled()) continue;
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
            !qobject_cast<QLineEdit*>(w))
            continue;
        const QString testo = Testo(w);
        if (w->size().isEmpty()) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->hasSelectedText()) continue;
        auto* pulsante = qobject_cast<QAbstractButton*>(w);
        auto* etichetta = qobject_cast<QLabel*>(w);
        const bool icona_etichetta = etichetta && !etichetta->pixmap().isNull() &&
                                     w->width() <= kLatoIcona && w->height() <= kLatoIcona;
        const bool glifo =
            conGlifi && ((pulsante && !pulsante->icon().isNull()) || icona_etichetta);
        if (testo.trimmed().isEmpty() && !glifo) continue;
        const QPalette::ColorRole ruolo = Ruolo(w);
        const QColor colore = w->palette().color(ruolo);
        // What lies under the text: the control drawn with its text
        // transparent and without its picture.
        const QPalette prima = w->palette();
        QPalette senza = prima;
        for (auto g : {QPalette::Active, QPalette::Inactive})
            senza.setColor(g, ruolo, Qt::transparent);
        const QIcon icona = pulsante ? pulsante->icon() : QIcon();
        const QPixmap figura = icona_etichetta ? etichetta->pixmap() : QPixmap();
        w->setPalette(senza);
        if (pulsante) pulsante->setIcon(QIcon());
        if (icona_etichetta) etichetta->clear();
        const QImage sotto = Ripresa(finestra, w);
        w->setPalette(prima);
        if (pulsante) pulsante->setIcon(icona);
        if (icona_etichetta) etichetta->setPixmap(figura);
        if (!testo.trimmed().isEmpty()) {
            const QRect area = AreaTesto(w, testo);
            const double c = ContrastoNellArea(colore, sotto, area);
            if (c < win::kContrastoTesto)
                d << QString("%1: %2 su %3, %4")
                         .arg(Nome(w, testo), colore.name(), AlCentro(sotto, area).name())
                         .arg(c, 0, 'f', 1);
        } else {
            // A glyph: its drawn pixels against what is under it, a button's
            // picture in its middle, a label's filling it.
            const QSize lato =
                icona_etichetta ? w->size() : pulsante->iconSize().boundedTo(pulsante->size());
            const QRect area(
                QPoint((w->width() - lato.width()) / 2, (w->height() - lato.height()) / 2), lato);
            const QPixmap p =
                icona_etichetta ? figura : icona.pixmap(lato, sotto.devicePixelRatio());
            const QImage inchiostro = p.toImage()
                                          .convertToFormat(QImage::Format_ARGB32)
                                          .scaled(area.size() * sotto.devicePixelRatio());
            const double c = ContrastoNellArea(colore, sotto, area, &inchiostro);
            if (c < win::kContrastoTesto)
                d << QString("%1: immagine su %2, %3")
                         .arg(Nome(w, QString()), AlCentro(sotto, area).name())
                         .arg(c, 0, 'f', 1);
        }
    }
    return d;
}

}  // namespace zoqtest
