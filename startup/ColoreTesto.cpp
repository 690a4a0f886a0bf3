#include "startup/ColoreTesto.h"

#include <QPalette>
#include <QWidget>

#include "platform/win/Contrasto.h"

namespace {

// The roles a text is drawn with: a label's, a box's, a button's.
constexpr QPalette::ColorRole kRuoliTesto[] = {QPalette::WindowText, QPalette::Text,
                                               QPalette::ButtonText};

}  // namespace

void ColoraTesto(QWidget* w, const std::optional<QColor>& perSfondoChiaro,
                 const std::optional<QColor>& sfondo) {
    QPalette p = w->palette();
    const QColor qui =
        perSfondoChiaro
            ? win::ColoreSuSfondo(*perSfondoChiaro, sfondo.value_or(p.color(w->backgroundRole())))
            : QColor();
    QPalette::ResolveMask ereditati = 0;
    for (int g = 0; g < int(QPalette::NColorGroups); ++g)
        for (QPalette::ColorRole ruolo : kRuoliTesto) {
            if (perSfondoChiaro)
                p.setColor(QPalette::ColorGroup(g), ruolo, qui);
            else
                ereditati |= QPalette::ResolveMask(1)
                             << (int(ruolo) + g * int(QPalette::NColorRoles));
        }
    // The roles taken back from the parent: a role whose bit is clear is
    // inherited.
    p.setResolveMask(p.resolveMask() & ~ereditati);
    w->setPalette(p);
}
