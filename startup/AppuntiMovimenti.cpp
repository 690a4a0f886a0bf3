/*
 * Builds and recognises the mark of copied transactions: a copy without row text still carries it,
 * and the check compares its bytes, not just the format's presence.
 */
#include "startup/AppuntiMovimenti.h"

#include <QMimeData>
#include <QString>

#include "platform/win/Interfaccia.h"

QMimeData* DatiMovimentiCopiati(const QString& righe) {
    auto* dati = new QMimeData;
    dati->setData(QString::fromLatin1(kFormatoMovimenti), QByteArray(kMarcaMovimenti));
    if (!righe.isEmpty()) dati->setText(righe);
    return dati;
}

bool AppuntiConMovimenti() {
    const QMimeData* dati = win::Interfaccia::Corrente().Appunti();
    return dati && dati->data(QString::fromLatin1(kFormatoMovimenti)) == kMarcaMovimenti;
}
