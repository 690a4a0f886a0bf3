// .csv text, read in one pass. The separator is ";" when the first
// non-blank line holds one, else TAB when it holds one, else ","; CR, LF
// and CR LF end a row. A field that starts with '"' is quoted up to the
// quote that is not doubled: separators, line ends and doubled quotes
// within it are its text, what follows the closing quote up to the
// separator is appended; a quote left open is a damaged file. Every cell
// is text: UTF-16 after its byte order mark; else UTF-8 when the file is
// UTF-8, or is but in a few places (a cell holding bytes that are not is
// marked unreadable, those bytes read as Windows-1252); else, when its
// first line ends with CR alone, as the Mac's programs end lines ("CSV
// (Macintosh)" of Excel for Mac), Mac OS Roman; else Windows-1252. A text
// written with an apostrophe to keep a spreadsheet program from taking it for
// a formula (as the program's own exports write "'=..." or "'-...") reads as
// the text without it; every other apostrophe stays.
#include <QStringDecoder>
#include <cstring>

#include "platform/grid/LeggiFoglioInterno.h"
#include "platform/grid/TestiSenzaFormule.h"

namespace grid::interno {

namespace {

// The length of the well-formed UTF-8 sequence at b[i] (a byte from 0x80),
// 0 when there is none.
int SequenzaUtf8(QByteArrayView b, qsizetype i) {
    const uchar primo = uchar(b[i]);
    int n = 0;
    uchar minimo = 0x80, massimo = 0xBF;  // the range of the second byte
    if (primo >= 0xC2 && primo <= 0xDF) {
        n = 2;
    } else if (primo >= 0xE0 && primo <= 0xEF) {
        n = 3;
        if (primo == 0xE0) minimo = 0xA0;   // no overlong form
        if (primo == 0xED) massimo = 0x9F;  // no surrogate
    } else if (primo >= 0xF0 && primo <= 0xF4) {
        n = 4;
        if (primo == 0xF0) minimo = 0x90;
        if (primo == 0xF4) massimo = 0x8F;  // up to U+10FFFF
    } else {
        return 0;
    }
    if (i + n > b.size()) return 0;
    for (int k = 1; k < n; ++k) {
        const uchar u = uchar(b[i + k]);
        if (u < (k == 1 ? minimo : 0x80) || u > (k == 1 ? massimo : 0xBF)) return 0;
    }
    return n;
}

// UTF-8 unless it has no sequence of more than one byte or more bytes that
// are not UTF-8 than sequences: a stray byte in UTF-8 text is far more
// likely than a Windows-1252 text that happens to form UTF-8.
bool InUtf8(QByteArrayView testo) {
    if (testo.isValidUtf8()) return true;
    qint64 sequenze = 0, errori = 0;
    for (qsizetype i = 0; i < testo.size();) {
        if (uchar(testo[i]) < 0x80) {
            ++i;
        } else if (const int n = SequenzaUtf8(testo, i)) {
            ++sequenze;
            i += n;
        } else {
            ++errori;
            ++i;
        }
    }
    return sequenze > 0 && errori <= sequenze;
}

// UTF-8 text with bytes that are not UTF-8: each of those read as
// Windows-1252, the best reading of what the writer meant.
QString DaUtf8Misto(QByteArrayView b) {
    QString s;
    s.reserve(b.size());
    for (qsizetype i = 0; i < b.size();) {
        const qsizetype da = i;
        while (i < b.size()) {
            const int n = uchar(b[i]) < 0x80 ? 1 : SequenzaUtf8(b, i);
            if (n == 0) break;
            i += n;
        }
        s += QString::fromUtf8(b.sliced(da, i - da));
        if (i < b.size()) s += DaWindows1252(b.sliced(i++, 1));
    }
    return s;
}

QByteArrayView SenzaBom(QByteArrayView b) { return b.startsWith("\xEF\xBB\xBF") ? b.sliced(3) : b; }

char Delimitatore(QByteArrayView testo) {
    for (qsizetype da = 0; da < testo.size();) {
        qsizetype a = da;
        while (a < testo.size() && testo[a] != '\n' && testo[a] != '\r') ++a;
        const QByteArrayView riga = testo.sliced(da, a - da);
        da = a + 1;
        if (riga.trimmed().isEmpty()) continue;
        if (riga.contains(';')) return ';';
        if (riga.contains('\t')) return '\t';
        return ',';
    }
    return ',';
}

class LettoreCsv {
public:
    // utf8 false: single bytes, in Mac OS Roman when macRoman is set, else
    // in Windows-1252.
    LettoreCsv(QByteArrayView testo, Avanzamento& avanzamento, bool utf8, bool macRoman = false)
        : t_(testo),
          avanzamento_(avanzamento),
          utf8_(utf8),
          macRoman_(macRoman),
          separatore_(Delimitatore(testo)) {}

    FoglioLetto Leggi() {
        qint64 riga = 0;
        int colonna = 0;
        while (i_ < t_.size()) {
            Campo(colonna++);
            if (i_ == t_.size()) break;
            const char ch = t_[i_++];
            if (ch == separatore_) {
                if (i_ == t_.size()) break;  // an empty last field
                continue;
            }
            if (ch == '\r' && i_ < t_.size() && t_[i_] == '\n') ++i_;
            raccolta_.FineRiga(riga++);
            avanzamento_.Porta(i_, t_.size());
            colonna = 0;
        }
        if (colonna > 0) raccolta_.FineRiga(riga);
        return raccolta_.Foglio();
    }

private:
    bool FineCampo(char ch) const { return ch == separatore_ || ch == '\n' || ch == '\r'; }

    // The field at i_, stored as column c when it is one of those read; i_
    // is left on the separator or line end after it, or at the end.
    void Campo(int c) {
        const qsizetype da = i_;
        if (i_ < t_.size() && t_[i_] == '"') {
            campo_.clear();
            ++i_;
            for (;;) {
                const void* q = std::memchr(t_.data() + i_, '"', size_t(t_.size() - i_));
                if (!q) throw ErroreLettura(MotivoDanneggiato());  // a quote left open
                const qsizetype fine = static_cast<const char*>(q) - t_.data();
                campo_.append(t_.sliced(i_, fine - i_));
                i_ = fine + 1;
                if (i_ < t_.size() && t_[i_] == '"') {
                    campo_ += '"';
                    ++i_;
                } else {
                    break;
                }
            }
            const qsizetype resto = i_;
            while (i_ < t_.size() && !FineCampo(t_[i_])) ++i_;
            campo_.append(t_.sliced(resto, i_ - resto));
            Testo(c, campo_);
            return;
        }
        while (i_ < t_.size() && !FineCampo(t_[i_])) ++i_;
        Testo(c, t_.sliced(da, i_ - da));
    }

    void Testo(int c, QByteArrayView b) {
        if (b.isEmpty() || c >= kColonneLette) return;
        if (!utf8_) {
            raccolta_.Testo(c,
                            TestoLettoSenzaFormula(macRoman_ ? DaMacRoman(b) : DaWindows1252(b)));
        } else if (b.isValidUtf8()) {
            raccolta_.Testo(c, TestoLettoSenzaFormula(QString::fromUtf8(b)));
        } else if (CellaLetta* cella = raccolta_.Cella(c)) {
            *cella = CellaTesto(TestoLettoSenzaFormula(DaUtf8Misto(b)));
            cella->illeggibile = true;
        }
    }

    QByteArrayView t_;
    Avanzamento& avanzamento_;
    bool utf8_;
    bool macRoman_;
    char separatore_;
    qsizetype i_ = 0;
    QByteArray campo_;
    RaccoltaRighe raccolta_;
};

}  // namespace

FoglioLetto LeggiCsv(const QByteArray& contenuto, Avanzamento& avanzamento) {
    if (contenuto.startsWith("\xFF\xFE") || contenuto.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(contenuto.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                              : QStringDecoder::Utf16BE);
        const QByteArray testo =
            QString(utf16.decode(QByteArrayView(contenuto).sliced(2))).toUtf8();
        return LettoreCsv(testo, avanzamento, true).Leggi();
    }
    const QByteArrayView testo = SenzaBom(contenuto);
    // A byte order mark says UTF-8 whatever the bytes after it.
    if (testo.size() != contenuto.size() || InUtf8(testo))
        return LettoreCsv(testo, avanzamento, true).Leggi();
    // The first line (the header's) ends as the writer ends its lines; a
    // line break inside a cell may be another.
    qsizetype fine = 0;
    while (fine < testo.size() && testo[fine] != '\r' && testo[fine] != '\n') ++fine;
    const bool soloCr = fine < testo.size() && testo[fine] == '\r' &&
                        (fine + 1 == testo.size() || testo[fine + 1] != '\n');
    return LettoreCsv(testo, avanzamento, false, soloCr).Leggi();
}

}  // namespace grid::interno
