/*
 * Reads pictures from the program folder and puts them on labels, checking the control's type
 * before touching the disk.
 */
#include "startup/CaricaImmagine.h"

#include <QImageReader>
#include <QLabel>

#include "platform/errore.h"
#include "platform/win/Cartelle.h"
#include "startup/FileCartelle.h"

QPixmap ImmagineProgramma(const QString& nomeFile) {
    QImageReader lettore(PercorsoConBarra(win::CartellaProgramma()) + QStringLiteral("img/") +
                         nomeFile);
    return QPixmap::fromImage(lettore.read());
}

bool CaricaImmagine(QWidget* controllo, const QString& nomeFile) {
    auto* etichetta = qobject_cast<QLabel*>(controllo);
    if (!etichetta)
        throw Errore(438, QStringLiteral("L'oggetto non supporta questa proprietà o metodo"));
    const QPixmap immagine = ImmagineProgramma(nomeFile);
    // A failed read ends as a null pixmap. Clearing the label keeps an earlier picture from
    // staying on show as if it were the requested one.
    if (immagine.isNull()) {
        etichetta->clear();
        return false;
    }
    etichetta->setPixmap(immagine);
    return true;
}
