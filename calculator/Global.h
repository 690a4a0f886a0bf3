#pragma once
// Unit Global of the calculator: the fixed-point amount, its exact arithmetic,
// the routines that turn amounts into text and back, the user's settings store
// and the message services every window shares.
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
// Text to amount. tipo 1 and 4 keep 4 decimals, 2 keeps 2; 3 and 5 first clean
// the text (unit names, "." and "," as the separator) and then go on as 2 and 4.
// Codes: 1; -1 empty or "-" alone; -5 rounding failed; -6 tipo outside 1..5;
// -7 a character that is no digit, leading sign or separator; -8 two or more
// separators; -9 the text does not convert.
Risultato<Currency> Converti_Valuta(int tipo, const QString& testo);
// Text to 32-bit integer: 1; -1 empty; -2 other than digits and one leading
// sign; -3 out of range (value 0).
Risultato<int> Converti_Intero(const QString& testo);

// The user's decimal separator (from the default locale).
QChar Separatore_Decimale();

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

// Message boxes. flags: one button set and one icon; the answer is the button.
namespace Flag_Messaggio {
enum : int {
    Ok = 0x0,
    Ok_Annulla = 0x1,
    Si_No_Annulla = 0x3,
    Si_No = 0x4,
    Icona_Errore = 0x10,
    Icona_Domanda = 0x20,
    Icona_Avviso = 0x30,
    Icona_Informazione = 0x40,
    Pulsanti = 0x0F,
    Icone = 0xF0,
};
}
enum Pulsante_Messaggio : int {
    Pulsante_Ok = 1,
    Pulsante_Annulla = 2,
    Pulsante_Si = 6,
    Pulsante_No = 7
};

// What the calculator asks of the desktop. Tests install a scripted one.
class Servizi_Calcolatrice {
public:
    virtual ~Servizi_Calcolatrice() = default;
    virtual int Mostra_Messaggio(const QString& testo, const QString& titolo, int flags) = 0;
    // Hands an address (a web or help page, a mailto: message) to the
    // desktop's program for it; false when nothing took it.
    virtual bool Apri_Indirizzo(const QUrl& indirizzo) = 0;
    // The print dialog for stampante, over padre; false when cancelled.
    virtual bool Scegli_Stampante(QPrinter& stampante, QWidget* padre) = 0;
};
Servizi_Calcolatrice& Servizi();
// nullptr puts the desktop's own services back.
void Imposta_Servizi(Servizi_Calcolatrice* servizi);

// The application title: the program's name until the settings text gives
// NOME_PROGRAMMA. Message boxes take it; window captions are their own (the
// toolkit's display name would be added to every caption).
QString Titolo_Applicazione();
void Imposta_Titolo_Applicazione(const QString& titolo);

// An empty titolo takes the application title.
int Mostra_Messaggio(const QString& testo, const QString& titolo, int flags);
// "Errore: " + testo, error icon, OK, the application title.
void Messaggio_Errore(const QString& testo);
// Yes/No (Yes/No/Cancel with con_annulla): true for Yes. Cancel abandons the
// action as No does.
bool Chiedi_Conferma(const QString& testo, bool con_annulla = false);

// 0 for "Italiano (Italia)", 1 for "English (UK)", -1 for any other name.
int Indice_Lingua(const QString& lingua);
// The message of a language the program does not speak; the program ends.
void Messaggio_Errore_Lingua(const QString& lingua);
// A window met a language it does not speak after the start: the message,
// then the program ends with code 1 without saving.
void Termina_Per_Lingua(const QString& lingua);

// Where a dialog of the given size goes over the window: centred on it,
// pulled back inside the screen at its edges.
QPoint Posizione_Form(const QRect& finestra, const QSize& dialogo, const QRect& schermo);
// Moves dialogo over finestra on the primary screen.
void Posiziona_Form(QWidget* finestra, QWidget* dialogo);

// Opens an address in the desktop's browser; "www.x" is taken as a web
// address. A refusal is reported.
void Apri_Browser(const QString& indirizzo);
// The program folder's help page of the context: zoqcalc-guida/1.html
// (Italian), 2.html (English), index.html for 0.
QUrl Pagina_Guida(int contesto);
void Mostra_Guida(int contesto);

// The text padded on the left with blanks to larghezza; a longer one as is.
QString Allinea_Destra(int larghezza, const QString& testo);

// The four numbers of the program's version; false and untouched when the
// program carries none.
struct TVersione {
    quint16 major = 0, minor = 0, release = 0, build = 0;
};
bool Versione_File(TVersione& versione);

// A mail that could not be handed to the mail program.
class EMapiError : public std::exception {
public:
    explicit EMapiError(const QString& messaggio);
    const char* what() const noexcept override { return testo.constData(); }
    QString Messaggio;

private:
    QByteArray testo;
};
// Opens a new message in the user's mail program for the user to complete:
// indirizzo as recipient when given, oggetto, testo with CR LF line breaks.
// A failure raises EMapiError, shown as one error box when mostra_errori.
// Files cannot travel in the mail address: any attachment is a failure.
void Invia_Mail(const QString& nome, const QString& indirizzo, const QString& oggetto,
                const QString& testo, const QStringList& allegati, bool mostra_errori);
// One attachment path, none when empty.
void Invia_Mail_Semplice(const QString& nome, const QString& indirizzo, const QString& oggetto,
                         const QString& testo, const QString& allegato, bool mostra_errori);

// Makes the compiled-in settings text and pictures reachable under
// ":/zoqcalc/" (they live in the calculator's static library).
void Inizializza_Risorse();
