// The sheet reader's front: the check of size, the choice of reader by
// content, the formula check and the reasons shown to the user.
#include "platform/grid/LeggiFoglio.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <vector>

#include "platform/ErroriSistema.h"
#include "platform/FileRegolare.h"
#include "platform/grid/LeggiFoglioInterno.h"
#include "platform/grid/LeggiFoglioZip.h"

namespace grid {

QString MotivoFormatoSconosciuto() {
    return QStringLiteral(
        "Formato del file non riconosciuto: sono accettati file .xlsx, .xls, .ods e .csv.");
}

QString MotivoDanneggiato() {
    return QStringLiteral("Il file è danneggiato oppure non è un foglio di calcolo leggibile.");
}

QString MotivoTroppoGrande() {
    return QStringLiteral("Il file è troppo grande per essere importato.");
}

QString MotivoCarattereNullo(int riga, int colonna) {
    return QStringLiteral(
               "Il file contiene un carattere nullo (cella %1): non è un foglio di "
               "calcolo leggibile.")
        .arg(RiferimentoCella(riga, colonna));
}

// The row's length is checked as well as the sheet's, since rows are stored trimmed and differ in
// length. Every position outside gets the same static empty cell, so the reference returned there
// never dangles.
const CellaLetta& FoglioLetto::Cella(int r, int c) const {
    static const CellaLetta vuota;
    if (r < 1 || r > righe.size() || c < 1 || c > righe[r - 1].size()) return vuota;
    return righe[r - 1][c - 1];
}

bool FoglioLetto::RigaVuota(int r) const {
    if (r < 1 || r > righe.size()) return true;
    for (const CellaLetta& c : righe[r - 1])
        if (!c.Vuoto()) return false;
    return true;
}

QString RiferimentoCella(int riga, int colonna) {
    QString lettere;
    // Letters count from 1 with no zero digit, hence the c - 1 in both places. Column 28 gives 'B'
    // (27 % 26 = 1), then c = 27 / 26 = 1 gives 'A' in front: "AB".
    for (int c = colonna; c > 0; c = (c - 1) / 26) lettere.prepend(QChar('A' + (c - 1) % 26));
    return lettere + QString::number(riga);
}

void ControllaFormule(const FoglioLetto& foglio, int ultimaRiga) {
    // ultimaRiga may lie past the rows stored, and the loop below indexes righe directly, so the
    // smaller of the two bounds it.
    const int fine = qMin<int>(ultimaRiga, foglio.righe.size());
    for (int r = 1; r <= fine; ++r)
        for (int c = 1; c <= foglio.righe[r - 1].size(); ++c)
            if (foglio.Cella(r, c).formula)
                throw ErroreLettura(
                    QStringLiteral("Il foglio contiene formule (cella %1): salvarlo con i soli "
                                   "valori e ripetere l'importazione.")
                        .arg(RiferimentoCella(r, c)));
}

namespace interno {

// Columns and rows count from 0 in this class, unlike FoglioLetto::Cella. The pointer leads into
// the row being built, which FineRiga empties, so it must be used before that call.
CellaLetta* RaccoltaRighe::Cella(int c) {
    if (c < 0 || c >= kColonneLette) return nullptr;
    ultima_ = qMax(ultima_, c);
    // Whatever the caller writes next may be no shared text, so the column loses its mark here.
    // One bit per column fits in 32 because kColonneLette is 30.
    condivisi_ &= ~(quint32(1) << c);
    return &riga_[size_t(c)];
}

void RaccoltaRighe::Testo(int c, const QString& testo) {
    // An empty text leaves the cell and ultima_ as they were, so it neither erases a value nor
    // lengthens the row.
    if (testo.isEmpty()) return;
    if (CellaLetta* cella = Cella(c)) *cella = CellaTesto(testo);
}

void RaccoltaRighe::TestoCondiviso(int c, const QString& testo) {
    Testo(c, testo);
    // The mark is set after Testo, because Testo goes through Cella, which clears it. The range is
    // tested again to keep the shift within the word.
    if (c >= 0 && c < kColonneLette && !testo.isEmpty()) condivisi_ |= quint32(1) << c;
}

void RaccoltaRighe::Numero(int c, double numero) {
    if (CellaLetta* cella = Cella(c)) *cella = CellaNumero(numero);
}

// Closes the row being built as row r (from 0), repeated volte times: trims it, checks it, shares
// its texts and moves it into the sheet.
void RaccoltaRighe::FineRiga(qint64 r, qint64 volte) {
    // ultima_ only says how far cells were touched, and a touched cell may still be empty, so the
    // end is trimmed back to the last value.
    int n = ultima_ + 1;
    while (n > 0 && riga_[size_t(n - 1)].Vuoto()) --n;
    // Both marks are reset before the early return, so that a blank row leaves nothing behind for
    // the next. A blank row also returns before the limits are checked: empty rows far below the
    // data are not refused.
    ultima_ = -1;
    const quint32 condivisi = std::exchange(condivisi_, 0);
    if (n == 0) return;
    // Rows must come in rising order. With five rows stored, r = 4 would name one already written
    // and is refused, as is a repeat count below 1.
    if (r < f_.righe.size() || volte < 1) throw ErroreLettura(MotivoDanneggiato());
    // The count is compared with the room left, not added to r, so a huge declared count cannot
    // overflow. At r = 65535 only volte = 1 passes.
    if (r >= kMassimoRighe || volte > kMassimoRighe - r) throw ErroreLettura(MotivoTroppoGrande());
    RigaLetta riga;
    riga.reserve(n);
    for (int c = 0; c < n; ++c) {
        CellaLetta& cella = riga_[size_t(c)];
        if (cella.tipo == CellaLetta::Testo) {
            if (cella.testo.contains(QChar(0)))
                throw ErroreLettura(MotivoCarattereNullo(int(r) + 1, c + 1));
            // A text met before is replaced by the copy kept in testi_, so equal texts hold one
            // buffer. Texts marked by TestoCondiviso skip this lookup.
            if (!(condivisi & (quint32(1) << c))) {
                const auto t = testi_.constFind(cella.testo);
                if (t != testi_.constEnd())
                    cella.testo = *t;
                else
                    testi_.insert(cella.testo);
            }
        }
        riga.append(std::move(cella));
        // Moving a cell takes its text but leaves its type and flags set, so the slot is cleared
        // by hand, or the value would show up again in the next row.
        cella = CellaLetta();
    }
    // Fills the rows skipped since the last one with empty rows: with 3 stored and r = 7, four are
    // added and the new row lands at index 7.
    f_.righe.resize(qsizetype(r));
    for (qint64 i = 0; i < volte; ++i) f_.righe.append(riga);
}

// Hands the sheet over and ends the collection: f_ is moved out, so no row may be added
// afterwards.
FoglioLetto RaccoltaRighe::Foglio() {
    testi_.clear();
    f_.righe.squeeze();
    return std::move(f_);
}

CellaLetta CellaData(const QDate& data) {
    CellaLetta c;
    c.tipo = CellaLetta::Data;
    c.numero = double(data.toJulianDay());
    return c;
}

// An empty text yields an empty cell, not a text cell, so that Vuoto and the trimming in FineRiga
// see it as no value.
CellaLetta CellaTesto(const QString& testo) {
    CellaLetta c;
    if (!testo.isEmpty()) {
        c.tipo = CellaLetta::Testo;
        c.testo = testo;
    }
    return c;
}

CellaLetta CellaNumero(double numero) {
    if (!std::isfinite(numero))
        return CellaTesto(std::isnan(numero) ? QStringLiteral("nan")
                          : numero > 0       ? QStringLiteral("inf")
                                             : QStringLiteral("-inf"));
    CellaLetta c;
    c.tipo = CellaLetta::Numero;
    c.numero = numero;
    return c;
}

CellaLetta CellaGiorno(double numero, const QDate& giornoZero) {
    // The bound comes before the cast below, since converting a double beyond the range of qint64
    // is undefined. A number too large to be a day stays a number.
    if (!std::isfinite(numero) || std::fabs(numero) >= kMassimoGiorno) return CellaNumero(numero);
    // The fraction is the time of day and is dropped. Rounding goes down, not towards zero: 10.75
    // is day 10, -0.5 is day -1.
    return CellaData(giornoZero.addDays(qint64(std::floor(numero))));
}

// Looks for a day, month or year letter that counts as a code, passing over escaped characters,
// quoted literals and bracketed parts. "dd/mm" is a date, while "[Red]0" is not, its d being
// inside brackets.
bool CodiceData(QStringView codice) {
    bool virgolette = false;
    int parentesi = 0;
    for (qsizetype i = 0; i < codice.size(); ++i) {
        const QChar ch = codice[i];
        if (ch == u'\\') {
            ++i;
            continue;
        }
        if (ch == u'"') virgolette = !virgolette;
        if (virgolette) continue;
        if (ch == u'[')
            ++parentesi;
        else if (ch == u']' && parentesi > 0)
            --parentesi;
        else if (parentesi == 0 && QStringLiteral("dDmMyY").contains(ch))
            return true;
    }
    return false;
}

// Ids 14 to 22 are the built-in date and time formats, which need no entry in codici. An id with
// no entry reads as false.
bool FormatoData(int id, const QHash<int, bool>& codici) {
    return (id >= 14 && id <= 22) || codici.value(id);
}

QString DaWindows1252(QByteArrayView b) {
    // 0x80-0x9F differ from Latin-1; 0 marks the five undefined bytes.
    static const char16_t alti[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QString s;
    s.reserve(b.size());
    for (char ch : b) {
        const uchar u = uchar(ch);
        // Only this range goes through the table. An undefined byte becomes U+FFFD, so each byte
        // still yields exactly one character.
        if (u >= 0x80 && u <= 0x9F)
            s += QChar(alti[u - 0x80] ? alti[u - 0x80] : char16_t(0xFFFD));
        else
            s += QChar(u);
    }
    return s;
}

QString DaMacRoman(QByteArrayView b) {
    static const char16_t alti[128] = {
        0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
        0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
        0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
        0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
        0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
        0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
        0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
        0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
        0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
        0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
        0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
        0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
        0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
        0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
        0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
        0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
    };
    QString s;
    s.reserve(b.size());
    for (char ch : b) {
        const uchar u = uchar(ch);
        s += QChar(u >= 0x80 ? alti[u - 0x80] : char16_t(u));
    }
    return s;
}

}  // namespace interno

QDate DataIsoIniziale(QStringView t, qsizetype* letti) {
    qsizetype i = 0;
    // From minimo to massimo ASCII digits at i, into *n.
    const auto cifre = [&](int minimo, int massimo, int* n) {
        const qsizetype inizio = i;
        *n = 0;
        // Stops at massimo digits even when more follow, leaving the rest unread: in "2024-01-155"
        // the day is 15 and 10 characters are taken.
        while (i < t.size() && i - inizio < massimo && t[i] >= u'0' && t[i] <= u'9')
            *n = *n * 10 + (t[i++].unicode() - u'0');
        return i - inizio >= minimo;
    };
    const auto trattino = [&] {
        if (i >= t.size() || t[i] != u'-') return false;
        ++i;
        return true;
    };
    int anno = 0, mese = 0, giorno = 0;
    // The parts share i and each starts where the one before stopped, so they must run in this
    // order; the first that fails ends the chain.
    if (!cifre(4, 4, &anno) || !trattino() || !cifre(1, 2, &mese) || !trattino() ||
        !cifre(1, 2, &giorno))
        return QDate();
    const QDate d(anno, mese, giorno);
    // *letti is left untouched when the digits name no day, such as 2023-02-30.
    if (d.isValid() && letti) *letti = i;
    return d;
}

namespace {

FoglioLetto Leggi(const QString& percorso, interno::Avanzamento& avanzamento) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) throw ErroreLettura(MotivoDanneggiato());
    if (file.size() > kMassimoByte) throw ErroreLettura(MotivoTroppoGrande());
    // Peeking leaves the position at the start, so the .csv branch below still reads the whole
    // file.
    const QByteArray inizio = file.peek(8);

    // The second signature is that of an archive with no entries, which is then reported as
    // damaged or refused by Zip, not as an unknown format.
    if (inizio.startsWith("PK\x03\x04") || inizio.startsWith("PK\x05\x06")) {
        file.close();
        // An .xlsx package has its relationships at the root, an .ods its
        // content.
        interno::Zip z(percorso);
        z.Segui(&avanzamento);  // each reader tells the entries it reads (Attendi)
        if (z.Contiene(QStringLiteral("_rels/.rels"))) return interno::LeggiXlsx(z);
        if (z.Contiene(QStringLiteral("content.xml"))) return interno::LeggiOds(z);
        throw ErroreLettura(MotivoDanneggiato());
    }
    if (inizio.startsWith("\xD0\xCF\x11\xE0")) {
        file.close();
        return interno::LeggiXls(percorso, avanzamento);
    }
    // The name is consulted only after both signatures have failed, so a workbook renamed .csv is
    // still read as a workbook.
    if (QFileInfo(percorso).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0) {
        // A read that fails part way would leave the text cut short.
        const QByteArray testo = file.readAll();
        if (file.error() != QFileDevice::NoError) throw ErroreLettura(MotivoDanneggiato());
        return interno::LeggiCsv(testo, avanzamento);
    }
    throw ErroreLettura(MotivoFormatoSconosciuto());
}

}  // namespace

namespace {

// The errno of a read of the whole file that fails (0 when every byte
// reads), up to the bytes a sheet may have.
int RiletturaFallita(const QString& percorso) {
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    std::vector<char> blocco(1 << 20);
    int e = 0;
    for (qint64 letti = 0; letti <= kMassimoByte;) {
        const ssize_t n = ::read(fd, blocco.data(), blocco.size());
        // A read interrupted by a signal has not failed and is tried again.
        if (n < 0 && errno == EINTR) continue;
        // Kept at once, because the close below may change errno.
        if (n < 0) e = errno;
        if (n <= 0) break;
        letti += n;
    }
    ::close(fd);
    return e;
}

}  // namespace

FoglioLetto LeggiFoglio(const QString& percorso, const AvanzamentoLettura& avanzamento) {
    // Before any opening, this one's second reading included: a FIFO's
    // waits for a writer.
    if (const QString motivo = MotivoNonRegolare(percorso); !motivo.isEmpty())
        throw ErroreLettura(motivo);
    interno::Avanzamento a(avanzamento);
    try {
        FoglioLetto f = Leggi(percorso, a);
        a.Porta(1, 1);
        return f;
    } catch (const ErroreLettura&) {
        // The readers (and the libraries under them) take a read that fails
        // for a file that makes no sense: the file is read again, and a
        // device that fails (a stick pulled out), or a file gone, is named
        // as the cause.
        QString nominato;
        const GuastoSistema g = GuastoLettura(RiletturaFallita(percorso), percorso, &nominato);
        if (g != GuastoSistema::Nessuno) throw ErroreLettura(TestoGuasto(g, nominato));
        // The second reading found no system fault to name, so the first reason goes on to the
        // caller unchanged.
        throw;
    }
}

}  // namespace grid
