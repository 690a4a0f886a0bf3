// Numbered errors of the database layer, with their Italian descriptions, and
// the translation of SQLite's result codes into them.

#include <QHash>

#include "platform/ErroriSistema.h"
#include "platform/jet/interno.h"

namespace jet {

QString DescrizioneErrore(long n) {
    static const QHash<long, QString> testi = {
        {3000, "Errore riservato del motore di database."},
        {3019, "Operazione non valida senza un indice corrente."},
        {3020, "Update o CancelUpdate senza AddNew o Edit."},
        {3021, "Nessun record corrente."},
        {3022,
         "Impossibile apportare le modifiche richieste alla tabella perché creerebbero "
         "valori duplicati nell'indice, nella chiave primaria o nella relazione."},
        {3024, "Impossibile trovare il file."},
        {3025, "Il file dell'archivio è stato spostato, rinominato o eliminato."},
        {3026, "Spazio su disco insufficiente."},
        {3027, "Impossibile aggiornare. Database o oggetto di sola lettura."},
        {3031, "Password non valida."},
        {3034,
         "Tentativo di eseguire il commit o il rollback di una transazione senza averla "
         "avviata."},
        {3043, "Errore di lettura o scrittura sul disco."},
        {3044, "Percorso non valido."},
        {3045, "Impossibile utilizzare il file: già in uso."},
        {3049, "Impossibile aprire il database: potrebbe essere danneggiato."},
        {3050, "Impossibile bloccare il file: il supporto è di sola lettura."},
        {3051, "Impossibile aprire il file: accesso negato o file di sola lettura."},
        {3055, "Nome di file non valido."},
        {3061, "Parametri insufficienti: nome di campo sconosciuto."},
        {3065, "Impossibile eseguire una query di selezione."},
        {3075, "Errore di sintassi nell'espressione della query."},
        {3078, "Impossibile trovare la tabella o la query di input."},
        {3085, "Funzione non definita nell'espressione."},
        {3170,
         "Impossibile aprire l'archivio: contiene definizioni o è in una forma che il programma "
         "non crea."},
        {3163,
         "Il campo è troppo piccolo per accettare la quantità di dati che si è tentato "
         "di aggiungere."},
        {3167, "Il record è stato eliminato."},
        {3200,
         "Impossibile eliminare o modificare il record perché la tabella contiene record "
         "correlati."},
        {3201,
         "Impossibile aggiungere o modificare il record: è necessario un record correlato "
         "nella tabella collegata."},
        {3204, "Il database esiste già."},
        {3218, "Impossibile aggiornare: il record è bloccato."},
        {3251, "Operazione non supportata per questo tipo di oggetto."},
        {3265, "Elemento non trovato nell'insieme."},
        {3314, "Il campo non può contenere un valore Null."},
        {3317, "Uno o più valori non sono consentiti dalla regola di convalida."},
        {3343, "Formato di database non riconosciuto."},
        {3349, "Overflow del campo numerico."},
        {3420, "Oggetto non valido o non più impostato."},
        {3421, "Errore di conversione del tipo di dati."},
        {3426,
         "Accanto all'archivio c'era il giornale di una scrittura che non gli appartiene: è stato "
         "messo da parte."},
        {3427,
         "Accanto all'archivio c'è il giornale di una scrittura interrotta di cui non si può "
         "stabilire se gli appartenga."},
        {3428, "Al posto del giornale dell'archivio c'è qualcosa che non è un file."},
        {3429,
         "L'archivio è rimasto con una scrittura interrotta, che solo la sua apertura può "
         "completare."},
        {3464, "Tipo di dati non corrispondente nell'espressione."},
        {3621, "Impossibile cambiare la password di un database aperto in modalità condivisa."},
        {3800, "Il nome non corrisponde a un indice di questa tabella."},
        {7, "Memoria esaurita."},
    };
    return testi.value(n, QStringLiteral("Errore del motore di database."));
}

namespace {

// The error's description with what it names in brackets.
QString DescrizioneCon(long numero, const QString& nome) {
    return DescrizioneErrore(numero) + QStringLiteral(" (") + nome + QLatin1Char(')');
}

}  // namespace

void Solleva(long numero, const QString& dettaglio) {
    throw Errore(numero,
                 dettaglio.isEmpty() ? DescrizioneErrore(numero) : DescrizioneCon(numero, dettaglio));
}

void SollevaGuasto(GuastoSistema guasto, const QString& percorso, const QString& dettaglio) {
    long numero = err::ErroreDisco;
    switch (guasto) {
        case GuastoSistema::DiscoPieno:
            numero = err::DiscoPieno;
            break;
        case GuastoSistema::CartellaNonScrivibile:
        case GuastoSistema::FileNonScrivibile:
            numero = err::AccessoNegato;
            break;
        case GuastoSistema::CartellaMancante:
            numero = err::CartellaNonTrovata;
            break;
        case GuastoSistema::FileMancante:
            numero = err::FileNonTrovato;
            break;
        case GuastoSistema::FileInUso:
            numero = err::FileBloccato;
            break;
        case GuastoSistema::LetturaFallita:
        case GuastoSistema::ScritturaFallita:
            break;
        case GuastoSistema::Nessuno:
            Solleva(numero, dettaglio);
    }
    throw Errore(numero, DescrizioneErrore(numero), guasto, percorso);
}

ArchivioAltrui::ArchivioAltrui(Forma come, const QString& percorso, QVector<VoceEstranea> voci,
                               bool ricostruibile)
    : Errore(err::ArchivioEstraneo,
             DescrizioneCon(err::ArchivioEstraneo, percorso),
             GuastoSistema::Nessuno, percorso),
      Come(come),
      Voci(std::move(voci)),
      Ricostruibile(ricostruibile) {}

GiornaleIncerto::GiornaleIncerto(const QString& percorso, const QString& giornale)
    : Errore(err::GiornaleIncerto,
             DescrizioneCon(err::GiornaleIncerto, giornale),
             GuastoSistema::Nessuno, percorso),
      Giornale(giornale) {}

GiornaleNonFile::GiornaleNonFile(const QString& percorso, const QString& giornale,
                                 const QString& cosa)
    : Errore(err::GiornaleNonFile,
             DescrizioneCon(err::GiornaleNonFile, giornale),
             GuastoSistema::Nessuno, percorso),
      Giornale(giornale),
      Cosa(cosa) {}

GiornaleAccantonato::GiornaleAccantonato(const QString& percorso, const QString& giornale,
                                         const QString& accantonato)
    : Errore(err::GiornaleEstraneo,
             DescrizioneCon(err::GiornaleEstraneo, accantonato),
             GuastoSistema::Nessuno, percorso),
      Giornale(giornale),
      Accantonato(accantonato) {}

void Connessione::errore(int rc, Operazione op, const QString& dettaglio) {
    try {
        traduci(rc, op, dettaglio);
    } catch (const Errore& e) {
        seguiMotore(e);
        throw;
    }
}

namespace {

bool GuastoDelDispositivo(GuastoSistema g) {
    return g == GuastoSistema::LetturaFallita || g == GuastoSistema::ScritturaFallita;
}

// What the device failed to do, for the program's operation: a read of its
// is a failed read whatever the engine's code (after a write the device
// failed, the engine refuses every later read with that write's code);
// anything else (a write, a commit) what the engine's code tells, the
// failure it met first (not the read a rollback could not make after it).
GuastoSistema FallitoSulDispositivo(Operazione op, GuastoSistema motore) {
    return op == Operazione::Lettura ? GuastoSistema::LetturaFallita : motore;
}

}  // namespace

void Connessione::traduci(int rc, Operazione op, const QString& dettaglio) const {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    const int base = rc & 0xff;
    // What the layer's VFS saw: a read the disk failed, whatever the engine
    // made of it (it gives the system's EIO on a read as damage).
    const bool letturaVista = EsitoDelFile(db).letturaFallita;
    // A failure of the disk or of the archive's folder is told in words that
    // name the archive or its folder (platform/ErroriSistema.h).
    QString nominato;
    const GuastoSistema guasto =
        GuastoMotore(rc, db ? sqlite3_system_errno(db) : 0, percorso, &nominato);
    if (GuastoDelDispositivo(guasto))
        SollevaGuasto(FallitoSulDispositivo(op, guasto), nominato, msg);
    if (letturaVista) SollevaGuasto(GuastoSistema::LetturaFallita, percorso, msg);
    if (guasto != GuastoSistema::Nessuno) SollevaGuasto(guasto, nominato, msg);
    switch (rc) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            Solleva(err::Duplicato, dettaglio);
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            Solleva(op == Operazione::Eliminazione ? err::InUsoEliminazione : err::InUsoRiferimento,
                    dettaglio);
        case SQLITE_CONSTRAINT_CHECK:
            if (msg.contains(QLatin1String("len_")))
                Solleva(err::CampoTroppoPiccolo, msg.section(':', 1).trimmed().mid(4));
            if (msg.contains(QLatin1String("rng_")))
                Solleva(err::Overflow, msg.section(':', 1).trimmed().mid(4));
            Solleva(err::RegolaDiConvalida, msg);
        case SQLITE_CONSTRAINT_NOTNULL:
            Solleva(err::ValoreObbligatorio, msg);
        default:
            break;
    }
    switch (base) {
        case SQLITE_CONSTRAINT:
            // A foreign key failing at the end of a statement reports the base code.
            if (msg.contains(QLatin1String("FOREIGN KEY")))
                Solleva(
                    op == Operazione::Eliminazione ? err::InUsoEliminazione : err::InUsoRiferimento,
                    dettaglio);
            if (msg.contains(QLatin1String("UNIQUE"))) Solleva(err::Duplicato, dettaglio);
            Solleva(err::RegolaDiConvalida, msg);
        case SQLITE_READONLY:
            // The engine refuses to write a file moved under the connection;
            // a file once writable whose path now names nothing, or another
            // file, was moved or deleted as well.
            if (rc == SQLITE_READONLY_DBMOVED ||
                (!solaLettura && !FileNelPercorso(blocco, percorso)))
                Solleva(err::ArchivioSpostato);
            Solleva(err::SolaLettura);
        case SQLITE_BUSY:
            // Another connection's lock, after the wait.
            Solleva(err::BloccatoInScrittura);
        case SQLITE_LOCKED:
            // A table of this same connection in use (no other user's lock):
            // a fault of the program, not a refusal to tell the user about.
            Solleva(err::ErroreRiservato, msg);
        case SQLITE_FULL:
            Solleva(err::DiscoPieno);
        case SQLITE_CORRUPT:
            Solleva(err::Danneggiato);
        case SQLITE_NOTADB:
            Solleva(err::NonUnDatabase);
        case SQLITE_IOERR:
            Solleva(err::ErroreDisco);
        case SQLITE_CANTOPEN:
            Solleva(err::FileNonTrovato);
        case SQLITE_NOMEM:
            Solleva(err::MemoriaEsaurita);
        case SQLITE_MISMATCH:
            Solleva(err::TipiDiversi);
        case SQLITE_TOOBIG:
            Solleva(err::CampoTroppoPiccolo);
        case SQLITE_PERM:
        case SQLITE_AUTH:
            Solleva(err::AccessoNegato);
        case SQLITE_ERROR:
            if (msg.startsWith(QLatin1String("no such table")) ||
                msg.startsWith(QLatin1String("no such view")))
                Solleva(err::TabellaSconosciuta, msg.section(':', 1).trimmed());
            if (msg.startsWith(QLatin1String("no such column")))
                Solleva(err::ColonnaSconosciuta, msg.section(':', 1).trimmed());
            if (msg.startsWith(QLatin1String("no such function")) ||
                msg.startsWith(QLatin1String("wrong number of arguments")))
                Solleva(err::FunzioneSconosciuta, msg);
            Solleva(err::SintassiSql, msg);
        default:
            Solleva(err::ErroreRiservato, msg);
    }
}

}  // namespace jet
