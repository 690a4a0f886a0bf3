/*
 * Builds an editor button; autoDefault is switched off because Qt turns it on for buttons inside a
 * dialog.
 */
#include "masterdata/PulsanteEditor.h"

#include <QPushButton>

QPushButton* PulsanteEditor(QWidget* genitore, const char* nome, const QString& testo,
                            const QString& suggerimento) {
    auto* p = new QPushButton(testo, genitore);
    p->setObjectName(QString::fromLatin1(nome));
    p->setToolTip(suggerimento);
    p->setAutoDefault(false);
    return p;
}
