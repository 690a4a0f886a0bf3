// The archive-manager settings window and its folder picker.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include "archives/frmManArcCfg.h"
#include "archives/frmManArcSceltaDir.h"
#include "archives/modManArc.h"
#include "startup/modIni.h"
#include "tests/support/finestre.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The settings file in the user's configuration folder; a slot that expects nothing to be saved
// checks that it does not exist.
QString AlveareCfg() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Vobra/hkcu.ini";
}

// Opening for writing is enough to create the file, which stays empty: the lists checked here show
// names.
void Vuoto(const QString& percorso) {
    QFile f(percorso);
    f.open(QIODevice::WriteOnly);
}

QStringList Voci(QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
}

}  // namespace

// Both windows are single instances reached through Istanza(), and ManArcConfig() is shared state.
// Each slot therefore starts from what init() puts there, changes the settings it needs before
// asking for the window, and leaves the unloading to cleanup().
class tst_frmManArcCfg : public QObject {
    Q_OBJECT
    QString cartella;

private slots:
    // Qt Test runs this before each slot. Of the five entries made in the folder, the two archives
    // belong in the combo, whatever the case of their extension; the text file and the two folders
    // do not.
    void init() {
        // A file left by an earlier slot would defeat the check that a refused confirmation writes
        // nothing.
        QFile::remove(AlveareCfg());
        cartella = NuovaCartella();
        Vuoto(cartella + "b.ZOQ");
        Vuoto(cartella + "a.zoq");
        Vuoto(cartella + "c.txt");
        // A folder named like an archive: filtering on the name alone would list it.
        QDir().mkpath(cartella + "d.zoq");
        QDir().mkpath(cartella + "sotto");
        ManArcDiProva(cartella);
        TManArcConfig& c = ManArcConfig();
        // The file and section that a confirmation writes to; confermaSalva reads its values back
        // from the same place.
        c.FileImpostazioni = CartellaProgramma() + "zoq.ini";
        c.Sezione = "ManArc";
        c.db_DirCopie = c.DirCopieImpostata = cartella + "copie/";
    }

    // Runs after a failed slot too, so a window left half changed does not reach the next one.
    void cleanup() { frmManArcCfg::Scarica(); }

    void caricamento() {
        // With 1 the option for the last archive is on: the combo still shows the default archive
        // but stays disabled until optApri is chosen.
        ManArcConfig().db_OpenAuto = 1;
        ManArcConfig().db_DefaultArc = cartella + "b.ZOQ";
        frmManArcCfg& f = frmManArcCfg::Istanza();
        QCOMPARE(f.windowTitle(), QString("Impostazioni gestione archivi"));
        QCOMPARE(Voci(f.cboArc), (QStringList{"a.zoq", "b.ZOQ"}));
        QCOMPARE(f.cboArc->currentText(), QString("b.ZOQ"));
        QVERIFY(f.optUltimo->isChecked());
        QVERIFY(!f.cboArc->isEnabled());
        QCOMPARE(f.txtDirArc->text(), cartella);
        QCOMPARE(f.txtDirCopie->text(), cartella + "copie/");
        QVERIFY(!f.frmPos->isEnabled() && !f.cmdDirArc->isEnabled() && !f.txtDirArc->isEnabled());
        f.chkModPos->click();
        QVERIFY(f.frmPos->isEnabled() && f.cmdDirArc->isEnabled() && f.txtDirCopie->isEnabled());
        // Enabled but read-only: the path is not typed in, it changes through the folder button.
        QVERIFY(f.txtDirArc->isReadOnly());
        f.optApri->setChecked(true);
        QVERIFY(f.cboArc->isEnabled());
    }

    void archivioFissoSparito() {
        Copione c;
        ManArcConfig().db_OpenAuto = 2;
        ManArcConfig().db_DefaultArc = cartella + "sparito.zoq";
        frmManArcCfg& f = frmManArcCfg::Istanza();
        QVERIFY(f.optApri->isChecked());
        // No entry is chosen for a file that has gone. Falling back to the first one would let the
        // user confirm an archive never picked.
        QCOMPARE(f.cboArc->currentIndex(), -1);
        // The answer is queued before the click, because the message box comes up while click() is
        // still running.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        const auto box = c.Ultima("MsgBox").Argomenti;
        QCOMPARE(box["testo"].toString(), QString("Selezionare l'archivio da aprire!"));
        QCOMPARE(box["icona"].toInt(), int(win::Icona::Nessuna));
        QVERIFY(!QFile::exists(AlveareCfg()));  // nothing saved
    }

    void confermaSalva() {
        Copione c;
        frmManArcCfg& f = frmManArcCfg::Istanza();
        f.optApri->setChecked(true);
        f.cboArc->setCurrentIndex(1);
        f.cmdConferma->click();
        const TManArcConfig& m = ManArcConfig();
        QCOMPARE(m.db_OpenAuto, 2);
        // The combo holds bare names; the setting is the folder plus the chosen entry, here index
        // 1.
        QCOMPARE(m.db_DefaultArc, cartella + "b.ZOQ");
        QCOMPARE(m.DirCorrente, cartella);
        // These two calls choose the file and the section that the reads below use, so they come
        // first.
        IniFile(m.FileImpostazioni);
        IniSezione("ManArc");
        // The default is empty, so a key that was not written would fail the comparison.
        QCOMPARE(IniLeggiStr("db_OpenAuto", ""), QString("2"));
        QCOMPARE(IniLeggiStr("db_DefaultArc", ""), cartella + "b.ZOQ");
        // The backup folder is saved as shown, though it is not there.
        QCOMPARE(IniLeggiStr("db_DirCopie", ""), cartella + "copie/");
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void sceltaCartella() {
        // Each action queued here serves one opening of the window it names. It is queued before
        // the click that opens the picker, and Rimaste() at the end shows that none was left
        // unused.
        Finestre w;
        frmManArcCfg& f = frmManArcCfg::Istanza();
        f.chkModPos->click();
        // Into "sotto", then "Conferma": the folder with its final "/".
        w.Quando("frmManArcSceltaDir", [this](QWidget* p) {
            auto* d = static_cast<frmManArcSceltaDir*>(p);
            QCOMPARE(d->lblDir->text(), cartella);
            QVERIFY(d->cboDrive->currentIndex() >= 0);
            const auto voci = d->lstDir->findItems("sotto", Qt::MatchExactly);
            QCOMPARE(voci.size(), 1);
            d->lstDir_DblClick(voci[0]);
            d->cmdConferma->click();
        });
        f.cmdDirArc->click();
        QCOMPARE(f.txtDirArc->text(), cartella + "sotto/");
        // The new folder holds no archives, so the combo has been filled again at once, without
        // waiting for "Conferma" in the settings window.
        QCOMPARE(f.cboArc->count(), 0);

        // Cancel and the close box keep the starting text.
        w.Quando("frmManArcSceltaDir", [](QWidget* p) {
            auto* d = static_cast<frmManArcSceltaDir*>(p);
            // The entry just above the current one is the parent folder. Moving there first makes
            // the cancel meaningful: the picker no longer stands on the folder it started from.
            d->lstDir_DblClick(d->lstDir->item(d->lstDir->currentRow() - 1));  // the folder above
            d->cmdAnnulla->click();
        });
        f.cmdDirArc->click();
        QCOMPARE(f.txtDirArc->text(), cartella + "sotto/");
        w.Chiudi("frmManArcSceltaDir");
        f.cmdDirCopie->click();
        QCOMPARE(f.txtDirCopie->text(), cartella + "copie/");
        QCOMPARE(w.Rimaste(), 0);
        // Three openings in all: one confirmed, one cancelled, one closed from its title bar.
        QCOMPARE(w.Nomi().size(), 3);
        QCOMPARE(w.Viste()[0].Titolo, QString("Selezione directory"));
    }

    // A folder with no folders in it still shows where it is: the branch from
    // its volume's root down to it, itself current, each a step further in.
    void sceltaMostraDoveSi() {
        const QString vuota = QDir::cleanPath(NuovaCartella());
        frmManArcSceltaDir& d = frmManArcSceltaDir::Istanza();
        d.setPath(vuota + '/');
        QStringList attese;
        // Climbs from the folder and prepends each name, so the list reads from the top down:
        // /tmp/x on a volume mounted at / gives "/", "tmp", "x". The climb ends at the volume's
        // root, which may lie below the file system's.
        for (QDir su(vuota);; su.cdUp()) {
            attese.prepend(su.isRoot() ? su.absolutePath() : su.dirName());
            if (su.isRoot() || su.absolutePath() == d.cboDrive->currentData().toString()) break;
        }
        QStringList viste;
        for (int i = 0; i < d.lstDir->count(); ++i) viste << d.lstDir->item(i)->text();
        QCOMPARE(viste, attese);
        // With no subfolders to list after it, the folder itself is the last row.
        QCOMPARE(d.lstDir->currentRow(), attese.size() - 1);
        QVERIFY(d.lstDir->currentItem()->isSelected());
        // The volume's root, one double click away.
        d.lstDir_DblClick(d.lstDir->item(0));
        QCOMPARE(d.CartellaLista(), d.cboDrive->currentData().toString());
        QCOMPARE(d.lstDir->currentRow(), 0);
        // The root has at least the branch just left below it, so its list cannot be a single row.
        QVERIFY(d.lstDir->count() > 1);
        // cleanup() unloads the settings window, not this one.
        frmManArcSceltaDir::Scarica();
    }

    void sceltaDaCartellaIllegibile() {
        frmManArcSceltaDir& d = frmManArcSceltaDir::Istanza();
        d.setPath(CartellaProva() + "non/esiste/");
        // A folder that cannot be read is not shown as the current choice, yet cancelling still
        // hands back the starting text unchanged.
        QCOMPARE(d.lblDir->text(), QString());
        d.cmdAnnulla_Click();
        QCOMPARE(d.lblDir->text(), CartellaProva() + "non/esiste/");
        frmManArcSceltaDir::Scarica();
    }
};

ZOQ_TEST(tst_frmManArcCfg)
#include "tst_frmManArcCfg.moc"
