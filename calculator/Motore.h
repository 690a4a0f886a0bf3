#pragma once
// The calculator's key engine: an office adding machine with immediate
// execution, constant repetition, "%" and VAT keys, sign change, backspace and
// clear, the display texts with the optional currency conversion, the
// clipboard exchange of the value and the tape of the last 1000 operations.
// The main window turns its buttons and keys into Elabora_Tasto and shows
// the texts this engine computes.

#include <QChar>
#include <QList>
#include <QString>
#include <functional>

#include "calculator/Global.h"

// A pair of currencies: Moltiplicatore units of the second for one of the first.
struct TConversione {
    QString Valuta_Primaria;
    QString Valuta_Secondaria;
    double Moltiplicatore = 1;
};

// The five conversions a new user starts with.
QList<TConversione> Conversioni_Predefinite();

// The user's settings: the engine's and the main window's, read at start and
// written at close. The values here are those of a user without settings.
struct TImpostazioni {
    int Cifre_decimali = 2;               // configured decimals, 0..4
    Currency Percentuale_IVA = 20 * UNO;  // VAT rate in percent
    int Conversione_si_no = 1;
    int Numero_conversione = 0;  // index into Conversioni
    int Tipo_conversione = 1;    // 1 value × rate, 2 value ÷ rate
    QList<TConversione> Conversioni = Conversioni_Predefinite();

    int Stay_on_top = 1;
    int Chiedi_conferma_esc = 1;
    int vis_banner = 0;
    int vis_tastiera = 1;
    QString Tipo_colorazione;
    QString Lingua_attuale = LINGUA_ITALIANO;
    bool Posizione_Valida = false;
    int Ultima_pos_Left = 0;
    int Ultima_pos_Top = 0;
    int Ultima_pos_Width = 0;
    int Ultima_pos_Height = 0;
};

// Codes of the tape lines.
enum Codice_Operazione : int {
    Op_Vuota = 0,  // separator line before a new calculation
    Op_Piu = 1,
    Op_Meno = 2,
    Op_Per = 3,
    Op_Diviso = 4,
    Op_Cambio_Segno = 5,
    Op_Uguale = 6,
    Op_Piu_Iva = 7,
    Op_Meno_Iva = 8,
    Op_Cancella = 9,
    Op_Cancella_Tutto = 10,
    Op_Indietro = 11,
    Op_Copia = 12,
    Op_Incolla = 13,
    Op_Taglia = 14,
    Op_Nessuna = 15,
    Op_Riporto = 16,  // the previous result carried into a new number
    Op_Percentuale = 17,
    Op_Totale = 18,
    Op_Errore = 19,
};

// One tape line; its label is fixed when the line is written.
struct TOperazione {
    Currency Valore = 0;
    int Decimali = 0;
    int Operazione = Op_Vuota;
    QString Etichetta;
};

// The two texts a tape line shows.
struct Testo_Riga {
    QString Valore;
    QString Etichetta;
};
Testo_Riga Testo_Operazione(const TOperazione& riga);

// Virtual keys the engine knows.
enum Tasto_Virtuale : quint16 {
    Tasto_Backspace = 8,
    Tasto_PagSu = 33,
    Tasto_PagGiu = 34,
    Tasto_Fine = 35,
};

constexpr int MAX_RIGHE_NASTRO = 1000;

class Motore_Calcolatrice {
public:
    Motore_Calcolatrice();

    TImpostazioni Impostazioni;

    // State.
    Currency Valore_Attuale = 0;          // shown, rounded to Decimali_Visualizzati
    Currency Valore_Non_Arrotondato = 0;  // last given to Visualizza_Valore
    Currency Accumulatore = 0;
    QChar Operazione_Sospesa;  // '+', '-', '*', '/' or none (null)
    Currency Valore_Precedente = 0;
    QChar Tasto_Precedente;
    quint16 Tasto_Virtuale_Precedente = 0;
    bool Modo_Decimali = false;
    Currency Unita_Ultima_Cifra = UNO;
    int Decimali_Digitati = 0;
    int Decimali_Visualizzati = 2;
    int Segno_Inserimento = 1;
    int Stato_Calcolo = 2;  // 1 result shown, 2 number in entry, 3 operator pressed
    QList<TOperazione> Nastro;

    // Display texts, written by Visualizza_Valore: the value, its converted
    // value and the names of their currencies.
    QString Testo_Principale;
    QString Testo_Convertito;
    QString Valuta_Valore;
    QString Valuta_Convertita;

    // Called after the display texts changed, and after each key for the
    // register of the last tape lines.
    std::function<void()> Mostra_Display;
    std::function<void()> Aggiorna_Registro;

    // One key: a character with virtual key 0, or a virtual key with the null
    // character. "x" is taken as "*" and ":" as "/".
    void Elabora_Tasto(QChar carattere, quint16 tasto_virtuale);
    void Azzera_Numero(bool nuovo_numero);
    void Visualizza_Valore(Currency valore);
    Risultato<QString> Calcola_Conversione(int indice, int tipo, Currency valore) const;
    void Aggiungi_Operazione(int codice, Currency valore);
    void Cambia_Ultima_Operazione(int codice);
    QString Etichetta_Operazione(int codice) const;
    // The text edit behind backspace: the value without its last character.
    Risultato<Currency> Cancella_Ultima_Cifra(int decimali, Currency valore) const;
    void Imposta_Cifre_Decimali(int n);
    void Copia_Valore() const;
    void Incolla_Valore();
    void Pulisci_Nastro();

private:
    void Tasto_Carattere(QChar c);
    void Tasto_Virtuale_Premuto(quint16 vk);
    // A digit or a paste after a result or an operator starts a new number.
    void Inizia_Numero();
    void Cifra(int d);
    void Separatore();
    void Operatore(QChar o);
    void Uguale();
    void Percentuale();
    void Cancella();
    void Iva(bool aggiungi);
    void Backspace();
    void Calcola();
    void Errore(const Errore_Calcolo& e);
    void Segnala_Display() const;
};
