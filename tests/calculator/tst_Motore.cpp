// The engine beyond single key sequences: decimals changed on a result, VAT
// labels fixed when written, the clipboard, the tape's length and its
// clearing, the converted value, the labels and the texts of tape lines.

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "tests/calculator/Prova.h"
#include "tests/calculator/Tasti.h"

using namespace calctest;

namespace {

// Italian separators unless a test says otherwise, for its own length.
struct Locale_Di_Prova {
    // QLocale's default is global to the process, so the object must stay alive in a scope for as
    // long as the other separators are wanted.
    explicit Locale_Di_Prova(const QLocale& l) { QLocale::setDefault(l); }
    // Goes back to Italian, Italy whatever the default was before, so nested objects would not
    // unwind to the outer one's locale.
    ~Locale_Di_Prova() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
};

}  // namespace

// Qt Test runs the private slots one by one. Each builds its own engine, so settings and tape do
// not carry over; the clipboard and the default locale are shared by the process.
class tst_Motore : public QObject {
    Q_OBJECT
private slots:
    // Valore_Attuale counts ten-thousandths: 3333 is 0,3333. On a result the new setting rewrites
    // the display at once, to four decimals and then to none.
    void decimaliCambiatiSulRisultato() {
        Motore_Calcolatrice m;
        Avvia(m);
        Digita(m, "1 : 3 =");
        m.Imposta_Cifre_Decimali(4);
        QCOMPARE(m.Testo_Principale, "0,3333");
        QCOMPARE(m.Valore_Attuale, 3333);
        m.Imposta_Cifre_Decimali(0);
        QCOMPARE(m.Testo_Principale, "0");
        // While a number is typed the new setting waits for the next operation.
        Digita(m, "5 +");
        // The decimals were 0 when 5 was entered, so the display stays "5" here; the next result,
        // 5 + 1, is the first text to use two decimals.
        m.Imposta_Cifre_Decimali(2);
        QCOMPARE(m.Testo_Principale, "5");
        QCOMPARE(Digita(m, "1 ="), QStringList({"1", "6,00"}));
    }

    // A tape row keeps the label it was given when written. Rate and language change between the
    // three operations, and the earlier rows must still show the rate and the word of their own
    // time.
    void etichetteIva() {
        Motore_Calcolatrice m;
        Avvia(m);
        Digita(m, "100 PgSu");
        // The rate is a fixed-point percentage like the other amounts: 22 * UNO is 22%, and 75000
        // further down is 7,5%.
        m.Impostazioni.Percentuale_IVA = 22 * UNO;
        Digita(m, "100 PgSu");
        m.Impostazioni.Percentuale_IVA = 75000;  // 7,5
        m.Impostazioni.Lingua_attuale = LINGUA_INGLESE;
        // PgGiu takes the tax out of an amount that includes it: 100 ÷ 1,075 = 93,0233, shown as
        // 93,02.
        Digita(m, "100 PgGiu");
        QStringList etichette;
        for (const TOperazione& r : m.Nastro)
            if (r.Operazione == Op_Piu_Iva || r.Operazione == Op_Meno_Iva) etichette << r.Etichetta;
        QCOMPARE(etichette, QStringList({"Iva 20%", "Iva 22%", "Tax 7,5%"}));
        QCOMPARE(m.Testo_Principale, "93,02");  // 100 − 100 × 100 ÷ 107,5
    }

    void appunti() {
        Motore_Calcolatrice m;
        Avvia(m);
        QClipboard* appunti = QGuiApplication::clipboard();
        Digita(m, "1 : 3 =");
        m.Copia_Valore();
        QCOMPARE(appunti->text(), "0,33");

        // After a result the pasted number starts a new calculation.
        const int righe = m.Nastro.size();
        // Text after the number is ignored, and the number is shown as if typed, without its last
        // zero. The digit 3 sent below is therefore appended to "12,5" and gives "12,53".
        appunti->setText("12,50 EUR");
        m.Incolla_Valore();
        QCOMPARE(m.Testo_Principale, "12,5");
        QCOMPARE(m.Stato_Calcolo, 2);
        QCOMPARE(m.Nastro.size(), righe + 1);
        QCOMPARE(Digita(m, "3"), QStringList{"12,53"});

        // A number with a thousands separator is refused whole, not read in part, and an empty
        // clipboard is refused too: in both cases the entry stays as it was.
        appunti->setText("1.234,56");
        m.Incolla_Valore();
        QCOMPARE(m.Testo_Principale, "12,53");
        appunti->setText("");
        m.Incolla_Valore();
        QCOMPARE(m.Testo_Principale, "12,53");

        // A paste after an operator is the second operand; a negative one
        // keeps its sign while more digits are typed.
        Digita(m, "+");
        appunti->setText("-2");
        m.Incolla_Valore();
        // The 5 extends the pasted -2 to -25, and the pending plus then gives 12,53 + (-25) =
        // -12,47.
        QCOMPARE(Digita(m, "5 ="), QStringList({"-25", "-12,47"}));

        {
            // Pasting and copying both follow the default locale, so the point is now the decimal
            // separator. The closing brace brings Italian back.
            Locale_Di_Prova inglese(QLocale(QLocale::English, QLocale::UnitedKingdom));
            appunti->setText("12.50");
            m.Incolla_Valore();
            QCOMPARE(m.Testo_Principale, "12.5");
            m.Copia_Valore();
            QCOMPARE(appunti->text(), "12.5");
        }
    }

    void nastro() {
        Motore_Calcolatrice m;
        Avvia(m);
        // One row more than the tape holds: row 1 is dropped from the front, so the tape runs from
        // 2 to MAX_RIGHE_NASTRO + 1.
        for (int i = 1; i <= MAX_RIGHE_NASTRO + 1; ++i) m.Aggiungi_Operazione(Op_Piu, i * UNO);
        QCOMPARE(m.Nastro.size(), MAX_RIGHE_NASTRO);
        QCOMPARE(m.Nastro.first().Valore, 2 * UNO);
        QCOMPARE(m.Nastro.last().Valore, (MAX_RIGHE_NASTRO + 1) * UNO);
        Digita(m, "5 + 3 + + +");
        QCOMPARE(m.Nastro.size(), MAX_RIGHE_NASTRO);

        // Clearing the tape also drops the pending operation; the state stays.
        m.Pulisci_Nastro();
        QVERIFY(m.Nastro.isEmpty());
        QCOMPARE(m.Stato_Calcolo, 3);
        QCOMPARE(m.Testo_Principale, "0,00");
        // With the pending plus forgotten, 4 = gives 4 and not the former total plus 4; the tape
        // starts again with these two rows.
        QCOMPARE(Digita(m, "4 ="), QStringList({"4", "4"}));
        QCOMPARE(Righe(m), QStringList({"=|4,00", "T|4,00"}));
    }

    // Settings are changed directly on the engine between keys, and the following key brings the
    // converted text and currency names up to date.
    void conversione() {
        Motore_Calcolatrice m;
        Avvia(m);
        int mostrati = 0;
        m.Mostra_Display = [&] { ++mostrati; };
        Digita(m, "1");
        QCOMPARE(mostrati, 1);
        QCOMPARE(m.Testo_Convertito, "1.936,27");
        QCOMPARE(m.Valuta_Valore, "Eur");
        QCOMPARE(m.Valuta_Convertita, "Lit");

        // Type 1 multiplies by the rate and type 2 divides by it: 1000 ÷ 1936,27 = 0,5165, shown
        // as 0,52. The two currency names change places.
        m.Impostazioni.Tipo_conversione = 2;
        Digita(m, "000");
        QCOMPARE(m.Testo_Principale, "1.000");
        QCOMPARE(m.Testo_Convertito, "0,52");
        QCOMPARE(m.Valuta_Valore, "Lit");
        QCOMPARE(m.Valuta_Convertita, "Eur");

        // Type 2 is still set, so a multiplier of zero would be a division by zero: the error text
        // takes the place of the amount.
        m.Impostazioni.Conversioni[0].Moltiplicatore = 0;
        Digita(m, "0");
        QCOMPARE(m.Testo_Convertito, "Errore di conversione");

        // An index past the list keeps the names; no conversion empties all.
        m.Impostazioni.Numero_conversione = 7;
        Digita(m, "0");
        QCOMPARE(m.Testo_Convertito, "Errore di conversione");
        QCOMPARE(m.Valuta_Valore, "Lit");
        m.Impostazioni.Conversione_si_no = 0;
        Digita(m, "0");
        QCOMPARE(m.Testo_Convertito, QString());
        QCOMPARE(m.Valuta_Valore, QString());
        QCOMPARE(m.Valuta_Convertita, QString());
    }

    void calcolaConversione() {
        Motore_Calcolatrice m;
        m.Impostazioni.Conversioni[1].Moltiplicatore = 1e300;
        m.Impostazioni.Conversioni[2].Moltiplicatore = 2.5;
        m.Impostazioni.Cifre_decimali = 4;  // ties to even show at the ten-thousandth
        // Amounts are in ten-thousandths. With 2.5 as the rate, 1 becomes 2.5 and rounds to 2,
        // while 3 becomes 7.5 and rounds to 8: ties go to the even neighbour. Multiplying by 1e300
        // overflows and gives -6; dividing by it gives plain zero.
        struct Caso {
            int indice, tipo;
            Currency valore;
            int codice;
            const char* testo;
        } casi[] = {{0, 1, 2 * UNO, 1, "3.872,5400"},
                    {2, 2, 1, 1, "0,0000"},
                    {2, 1, 1, 1, "0,0002"},
                    {2, 1, 3, 1, "0,0008"},
                    {2, 1, 3 * UNO, 1, "7,5000"},
                    {1, 1, UNO, -6, ""},
                    {1, 2, UNO, 1, "0,0000"},
                    {5, 1, UNO, -2, ""},
                    {-1, 1, UNO, -2, ""},
                    {0, 3, UNO, -3, ""}};
        for (const Caso& c : casi) {
            const Risultato<QString> r = m.Calcola_Conversione(c.indice, c.tipo, c.valore);
            QCOMPARE(r.codice, c.codice);
            // A positive code means success; the text is compared in that case alone, so the empty
            // strings in the failing rows are placeholders.
            if (r.codice > 0) QCOMPARE(r.valore, QString(c.testo));
        }
        m.Impostazioni.Cifre_decimali = 7;
        QCOMPARE(m.Calcola_Conversione(0, 1, UNO).codice, -5);
        m.Impostazioni.Conversioni.clear();
        // The decimals are still 7 here, yet the code is -1 and not -5: the empty list is noticed
        // before the bad number of decimals.
        QCOMPARE(m.Calcola_Conversione(0, 1, UNO).codice, -1);
    }

    void registroAggiornato() {
        Motore_Calcolatrice m;
        Avvia(m);
        int volte = 0;
        m.Aggiorna_Registro = [&] { ++volte; };
        Digita(m, "8 : 0 = 4");
        QCOMPARE(volte, 5);  // every key, the failing one too
        QCOMPARE(m.Tasto_Precedente, QChar('4'));
        QCOMPARE(m.Valore_Precedente, 4 * UNO);
        // A key without a character clears the remembered one and leaves its virtual code instead,
        // so the old '4' cannot be taken for the last key.
        m.Elabora_Tasto(QChar(), Tasto_PagSu);
        QCOMPARE(m.Tasto_Precedente, QChar());
        QCOMPARE(m.Tasto_Virtuale_Precedente, quint16(Tasto_PagSu));
    }

    void etichette() {
        Motore_Calcolatrice m;
        // The position in the list is the operation's code, so the order matters. Code 19, just
        // past the last label, must give "<Err>".
        const QStringList italiano = {"",        "+",       "-", "x", ":",  "+/-",   "=",
                                      "Iva 20%", "Iva 20%", "C", "C", "<-", "Copia", "Incolla",
                                      "Taglia",  "",        "",  "%", "T",  "<Err>"};
        for (int k = 0; k < italiano.size(); ++k) QCOMPARE(m.Etichetta_Operazione(k), italiano[k]);
        m.Impostazioni.Lingua_attuale = LINGUA_INGLESE;
        QCOMPARE(m.Etichetta_Operazione(Op_Piu_Iva), "Tax 20%");
        QCOMPARE(m.Etichetta_Operazione(Op_Copia), "Copy");
        QCOMPARE(m.Etichetta_Operazione(Op_Incolla), "Paste");
        QCOMPARE(m.Etichetta_Operazione(Op_Taglia), "Cut");

        // Change of the last line; nothing on an empty tape.
        m.Cambia_Ultima_Operazione(Op_Uguale);
        QVERIFY(m.Nastro.isEmpty());
    }

    void testoRiga() {
        // A row holds value, decimals, operation and label. 12345 is 1,2345, cut to 1,23 at two
        // decimals. Op_Vuota blanks both texts even when value and label are set; 7 decimals spoil
        // the value but keep the label.
        struct Caso {
            TOperazione riga;
            const char* valore;
            const char* etichetta;
        } casi[] = {{{12345, 2, Op_Piu, "+"}, "1,23", "+"},
                    {{12345, 4, Op_Totale, "T"}, "1,2345", "T"},
                    {{5 * UNO, 2, Op_Vuota, "x"}, "", ""},
                    {{5 * UNO, 7, Op_Piu, "+"}, "Non convertibile", "+"}};
        for (const Caso& c : casi) {
            const Testo_Riga t = Testo_Operazione(c.riga);
            QCOMPARE(t.Valore, QString(c.valore));
            QCOMPARE(t.Etichetta, QString(c.etichetta));
        }
        // A line shows at least the configured decimals, more when its value has them.
        Motore_Calcolatrice m;
        // 1234 is 0,1234 and needs all four decimals, while 10 needs none and gets the two
        // configured ones.
        m.Aggiungi_Operazione(Op_Piu, 1234);
        m.Aggiungi_Operazione(Op_Piu, 10 * UNO);
        QCOMPARE(Righe(m), QStringList({"+|0,1234", "+|10,00"}));
    }
};

CALC_TEST(tst_Motore)
#include "tst_Motore.moc"
