#pragma once
// The archive manager's module: its settings record, the opening of an
// archive with its access code and upkeep rows, repair and compaction, the
// settings rows read and written on a CFG recordset of its own, the name of a
// new archive and the change of the access code.

#include <QString>
#include <QStringList>

#include "archives/ModoApertura.h"
#include "platform/jet/jet.h"
#include "platform/mdb/mdb.h"

// The archive-manager settings (section "ManArc" of the settings store).
struct TManArcConfig {
    QString FileImpostazioni;  // the settings file, zoq.ini of the program folder
    QString Sezione;           // "ManArc"
    qint32 HelpID = 0;
    QString Icon;
    bool db_Exclusive = false;
    QString db_Ext = QStringLiteral(".mdb");
    QString db_BackupExt = QStringLiteral(".zip");
    qint32 db_TimesDelayRepair = 0;
    QString db_master;
    QString DirCorrente;       // the archive folder of this run
    QString db_DirArcDefault;  // with a final "/"
    QString db_DirCopie;       // with a final "/"; this run's, possibly the program folder
    qint32 db_OpenAuto = 0;    // 0 ask, 1 last archive, 2 fixed archive
    QString db_LastArc;
    QString db_DefaultArc;
    bool MostraGestioneArchivi = true;
    // The backup folder as the settings give it, which is what gets saved:
    // this run's fallback to the program folder is never stored.
    QString DirCopieImpostata;
};

TManArcConfig& ManArcConfig();

// Fills ManArcConfig from the settings file and section, moving the delivered
// archives and backups into the user's Documents on the first run. Leaves
// the settings store pointed at that file and section.
void InizializzaManArc(const QString& fileImpostazioni, const QString& sezione);
// Writes db_DirArcDefault, db_DirCopie, db_OpenAuto, db_DefaultArc, db_LastArc.
void SalvaManArcConfig();

// The archive files of the folder: regular, not hidden, their names ending
// with the extension (letter case ignored), sorted by name.
QStringList ElencoArchivi(const QString& cartella, const QString& estensione);

// False, after telling the user, when anyone else has the archive open,
// shared or exclusive, or another program is writing it (ArchivioInUso): the
// manager renames, deletes and repairs only an archive nobody uses. A journal
// left by a writer that died is rolled back on the way.
bool bArchivioLibero(const QString& percorso);
// What the user is told of an archive that another program or user holds.
inline const QString TestoArchivioInUso = QStringLiteral(
    "Impossibile aprire un archivio già in uso da parte di un altro programma o utente!");

// Whether a name (without its extension) may name an archive file: not
// blank, only letters (accented ones too), digits and the signs "()-_+ []".
bool NomeArchivioValido(const QString& nome);

// Asks the file name of a new archive in the folder: the name with the
// extension, "" when the user gave up; the name must be NomeArchivioValido.
QString ChiediNomeArchivio(const QString& cartella, const QString& etichetta,
                           const QString& proposta, const QString& estensione);

// Opens an archive found as modo says. On True db is open, percorso the
// path opened, versione its DB_VERSION (unchanged when the row is absent)
// and codice the access code it opened with. bEstraneo: check the archive
// but keep none of its upkeep rows.
bool bManArc(ModoApertura modo, jet::DatabasePtr& db, QString& percorso, short& versione,
             QString& codice, bool bEstraneo);

// bManArc's form for a foreign Jet file (a given path only, nothing
// written, the archive manager's settings untouched): the same access-code
// prompts and open-error sentences; an error of its own words is reported with its
// number and the file is never repaired. The file must be a "KTV" archive
// below version 52. An empty path returns false.
bool bManArcJet(QString& percorso, mdb::DatabasePtr& db, short& versione, QString& codice);

// Asks the access code of the archive; upper case.
QString RichiediPWD(const QString& percorso);

// Repairs and compacts a closed archive in place. connect is "" or ";pwd="
// and the code; the codes the user types on a refusal are not handed back.
// When the repaired copy would lack rows that the damaged archive's indexes
// still list, the user is asked first (ConfermaRighePerdute): going on keeps
// the damaged file beside the repaired one; else the archive is left as it
// was. With danno, an archive the repair finds damaged (3049) is not
// reported here but handed back there, its description in words, for the
// caller's recovery window (also when the user chose to leave it as it
// was); danno is left as it was otherwise. An archive whose catalogue holds,
// besides the program's own, only more of other names (the opening refuses
// it) is made anew from the program's own tables once the user says Yes
// (ConfermaRicostruzione), the file kept beside it as it was. A journal the
// opening sets aside on the way is told (TestoGiornaleAccantonato), and the
// repair goes on.
void ComprimiRipara(const QString& percorso, bool bDaGestione, const QString& connect,
                    Errore* danno = nullptr);

// What the user is told of an archive that its repair cannot mend, or whose
// lost rows the user chose not to give up (jet::ArchivioIrreparabile): the
// cause in words, and that the archive was left as it was.
QString TestoArchivioIrreparabile(const jet::ArchivioIrreparabile& e);
// What the user is told of a file the program does not open as it is
// (jet::err::ArchivioEstraneo, jet::ArchivioAltrui): the file named, and
// what it is: an archive whose catalogue holds what no archive of the
// program holds (what, up to five rows), or one in the engine's
// write-ahead mode or with UTF-16 texts; nothing of it is opened, repaired
// or restored; and, when its catalogue only holds more than the program's
// own, that "Ottimizza / Ripara" can make it anew from the program's own.
QString TestoArchivioEstraneo(const Errore& e);
// The box of such a file, and of the others an opening tells in words (a
// disk that fails under the archive, a journal of another archive): the
// words, the exclamation, the program's title.
void AvvisoArchivio(const QString& parole);
// Asks whether such an archive (Ricostruibile) is made anew from the
// program's own tables alone, the file kept as it is under the name
// conservato; true for Yes.
bool ConfermaRicostruzione(const jet::ArchivioAltrui& e, const QString& conservato);
// What the user is told of a journal that an opening set aside
// (jet::GiornaleAccantonato): both files named, and that the archive was
// left as it was.
QString TestoGiornaleAccantonato(const jet::GiornaleAccantonato& e);
// The same of a backup copy whose archive is such a file: the copy named.
QString TestoCopiaEstranea(const QString& copia);
// Asks whether the repair goes on without the rows it cannot bring back
// (the table in words, how many rows, the transactions' numbers and dates),
// the damaged file kept under the name conservato; true for Yes.
bool ConfermaRighePerdute(const QVector<jet::RighePerdute>& perdite, const QString& conservato);

// One CFG row through a table recordset whose index is on dsc.
bool bConfRead(const jet::RecordsetPtr& rs, const QString& chiave, QString& testo, double& numero);
void ConfWriteManArc(const jet::RecordsetPtr& rs, const QString& chiave, const QString& testo,
                     double numero);

// Sets, changes or removes the access code of the open archive.
void ModificaCodiceAccesso(jet::DatabasePtr& db, QString& percorso, QString& codice);
