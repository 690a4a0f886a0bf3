/*
 * Returns the focus to an enabled field with its text selected, so typing replaces it.
 */
#include "platform/win/RiprendiCasella.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace win {

void RiprendiCasella(QWidget* casella) {
    if (!casella || !casella->isEnabled()) return;
    // Only an editable combo box has a line edit; other widgets just get the focus.
    if (auto* testo = qobject_cast<QLineEdit*>(casella))
        testo->selectAll();
    else if (auto* elenco = qobject_cast<QComboBox*>(casella); elenco && elenco->lineEdit())
        elenco->lineEdit()->selectAll();
    casella->setFocus();
    QWidget* finestra = casella->window();
    if (finestra->isVisible() && !finestra->isActiveWindow()) finestra->activateWindow();
}

}  // namespace win
