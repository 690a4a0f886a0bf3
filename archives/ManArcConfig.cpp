// The archive-manager settings: reading them at start-up, the first-run move
// of the delivered archives and backups into the user's Documents, saving.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "archives/modManArc.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "startup/FileCartelle.h"
#include "startup/modGenerale.h"
#include "startup/modIni.h"

namespace {

const QString kCartellaUtente = QStringLiteral("Vobra Fintello");
const QString kArchivi = QStringLiteral("Archivi");
const QString kCopie = QStringLiteral("Copie di sicurezza");

// The regular files of the folder whose names end with the extension
// (letter case ignored), sorted by name.
QStringList FileConEstensione(const QString& cartella, const QString& estensione) {
    QStringList r;
    const QFileInfoList voci =
        QDir(cartella).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : voci)
        if (f.isFile() && f.fileName().endsWith(estensione, Qt::CaseInsensitive) &&
            f.fileName().size() > estensione.size())
            r << f.fileName();
    return r;
}

// Copies every matching file of `da` into `a` (which holds none of them),
// owner read-write: the program folder's copies may be read-only.
bool CopiaFile(const QString& da, const QString& a, const QString& estensione) {
    for (const QString& nome : FileConEstensione(da, estensione)) {
        const QString dest = a + nome;
        if (!QFile::copy(da + nome, dest)) return false;
        if (!QFile::setPermissions(dest, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
    }
    return true;
}

bool NellaCartellaProgramma(const QString& cartella) {
    const QString programma = win::CartellaProgramma().toLower();
    const QString c = cartella.toLower();
    return c == programma || c.startsWith(PercorsoConBarra(programma));
}

// The first run of a user: the archive and backup folders in Documents, with
// the delivered copies. A move that fails removes what it made and records
// nothing, so the next start tries again.
void SpostamentoIniziale(const QString& documenti, const QString& sezione) {
    if (documenti.isEmpty()) return;
    const QString programma = win::CartellaProgramma();
    const QString base = documenti + kCartellaUtente;
    if (!IniLeggiStr(QStringLiteral("db_DirArcDefault"), QString()).isEmpty() &&
        !NellaCartellaProgramma(IniLeggiStr(QStringLiteral("db_DirArcDefault"), QString())))
        return;
    if (IniLeggiLong(QStringLiteral("db_CreatedFoldersInDocuments"), 0) != 0) return;
    if (QFileInfo(base).exists() || QFileInfo(base).isSymLink()) return;

    const QString archivi = base + '/' + kArchivi + '/';
    const QString copie = base + '/' + kCopie + '/';
    QDir().mkpath(documenti);
    if (!QDir().mkdir(base)) return;
    // Every archive's name is its user's alone.
    bool ok = win::NuovaCartellaPrivata(archivi) && win::NuovaCartellaPrivata(copie);
    ok = ok && CopiaFile(programma + QStringLiteral("/archivi/"), archivi, QStringLiteral(".zoq"));
    ok = ok && CopiaFile(programma + QStringLiteral("/copie/"), copie, QStringLiteral(".zoz"));
    ok = ok && IniScrivi(QStringLiteral("db_DirArcDefault"), archivi);
    ok = ok && IniScrivi(QStringLiteral("db_DirCopie"), copie);
    ok = ok && IniScrivi(QStringLiteral("db_DefaultArc"), QString());
    ok = ok && IniScrivi(QStringLiteral("db_LastArc"), QString());
    // The mark goes last: while it is missing the move is tried again.
    ok = ok && IniScrivi(QStringLiteral("db_CreatedFoldersInDocuments"), QStringLiteral("1"));
    if (!ok) {
        QDir(base).removeRecursively();
        return;
    }
    IniSezione(QStringLiteral("Application"));
    const qint32 avvii = IniLeggiLong(QStringLiteral("NrAvvii"), 0);
    IniSezione(sezione);
    if (avvii > 5) {
        const QString testo =
            QStringLiteral("Avvertenza!\r\n\r\n") +
            QStringLiteral(
                "Al fine di garantire la conformità del programma con le regole del sistema "
                "operativo sui dati dell'utente") +
            QStringLiteral(" gli archivi e le copie di sicurezza memorizzati nella cartella '") +
            programma +
            QStringLiteral(
                "/archivi' sono stati copiati nella cartella DOCUMENTI "
                "dell'utente.") +
            QStringLiteral(
                " Dal punto di vista pratico non cambierà nulla. Si consiglia di usare "
                "questa nuova impostazione e di non fare più riferimento alla vecchia "
                "cartella in '") +
            programma + QStringLiteral("/archivi'.");
        MostraMessaggio(testo, {.icona = win::Icona::Informazione});
    }
}

}  // namespace

TManArcConfig& ManArcConfig() {
    static TManArcConfig c;
    return c;
}

void InizializzaManArc(const QString& fileImpostazioni, const QString& sezione) {
    const QString documenti = CartellaSpeciale(5);
    IniFile(fileImpostazioni);
    IniSezione(sezione);
    try {
        SpostamentoIniziale(documenti, sezione);
    } catch (...) {
        // The first-run move never stops the start.
    }
    IniSezione(sezione);
    // Archives open exclusively unless the settings say otherwise: the access
    // code can only be set so. A new installation gets the value written
    // once; a value already in the settings stays.
    if (!IniPresente(QStringLiteral("db_Exclusive")))
        IniScrivi(QStringLiteral("db_Exclusive"), QStringLiteral("1"));

    const QString programma = win::CartellaProgramma();
    TManArcConfig& c = ManArcConfig();
    c = TManArcConfig();
    c.FileImpostazioni = fileImpostazioni;
    c.Sezione = sezione;
    c.HelpID = IniLeggiLong(QStringLiteral("HelpID"), 0);
    c.Icon = IniLeggiStr(QStringLiteral("Icon"), QString());
    // A value that does not read as yes or no leaves the exclusive opening.
    c.db_Exclusive = IniLeggiBool(QStringLiteral("db_Exclusive"), true);
    c.db_Ext = IniLeggiStr(QStringLiteral("db_Ext"), QStringLiteral(".mdb"));
    c.db_BackupExt = IniLeggiStr(QStringLiteral("db_BackupExt"), QStringLiteral(".zip"));
    c.db_TimesDelayRepair = IniLeggiLong(QStringLiteral("db_TimesDelayRepair"), 0);
    c.db_master = IniLeggiStr(QStringLiteral("db_master"), QString());
    c.db_DirArcDefault = PercorsoConBarra(
        IniLeggiStr(QStringLiteral("db_DirArcDefault"), programma + QStringLiteral("/archivi/")));
    c.db_DirCopie = PercorsoConBarra(
        IniLeggiStr(QStringLiteral("db_DirCopie"), programma + QStringLiteral("/copie/")));
    c.DirCopieImpostata = c.db_DirCopie;
    c.db_OpenAuto = IniLeggiLong(QStringLiteral("db_OpenAuto"), 0);
    c.db_LastArc = IniLeggiStr(QStringLiteral("db_LastArc"), QString());
    c.db_DefaultArc = IniLeggiStr(QStringLiteral("db_DefaultArc"), QString());
    c.DirCorrente = c.db_DirArcDefault;
    c.MostraGestioneArchivi = true;

    // A folder that is not there gives way to the program folder, for this run.
    if (!QFileInfo(c.DirCorrente).isDir()) c.DirCorrente = programma;
    if (!QFileInfo(c.db_DirCopie).isDir()) c.db_DirCopie = programma;
}

void SalvaManArcConfig() {
    const TManArcConfig& c = ManArcConfig();
    IniFile(c.FileImpostazioni);
    IniSezione(c.Sezione);
    IniScrivi(QStringLiteral("db_DirArcDefault"), c.db_DirArcDefault);
    IniScrivi(QStringLiteral("db_DirCopie"), c.DirCopieImpostata);
    IniScrivi(QStringLiteral("db_OpenAuto"), QString::number(c.db_OpenAuto));
    IniScrivi(QStringLiteral("db_DefaultArc"), c.db_DefaultArc);
    IniScrivi(QStringLiteral("db_LastArc"), c.db_LastArc);
}
