#pragma once
// Controls of the settings faces and option windows, each made with its
// object name.

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QString;
class QWidget;

// A drop-down list wide enough for 18 characters; sorted keeps its entries
// in Italian order (the dynamic property "Sorted", see Lista).
QComboBox* Elenco(QWidget* genitore, const char* nome, bool ordinato = true);
QCheckBox* Casella(QWidget* genitore, const char* nome, const QString& testo);
QRadioButton* Opzione(QWidget* genitore, const char* nome, const QString& testo);
QLabel* Etichetta(QWidget* genitore, const char* nome, const QString& testo);
