/*
 * Does the calculator's exact arithmetic on amounts held as whole ten-thousandths, converts them
 * to and from text, and keeps the user's settings in an INI file. Sums, products and roundings are
 * worked out in 128 bits and narrowed back by one range check, which throws Errore_Calcolo. The
 * text routines catch that error and answer with a numbered code instead. In the settings store,
 * values are set in memory under group paths, and Sincronizza brings them to disk after making the
 * folder and the file private.
 */
#include "calculator/Global.h"

#include "calculator/CartellaPrivata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <limits>

using Intero128 = __int128;

// Only the ASCII digits count as digits in amounts.
static bool Cifra(QChar c) { return c >= '0' && c <= '9'; }

// The one place where arithmetic results return to 64 bits; a value outside the range throws
// instead of wrapping round.
static Currency Nel_Campo(Intero128 v) {
    if (v > std::numeric_limits<Currency>::max() || v < std::numeric_limits<Currency>::min())
        throw Errore_Calcolo(Errore_Calcolo::Operazione_Non_Valida, "fuori dal campo");
    return Currency(v);
}

// The product of two 64-bit values always fits in 128 bits, so nothing is lost before the
// division. Ties go to the even quotient: 5 ÷ 2 leaves q = 2 and stays 2, while 7 ÷ 2 leaves q = 3
// and becomes 4.
Currency Prodotto_Quoziente(Currency a, Currency b, Currency divisore) {
    const Intero128 numeratore = Intero128(a) * b;
    if (divisore == 0) {
        if (numeratore == 0) throw Errore_Calcolo(Errore_Calcolo::Operazione_Non_Valida, "0 / 0");
        throw Errore_Calcolo(Errore_Calcolo::Divisione_Per_Zero, "divisione per zero");
    }
    Intero128 q = numeratore / divisore;
    const Intero128 resto = numeratore % divisore;
    if (resto != 0) {
        const Intero128 doppio = (resto < 0 ? -resto : resto) * 2;
        // Widened before the sign changes, because the lowest 64-bit value has no positive
        // counterpart.
        const Intero128 d = divisore < 0 ? -Intero128(divisore) : Intero128(divisore);
        // The direction comes from the operands' signs because q may be 0 and carry none: -2 ÷ 3
        // gives q = 0 and remainder -2, and must become -1.
        if (doppio > d || (doppio == d && (q & 1) != 0))
            q += (numeratore < 0) != (divisore < 0) ? -1 : 1;
    }
    return Nel_Campo(q);
}

Currency Somma(Currency a, Currency b) { return Nel_Campo(Intero128(a) + b); }
Currency Differenza(Currency a, Currency b) { return Nel_Campo(Intero128(a) - b); }
// Both factors carry the scale, so one UNO is divided out: 2.5 × 1.5 is 25000 × 15000 ÷ 10000 =
// 37500.
Currency Prodotto(Currency a, Currency b) { return Prodotto_Quoziente(a, b, UNO); }

Currency Quoziente(Currency a, Currency b) {
    if (b == 0) return Prodotto_Quoziente(a, 1, 0);  // raises the error of its kind
    // Multiplying by UNO restores the scale that the division cancels: 1 ÷ 3 is 10000 × 10000 ÷
    // 30000 = 3333, or 0.3333.
    return Prodotto_Quoziente(a, UNO, b);
}

Currency Unita_Decimale(int n) {
    static const Currency unita[] = {10000, 1000, 100, 10, 1};
    Q_ASSERT_X(n >= 0 && n <= 4, "Unita_Decimale", "decimali fuori da 0..4");
    // Where assertions are compiled out, an n outside the range is clamped to the nearest end, so
    // the table is never read past its bounds.
    return unita[qBound(0, n, 4)];
}

// Works on the magnitude and puts the sign back at the end, so both signs round alike. Doubling
// both sides compares the remainder with half a step without halving it. For 1.2350 and n = 2, o
// is 100 and t is 12300: 24700 equals 24600 + 100, so modo 1 keeps 1.23 and modo 2 gives 1.24.
Currency Arrotonda_Valuta(int modo, int n, Currency valore) {
    const Intero128 o = Unita_Decimale(n);
    const bool negativo = valore < 0;
    const Intero128 m = negativo ? -Intero128(valore) : Intero128(valore);
    const Intero128 t = (m / o) * o;
    bool su = false;
    if (modo == 1)
        su = 2 * m > 2 * t + o;
    else if (modo == 2)
        su = 2 * m >= 2 * t + o;
    else if (modo == 3)
        su = m > t;
    const Intero128 r = su ? t + o : t;
    return Nel_Campo(negativo ? -r : r);
}

int Arrotonda_Decimali(int n, Currency& valore) {
    if (n < 0 || n > 4) {
        valore = 0;
        return -1;
    }
    try {
        // Only the fraction is rounded and then added back, so a carry reaches the integer part:
        // 1.9999 to two decimals is 1 + 1.0000 = 2. That addition may leave the range, which ends
        // in -2.
        const Currency intero = (valore / UNO) * UNO;
        valore = Somma(intero, Arrotonda_Valuta(2, n, valore - intero));
        return 1;
    } catch (const Errore_Calcolo&) {
        valore = 0;
        return -2;
    }
}

QChar Separatore_Decimale() {
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QChar(',') : s.at(0);
}

bool Separatore_Digitato(QChar c) { return c == '.' || c == ',' || c == Separatore_Decimale(); }

// |valore| as integer digits and four decimal digits.
static void Cifre(Currency valore, QString& intero, QString& decimali) {
    // Negated as unsigned, which is defined even for the lowest Currency value.
    const std::uint64_t m =
        valore < 0 ? std::uint64_t(0) - std::uint64_t(valore) : std::uint64_t(valore);
    intero = QString::number(m / UNO);
    // The padding keeps leading zeros of the fraction: 10500 splits into "1" and "0500".
    decimali = QString::number(m % UNO).rightJustified(4, '0');
}

// Rounding comes before the split, so cutting to n digits drops only zeros. It also settles the
// sign: -0.001 to two decimals becomes 0 and is written without a minus.
Risultato<QString> Formatta_Valuta(int n, Currency valore) {
    if (n < 0 || n > 4) return {-1, QString()};
    if (Arrotonda_Decimali(n, valore) < 1) return {-2, QString()};
    QString intero, decimali;
    Cifre(valore, intero, decimali);
    const QString gruppo = QLocale().groupSeparator();
    QString testo;
    for (int i = 0; i < intero.size(); ++i) {
        // A separator goes before a digit when the digits left, that one included, are a multiple
        // of three: in "1234567" before the 2 and the 5.
        if (i > 0 && (intero.size() - i) % 3 == 0) testo += gruppo;
        testo += intero.at(i);
    }
    if (n > 0) testo += Separatore_Decimale() + decimali.left(n);
    return {1, valore < 0 ? "-" + testo : testo};
}

// Nothing is rounded here. The sign is taken from the value, as the integer part alone would lose
// it: -5000 becomes "-0" and then "-0,5" with a comma locale.
QString Forma_Semplice(Currency valore) {
    QString intero, decimali;
    Cifre(valore, intero, decimali);
    while (decimali.endsWith('0')) decimali.chop(1);
    QString testo = valore < 0 ? "-" + intero : intero;
    if (!decimali.isEmpty()) testo += Separatore_Decimale() + decimali;
    return testo;
}

int Conta_Decimali(Currency valore) {
    QString intero, decimali;
    Cifre(valore, intero, decimali);
    while (decimali.endsWith('0')) decimali.chop(1);
    return int(decimali.size());
}

// Units, blanks and the like go; the digits, signs and separators stay.
static QString Pulisci_Testo(QString testo) {
    while (!testo.isEmpty() && !Cifra(testo.back())) testo.chop(1);
    // The tail was cut back to the last digit first, so a point that ends a unit name is not kept
    // as a separator: "5 pz." gives "5". Text without digits ends up empty.
    QString pulito;
    for (QChar c : testo) {
        if (Cifra(c) || c == '+' || c == '-' || Separatore_Digitato(c)) pulito += c;
    }
    return pulito;
}

// Reads sign, digits and one decimal separator exactly, rounding past the
// fourth decimal half away from zero; false when the text is no number or
// lies outside the range.
static bool Leggi_Cifre(const QString& testo, Currency& valore) {
    // Builds the amount in m as ten-thousandths, digit by digit. "1,23456" gives 12345, and the
    // fifth decimal, 6, raises it to 12346. valore is written only on success.
    int i = 0;
    bool negativo = false;
    if (i < testo.size() && (testo[i] == '+' || testo[i] == '-')) negativo = testo[i++] == '-';
    Intero128 m = 0;
    int cifre = 0, decimali = 0;
    bool in_decimali = false, arrotonda = false;
    for (; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (Separatore_Digitato(c) && !in_decimali) {
            in_decimali = true;
            continue;
        }
        if (!Cifra(c)) return false;
        ++cifre;
        const int d = c.digitValue();
        if (!in_decimali) {
            m = m * 10 + d;
            // Past 2^64 the number is out of range already. Stopping here keeps m far from the
            // 128-bit limit, even after the four decimal places are added.
            if (m > Intero128(1) << 64) return false;
        } else if (decimali < 4) {
            m = m * 10 + d;
            ++decimali;
        } else if (decimali++ == 4) {
            arrotonda = d >= 5;
        }
    }
    if (cifre == 0) return false;
    // Fills up missing decimals: "12,5" arrives as 125 with one decimal and becomes 125000.
    for (; decimali < 4; ++decimali) m *= 10;
    if (arrotonda) ++m;
    // The sign is applied after rounding, so ties move away from zero on both sides, and before
    // the range check, so the lowest Currency value is accepted.
    if (negativo) m = -m;
    if (m > std::numeric_limits<Currency>::max() || m < std::numeric_limits<Currency>::min())
        return false;
    valore = Currency(m);
    return true;
}

// The checks run in a fixed order, and the first one that fails gives the code. A point is a
// decimal separator too, so "1.234,50" holds two and answers -8.
Risultato<Currency> Converti_Valuta(int tipo, const QString& testo) {
    QString t = testo.trimmed();
    if (t.isEmpty()) return {-1, 0};
    if (tipo < 1 || tipo > 5) return {-6, 0};
    if (tipo == 3 || tipo == 5) {
        t = Pulisci_Testo(t);
        tipo = tipo == 3 ? 2 : 4;
    }
    // Tested again because cleaning may have left nothing.
    if (t.isEmpty() || t == "-") return {-1, 0};
    int separatori = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (Cifra(c) || (i == 0 && (c == '+' || c == '-'))) continue;
        if (!Separatore_Digitato(c)) return {-7, 0};
        ++separatori;
    }
    if (separatori > 1) return {-8, 0};
    Currency valore = 0;
    if (!Leggi_Cifre(t, valore)) return {-9, 0};
    try {
        return {1, Arrotonda_Valuta(2, tipo == 2 ? 2 : 4, valore)};
    } catch (const Errore_Calcolo&) {
        return {-5, 0};
    }
}

Risultato<int> Converti_Intero(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty()) return {-1, 0};
    // Characters are checked before toInt so that a wrong character (-2) can be told from a number
    // too large (-3).
    for (int i = 0; i < t.size(); ++i)
        if (!Cifra(t[i]) && !(i == 0 && (t[i] == '+' || t[i] == '-'))) return {-2, 0};
    bool ok = false;
    const int valore = t.toInt(&ok, 10);
    if (!ok) return {-3, 0};
    return {1, valore};
}

// Settings store.

// Beyond what a settings file of the calculator ever holds.
static bool File_Fuori_Limite(const QString& file) {
    constexpr qint64 massimo_file = 16LL * 1024 * 1024;
    constexpr qsizetype massima_riga = 64 * 1024;
    QFile f(file);
    if (!f.exists()) return false;
    if (f.size() > massimo_file) return true;
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Asks for one byte more than the limit, so a file that has grown since its size was checked
    // is still noticed.
    const QByteArray dati = f.read(massimo_file + 1);
    if (dati.size() > massimo_file) return true;
    for (qsizetype inizio = 0; inizio < dati.size();) {
        qsizetype fine = dati.indexOf('\n', inizio);
        if (fine < 0) fine = dati.size();
        if (fine - inizio > massima_riga) return true;
        inizio = fine + 1;
    }
    return false;
}

// fuori_limite must stay declared before Impostazioni: members are initialised in that order, and
// the check has to finish before QSettings opens the file.
Radice_Registro::Radice_Registro()
    : fuori_limite(File_Fuori_Limite(Percorso_File())),
      Impostazioni(fuori_limite ? QString() : Percorso_File(), QSettings::IniFormat) {}

QString Radice_Registro::Percorso_File() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Vobra/VobraCalc.ini";
}

bool Radice_Registro::Sincronizza() {
    if (fuori_limite) return false;
    const QString file = Percorso_File();
    const auto solo_utente = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The folder is the user's alone (0700), made so when missing; one that
    // is a link (settings kept elsewhere) is used as it is.
    const QString cartella = QFileInfo(file).absolutePath();
    // mkpath makes only the parent folders; the last one is left to Cartella_Privata.
    if (QDir().mkpath(QFileInfo(cartella).absolutePath())) Cartella_Privata(cartella);
    // Created owner-only before the first write, so its contents are never
    // readable by others; a rewrite keeps the file's permissions.
    if (!QFileInfo::exists(file)) QFile(file).open(QIODevice::WriteOnly, solo_utente);
    Impostazioni.sync();
    // Repeated after the write so that a file already there with wider permissions is narrowed
    // too.
    QFile::setPermissions(file, solo_utente);
    return Impostazioni.status() == QSettings::NoError;
}

// QSettings separates groups with "/", so a key "Software\Vobra" and a name "X" become
// "Software/Vobra/X".
static QString Percorso_Valore(const QString& chiave, const QString& nome) {
    return QString(chiave).replace('\\', '/') + "/" + nome;
}

QString Leggi_Registro(Radice_Registro& radice, const QString& chiave, const QString& nome) {
    const QVariant v = radice.Impostazioni.value(Percorso_Valore(chiave, nome));
    // QSettings reads an unquoted INI value containing commas as a list, and such a value counts
    // as missing here.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

bool Scrivi_Registro(Radice_Registro& radice, const QString& chiave, const QString& nome,
                     const QString& testo) {
    // This changes the value in memory; Sincronizza is what forces it to the file.
    radice.Impostazioni.setValue(Percorso_Valore(chiave, nome), testo);
    return radice.Impostazioni.status() == QSettings::NoError;
}

// Kept in a function of its own outside any namespace, as Q_INIT_RESOURCE requires.
static void Registra_Risorse() { Q_INIT_RESOURCE(zoqcalc); }

void Inizializza_Risorse() {
    // A static local is initialised once, so further calls do not register the resources again.
    static const bool fatto = (Registra_Risorse(), true);
    Q_UNUSED(fatto);
}
