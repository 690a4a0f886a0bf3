// The reader of foreign Jet files over libmdb. libmdb's own bound values lose
// Null against "", format numbers by the process locale and cut dates to the
// second, so each row is cracked again here: Null from the row's null mask,
// fixed-size values decoded from the row's bytes, texts and memos through
// the library's UTF-8 conversion.
//
// A damaged file must be refused, never followed: the library trusts some
// of the page and row numbers it finds in the file. So the catalogue is read
// here (the library's own reading follows every object's property blobs
// without bounds), a table's bitmap usage map is checked against the file's
// pages before the library walks it, no table gives more rows than it
// counts, and long values (memos, OLE) are followed here, each page and row
// number and each length checked against the file.
#include "platform/mdb/mdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>
#include <cmath>
#include <vector>

#include <mdbtools.h>

#include "platform/mdb/Intestazione.h"

namespace mdb {

struct Handle {
    MdbHandle* mdb = nullptr;
    qint64 pagine = 0;  // whole pages the file holds
    // The catalogue's entries, read here; mdb->catalog stays empty.
    std::vector<std::unique_ptr<MdbCatalogEntry>> catalogo;
    ~Handle() {
        if (mdb) mdb_close(mdb);
    }
};

struct TabellaAperta {
    MdbTableDef* t = nullptr;
    ~TabellaAperta() {
        if (t) mdb_free_tabledef(t);
    }
};

namespace {

constexpr guint kMaxColonne = 256;

[[noreturn]] void Danneggiato() { jet::Solleva(jet::err::NonUnDatabase); }

MdbCatalogEntry* TabellaUtente(const Handle& h, const QString& nome) {
    for (const auto& e : h.catalogo)
        if (mdb_is_user_table(e.get()) && QString::fromUtf8(e->object_name).compare(nome, Qt::CaseInsensitive) == 0)
            return e.get();
    return nullptr;
}

int TipoCampo(int tipoMdb) {
    switch (tipoMdb) {
        case MDB_BOOL: return jet::dbBoolean;
        case MDB_BYTE: return jet::dbByte;
        case MDB_INT: return jet::dbInteger;
        case MDB_LONGINT: return jet::dbLong;
        case MDB_MONEY: return jet::dbCurrency;
        case MDB_FLOAT: return jet::dbSingle;
        case MDB_DOUBLE: return jet::dbDouble;
        case MDB_DATETIME: return jet::dbDate;
        case MDB_TEXT: return jet::dbText;
        case MDB_OLE: return jet::dbLongBinary;
        case MDB_MEMO: return jet::dbMemo;
        case MDB_REPID: return jet::dbGUID;
        case MDB_NUMERIC: return jet::dbDecimal;
        default: return jet::dbBinary;
    }
}

// Bytes needed by a fixed-size value, 0 for the variable ones.
int DimensioneFissa(int tipoMdb) {
    switch (tipoMdb) {
        case MDB_BYTE: return 1;
        case MDB_INT: return 2;
        case MDB_LONGINT:
        case MDB_FLOAT: return 4;
        case MDB_MONEY:
        case MDB_DOUBLE:
        case MDB_DATETIME: return 8;
        case MDB_NUMERIC: return 17;
        default: return 0;
    }
}

QString Testo(MdbHandle* mdb, const unsigned char* p, int n) {
    if (n <= 0) return QString();
    // A compressed text takes one byte per character: at most 3 UTF-8 bytes each.
    std::vector<char> buf(size_t(n) * 3 + 4);
    const int scritti = mdb_unicode2ascii(mdb, reinterpret_cast<const char*>(p), size_t(n),
                                          buf.data(), buf.size());
    return QString::fromUtf8(buf.data(), scritti);
}

// A scaled decimal: sign byte, then a 128-bit count in four little-endian
// words, the most significant first.
double Decimale(const unsigned char* p, int scala) {
    double v = 0;
    for (int parola = 0; parola < 4; ++parola)
        v = v * 4294967296.0 + double(qFromLittleEndian<quint32>(p + 1 + parola * 4));
    v /= std::pow(10.0, scala);
    return (p[0] & 0x80) ? -v : v;
}

// The bytes of row pgRiga (page << 8 | row) of a data page, checked against
// the file; the pointer stays valid until the next page is read.
std::pair<const unsigned char*, int> RigaDiPagina(const Handle& h, quint32 pgRiga) {
    MdbHandle* mdb = h.mdb;
    const quint32 pagina = pgRiga >> 8;
    const int riga = int(pgRiga & 0xff);
    if (pagina == 0 || qint64(pagina) >= h.pagine) Danneggiato();
    void* buf = nullptr;
    int inizio = 0;
    size_t lunghezza = 0;
    if (mdb_find_pg_row(mdb, int(pgRiga), &buf, &inizio, &lunghezza) != 0) Danneggiato();
    const auto* p = static_cast<const unsigned char*>(buf);
    const int rco = mdb->fmt->row_count_offset;
    const int righe = qFromLittleEndian<quint16>(p + rco);
    if (p[0] != MDB_PAGE_DATA || riga >= righe || inizio < rco + 2 + 2 * righe ||
        inizio + qint64(lunghezza) > qint64(mdb->fmt->pg_size))
        Danneggiato();
    return {p + inizio, int(lunghezza)};
}

// A memo or OLE value: its 12-byte header gives the length and where the
// bytes are: inline after it, in one row of a long-value page, or in a chain
// of rows each led by the next one's pointer.
QByteArray Lungo(const Handle& h, const unsigned char* p, int n) {
    constexpr int kTesta = 12;
    if (n < kTesta) Danneggiato();
    const quint32 testa = qFromLittleEndian<quint32>(p);
    const quint32 lunghezza = testa & 0x3fffffffu;
    if (testa & 0x80000000u) {
        if (lunghezza > quint32(n - kTesta)) Danneggiato();
        return QByteArray(reinterpret_cast<const char*>(p) + kTesta, int(lunghezza));
    }
    // No value is longer than the file that holds it.
    if (qint64(lunghezza) > h.pagine * h.mdb->fmt->pg_size) Danneggiato();
    quint32 puntatore = qFromLittleEndian<quint32>(p + 4);
    if (testa & 0x40000000u) {
        const auto [r, len] = RigaDiPagina(h, puntatore);
        if (lunghezza > quint32(len)) Danneggiato();
        return QByteArray(reinterpret_cast<const char*>(r), int(lunghezza));
    }
    QByteArray b;
    b.reserve(int(lunghezza));
    QSet<quint32> visti;
    while (puntatore != 0) {
        if (visti.contains(puntatore)) Danneggiato();
        visti.insert(puntatore);
        const auto [r, len] = RigaDiPagina(h, puntatore);
        if (len <= 4 || qint64(b.size()) + len - 4 > qint64(lunghezza)) Danneggiato();
        b.append(reinterpret_cast<const char*>(r) + 4, len - 4);
        puntatore = qFromLittleEndian<quint32>(r);
    }
    if (quint32(b.size()) != lunghezza) Danneggiato();
    return b;
}

// A usage map of type 0 (a bitmap from a first page) names only pages of
// the file: the library adds the bit's place to the first page without a
// check, and a sum past 2^32 sends it round the same pages for good.
void ControllaMappa(const Handle& h, const MdbTableDef* td) {
    const unsigned char* m = td->usage_map;
    const size_t n = td->map_sz;
    if (!m || n < 1) Danneggiato();
    if (m[0] != 0) return;  // other maps name map pages the library reads checked
    if (n < 5) Danneggiato();
    const qint64 base = qFromLittleEndian<quint32>(m + 1);
    for (size_t i = n - 1; i >= 5; --i) {
        if (!m[i]) continue;
        int bit = 7;
        while (!(m[i] & (1 << bit))) --bit;
        if (base + qint64(i - 5) * 8 + bit >= h.pagine) Danneggiato();
        return;
    }
}

// A table's definition and columns, read from its page and checked.
std::unique_ptr<TabellaAperta> Definizione(const Handle& h, MdbCatalogEntry* e) {
    if (e->table_pg == 0 || qint64(e->table_pg) >= h.pagine) Danneggiato();
    auto t = std::make_unique<TabellaAperta>();
    t->t = mdb_read_table(e);
    if (!t->t || !mdb_read_columns(t->t) || t->t->num_cols > kMaxColonne) Danneggiato();
    ControllaMappa(h, t->t);
    return t;
}

// The next row of a table, cracked into campi (of the table's column count);
// false after the last. Raises when the rows are fewer than the table counts
// or a row lies outside its page.
bool ProssimaRiga(const Handle& h, MdbTableDef* td, long& letti, MdbField* campi, int& inizio,
                  int& fine) {
    MdbHandle* mdb = h.mdb;
    if (!mdb_fetch_row(td)) {
        // Rows the library skipped as unreadable leave the count short.
        if (letti != long(td->num_rows)) Danneggiato();
        return false;
    }
    // More rows than the table counts: pages walked twice.
    if (++letti > long(td->num_rows)) Danneggiato();
    size_t lunghezza = 0;
    if (mdb_find_row(mdb, int(td->cur_row) - 1, &inizio, &lunghezza) != 0) Danneggiato();
    inizio &= 0x1fff;
    fine = inizio + int(lunghezza);
    if (fine > mdb->fmt->pg_size) Danneggiato();
    if (mdb_crack_row(td, inizio, lunghezza, campi) <= 0) Danneggiato();
    return true;
}

// The value of one field of the row just cracked.
QVariant ValoreCampo(const Handle& h, const MdbColumn* col, const MdbField& f, int inizio,
                     int fine) {
    MdbHandle* mdb = h.mdb;
    if (col->col_type == MDB_BOOL) return QVariant(!f.is_null);
    if (f.is_null) return QVariant();
    if (f.siz < 0 || f.start < inizio || f.start + f.siz > fine) Danneggiato();
    const auto* p = mdb->pg_buf + f.start;
    const int fissa = DimensioneFissa(col->col_type);
    if (fissa > 0 && f.siz < fissa) Danneggiato();
    switch (col->col_type) {
        case MDB_BYTE: return QVariant(int(p[0]));
        case MDB_INT: return QVariant(int(qFromLittleEndian<qint16>(p)));
        case MDB_LONGINT: return QVariant(int(qFromLittleEndian<qint32>(p)));
        case MDB_MONEY: return QVariant(double(qFromLittleEndian<qint64>(p)) / 10000.0);
        case MDB_FLOAT: return QVariant(double(qFromLittleEndian<float>(p)));
        case MDB_DOUBLE: return QVariant(qFromLittleEndian<double>(p));
        case MDB_DATETIME: {
            // A day no Jet date can be (not a number, beyond the years 100
            // to 9999) is a damaged row.
            const QDateTime d = jet::DataDaSeriale(qFromLittleEndian<double>(p));
            if (!d.isValid()) Danneggiato();
            return QVariant(d);
        }
        case MDB_NUMERIC: return QVariant(Decimale(p, col->col_scale));
        case MDB_TEXT: return QVariant(Testo(mdb, p, f.siz));
        case MDB_MEMO: {
            const QByteArray b = Lungo(h, p, f.siz);
            return QVariant(
                Testo(mdb, reinterpret_cast<const unsigned char*>(b.constData()), int(b.size())));
        }
        case MDB_OLE: return QVariant(Lungo(h, p, f.siz));
        default: return QVariant(QByteArray(reinterpret_cast<const char*>(p), f.siz));
    }
}

MdbColumn* Colonna(MdbTableDef* td, guint i) {
    return static_cast<MdbColumn*>(g_ptr_array_index(td->columns, i));
}

// The catalogue MSysObjects (its definition on page 2): name, kind, flags
// and definition page of every object, nothing else of its rows.
void LeggiCatalogo(Handle& h) {
    MdbCatalogEntry sistema{};
    sistema.mdb = h.mdb;
    sistema.object_type = MDB_TABLE;
    sistema.table_pg = 2;
    qstrcpy(sistema.object_name, "MSysObjects");
    std::unique_ptr<TabellaAperta> t = Definizione(h, &sistema);
    MdbTableDef* td = t->t;
    const auto indice = [td](const char* nome) {
        for (guint i = 0; i < td->columns->len; ++i)
            if (QString::fromUtf8(Colonna(td, i)->name)
                    .compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                return int(i);
        Danneggiato();
    };
    const int id = indice("Id"), nome = indice("Name"), tipo = indice("Type"),
              flag = indice("Flags");
    mdb_rewind_table(td);
    MdbField campi[kMaxColonne];
    long letti = 0;
    int inizio = 0, fine = 0;
    while (ProssimaRiga(h, td, letti, campi, inizio, fine)) {
        const auto valore = [&](int i) {
            return ValoreCampo(h, Colonna(td, guint(i)), campi[i], inizio, fine);
        };
        auto e = std::make_unique<MdbCatalogEntry>();
        e->mdb = h.mdb;
        e->table_pg = static_cast<unsigned long>(valore(id).toLongLong() & 0x00ffffff);
        e->object_type = valore(tipo).toInt() & 0x7f;
        e->flags = valore(flag).toInt();
        qstrncpy(e->object_name, valore(nome).toString().toUtf8().constData(),
                 sizeof(e->object_name));
        h.catalogo.push_back(std::move(e));
    }
}

}  // namespace

// --- Database ---

DatabasePtr OpenDatabase(const QString& percorso, const QString& connect) {
    const QFileInfo fi(percorso);
    if (percorso.isEmpty() || !fi.absoluteDir().exists()) jet::Solleva(jet::err::CartellaNonTrovata);
    if (!fi.exists()) jet::Solleva(jet::err::FileNonTrovato);
    if (!fi.isFile()) Danneggiato();
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) jet::Solleva(jet::err::AccessoNegato);
    const QByteArray pagina0 = f.read(kPaginaJet4);
    const int pagina = DimensionePagina(pagina0);
    if (pagina == 0 || f.size() < 3 * qint64(pagina) || pagina0.size() < pagina) Danneggiato();
    f.close();
    const QString codice = CodicePagina0(pagina0.left(pagina));
    if (!codice.isEmpty() && codice != jet::CodiceDaConnect(connect))
        jet::Solleva(jet::err::CodiceErrato);

    auto h = std::make_shared<Handle>();
    h->mdb = mdb_open(QFile::encodeName(percorso).constData(), MDB_NOFLAGS);
    if (!h->mdb) Danneggiato();
    h->pagine = fi.size() / h->mdb->fmt->pg_size;
    LeggiCatalogo(*h);
    return std::make_shared<Database>(percorso, std::move(h));
}

Database::~Database() = default;

void Database::Close() { h_.reset(); }

QStringList Database::TableNames() const {
    if (!h_) jet::Solleva(jet::err::OggettoChiuso);
    QStringList nomi;
    for (const auto& e : h_->catalogo)
        if (mdb_is_user_table(e.get())) nomi << QString::fromUtf8(e->object_name);
    return nomi;
}

bool Database::EsisteTabella(const QString& nome) const {
    if (!h_) jet::Solleva(jet::err::OggettoChiuso);
    return TabellaUtente(*h_, nome) != nullptr;
}

RecordsetPtr Database::OpenRecordset(const QString& tabella) const {
    if (!h_) jet::Solleva(jet::err::OggettoChiuso);
    MdbCatalogEntry* e = TabellaUtente(*h_, tabella);
    if (!e) jet::Solleva(jet::err::TabellaSconosciuta, tabella);
    auto rs = std::make_shared<Recordset>(h_, Definizione(*h_, e));
    rs->MoveFirst();
    return rs;
}

// --- Recordset ---

Recordset::Recordset(std::shared_ptr<Handle> h, std::unique_ptr<TabellaAperta> t)
    : h_(std::move(h)), t_(std::move(t)) {
    MdbTableDef* td = t_->t;
    const bool jet4 = h_->mdb->f->jet_version != MDB_VER_JET3;
    for (guint i = 0; i < td->columns->len; ++i) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(td->columns, i));
        jet::FieldInfo fi;
        fi.Name = QString::fromUtf8(c->name);
        fi.Type = TipoCampo(c->col_type);
        fi.Size = (c->col_type == MDB_TEXT && jet4) ? c->col_size / 2 : c->col_size;
        if (c->is_long_auto) fi.Attributes = jet::dbAutoIncrField;
        campi_.push_back(fi);
    }
}

Recordset::~Recordset() { Close(); }

void Recordset::Close() {
    t_.reset();
    h_.reset();
    riga_.clear();
    eof_ = true;
}

QString Recordset::Name() const { return t_ ? QString::fromUtf8(t_->t->name) : QString(); }

long Recordset::RecordCount() const {
    if (!t_) jet::Solleva(jet::err::OggettoChiuso);
    return long(t_->t->num_rows);
}

int Recordset::IndiceCampo(const QString& nome) const {
    for (int i = 0; i < campi_.size(); ++i)
        if (campi_[i].Name.compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Field Recordset::Fields(const QString& nome) const {
    const int i = IndiceCampo(nome);
    if (i < 0) jet::Solleva(jet::err::ElementoNonTrovato, nome);
    return Field(this, i);
}

Field Recordset::Fields(int indice) const {
    if (indice < 0 || indice >= campi_.size()) jet::Solleva(jet::err::ElementoNonTrovato);
    return Field(this, indice);
}

QVariant Recordset::Valore(int indice) const {
    if (!t_) jet::Solleva(jet::err::OggettoChiuso);
    if (eof_) jet::Solleva(jet::err::NessunRecordCorrente);
    return riga_.value(indice);
}

void Recordset::MoveFirst() {
    if (!t_) jet::Solleva(jet::err::OggettoChiuso);
    mdb_rewind_table(t_->t);
    letti_ = 0;
    Leggi();
}

void Recordset::MoveNext() {
    if (!t_) jet::Solleva(jet::err::OggettoChiuso);
    if (eof_) jet::Solleva(jet::err::NessunRecordCorrente);
    Leggi();
}

void Recordset::Leggi() {
    MdbTableDef* td = t_->t;
    riga_.clear();
    MdbField campi[kMaxColonne];
    int inizio = 0, fine = 0;
    eof_ = !ProssimaRiga(*h_, td, letti_, campi, inizio, fine);
    if (eof_) return;
    for (guint i = 0; i < td->num_cols; ++i)
        riga_ << ValoreCampo(*h_, Colonna(td, i), campi[i], inizio, fine);
}

// --- Field ---

QVariant Field::Value() const { return rs_->Valore(i_); }
QString Field::Name() const { return rs_->FieldInfos().at(i_).Name; }
int Field::Type() const { return rs_->FieldInfos().at(i_).Type; }

}  // namespace mdb
