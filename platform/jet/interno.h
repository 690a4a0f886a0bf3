#pragma once
// Inside the database layer: the connection, prepared statements, table
// descriptions and the recordset implementations' common base.

#include <sqlite3.h>

#include <QCollator>
#include <QHash>
#include <QList>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/jet/blocchi.h"
#include "platform/jet/jet.h"
#include "platform/jet/motore.h"

class ScritturaAnticipata;  // platform/FileSostitutivo.h

namespace jet {

// What a failing statement was doing, to tell the foreign-key errors apart.
enum class Operazione { Lettura, Inserimento, Modifica, Eliminazione, Altro };

// Column of a table or of a result: its field description and where it
// comes from.
struct Colonna {
    FieldInfo info;
    QString tabellaOrigine;  // table the value comes from, "" for expressions
    QString colonnaOrigine;
    bool chiave = false;  // the origin is its table's Counter (rowid alias)
};

struct InfoIndice {
    QString nomeSqlite;
    QStringList nomi;  // names it answers to ("00i", "1u")
    QStringList colonne;
    bool unico = false;
};

struct InfoTabella {
    QString nome;  // as stored
    QVector<Colonna> colonne;
    int colonnaChiave = -1;  // the Counter (rowid alias), -1 when none
    QVector<InfoIndice> indici;
    bool autoincremento = false;
};

// Field description from a declared type ("TEXT(30)", "SMALLINT", ...).
FieldInfo InfoDaTipoDichiarato(const QString& nome, const char* tipo);

// A prepared statement; resets itself when released.
class Istruzione {
public:
    Istruzione() = default;
    Istruzione(class Connessione* c, sqlite3_stmt* s, bool daCache)
        : c_(c), s_(s), cache_(daCache) {}
    Istruzione(Istruzione&& o) noexcept { *this = std::move(o); }
    Istruzione& operator=(Istruzione&& o) noexcept;
    ~Istruzione() { rilascia(); }

    sqlite3_stmt* get() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }
    void lega(const QVariantList& valori, int primo = 1);
    void lega(int posizione, const QVariant& valore);
    // Steps; true on a row, false when done; throws the mapped error.
    bool passo(Operazione op = Operazione::Lettura);
    void azzera();
    void rilascia();
    int colonne() const { return sqlite3_column_count(s_); }
    QVariant valore(int i) const;  // by storage class, no field type applied

private:
    bool passoMotore(Operazione op, bool primo);
    class Connessione* c_ = nullptr;
    sqlite3_stmt* s_ = nullptr;
    bool cache_ = false;
};

class RecordsetImpl;

// The process's count of open writes (ScrittureAperte): a connection's
// outermost transaction begun, and ended by commit, rollback or close (one
// the engine ended by itself stays open until its callers have rolled back:
// nothing waiting for it runs from inside the failing call).
void ScritturaIniziata();
void ScritturaFinita();

class Connessione : public std::enable_shared_from_this<Connessione> {
public:
    ~Connessione();

    sqlite3* db = nullptr;
    QString percorso;
    bool esclusivo = false;
    bool solaLettura = false;
    bool cifrato = false;
    QByteArray
        codice;  // a writer's, kept only in memory, for re-opening (a change of code, a repair)
    BloccoPtr blocco;         // our advisory lock on the file
    quint64 generazione = 1;  // moves at every write: cached rows go stale
    int livelloTransazione = 0;
    // Levels of the callers' transactions that the engine ended by itself
    // (a full disk, an I/O error, a commit that failed): a caller's Rollback
    // closes its level as done, its CommitTrans raises causaPersa, the
    // failure that ended them, and so does any write until every one is
    // closed: nothing of that transaction may go on in pieces.
    int livelliPersi = 0;
    Errore causaPersa{0, QString()};
    QList<RecordsetImpl*> recordset;
    QCollator collatore;

    bool aperta() const { return db != nullptr; }
    void verifica() const;  // 3420 when closed
    // 3025 when the path no longer names the file opened: another program
    // moved, renamed or deleted it. Asked before a write begins, since an
    // exclusive connection keeps its journal open and the engine then
    // writes into the file wherever it went, gone or not.
    void verificaPercorso() const;

    // Prepares SQL text (translated from the Jet forms); cached ones are
    // reused when free.
    Istruzione prepara(const QString& sql, bool cache = true);
    Istruzione preparaTradotto(const QByteArray& sql, bool cache);
    void esegui(const QString& sql, const QVariantList& valori = {},
                Operazione op = Operazione::Altro);
    // Raises the numbered error of a failed call of the engine, once the
    // transaction level follows the engine's own state (seguiMotore).
    [[noreturn]] void errore(int rc, Operazione op, const QString& dettaglio = QString());
    // After a failure: when the engine has no transaction any more (it rolls
    // back by itself on a full disk, an I/O error, a failed commit), the
    // levels still open become livelliPersi, with causa, and what they held
    // is read again.
    void seguiMotore(const Errore& causa);
    // 'causaPersa' while a lost transaction is still open (see livelliPersi).
    void verificaNonPersa() const;
    void scritto() { ++generazione; }
    // A write transaction of the engine's begun (BEGIN IMMEDIATE), its file's
    // first page given a new mark first thing: its journal then holds that
    // page as the transaction found it, and no two states of the archive
    // written by us share their first page, whatever the engine does with
    // its change counter (an exclusive connection moves it once only).
    // That is what ties a journal to the state it began from (giornale.h).
    // A failure leaves no transaction begun. A caller's transaction
    // (subito false) is marked by its first write (marca), so a failure
    // while writing is that write's, as it would be without the mark.
    void iniziaScrittura(bool subito = true);
    void marca();
    bool marcaDovuta = false;

    const InfoTabella* tabella(const QString& nome);  // nullptr when absent
    void schemaCambiato();
    QString nomeTabellaReale(const QString& nome);  // "" when absent

    // Finalizes every statement (recordsets rebuild theirs on next use).
    void liberaIstruzioni();
    void chiudi();

    // A connection that shares its file with other programs holds no
    // statement while the program waits for the user: whenever the event
    // loop goes idle, its recordsets give theirs back (they keep their
    // position), so no read lock stays. The first use afterwards asks the
    // file whether someone else wrote meanwhile, and then every cached row
    // goes stale.
    void condividi();  // from the opening on, for a file opened shared
    void pausa();
    void riprendi();
    // A shared connection outside any transaction of ours gives its
    // recordsets' statements back (they keep their position), and with
    // them the read lock a statement left standing holds; false when it
    // cannot (exclusive, or inside a transaction, which keeps its locks).
    bool cediLetture();

    // Statements kept prepared, by text.
    struct InCache {
        sqlite3_stmt* s = nullptr;
        bool inUso = false;
    };
    std::unordered_map<std::string, InCache> cache;
    void restituisci(sqlite3_stmt* s);

private:
    QHash<QString, std::shared_ptr<InfoTabella>> tabelle_;  // key: lower-case name
    bool condivisa_ = false;
    bool inPausa_ = false;
    qint64 versioneDati_ = -1;  // the file's data version as last seen
    qint64 versioneDati();
    [[noreturn]] void traduci(int rc, Operazione op, const QString& dettaglio) const;
};

// The wait for other users' locks on every handle (AttesaBlocchi).
void ImpostaAttesa(sqlite3* db);
// The waits begun on this thread so far: a statement refused without one
// was refused at once.
quint64 AtteseIniziate();
// The same wait for a lock the layer takes itself: called with 0, 1, 2, ...
// after each refusal, it sleeps a little and returns true, until the wait
// has lasted AttesaBlocchi().
bool AttendiBlocco(int volte);

// A journal whose header is still there beside the archive: a writer left
// it half-written, unless that writer is still at work.
bool JournalDaRipristinare(const QString& percorso);
// A journal file that holds nothing to roll back: empty, or its header
// cleared (as an exclusive connection leaves it after each commit).
bool GiornaleVuoto(const QString& giornale);
// Opens the archive without access code, which rolls back such a journal
// when its writer is gone and it belongs to the file (a coded archive's
// waits for a handle with the code).
// What the layer's VFS made of the journal: refused (giornale not empty),
// and why.
EsitoVfs RipristinaJournal(const QString& percorso);
// The same on a handle of its own with the code, for an opening: the
// journal replayed when it belongs to the file as it now is; when it is
// another file's, set aside beside it and GiornaleAccantonato raised
// (nome, the name the caller gave, is the archive named); 3031 when it
// waits for a code and the one given does not read the file; 3043 for a
// read the disk failed; for one whose belonging cannot be told,
// GiornaleIncerto, unless incerto says what to do with it (replay it, or
// set it aside: its new name is returned). Other failures are left to the
// opening that follows, which meets them again.
QString RipristinaGiornale(const QString& percorso, const QByteArray& codice, const QString& nome,
                           TrattaIncerto incerto = TrattaIncerto::Rifiuta);
// GiornaleNonFile when under the name of the archive's journal lies what is
// no file (a folder, a link: the engine would write through it).
void VerificaGiornaleFile(const QString& percorso, const QString& nome);
// A cleared journal beside the archive removed, when the lock blocco is
// the archive's only user of ours and no write of anyone is in progress.
void TogliGiornaleVuoto(const QString& percorso, const BloccoPtr& blocco);
// Whether a "-wal" file lies beside the archive (a file in the engine's
// write-ahead mode, whose pages the engine would fold into the archive); an
// empty one holds none and does not count (WalVuoto).
bool WalAccanto(const QString& percorso);

// The code's bytes wiped where they lie (whoever shares them), and emptied.
void CancellaCodice(QByteArray& codice);
// A header (the first 100 bytes, in clear) in a form the program never uses
// (codes no engine gives): the write-ahead mode, UTF-16 texts; SQLITE_NOTADB
// for a page size no file can have; SQLITE_OK otherwise, and for bytes that
// are no header at all (the engine tells those).
constexpr int kIntestazioneWal = 0x7a6f0100;
constexpr int kIntestazioneUtf16 = 0x7a6f0200;
int FormaIntestazione(const unsigned char* intestazione);
// ApriMotore, the code given (ImpostaCodice) and, for a file not new, its
// header read as the engine will read it (FormaIntestazione), before any
// statement. *db is to be closed whatever the result.
int ApriMotoreArchivio(sqlite3** db, const QByteArray& file, int flag, const QByteArray& codice,
                       bool crea);

struct EsameCatalogo;
// Opens a handle on the file and checks that it reads with the code; fills
// c (db, percorso, solaLettura, cifrato, and for a writer codice). The
// engine's result code, or FormaIntestazione's; with schema,
// kCatalogoEstraneo for a catalogue it does not admit (esame says what it
// holds). With tralascia, catalogue entries the engine cannot parse are
// passed over instead of failing every statement (the connection is
// defensive: the pragma that allows it allows no write to the catalogue).
int ApriHandle(Connessione& c, const QString& percorso, bool solaLettura, const QByteArray& codice,
               bool crea, const SchemaArchivi* schema = nullptr, EsameCatalogo* esame = nullptr,
               bool tralascia = false);
// The result of an opening whose catalogue holds a definition of no archive
// of ours (a code the engine itself never returns).
constexpr int kCatalogoEstraneo = SQLITE_FORMAT;
// The catalogue of c's file, on a handle just opened and keyed whose schema
// the engine has not parsed: read from its pages through the handle's file
// (under the engine's shared lock, a journal left behind rolled back
// first), or, when those pages do not read in clear (a coded file under an
// engine that decrypts above its files), through the engine. SQLITE_OK when
// schema admits it, kCatalogoEstraneo when not, else the engine's code
// (SQLITE_CORRUPT for pages that cannot be read, SQLITE_NOTADB for a wrong
// code). With esame, what a catalogue not admitted holds (see EsameCatalogo).
struct EsameCatalogo {
    QVector<VoceEstranea> estranee;
    // Only rows of names the program never uses, in a catalogue of the
    // form and size of an archive's: the archive can be made anew from the
    // program's own (RicostruisciDalleProprie).
    bool ricostruibile = false;
};
int VerificaCatalogo(Connessione& c, const SchemaArchivi& schema, EsameCatalogo* esame = nullptr);
// The pragmas, functions and collation of every connection, on an open handle.
void PreparaConnessione(Connessione& c);
void RegistraFunzioni(Connessione& c);
// An exclusive connection takes the engine's lock on the file now and keeps
// it until it closes; false when someone else holds the file. With
// altriLettori it keeps the read lock alone: nobody else can write the file,
// but other handles (this process's too) may read it meanwhile; its own
// first write then takes the whole lock.
bool TieniEsclusivo(Connessione& c, bool altriLettori = false);
// The opening of OpenDatabase, with the numbered errors of each failure.
// tralascia as for ApriHandle.
std::shared_ptr<Connessione> ApriArchivio(const QString& nome, bool esclusivo, bool solaLettura,
                                          const QString& connect, bool altriLettori = false,
                                          const SchemaArchivi* schema = nullptr,
                                          bool tralascia = false);

// A new file attached to c under the schema name, keyed with codice ("" =
// none), to copy into: made here with O_EXCL and O_NOFOLLOW, mode 0600 (3051
// when anything stands under its name), it has no journal and no sync of its
// own, and the relations are not enforced while it is attached. Removed when
// it goes, unless concluded.
class CopiaAttaccata {
public:
    CopiaAttaccata(Connessione& c, const QString& file, const QByteArray& codice,
                   const char* schema);
    ~CopiaAttaccata();
    CopiaAttaccata(const CopiaAttaccata&) = delete;
    CopiaAttaccata& operator=(const CopiaAttaccata&) = delete;
    // Detached, synced and closed (both checked: a failure raises the
    // archive's write error and the copy goes): the copy is complete and
    // stays.
    void Concludi();
    // The copy's size against the pages in use of the source, 0 to about 1.
    double Fatto() const;

private:
    void Stacca();
    Connessione& c_;
    std::unique_ptr<ScritturaAnticipata> anticipata_;
    QString file_;
    QString schema_;
    double atteso_ = 0;
    int fd_ = -1;
    bool staccata_ = false;
    bool conclusa_ = false;
};

// A copy of the open database c written into file, keyed with codice (""
// = none): of a plain archive into a plain file by the engine's own
// compacting copy, else through CopiaArchivio; counters keep their values.
// Synced before it returns; removed on failure.
void Esporta(Connessione& c, const QString& file, const QByteArray& codice,
             const Avanzamento& avanzamento = {});
// The archive of c copied into the empty file attached as schema: its
// tables, their indexes, rows and index entries as they are (compacted),
// the counters, views and triggers, and the user version. One transaction;
// the engine's result code of the statement that failed.
int CopiaArchivio(Connessione& c, const char* schema);
// A new file made from the tables of c's archive alone, keyed with codice:
// each table's rows read from its own pages (never through an index) in
// rowid order into the archive's own table definitions, then the indexes,
// views and triggers made there, the AUTOINCREMENT counters kept, and the
// new file checked whole. The repair of damaged indexes or free-page lists,
// which REINDEX cannot mend. On failure the file is removed:
// ArchivioIrreparabile naming the tables whose rows could not all be read
// (their own pages are damaged, Tabelle) or whose rows repeat what a unique
// index of theirs forbids (Duplicati), or 3049. (Virtual tables do not occur
// in archives.) The catalogue's rows named in tralasciate (their kind, a
// line break and their name) are left out: nothing of them is read or made.
void RicostruisciDaTabelle(Connessione& c, const QString& file, const QByteArray& codice,
                           const Avanzamento& avanzamento = {},
                           const QSet<QString>& tralasciate = {});
// The whole check of a repair: the structure of every page and list, and
// every index holding exactly its table's rows.
bool ArchivioIntegro(Connessione& c);

// An index whose entries are plain columns of every row: its name, its key
// columns in order, the same with their collation and direction (for an
// ORDER BY that reads the index alone) and whether it is unique.
struct IndiceSemplice {
    QString nome;
    QStringList colonne;
    QStringList ordine;
    bool unico = false;
};
QVector<IndiceSemplice> IndiciSempliciDi(Connessione& c, const QString& tabella);
// The statement that reads an index alone: its key columns, then the rowid.
QString LetturaIndice(const QString& tabella, const IndiceSemplice& ix);
// The archive's own tables (not the engine's), in the order they were made.
QStringList TabelleDi(Connessione& c);

// The check that every index of the archive's tables holds exactly its
// table's rows (verificaindici.cpp), in pieces that several handles on the
// same file, each on a thread of its own, take one at a time: each index's
// scan, and each table's rows in ranges of rowids.
class ControlloIndici {
public:
    ControlloIndici();
    ~ControlloIndici();
    ControlloIndici(const ControlloIndici&) = delete;
    ControlloIndici& operator=(const ControlloIndici&) = delete;

    // Runs pieces on c, a handle on the file, until none is left or the
    // check has failed; the first handle at work plans them. A read that
    // fails is kept for Conformi and stops the other handles.
    void Lavora(Connessione& c);
    // The others stop at their next row: a handle could not be had.
    void Interrompi();
    // Once every handle's Lavora has returned: whether every index held
    // exactly its table's rows (false when interrupted); a read that failed
    // is thrown again.
    bool Conformi() const;

private:
    struct Tabella;
    struct Pezzo;
    void Pianifica(Connessione& c);
    void Esegui(Connessione& c, Pezzo& p);
    void Fallisci(std::exception_ptr e);

    std::vector<Tabella> tabelle_;
    std::vector<Pezzo> pezzi_;
    std::once_flag pianificato_;
    std::atomic<size_t> prossimo_{0};
    std::atomic<bool> fallito_{false};
    std::mutex m_;
    std::exception_ptr errore_;
};
// The same check on one handle.
bool IndiciConformi(Connessione& c);

// The rows of c's tables that the indexes still list and the tables' own
// pages no longer give, table by table in the order of the catalogue. A
// table whose own pages cannot be read is left out (the copy from the
// tables names it); an index that cannot be read whole tells what it could.
QVector<RighePerdute> RighePerduteDi(Connessione& c);
// A free name for the damaged file kept beside the archive when its repaired
// copy takes its place: its file name followed by ".danneggiato" (then
// ".danneggiato2", ...), which ends otherwise than any archive; or by
// another suffix.
QString NomeConservato(const QString& percorso,
                       const QString& suffisso = QStringLiteral(".danneggiato"));
// The archive's file kept under conservato (a second name of the same file,
// or the file moved there), before its copy is renamed over the path; 3051
// when it cannot be.
void ConservaDanneggiato(const QString& percorso, const QString& conservato);
// Why the engine cannot open this archive for its repair, when that can be
// told: ArchivioIrreparabile (Troncato, DimensionePagine, Catalogo). Returns
// when the cause is none of these. Reads the file only.
void NominaDanno(const QString& percorso, const QString& connect);

// The Italian description of a numbered error.
QString DescrizioneErrore(long numero);

// A free hidden name beside the file that nobody can guess (".<name>.", the
// use when one is given and ".", "zoqtmp" and 64 random bits in 16 hex
// digits), a private file's of the program (platform/FileSostitutivo.h);
// CopiaAttaccata makes the file under it.
QString FileTemporaneoAccanto(const QString& percorso, const QString& uso = QString());
// 3204 when the file exists, 3044 when its folder does not.
void VerificaNuovoFile(const QString& destinazione);
// Moves the finished copy temp to destinazione, which keeps its mode bits
// when it was a file of the user's own (else 0600), and syncs the folder
// (platform/FileSostitutivo.h);
// the failure in words, naming destinazione or its folder (temp removed),
// when it cannot.
void SostituisciConCopia(const QString& temp, const QString& destinazione);

// SQL text with the Jet forms (#mm/dd/yyyy#, True, False) turned into SQLite's.
QByteArray TraduciSql(const QString& sql);
// Is it a plain identifier (a saved query's name)?
bool SoloNome(const QString& sql);
// The statement's first keyword, upper-case.
QString PrimaParola(const QString& sql);
// Position of a top-level ORDER BY, -1 when none; whether it has a top-level
// LIMIT, GROUP BY, DISTINCT, UNION or JOIN.
int PosizioneOrderBy(const QString& sql);
// The statement without the ORDER BY that ends it, for counting its rows; the
// statement itself when that clause holds a LIMIT or a parameter.
QString SenzaOrderBy(const QString& sql);
bool HaParola(const QString& sql, const char* parola);

// Value of a column as the field type says (dates, Yes/No, numbers).
QVariant ValoreColonna(sqlite3_stmt* s, int i, int tipoCampo);
// A value made fit for a field of the given type (3421 when it can't be).
QVariant ConvertiPerCampo(const QVariant& v, const FieldInfo& f);
// Binds a value; a text without its NUL characters.
void LegaValore(sqlite3_stmt* s, int posizione, const QVariant& v);
// The text without its NUL characters.
QString SenzaNul(QString testo);
// 3163 when a text is longer than its Text field (characters counted).
void VerificaDimensione(const QVariant& v, const FieldInfo& f);

QString Citato(const QString& identificatore);  // [name]

// Common part of the three recordset kinds.
class RecordsetImpl {
public:
    RecordsetImpl(std::shared_ptr<Connessione> c, int tipo, const QString& nome);
    virtual ~RecordsetImpl();

    std::shared_ptr<Connessione> conn;
    int tipo;
    QString nome;
    QVector<Colonna> colonne;
    QVector<FieldInfo> campi;
    QHash<QString, int> perNome;  // lower-case name -> index
    bool chiuso = false;
    bool noMatch = false;
    int modo = dbEditNone;
    QVector<QVariant> buffer;
    QVector<bool> scritto;
    qint64 ultimoModificato = 0;

    // Fast name lookup for literals.
    struct Ricordo {
        const char* p = nullptr;
        QByteArray testo;
        int indice = -1;
    };
    Ricordo ricordi[32];
    int prossimoRicordo = 0;
    int indiceDaLetterale(const char* nome);
    int indiceCampo(const QString& nome) const;
    int indiceObbligatorio(const QString& nome) const;  // 3265 when absent

    void impostaColonne(QVector<Colonna> c);
    void verificaAperto() const;

    // Reading.
    QVariant leggi(int i);
    void scrivi(int i, const QVariant& v);

    // Navigation, by kind.
    virtual void primo() = 0;
    virtual void ultimo() = 0;
    virtual void successivo() = 0;
    virtual void precedente() = 0;
    virtual bool bof() const = 0;
    virtual bool eof() const = 0;
    virtual long conteggio() = 0;
    virtual bool rigaCorrente() const = 0;  // positioned on a row that exists
    virtual QVariant valore(int i) = 0;     // current row, field type applied
    // Current row, as the engine holds it; every one Altro by default.
    virtual void grezzi(const int* campi, int n, ValoreGrezzo* valori);
    virtual qint64 segnalibro() const = 0;
    virtual void vaiA(qint64 s) = 0;
    virtual void riesegui() = 0;
    virtual void trova(const QString& criterio, const QVariantList& valori, bool avanti,
                       bool daCapo);
    virtual void cercaIndice(const QString& confronto, const QVariantList& chiavi);
    virtual QString indice() const { return QString(); }
    virtual void impostaIndice(const QString&);
    virtual void liberaIstruzioni() {}

    // Writing: what the kind allows, and how.
    virtual bool aggiornabile() const { return false; }
    virtual bool campoScrivibile(int) const { return true; }
    virtual void inserisci();
    virtual void modifica();
    virtual void elimina();
    virtual QVariant valoreNuovoContatore() { return QVariant(); }

    void chiudi();

protected:
    // INSERT/UPDATE of the written buffer fields into a table; returns rowid.
    qint64 inserisciInTabella(const QString& tabella, const QVector<int>& campiBuffer,
                              const QVector<QString>& colonneTabella);
    void aggiornaInTabella(const QString& tabella, const QString& chiave, qint64 valoreChiave,
                           const QVector<int>& campiBuffer, const QVector<QString>& colonneTabella);
    void eliminaDaTabella(const QString& tabella, const QString& chiave, qint64 valoreChiave);
};

std::unique_ptr<RecordsetImpl> CreaTabella(std::shared_ptr<Connessione> c, const QString& nome);
std::unique_ptr<RecordsetImpl> CreaDynaset(std::shared_ptr<Connessione> c, const QString& sql,
                                           const QVariantList& valori);
std::unique_ptr<RecordsetImpl> CreaSnapshot(std::shared_ptr<Connessione> c, const QString& sql,
                                            const QVariantList& valori);

// While it lives, the engine tells avanzamento the share that misura()
// gives, every so many steps of the connection's statements; 0 when it
// starts, 1 when it goes. Nothing is thrown through the engine.
class ConAvanzamento {
public:
    ConAvanzamento(sqlite3* db, const Avanzamento& a, std::function<double()> misura);
    ~ConAvanzamento();
    ConAvanzamento(const ConAvanzamento&) = delete;
    ConAvanzamento& operator=(const ConAvanzamento&) = delete;

private:
    sqlite3* db_;
    const Avanzamento& a_;
    std::function<double()> misura_;
    void chiama(double fatto);
    static int richiamo(void* p);
};

// The first value of a pragma (0 when it gives none).
qint64 ValorePragma(Connessione& c, const char* pragma);

// The result columns of a prepared statement, with origins.
QVector<Colonna> ColonneRisultato(Connessione& c, sqlite3_stmt* s);

}  // namespace jet
