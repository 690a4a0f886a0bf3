#include "register/Aperture.h"

#include <QDialog>

namespace aperture {

Apertura<QDialog*()> frmVarImpostazioni;
Apertura<QDialog*()> frmAnaDispGiornaliera;
Apertura<void(const QDate&, const QDate&, short, const QString&, bool)> EsportaMovimenti;

}  // namespace aperture

void MostraModale(QDialog* finestra, QWidget* proprietario) {
    if (!finestra) return;
    if (finestra->parentWidget() != proprietario)
        finestra->setParent(proprietario, finestra->windowFlags() | Qt::Dialog);
    finestra->exec();
}
