// Closing the open archive: the clean-close mark, dead recordsets, the side
// windows, and the main window's closing.
#include <zip.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "archives/ManArcConfig.h"
#include "register/frmMain.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/modMain.h"
#include "tests/startup/Apertura.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The one entry of a backup copy written out as a file.
bool EstraiVoce(const QString& zoz, const QString& destinazione) {
    // True only if the copy holds exactly one entry, named Casa without extension, and that entry
    // was read and written in full.
    int e = 0;
    zip_t* za = zip_open(QFile::encodeName(zoz).constData(), ZIP_RDONLY, &e);
    if (!za || zip_get_num_entries(za, 0) != 1) return false;
    zip_stat_t st;
    zip_stat_index(za, 0, 0, &st);
    // Copied here because st.name points into memory owned by the open zip, which zip_discard
    // releases.
    const QByteArray nome(st.name);
    QByteArray dati(qsizetype(st.size), '\0');
    zip_file_t* f = zip_fopen_index(za, 0, 0);
    const bool letto = f && zip_fread(f, dati.data(), st.size) == zip_int64_t(st.size);
    if (f) zip_fclose(f);
    // Closes the zip without writing anything back.
    zip_discard(za);
    QFile out(destinazione);
    return letto && nome == "Casa" && out.open(QIODevice::WriteOnly) &&
           out.write(dati) == dati.size();
}

}  // namespace

// Each test opens a fresh archive through bApriDB, closes it, then reads the file through a
// separate connection to see what the closing left on disk.
class tst_ChiusuraArchivio : public QObject {
    Q_OBJECT
private slots:
    // Run before each test, so a copy folder set by one does not carry over to the next.
    void init() { ManArcDiProva(); }
    // Also runs after a failed test, so a main window left loaded cannot reach the next one.
    void cleanup() { frmMain::Distruggi(); }

    void segnoDiChiusuraERecordsetChiusi() {
        Copione c;
        const QString p = NuovoArchivio();
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        TDatiArchivio& d = DatiArchivio();
        ChiusuraArchivio(false);
        QVERIFY(!d.DbArchivio->IsOpen());
        // Taken after the closing: the pointers must still be set, while the recordsets behind
        // them must refuse use.
        const jet::RecordsetPtr tutti[] = {d.rsRisorse,      d.rsMov,          d.rsGruppi,
                                           d.rsSottogruppi,  d.rsSoggetti,     d.rsModalita,
                                           d.rsTotali,       d.rsCFG,          d.rsDestinazioni,
                                           d.rsDescrizioni,  d.rsValute,       d.rsRaggruppamenti,
                                           d.rsScadenze,     d.rsRubrica,      d.rsAgenda,
                                           d.rsSchedeLibere, d.rsInvestimenti, d.rsCont};
        for (const jet::RecordsetPtr& rs : tutti) {
            QVERIFY(rs);
            bool errore = false;
            try {
                rs->MoveFirst();
                rs->Fields(0).Value();
            } catch (const Errore& e) {
                // Only the closed-object error counts; another error number leaves the flag false
                // and fails the check, which names the recordset.
                errore = e.Number == jet::err::OggettoChiuso;
            }
            QVERIFY2(errore, qPrintable(rs->Name()));
        }
        QCOMPARE(CfgDi(p, "ChiusuraEseguita", "sVal").toString(), QString("OK"));
        // Nothing was asked of the scripted interface: the opening and closing showed no message.
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void soloLeFinestreLateraliVisibili() {
        Copione c;
        QVERIFY(bApriDB(ModoApertura::Percorso, NuovoArchivio()));
        // A QPointer turns null when its widget is deleted, which tells a window that was
        // destroyed from one merely hidden.
        QPointer<QWidget> agenda = new QWidget;
        agenda->setObjectName("frmStrAgenda");
        agenda->show();
        QPointer<QWidget> note = new QWidget;  // loaded, hidden
        note->setObjectName("frmStrNote");
        QPointer<QWidget> altra = new QWidget;
        altra->setObjectName("frmAltra");
        altra->show();
        // Three cases at once: a visible side window is destroyed, a hidden one stays loaded, and
        // a visible window with another name is left alone.
        ChiusuraArchivio(true);
        QVERIFY(agenda.isNull());
        QVERIFY(!note.isNull());
        QVERIFY(!altra.isNull() && altra->isVisible());
        // These two have no parent and survived the closing, so the test deletes them.
        delete note.data();
        delete altra.data();
    }

    void copiaAutomatica() {
        Copione c;
        const QString p = NuovoArchivio();
        const QString copie = CartellaProva() + "copie automatiche/";
        ManArcConfig().db_DirCopie = copie;
        c.Ora = QDateTime(QDate(2025, 1, 1), QTime(18, 30));
        // Not asked for by the caller: no copy, whatever the settings row says.
        EseguiSu(p, "INSERT INTO CFG (dsc, nVal) VALUES ('COPIAAUTOMATICA', 1)");
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        ChiusuraArchivio(false);
        QVERIFY(!QFileInfo::exists(copie));
        // Asked for: made silently, of the archive as it was closed.
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        ChiusuraArchivio(true);
        QCOMPARE(c.Chiamate().size(), 0);
        QCOMPARE(QDir(copie).entryList(QDir::Files), QStringList{"Casa.zoz"});
        const QString voce = CartellaProva() + "voce-automatica.zoq";
        QVERIFY(EstraiVoce(copie + "Casa.zoz", voce));
        // The mark is read from inside the copy, so it must have been written before the copy was
        // made.
        QCOMPARE(CfgDi(voce, "ChiusuraEseguita", "sVal").toString(), QString("OK"));
        // Days counted from 30 December 1899: 1 January 2025 is 45658. The scripted time of 18:30
        // would add about 0.77, so the whole number shows that only the date is stored.
        QCOMPARE(CfgDi(p, "DataUltimaCopia").toDouble(), 45658.0);
        // The settings row at 0: no copy.
        QFile::remove(copie + "Casa.zoz");
        EseguiSu(p, "UPDATE CFG SET nVal=0 WHERE dsc='COPIAAUTOMATICA'");
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        ChiusuraArchivio(true);
        QCOMPARE(QDir(copie).entryList(QDir::Files), QStringList());
    }

    void chiusuraDellaFinestraPrincipale() {
        Copione c;
        ManArcConfig().db_DirCopie = CartellaProva() + "copie finestra/";
        const QString p = NuovoArchivio();
        EseguiSu(p, "INSERT INTO CFG (dsc, nVal) VALUES ('COPIAAUTOMATICA', 1)");
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        frmMain::Istanza().show();
        QPointer<QWidget> altra = new QWidget;
        // Closing this window also deletes it, so the pointer going null shows that the main
        // window's closing reached it.
        altra->setAttribute(Qt::WA_DeleteOnClose);
        altra->show();
        QVERIFY(frmMain::Istanza().close());
        QVERIFY(!frmMain::Caricata());
        QVERIFY(!DatiArchivio().DbArchivio->IsOpen());
        QCOMPARE(CfgDi(p, "ChiusuraEseguita", "sVal").toString(), QString("OK"));
        // Qt defers this deletion to the event loop, so the check has to let events run.
        QTRY_VERIFY(altra.isNull());
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!w->isVisible());

        // The clean mark: the next opening does not compact.
        const qint64 prima = Inode(p);
        // The inode stays the same only while the file is not replaced by a new one, which is how
        // a compaction would show.
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        QCOMPARE(Inode(p), prima);
        // Closes the archive opened just above; the count that follows covers the whole test, so
        // both closings must have been silent.
        ChiusuraArchivio(false);
        QCOMPARE(c.Chiamate().size(), 0);
    }
};

ZOQ_TEST(tst_ChiusuraArchivio)
#include "tst_ChiusuraArchivio.moc"
