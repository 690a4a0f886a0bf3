// The tips of the home page, read from the tips database and marked there as
// shown last, so the next start resumes at the same tip.

#include <QFileInfo>

#include "platform/jet/jet.h"
#include "startup/LeggiSuggerimento.h"
#include "startup/modUtilKTV.h"

QString LeggiSuggerimento(const QString& file, const QString& gruppo, short direzione) {
    QString risultato;
    try {
        const QFileInfo fi(file);
        if (!fi.isFile()) return risultato;
        // A file we may not write, or marked read-only, still shows its tips.
        const bool solaLettura =
            !fi.isWritable() || !fi.permissions().testFlag(QFileDevice::WriteOwner);
        jet::DatabasePtr db;
        try {
            db = jet::OpenDatabase(file, false, solaLettura);
        } catch (const Errore&) {
            if (solaLettura) throw;
            db = jet::OpenDatabase(file, false, true);
        }
        jet::RecordsetPtr rs =
            db->OpenRecordset(QStringLiteral("SELECT * FROM SIN WHERE grp = ? ORDER BY rowid"),
                              jet::dbOpenDynaset, {gruppo});
        if (rs->Eof()) {
            db->Close();
            return risultato;
        }
        rs->FindFirst(QStringLiteral("UltimoVisto=-1"));
        const bool marcato = !rs->NoMatch();
        if (!marcato) rs->MoveFirst();
        const qint64 ultimo = rs->Bookmark();

        if (direzione == -1) {
            rs->MovePrevious();
            if (rs->Bof()) rs->MoveLast();
        } else if (direzione == 1) {
            rs->MoveNext();
            if (rs->Eof()) rs->MoveFirst();
        }
        if (rs->Eof()) {
            db->Close();
            return risultato;
        }
        risultato = rs->Fields("Note").Value().toString();
        const qint64 nuovo = rs->Bookmark();

        // The mark moves in one write: never two tips of a group marked by
        // us, and a file that refuses the write keeps its mark as it was.
        try {
            jet::Transazione t(*db);
            if (marcato) {
                rs->setBookmark(ultimo);
                rs->Edit();
                rs->Fields("UltimoVisto") = false;
                rs->Update();
            }
            rs->setBookmark(nuovo);
            rs->Edit();
            rs->Fields("UltimoVisto") = true;
            rs->Update();
            t.Commit();
        } catch (const Errore&) {
            // A file that refuses the mark still shows the tip, its mark as it was.
            rs->AnnullaModifica();
        }
        rs->Close();
        db->Close();
    } catch (const Errore&) {
        // A tips file that cannot be read shows no tip: the page goes on without it.
    }
    return risultato;
}
