/*
 * Makes archives as a writer killed in mid-transaction leaves them: the SQLite file partly
 * rewritten, its rollback journal beside it. ArchivioInterrotto builds one from master.db by
 * copying both files while a transaction is open. StrumentoInterrotto works on an existing
 * archive, killing the sqlcipher program that writes to it. Integrita gives SQLite's verdict on a
 * file as text.
 */
#include "tests/support/interrotto.h"

#include <QDate>
#include <QFile>
#include <QProcess>

#include "platform/jet/jet.h"
#include "tests/support/ambiente.h"

namespace zoqtest {

namespace {

QString Connect(const QString& codice) {
    return codice.isEmpty() ? QString() : QStringLiteral(";pwd=") + codice;
}

}  // namespace

void ArchivioInterrotto(const QString& percorso, const QString& codice) {
    const QString lavoro = NuovoPercorso();
    QFile::copy(CartellaProgramma() + "master.db", lavoro);
    // QFile::copy carries over the permissions too, so a read-only master.db would give a copy
    // that cannot be written.
    QFile::setPermissions(lavoro, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!codice.isEmpty()) {
        jet::DatabasePtr db = jet::OpenDatabase(lavoro, true);
        db->NewPassword(QString(), codice);
        db->Close();
    }
    jet::DatabasePtr db = jet::OpenDatabase(lavoro, false, false, Connect(codice));
    {
        // These rows are committed first: they are the state that undoing the unfinished write
        // must bring back. They run from 2000-01-01 to 2008-03-18, one a day.
        jet::Transazione t(*db);
        const QDate inizio(2000, 1, 1);
        for (int i = 0; i < 3000; ++i)
            db->Execute("INSERT INTO T_Agenda (Data, Note, Ricorda) VALUES (?, ?, 0)",
                        {inizio.addDays(i), QStringLiteral("nota %1").arg(i)});
        t.Commit();
    }
    // A cache of a few pages: the unfinished write reaches the file itself.
    db->Execute("PRAGMA cache_size=4");
    db->BeginTrans();
    // 300 characters on each of 3000 rows make some 900,000, far more than four pages hold. The
    // DELETE then takes the 731 days of 2000 and 2001.
    db->Execute("UPDATE T_Agenda SET Note = Note || ? ", {QString(300, QLatin1Char('x'))});
    db->Execute("DELETE FROM T_Agenda WHERE Data < ?", {QDate(2002, 1, 1)});
    // What is on disk at this moment is what the killed writer leaves.
    QFile::copy(lavoro + "-journal", percorso + "-journal");
    // SQLite finds a journal by the database's name plus "-journal", so the two copies must keep
    // matching names. QFile::copy does not overwrite: neither file may exist beforehand.
    QFile::copy(lavoro, percorso);
    // Undoes the working file only; the copies keep the unfinished state.
    db->Rollback();
    db->Close();
    QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(lavoro);
}

// A scrittura given by the caller must end with ";", because a SELECT follows it in the script.
void StrumentoInterrotto(const QString& percorso, const QString& codice, const QString& scrittura) {
    const QString sql = !scrittura.isEmpty()
                            ? scrittura
                            : QStringLiteral("UPDATE T_Agenda SET Note = Note || '") +
                                  QString(300, QLatin1Char('x')) +
                                  QStringLiteral("'; DELETE FROM T_Agenda WHERE Data < 37000;");
    QProcess tool;
    tool.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), percorso});
    QByteArray script;
    // The key has to come before any statement that reads the database.
    if (!codice.isEmpty()) script += "PRAGMA key='" + codice.toUtf8() + "';\n";
    // A cache of a few pages: the unfinished write reaches the file itself.
    script += "PRAGMA cache_size=4;\nBEGIN;\n" + sql.toUtf8() + "\nSELECT 'scritto';\n";
    // The input channel stays open, so the tool waits for more with its transaction pending
    // instead of ending and rolling back.
    tool.write(script);
    QByteArray uscita;
    // The marker is sought in all the output so far, as it may arrive in pieces. The loop also
    // ends when the tool exits or is silent for 30 seconds.
    while (!uscita.contains("scritto") && tool.waitForReadyRead(30000))
        uscita += tool.readAllStandardOutput();
    tool.kill();
    tool.waitForFinished();
    if (!uscita.contains("scritto"))
        qFatal("sqlcipher: %s", tool.readAllStandardError().constData());
}

QString Integrita(const QString& percorso, const QString& codice) {
    try {
        jet::DatabasePtr db = jet::OpenDatabase(percorso, false, true, Connect(codice));
        auto rs = db->OpenRecordset("PRAGMA integrity_check", jet::dbOpenSnapshot);
        // A sound database gives "ok"; otherwise only the first problem reported is returned. A
        // failure to open comes back as the error's number and description.
        const QString r = rs->Eof() ? QString() : rs->Fields(0).Value().toString();
        rs->Close();
        db->Close();
        return r;
    } catch (const Errore& e) {
        return QString::number(e.Number) + ' ' + e.Description;
    }
}

}  // namespace zoqtest
