#pragma once
// The sunken result panel of the return calculators: a label that keeps its
// state in browse and edit mode (Tag "NODISABLE").

class QLabel;
class QWidget;

QLabel* PannelloRisultato(const char* nome, QWidget* genitore = nullptr);
