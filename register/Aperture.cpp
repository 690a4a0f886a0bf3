#include "register/Aperture.h"

#include <QDialog>

namespace aperture {

Apertura<QDialog*()> frmVarImpostazioni;
Apertura<QDialog*()> frmAnaDispGiornaliera;
Apertura<void(const QDate&, const QDate&, short, const QString&, bool)> EsportaMovimenti;
Apertura<void(qint32)> frmGirocontiEdit;
Apertura<qint32(qint32)> frmTabRisorse;
Apertura<qint32(qint32)> frmTabSoggetti;
Apertura<qint32(qint32)> frmTabDescrizioni;
Apertura<qint32(qint32)> frmTabDestinazioni;
Apertura<qint32(qint32, qint32)> frmTabModalita;
Apertura<SceltaGruppo(qint32)> frmTabGruppi;

}  // namespace aperture

void MostraModale(QDialog* finestra, QWidget* proprietario) {
    if (!finestra) return;
    if (finestra->parentWidget() != proprietario)
        finestra->setParent(proprietario, finestra->windowFlags() | Qt::Dialog);
    finestra->exec();
}
