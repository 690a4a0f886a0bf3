// The main window's shown period and account: the caption and account list
// of an opened archive, the year combo, month buttons, previous and next
// month, the account combo, the two panels, and every change refused while
// the edited row cannot be stored.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "archives/ManArcConfig.h"
#include "platform/grid/F1Book.h"
#include "platform/win/Cartelle.h"
#include "register/ColonneGriglia.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/Liste.h"
#include "startup/bApriDB.h"
#include "startup/modMain.h"
#include "tests/register/Editore.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Returns the item texts in list order, so one comparison checks the content, the sorting and the
// number of entries together.
QStringList Voci(QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
}

bool Grassetto(QPushButton* b) { return b->font().bold(); }

// The month buttons pressed, as numbers.
QList<int> Premuti(frmMain& f) {
    // Collects every pressed button instead of stopping at the first, so comparing with {4} also
    // proves that the other eleven are up. The array is read from index 1, which makes the index
    // the month number.
    QList<int> r;
    for (int i = 1; i <= 12; ++i)
        if (f.cmdMese[i]->isChecked()) r << i;
    return r;
}

// A new row with a description and an amount but no day: SalvaRec refuses it.
void RigaSenzaGiorno(Mese& m) {
    // The row goes right after those of the loaded month, so the month must be loaded before this
    // is called. With no rows in the month, it is row 1 and the sheet is extended to row 2.
    // Setting RigaInModifica by hand marks the row as being edited, which is what makes a later
    // change of month or account try to store it.
    const int riga = NrRigheMese + 1;
    m.grd->UltimaRiga(riga + 1);
    m.Scrivi(riga, {{"DESCRIZIONE", QString("Senza giorno")}, {"USCITA", 5}});
    RigaInModifica = short(riga);
}

}  // namespace

class tst_Navigazione : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, even one that failed halfway.
    // RigaInModifica is a global that outlives the window, so a row left pending here would make
    // the next test's navigation try to store it.
    void cleanup() {
        RigaInModifica = 0;
        frmMain::Distruggi();
    }

    void aperturaDiUnArchivio() {
        Copione c;
        // The fixed clock decides what the opened archive shows: 20 April 2005 gives the year 2005
        // and month button 4 expected below.
        c.Ora = QDateTime(QDate(2005, 4, 20), QTime(9, 0));
        TManArcConfig& cfg = ManArcConfig();
        // The configuration is shared by reference, so it is put back to its defaults before the
        // two extensions are set, and no value from an earlier test counts.
        cfg = TManArcConfig();
        cfg.db_Ext = ".zoq";
        cfg.db_BackupExt = ".zoz";
        const QString cartella = CartellaProva() + "navigazione/";
        QDir().mkpath(cartella);
        const QString p = cartella + "conti.zoq";
        QFile::copy(CartellaProgramma() + "master.db", p);
        // QFile::copy carries the source's permissions over, so a read-only master.db would give a
        // copy that refuses the inserts below.
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            // The inner block closes the database and drops its pointer before bApriDB opens the
            // same path.
            jet::DatabasePtr db = jet::OpenDatabase(p, true);
            // The names test order and filter at once. Zeta is inserted before alfa and would also
            // come first in a case-sensitive sort, yet alfa is expected first; Chiuso, with InUso
            // 0, must not be listed.
            for (const char* nome : {"Zeta", "alfa", "Chiuso"})
                db->Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID, InUso) VALUES (?,0,1,?)",
                            {QString(nome), QString(nome) == "Chiuso" ? 0 : -1});
            db->Close();
        }
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        frmMain& f = frmMain::Istanza();
        QCOMPARE(f.windowTitle(), "Vobra Fintello 5.0 Rev. 18 - Archivio in uso: conti.zoq");
        QCOMPARE(Voci(f.cboRisorsa), QStringList({" << Tutte >> ", "alfa", "Zeta"}));
        QCOMPARE(f.cboRisorsa->currentIndex(), 0);
        QCOMPARE(f.cboRisorsa->itemData(0).toInt(), 0);
        QCOMPARE(Mostrato().Risorsa(), 0);
        // Today's month, its button pressed and bold; the home page first.
        QCOMPARE(f.cboAnno->currentText(), "2005");
        QCOMPARE(Premuti(f), QList<int>{4});
        QVERIFY(Grassetto(f.cmdMese[4]) && !Grassetto(f.cmdMese[3]));
        QCOMPARE(DatiArchivio().ModoMain, ModoPrincipale::PaginaIniziale);
        QVERIFY(f.cmdHP->isChecked());
        QVERIFY(!f.panStart->isHidden() && f.panMain->isHidden());
        // The layout applied, the sheet cleared, the month loaded.
        QCOMPARE(f.grd->TitoloColonna(1), "Giorno*");
        QCOMPARE(f.grd->UltimaRiga(), 1);
        // Closing comes before the last check, so the empty call list covers both opening and
        // closing the archive.
        ChiusuraArchivio(false);
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // Each row gives the starting date, the direction and the first day of the month expected. The
    // last year of the range, 2079, and the first, 1980, have no neighbour: the month wraps but
    // the year stays, so January 1980 goes back to December 1980.
    void mesePrecedenteESuccessivo_data() {
        QTest::addColumn<QDate>("da");
        QTest::addColumn<bool>("precedente");
        QTest::addColumn<QDate>("a");
        QTest::newRow("gennaio") << QDate(2005, 1, 15) << true << QDate(2004, 12, 1);
        QTest::newRow("marzo") << QDate(2005, 3, 15) << true << QDate(2005, 2, 1);
        QTest::newRow("dicembre") << QDate(2004, 12, 1) << false << QDate(2005, 1, 1);
        QTest::newRow("gennaio 1980") << QDate(1980, 1, 1) << true << QDate(1980, 12, 1);
        QTest::newRow("dicembre 2030") << QDate(2030, 12, 31) << false << QDate(2031, 1, 1);
        QTest::newRow("dicembre 2079") << QDate(2079, 12, 31) << false << QDate(2079, 1, 1);
    }
    void mesePrecedenteESuccessivo() {
        QFETCH(QDate, da);
        QFETCH(bool, precedente);
        QFETCH(QDate, a);
        Mese m;
        Copione c;
        frmMain& f = frmMain::Istanza();
        const int banca = m.Risorsa("Banca");
        f.Aggiorna();
        f.MostraData(da);
        // One row too many in the month reached: each load of it says so once.
        m.Righe(banca, a, 3001);
        // The answer is prepared before the click because the message appears while the click is
        // being handled.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        (precedente ? f.cmdPrecMese : f.cmdProssMese)->click();
        // Going from January 2005 to December 2004 changes both month and year; were each change
        // to load the month by itself, the count would be 2.
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(Mostrato().Mese(), short(a.month()));
        QCOMPARE(Mostrato().Anno(), short(a.year()));
        QCOMPARE(f.cboAnno->currentText(), QString::number(a.year()));
        QCOMPARE(Premuti(f), QList<int>{a.month()});
        QVERIFY(Grassetto(f.cmdMese[a.month()]));
        // Of the 3001 rows, 3000 are kept.
        QCOMPARE(int(NrRigheMese), 3000);
    }

    void mostraData() {
        Mese m;
        Copione c;
        frmMain& f = frmMain::Istanza();
        f.Aggiorna();
        f.MostraData(QDate(2031, 3, 15));
        QCOMPARE(Mostrato().Anno(), short(2031));
        QCOMPARE(f.cboAnno->currentText(), "2031");
        // 2080 is one year past the end of the range and is shown as 1980, with the month left as
        // asked.
        f.MostraData(QDate(2080, 3, 15));
        QCOMPARE(Mostrato().Mese(), short(3));
        QCOMPARE(Mostrato().Anno(), short(1980));
        QCOMPARE(f.cboAnno->currentText(), "1980");
        QCOMPARE(Premuti(f), QList<int>{3});

        // A year and a month chosen by the user.
        f.cboAnno->setCurrentIndex(2006 - 1980);
        // The year list starts at 1980 with one entry per year, so index 26 is 2006.
        QCOMPARE(Mostrato().Anno(), short(2006));
        f.cmdMese[7]->click();
        QCOMPARE(Mostrato().Mese(), short(7));
        QVERIFY(Grassetto(f.cmdMese[7]) && !Grassetto(f.cmdMese[3]));

        // The account combo; a refill selects all accounts but keeps the
        // shown account until the next change.
        const int banca = m.Risorsa("Banca");
        // The account was added after the window's last refresh, so the list is refilled before
        // index 1 can select it; index 0 stands for all accounts.
        f.Aggiorna();
        f.cboRisorsa->setCurrentIndex(1);
        QCOMPARE(Mostrato().Risorsa(), banca);
        f.Aggiorna();
        QCOMPARE(f.cboRisorsa->currentIndex(), 0);
        QCOMPARE(Mostrato().Risorsa(), banca);
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void rigaNonSalvabile() {
        Mese m;
        Copione c;
        frmMain& f = frmMain::Istanza();
        const int banca = m.Risorsa("Banca");
        f.Aggiorna();
        f.MostraData(QDate(2005, 2, 10));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Must follow MostraData, because the new row's position is worked out from the row count
        // of the month loaded.
        RigaSenzaGiorno(m);

        // Checks that a refused change left everything as it was, then clears the message and
        // moves the focus away from the grid. Without that reset, the next call could pass on the
        // message and focus left by the previous refusal.
        const auto rifiutato = [&](const char* cosa) {
            QVERIFY2(f.lblStop->text() == "Inserire giorno", cosa);
            QVERIFY2(!f.picStop->isHidden(), cosa);
            QVERIFY2(f.focusWidget() == m.grd, cosa);
            QVERIFY2(
                Mostrato().Mese() == 2 && Mostrato().Anno() == 2005 && Mostrato().Risorsa() == 0,
                cosa);
            // A checkable button toggles itself before its click is handled, so finding only 2
            // pressed shows that the refusal also put the buttons back. The same holds for the two
            // combos, whose index has already changed when the refusal comes.
            QVERIFY2(Premuti(f) == QList<int>{2}, cosa);
            QVERIFY2(f.cboAnno->currentText() == "2005", cosa);
            QVERIFY2(f.cboRisorsa->currentIndex() == 0, cosa);
            QVERIFY2(RigaInModifica == NrRigheMese + 1, cosa);
            f.lblStop->clear();
            f.cboAnno->setFocus();
        };
        f.cboAnno->setFocus();
        f.cmdMese[3]->click();
        rifiutato("Mar");
        f.cboAnno->setCurrentIndex(2006 - 1980);
        rifiutato("anno");
        f.cboRisorsa->setCurrentIndex(1);
        rifiutato("risorsa");
        f.cmdProssMese->click();
        rifiutato("mese successivo");
        f.cmdPrecMese->click();
        rifiutato("mese precedente");

        // Nor does the window close.
        QVERIFY(!f.close());
        // QWidget::close returns false when the close event is ignored, and the window then stays
        // on screen.
        QVERIFY(f.isVisible());

        // Once the row has its day, the next click goes through.
        m.Scrivi(RigaInModifica,
                 {{"GIORNO", 3}, {"RISORSA", QString("Banca")}, {"RISORSAID", banca}});
        // The same click that was refused at the start. The row is stored first, taking the
        // movements from 0 to 1 and RigaInModifica back to 0, and only then does the month change.
        f.cmdMese[3]->click();
        QCOMPARE(Mostrato().Mese(), short(3));
        QCOMPARE(RigaInModifica, short(0));
        QCOMPARE(m.NumeroMovimenti(), 1);
        f.hide();
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // A month button clicked, or a year chosen in the list: the grid has
    // the keyboard, so F3 and the Modifica menu act on the month shown.
    void laGrigliaDopoMeseEAnno() {
        Editore e;
        Copione c;
        e.Mov(e.banca, QDate(2005, 4, 10), 0, 20, true, 0, "Aprile", e.spesa);
        e.Mov(e.banca, QDate(2006, 4, 12), 0, 30, true, 0, "Aprile 2006", e.spesa);
        frmMain& f = frmMain::Istanza();
        f.Aggiorna();
        f.MostraData(QDate(2005, 3, 1));
        QAction* inverti = f.findChild<QAction*>("mnuInvSaldo");
        // Reads the mark from the table, not from the grid, so it proves that the inversion was
        // stored. Rows are found by exact description, so each one needs its own.
        const auto saldato = [&](const char* desc) {
            return e.archivio.Valore("SELECT sal FROM T_Mov WHERE Desc=?", {QString(desc)})
                .toString();
        };

        QTest::mouseClick(f.cmdMese[4], Qt::LeftButton);
        QCOMPARE(Mostrato().Mese(), short(4));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.grd));
        QVERIFY(inverti->isEnabled());
        // The key goes to whichever widget has the focus, as a user's would; the settled movement
        // loses its mark only if that is the grid showing April.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QCOMPARE(saldato("Aprile"), QString());

        f.cboAnno->setFocus();
        // The command is off while the combo has the focus, so finding it enabled after the year
        // changes shows that the grid got the keyboard back.
        QVERIFY(!inverti->isEnabled());
        QTest::keyClick(f.cboAnno, Qt::Key_Down);
        QCOMPARE(Mostrato().Anno(), short(2006));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.grd));
        QVERIFY(inverti->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QCOMPARE(saldato("Aprile 2006"), QString());
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    void pannelli() {
        Mese m;
        Copione c;
        c.Ora = QDateTime(QDate(2004, 3, 15), QTime(9, 0));
        frmMain& f = frmMain::Istanza();
        // Starts from neither panel, so the states checked next come from this call to
        // ModalitaMain.
        DatiArchivio().ModoMain = ModoPrincipale::Nessuno;
        f.ModalitaMain(ModoPrincipale::PaginaIniziale);
        QCOMPARE(f.lblDay->text(), "Lun 15 mar 2004");
        QVERIFY(f.cmdHP->isChecked() && !f.cmdMov->isChecked());
        // isHidden reports each panel's own state even if the window is not on screen, where
        // isVisible would be false for both.
        QVERIFY(f.panMain->isHidden() && !f.panStart->isHidden());
        QVERIFY(!bCambioLista);

        // The panel buttons switch; the register reloads its month.
        Mostrato().ImpostaMese(3);
        // The period is set on the shared state, not through the window's controls, and the
        // changed flag is raised by hand. The click on cmdMov must then load March 2005 and lower
        // the flag. With no movements in the month, row 1 is the one offered for a new movement.
        Mostrato().ImpostaAnno(2005);
        DatiArchivio().bMovModificati = true;
        f.cmdMov->click();
        QCOMPARE(DatiArchivio().ModoMain, ModoPrincipale::Registro);
        QVERIFY(!f.panMain->isHidden() && f.panStart->isHidden());
        QVERIFY(!DatiArchivio().bMovModificati);
        QCOMPARE(m.Testo(1, "GRUPPO"), "<< nuovo mov. >>");
        f.cmdHP->click();
        QCOMPARE(DatiArchivio().ModoMain, ModoPrincipale::PaginaIniziale);
        QVERIFY(f.panMain->isHidden());
        QCOMPARE(c.Chiamate().size(), 0);
    }
};

// The moc output is included after the class because a Q_OBJECT class declared in a .cpp file must
// be fully defined before its generated code.
ZOQ_TEST(tst_Navigazione)
#include "tst_Navigazione.moc"
