#pragma once
// Pictures of the program folder's "img/".

#include <QString>

class QWidget;

// Gives the picture control (a QLabel) the picture file of "img/" in the
// program folder. A missing file raises Errore 53, a file that is not a
// picture Errore 481, each naming the path, to the caller's handler.
void CaricaImmagine(QWidget* controllo, const QString& nomeFile);
