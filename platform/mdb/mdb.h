#pragma once
// Read-only access to foreign Jet database files (the .mdb layout of Jet 3
// and Jet 4), over mdbtools' libmdb. Files are opened read-only and never
// written. Tables are read as forward recordsets whose rows are streamed.
//
// Values are those of the archive layer (platform/jet): Yes/No bool; Byte,
// Integer and Long int; Single, Double, Currency and Numeric double; Date a
// QDateTime in Qt::UTC from its day serial; Text and Memo QString; OLE and
// other binary fields QByteArray; Null an invalid QVariant.
//
// Errors are Errore with the Jet numbers (jet::err): 3024 no file, 3044 no
// folder, 3051 not readable, 3343 not a Jet database or a damaged one, 3031
// wrong access code, 3078 unknown table, 3265 unknown field.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

#include "platform/jet/jet.h"

namespace mdb {

class Database;
class Recordset;
using DatabasePtr = std::shared_ptr<Database>;
using RecordsetPtr = std::shared_ptr<Recordset>;

struct Handle;
struct TabellaAperta;

// A field of the current row.
class Field {
public:
    Field(const Recordset* rs, int indice) : rs_(rs), i_(indice) {}
    QVariant Value() const;
    operator QVariant() const { return Value(); }
    QString Name() const;
    int Type() const;

private:
    const Recordset* rs_;
    int i_;
};

class Recordset {
public:
    ~Recordset();
    QString Name() const;
    const QVector<jet::FieldInfo>& FieldInfos() const { return campi_; }
    int FieldCount() const { return int(campi_.size()); }
    // By name ignoring case (3265 when absent), or by position.
    Field Fields(const QString& nome) const;
    Field Fields(int indice) const;
    Field operator[](const QString& nome) const { return Fields(nome); }
    int IndiceCampo(const QString& nome) const;  // -1 when absent

    // Forward only: MoveFirst goes back to the first row.
    void MoveFirst();
    void MoveNext();
    bool Eof() const { return eof_; }
    // The rows the table holds, as its definition counts them.
    long RecordCount() const;
    void Close();
    bool IsOpen() const { return bool(t_); }

    // The layer's own.
    Recordset(std::shared_ptr<Handle> h, std::unique_ptr<TabellaAperta> t);
    QVariant Valore(int indice) const;

private:
    void Leggi();
    std::shared_ptr<Handle> h_;
    std::unique_ptr<TabellaAperta> t_;
    QVector<jet::FieldInfo> campi_;
    QVariantList riga_;
    long letti_ = 0;
    bool eof_ = true;
};

class Database {
public:
    ~Database();
    QString Name() const { return nome_; }
    bool IsOpen() const { return bool(h_); }
    // The user tables, in catalogue order.
    QStringList TableNames() const;
    bool EsisteTabella(const QString& nome) const;  // ignoring case
    // A forward recordset over a table (3078 when there is none).
    RecordsetPtr OpenRecordset(const QString& tabella) const;
    void Close();

    Database(const QString& nome, std::shared_ptr<Handle> h) : nome_(nome), h_(std::move(h)) {}

private:
    QString nome_;
    std::shared_ptr<Handle> h_;
};

// Opens a Jet file read-only. connect is ";pwd=" and the access code, or "":
// a file with an access code opens only with that exact code.
DatabasePtr OpenDatabase(const QString& percorso, const QString& connect = QString());

}  // namespace mdb
