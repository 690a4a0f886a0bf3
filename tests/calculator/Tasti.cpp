/*
 * Drives the calculator engine without a window and turns its display and tape into strings that
 * tests can compare. A test normally calls Avvia first, then Digita, and reads the tape with
 * Righe.
 */
#include "tests/calculator/Tasti.h"

#include <QMap>

namespace calctest {

QStringList Digita(Motore_Calcolatrice& motore, const QString& tasti) {
    static const QMap<QString, quint16> virtuali = {{"PgSu", Tasto_PagSu},
                                                    {"PgGiu", Tasto_PagGiu},
                                                    {"Fine", Tasto_Fine},
                                                    {"Bksp", Tasto_Backspace}};
    QStringList visti;
    for (const QString& parola : tasti.split(' ', Qt::SkipEmptyParts)) {
        if (virtuali.contains(parola)) {
            // Named keys go in as a key code with a null character; typed ones as a character with
            // code 0.
            motore.Elabora_Tasto(QChar(), virtuali[parola]);
            visti << motore.Testo_Principale;
        } else if (parola == "Spazio") {
            motore.Elabora_Tasto(' ', 0);
            visti << motore.Testo_Principale;
        } else {
            // One entry per character, not per word: "12 Bksp" gives three display texts.
            for (QChar c : parola) {
                motore.Elabora_Tasto(c, 0);
                visti << motore.Testo_Principale;
            }
        }
    }
    return visti;
}

void Avvia(Motore_Calcolatrice& motore, int decimali) {
    // The decimals are set before the reset, so they are already in force when the new number
    // begins.
    motore.Impostazioni.Cifre_decimali = decimali;
    motore.Azzera_Numero(true);
}

QStringList Righe(const Motore_Calcolatrice& motore) {
    QStringList righe;
    for (const TOperazione& r : motore.Nastro) {
        const Testo_Riga t = Testo_Operazione(r);
        righe << t.Etichetta + "|" + t.Valore;
    }
    return righe;
}

}  // namespace calctest
