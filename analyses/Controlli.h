#pragma once
// The controls of the analysis windows' settings faces, each made with its
// object name.

class QComboBox;
class QLabel;
class QRadioButton;
class QString;
class QWidget;

// A drop-down list wide enough for 18 characters; sorted keeps its entries
// in Italian order (the dynamic property "Sorted", see Lista).
QComboBox* Elenco(QWidget* genitore, const char* nome, bool ordinato = true);
QRadioButton* Opzione(QWidget* genitore, const char* nome, const QString& testo);
QLabel* Etichetta(QWidget* genitore, const char* nome, const QString& testo);
