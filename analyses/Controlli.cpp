/*
 * Makes controls that carry an object name and belong to the given parent, which deletes them with
 * itself; placing them in a layout is left to the caller.
 */
#include "analyses/Controlli.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

QComboBox* Elenco(QWidget* genitore, const char* nome, bool ordinato) {
    auto* c = new QComboBox(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(false);
    c->setProperty("Sorted", ordinato);
    c->setMinimumContentsLength(18);
    // The width follows the 18-character minimum, so a long entry does not stretch the window.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QRadioButton* Opzione(QWidget* genitore, const char* nome, const QString& testo) {
    auto* o = new QRadioButton(testo, genitore);
    o->setObjectName(QString::fromLatin1(nome));
    return o;
}

QLabel* Etichetta(QWidget* genitore, const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}
