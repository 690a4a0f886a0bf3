#pragma once
// The pictures of buttons and labels: one icon for each standard picture of
// the style and for each picture file, made once and shared by every window.
// A window made again takes the same icon, so the pixmaps the style keeps in
// its pixmap cache while it draws that icon are found again; an icon made
// anew at each opening would add a set of them to the cache every time.

#include <QIcon>
#include <QString>
#include <QStyle>
#include <functional>

// The application style's standard picture.
QIcon IconaStandard(QStyle::StandardPixmap immagine);
// The picture file of "img/" in the program folder (ImmagineProgramma) as an
// icon; a null icon when it cannot be had.
QIcon IconaProgramma(const QString& nomeFile);
// The icon kept under chiave, made by crea the first time it is asked.
QIcon IconaCondivisa(const QString& chiave, const std::function<QIcon()>& crea);
// A spreadsheet, drawn by the program: the picture of what opens a grid in
// the spreadsheet program (no style has one; its diskette would say Save).
QIcon IconaFoglio();
