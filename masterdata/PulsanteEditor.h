#pragma once
// The push buttons of the master-data windows: named, with their tooltip,
// never taking Enter as the default button of their window on their own.

#include <QString>

class QPushButton;
class QWidget;

QPushButton* PulsanteEditor(QWidget* genitore, const char* nome, const QString& testo,
                            const QString& suggerimento = QString());
