/*
 * Works out what an adding machine shows and prints, one key at a time, in fixed-point Currency
 * amounts. Elabora_Tasto sends each key to a handler, and Stato_Calcolo (1 result, 2 entry, 3
 * operator) decides what the key means there. Results go through Visualizza_Valore, which rounds
 * them, stores them and writes the display texts; the tape lines go through Aggiungi_Operazione.
 * Accumulatore holds the first operand during an entry and the repetition constant after an
 * operator. Decimali_Visualizzati must be set before a value is shown, since the rounding follows
 * it.
 */
#include "calculator/Motore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cmath>

QList<TConversione> Conversioni_Predefinite() {
    return {{"Eur", "Lit", 1936.27},
            {"Eur", "Us$", 0.9872},
            {"Eur", "Chf", 1.452},
            {"Eur", "Gbp", 0.634},
            {"Eur", "Jpy", 117.425}};
}

Testo_Riga Testo_Operazione(const TOperazione& riga) {
    if (riga.Operazione == Op_Vuota) return {};
    const Risultato<QString> f = Formatta_Valuta(riga.Decimali, riga.Valore);
    return {f.codice > 0 ? f.valore : QStringLiteral("Non convertibile"), riga.Etichetta};
}

static int Codice_Operatore(QChar o) {
    switch (o.unicode()) {
        case '+':
            return Op_Piu;
        case '-':
            return Op_Meno;
        case '*':
            return Op_Per;
        case '/':
            return Op_Diviso;
    }
    return Op_Vuota;
}

// VAT rates and percentages are in percent: ÷ 100 as a Currency.
constexpr Currency CENTO = 100 * UNO;
// Up to 14 integer digits are typed.
constexpr Currency LIMITE_CIFRE = Currency(10'000'000'000'000) * UNO;

Motore_Calcolatrice::Motore_Calcolatrice() : Decimali_Visualizzati(Impostazioni.Cifre_decimali) {}

void Motore_Calcolatrice::Segnala_Display() const {
    if (Mostra_Display) Mostra_Display();
}

void Motore_Calcolatrice::Elabora_Tasto(QChar carattere, quint16 tasto_virtuale) {
    if (carattere == 'x')
        carattere = '*';
    else if (carattere == ':')
        carattere = '/';
    try {
        if (!carattere.isNull()) Tasto_Carattere(carattere);
        if (tasto_virtuale != 0) Tasto_Virtuale_Premuto(tasto_virtuale);
    } catch (const Errore_Calcolo& e) {
        Errore(e);
    }
    // Stored only after the handlers ran: they read these fields as the key and value before the
    // current one. A calculation error caught above does not skip this.
    Tasto_Precedente = carattere;
    Tasto_Virtuale_Precedente = tasto_virtuale;
    Valore_Precedente = Valore_Attuale;
    if (Aggiorna_Registro) Aggiorna_Registro();
}

void Motore_Calcolatrice::Tasto_Carattere(QChar c) {
    if (c >= '0' && c <= '9')
        Cifra(c.digitValue());
    else if (Separatore_Digitato(c))
        Separatore();
    else if (Codice_Operatore(c) != Op_Vuota)
        Operatore(c);
    else if (c == '=')
        Uguale();
    else if (c == '%')
        Percentuale();
    else if (c == ' ')
        Cancella();
}

void Motore_Calcolatrice::Tasto_Virtuale_Premuto(quint16 vk) {
    switch (vk) {
        case Tasto_PagSu:
            Iva(true);
            break;
        case Tasto_PagGiu:
            Iva(false);
            break;
        case Tasto_Fine:
            // After an operator the key does nothing. The entry sign flips before the display, so
            // a zero shows as -0 and later digits follow the sign: -12 and then 3 is -120 - 3 =
            // -123.
            if (Stato_Calcolo == 1 || Stato_Calcolo == 2) {
                Segno_Inserimento = -Segno_Inserimento;
                Visualizza_Valore(Differenza(0, Valore_Attuale));
            }
            break;
        case Tasto_Backspace:
            if (Stato_Calcolo == 2) Backspace();
            break;
    }
}

void Motore_Calcolatrice::Inizia_Numero() {
    if (Stato_Calcolo == 1) {
        Aggiungi_Operazione(Op_Vuota, 0);  // a new calculation
        Azzera_Numero(true);
    } else if (Stato_Calcolo == 3) {
        // Taken before Azzera_Numero sets the value to zero. It replaces the repetition constant:
        // in 2 + 3 + 4 the second + leaves 3 here, and the digit 4 puts the 5 in its place.
        Accumulatore = Valore_Attuale;  // the running result is the first operand
        Azzera_Numero(true);
    }
}

void Motore_Calcolatrice::Cifra(int d) {
    Inizia_Numero();
    const Currency cifra = d * Segno_Inserimento;
    if (!Modo_Decimali) {
        // Below 10^13 there is room for one more digit, the fourteenth; further digits are
        // ignored.
        if (Valore_Attuale < LIMITE_CIFRE && Valore_Attuale > -LIMITE_CIFRE) {
            Decimali_Digitati = 0;
            Decimali_Visualizzati = 0;
            Visualizza_Valore(Somma(Valore_Attuale * 10, cifra * UNO));
        }
    } else if (Decimali_Digitati < 4) {
        // Each decimal is worth a tenth of the one before: after 1.2 a 5 adds 0.05. A fifth
        // decimal is ignored.
        Unita_Ultima_Cifra /= 10;
        ++Decimali_Digitati;
        Decimali_Visualizzati = Decimali_Digitati;
        Visualizza_Valore(Somma(Valore_Attuale, cifra * Unita_Ultima_Cifra));
    }
    Stato_Calcolo = 2;
}

void Motore_Calcolatrice::Separatore() {
    if (Stato_Calcolo == 1 || Stato_Calcolo == 3) {
        // A result followed directly by the separator goes on the tape as a carried value, then a
        // separator line opens the new number.
        if (Tasto_Precedente == '=' || Tasto_Virtuale_Precedente == Tasto_PagSu ||
            Tasto_Virtuale_Precedente == Tasto_PagGiu) {
            Aggiungi_Operazione(Op_Riporto, Valore_Attuale);
            Aggiungi_Operazione(Op_Vuota, 0);
        }
        if (Stato_Calcolo == 3) Accumulatore = Valore_Attuale;
        Modo_Decimali = true;
        Unita_Ultima_Cifra = UNO;
        Decimali_Visualizzati = 0;
        Decimali_Digitati = 0;
        // A new number is positive, as when it starts with a digit, whatever
        // the sign of the result before it.
        Segno_Inserimento = 1;
        Visualizza_Valore(0);
    } else if (!Modo_Decimali) {
        Modo_Decimali = true;
        Unita_Ultima_Cifra = UNO;
        Decimali_Visualizzati = 0;
        Decimali_Digitati = 0;
    }
    Stato_Calcolo = 2;
}

// a o b for the four operators; false for none.
static bool Applica(QChar o, Currency a, Currency b, Currency& risultato) {
    switch (o.unicode()) {
        case '+':
            risultato = Somma(a, b);
            return true;
        case '-':
            risultato = Differenza(a, b);
            return true;
        case '*':
            risultato = Prodotto(a, b);
            return true;
        case '/':
            risultato = Quoziente(a, b);
            return true;
    }
    return false;
}

// The accumulator is the left operand. With no operation pending the entry stays as the result, so
// that 5 = gives 5.
void Motore_Calcolatrice::Calcola() {
    Currency risultato = 0;
    if (Applica(Operazione_Sospesa, Accumulatore, Valore_Attuale, risultato))
        Visualizza_Valore(risultato);
}

void Motore_Calcolatrice::Operatore(QChar o) {
    const int k = Codice_Operatore(o);
    const Currency v0 = Valore_Attuale;
    if (Stato_Calcolo == 1) {
        Aggiungi_Operazione(Op_Vuota, 0);
        Aggiungi_Operazione(k, v0);
        Operazione_Sospesa = o;
        Accumulatore = v0;
        Stato_Calcolo = 3;
    } else if (Stato_Calcolo == 2) {
        Aggiungi_Operazione(k, v0);
        Decimali_Visualizzati = Impostazioni.Cifre_decimali;
        Calcola();
        Operazione_Sospesa = o;
        Accumulatore = v0;  // the operand just typed: the constant of a repetition
        Stato_Calcolo = 3;
    } else if (o == Tasto_Precedente) {
        // The same operator again repeats the operation with the constant.
        Decimali_Visualizzati = Impostazioni.Cifre_decimali;
        Currency risultato = 0;
        // The operands stand the other way round than in Calcola: the running value is on the
        // left. 10 - 2 - shows 8 and keeps 2, and one more - gives 8 - 2 = 6.
        if (!Applica(Operazione_Sospesa, Valore_Attuale, Accumulatore, risultato)) return;
        Visualizza_Valore(risultato);
        Aggiungi_Operazione(Codice_Operatore(Operazione_Sospesa), Accumulatore);
    } else {
        Decimali_Visualizzati = Impostazioni.Cifre_decimali;
        // A different operator corrects the last one: nothing is calculated and the tape line
        // already written changes its label.
        Cambia_Ultima_Operazione(k);
        Tasto_Precedente = o;
        Operazione_Sospesa = o;
    }
}

void Motore_Calcolatrice::Uguale() {
    if (Stato_Calcolo == 2) {
        Decimali_Visualizzati = Impostazioni.Cifre_decimali;
        Calcola();
        Accumulatore = Valore_Attuale;
        // Calcola has put the result in Valore_Attuale, so the tape takes the value that stood
        // there after the previous key.
        Aggiungi_Operazione(Op_Uguale, Valore_Precedente);
        Aggiungi_Operazione(Op_Totale, Valore_Attuale);
    } else if (Stato_Calcolo == 3) {
        // No second operand was typed: the operator line becomes the = line and the running value
        // is the total.
        Cambia_Ultima_Operazione(Op_Uguale);
        Aggiungi_Operazione(Op_Totale, Valore_Attuale);
    }
    Stato_Calcolo = 1;
    Operazione_Sospesa = QChar();
}

// An amount rounded to the configured decimals, as percentages and VAT are.
static Currency Alle_Cifre(int cifre, Currency q) {
    // Arrotonda_Decimali changes q in place; a code below 1 becomes the exception that
    // Elabora_Tasto catches.
    if (Arrotonda_Decimali(cifre, q) < 1)
        throw Errore_Calcolo(Errore_Calcolo::Operazione_Non_Valida, "arrotondamento");
    return q;
}

// The typed number is a percentage of Accumulatore: 200 + 10 % makes q 20 and shows 220, 200 * 10
// % shows 20. Without an entry in progress the key only closes the calculation.
void Motore_Calcolatrice::Percentuale() {
    if (Stato_Calcolo == 2) {
        Aggiungi_Operazione(Op_Percentuale, Valore_Attuale);
        const int cifre = Impostazioni.Cifre_decimali;
        const Currency q =
            Alle_Cifre(cifre, Prodotto_Quoziente(Valore_Attuale, Accumulatore, CENTO));
        const QChar op = Operazione_Sospesa;
        // For + and - the amount differs from the total and gets a line of its own.
        if (op == '+' || op == '-') Aggiungi_Operazione(Op_Uguale, q);
        Decimali_Visualizzati = cifre;
        if (op == '+')
            Visualizza_Valore(Somma(Accumulatore, q));
        else if (op == '-')
            Visualizza_Valore(Differenza(Accumulatore, q));
        else if (op == '*' || op == '/')
            Visualizza_Valore(q);
        Aggiungi_Operazione(Op_Totale, Valore_Attuale);
    }
    Stato_Calcolo = 1;
    Operazione_Sospesa = QChar();
}

// Clears in steps. In 5 + 3 the first press removes the 3 and keeps 5 + pending, the second finds
// a zero entry and clears all; after an operator one press clears all.
void Motore_Calcolatrice::Cancella() {
    if (Stato_Calcolo == 1) {
        if (Tasto_Precedente == ' ') {
            Accumulatore = 0;
            Operazione_Sospesa = QChar();
            Aggiungi_Operazione(Op_Vuota, 0);
            Aggiungi_Operazione(Op_Cancella_Tutto, 0);
        }
        Azzera_Numero(false);
    } else if (Stato_Calcolo == 2 && Valore_Attuale != 0) {
        Azzera_Numero(false);  // clear entry: the pending operation stays
    } else {
        Azzera_Numero(false);
        Accumulatore = 0;
        Operazione_Sospesa = QChar();
        Aggiungi_Operazione(Op_Cancella_Tutto, 0);
        Stato_Calcolo = 1;
    }
}

void Motore_Calcolatrice::Iva(bool aggiungi) {
    const int k = aggiungi ? Op_Piu : Op_Meno;
    const Currency v0 = Valore_Attuale;
    if (Stato_Calcolo == 1) {
        Aggiungi_Operazione(Op_Vuota, 0);
        Aggiungi_Operazione(k, v0);
    } else if (Stato_Calcolo == 2) {
        Decimali_Visualizzati = Impostazioni.Cifre_decimali;
        // Finishes the pending operation first, so the tax is on its result: 100 + 50 is taxed as
        // 150.
        Calcola();
        Aggiungi_Operazione(k, v0);
    } else {
        Cambia_Ultima_Operazione(k);
    }
    const Currency iva = Impostazioni.Percentuale_IVA;
    const int cifre = Impostazioni.Cifre_decimali;
    Currency q = 0;
    // At 20 percent, adding to 100 gives 100 × 20 ÷ 100 = 20 and shows 120; removing from 120
    // gives 120 × 20 ÷ 120 = 20 and shows 100. A rate of -100 would divide by zero, and the tax
    // then stays 0.
    if (aggiungi) {
        q = Prodotto_Quoziente(Valore_Attuale, iva, CENTO);
    } else if (iva != -CENTO) {
        // V − V × 100 ÷ (rate + 100), rounded once: V × rate ÷ (rate + 100).
        q = Prodotto_Quoziente(Valore_Attuale, iva, Somma(iva, CENTO));
    }
    q = Alle_Cifre(cifre, q);
    Aggiungi_Operazione(aggiungi ? Op_Piu_Iva : Op_Meno_Iva, q);
    Decimali_Visualizzati = cifre;
    Visualizza_Valore(aggiungi ? Somma(Valore_Attuale, q) : Differenza(Valore_Attuale, q));
    Aggiungi_Operazione(Op_Totale, Valore_Attuale);
    Stato_Calcolo = 1;
    Operazione_Sospesa = QChar();
}

void Motore_Calcolatrice::Backspace() {
    const int n = Modo_Decimali ? Decimali_Digitati : 0;
    if (Modo_Decimali) {
        // From 1.25 the counts go from 2 to 1 and the unit from 0.01 to 0.1, so the next digit
        // lands in the second decimal again; with no decimals left the entry is an integer again.
        if (Decimali_Digitati >= Decimali_Visualizzati && Decimali_Digitati > 0)
            --Decimali_Visualizzati;
        if (Unita_Ultima_Cifra < UNO) Unita_Ultima_Cifra *= 10;
        if (Decimali_Digitati > 0) --Decimali_Digitati;
        if (Decimali_Digitati == 0) Modo_Decimali = false;
    }
    const Risultato<Currency> r = Cancella_Ultima_Cifra(n, Valore_Attuale);
    if (r.codice >= -1) Visualizza_Valore(r.valore);
}

Risultato<Currency> Motore_Calcolatrice::Cancella_Ultima_Cifra(int decimali,
                                                               Currency valore) const {
    // With two decimals typed, 1.25 loses its 5, while 1.20 has the plain form 1.2, one decimal,
    // and keeps its text: the lower count alone shortens the display.
    QString testo = Forma_Semplice(valore);
    // A typed trailing zero is not in the plain form: only its count goes.
    if (decimali == 0 || Conta_Decimali(valore) >= decimali) testo.chop(1);
    return Converti_Valuta(5, testo);
}

void Motore_Calcolatrice::Errore(const Errore_Calcolo& e) {
    Accumulatore = 0;
    Operazione_Sospesa = QChar();
    // Written before Azzera_Numero sets Valore_Attuale to zero. That call also writes the zero in
    // Testo_Principale, so the error text must come after it.
    Aggiungi_Operazione(Op_Errore, Valore_Attuale);
    Azzera_Numero(false);
    switch (e.Genere) {
        case Errore_Calcolo::Argomento_Non_Valido:
            Testo_Principale = "< Argomento non valido >";
            break;
        case Errore_Calcolo::Operazione_Non_Valida:
            Testo_Principale = "< Errore >";
            break;
        case Errore_Calcolo::Overflow:
            Testo_Principale = "< Overflow >";
            break;
        case Errore_Calcolo::Divisione_Per_Zero:
            Testo_Principale = "< Err: divisione per zero >";
            break;
        default:
            Testo_Principale = "< errore >";
            break;
    }
    Segnala_Display();
    Stato_Calcolo = 1;
}

// Back to an empty positive number. With nuovo_numero false Stato_Calcolo stays, and the caller
// decides the state.
void Motore_Calcolatrice::Azzera_Numero(bool nuovo_numero) {
    Modo_Decimali = false;
    Unita_Ultima_Cifra = UNO;
    Decimali_Digitati = 0;
    Decimali_Visualizzati = Impostazioni.Cifre_decimali;
    Segno_Inserimento = 1;
    Visualizza_Valore(0);
    Tasto_Precedente = QChar();
    if (nuovo_numero) Stato_Calcolo = 2;
}

void Motore_Calcolatrice::Visualizza_Valore(Currency valore) {
    // Kept unrounded, so that a change of the decimals can round it again from here.
    Valore_Non_Arrotondato = valore;
    if (Arrotonda_Decimali(Decimali_Visualizzati, valore) < 1)
        throw Errore_Calcolo(
            Errore_Calcolo::Operazione_Non_Valida,
            "Errore nelle cifre decimali. Si consiglia di riavviare il programma.");
    Valore_Attuale = valore;
    const Risultato<QString> f = Formatta_Valuta(Decimali_Visualizzati, valore);
    Testo_Principale = f.codice > 0 ? f.valore : QStringLiteral("Errore");
    // The sign key pressed on a zero has no value to show it, so the minus is added to the text.
    if (valore == 0 && Segno_Inserimento == -1) Testo_Principale.prepend('-');

    const TImpostazioni& imp = Impostazioni;
    if (imp.Conversione_si_no == 1 && imp.Numero_conversione >= 0) {
        if (imp.Numero_conversione < imp.Conversioni.size()) {
            const TConversione& c = imp.Conversioni[imp.Numero_conversione];
            const bool diretta = imp.Tipo_conversione == 1;
            Valuta_Valore = diretta ? c.Valuta_Primaria : c.Valuta_Secondaria;
            Valuta_Convertita = diretta ? c.Valuta_Secondaria : c.Valuta_Primaria;
        }
        const Risultato<QString> k =
            Calcola_Conversione(imp.Numero_conversione, imp.Tipo_conversione, Valore_Attuale);
        Testo_Convertito = k.codice > 0 ? k.valore : QStringLiteral("Errore di conversione");
    } else {
        Valuta_Valore.clear();
        Valuta_Convertita.clear();
        Testo_Convertito.clear();
    }
    Segnala_Display();
}

// A code above 0 means success. The amount keeps its Currency scale, as the rate is a plain
// number: 10 Eur at 1936.27 gives 19362.7 Lit.
Risultato<QString> Motore_Calcolatrice::Calcola_Conversione(int indice, int tipo,
                                                            Currency valore) const {
    const QList<TConversione>& lista = Impostazioni.Conversioni;
    if (lista.isEmpty()) return {-1, {}};
    if (indice < 0 || indice >= lista.size()) return {-2, {}};
    const long double m = lista[indice].Moltiplicatore;
    long double convertito = 0;
    if (tipo == 1) {
        convertito = valore * m;
    } else if (tipo == 2) {
        if (m == 0) return {0, {}};
        convertito = valore / m;
    } else {
        return {-3, {}};
    }
    // To the nearest ten-thousandth, a tie to even (the default rounding).
    convertito = std::nearbyint(convertito);
    // The cast below is defined only inside the 64-bit range. 2^63 is the first value above it and
    // -2^63 still fits, hence >= on one side and < on the other.
    if (!std::isfinite(convertito) || convertito >= 0x1p63L || convertito < -0x1p63L)
        return {-6, {}};
    const Risultato<QString> f = Formatta_Valuta(Impostazioni.Cifre_decimali, Currency(convertito));
    if (f.codice < 1) return {-5, {}};
    return {1, f.valore};
}

void Motore_Calcolatrice::Aggiungi_Operazione(int codice, Currency valore) {
    // Shows all decimals of the value and at least the configured ones: 1.125 with 2 configured is
    // written with 3.
    const int d = qMax(Conta_Decimali(valore), Impostazioni.Cifre_decimali);
    if (Nastro.size() >= MAX_RIGHE_NASTRO) Nastro.removeFirst();
    Nastro.append({valore, d, codice, Etichetta_Operazione(codice)});
}

void Motore_Calcolatrice::Cambia_Ultima_Operazione(int codice) {
    if (Nastro.isEmpty()) return;
    Nastro.last().Operazione = codice;
    Nastro.last().Etichetta = Etichetta_Operazione(codice);
}

QString Motore_Calcolatrice::Etichetta_Operazione(int codice) const {
    const bool inglese = Impostazioni.Lingua_attuale == LINGUA_INGLESE;
    switch (codice) {
        case Op_Piu:
            return "+";
        case Op_Meno:
            return "-";
        case Op_Per:
            return "x";
        case Op_Diviso:
            return ":";
        case Op_Cambio_Segno:
            return "+/-";
        case Op_Uguale:
            return "=";
        case Op_Piu_Iva:
        case Op_Meno_Iva:
            return (inglese ? "Tax " : "Iva ") + Forma_Semplice(Impostazioni.Percentuale_IVA) + "%";
        case Op_Cancella:
        case Op_Cancella_Tutto:
            return "C";
        case Op_Indietro:
            return "<-";
        case Op_Copia:
            return inglese ? "Copy" : "Copia";
        case Op_Incolla:
            return inglese ? "Paste" : "Incolla";
        case Op_Taglia:
            return inglese ? "Cut" : "Taglia";
        case Op_Percentuale:
            return "%";
        case Op_Totale:
            return "T";
        case Op_Errore:
            return "<Err>";
    }
    return {};
}

void Motore_Calcolatrice::Imposta_Cifre_Decimali(int n) {
    if (n < 0 || n > 4) return;
    Impostazioni.Cifre_decimali = n;
    // Only a result on display is rounded anew; a number in entry or a running result keeps its
    // decimals until the next calculation.
    if (Stato_Calcolo == 1) {
        Modo_Decimali = n > 0;
        Unita_Ultima_Cifra = Unita_Decimale(n);
        Decimali_Visualizzati = Decimali_Digitati = n;
        try {
            // 10 / 3 shown as 3.33 becomes 3.3333 with four decimals.
            Visualizza_Valore(Valore_Non_Arrotondato);  // the last result, rounded anew
        } catch (const Errore_Calcolo& e) {
            Errore(e);
        }
        if (Aggiorna_Registro) Aggiorna_Registro();
    }
}

void Motore_Calcolatrice::Copia_Valore() const {
    QGuiApplication::clipboard()->setText(Forma_Semplice(Valore_Attuale));
}

void Motore_Calcolatrice::Incolla_Valore() {
    const QMimeData* dati = QGuiApplication::clipboard()->mimeData();
    if (!dati || !dati->hasText()) return;
    const Risultato<Currency> p = Converti_Valuta(5, dati->text());
    // Text that is no amount ends here, before Inizia_Numero touches the tape or the display.
    if (p.codice <= 0) return;
    Inizia_Numero();
    const int b = Conta_Decimali(p.valore);
    Modo_Decimali = b > 0;
    Unita_Ultima_Cifra = Unita_Decimale(b);
    Decimali_Visualizzati = Decimali_Digitati = b;
    // The entry goes on from the pasted number: digits typed next take its sign and place, so -1.5
    // and then 2 is -1.52.
    Segno_Inserimento = p.valore >= 0 ? 1 : -1;
    Visualizza_Valore(p.valore);  // exact at its own decimals
    Stato_Calcolo = 2;
    if (Aggiorna_Registro) Aggiorna_Registro();
}

void Motore_Calcolatrice::Pulisci_Nastro() {
    Nastro.clear();
    Accumulatore = 0;
    Operazione_Sospesa = QChar();
    Azzera_Numero(false);
}
