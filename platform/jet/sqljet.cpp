// SQL text: the Jet forms the program writes (#mm/dd/yyyy#, True, False),
// simple scans of statements, and the functions and collation every
// connection registers (Year, Month, Day, JETLIKE, SOMMEPER, RACCOLTA,
// TROVATESTO, ITALIANO, NOMI).

#include "platform/jet/interno.h"
#include "platform/jet/raccolta.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

namespace jet {

namespace {

// Calls f(start, end) for each stretch of code outside quotes, brackets and
// comments; depth gives the parenthesis depth at each code character.
template <class F>
void PerOgniCodice(const QString& s, F f) {
    const int n = int(s.size());
    int i = 0, inizio = 0;
    // Empty stretches are dropped, so a quote at the very start, or two quoted texts side by side,
    // cause no call of f.
    auto chiudi = [&](int fine) {
        if (fine > inizio) f(inizio, fine);
    };
    while (i < n) {
        const QChar c = s[i];
        QChar fineQ;
        if (c == '\'' || c == '"' || c == '`')
            fineQ = c;
        else if (c == '[')
            fineQ = ']';
        if (!fineQ.isNull()) {
            chiudi(i);
            ++i;
            while (i < n) {
                if (s[i] == fineQ) {
                    // A doubled quote is one quote inside the text: for 'it''s' both marks are
                    // passed at once and the search for the end goes on. A bracketed name has no
                    // such form, so its first ] closes it.
                    if (fineQ != ']' && i + 1 < n && s[i + 1] == fineQ) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // When the closing mark is missing, i is already n and becomes n + 1. inizio then lies
            // past the end as well, and the last chiudi(n) reports nothing of the unclosed text.
            ++i;
            inizio = i;
            continue;
        }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            chiudi(i);
            while (i < n && s[i] != '\n') ++i;
            // The line break that ends the comment is left in the next stretch, where it still
            // separates words.
            inizio = i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            chiudi(i);
            const int e = int(s.indexOf(QLatin1String("*/"), i + 2));
            i = e < 0 ? n : e + 2;
            inizio = i;
            continue;
        }
        ++i;
    }
    chiudi(n);
}

bool CarattereNome(QChar c) { return c.isLetterOrNumber() || c == '_'; }

// Whole-word test at i, without regard to case. The word must fit before fine, but its neighbours
// are looked up in the whole string. A dot before it also rules it out, so in "t.order" the field
// is not taken for the keyword.
bool ParolaA(const QString& s, int i, int fine, QLatin1String parola) {
    const int l = int(parola.size());
    if (i + l > fine) return false;
    if (QStringView(s).mid(i, l).compare(parola, Qt::CaseInsensitive) != 0) return false;
    if (i > 0 && (CarattereNome(s[i - 1]) || s[i - 1] == '.')) return false;
    if (i + l < int(s.size()) && CarattereNome(s[i + l])) return false;
    return true;
}

// Month comes first, then day, then a four-digit year; the time and its seconds are optional. The
// pattern is anchored, so the caller passes a view that begins at the "#". Being static, it is
// compiled once.
const QRegularExpression& DataJet() {
    static const QRegularExpression re(
        QStringLiteral("^#(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?#"));
    return re;
}

}  // namespace

QByteArray TraduciSql(const QString& sql) {
    // Most of the work is skipped when none of the three forms can occur. This test also sees
    // quoted text, so a hit here means just that the scan below has to decide.
    if (!sql.contains(QLatin1Char('#')) && !sql.contains(QLatin1String("true"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("false"), Qt::CaseInsensitive))
        return sql.toUtf8();
    QString out;
    out.reserve(sql.size());
    // Index of the first character not yet copied to out. Text between replacements is copied in
    // one piece, quotes and comments included, since the scan does not report them.
    int copiato = 0;
    PerOgniCodice(sql, [&](int inizio, int fine) {
        for (int i = inizio; i < fine; ++i) {
            const QChar c = sql[i];
            if (c == '#') {
                const auto m = DataJet().match(QStringView(sql).mid(i, fine - i));
                // A "#" that does not start a complete date is left as it stands, and so is one
                // with an impossible date such as #02/30/2020#.
                if (!m.hasMatch()) continue;
                int anno = m.captured(3).toInt();
                const QDate d(anno, m.captured(1).toInt(), m.captured(2).toInt());
                if (!d.isValid()) continue;
                const QTime t(m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(),
                              m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                              m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
                out += QStringView(sql).mid(copiato, i - copiato);
                // Seventeen significant digits let the double be read back exactly, so a time of
                // day loses nothing on its way through the text.
                out += QString::number(SerialeDaData(QDateTime(d, t, Qt::UTC)), 'g', 17);
                // Stops on the closing "#", because the loop adds one more. "#01/31/2020#" is 12
                // characters long: found at 10, it moves i to 21 and copiato to 22.
                i += int(m.capturedLength()) - 1;
                copiato = i + 1;
            } else if (c == 't' || c == 'T' || c == 'f' || c == 'F') {
                const bool vero = ParolaA(sql, i, fine, QLatin1String("true"));
                const bool falso = !vero && ParolaA(sql, i, fine, QLatin1String("false"));
                if (!vero && !falso) continue;
                out += QStringView(sql).mid(copiato, i - copiato);
                // True becomes -1, not 1, so a comparison with True finds fields that hold -1.
                out += vero ? QLatin1String("-1") : QLatin1String("0");
                // The word's length less one, again because of the loop's own step: for "a=True" i
                // goes from 2 to 5 and copiato becomes 6.
                i += vero ? 3 : 4;
                copiato = i + 1;
            }
        }
    });
    out += QStringView(sql).mid(copiato);
    return out.toUtf8();
}

// Tells a bare table or query name from a statement. Spaces count as part of a name only between
// brackets: "Clienti" and "[Elenco clienti]" pass, "SELECT x" does not.
bool SoloNome(const QString& sql) {
    static const QRegularExpression re(QStringLiteral("^\\s*\\[?[A-Za-z_][A-Za-z0-9_ ]*\\]?\\s*$"));
    const QString t = sql.trimmed();
    if (!re.match(t).hasMatch()) return false;
    return !t.contains(QLatin1Char(' ')) || (t.startsWith('[') && t.endsWith(']'));
}

// The leading run of letters and underscores, in upper case. It is empty when the text begins with
// anything else, such as a parenthesis or a comment.
QString PrimaParola(const QString& sql) {
    const QString t = sql.trimmed();
    int i = 0;
    while (i < t.size() && (t[i].isLetter() || t[i] == '_')) ++i;
    return t.left(i).toUpper();
}

int PosizioneOrderBy(const QString& sql) {
    int trovato = -1;
    // Lives outside the callback because a parenthesis can open in one stretch and close in
    // another, as in "(a='x')".
    int profondita = 0;
    PerOgniCodice(sql, [&](int inizio, int fine) {
        for (int i = inizio; i < fine; ++i) {
            if (sql[i] == '(') ++profondita;
            else if (sql[i] == ')') --profondita;
            else if (profondita == 0 && ParolaA(sql, i, fine, QLatin1String("order"))) {
                int j = i + 5;
                while (j < fine && sql[j].isSpace()) ++j;
                // Later hits overwrite earlier ones, so the last ORDER BY outside parentheses wins
                // and those of subqueries are passed over. Both words must lie in the same stretch
                // of code.
                if (ParolaA(sql, j, fine, QLatin1String("by"))) trovato = i;
            }
        }
    });
    return trovato;
}

// Cuts from the outer ORDER BY to the end of the text. The statement comes back unchanged if it
// has no such clause, or if the tail holds something that matters beyond the order.
QString SenzaOrderBy(const QString& sql) {
    const int p = PosizioneOrderBy(sql);
    if (p < 0) return sql;
    bool resta = false;  // a LIMIT, or a parameter whose place would shift
    const QString coda = sql.mid(p);
    PerOgniCodice(coda, [&](int inizio, int fine) {
        for (int i = inizio; i < fine && !resta; ++i)
            if (coda[i] == '?' || coda[i] == ':' || coda[i] == '@' || coda[i] == '$' ||
                ParolaA(coda, i, fine, QLatin1String("limit")))
                resta = true;
    });
    return resta ? sql : sql.left(p);
}

// Looks for a keyword in code alone, so the same word inside a quoted text, a bracketed name or a
// comment does not count.
bool HaParola(const QString& sql, const char* parola) {
    bool trovato = false;
    const QLatin1String p(parola);
    PerOgniCodice(sql, [&](int inizio, int fine) {
        for (int i = inizio; i < fine && !trovato; ++i)
            if (ParolaA(sql, i, fine, p)) trovato = true;
    });
    return trovato;
}

// --- functions -----------------------------------------------------------

namespace {

// Reads a date from a serial number or from text that ComeData understands. Null and blobs give
// false, and so does a number that yields no valid date; *d is to be used only after true.
bool DataArgomento(sqlite3_value* v, QDate* d) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            *d = DataDaSeriale(sqlite3_value_double(v)).date();
            return d->isValid();
        case SQLITE_TEXT: {
            const QVariant x = ComeData(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
            if (!x.isValid()) return false;
            *d = x.toDateTime().date();
            return true;
        }
        default:
            return false;
    }
}

// SQLite takes a plain function pointer, so the part wanted is a template argument: 0 is the year,
// 1 the month, 2 the day. A value that is no date gives Null rather than an error.
template <int Parte>
void ParteData(sqlite3_context* ctx, int, sqlite3_value** argv) {
    QDate d;
    if (!DataArgomento(argv[0], &d)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, Parte == 0 ? d.year() : Parte == 1 ? d.month() : d.day());
}

QString Testo(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// One character of a pattern against one of the text; p points at it and is
// moved past it (a [...] class takes several).
bool UnoCombacia(const QString& pat, int& p, QChar c) {
    // The caller must make sure that p is inside the pattern.
    const QChar x = pat[p];
    if (x == '?') {
        ++p;
        return true;
    }
    if (x == '#') {
        ++p;
        return c.isDigit();
    }
    if (x == '[') {
        const int chiusa = int(pat.indexOf(QLatin1Char(']'), p + 1));
        if (chiusa < 0) {  // a lone "[" stands for itself
            ++p;
            return c == '[';
        }
        // The class without its brackets. An empty one, "[]", matches no character, and "[!]"
        // therefore matches any.
        QString classe = pat.mid(p + 1, chiusa - p - 1);
        p = chiusa + 1;
        bool nega = classe.startsWith('!');
        if (nega) classe.remove(0, 1);
        const QChar cc = c.toCaseFolded();
        bool dentro = false;
        for (int k = 0; k < classe.size(); ++k) {
            // A range needs a character on both sides of the "-", so in "[a-]" or "[-a]" the dash
            // stands for itself. Both ends are folded like the text: "[A-C]" takes "b".
            if (k + 2 < classe.size() && classe[k + 1] == '-') {
                const QChar a = classe[k].toCaseFolded(), b = classe[k + 2].toCaseFolded();
                if (cc >= a && cc <= b) dentro = true;
                k += 2;
            } else if (classe[k].toCaseFolded() == cc) {
                dentro = true;
            }
        }
        // Differs from nega exactly when the character is accepted: for "[!a-c]" and "B", dentro
        // and nega are both true and the match fails.
        return dentro != nega;
    }
    ++p;
    return x.toCaseFolded() == c.toCaseFolded();
}

// Walks both strings once and remembers the latest "*". On a mismatch that star takes one more
// character and the pattern resumes after it. For "abcb" and "*b", the "b" at 1 matches too early,
// the star grows to cover "abc", and the last "b" ends both strings. Earlier stars need no second
// try, because the later one can absorb whatever follows.
bool Combacia(const QString& t, const QString& pat) {
    int i = 0, p = 0, stellaP = -1, stellaI = 0;
    while (i < t.size()) {
        // Tested before UnoCombacia, which does not know the star. Within a class it is an
        // ordinary character, so "[*]" matches a star in the text.
        if (p < pat.size() && pat[p] == '*') {
            stellaP = ++p;
            stellaI = i;
            continue;
        }
        int q = p;
        if (p < pat.size() && UnoCombacia(pat, q, t[i])) {
            p = q;
            ++i;
            continue;
        }
        // With no star to widen, the first mismatch settles the answer.
        if (stellaP < 0) return false;
        p = stellaP;
        i = ++stellaI;
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

// The text is the first argument and the pattern the second. A Null on either side gives Null, as
// SQL comparisons do.
void JetLike(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, Combacia(Testo(argv[0]), Testo(argv[1])) ? 1 : 0);
}

// TROVATESTO(cercato, v1, v2, ...): whether the values' texts joined by "\",
// upper-cased as QString::toUpper does, contain cercato (upper-cased by the
// caller). Null is "", a number is written as TestoNumero writes it. A row
// of ASCII alone is upper-cased and searched byte by byte; any other goes
// through QString, whose upper case of "ß" or "ﬁ" is two letters.
void TrovaTesto(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view cercato(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                   size_t(sqlite3_value_bytes(argv[0])));
    QVarLengthArray<char, 512> riga;
    for (int i = 1; i < argc; ++i) {
        // The separator is written for Null values too, so a text cannot match across two
        // neighbours unless it contains the separator: "ab" and "cd" give "ab\cd", in which "BC"
        // is not found.
        if (i > 1) riga.append('\\');
        sqlite3_value* v = argv[i];
        switch (sqlite3_value_type(v)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: {
                const QByteArray t = TestoNumero(sqlite3_value_double(v)).toUtf8();
                riga.append(t.constData(), t.size());
                break;
            }
            default: {
                // The text is fetched before its length, since fetching it may convert the value
                // and so change the number of bytes.
                const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
                riga.append(t, sqlite3_value_bytes(v));
            }
        }
    }
    bool ascii = true;
    // Upper-cases in place and stops at the first byte outside ASCII. The part already changed
    // does no harm, as toUpper below leaves capitals as they are.
    for (char& c : riga) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    }
    bool trovato;
    if (ascii) {
        // Comparing bytes is enough here even if cercato is not ASCII: it then holds a byte that
        // the row lacks. An empty cercato is found in any row.
        trovato = std::string_view(riga.constData(), size_t(riga.size())).find(cercato) !=
                  std::string_view::npos;
    } else {
        const QString t = QString::fromUtf8(riga.constData(), riga.size()).toUpper();
        trovato = t.contains(QString::fromUtf8(cercato.data(), qsizetype(cercato.size())));
    }
    sqlite3_result_int(ctx, trovato ? 1 : 0);
}

// SQLite passes lengths in bytes and the pointer given at registration, here the connection's own
// collator. That collator has to live as long as the collation is in use.
int Italiano(void* dati, int n1, const void* s1, int n2, const void* s2) {
    auto* c = static_cast<QCollator*>(dati);
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2);
    const int r = c->compare(a, b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Names compared as the program compares them (StessoNome): by full Unicode
// case folding, as QString::compare does without regard to case, of their
// composed forms, so "CAFFÈ" and "caffè" are one name, which NOCASE (ASCII
// letters only) keeps apart, and an "è" written as "e" and its accent is
// that "è". Texts of ASCII alone are compared byte by byte, without making
// strings of them.
int Nomi(void*, int n1, const void* s1, int n2, const void* s2) {
    const auto* a = static_cast<const unsigned char*>(s1);
    const auto* b = static_cast<const unsigned char*>(s2);
    // Folds to small letters, as Qt's case folding does for ASCII, so the quick path and the
    // QString path order alike. It matters for "_" (95), which comes before "a" (97) but after "A"
    // (65).
    const auto piega = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : int(c); };
    int i = 0;
    for (; i < n1 && i < n2 && a[i] < 0x80 && b[i] < 0x80; ++i)
        if (piega(a[i]) != piega(b[i])) return piega(a[i]) < piega(b[i]) ? -1 : 1;
    // True where a text has ended or goes on in ASCII. If that holds for both, the loop stopped
    // because one of them ran out, and the shorter comes first: "ab" before "abc".
    const bool fineA = i == n1 || a[i] < 0x80, fineB = i == n2 || b[i] < 0x80;
    if (fineA && fineB) return i == n1 ? (i == n2 ? 0 : -1) : 1;
    // Past the ASCII prefix both share the rest decides, from the prefix's
    // last letter on, which an accent after it may join.
    const int da = i > 0 ? i - 1 : 0;
    const auto resto = [da](const unsigned char* t, int n) {
        return QString::fromUtf8(reinterpret_cast<const char*>(t + da), n - da)
            .normalized(QString::NormalizationForm_C);
    };
    const int r = resto(a, n1).compare(resto(b, n2), Qt::CaseInsensitive);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// SOMMEPER's tuples while it runs: each tuple's place in the list by a
// hash of its keys. The blob holds per tuple the count of keys, their Null
// marks, the keys, the rows, the mark of a value and the sum.
constexpr int kMaxChiaviSomma = 3;
// The keys of one tuple. A Null key leaves its slot at 0 and sets its bit, so (5, Null) is {5,0,0}
// with nulle 2, distinct from (5, 0) with nulle 0. Unused slots stay 0, which lets the comparison
// cover the whole array.
struct ChiaveSomma {
    qint64 k[kMaxChiaviSomma] = {};
    unsigned char nulle = 0;  // bit i: key i is Null
    bool operator==(const ChiaveSomma& o) const {
        return nulle == o.nulle && std::memcmp(k, o.k, sizeof k) == 0;
    }
};
struct HashChiaveSomma {
    size_t operator()(const ChiaveSomma& c) const {
        size_t h = c.nulle;
        for (qint64 x : c.k) h = h * 1000003u ^ std::hash<qint64>()(x);
        return h;
    }
};
// righe counts the rows whose value is Null as well. conValore tells a sum of 0 from a tuple that
// had no value at all.
struct VoceSomma {
    ChiaveSomma chiave;
    qint64 righe = 0;
    double somma = 0;
    bool conValore = false;
};
// posto holds indexes into voci, not pointers, because the vector moves its items as it grows.
// voci keeps the tuples in the order of their first appearance.
struct Somme {
    int chiavi = 0;
    std::unordered_map<ChiaveSomma, size_t, HashChiaveSomma> posto;
    std::vector<VoceSomma> voci;
};

void SommaPerPasso(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // SQLite hands out zeroed memory on the first row and later releases it without running
    // destructors. It therefore holds just a pointer, and the object is made here and deleted in
    // SommaPerFine.
    auto** p = static_cast<Somme**>(sqlite3_aggregate_context(ctx, sizeof(Somme*)));
    if (!p) return sqlite3_result_error_nomem(ctx);
    // An exception must not travel through SQLite's C code, so a failed allocation becomes an
    // SQLite error.
    try {
        if (!*p) {
            *p = new Somme;
            (*p)->chiavi = argc - 1;
        }
        Somme& s = **p;
        ChiaveSomma c;
        // The value to add is argv[0] and the keys follow it. The registered argument counts keep
        // i - 1 below kMaxChiaviSomma.
        for (int i = 1; i < argc; ++i) {
            if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
                c.nulle |= 1u << (i - 1);
            else
                c.k[i - 1] = sqlite3_value_int64(argv[i]);
        }
        // The size before insertion is the index that push_back is about to fill, so for a new
        // tuple the map and the list agree.
        auto [it, nuova] = s.posto.try_emplace(c, s.voci.size());
        if (nuova) s.voci.push_back({c});
        VoceSomma& v = s.voci[it->second];
        ++v.righe;
        if (sqlite3_value_type(argv[0]) != SQLITE_NULL) {
            v.somma += sqlite3_value_double(argv[0]);
            v.conValore = true;
        }
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

void SommaPerFine(sqlite3_context* ctx) {
    // A size of 0 asks for the existing memory without allocating any. There is none when no row
    // was stepped, and the result is then Null.
    auto** p = static_cast<Somme**>(sqlite3_aggregate_context(ctx, 0));
    if (!p || !*p) return sqlite3_result_null(ctx);
    // Takes the object over, so that it is deleted on leaving. SQLite calls this function also
    // when a step has failed, which is when the object would otherwise leak.
    std::unique_ptr<Somme> s(*p);
    *p = nullptr;
    QByteArray b;
    const auto metti = [&b](const auto& x) {
        b.append(reinterpret_cast<const char*>(&x), sizeof x);
    };
    // The fields go out one by one, without the padding a struct would have, and SommePer must
    // read them in this same order. A tuple of two keys takes 1 + 1 + 16 + 8 + 1 + 8 = 35 bytes.
    for (const VoceSomma& v : s->voci) {
        metti(static_cast<unsigned char>(s->chiavi));
        metti(v.chiave.nulle);
        for (int i = 0; i < s->chiavi; ++i) metti(v.chiave.k[i]);
        metti(v.righe);
        metti(static_cast<unsigned char>(v.conValore));
        metti(v.somma);
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since b is gone when the function returns.
    sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// RACCOLTA's values while it runs: the count per row first, then each row's,
// in a buffer of the engine's own allocator that becomes the result as it is.
constexpr int kMaxValoriRaccolta = 8;
// SQLite's zeroed memory already is a valid empty state, so no constructor has to run. n and
// spazio count doubles, not bytes.
struct Valori {
    double* v = nullptr;
    sqlite3_uint64 n = 0, spazio = 0;
};

void RaccoltaPasso(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* p = static_cast<Valori*>(sqlite3_aggregate_context(ctx, sizeof(Valori)));
    if (!p) return sqlite3_result_error_nomem(ctx);
    // The extra place is for the leading count, which is written on the first row.
    if (p->n + sqlite3_uint64(argc) + 1 > p->spazio) {
        // No larger than a value the connection takes: past it, an error
        // at once rather than memory spent on a result it would refuse.
        const sqlite3_uint64 massimo =
            sqlite3_uint64(sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1)) /
            sizeof(double);
        if (p->n + sqlite3_uint64(argc) + 1 > massimo) return sqlite3_result_error_toobig(ctx);
        // Starts at 4096 doubles and doubles from there, up to the limit, so the cost of copying
        // stays in proportion to the values. The check above ensures that even the capped size has
        // room for this row.
        const sqlite3_uint64 spazio =
            std::min(massimo, std::max<sqlite3_uint64>(4096, p->spazio * 2));
        // If this fails, the old block is still valid and still in p->v, and RaccoltaFine disposes
        // of it.
        auto* v = static_cast<double*>(sqlite3_realloc64(p->v, spazio * sizeof(double)));
        if (!v) return sqlite3_result_error_nomem(ctx);
        p->v = v;
        p->spazio = spazio;
        // n is 0 just on the first row, so the count is stored once, ahead of the values.
        if (p->n == 0) p->v[p->n++] = argc;
    }
    // NaN can stand for Null because SQLite turns a NaN into Null itself and so does not pass one
    // in as a number.
    for (int i = 0; i < argc; ++i)
        p->v[p->n++] = sqlite3_value_type(argv[i]) == SQLITE_NULL
                           ? std::numeric_limits<double>::quiet_NaN()
                           : sqlite3_value_double(argv[i]);
}

void RaccoltaFine(sqlite3_context* ctx) {
    auto* p = static_cast<Valori*>(sqlite3_aggregate_context(ctx, 0));
    if (!p || !p->v) return sqlite3_result_null(ctx);
    // The buffer passes to SQLite, which frees it with sqlite3_free; p->v is cleared so that
    // nothing here points to it any longer.
    sqlite3_result_blob64(ctx, p->v, p->n * sizeof(double), sqlite3_free);
    p->v = nullptr;
}

}  // namespace

Raccolta::Raccolta(const QVariant& risultato) : dati_(risultato.toByteArray()) {
    double n = 0;
    if (dati_.size() >= qsizetype(sizeof n)) std::memcpy(&n, dati_.constData(), sizeof n);
    // The range test comes before the conversion to int and also rejects NaN, so a blob that does
    // not start with a usable count sets no columns.
    if (n >= 1 && n <= kMaxValoriRaccolta) colonne_ = int(n);
    // One double is the count itself: 56 bytes are 7 doubles, and with 2 columns (7 - 1) / 2 gives
    // 3 rows.
    if (colonne_ > 0) righe_ = (dati_.size() / qsizetype(sizeof(double)) - 1) / colonne_;
}

// riga and colonna start at 0 and must lie within the rows and columns found by the constructor.
// With 2 columns, row 2 and column 1 are double 1 + 4 + 1 = 6, at byte 48. A Null comes back as
// NaN.
double Raccolta::Valore(qsizetype riga, int colonna) const {
    double v;
    std::memcpy(&v, dati_.constData() + (1 + riga * colonne_ + colonna) * qsizetype(sizeof v),
                sizeof v);
    return v;
}

// Reads back the blob of SommaPerFine. A Null result gives an empty list, and a tuple that is cut
// short or has too many keys ends the reading, keeping the tuples before it.
QVector<SommaPer> SommePer(const QVariant& risultato) {
    const QByteArray b = risultato.toByteArray();
    QVector<SommaPer> r;
    qsizetype i = 0;
    // Copies with memcpy because the packed fields are not aligned. When too few bytes are left,
    // neither x nor i changes.
    const auto prendi = [&](auto& x) {
        if (i + qsizetype(sizeof x) > b.size()) return false;
        std::memcpy(&x, b.constData() + i, sizeof x);
        i += sizeof x;
        return true;
    };
    while (i < b.size()) {
        unsigned char chiavi = 0, nulle = 0, conValore = 0;
        SommaPer v;
        if (!prendi(chiavi) || !prendi(nulle) || chiavi > kMaxChiaviSomma) break;
        for (int k = 0; k < chiavi; ++k) {
            qint64 x = 0;
            prendi(x);
            v.chiavi << (nulle & (1u << k) ? QVariant() : QVariant(x));
        }
        if (!prendi(v.righe) || !prendi(conValore) || !prendi(v.somma)) break;
        v.conValore = conValore != 0;
        r.push_back(v);
    }
    return r;
}

// The locale is fixed, so the order does not follow the settings of the machine. Without numeric
// mode digits compare one at a time, and "10" comes before "9".
QCollator OrdineItaliano() {
    QCollator c(QLocale(QLocale::Italian, QLocale::Italy));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(false);
    return c;
}

void RegistraFunzioni(Connessione& c) {
    // Set before the collation is registered below with this member's address. c must therefore
    // stay where it is while the connection uses ITALIANO.
    c.collatore = OrdineItaliano();
    // Innocuous: the program's own saved queries (views) may use them on a
    // connection that does not trust the archive's schema.
    const int flag = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function(c.db, "Year", 1, flag, nullptr, ParteData<0>, nullptr, nullptr);
    sqlite3_create_function(c.db, "Month", 1, flag, nullptr, ParteData<1>, nullptr, nullptr);
    sqlite3_create_function(c.db, "Day", 1, flag, nullptr, ParteData<2>, nullptr, nullptr);
    sqlite3_create_function(c.db, "JETLIKE", 2, flag, nullptr, JetLike, nullptr, nullptr);
    // One registration for each accepted count, a value and 1 to 3 keys. SQLite refuses other
    // counts when it prepares the statement, which protects the fixed array in ChiaveSomma.
    for (int n = 2; n <= kMaxChiaviSomma + 1; ++n)
        sqlite3_create_function(c.db, "SOMMEPER", n, flag, nullptr, nullptr, SommaPerPasso,
                                SommaPerFine);
    for (int n = 1; n <= kMaxValoriRaccolta; ++n)
        sqlite3_create_function(c.db, "RACCOLTA", n, flag, nullptr, nullptr, RaccoltaPasso,
                                RaccoltaFine);
    // -1 accepts any number of arguments, so TrovaTesto checks for none itself.
    sqlite3_create_function(c.db, "TROVATESTO", -1, flag, nullptr, TrovaTesto, nullptr, nullptr);
    sqlite3_create_collation(c.db, "ITALIANO", SQLITE_UTF8, &c.collatore, Italiano);
    sqlite3_create_collation(c.db, "NOMI", SQLITE_UTF8, nullptr, Nomi);
}

}  // namespace jet
