#include "startup/CaricaImmagine.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include "platform/errore.h"
#include "platform/win/Cartelle.h"
#include "startup/FileCartelle.h"

void CaricaImmagine(QWidget* controllo, const QString& nomeFile) {
    const QString percorso =
        PercorsoConBarra(win::CartellaProgramma()) + QStringLiteral("img/") + nomeFile;
    auto* etichetta = qobject_cast<QLabel*>(controllo);
    if (!etichetta)
        throw Errore(438, QStringLiteral("L'oggetto non supporta questa proprietà o metodo"));
    if (!QFileInfo(percorso).isFile())
        throw Errore(53, QStringLiteral("Impossibile trovare il file: ") + percorso);
    QImageReader lettore(percorso);
    const QImage immagine = lettore.read();
    if (immagine.isNull()) throw Errore(481, QStringLiteral("Immagine non valida: ") + percorso);
    etichetta->setPixmap(QPixmap::fromImage(immagine));
}
