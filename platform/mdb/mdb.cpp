// The reader of foreign Jet files over libmdb. libmdb's own bound values lose
// Null against "", format numbers by the process locale and cut dates to the
// second, so each row is cracked again here: Null from the row's null mask,
// fixed-size values decoded from the row's bytes, texts and memos through
// the library's UTF-8 conversion.
#include "platform/mdb/mdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <vector>

#include <mdbtools.h>

#include "platform/mdb/Intestazione.h"

namespace mdb {

struct Handle {
    MdbHandle* mdb = nullptr;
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

[[noreturn]] void Danneggiato() { jet::Solleva(jet::err::NonUnDatabase); }

MdbCatalogEntry* TabellaUtente(MdbHandle* mdb, const QString& nome) {
    if (!mdb->catalog) return nullptr;
    for (guint i = 0; i < mdb->catalog->len; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (mdb_is_user_table(e) &&
            QString::fromUtf8(e->object_name).compare(nome, Qt::CaseInsensitive) == 0)
            return e;
    }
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

// A memo or OLE value: inline after its 12-byte header, else on long-value pages.
QByteArray Lungo(MdbHandle* mdb, MdbColumn* col, const unsigned char* p, int n) {
    constexpr int kTesta = 12;
    if (n < kTesta) Danneggiato();
    const quint32 testa = qFromLittleEndian<quint32>(p);
    if (testa & 0x80000000u) {
        const quint32 lunghezza = testa & 0x3fffffffu;
        if (lunghezza > quint32(n - kTesta)) Danneggiato();
        return QByteArray(reinterpret_cast<const char*>(p) + kTesta, int(lunghezza));
    }
    size_t dimensione = 0;
    void* dati = mdb_ole_read_full(mdb, col, &dimensione);
    if (!dati) Danneggiato();
    QByteArray b(static_cast<const char*>(dati), int(dimensione));
    g_free(dati);
    return b;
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
    // Catalogue rows the library could not read leave its count short of the
    // one the catalogue's definition (page 2) gives.
    if (!mdb_read_catalog(h->mdb, MDB_ANY) || !mdb_read_pg(h->mdb, 2) ||
        h->mdb->num_catalog != quint32(mdb_get_int32(h->mdb->pg_buf, h->mdb->fmt->tab_num_rows_offset)))
        Danneggiato();
    return std::make_shared<Database>(percorso, std::move(h));
}

Database::~Database() = default;

void Database::Close() { h_.reset(); }

QStringList Database::TableNames() const {
    if (!h_) jet::Solleva(jet::err::OggettoChiuso);
    QStringList nomi;
    GPtrArray* cat = h_->mdb->catalog;
    for (guint i = 0; cat && i < cat->len; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(cat, i));
        if (mdb_is_user_table(e)) nomi << QString::fromUtf8(e->object_name);
    }
    return nomi;
}

bool Database::EsisteTabella(const QString& nome) const {
    if (!h_) jet::Solleva(jet::err::OggettoChiuso);
    return TabellaUtente(h_->mdb, nome) != nullptr;
}

RecordsetPtr Database::OpenRecordset(const QString& tabella) const {
    if (!h_) jet::Solleva(jet::err::OggettoChiuso);
    MdbCatalogEntry* e = TabellaUtente(h_->mdb, tabella);
    if (!e) jet::Solleva(jet::err::TabellaSconosciuta, tabella);
    auto t = std::make_unique<TabellaAperta>();
    t->t = mdb_read_table(e);
    if (!t->t || !mdb_read_columns(t->t)) Danneggiato();
    auto rs = std::make_shared<Recordset>(h_, std::move(t));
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
    MdbHandle* mdb = h_->mdb;
    riga_.clear();
    if (!mdb_fetch_row(td)) {
        eof_ = true;
        // Rows the library skipped as unreadable leave the count short.
        if (letti_ != long(td->num_rows)) Danneggiato();
        return;
    }
    eof_ = false;
    ++letti_;

    int inizio = 0;
    size_t lunghezza = 0;
    if (mdb_find_row(mdb, int(td->cur_row) - 1, &inizio, &lunghezza) != 0) Danneggiato();
    inizio &= 0x1fff;
    const int fineRiga = inizio + int(lunghezza);
    if (fineRiga > mdb->fmt->pg_size) Danneggiato();
    MdbField campi[256];
    const int n = int(td->num_cols);
    if (n > 256 || mdb_crack_row(td, inizio, lunghezza, campi) <= 0) Danneggiato();

    for (int i = 0; i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(td->columns, i));
        const MdbField& f = campi[i];
        if (col->col_type == MDB_BOOL) {
            riga_ << QVariant(!f.is_null);
            continue;
        }
        if (f.is_null) {
            riga_ << QVariant();
            continue;
        }
        if (f.siz < 0 || f.start < inizio || f.start + f.siz > fineRiga) Danneggiato();
        const auto* p = mdb->pg_buf + f.start;
        const int fissa = DimensioneFissa(col->col_type);
        if (fissa > 0 && f.siz < fissa) Danneggiato();
        switch (col->col_type) {
            case MDB_BYTE: riga_ << QVariant(int(p[0])); break;
            case MDB_INT: riga_ << QVariant(int(qFromLittleEndian<qint16>(p))); break;
            case MDB_LONGINT: riga_ << QVariant(int(qFromLittleEndian<qint32>(p))); break;
            case MDB_MONEY:
                riga_ << QVariant(double(qFromLittleEndian<qint64>(p)) / 10000.0);
                break;
            case MDB_FLOAT: riga_ << QVariant(double(qFromLittleEndian<float>(p))); break;
            case MDB_DOUBLE: riga_ << QVariant(qFromLittleEndian<double>(p)); break;
            case MDB_DATETIME:
                riga_ << QVariant(jet::DataDaSeriale(qFromLittleEndian<double>(p)));
                break;
            case MDB_NUMERIC: riga_ << QVariant(Decimale(p, col->col_scale)); break;
            case MDB_TEXT: riga_ << QVariant(Testo(mdb, p, f.siz)); break;
            case MDB_MEMO: {
                const QByteArray b = Lungo(mdb, col, p, f.siz);
                riga_ << QVariant(Testo(mdb, reinterpret_cast<const unsigned char*>(b.constData()),
                                        int(b.size())));
                break;
            }
            case MDB_OLE: riga_ << QVariant(Lungo(mdb, col, p, f.siz)); break;
            default:
                riga_ << QVariant(QByteArray(reinterpret_cast<const char*>(p), f.siz));
                break;
        }
    }
}

// --- Field ---

QVariant Field::Value() const { return rs_->Valore(i_); }
QString Field::Name() const { return rs_->FieldInfos().at(i_).Name; }
int Field::Type() const { return rs_->FieldInfos().at(i_).Type; }

}  // namespace mdb
