#pragma once
// Amounts typed into boxes and cells: the one check every amount box and
// amount cell passes before its amount is taken.
//
// "." and "," typed in an amount both become the decimal separator, so what
// is typed is read with that separator: "1.000" is 1 written with three
// decimals. An amount written with more decimals than are kept is refused
// with the window's own message, never rounded: with two decimals kept
// "1.000", "1.234" and "0,125" are refused, "7.5", "12,50" and "1000" taken.

#include <QString>
#include <optional>

class CasellaMascherata;
class F1Book;

// A number as an amount box reads it (NumeroMascherato), within the amounts'
// range, written with at most `decimali` digits after its decimal separator
// (the archive's NumDecimali when not given); its value goes to *valore.
bool ImportoDigitato(const QString& testo, double* valore = nullptr,
                     std::optional<int> decimali = std::nullopt);

// The box's amount: a value the program wrote (ImpostaValore) stands as it
// was given; a text typed must pass ImportoDigitato.
bool ImportoDigitato(const CasellaMascherata* casella, double* valore = nullptr,
                     std::optional<int> decimali = std::nullopt);

// The text typed into the grid's active cell: the cell's own number left as
// the edit opened it stands as it is (an amount converted into another
// currency may keep more decimals); any other text must pass ImportoDigitato.
// The amount taken is what the cell stores when its edit ends
// (F1Book::NumeroModifica): the grid never reads the text again its own way,
// where "." groups thousands and "," alone is the decimal separator.
bool ImportoCellaDigitato(F1Book* grd, const QString& testo, double* valore = nullptr,
                          std::optional<int> decimali = std::nullopt);
