#pragma once
// The push buttons of the program's windows, each with its object name, and
// the row of buttons at the foot of a dialog.

#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

// A button with its tooltip. Enter presses it when it has the focus
// (startup/TastoInvio.h).
QPushButton* PulsanteEditor(QWidget* genitore, const char* nome, const QString& testo,
                            const QString& suggerimento = QString());
// The default button of a window: Enter on a control that has no use for it
// presses it.
QPushButton* PulsantePredefinito(QWidget* genitore, const char* nome, const QString& testo);
// A button that a layout may make as narrow as its text and its frame, not
// the width the style gives every button: a row of many short captions
// (the months) fits narrow screens and grows with the desktop's text.
QPushButton* PulsanteStretto(QWidget* genitore, const QString& testo);
// A row of buttons: those of sinistra at its left, those of destra at its
// right, with the free space between them.
QHBoxLayout* RigaPulsanti(std::initializer_list<QPushButton*> sinistra,
                          std::initializer_list<QPushButton*> destra);
