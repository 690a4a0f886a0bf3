/*
 * Makes push buttons and sets them out in a row. Each button belongs to the genitore it is given,
 * while the row is returned without a parent, so the caller must put it in a widget or another
 * layout.
 */
#include "startup/Pulsanti.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

class Stretto : public QPushButton {
public:
    using QPushButton::QPushButton;

    // Lets a layout squeeze the button down to its caption, the frame and one blank on each side;
    // the height stays QPushButton's own.
    QSize minimumSizeHint() const override {
        QStyleOptionButton o;
        initStyleOption(&o);
        const int cornice = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, this);
        const int margine = fontMetrics().horizontalAdvance(QLatin1Char(' '));
        QString testo = text();
        // The mnemonic mark is not drawn, so "&Apri" is measured as "Apri".
        testo.remove(QLatin1Char('&'));
        return {fontMetrics().horizontalAdvance(testo) + cornice + 2 * margine,
                QPushButton::minimumSizeHint().height()};
    }
};

}  // namespace

QPushButton* PulsanteEditor(QWidget* genitore, const char* nome, const QString& testo,
                            const QString& suggerimento) {
    auto* p = new QPushButton(testo, genitore);
    p->setObjectName(QString::fromLatin1(nome));
    p->setToolTip(suggerimento);
    return p;
}

QPushButton* PulsantePredefinito(QWidget* genitore, const char* nome, const QString& testo) {
    auto* p = new QPushButton(testo, genitore);
    p->setObjectName(QString::fromLatin1(nome));
    p->setDefault(true);
    return p;
}

QPushButton* PulsanteStretto(QWidget* genitore, const QString& testo) {
    return new Stretto(testo, genitore);
}

QHBoxLayout* RigaPulsanti(std::initializer_list<QPushButton*> sinistra,
                          std::initializer_list<QPushButton*> destra) {
    auto* riga = new QHBoxLayout;
    for (QPushButton* p : sinistra) riga->addWidget(p);
    // The stretch takes the spare width, keeping the two groups at opposite ends.
    riga->addStretch();
    for (QPushButton* p : destra) riga->addWidget(p);
    return riga;
}
