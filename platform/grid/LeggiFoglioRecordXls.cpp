#include "platform/grid/LeggiFoglioRecordXls.h"

#include <QHash>
#include <QVector>
#include <QtEndian>
#include <array>
#include <bitset>
#include <cmath>
#include <cstring>

#include "platform/grid/LeggiFoglioInterno.h"

namespace grid::interno {

namespace {

constexpr int kRecordFreexl = 8224;       // freexl's record buffer
constexpr int kMassimoXf = 8192;          // freexl's table of cell formats
constexpr int kMassimoFormatiData = 256;  // searched by freexl for each number
constexpr int kMassimoFogli = 1024;
constexpr int kMassimoFlussi = 4096;
constexpr qint64 kMassimoCelleCartella = 4 * kMassimoCelleXls;
constexpr quint32 kStringheFreexl = 1024 * 1024;  // freexl refuses more shared strings

[[noreturn]] void Danneggiato() { throw ErroreLettura(MotivoDanneggiato()); }
[[noreturn]] void TroppoGrande() { throw ErroreLettura(MotivoTroppoGrande()); }

// What freexl makes of a number format from the letters of its text: a date
// (or a date and time, both counted to a day at a time), a time, neither.
enum class Formato { Altro, Data, Ora };

template <class Caratteri>
Formato FormatoDaTesto(const Caratteri& caratteri) {
    int y = 0, m = 0, d = 0, h = 0, s = 0;
    for (const char32_t c : caratteri) {
        const char32_t l = c | 0x20;  // ASCII letters in lower case
        y += l == 'y';
        m += l == 'm';
        d += l == 'd';
        h += l == 'h';
        s += l == 's';
    }
    if ((y && m && d && h) || (y && m) || (m && d)) return Formato::Data;
    if ((h && m) || (m && s)) return Formato::Ora;
    return Formato::Altro;
}

// A BIFF8 text's flags byte at i: its header's length (the flags and the
// counts of rich-text runs and of phonetic data), the bytes a character
// takes and those of the runs and phonetic data after the characters.
struct Testata {
    int byte = 1;
    int larghezza = 1;
    qint64 coda = 0;
};

// A sheet as freexl keeps it: where its substream starts, its size.
struct FoglioFreexl {
    quint32 posizione = 0;
    quint32 righe = 0;  // DIMENSION's, else the last row holding a cell
    quint16 colonne = 0;
    bool dimensione = false;
};

class Controllo {
public:
    explicit Controllo(int aperto) : aperto_(aperto) { r_.fill(0); }

    void Record(quint16 tipo, const guint8* dati, int n, quint32 posizione);
    void Fine();

private:
    quint8 U8(int i) const { return r_[size_t(i)]; }
    quint16 U16(int i) const { return qFromLittleEndian<quint16>(r_.data() + i); }
    quint32 U32(int i) const { return qFromLittleEndian<quint32>(r_.data() + i); }
    Testata TestataBiff8(int i) const;
    // The bytes from..from+n lie in the record (and in freexl's buffer).
    void Dentro(qint64 da, qint64 n) const {
        if (da < 0 || n < 0 || da + n > n_) Danneggiato();
    }

    void Bof(quint32 posizione);
    void NomeFoglio();
    void Dimensione();
    void FormatoNumero();
    void Cella();
    void Etichetta();
    void Numero(quint16 xf, double valore);
    void NumeroRk(quint16 xf, quint32 rk);
    bool FormatoData(quint16 xf) const;
    void Celle(int foglio, qint64 celle);

    // The shared-string table, read as freexl reads it.
    void InizioStringhe();
    void ContinuaStringhe();
    void Stringhe(qint64 p);
    void FineStringhe();

    std::array<quint8, kRecordFreexl> r_;
    int n_ = 0;
    const int aperto_;
    int bof_ = -1;  // -1 the first record, 1 in a substream, 0 between
    bool biff8_ = true;
    int flussi_ = 0;
    quint16 precedente_ = 0;  // the last record other than CONTINUE
    QVector<FoglioFreexl> fogli_;
    int attivo_ = -1;  // the sheet of the current substream
    qint64 celle_ = 0;
    QVector<quint16> formatiXf_;
    QHash<quint16, bool> formati_;  // a date or time format's index: whether a date
    int formatiData_ = 0;
    std::bitset<65536> rinviati_;  // cell formats of large numbers, checked at the end
    // The shared strings.
    bool sst_ = false, sstAperta_ = false, sospesa_ = false;
    quint32 stringhe_ = 0, lette_ = 0;
    qint64 resto_ = 0, codaSospesa_ = 0, salto_ = 0;
};

Testata Controllo::TestataBiff8(int i) const {
    Testata t;
    const quint8 f = U8(i);
    if (f & 0x08) {
        Dentro(i + 1, 2);
        t.coda += 4 * qint64(U16(i + 1));
        t.byte += 2;
    }
    if (f & 0x04) {
        Dentro(i + t.byte, 4);
        t.coda += U32(i + t.byte);
        t.byte += 4;
    }
    t.larghezza = (f & 0x01) ? 2 : 1;
    return t;
}

void Controllo::Record(quint16 tipo, const guint8* dati, int n, quint32 posizione) {
    std::memcpy(r_.data(), dati, size_t(n));
    n_ = n;
    if (tipo == 0x003C) {  // CONTINUE
        if (precedente_ == 0x00FC) ContinuaStringhe();
        return;
    }
    if (sstAperta_) FineStringhe();
    precedente_ = tipo;
    if (bof_ != 1) {
        // A substream begins with its BOF; freexl refuses anything else.
        if (tipo != 0x0809) Danneggiato();
        Bof(posizione);
        return;
    }
    switch (tipo) {
        case 0x000A:
            bof_ = 0;
            break;
        case 0x00FC:
            InizioStringhe();
            break;
        case 0x0085:
            NomeFoglio();
            break;
        case 0x0200:
            Dimensione();
            break;
        case 0x041E:
            FormatoNumero();
            break;
        case 0x00E0:
            if (formatiXf_.size() >= kMassimoXf) Danneggiato();
            formatiXf_ << U16(2);
            break;
        case 0x0203:
            Cella();
            Numero(U16(4), qFromLittleEndian<double>(r_.data() + 6));
            break;
        case 0x027E:
            Cella();
            NumeroRk(U16(4), U32(6));
            break;
        case 0x00BD:
            Cella();
            for (int i = 4; i + 6 < n_; i += 6) NumeroRk(U16(i), U32(i + 2));
            break;
        case 0x0204:
            Etichetta();
            break;
        case 0x0205:
        case 0x00FD:
            Cella();
            break;
        default:
            break;
    }
}

void Controllo::Bof(quint32 posizione) {
    if (bof_ == -1) {
        const quint16 versione = U16(0);
        if (versione != 0x0500 && versione != 0x0600) Danneggiato();
        biff8_ = versione == 0x0600;
    } else {
        attivo_ = -1;
        for (int i = 0; i < fogli_.size() && attivo_ < 0; ++i)
            if (fogli_[i].posizione == posizione) attivo_ = i;
    }
    if (++flussi_ > kMassimoFlussi) TroppoGrande();
    bof_ = 1;
}

void Controllo::NomeFoglio() {
    const int n = U8(6);
    if (n == 0) Danneggiato();
    if (biff8_)
        Dentro(8, qint64(n) * (U8(7) == 0 ? 1 : 2));
    else
        Dentro(7, n);
    if (fogli_.size() >= kMassimoFogli) TroppoGrande();
    FoglioFreexl f;
    f.posizione = U32(0);
    fogli_ << f;
}

void Controllo::Dimensione() {
    if (attivo_ < 0) return;
    FoglioFreexl& f = fogli_[attivo_];
    // freexl sizes the sheet anew and walks the new size over the cells it
    // made for the old one.
    if (f.dimensione) Danneggiato();
    f.dimensione = true;
    f.righe = biff8_ ? U32(4) : U16(2);
    f.colonne = biff8_ ? U16(10) : U16(6);
    Celle(attivo_, qint64(f.righe) * f.colonne);
}

void Controllo::Celle(int foglio, qint64 celle) {
    if (celle > kMassimoCelleXls) {
        if (foglio == aperto_) TroppoGrande();
        Danneggiato();
    }
    celle_ += celle;
    if (celle_ > kMassimoCelleCartella) TroppoGrande();
}

void Controllo::FormatoNumero() {
    const quint16 indice = U16(0);
    Formato tipo = Formato::Altro;
    if (biff8_) {
        const int n = U16(2);
        Dentro(4, 1);
        const Testata t = TestataBiff8(4);
        if (n == 0) Danneggiato();
        Dentro(4 + t.byte, qint64(n) * t.larghezza);
        // As freexl reads it: UTF-16 (or Latin-1) up to a NUL.
        std::u32string testo;
        for (int k = 0; k < n; ++k) {
            const int i = 4 + t.byte + k * t.larghezza;
            const char32_t c = t.larghezza == 2 ? U16(i) : U8(i);
            if (c == 0) break;
            testo += c;
        }
        tipo = FormatoDaTesto(testo);
    } else {
        // freexl takes the byte after the length for the length: the bytes
        // it reads lie in its buffer, past the record's end too. Their
        // letters decide, whatever the code page makes of the others.
        std::u32string testo;
        for (int k = 0; k < U8(3) && U8(3 + k) != 0; ++k) testo += char32_t(U8(3 + k));
        tipo = FormatoDaTesto(testo);
    }
    if (tipo == Formato::Altro) return;
    if (++formatiData_ > kMassimoFormatiData) Danneggiato();
    // freexl takes the first format of an index.
    if (!formati_.contains(indice)) formati_.insert(indice, tipo == Formato::Data);
}

bool Controllo::FormatoData(quint16 xf) const {
    // A format not yet known may come later, where freexl's second reading
    // of the stream finds it: such a number waits for the end.
    const quint16 f = formatiXf_.value(xf);
    if ((f >= 14 && f <= 17) || f == 22) return true;
    if ((f >= 18 && f <= 21) || (f >= 45 && f <= 47)) return false;
    return formati_.value(f, false);
}

void Controllo::Numero(quint16 xf, double valore) {
    if (std::isfinite(valore) && std::fabs(valore) < kMassimoGiorno) return;
    if (xf < formatiXf_.size() && FormatoData(xf)) Danneggiato();
    rinviati_.set(xf);
}

void Controllo::NumeroRk(quint16 xf, quint32 rk) {
    double valore = 0;
    if (rk & 0x02) {
        valore = double(qint32(rk) >> 2);
    } else {
        const quint64 alti = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&valore, &alti, sizeof valore);
    }
    if (rk & 0x01) valore /= 100.0;
    Numero(xf, valore);
}

void Controllo::Cella() {
    // Without DIMENSION freexl sizes a sheet by the cells it meets.
    if (attivo_ < 0 || fogli_[attivo_].dimensione) return;
    FoglioFreexl& f = fogli_[attivo_];
    f.righe = qMax<quint32>(f.righe, U16(0));
    f.colonne = qMax(f.colonne, U16(2));
}

void Controllo::Etichetta() {
    Cella();
    const int n = U16(6);
    if (!biff8_) {
        Dentro(8, n);
        return;
    }
    Dentro(8, 1);
    const Testata t = TestataBiff8(8);
    if (n == 0) Danneggiato();
    Dentro(8 + t.byte, qint64(n) * t.larghezza);
}

void Controllo::InizioStringhe() {
    if (sst_) Danneggiato();
    sst_ = sstAperta_ = true;
    stringhe_ = U32(4);
    if (stringhe_ > kStringheFreexl) Danneggiato();
    Stringhe(8);
}

void Controllo::ContinuaStringhe() {
    if (!sstAperta_) return;
    // An empty table leaves freexl without one: it would read this record
    // as a table of its own.
    if (stringhe_ == 0) Danneggiato();
    qint64 p = 0;
    if (sospesa_) {
        // The rest of the characters, after a flags byte of their own, all
        // in this record.
        Dentro(0, 1);
        p = 1 + resto_ * ((U8(0) & 0x01) ? 2 : 1);
        Dentro(0, p);
        p += codaSospesa_;
        sospesa_ = false;
        ++lette_;
        // freexl drops what runs on past this record.
        if (p > n_ && lette_ < stringhe_) Danneggiato();
        salto_ = 0;
    }
    Stringhe(p);
}

void Controllo::Stringhe(qint64 p) {
    for (; lette_ < stringhe_; ++lette_) {
        if (p >= n_) return;  // the next string in the next record
        p += salto_;
        salto_ = 0;
        Dentro(p, 3);
        const int n = U16(int(p));
        const Testata t = TestataBiff8(int(p) + 2);
        Dentro(p + 2, t.byte);
        if (n == 0) Danneggiato();
        p += 2 + t.byte;
        const qint64 servono = qint64(n) * t.larghezza, ci = n_ - p;
        if (servono > ci) {
            // Continued in the next record, from a whole character.
            if (ci % t.larghezza) Danneggiato();
            sospesa_ = true;
            resto_ = n - ci / t.larghezza;
            codaSospesa_ = t.coda;
            return;
        }
        p += servono + t.coda;
        if (p > n_) salto_ = p - n_;
    }
}

void Controllo::FineStringhe() {
    sstAperta_ = false;
    if (sospesa_ || lette_ < stringhe_) Danneggiato();
}

void Controllo::Fine() {
    if (sstAperta_) FineStringhe();
    for (int xf = 0; xf < formatiXf_.size(); ++xf)
        if (rinviati_.test(size_t(xf)) && FormatoData(quint16(xf))) Danneggiato();
    // freexl sizes each sheet without DIMENSION by its cells, then makes
    // the cells of the sheet current at the end of the stream once more.
    for (int i = 0; i < fogli_.size(); ++i) {
        FoglioFreexl& f = fogli_[i];
        if (f.dimensione) continue;
        f.righe += 1;
        f.colonne = quint16(f.colonne + 1);
        f.dimensione = true;
        const qint64 celle = qint64(f.righe) * f.colonne;
        if (celle > kMassimoCelleXls) {
            if (i == aperto_) TroppoGrande();
            Danneggiato();
        }
        if (attivo_ < 0) return;
        Celle(attivo_, qint64(fogli_[attivo_].righe) * fogli_[attivo_].colonne);
    }
}

}  // namespace

void ControllaRecordXls(GsfInput* flusso, int foglioAperto) {
    if (gsf_input_seek(flusso, 0, G_SEEK_SET)) Danneggiato();
    Controllo c(foglioAperto);
    for (;;) {
        const gsf_off_t posizione = gsf_input_tell(flusso);
        const guint8* testa = gsf_input_read(flusso, 4, nullptr);
        if (!testa) break;
        const quint16 tipo = qFromLittleEndian<quint16>(testa);
        const quint16 n = qFromLittleEndian<quint16>(testa + 2);
        // Where freexl's reading of the stream ends.
        if ((tipo == 0 && n == 0) || n > kRecordFreexl) break;
        const guint8* dati = n ? gsf_input_read(flusso, n, nullptr) : testa;
        if (!dati) break;
        c.Record(tipo, dati, n, quint32(posizione));
    }
    c.Fine();
}

}  // namespace grid::interno
