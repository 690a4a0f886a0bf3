#pragma once
// The archive manager's settings: read at start, written back when changed.

#include <QString>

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
