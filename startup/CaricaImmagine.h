#pragma once
// Pictures of the program folder's "img/".

#include <QPixmap>
#include <QString>

class QWidget;

// The picture file of "img/" in the program folder; a null picture when the
// file is missing, unreadable or not a picture.
QPixmap ImmagineProgramma(const QString& nomeFile);

// Gives the picture control (a QLabel) that picture. A picture that cannot
// be had leaves the control empty and the program goes on: false then.
// Errore 438 for a control that shows no pictures.
bool CaricaImmagine(QWidget* controllo, const QString& nomeFile);
