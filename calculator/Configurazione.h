#pragma once
// The calculator's two layers of configuration. The settings text compiled
// into the program fixes the edition (program name, links, features, default
// language, size and colours); the user's settings (TImpostazioni) are read
// from the current user's store once at start and written once at close.

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QVariant>

#include "calculator/Global.h"
#include "calculator/Motore.h"

// A colour as the settings text writes it: $00BBGGRR; a top byte 02 asks for
// the nearest palette colour, the same colour here.
using TColore = quint32;
constexpr TColore clNone = 0x1FFFFFFF;

// A colour name (clBlack ... clWhite, clNone), "$" with hexadecimal digits
// BBGGRR, or a decimal number; false when the text is none of them.
bool StringToColor(const QString& testo, TColore& colore);
// The colour on screen; invalid (keep the default) for clNone and for any
// value that is not an RGB colour.
QColor Colore_Qt(TColore colore);

// Result codes of Cerca_Config and of the Leggi_Config_ readers.
enum Tipo_Config : int {
    Config_Testo = 1,
    Config_Booleano = 2,
    Config_Intero = 3,
    Config_Colore = 4
};

// The text between the first two double quotes: -1 empty line, -2 no double
// quote, -3 only one.
Risultato<QString> Estrai_Valore_Config(const QString& riga);

// The lines of the settings text in identifier order: each line of the text
// is an identifier 0..1000 and KEY = "value".
QStringList Carica_Righe_Config(const QString& testo);

struct TConfigurazione {
    QStringList Righe_Config;

    QString NOME_PROGRAMMA;
    QString SCRITTE_LINK_GRANDE;
    QString INDIRIZZO_LINK_GRANDE;
    QString SCRITTE_LINK_PICCOLO;
    QString INDIRIZZO_LINK_PICCOLO;
    QString LINK_BANNER;
    QString LINK_E_MAIL;
    QString LINGUA_DEFAULT;  // "System" is replaced by the user's language
    bool CAMBIO_LINGUA_ON = false;
    bool UTILIZZA_ULTIMA_LINGUA_SALVATA_ON = false;
    bool UTILIZZA_MAIL_ON = false;
    QString OGGETTO_EMAIL;
    bool UTILIZZA_ULTIMO_COLORE_SALVATO_ON = false;
    QString COLORAZIONE_DEFAULT;
    bool BANNER_PRESENTE_ON = false;
    bool LOGO_INIZIALE_DISPLAY_ON = false;
    bool MODIFICA_COLORI_ON = false;
    int SECONDI_ATTESA_LOGO = 0;
    bool UTILIZZA_TASTIERA_BANNER_SALVATI_ON = false;
    bool RIDIMENSIONAMENTO_ON = false;
    int DIMENSIONE_INIZIALE = 2;  // 1 minimal, 2 keypad, 3 keypad and banner
    bool COLORI_PERSONALIZZATI_ON = false;
    TColore COLORE_CIFRE = clNone;
    TColore COLORE_SFONDO_DISPLAY = clNone;
    TColore COLORE_BARRA_ICONE = clNone;

    // Derived: ticks of 100 ms the start logo stays, and the start size.
    int Tick_Logo = 0;
    int vis_banner_iniziale = 0;
    int vis_tastiera_iniziale = 1;
    // The bitmaps "LOGO" and "BANNER", loaded when the text asks for them.
    QImage Logo;
    QImage Banner;

    // tipo: Tipo_Config. 1 found; -1 no line begins with the key; -2 the value
    // does not suit the kind; -11, -12, -13 the value cannot be extracted.
    Risultato<QVariant> Cerca_Config(const QString& chiave, int tipo) const;
    Risultato<QString> Leggi_Config_Testo(const QString& chiave) const;
    Risultato<bool> Leggi_Config_Booleano(const QString& chiave) const;
    Risultato<int> Leggi_Config_Intero(const QString& chiave) const;
    Risultato<TColore> Leggi_Config_Colore(const QString& chiave) const;
};

// Reads the compiled-in settings text, or the lines a caller passes, and the
// bitmaps from cartella_immagini. Every faulty key is reported with
// Messaggio_Errore and reading goes on. Codes: 1 success; -1 a key missing or
// malformed; -2 a start size not foreseen; -3 a bitmap did not load. Below 1
// the program ends; only -3 is followed by "Errore di caricamento risorse!",
// the other messages are complete.
int Leggi_Configurazione(TConfigurazione& config);
int Leggi_Configurazione(TConfigurazione& config, const QStringList& righe,
                         const QString& cartella_immagini = QStringLiteral(":/zoqcalc/"));

// The store's key of the settings: Software\Vobra\VobraCalc\<program>\Impostazioni
// (without the program's own key when it is called VobraCalc).
QString Chiave_Impostazioni(const QString& nome_programma);

// A rate as its shortest decimal text with the user's separator, and back;
// "." and "," are both read as the separator, and text that is no number
// gives 1.
QString Testo_Moltiplicatore(double moltiplicatore);
double Leggi_Moltiplicatore(const QString& testo);

// Every stored value with the default of a missing or invalid one; a store
// file beyond the bounds is told to the user and read as empty.
void Leggi_Impostazioni(TImpostazioni& impostazioni, const TConfigurazione& config);
// Writes every value and the five conversions, then the store once.
void Salva_Impostazioni(const TImpostazioni& impostazioni, const TConfigurazione& config);
// -1 for an index outside the list (and, reading, for a missing rate), else 1.
int Leggi_Conversione(Radice_Registro& radice, const QString& chiave, TImpostazioni& impostazioni,
                      int indice);
int Salva_Conversione(Radice_Registro& radice, const QString& chiave,
                      const TImpostazioni& impostazioni, int indice);
