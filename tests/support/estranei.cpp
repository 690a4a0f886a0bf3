/*
 * Makes copies of the master archive whose catalogue holds something foreign, and the words of the
 * refusal that goes with each. The case name is the key shared by the functions: CasiEstranei
 * lists the names, Istruzioni turns one into SQL for the sqlcipher tool, VociEstranee and
 * Ricostruibile feed RifiutoEstraneo. A new case has to be considered in each of them.
 */
#include "tests/support/estranei.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <atomic>

#include "platform/jet/jet.h"
#include "tests/support/ambiente.h"

namespace zoqtest {

namespace {

const char* Istruzioni(const QString& caso) {
    // The table is first created validly; writable_schema then lets the UPDATE overwrite its
    // stored definition with text no CREATE statement would leave there.
    if (caso == QLatin1String("tabella da una select"))
        return "CREATE TABLE zz(x); PRAGMA writable_schema=ON; "
               "UPDATE sqlite_master SET sql='CREATE TABLE zz AS SELECT 1' WHERE name='zz';";
    // The DROP frees the name T_Mov for the view. FTS3 adds the tables testi_content,
    // testi_segments and testi_segdir on its own, which is why VociEstranee names them too.
    if (caso == QLatin1String("T_Mov vista su FTS3"))
        return "DROP TABLE T_Mov; CREATE VIRTUAL TABLE testi USING fts3(x); "
               "CREATE VIEW T_Mov AS SELECT * FROM testi;";
    if (caso == QLatin1String("trigger"))
        return "CREATE TRIGGER scatta AFTER INSERT ON T_Note BEGIN SELECT 1; END;";
    if (caso == QLatin1String("vista dell'utente"))
        return "CREATE VIEW Mia AS SELECT * FROM T_Note;";
    qFatal("unknown case %s", qPrintable(caso));
}

}  // namespace

QStringList CasiEstranei() {
    return {QStringLiteral("tabella da una select"), QStringLiteral("T_Mov vista su FTS3"),
            QStringLiteral("trigger"), QStringLiteral("vista dell'utente")};
}

QString VociEstranee(const QString& caso) {
    if (caso == QLatin1String("tabella da una select")) return QStringLiteral("la tabella zz");
    if (caso == QLatin1String("T_Mov vista su FTS3"))
        return QStringLiteral(
            "la vista T_Mov definita in un altro modo, la tabella testi, la tabella "
            "testi_content, la tabella testi_segments e la tabella testi_segdir");
    if (caso == QLatin1String("trigger"))
        return QStringLiteral("il comando automatico (trigger) scatta");
    return QStringLiteral("la vista Mia");
}

bool Ricostruibile(const QString& caso) { return caso != QLatin1String("T_Mov vista su FTS3"); }

QString RifiutoEstraneo(const QString& caso, const QString& percorso) {
    return "Il file " + percorso + " non è un archivio di Vobra Fintello 5: contiene " +
           VociEstranee(caso) +
           ", che il programma non crea. Il file non viene aperto né modificato." +
           (Ricostruibile(caso)
                ? QString(" \"Ottimizza / Ripara\" della gestione archivi può tentare di "
                          "ricostruirlo dalle sole tabelle del programma, conservando accanto "
                          "il file così com'è.")
                : QString());
}

QString ArchivioEstraneo(const QString& caso, const QString& nome, const QString& codice,
                         const QString& prima) {
    // Each call in a run gets a folder of its own, because QFile::copy does not overwrite an
    // existing file.
    static std::atomic<int> n{0};
    const QString cartella = CartellaProva() + QStringLiteral("estraneo%1/").arg(++n);
    QDir().mkpath(cartella);
    const QString p = cartella + nome;
    QFile::copy(CartellaProgramma() + "master.db", p);
    // The copy takes over the permissions of the master, which may be read-only, while the steps
    // below must write to it.
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!codice.isEmpty()) {
        jet::DatabasePtr db = jet::OpenDatabase(p, true);
        db->NewPassword(QString(), codice);
        db->Close();
    }
    const QString chiave = codice.isEmpty() ? QString() : "PRAGMA key='" + codice + "'; ";
    QProcess tool;
    tool.start(QStringLiteral("sqlcipher"),
               {p, chiave + prima + QString::fromLatin1(Istruzioni(caso))});
    if (!tool.waitForFinished() || tool.exitCode() != 0)
        qFatal("sqlcipher: %s", tool.readAllStandardError().constData());
    return p;
}

}  // namespace zoqtest
