#pragma once
// The archive database layer: databases, recordsets, fields, table and query
// definitions over Debian's SQLite, coded archives encrypted by the layer's
// own VFS (platform/jet/motore.h), with the numbered errors callers catch.
//
// Values are QVariant: an invalid QVariant is Null; Date fields read as
// QDateTime (QDate and day numbers are accepted on write); Yes/No fields read
// as bool and are stored as -1/0; Long, Integer and Counter read as int.
//
// SQL text is SQLite's. Outside quotes and brackets the layer also accepts the
// date literal #mm/dd/yyyy# (turned into its day number) and the words True
// and False (-1 and 0). Values from outside reach SQL as bound parameters:
// pass them in the QVariantList and write "?" in the text.

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "platform/errore.h"

class QCollator;

namespace jet {

// Field types, as Field::Type() reports them. Byte, Currency, Single, Binary,
// Long binary, GUID and Decimal only come from foreign files (platform/mdb).
enum TipoCampo {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
    dbGUID = 15,
    dbDecimal = 20,
};
constexpr int dbAutoIncrField = 16;  // FieldInfo::Attributes of a Counter

enum TipoRecordset { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4 };
enum ModoModifica { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

class Database;
class Recordset;
class SchemaArchivi;
using DatabasePtr = std::shared_ptr<Database>;
using RecordsetPtr = std::shared_ptr<Recordset>;

// Null test for values read from the layer.
inline bool IsNull(const QVariant& v) { return !v.isValid(); }

// Jet error numbers the program catches.
namespace err {
constexpr long NessunRecordCorrente = 3021;
constexpr long UpdateSenzaAddNew = 3020;
constexpr long IndiceNonImpostato = 3019;
constexpr long Duplicato = 3022;
constexpr long FileNonTrovato = 3024;
// A write refused because the open archive's file is no longer where it was
// opened: another program moved, renamed or deleted it meanwhile.
constexpr long ArchivioSpostato = 3025;
constexpr long DiscoPieno = 3026;
constexpr long SolaLettura = 3027;
constexpr long CodiceErrato = 3031;
constexpr long CartellaNonTrovata = 3044;
constexpr long FileBloccato = 3045;
constexpr long Danneggiato = 3049;
constexpr long SupportoSolaLettura = 3050;
constexpr long AccessoNegato = 3051;
constexpr long NomeNonValido = 3055;
constexpr long ColonnaSconosciuta = 3061;
constexpr long SintassiSql = 3075;
constexpr long TabellaSconosciuta = 3078;
constexpr long CampoTroppoPiccolo = 3163;
constexpr long InUsoEliminazione = 3200;
constexpr long InUsoRiferimento = 3201;
constexpr long DatabaseEsistente = 3204;
constexpr long BloccatoInScrittura = 3218;
constexpr long TipoNonValido = 3251;
constexpr long ElementoNonTrovato = 3265;
constexpr long NonUnDatabase = 3343;
// The file's catalogue holds a definition no archive of the program holds
// (see SchemaArchivi): refused before any of its rows is read.
constexpr long ArchivioEstraneo = 3170;
// A journal of a write beside the archive that does not belong to the file
// as it now is: set aside, the file left as it was (GiornaleAccantonato).
constexpr long GiornaleEstraneo = 3426;
// A journal beside the archive whose belonging cannot be told: nothing done
// without the user's word (GiornaleIncerto).
constexpr long GiornaleIncerto = 3427;
// Beside the archive, under its journal's name, lies no file (a folder, a
// link, a device): the archive is not opened (GiornaleNonFile).
constexpr long GiornaleNonFile = 3428;
// A copy of an archive left with an interrupted write that only its opening
// can complete (with the code, or the user's word on the journal): its
// description says so, naming the archive.
constexpr long ScritturaInterrotta = 3429;
constexpr long Overflow = 3349;
constexpr long OggettoChiuso = 3420;
// The numbers the layer raises without a caller catching them by name.
constexpr long MemoriaEsaurita = 7;
constexpr long ErroreRiservato = 3000;  // the engine's own failure, its code as the detail
constexpr long ArgomentoNonValido = 3001;
constexpr long TabellaEsistente = 3010;
constexpr long OggettoEsistente = 3012;
constexpr long TransazioneAssente = 3034;  // commit or rollback with none begun
constexpr long ErroreDisco = 3043;         // a read or a write the device failed
constexpr long NonUnaQueryDiComando = 3065;
constexpr long FunzioneSconosciuta = 3085;
constexpr long SegnalibroNonValido = 3159;
constexpr long CampoNonAggiornabile = 3164;  // a Counter
constexpr long RecordEliminato = 3167;
constexpr long OperazioneNonValida = 3219;
constexpr long ValoreObbligatorio = 3314;
constexpr long RegolaDiConvalida = 3317;
constexpr long BloccatoDaAltri = 3356;  // opened exclusively by another user
constexpr long InUsoCorrelati = 3396;   // deletion refused: related rows
constexpr long ConversioneTipo = 3421;
constexpr long MotoreAssente = 3445;  // up to 3447: the engine's own components
constexpr long TipiDiversi = 3464;
constexpr long CodiceInCondivisione = 3621;  // access code changed on a shared opening
constexpr long IndiceSconosciuto = 3800;
}  // namespace err

// Throws the numbered error with its Italian description.
[[noreturn]] void Solleva(long numero, const QString& dettaglio = QString());
// Throws the failure of the system met on the archive `percorso` (or its
// folder) under the layer's number for it: 3026 disk full, 3051 not
// writable, 3044 folder or 3024 file missing, 3045 in use.
[[noreturn]] void SollevaGuasto(GuastoSistema guasto, const QString& percorso,
                                const QString& dettaglio = QString());

// Rows of one table that a repair would lose: the damaged file's indexes
// still list them, its table's own pages no longer give them. Rowid in
// ascending order; Valori, beside each, the values of the indexed columns as
// the indexes hold them (column name -> value as stored: a Date is its day
// number).
struct RighePerdute {
    QString Tabella;
    QVector<qint64> Rowid;
    QVector<QVariantMap> Valori;
};

// 3049 from a repair that cannot mend the archive: the file is left as it
// was. Perche says why:
// - Tabelle: the rows of these tables cannot all be read (their own pages
//   are damaged; "sqlite_sequence" for the counters);
// - Catalogo: the list of tables and indexes (sqlite_master) cannot be read;
// - Troncato: the file is shorter than its pages: the last ones are gone;
// - DimensionePagine: the file's header gives a page size the file does not
//   have;
// - Duplicati: rows of these tables repeat a key that a unique index of
//   theirs forbids (Colonne, beside each table, that index's columns);
// - RighePerdute: the copy would lack rows (Perdite), and that loss was not
//   accepted.
class ArchivioIrreparabile : public Errore {
public:
    enum class Causa { Tabelle, Catalogo, Troncato, DimensionePagine, Duplicati, RighePerdute };
    ArchivioIrreparabile(Causa perche, const QString& descrizione, QStringList tabelle = {},
                         QList<QStringList> colonne = {}, QVector<jet::RighePerdute> perdite = {})
        : Errore(err::Danneggiato, descrizione),
          Perche(perche),
          Tabelle(std::move(tabelle)),
          Colonne(std::move(colonne)),
          Perdite(std::move(perdite)) {}
    Causa Perche;
    QStringList Tabelle;
    QList<QStringList> Colonne;
    QVector<jet::RighePerdute> Perdite;
};

// Asked before a repaired copy that lacks rows takes the archive's place:
// true to go on, the damaged file then kept beside the archive under the
// file name conservato (in the same folder, ending otherwise than the
// archive; empty when the copy goes elsewhere and the archive stays where it
// is); false to leave the archive as it was. It may show windows; it must
// not use the archive.
using ConfermaPerdita =
    std::function<bool(const QVector<RighePerdute>& perdite, const QString& conservato)>;

// Dates as the archive keeps them: days since 30 December 1899, time as the
// fraction of the day. Dates read from the archive are QDateTime values in
// Qt::UTC, which here stands for "no time zone": a calendar day and a clock
// time. Compare their date() and time(), never with local date-times.
double SerialeDaData(const QDateTime& d);
double SerialeDaData(const QDate& d);
// An invalid QDateTime for a number no date can be: not a number, or a day
// before 1 January 100 or after 31 December 9999 (a Date field reads such a
// number as Null).
QDateTime DataDaSeriale(double seriale);
// A date from whatever the layer or a caller holds (QDateTime, QDate, number);
// Null for Null or anything else.
QVariant ComeData(const QVariant& v);
// A Double as the program writes one in text: up to 15 significant digits,
// the locale's decimal separator, no grouping ("1936,27").
QString TestoNumero(double d);

// The SQL aggregate SOMMEPER(valore, chiave1, ... chiave3), which every
// connection registers: the rows and the sum of their values that are not
// Null for each distinct tuple of integer keys (Null a key of its own), in
// one pass over the rows, where GROUP BY sorts them all first. Its result
// is a blob that SommePer reads, the tuples in the order first met; an
// aggregate of no rows gives Null.
struct SommaPer {
    QVariantList chiavi;  // qint64 or Null, as many as the call gave
    qint64 righe = 0;
    double somma = 0;
    bool conValore = false;  // some value was not Null
};
QVector<SommaPer> SommePer(const QVariant& risultato);

// The order of the collation ITALIANO, which every connection registers:
// the Italian alphabet, letter case ignored. Names sorted apart from SQL
// (by its sort keys, each made once) come in the order ORDER BY gives them.
QCollator OrdineItaliano();

struct FieldInfo {
    QString Name;
    int Type = dbText;
    int Size = 0;        // characters of a Text field; bytes of the others
    int Attributes = 0;  // dbAutoIncrField for a Counter
    bool Required = false;
};

// A field of a recordset's current row (or of the row being written).
class Field {
public:
    Field(Recordset* rs, int indice) : rs_(rs), i_(indice) {}
    QVariant Value() const;
    operator QVariant() const { return Value(); }
    Field& operator=(const QVariant& valore);
    Field& operator=(const Field& altro) { return *this = altro.Value(); }
    QString Name() const;
    int Type() const;
    int Size() const;

private:
    Recordset* rs_;
    int i_;
};

class RecordsetImpl;
class Connessione;

// A field of the current row as the engine holds it, for a reader of many
// rows that turns each value into its own form without a QVariant between.
// Altro where the field's type would change the value (a date, a yes/no
// field, a blob) or the row is not read straight from the engine: the
// reader takes Field::Value then.
struct ValoreGrezzo {
    enum Tipo : unsigned char { Altro, Nullo, Intero, Reale, Testo };
    Tipo tipo = Altro;
    qint64 intero = 0;
    double reale = 0;
    QString testo;
};

class Recordset {
public:
    ~Recordset();

    int Type() const;
    QString Name() const;  // table, query or SQL text it was opened on
    bool Updatable() const;

    // Navigation.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool Eof() const;
    bool Bof() const;
    long RecordCount();  // tables: exact; others: rows reached, exact after MoveLast

    // Table recordsets: the index by name, and Seek on its leading fields
    // with "=", ">=", ">", "<" or "<=".
    QString Index() const;
    void setIndex(const QString& nome);
    template <class... T>
    void Seek(const QString& confronto, const T&... chiavi) {
        SeekV(confronto, QVariantList{QVariant(chiavi)...});
    }
    void SeekV(const QString& confronto, const QVariantList& chiavi);
    bool NoMatch() const;

    // Find by an SQL criterion over the recordset's fields, values bound.
    void FindFirst(const QString& criterio, const QVariantList& valori = {});
    void FindNext(const QString& criterio, const QVariantList& valori = {});
    void FindLast(const QString& criterio, const QVariantList& valori = {});
    void FindPrevious(const QString& criterio, const QVariantList& valori = {});

    void Requery();
    void Close();
    bool IsOpen() const;

    // Fields of the current row, or of the row being written.
    int FieldCount() const;
    Field Fields(int indice);
    Field Fields(const QString& nome);
    Field Fields(const char* nome);  // fast for literals
    Field operator[](const char* nome) { return Fields(nome); }
    Field operator[](const QString& nome) { return Fields(nome); }
    const QVector<FieldInfo>& FieldInfos() const;
    int IndiceCampo(const QString& nome) const;  // -1 when absent
    // The fields campi[0..n) of the current row into valori[0..n).
    void Grezzi(const int* campi, int n, ValoreGrezzo* valori);

    // Writing.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    // The row being added or edited, if any, dropped: the cleanup after an
    // error, which never throws over that first error (a closed recordset,
    // one with no row in writing, is left as it is).
    void AnnullaModifica() noexcept;
    void Delete();
    int EditMode() const;

    // A bookmark names a row; LastModified is the row last added or changed.
    qint64 Bookmark() const;
    void setBookmark(qint64 segnalibro);
    qint64 LastModified() const;

    // The layer's own.
    explicit Recordset(std::unique_ptr<RecordsetImpl> impl);
    RecordsetImpl* impl() const { return d_.get(); }

private:
    friend class Field;
    std::unique_ptr<RecordsetImpl> d_;
};

class TableDef;
class QueryDef;

// The file a path names, links followed: its device and inode. Another
// file put under the same name (a sync client's rename over it, a copy put
// back) is another file, whatever its bytes; Esiste is false when the path
// names nothing.
struct FileArchivio {
    quint64 Dispositivo = 0;
    quint64 Inode = 0;
    bool Esiste = false;
    friend bool operator==(const FileArchivio&, const FileArchivio&) = default;
};
FileArchivio FileAlPercorso(const QString& percorso);
// 3025 (err::ArchivioSpostato) when the path no longer names that file:
// another program moved, renamed or deleted it, or put another in its
// place. Nothing to tell for a file that was never found.
void VerificaPercorso(const QString& percorso, const FileArchivio& file);

class Database {
public:
    ~Database();

    QString Name() const;
    bool IsOpen() const;
    bool Esclusivo() const;
    // Nobody else has the archive open now: opened exclusively, or shared
    // with no other connection of this process or of another program of
    // ours holding it. (Programs that take none of our locks, such as the
    // sqlcipher tool, hold nothing between their statements and are not
    // seen.)
    bool UtenteUnico() const;
    bool SolaLettura() const;
    // Opened under an access code (the file is encrypted). Ask this rather
    // than read the file: its own descriptor stays the connection's.
    bool Cifrato() const;
    // The file the archive holds open, the one its opening locked (a change
    // of code then holds the new one). What copies, replaces or reopens the
    // archive by its path asks first that the path still names it
    // (VerificaPercorso).
    FileArchivio File() const;
    // 3025 when the archive's own path no longer names File(): the check
    // that every write makes before it begins.
    void VerificaPercorso() const;

    // A table name gives a table recordset (dbOpenTable) or a dynaset over
    // the table; a query name or SQL text gives a dynaset or a snapshot.
    // tipo 0: a table recordset for a table name, else a dynaset.
    RecordsetPtr OpenRecordset(const QString& sorgente, int tipo = 0,
                               const QVariantList& valori = {});

    // Runs SQL text, or a saved action query given by its name alone.
    void Execute(const QString& sql, const QVariantList& valori = {});

    // Nested transactions: the outermost is a real one, inner ones savepoints.
    // A failure that ends the engine's transaction (a full disk, an I/O
    // error, a commit that fails) is raised once, with its own number, and
    // leaves LivelloTransazione() at 0: nothing of the transaction is in the
    // archive. Each caller's Rollback of a level so ended is done at once,
    // without error; its CommitTrans raises that failure again, and so do
    // BeginTrans and every write until those levels are rolled back.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int LivelloTransazione() const;
    // Whether the relations between tables are enforced (they are from the
    // opening). Only for a bulk delete that cannot break one (the table is
    // nobody's parent), which the engine can then do by emptying the table
    // at once. Switched outside any transaction only (error 3034 inside
    // one); the guard SenzaRelazioni below switches it back.
    void ControlloRelazioni(bool attivo);

    // Table definitions: existence ignoring case, names, fields.
    bool EsisteTabella(const QString& nome) const;
    QStringList TableNames() const;
    TableDef TableDefs(const QString& nome) const;  // 3265 when absent
    void Append(const TableDef& tabella);           // creates the table

    // Query definitions: saved select queries (views) and action queries.
    bool EsisteQuery(const QString& nome) const;
    QueryDef QueryDefs(const QString& nome) const;  // 3265 when absent
    void CreateQueryDef(const QString& nome, const QString& sql);
    void DeleteQueryDef(const QString& nome);

    // Changes the access code: "" removes it, from "" adds it. The archive
    // is copied under the new code beside the file it holds and the copy put
    // in that file's place (a link to it stays a link); 3025 when the path
    // no longer names that file, before the copy and again before it takes
    // the path: nothing is written there then.
    void NewPassword(const QString& vecchio, const QString& nuovo);

    void Close();

    std::shared_ptr<Connessione> connessione() const { return conn_; }

private:
    friend DatabasePtr OpenDatabase(const QString&, bool, bool, const QString&,
                                    const SchemaArchivi*);
    friend DatabasePtr CreateDatabase(const QString&, const QString&);
    explicit Database(std::shared_ptr<Connessione> c) : conn_(std::move(c)) {}
    std::shared_ptr<Connessione> conn_;
};

// One row of an archive's catalogue (sqlite_master): what it is ("table",
// "index", "view", "trigger"), its name, its table, its first page (0 for
// views and triggers) and its definition as stored (SenzaSQL for the
// indexes the engine makes for a table's UNIQUE constraints).
struct VoceCatalogo {
    QString Tipo;
    QString Nome;
    QString Tabella;
    qint64 Radice = 0;
    QString SQL;
    bool SenzaSQL = false;
};

// A row of a catalogue that no archive of the program holds: its kind and
// name, and why. Sconosciuta: a name the program never uses (a table, view,
// index or trigger someone added); Diversa: a name of the program's with
// another kind or definition; Ripetuta: a name that came before; Pagine:
// pages that are not its own (a view or trigger with some, a table or
// index without, on the first page of another, or past the file's end).
struct VoceEstranea {
    enum class Motivo { Sconosciuta, Diversa, Ripetuta, Pagine };
    QString Tipo;
    QString Nome;
    Motivo Perche = Motivo::Sconosciuta;
};

// The definitions the archives of a program may hold, and the engine's own
// statistics tables (sqlite_stat1 to sqlite_stat4, as ANALYZE makes them),
// which any archive may hold. Two definitions are the same when the engine
// reads the same words in them: blanks (space, tab, line breaks, form feed)
// and comments between words do not count, nor the case of the letters A
// to Z in keywords and names; every other character counts as written (a
// character beyond ASCII, a no-break space included, is part of a name, as
// the engine takes it), and so do strings, numbers and quoting.
class SchemaArchivi {
public:
    void Aggiungi(const VoceCatalogo& voce);
    // The rows of a catalogue that are none of these, each name once, and
    // whose tables and indexes each have a first page of their own within
    // the file's pagine (not checked when 0), in the catalogue's order.
    QVector<VoceEstranea> Estranee(const QVector<VoceCatalogo>& catalogo, qint64 pagine = 0) const;
    // Whether a catalogue holds only definitions of these, each name once;
    // else false, with the first row that is none of them in estranea.
    bool Ammette(const QVector<VoceCatalogo>& catalogo, QString* estranea = nullptr) const;
    // How many rows an admitted catalogue holds at the most.
    int Voci() const;

private:
    // key: the kind and the name in lower case; its forms (table and SQL).
    QHash<QString, QSet<QString>> definizioni_;
    QSet<QString> nomi_;  // every name of them, in lower case
};

// 3170 (err::ArchivioEstraneo), naming the file (Percorso): an archive the
// program does not open as it is, nothing of it (or beside it) read into
// the engine or changed. Come: Catalogo, its catalogue holds Voci, rows no
// archive of the program holds; Wal, its header (or a "-wal" file beside
// it) is in the engine's write-ahead mode, which the program never uses;
// Utf16, its texts are in UTF-16. Ricostruibile: the rows are only more
// tables, views, indexes or triggers of names the program never uses, in a
// catalogue of an archive's form, so that RicostruisciDalleProprie can make
// the archive anew from the program's own.
class ArchivioAltrui : public Errore {
public:
    enum class Forma { Catalogo, Wal, Utf16 };
    ArchivioAltrui(Forma come, const QString& percorso, QVector<VoceEstranea> voci = {},
                   bool ricostruibile = false);
    Forma Come;
    QVector<VoceEstranea> Voci;
    bool Ricostruibile;
};

// 3426 (err::GiornaleEstraneo) from an opening: beside the archive
// (Percorso) lay the rollback journal Giornale of a write that does not
// belong to the file as it now is (another archive's, or this archive's
// at another time, as when a copy was put in its place after a crash).
// Nothing was rolled back into the file, which is as it was; the journal
// now has the name Accantonato beside it, a name of its own, never
// deleted. The opening may be tried again at once.
class GiornaleAccantonato : public Errore {
public:
    GiornaleAccantonato(const QString& percorso, const QString& giornale,
                        const QString& accantonato);
    QString Giornale;
    QString Accantonato;
};

// 3427 (err::GiornaleIncerto) from an opening: beside the archive
// (Percorso) lies the rollback journal Giornale of an interrupted write
// that carries nothing to tell the state of the file it began from (written
// by another program, or an earlier build, without the file's first page),
// while the file has the size that state had. It may belong (its rollback
// then completes the archive) or be another state's (its rollback would
// mix the two). Nothing was done to either file: DecidiGiornale takes the
// user's word.
class GiornaleIncerto : public Errore {
public:
    GiornaleIncerto(const QString& percorso, const QString& giornale);
    QString Giornale;
};
// The user's word on that journal: rolled back into the archive (applica),
// or set aside under a name of its own beside it, the archive left as it is
// (the name it took is returned). The archive is opened for it with its
// code (connect) as an opening opens it; a journal that turns out to be
// another state's is set aside all the same (GiornaleAccantonato).
QString DecidiGiornale(const QString& archivio, const QString& connect, bool applica);
// The name a journal set aside beside the archive takes now:
// "<giornale>.estraneo", else ".estraneo2", ...
QString NomeAccantonato(const QString& giornale);

// 3428 (err::GiornaleNonFile) from an opening: under the name of the
// archive's (Percorso) rollback journal, Giornale, lies something that is
// no file (Cosa: "una cartella", "un collegamento simbolico", ...), where
// the engine would write its journal. Nothing was touched.
class GiornaleNonFile : public Errore {
public:
    GiornaleNonFile(const QString& percorso, const QString& giornale, const QString& cosa);
    QString Giornale;
    QString Cosa;
};

// The catalogue of a plain archive file, read from its pages as they are
// (the engine parses nothing of it): at most `massimo` rows, false when the
// file is no plain archive or its catalogue's pages cannot be read.
// The rows read at the most from any archive's catalogue.
constexpr int RigheCatalogo = 100000;
bool LeggiCatalogo(const QString& percorso, QVector<VoceCatalogo>* catalogo, int massimo);
// A closed archive file's catalogue against schema, read so: Ammesso,
// Estraneo (it holds what schema does not admit), Danneggiato (its pages
// cannot be read), or NonInChiaro (a coded file: its catalogue is checked
// when it is opened with its code).
enum class EsitoCatalogo { Ammesso, Estraneo, Danneggiato, NonInChiaro };
EsitoCatalogo VerificaCatalogoFile(const QString& percorso, const SchemaArchivi& schema);

// Opens an archive. connect is ";pwd=" followed by the access code, or "".
// With schema, the archive's catalogue is read before anything else of the
// file (after the code is applied, before the engine parses it) and must
// hold only definitions of schema: ArchivioEstraneo (3170) otherwise,
// naming the file; 3049 when the catalogue's pages cannot be read.
DatabasePtr OpenDatabase(const QString& nome, bool esclusivo = false, bool solaLettura = false,
                         const QString& connect = QString(), const SchemaArchivi* schema = nullptr);
// Creates an empty database (3204 when the file exists).
DatabasePtr CreateDatabase(const QString& nome, const QString& connect = QString());
// The encryption of coded archives as the layer has it (cipher, key
// derivation, library): empty when it cannot encrypt.
QString VersioneCifratura();
// The share of a long operation on a whole file done so far, 0 to 1, told
// now and then while it runs. It is called from inside the engine: it may
// paint a window, never use the database being worked on.
using Avanzamento = std::function<void(double fatto)>;

// Copies src into a new file dst, compacted, keyed as connect says (the same
// key as the source when connect names none). Counters keep their values;
// tables and indexes are copied as they are (an index that disagrees with
// its table stays so: RepairDatabase finds and mends that).
void CompactDatabase(const QString& sorgente, const QString& destinazione,
                     const QString& connect = QString(), const Avanzamento& avanzamento = {});

// Checks a closed archive: its structure (pages, page lists, records,
// constraints) and that every index holds exactly its table's rows. When
// only indexes disagree with their rows they are rebuilt in place and the
// check runs again. When pages are damaged (an index's, the list of free
// pages) or the rebuild does not mend, the archive is made anew from its
// tables alone (every row read from its table's own pages, the indexes built
// from them, the counters kept, the new file checked, coded with the same
// key) beside it and renamed into its place. Before anything is written,
// every table's rows are compared with the rowids its indexes hold: rows the
// indexes list and the table no longer gives are asked about (conferma)
// before the new file replaces the archive, which is then kept beside it
// under a name of its own; never written in place then. Without conferma,
// or when it says no, ArchivioIrreparabile (RighePerdute);
// ArchivioIrreparabile for damage nothing here mends, 3049 when nothing
// mends for a reason not known: the file is then as it was. The file is not
// written when it passes the first check. With schema the archive is opened
// as OpenDatabase opens it: a catalogue that holds anything else is refused
// (3170) and the file not written.
void RepairDatabase(const QString& nome, const QString& connect = QString(),
                    const Avanzamento& avanzamento = {}, const ConfermaPerdita& conferma = {},
                    const SchemaArchivi* schema = nullptr);

// RepairDatabase and then CompactDatabase into destinazione, on one opening
// of the archive: the check runs beside the copy, on handles and threads of
// its own, and the copy is kept only when the archive passed it (after the
// repair of its indexes, when it needed one: the copy is then made again;
// the copy made anew from the tables, when that repair cannot mend or rows
// would be lost). Lost rows are asked about as RepairDatabase does, and the
// damaged file is kept beside the archive when the copy takes its place.
// ArchivioIrreparabile or 3049 when the archive is damaged beyond that;
// destinazione is not written then. The archive itself is written only by a
// rebuild of its indexes in place.
// destinazione may be the archive itself: the copy, made beside it, takes
// its place (and its mode bits) while the archive is still held
// exclusively, so no other user of ours can be using the file it replaces.
// 3045 when someone else has the archive open. schema as for RepairDatabase.
void RiparaECompatta(const QString& nome, const QString& destinazione,
                     const QString& connect = QString(), const Avanzamento& avanzamento = {},
                     const ConfermaPerdita& conferma = {}, const SchemaArchivi* schema = nullptr);

// An archive whose catalogue holds, besides the program's own, only more
// tables, views, indexes or triggers of other names (ArchivioAltrui with
// Ricostruibile, as the opening raises it) made anew from the program's own
// alone: the engine reads the file on a defensive connection that trusts
// none of its definitions, the rows of the tables whose definitions are the
// program's are copied from their tables' own pages into a new file beside
// it with those definitions, their indexes, views and triggers made there
// and the counters kept; nothing else of the file is run or copied, nor the
// engine's statistics. The new file is checked whole and against schema,
// coded with the same code, and takes the archive's place; the original is
// kept beside it under a name of its own (the file's name and
// ".originale", then ".originale2", ...), which conferma is given before
// anything is written: false leaves the file as it is. True once the new
// file took the archive's place; false when conferma said no, or when
// schema admits the archive as it is (it is left alone). ArchivioAltrui
// when the catalogue holds anything else; ArchivioIrreparabile when the
// rows cannot be read, as RepairDatabase says: the file is then as it was.
bool RicostruisciDalleProprie(const QString& nome, const QString& connect,
                              const SchemaArchivi& schema,
                              const std::function<bool(const QString& conservato)>& conferma,
                              const Avanzamento& avanzamento = {});

// True when anyone else uses the archive: a connection of ours (in this
// process or another program of ours), shared or exclusive, or another
// program in the middle of a write. The probe is an open without access
// code, which also rolls back a journal left by a writer that died when it
// belongs to the file as it now is; a journal that cannot be rolled back so
// (another file's, or a coded archive's, which waits for an opening with
// the code) makes the archive count as in use, and so does a "-wal" file
// beside it (another program's pages, which the program never folds in). A
// missing file is not in use.
bool ArchivioInUso(const QString& nome);

// The archive whose change of access code left the private copy `nome` in
// `cartella` (a program killed before the copy took the archive's place,
// which therefore still has its old code); empty when the file is no such
// copy.
QString ArchivioDelCodiceNonCambiato(const QString& cartella, const QString& nome);

class DescrittoreFile;

// While it lives, the archive's whole file stands still in one consistent
// state, to be copied byte for byte (as the bytes are: no access code is
// needed). The engine's shared lock, the one every reader holds, is taken on
// the file and kept: no write is committed meanwhile (another user's save
// waits for it as for any reader) and a write in progress is not in the
// file yet. Taking it waits for a commit in progress as a statement waits
// (AttesaBlocchi); a journal left by a writer that died is rolled back
// first. 3045 when another user of ours holds the archive exclusively or
// when no consistent state came within the wait; 3429 when such a journal
// cannot be rolled back without the archive's opening (its code, or the
// user's word on a journal that may not be its own). Keep it only for the
// copy. With atteso, the file held must be that one: 3025
// (err::ArchivioSpostato) when the path names another, or none.
class LetturaCoerente {
public:
    explicit LetturaCoerente(const QString& archivio, const FileArchivio& atteso = {});
    ~LetturaCoerente();
    LetturaCoerente(const LetturaCoerente&) = delete;
    LetturaCoerente& operator=(const LetturaCoerente&) = delete;
    // 0 when the file is held, else the errno of its opening (nothing held).
    int ErroreFile() const { return errore_; }
    // The file to read (with pread: its offset may be shared) and its size.
    int fd() const;
    qint64 Dimensione() const { return dimensione_; }

private:
    std::unique_ptr<DescrittoreFile> d_;
    int errore_ = 0;
    qint64 dimensione_ = 0;
};

// The access code inside a connect text (";pwd=..." or "").
QString CodiceDaConnect(const QString& connect);

// Another user's lock: a statement that needs a lock another connection
// holds (a write in progress, a commit) waits for it, up to AttesaBlocchi()
// milliseconds, 5 seconds unless set, and only then fails, with 3218 (3045
// when opening). The setting returns the previous one; 0 or less restores
// 5 seconds. segnale, when given, is called on the main thread once a wait
// has lasted a moment: the program shows the hourglass meanwhile.
int AttesaBlocchi();
int ImpostaAttesaBlocchi(int millisecondi);
void SegnaleAttesa(std::function<void()> segnale);

// Write transactions open in the process, on any database: begun and not yet
// committed, rolled back or closed.
int ScrittureAperte();
// Runs azione once no write transaction is open: at once when none is, else
// right after the outermost one ends, in the order queued. What only reports
// to the user waits here, so that no box is up while a write holds an
// archive's lock. An exception of an action run at once reaches the caller;
// one of an action run after a write is dropped, for the write has ended.
void DopoLeScritture(std::function<void()> azione);

class TableDef {
public:
    TableDef() = default;
    explicit TableDef(const QString& nome) : Name(nome) {}
    QString Name;
    QVector<FieldInfo> Fields;
    FieldInfo CreateField(const QString& nome, int tipo, int dimensione = 0) const {
        FieldInfo f;
        f.Name = nome;
        f.Type = tipo;
        f.Size = dimensione;
        return f;
    }
    void AppendField(const FieldInfo& f) { Fields.push_back(f); }
};

class QueryDef {
public:
    QString Name;
    QString SQL;
    bool Azione = false;  // an action query, run by Execute
};

// Rolls back unless committed: one logical change, one transaction.
// Relations not enforced while it lives (see Database::ControlloRelazioni).
class SenzaRelazioni {
public:
    explicit SenzaRelazioni(Database& db) : db_(db) { db_.ControlloRelazioni(false); }
    ~SenzaRelazioni() {
        try {
            db_.ControlloRelazioni(true);
        } catch (...) {
            // No throw from a destructor: it fails only on a closed archive,
            // or inside a write whose own failure is the one being told.
        }
    }
    SenzaRelazioni(const SenzaRelazioni&) = delete;
    SenzaRelazioni& operator=(const SenzaRelazioni&) = delete;

private:
    Database& db_;
};

class Transazione {
public:
    explicit Transazione(Database& db) : db_(db) { db_.BeginTrans(); }
    ~Transazione() {
        if (!fatto_) {
            try {
                db_.Rollback();
            } catch (...) {
                // No throw from a destructor, which most often runs for an
                // error: that error is the one told.
            }
        }
    }
    void Commit() {
        db_.CommitTrans();
        fatto_ = true;
    }
    Transazione(const Transazione&) = delete;
    Transazione& operator=(const Transazione&) = delete;

private:
    Database& db_;
    bool fatto_ = false;
};

}  // namespace jet
