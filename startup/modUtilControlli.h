#pragma once
// What is typed into boxes: the decimal separator, keystroke filters of
// number boxes, and checks of texts.

#include <QChar>
#include <QString>

// Number format of the user: the decimal separator, read once at start-up.
extern QChar SeparatoreDecimale;
void LeggiSeparatoreDecimale();

// Keystroke filters of number boxes: the key to pass on, 0 to drop it.
int FiltroInteri(int tasto);
int FiltroNumeri(int tasto);

// Texts.
QString RimuoviRitorniACapo(const QString& testo);
bool ControllaCodiceFiscale(QString& codice);
