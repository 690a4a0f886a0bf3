/*
 * Builds option controls with their object names set, each owned by the parent widget it is given.
 */
#include "startup/Controlli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

QComboBox* Elenco(QWidget* genitore, const char* nome, bool ordinato) {
    auto* c = new QComboBox(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(false);
    // QComboBox does not act on this property itself: an entry added directly with addItem is not
    // sorted by it.
    c->setProperty("Sorted", ordinato);
    c->setMinimumContentsLength(18);
    // The width follows the minimum length set above, not the entries, so a long entry does not
    // widen the window.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

namespace {

template <class C>
C* Controllo(QWidget* genitore, const char* nome, const QString& testo) {
    auto* c = new C(testo, genitore);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

}  // namespace

QCheckBox* Casella(QWidget* genitore, const char* nome, const QString& testo) {
    return Controllo<QCheckBox>(genitore, nome, testo);
}

QRadioButton* Opzione(QWidget* genitore, const char* nome, const QString& testo) {
    return Controllo<QRadioButton>(genitore, nome, testo);
}

QLabel* Etichetta(QWidget* genitore, const char* nome, const QString& testo) {
    return Controllo<QLabel>(genitore, nome, testo);
}
