#pragma once
// Unit Global of the calculator: the fixed-point amount, its exact arithmetic,
// the routines that turn amounts into text and back and the user's settings
// store. The services every window shares are calculator/Servizi.h, mail
// calculator/Mail.h.
//
// Routines answer with a result code: positive for success, zero or negative
// for a numbered failure, which the caller turns into one error box.

#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>

class QPrinter;
class QUrl;
class QWidget;

// An amount: a signed 64-bit count of ten-thousandths (12.5 is 125000).
using Currency = std::int64_t;
constexpr Currency UNO = 10000;  // 1 as a Currency

inline const QString LINGUA_ITALIANO = QStringLiteral("Italiano (Italia)");
inline const QString LINGUA_INGLESE = QStringLiteral("English (UK)");

// A code with the value it goes with.
template <class T>
struct Risultato {
    int codice;
    T valore;
};

// Arithmetic errors of the calculator; the key engine catches them and shows
// the text of their kind on the display.
class Errore_Calcolo : public std::exception {
public:
    enum Tipo { Argomento_Non_Valido, Operazione_Non_Valida, Overflow, Divisione_Per_Zero, Altro };
    explicit Errore_Calcolo(Tipo tipo, const char* messaggio = "")
        : Genere(tipo), Messaggio(messaggio) {}
    const char* what() const noexcept override { return Messaggio; }
    Tipo Genere;
    const char* Messaggio;
};

// a × b ÷ divisore computed exactly, rounded to the nearest whole number, a tie
// to the even one. A result outside the Currency range and 0 ÷ 0 raise the
// invalid operation, another value ÷ 0 the division by zero.
Currency Prodotto_Quoziente(Currency a, Currency b, Currency divisore);
Currency Somma(Currency a, Currency b);
Currency Differenza(Currency a, Currency b);
Currency Prodotto(Currency a, Currency b);   // a × b, both scaled
Currency Quoziente(Currency a, Currency b);  // a ÷ b, both scaled

// 10 to the power -n (n 0..4) as a Currency.
Currency Unita_Decimale(int n);
// modo 1 ties toward zero, 2 ties away from zero, 3 any remainder away from
// zero, any other truncation toward zero; n decimals (0..4). A result outside
// the range raises the invalid operation.
Currency Arrotonda_Valuta(int modo, int n, Currency valore);
// Rounds in place to n decimals, half away from zero: 1; -1 (value 0) for n
// outside 0..4; -2 (value 0) when the result is outside the range.
int Arrotonda_Decimali(int n, Currency& valore);
// Grouped by thousands with the user's separators and exactly n decimals:
// -1 for n outside 0..4, -2 when rounding fails, else 1 with the text.
Risultato<QString> Formatta_Valuta(int n, Currency valore);
// "-", the integer digits without grouping and, when there is a fraction, the
// user's decimal separator and its significant digits (no trailing zeros).
QString Forma_Semplice(Currency valore);
// Significant decimals of the value, 0..4.
int Conta_Decimali(Currency valore);
// Text to amount, "." and "," alike its decimal separator on any system (as
// Separatore_Digitato). tipo 1 and 4 keep 4 decimals, 2 keeps 2; 3 and 5
// first clean the text (unit names and blanks go) and then go on as 2 and 4.
// Codes: 1; -1 empty or "-" alone; -5 rounding failed; -6 tipo outside 1..5;
// -7 a character that is no digit, leading sign or separator; -8 two or more
// separators; -9 the text does not convert.
Risultato<Currency> Converti_Valuta(int tipo, const QString& testo);
// Text to 32-bit integer: 1; -1 empty; -2 other than digits and one leading
// sign; -3 out of range (value 0).
Risultato<int> Converti_Intero(const QString& testo);

// The user's decimal separator (from the default locale): the one amounts
// are written with.
QChar Separatore_Decimale();
// A decimal separator as amounts are typed and read: "." and "," alike,
// whatever the system's locale (a "," is never a thousands mark), and the
// user's own separator.
bool Separatore_Digitato(QChar c);

// The current user's settings store: the registry key paths of the calculator
// ("Software\Vobra\VobraCalc\...") as group paths of one INI file,
// VobraCalc.ini in the Vobra folder of the user's configuration directory.
// Values are strings; the file is the user's alone. A file far beyond any
// real one (over 16 MB, or a line over 64 KB) is neither read nor written:
// the store holds nothing and the file stays as it is.
class Radice_Registro {
    bool fuori_limite;  // set before Impostazioni, which it decides

public:
    Radice_Registro();
    static QString Percorso_File();
    bool Fuori_Limite() const { return fuori_limite; }
    // Writes what was stored since opening; true when the file was written.
    bool Sincronizza();
    QSettings Impostazioni;
};

// "" for a missing key or value and for a value that is not a string.
QString Leggi_Registro(Radice_Registro& radice, const QString& chiave, const QString& nome);
// Stores a string value, creating the key as needed; false on failure.
bool Scrivi_Registro(Radice_Registro& radice, const QString& chiave, const QString& nome,
                     const QString& testo);

// Makes the compiled-in settings text and pictures reachable under
// ":/zoqcalc/" (they live in the calculator's static library).
void Inizializza_Risorse();
