/*
 * Builds a Jet 4 database file from table descriptions, keeping all its pages in memory until the
 * end. Definition pages are reserved first, because data pages and catalogue rows refer to tables
 * by those page numbers. Rows are then encoded and packed into data pages, and each Tabella
 * gathers its row count, highest counter and page list on the way. Usage maps are made from those
 * lists, and the definitions and page 0 are filled in last. Input that does not fit the format
 * ends in a std::runtime_error.
 */
#include "tests/support/ScrittoreJet.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/mdb/Intestazione.h"

namespace zoqtest {

namespace {

constexpr int kPagina = mdb::kPaginaJet4;
constexpr int kTestaDati = 14;      // data page header: type, free space, table, row count
// One type byte and a four-byte first page leave 59 of the 64 bytes for bits, so 472 pages.
constexpr int kBitMappa0 = 59 * 8;  // pages a 64-byte type 0 usage map covers
// With 4096-byte pages and a four-byte header this is 4092 * 8 = 32736 pages.
constexpr int kBitMappa1 = (kPagina - 4) * 8;  // pages one map page covers

// Column types of the file.
enum : unsigned char {
    kBool = 0x01, kByte = 0x02, kInt = 0x03, kLong = 0x04, kMoney = 0x05, kDouble = 0x07,
    kData = 0x08, kTesto = 0x0a, kOle = 0x0b, kMemo = 0x0c,
};

// The Put functions overwrite bytes that must already exist, the Add functions lengthen the array.
// All store the low byte first.
void Put16(QByteArray& b, int at, int v) { qToLittleEndian(quint16(v), b.data() + at); }
void Put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }
void Add16(QByteArray& b, int v) {
    char c[2];
    qToLittleEndian(quint16(v), c);
    b.append(c, 2);
}
void Add32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// Two bytes for each QChar and no terminator, so the caller has to store the length where a reader
// needs it.
QByteArray Utf16(const QString& s) {
    QByteArray b;
    for (QChar c : s) Add16(b, c.unicode());
    return b;
}

struct Colonna {
    QString nome;
    unsigned char tipo;
    int dimensione;  // bytes in the row's fixed part, or a text's bytes
    bool fissa;
    bool contatore;
    // Counted from the start of the fixed part, which itself follows the two-byte column count of
    // the row.
    int offsetFisso = 0;
    int numeroVariabile = 0;
};

// An unsupported type throws while the tables are being prepared, before the output file is
// opened.
unsigned char TipoFile(int tipo) {
    switch (tipo) {
        case jet::dbBoolean: return kBool;
        case jet::dbByte: return kByte;
        case jet::dbInteger: return kInt;
        case jet::dbLong: return kLong;
        case jet::dbCurrency: return kMoney;
        case jet::dbDouble: return kDouble;
        case jet::dbDate: return kData;
        case jet::dbText: return kTesto;
        case jet::dbMemo: return kMemo;
        case jet::dbLongBinary: return kOle;
        default: throw std::runtime_error("ScriviArchivioJet: tipo di campo non previsto");
    }
}

// Meant for fixed types only: the default of 8 is right for money, doubles and dates, but a text
// would get it too.
int DimensioneFissa(unsigned char t) {
    switch (t) {
        case kBool: return 0;  // kept in the null mask
        case kByte: return 1;
        case kInt: return 2;
        case kLong: return 4;
        default: return 8;
    }
}

struct Tabella {
    QString nome;
    std::vector<Colonna> colonne;
    int variabili = 0;
    // Serves as the table's Id in the catalogue and as the owner written in its data pages.
    int paginaDefinizione = 0;
    // Rising page numbers, as pages are only ever added at the end; MappaUso takes the first and
    // last as the range.
    std::vector<int> pagineDati;
    quint32 righe = 0;
    qint64 contatore = 0;  // highest counter written
    bool sistema = false;
    int rigaMappa = 0;     // (page << 8 | row) of the usage map
    int rigaMappaLibera = 0;
};

// Gives fixed columns a running byte offset and the others a running number. In the catalogue Id,
// ParentId, Type and Flags land at 0, 4, 8 and 10, while Name and LvProp become variable columns 0
// and 1.
Tabella Prepara(const QString& nome, const QVector<ColonnaJet>& colonne) {
    Tabella t;
    t.nome = nome;
    int fisso = 0;
    for (const ColonnaJet& c : colonne) {
        Colonna k;
        k.nome = c.Nome;
        k.tipo = TipoFile(c.Tipo);
        // A Boolean counts as fixed but takes no bytes, so the next fixed column has the same
        // offset.
        k.fissa = k.tipo != kTesto && k.tipo != kMemo && k.tipo != kOle;
        k.contatore = c.Contatore;
        if (k.fissa) {
            k.dimensione = DimensioneFissa(k.tipo);
            k.offsetFisso = fisso;
            fisso += k.dimensione;
        } else {
            // The size comes in characters and is kept in bytes: 128 becomes 256.
            k.dimensione = k.tipo == kTesto ? c.Dimensione * 2 : 0;
            k.numeroVariabile = t.variabili++;
        }
        t.colonne.push_back(k);
    }
    return t;
}

// Expects a valid value: Riga leaves Nulls out, and Booleans too, since their value lives in the
// null mask.
QByteArray Valore(const Colonna& c, const QVariant& v) {
    QByteArray b;
    switch (c.tipo) {
        case kByte: b.append(char(quint8(v.toInt()))); break;
        case kInt: Add16(b, qint16(v.toInt())); break;
        case kLong: Add32(b, quint32(qint32(v.toLongLong()))); break;
        case kMoney: {
            // Money is a whole number of ten-thousandths, 0.8123 being 8123. Rounding keeps a
            // product just below the integer from losing a unit.
            const qint64 n = std::llround(v.toDouble() * 10000.0);
            b.resize(8);
            qToLittleEndian(n, b.data());
            break;
        }
        case kDouble:
        case kData: {
            // A plain number in a date column is taken as a ready serial; dates need the
            // conversion below.
            double d = v.toDouble();
            if (c.tipo == kData) {
                if (v.metaType().id() == QMetaType::QDateTime) d = jet::SerialeDaData(v.toDateTime());
                else if (v.metaType().id() == QMetaType::QDate) d = jet::SerialeDaData(v.toDate());
            }
            b.resize(8);
            qToLittleEndian(d, b.data());
            break;
        }
        case kTesto: {
            const QString s = v.toString();
            if (s.size() * 2 > c.dimensione)
                throw std::runtime_error("ScriviArchivioJet: testo più lungo del campo");
            b = Utf16(s);
            break;
        }
        case kMemo: {
            const QByteArray t = Utf16(v.toString());
            // Twelve bytes precede the text: the length with its top bit set, then two zeros.
            // Being inline, a memo must fit in one page with the rest of its row.
            Add32(b, quint32(t.size()) | 0x80000000u);  // the memo follows inline
            Add32(b, 0);
            Add32(b, 0);
            b += t;
            break;
        }
        default: break;
    }
    return b;
}

// A row in the Jet 4 layout: column count, fixed part, variable part, end
// offset, variable offsets in reverse, variable count, null mask.
QByteArray Riga(Tabella& t, const QVariantList& valori) {
    const int n = int(t.colonne.size());
    // A Null still needs its place in the list, as an invalid QVariant, because values are matched
    // to columns by position.
    if (valori.size() != n) throw std::runtime_error("ScriviArchivioJet: riga di lunghezza errata");
    QByteArray r;
    Add16(r, n);
    int fisso = 0;
    for (const Colonna& c : t.colonne) fisso += c.fissa ? c.dimensione : 0;
    r.append(QByteArray(fisso, '\0'));
    // One bit per column, rounded up to whole bytes: 9 columns take 2.
    QByteArray nulli((n + 7) / 8, '\0');
    std::vector<int> offset;
    for (int i = 0; i < n; ++i) {
        const Colonna& c = t.colonne[size_t(i)];
        const QVariant& v = valori[i];
        // A set bit means that a value is present, but for a Boolean it is the value itself, so
        // Null and false are written alike.
        const bool presente = c.tipo == kBool ? v.toBool() : v.isValid();
        if (presente) nulli[i / 8] = char(nulli[i / 8] | (1 << (i % 8)));
        if (c.contatore && v.isValid()) t.contatore = std::max(t.contatore, v.toLongLong());
        if (c.fissa) {
            if (v.isValid() && c.tipo != kBool) {
                const QByteArray b = Valore(c, v);
                std::copy(b.begin(), b.end(), r.begin() + 2 + c.offsetFisso);
            }
        }
    }
    for (const Colonna& c : t.colonne) {
        if (c.fissa) continue;
        // A Null column also gets an offset, equal to where the next one starts, which makes its
        // length zero.
        offset.push_back(int(r.size()));
        // The index comes from the element's address, so the loop must keep c as a reference; a
        // copy would give a meaningless difference.
        const QVariant& v = valori[int(&c - t.colonne.data())];
        if (v.isValid()) r += Valore(c, v);
    }
    if (t.variabili > 0) {
        // In a catalogue row the variable part starts at 2 + 14 = 16. A two-letter name fills 4
        // bytes and LvProp is Null, so the numbers added are 20 (end), 20, 16 and the count 2.
        Add16(r, int(r.size()));  // end of the variable part
        for (int k = int(offset.size()) - 1; k >= 0; --k) Add16(r, offset[size_t(k)]);
        Add16(r, t.variabili);
    }
    r += nulli;
    return r;
}

// The file image, where a page's index is also its number in the file. Nuova may move the whole
// vector, so a reference obtained from operator[] must not be used after it.
class Pagine {
public:
    int Nuova(const QByteArray& contenuto = QByteArray()) {
        QByteArray p = contenuto;
        p.resize(kPagina, '\0');
        p_.push_back(p);
        return int(p_.size()) - 1;
    }
    QByteArray& operator[](int i) { return p_[size_t(i)]; }
    int Numero() const { return int(p_.size()); }
    const std::vector<QByteArray>& Tutte() const { return p_; }

private:
    std::vector<QByteArray> p_;
};

// Data pages filled row after row: rows from the page's end downwards.
class PaginaDati {
public:
    PaginaDati(Pagine& pagine, int tabella) : pagine_(pagine), tabella_(tabella) {}
    // Starts on a page already reserved.
    void Usa(int pagina) {
        Apri(nullptr, pagina);
    }
    // The (page, row) where the row went.
    std::pair<int, int> Aggiungi(const QByteArray& riga, std::vector<int>* nuove = nullptr) {
        // The largest row is 4096 - 14 - 2 = 4080 bytes, a page holding that row alone.
        if (riga.size() > kPagina - kTestaDati - 2)
            throw std::runtime_error("ScriviArchivioJet: riga più grande di una pagina");
        // The row must stay clear of the header and the offset table, including its own new
        // two-byte entry. When it does not fit, the rest of the page is given up and a new one
        // begins.
        if (pagina_ < 0 || fine_ - riga.size() < kTestaDati + 2 * (righe_ + 1)) Apri(nuove);
        // Taken after Apri, which may have added a page and so moved the others.
        QByteArray& p = pagine_[pagina_];
        fine_ -= int(riga.size());
        std::copy(riga.begin(), riga.end(), p.begin() + fine_);
        // A first row of 100 bytes starts at 3996, and that offset goes in at byte 14. The free
        // space below is then 3996 - 16 = 3980.
        Put16(p, kTestaDati + 2 * righe_, fine_);
        ++righe_;
        Put16(p, 12, righe_);
        Put16(p, 2, fine_ - (kTestaDati + 2 * righe_));
        return {pagina_, righe_ - 1};
    }

private:
    void Apri(std::vector<int>* nuove, int riservata = -1) {
        QByteArray testa(kTestaDati, '\0');
        testa[0] = 0x01;
        testa[1] = 0x01;
        Put32(testa, 4, quint32(tabella_));
        if (riservata >= 0) {
            // Nuova pads a new page by itself; a reserved one is replaced directly and has to be
            // brought to full size here.
            testa.resize(kPagina, '\0');
            pagine_[riservata] = testa;
            pagina_ = riservata;
        } else {
            pagina_ = pagine_.Nuova(testa);
        }
        fine_ = kPagina;
        righe_ = 0;
        if (nuove) nuove->push_back(pagina_);
    }
    Pagine& pagine_;
    int tabella_;
    int pagina_ = -1;
    int fine_ = kPagina;
    int righe_ = 0;
};

// The usage map of a table's data pages.
QByteArray MappaUso(Pagine& pagine, const std::vector<int>& dati) {
    QByteArray m(64, '\0');
    // The short form works while the pages span fewer than 472 numbers: from page 10 it reaches
    // 481. An empty list gives a map with no bits set.
    if (dati.empty() || dati.back() - dati.front() < kBitMappa0) {
        const int base = dati.empty() ? 0 : dati.front();
        Put32(m, 1, quint32(base));
        // Bits count from the base page: with base 10, page 21 is bit 3 of byte 6.
        for (int p : dati) m[5 + (p - base) / 8] = char(m[5 + (p - base) / 8] | (1 << ((p - base) % 8)));
        return m;
    }
    m[0] = 0x01;
    std::vector<int> mappe;
    for (int p : dati) {
        const size_t k = size_t(p / kBitMappa1);
        // Four-byte entries after the type byte leave room for 15 map pages, k from 0 to 14.
        if (1 + 4 * (k + 1) > size_t(m.size()))
            throw std::runtime_error("ScriviArchivioJet: tabella troppo grande");
        if (mappe.size() <= k) mappe.resize(k + 1, 0);
        // 0 can stand for "not made yet" because page 0 is the file header.
        if (mappe[k] == 0) {
            QByteArray testa(4, '\0');
            testa[0] = 0x05;
            testa[1] = 0x01;
            mappe[k] = pagine.Nuova(testa);
            Put32(m, 1 + 4 * int(k), quint32(mappe[k]));
        }
        // The reference is taken after Nuova above, which may move the pages.
        QByteArray& mp = pagine[mappe[k]];
        const int bit = p % kBitMappa1;
        mp[4 + bit / 8] = char(mp[4 + bit / 8] | (1 << (bit % 8)));
    }
    return m;
}

// Here pagina is the page size in bytes, not a page number. The row count, counter and map
// positions must be final before the call, since they are copied into the header.
QByteArray Definizione(const Tabella& t, int pagina) {
    QByteArray d(63, '\0');
    d[0] = 0x02;
    d[1] = 0x01;
    Put32(d, 12, 0);
    Put32(d, 16, t.righe);
    // If 7 is the highest counter written, 8 is stored; with none written the field stays 0.
    Put32(d, 20, t.contatore > 0 ? quint32(t.contatore + 1) : 0);
    d[40] = char(t.sistema ? 0x53 : 0x4e);
    const int n = int(t.colonne.size());
    Put16(d, 41, n);
    Put16(d, 43, t.variabili);
    Put16(d, 45, n);
    Put32(d, 55, quint32(t.rigaMappa));
    Put32(d, 59, quint32(t.rigaMappaLibera));
    for (int i = 0; i < n; ++i) {
        const Colonna& c = t.colonne[size_t(i)];
        QByteArray e(25, '\0');
        e[0] = char(c.tipo);
        Put16(e, 5, i);
        Put16(e, 7, c.fissa ? 0 : c.numeroVariabile);
        Put16(e, 9, i);
        if (c.tipo == kTesto || c.tipo == kMemo) Put16(e, 11, 0x409);
        // A fixed counter column gets 0x05, a text column 0x02.
        e[15] = char((c.fissa ? 0x01 : 0) | (c.contatore ? 0x04 : 0x02));
        Put16(e, 21, c.fissa ? c.offsetFisso : 0);
        Put16(e, 23, c.dimensione);
        d += e;
    }
    // The names follow after all the column entries, in the same order, each led by its length in
    // bytes: 4 for "Id".
    for (const Colonna& c : t.colonne) {
        const QByteArray nome = Utf16(c.nome);
        Add16(d, int(nome.size()));
        d += nome;
    }
    Add16(d, 0xffff);
    if (d.size() > pagina) throw std::runtime_error("ScriviArchivioJet: definizione troppo grande");
    Put32(d, 8, quint32(d.size() - 8));
    Put16(d, 2, pagina - int(d.size()) - 8);
    return d;
}

QByteArray Pagina0(const QString& codice, const QDateTime& creazione) {
    QByteArray p(kPagina, '\0');
    p[1] = 0x01;
    const QByteArray firma("Standard Jet DB");
    std::copy(firma.begin(), firma.end(), p.begin() + 4);
    Put32(p, 0x14, 1);  // Jet 4
    Put16(p, 0x3c, 1252);
    Put32(p, 0x3e, 0);  // no page encryption
    const double data = jet::SerialeDaData(creazione);
    // At most 20 characters, padded to 40 bytes before the mask is applied, so the padding is
    // masked as well.
    QByteArray pw = Utf16(codice.left(20));
    pw.resize(40, '\0');
    // The mask derives from the creation date, and the same value must be stored further down for
    // a reader to undo it.
    const QByteArray m = mdb::MascheraCodice(data);
    for (int i = 0; i < pw.size(); ++i) pw[i] = char(pw[i] ^ m[i % 4]);
    std::copy(pw.begin(), pw.end(), p.begin() + mdb::kOffsetCodice);
    Put16(p, 0x6e, 0x409);
    qToLittleEndian(data, p.data() + mdb::kOffsetCreazione);
    // Works on the page as filled so far, so it comes after all the fields.
    mdb::OffuscaPagina0(p, true);
    return p;
}

}  // namespace

void ScriviArchivioJet(const QString& percorso, const QVector<TabellaJet>& tabelle,
                       const QString& codice, const QDateTime& creazione) {
    Pagine pagine;
    pagine.Nuova();  // page 0, written last
    pagine.Nuova();  // page 1: the usage maps' rows

    Tabella catalogo = Prepara(QStringLiteral("MSysObjects"),
                               {{QStringLiteral("Id"), jet::dbLong},
                                {QStringLiteral("ParentId"), jet::dbLong},
                                {QStringLiteral("Name"), jet::dbText, 128},
                                {QStringLiteral("Type"), jet::dbInteger},
                                {QStringLiteral("Flags"), jet::dbLong},
                                {QStringLiteral("LvProp"), jet::dbLongBinary}});
    catalogo.sistema = true;
    catalogo.paginaDefinizione = pagine.Nuova();  // page 2

    std::vector<Tabella> utente;
    for (const TabellaJet& tj : tabelle) {
        utente.push_back(Prepara(tj.Nome, tj.Colonne));
        // With two tables these are pages 3 and 4, and the first data page is 5. Reserving them
        // all now gives the rows an owner to name.
        utente.back().paginaDefinizione = pagine.Nuova();
    }
    for (size_t i = 0; i < utente.size(); ++i) {
        Tabella& t = utente[i];
        const TabellaJet& tj = tabelle[int(i)];
        // A separate packer for each table, so no data page is shared by two tables.
        PaginaDati dati(pagine, t.paginaDefinizione);
        for (const QVariantList& r : tj.Righe) {
            dati.Aggiungi(Riga(t, r), &t.pagineDati);
            ++t.righe;
        }
        // Generated rows follow the given ones and are encoded one at a time, so a large table
        // needs no list of values.
        for (qint64 k = 0; k < tj.NumeroGenerate; ++k) {
            dati.Aggiungi(Riga(t, tj.Genera(k)), &t.pagineDati);
            ++t.righe;
        }
    }

    // The catalogue: itself as a system table, then each table.
    constexpr qint32 kContenitoreTabelle = 0x0f000001;
    PaginaDati righeCatalogo(pagine, catalogo.paginaDefinizione);
    auto voce = [&](const Tabella& t, qint32 flags) {
        // The values follow the column order given to Prepara above; changing one means changing
        // the other.
        righeCatalogo.Aggiungi(Riga(catalogo, {t.paginaDefinizione, kContenitoreTabelle, t.nome, 1,
                                               flags, QVariant()}),
                               &catalogo.pagineDati);
        ++catalogo.righe;
    };
    voce(catalogo, qint32(0x80000002u));
    for (const Tabella& t : utente) voce(t, 0);

    // Usage maps, two rows per table (pages held, pages with free space).
    PaginaDati mappe(pagine, 0);
    mappe.Usa(1);
    auto mappa = [&](Tabella& t) {
        // Runs after the catalogue rows are in, since the catalogue's own pages are mapped too. A
        // large table may add map pages here.
        const QByteArray uso = MappaUso(pagine, t.pagineDati);
        // All zeros: no page is listed as having free space.
        QByteArray libera(64, '\0');
        const std::pair<int, int> a = mappe.Aggiungi(uso);
        const std::pair<int, int> b = mappe.Aggiungi(libera);
        // The low 8 bits hold the row, the rest the page. The catalogue gets rows 0 and 1 of page
        // 1, that is 256 and 257, and the first user table 258 and 259.
        t.rigaMappa = (a.first << 8) | a.second;
        t.rigaMappaLibera = (b.first << 8) | b.second;
    };
    mappa(catalogo);
    for (Tabella& t : utente) mappa(t);

    // Fills the page reserved at the start, now that mappa has set the map positions; the resize
    // restores the full page length.
    pagine[catalogo.paginaDefinizione] = Definizione(catalogo, kPagina);
    pagine[catalogo.paginaDefinizione].resize(kPagina, '\0');
    for (const Tabella& t : utente) {
        pagine[t.paginaDefinizione] = Definizione(t, kPagina);
        pagine[t.paginaDefinizione].resize(kPagina, '\0');
    }
    pagine[0] = Pagina0(codice, creazione);

    QFile f(percorso);
    // Opened only once the image is complete, so an exception thrown while building it leaves an
    // existing file untouched.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("ScriviArchivioJet: impossibile scrivere il file");
    for (const QByteArray& p : pagine.Tutte()) f.write(p);
}

}  // namespace zoqtest
