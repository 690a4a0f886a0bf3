// The summaries window: opening defaults, the period lists, a computation and
// its two faces, nothing found, the capacity message, the chart button and
// its slot, print and export, errors and the busy guard.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "analyses/AperturaBudget.h"
#include "analyses/frmAnaRiepiloghi.h"
#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/StatoRegistro.h"
#include "startup/frmStampaGrid.h"
#include "startup/modIni.h"
#include "tests/analyses/Riepiloghi.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Drives the summaries window through its controls and checks the lists, the sheet and which of
// its two faces is up, settings or results. Finestra sets the register's month and loads the
// single window, whose default periods come from that month. Message boxes are answered by the
// script object, so a reply is queued before the action that raises the message. The slots in
// "aperture" are global and outlive a test, so they are emptied again for the next one.
QString Testo(Copione& c) { return c.Ultima("MsgBox").Argomenti["testo"].toString(); }

// The window, loaded, with the register on the month.
frmAnaRiepiloghi& Finestra(short mese, short anno) {
    // The month has to be set before Istanza, since the window fills its default periods from it
    // while loading.
    Mostrato().ImpostaMese(mese);
    Mostrato().ImpostaAnno(anno);
    return frmAnaRiepiloghi::Istanza();
}

QStringList Periodi(frmAnaRiepiloghi& f) {
    QStringList p;
    for (int i = 0; i < 3; ++i) p << f.cboPer[i]->currentText() + ' ' + f.cboAnno[i]->currentText();
    return p;
}

// A missing entry fails the test under its own name and leaves the list as it was. QVERIFY2
// returns from this helper only, so the calling test goes on to its next line.
void ScegliVoce(QComboBox* c, const QString& testo) {
    const int i = c->findText(testo);
    QVERIFY2(i >= 0, qPrintable(testo));
    c->setCurrentIndex(i);
}

// isHidden reads the widget's own flag. isVisible would also be false as long as the window itself
// is not shown, and several tests never show it.
bool FacciaRisultati(frmAnaRiepiloghi& f) {
    return !f.panGrid->isHidden() && f.frmImpostazioni->isHidden() && f.cmdRicalcola->isHidden() &&
           !f.cmdImpostazioni->isHidden() && !f.cmdStampa->isHidden() &&
           !f.cmdGrafici->isHidden() && !f.cmdToExcel->isHidden();
}

// The mirror of FacciaRisultati for the panel, the settings frame and the buttons that swap, plus
// the two buttons that must stay. cmdToExcel is not part of this check.
bool FacciaImpostazioni(frmAnaRiepiloghi& f) {
    return f.panGrid->isHidden() && !f.frmImpostazioni->isHidden() && !f.cmdRicalcola->isHidden() &&
           f.cmdImpostazioni->isHidden() && f.cmdStampa->isHidden() && f.cmdGrafici->isHidden() &&
           !f.cmdSimple->isHidden() && !f.cmdEsci->isHidden();
}

}  // namespace

class tst_frmAnaRiepiloghi : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // The slot may still hold a lambda that refers to locals of the finished test, and a
        // filled slot would enable the chart button in the next one.
        aperture::frmAnaRiepiloghiGrafici.Svuota();
        if (frmAnaRiepiloghi::Caricata()) delete &frmAnaRiepiloghi::Istanza();
    }

    void aperturaPredefinita() {
        Copione c;
        ArchivioRiepiloghi a;
        a.Soggetto("Enel");
        a.Destinazione("Casa");
        frmAnaRiepiloghi& f = Finestra(3, 2006);
        QCOMPARE(f.objectName(), QString("frmAnaRiepiloghi"));
        QCOMPARE(f.windowTitle(), QString("Analisi Riepiloghi"));
        QCOMPARE(f.property("HelpContextID").toInt(), 70);
        QCOMPARE(f.cboTipo->currentText(), QString("Sottogruppo"));
        QCOMPARE(f.cboTipo->count(), 5);
        QVERIFY(f.opt3Per->isChecked());
        QVERIFY(!f.opt12Mes->isChecked());
        QVERIFY(f.panMesi->isHidden());
        QVERIFY(!f.panPeriodi->isHidden());
        QVERIFY(FacciaImpostazioni(f));
        QCOMPARE(f.cboTipoPer->currentText(), QString("Mese"));
        QCOMPARE(f.cboTipoPer->count(), 6);
        QCOMPARE(f.cboRisorsa->currentText(), QString("- < Tutte > -"));
        QCOMPARE(f.cboDestinazione->currentText(), QString("- < Tutte > -"));
        QCOMPARE(f.cboGruppo->currentText(), QString("- < Tutti > -"));
        QCOMPARE(f.cboSoggetto->currentText(), QString("- < Tutti > -"));
        QCOMPARE(f.cboRaggruppamento->currentText(), QString("- < Tutti > -"));
        QVERIFY(f.cboGruppo->findText("+ Stipendio") > 0);
        QVERIFY(f.cboSoggetto->findText("Enel") > 0);
        // Three months ending with the register's own, oldest first.
        QCOMPARE(Periodi(f), QStringList({"Gennaio 2006", "Febbraio 2006", "Marzo 2006"}));
        QCOMPARE(f.cboPer[0]->itemText(0), QString("- < Nessuno > -"));
        // Twelve months plus the "none" entry at index 0.
        QCOMPARE(f.cboPer[0]->count(), 13);
        QCOMPARE(f.cboDaMese->currentText(), QString("Gennaio"));
        QCOMPARE(f.cboDaAnno->currentText(), QString("2006"));
        // The twelve months start in January of the register's year, so they end in December of
        // the same year.
        QCOMPARE(f.lblAData->text(), QString("Dicembre 2006"));
        // No chart window is registered in the slot, so the button starts disabled.
        QVERIFY(!f.cmdGrafici->isEnabled());
        delete &f;

        // A fresh load in January: the three periods reach back into 2005, while the start of the
        // twelve months stays in 2006.
        frmAnaRiepiloghi& g = Finestra(1, 2006);
        QCOMPARE(Periodi(g), QStringList({"Novembre 2005", "Dicembre 2005", "Gennaio 2006"}));
        QCOMPARE(g.cboDaAnno->currentText(), QString("2006"));
    }

    // The period lists and the end of the twelve months follow every change
    // of their lists, made by code too; the mode switches the frames.
    void periodiEMesi() {
        Copione c;
        ArchivioRiepiloghi a;
        frmAnaRiepiloghi& f = Finestra(3, 2006);
        // A year unlike the others shows below that changing the kind of period refills the period
        // lists but keeps the years.
        f.cboAnno[1]->setCurrentText("2001");
        ScegliVoce(f.cboTipoPer, "Trimestre");
        // After the change the first list stands on its first period and the other two on "none".
        QCOMPARE(Periodi(f), QStringList({"Gen-Mar 2006", "- < Nessuno > - 2001",
                                          "- < Nessuno > - 2006"}));
        // Four quarters plus "none"; for "Anno" below, the one whole-year period plus "none" makes
        // 2.
        QCOMPARE(f.cboPer[1]->count(), 5);
        ScegliVoce(f.cboTipoPer, "Anno");
        QCOMPARE(f.cboPer[2]->count(), 2);
        QCOMPARE(f.cboPer[0]->currentText(), QString("Gen-Dic"));

        f.opt12Mes->setChecked(true);
        QVERIFY(!f.panMesi->isHidden());
        QVERIFY(f.panPeriodi->isHidden());
        ScegliVoce(f.cboDaAnno, "2005");
        ScegliVoce(f.cboDaMese, "Marzo");
        // The end is eleven months after the start: March 2005 gives February of the next year,
        // whereas a January start stays within its year.
        QCOMPARE(f.lblAData->text(), QString("Febbraio 2006"));
        ScegliVoce(f.cboDaMese, "Gennaio");
        QCOMPARE(f.lblAData->text(), QString("Dicembre 2005"));
        f.opt3Per->setChecked(true);
        QVERIFY(f.panMesi->isHidden());
        QVERIFY(!f.panPeriodi->isHidden());
    }

    // The worked example through the window: the result face, the chart
    // button following its slot, back to the settings.
    void calcoloEFacce() {
        Copione c;
        ArchivioRiepiloghi a;
        frmAnaRiepiloghi& f = Finestra(3, 2024);
        f.show();
        ScegliVoce(f.cboTipo, "Gruppo");
        f.cmdRicalcola->click();
        QVERIFY(FacciaRisultati(f));
        QVERIFY(f.Progress->isHidden());
        QCOMPARE(f.grd->UltimaRiga(), 6);
        // The three months, their sum and their average: 2000 + 2080 + 2000 = 6080, and 6080 / 3 =
        // 2026.67.
        QCOMPARE(RigaRiepilogo(f.grd, 2),
                 QStringList({"Stipendio", "2000.00", "2080.00", "2000.00", "6080.00", "2026.67"}));
        QCOMPARE(RigaRiepilogo(f.grd, 6).first(), QString("SALDO EUR"));
        // Repaint must be on again once the computation is over, or the grid would stay frozen on
        // screen.
        QVERIFY(f.grd->Ridisegno());
        QVERIFY(f.cmdStampa->isEnabled());
        QVERIFY(f.cmdToExcel->isEnabled());
        QVERIFY(!f.cmdGrafici->isEnabled());  // no chart window yet
        // Columns 2 to the last all as wide as the widest.
        for (int col = 3; col <= 6; ++col)
            QCOMPARE(f.grd->LarghezzaColonnaTwip(col), f.grd->LarghezzaColonnaTwip(2));

        F1Book* letta = nullptr;
        QWidget* sopra = nullptr;
        // The lambda notes what the button hands over, the grid and the window to open above, and
        // then throws on purpose to see that the click handler swallows the error.
        aperture::frmAnaRiepiloghiGrafici.Imposta([&](F1Book* g, QWidget* w) {
            letta = g;
            sopra = w;
            throw std::runtime_error("grafico");
        });
        QVERIFY(!f.cmdGrafici->isEnabled());  // follows the slot at the next computation
        f.cmdImpostazioni->click();
        QVERIFY(FacciaImpostazioni(f));
        f.cmdRicalcola->click();
        QVERIFY(f.cmdGrafici->isEnabled());
        f.cmdGrafici->click();  // its error is ignored
        QCOMPARE(letta, f.grd);
        QCOMPARE(sopra, static_cast<QWidget*>(&f));
        QVERIFY(FacciaRisultati(f));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // At its opening size the window shows a three-month summary whole, up
    // to "Media", with names as long as the tables take (30 characters) and
    // amounts in the millions.
    void mediaInVistaAllApertura() {
        Copione c;
        ArchivioRiepiloghi a;
        // 29 characters; the digit appended to the group and to the sub-group brings each name to
        // 30.
        const QString lungo = QStringLiteral("Manutenzione straordinaria àè");
        a.db().Execute("UPDATE T_Gruppi SET \"Desc\"=? WHERE GruppoID=?", {lungo + "1", a.spesa});
        const qint32 sotto = a.Sottogruppo(a.spesa, lungo + "2");
        for (int m = 1; m <= 3; ++m)
            a.Scrivi({.giorno = QDate(2024, m, 7), .risorsa = a.cassa, .usc = 12345678.9,
                      .gruppo = a.spesa, .sottogruppo = sotto});
        frmAnaRiepiloghi& f = Finestra(3, 2024);
        f.show();
        // The geometry read below is that of the laid-out window, so the test waits until it is
        // really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.cmdRicalcola->click();
        QVERIFY(FacciaRisultati(f));
        QCOMPARE(f.grd->TitoloColonna(f.grd->UltimaColonna()), QString("Media"));
        long x = 0, y = 0, w = 0, h = 0;
        bool visibile = false;
        const int ultima = f.grd->UltimaColonna();
        f.grd->RettangoloSchermo(ultima - 1, 0, ultima, 1, x, y, w, h, visibile);
        // A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips.
        const double twipPerPixel = 1440.0 / f.grd->logicalDpiX();
        // QRect::right() is left + width - 1; the added 1 gives the true edge of the viewport.
        QVERIFY2((x + w) / twipPerPixel <= f.grd->viewport()->geometry().right() + 1,
                 qPrintable(QStringLiteral("%1 > %2").arg((x + w) / twipPerPixel)
                                .arg(f.grd->viewport()->geometry().right())));
    }

    // Nothing found: the warning, print and chart disabled, export not,
    // the face unchanged (an empty grid on the result face).
    void nienteTrovato() {
        Copione c;
        ArchivioRiepiloghi a;
        // With the slot filled, a disabled chart button can only come from the empty result.
        aperture::frmAnaRiepiloghiGrafici.Imposta([](F1Book*, QWidget*) {});
        frmAnaRiepiloghi& f = Finestra(3, 2024);
        f.show();
        // Index 0 is "none", so no period at all is asked for.
        for (QComboBox* p : f.cboPer) p->setCurrentIndex(0);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRicalcola->click();
        QCOMPARE(Testo(c), QString("Nessun movimento con i criteri impostati è stato trovato!"));
        QVERIFY(FacciaImpostazioni(f));
        QVERIFY(!f.cmdStampa->isEnabled());
        QVERIFY(!f.cmdGrafici->isEnabled());
        QVERIFY(f.cmdToExcel->isEnabled());
        QVERIFY(f.cmdRicalcola->isEnabled());

        // Index 1 is January, with the year still 2024: the computation finds movements and the
        // buttons disabled before come back.
        f.cboPer[0]->setCurrentIndex(1);
        f.cmdRicalcola->click();
        QVERIFY(FacciaRisultati(f));
        QVERIFY(f.cmdStampa->isEnabled() && f.cmdGrafici->isEnabled());
        // From the result face (the chooser computes there): an empty grid.
        f.cboPer[0]->setCurrentIndex(6);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.Ricalcola();
        QCOMPARE(c.Conta("MsgBox"), 2);
        QVERIFY(FacciaRisultati(f));
        // The earlier summary must not linger under the warning: a single blank row is left.
        QCOMPARE(f.grd->UltimaRiga(), 1);
        QVERIFY(f.grd->TestoCella(1, 1).isEmpty());
        QVERIFY(!f.cmdStampa->isEnabled() && !f.cmdGrafici->isEnabled());
        QVERIFY(f.cmdToExcel->isEnabled());
    }

    // 501 payees in one period: the message once, 500 payees in the sheet.
    void capacita() {
        Copione c;
        ArchivioRiepiloghi a;
        // The archive comes with movements of its own, which would add to the 501 entries.
        a.db().Execute("DELETE FROM T_Mov");
        {
            // One transaction holds the 501 payees and their movements; it is committed and closed
            // by the end of the block, before the window reads the archive.
            jet::Transazione t(a.db());
            for (int i = 0; i < 501; ++i) {
                // Padding to three digits makes alphabetical order match the numbers: S000 to S499
                // fill rows 1 to 500 and S500 is the one dropped.
                const qint32 s = a.Soggetto(QString("S%1").arg(i, 3, 10, QChar('0')));
                a.Scrivi({.giorno = {2024, 1, 2}, .risorsa = a.cassa, .usc = 1, .gruppo = a.spesa,
                          .soggetto = s});
            }
            t.Commit();
        }
        frmAnaRiepiloghi& f = Finestra(3, 2024);
        ScegliVoce(f.cboTipo, "Soggetto");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRicalcola->click();
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(Testo(c), QString("Troppe voci trovate: vengono supportate al massimo 500 voci!"));
        QCOMPARE(f.grd->UltimaRiga(), 504);
        QCOMPARE(f.grd->TestoCella(500, 1), QString("S499"));
        // 500 payees at -1 each in January. The dropped payee is missing from the total too, which
        // would otherwise read -501.00.
        QCOMPARE(RigaRiepilogo(f.grd, 503)[1], QString("-500.00"));
    }

    // A close and a second start sent during a computation change nothing.
    void guardia() {
        Copione c;
        ArchivioRiepiloghi a;
        frmAnaRiepiloghi& f = Finestra(3, 2024);
        f.show();
        bool occupata = false, visibile = false, ancoraOccupata = false;
        // The timer can fire only when the computation started below lets events through, so this
        // code runs in the middle of it. Were no events processed, "occupata" would stay false and
        // the test would fail.
        QTimer::singleShot(0, &f, [&] {
            occupata = f.InElaborazione();
            visibile = f.cmdEsci->isEnabled() || f.cmdRicalcola->isEnabled();
            f.close();
            QTest::keyClick(&f, Qt::Key_Escape);
            // Called directly, since the button is disabled by now and a click on it would do
            // nothing.
            f.cmdRicalcola_Click();
            f.Ricalcola();
            // Read after the refused attempts: a second start must not clear the busy state of the
            // first.
            ancoraOccupata = f.InElaborazione();
        });
        // Turns null if the close sent from the timer destroys the window.
        QPointer<frmAnaRiepiloghi> p = &f;
        f.cmdRicalcola_Click();
        QVERIFY(occupata);
        QVERIFY(!visibile);
        QVERIFY(ancoraOccupata);
        QVERIFY(p && p->isVisible());
        QVERIFY(FacciaRisultati(f));
        QVERIFY(f.cmdEsci->isEnabled() && f.cmdImpostazioni->isEnabled() &&
                f.cmdStampa->isEnabled());
        QCOMPARE(f.grd->UltimaRiga(), 10);
    }

    // Any other error: the report, the bar hidden, repaint back on, the face
    // unchanged.
    void errore() {
        Copione c;
        ArchivioRiepiloghi a;
        frmAnaRiepiloghi& f = Finestra(3, 2024);
        f.show();
        // Without this view the computation's query fails.
        a.db().Execute("DROP VIEW Q_Mov");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRicalcola->click();
        // The report names the routine in which the error was caught.
        QVERIFY(Testo(c).contains("frmAnaRiepiloghi!Ricalcola"));
        QVERIFY(FacciaImpostazioni(f));
        QVERIFY(f.Progress->isHidden());
        QVERIFY(f.grd->Ridisegno());
        QVERIFY(!f.InElaborazione());
        QVERIFY(f.cmdRicalcola->isEnabled());
    }

    // Print under the key "Riepiloghi"; the spreadsheet export.
    void stampaEdEsportazione() {
        Copione c;
        ArchivioRiepiloghi a;
        frmAnaRiepiloghi& f = Finestra(3, 2024);
        Modali m;  // the window stays hidden: a modal one shown is not expected
        f.cmdRicalcola->click();
        QPrinter pdf(QPrinter::HighResolution);
        // Printing goes to a PDF file, so the test needs no real printer and can check the size of
        // what was written.
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(QDir::temp().filePath("riepiloghi-stampa.pdf"));
        c.Stampante = &pdf;
        // Registered before the click: the print window is modal, and the click returns only after
        // this handler has closed it.
        m.Quando("frmStampaGrid", [](QWidget*) {
            frmStampaGrid& s = frmStampaGrid::Istanza();
            s.cmdSalva_Click();
            s.cmdStampa_Click();
            s.cmdEsci_Click();
        });
        f.cmdStampa->click();
        QCOMPARE(m.Rimaste(), 0);
        // cmdSalva stored the print settings under names that carry the window's own key, here RI.
        QVERIFY(a.Valore("SELECT count(*) FROM CFG WHERE dsc LIKE 'GRIDPRINT_RI_%'").toInt() > 0);
        QVERIFY(QFileInfo(pdf.outputFileName()).size() > 0);
        // The sheet's own background stays as it was.
        QCOMPARE(f.grd->Foglio().formatoCella(1, 1).coloreMotivo, 12648384L);

        c.Rispondi("ApriDocumento", 42);
        f.cmdToExcel->click();
        QCOMPARE(c.Conta("ApriDocumento"), 1);
        QVERIFY(c.Ultima("ApriDocumento").Argomenti["percorso"].toString().contains(
            "EsportazioneVobra"));
    }

    // The window's slot: the one instance until it is closed.
    void apertura() {
        Copione c;
        ArchivioRiepiloghi a;
        // The slot is empty until RiempiApertureRiepiloghi fills it.
        QVERIFY(!aperture::frmAnaRiepiloghi.Disponibile());
        RiempiApertureRiepiloghi();
        QVERIFY(aperture::frmAnaRiepiloghi.Disponibile());
        QPointer<QDialog> prima = aperture::frmAnaRiepiloghi();
        QCOMPARE(prima->objectName(), QString("frmAnaRiepiloghi"));
        QCOMPARE(aperture::frmAnaRiepiloghi(), prima.data());
        prima->show();
        QTest::keyClick(prima, Qt::Key_Escape);
        // The closed window is deleted later, from the event loop, so the test has to wait for the
        // pointer to turn null.
        QTRY_VERIFY(!prima);
        // Selects the section that the next read uses. Closing the window must have written its
        // entry there.
        IniSezione("frmAnaRiepiloghi");
        QCOMPARE(IniLeggiLong("Win_RePos", 0), 1);
        QDialog* seconda = aperture::frmAnaRiepiloghi();
        QVERIFY(seconda);
        // cleanup empties the chart's slot only; this one is emptied here, while the second window
        // is left for cleanup to delete.
        aperture::frmAnaRiepiloghi.Svuota();
    }
};

ZOQ_TEST(tst_frmAnaRiepiloghi)
#include "tst_frmAnaRiepiloghi.moc"
