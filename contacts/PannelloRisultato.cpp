/*
 * Builds a right-aligned label whose text the mouse can select for copying; without a genitore,
 * the caller must own it.
 */
#include "contacts/PannelloRisultato.h"

#include <QLabel>

QLabel* PannelloRisultato(const char* nome, QWidget* genitore) {
    auto* l = new QLabel(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setProperty("Tag", QStringLiteral("NODISABLE"));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
