/*
 * Gives tests private copies of the master archive and lets them change or read a copy while
 * nothing else holds it open. The SQL helpers open their own connection and close it before
 * returning, so the program under test can open the same path afterwards. The configuration helper
 * rewrites shared global state, and the event filter counts windows across the whole application.
 */
#include "tests/startup/Apertura.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <atomic>

#include "archives/ManArcConfig.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "tests/support/ambiente.h"

namespace zoqtest {

QString NuovoArchivio(const QString& nome) {
    static std::atomic<int> n{0};
    // The counter goes up before use, giving archivi1/, archivi2/ and so on, so two archives of
    // one name never share a path.
    const QString cartella = CartellaProva() + QString("archivi%1/").arg(++n);
    QDir().mkpath(cartella);
    const QString p = cartella + nome;
    QFile::copy(CartellaProgramma() + "master.db", p);
    // QFile::copy carries the source's permissions over; a read-only master would otherwise give
    // an archive that cannot be written.
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return p;
}

void EseguiSu(const QString& percorso, const QString& sql, const QVariantList& valori) {
    jet::DatabasePtr db = jet::OpenDatabase(percorso);
    db->Execute(sql, valori);
    db->Close();
}

QVariant ValoreDi(const QString& percorso, const QString& sql) {
    jet::DatabasePtr db = jet::OpenDatabase(percorso);
    auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
    // No row gives an invalid QVariant, which converts to 0 or an empty string.
    const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0).Value();
    rs->Close();
    db->Close();
    return v;
}

QVariant CfgDi(const QString& percorso, const QString& dsc, const char* campo) {
    return ValoreDi(percorso, QString("SELECT %1 FROM CFG WHERE dsc='%2'").arg(campo, dsc));
}

qint64 Inode(const QString& percorso) {
    struct stat st {};
    return ::stat(QFile::encodeName(percorso).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}

void ManArcDiProva() {
    TManArcConfig& c = ManArcConfig();
    // Back to the defaults first, so nothing set by an earlier test survives.
    c = TManArcConfig();
    c.FileImpostazioni = win::CartellaProgramma() + "/zoq.ini";
    c.Sezione = "ManArc";
    c.db_Ext = ".zoq";
    c.db_BackupExt = ".zoz";
    c.DirCorrente = CartellaProva();
    c.db_DirArcDefault = CartellaProva();
    c.MostraGestioneArchivi = true;
}

Riorganizzazioni::Riorganizzazioni() { qApp->installEventFilter(this); }

Riorganizzazioni::~Riorganizzazioni() { qApp->removeEventFilter(this); }

bool Riorganizzazioni::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Show && o->objectName() == "frmVarRiorganizzazioneArchivioShow")
        ++Viste;
    // False lets the event go on to its window.
    return false;
}

}  // namespace zoqtest
