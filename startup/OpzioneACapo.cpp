/*
 * Draws a radio button with a wrapped caption and reports sizes that match the drawing. The hints
 * take their heights from heightForWidth, which lays out the text with the same flags, breaks and
 * indent as paintEvent. A change to one must reach the other, or the caption is cut.
 */
#include "startup/OpzioneACapo.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int kFlagTesto = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// The widest the caption asks for before it wraps.
constexpr int kLarghezzaPreferita = 460;

}  // namespace

OpzioneACapo::OpzioneACapo(const QString& testo, QWidget* padre) : QRadioButton(testo, padre) {
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Fixed);
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

int OpzioneACapo::rientro() const {
    QStyleOptionButton o;
    initStyleOption(&o);
    return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &o, this) +
           style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &o, this) + 2;
}

// A long folder may wrap after each "/" as well as at the blanks.
QString OpzioneACapo::testoSpezzabile() const {
    QString t = text();
    // The zero-width space allows a break without taking room; it goes into a copy, so text()
    // stays as given.
    return t.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
}

int OpzioneACapo::heightForWidth(int larghezza) const {
    // At least 1 pixel wide, even when the button is narrower than its indent.
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, std::max(1, larghezza - rientro()), 0),
                                               kFlagTesto, testoSpezzabile());
    QStyleOptionButton o;
    initStyleOption(&o);
    return std::max(r.height(), style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &o, this)) +
           4;
}

QSize OpzioneACapo::sizeHint() const {
    const int testo = fontMetrics().horizontalAdvance(text());
    // A caption 700 pixels wide asks for 460 and wraps; one of 200 asks for 200, each plus the
    // indent and 2.
    const int w = rientro() + std::min(testo, kLarghezzaPreferita) + 2;
    return {w, heightForWidth(w)};
}

QSize OpzioneACapo::minimumSizeHint() const {
    const int w = rientro() + 160;
    return {w, heightForWidth(w)};
}

void OpzioneACapo::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    // With no text the style draws the indicator alone; the caption is drawn wrapped further down.
    o.text.clear();
    const int indicatore = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &o, this);
    // One line high, so that the indicator stays beside the first line instead of halfway down a
    // tall button.
    o.rect.setHeight(std::max(indicatore, fontMetrics().height()) + 2);
    p.drawControl(QStyle::CE_RadioButton, o);
    const QRect area = rect().adjusted(rientro(), 1, 0, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                             QPalette::WindowText));
    p.drawText(area, kFlagTesto, testoSpezzabile());
    if (hasFocus()) {
        QStyleOptionFocusRect f;
        f.initFrom(this);
        f.rect = fontMetrics().boundingRect(area, kFlagTesto, testoSpezzabile()).adjusted(-1, 0, 1, 1);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, f);
    }
}
