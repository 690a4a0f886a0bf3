// The guided summaries chooser: its presets relative to today, the filters
// cleared and the kind kept, the computation, and Zumbo's showing or not.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "analyses/frmAnaRiepiloghi.h"
#include "analyses/frmAnaRiepiloghiSimple.h"
#include "platform/grid/F1Book.h"
#include "register/StatoRegistro.h"
#include "startup/Liste.h"
#include "tests/analyses/Riepiloghi.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Tests the chooser that presets the summaries window from today's date and starts the
// computation. The chooser is modal, so Scelta and Indietro queue a handler for its next showing
// before the test clicks cmdSimple or calls Zumbo, which return once it is closed. Today is set
// through the script's clock and differs from the register's month in most cases, so periods taken
// from the wrong one would show. The results are then read from the summaries window itself.
frmAnaRiepiloghi& Finestra() {
    Mostrato().ImpostaMese(3);
    Mostrato().ImpostaAnno(2024);
    return frmAnaRiepiloghi::Istanza();
}

// The chooser's next showing presses that preset with that kind of item.
void Scelta(Modali& m, int preset, int tipo = 1, QString* descrizione = nullptr) {
    // Captured by value because the handler runs after Scelta has returned. The string behind
    // "descrizione" must live until the chooser has been shown.
    m.Quando("frmAnaRiepiloghiSimple", [=](QWidget* w) {
        auto* s = static_cast<frmAnaRiepiloghiSimple*>(w);
        QCOMPARE(s->windowTitle(), QString(" Zumbo"));
        // The chooser opens on kind 1, whatever an earlier showing had selected.
        QVERIFY(s->optTipo[1]->isChecked());
        if (descrizione) *descrizione = s->lblDesc->text();
        s->optTipo[tipo]->setChecked(true);
        // The kind is set first: pressing a preset confirms and closes the chooser.
        s->cmdScelta[preset]->click();
    });
}

// Closes the chooser's next showing without a choice. It serves one showing, so it is queued again
// for the next.
void Indietro(Modali& m) {
    m.Quando("frmAnaRiepiloghiSimple",
             [](QWidget* w) { static_cast<frmAnaRiepiloghiSimple*>(w)->cmdEsci->click(); });
}

QStringList Periodi(frmAnaRiepiloghi& f) {
    QStringList p;
    for (int i = 0; i < 3; ++i) p << f.cboPer[i]->currentText() + ' ' + f.cboAnno[i]->currentText();
    return p;
}

bool Risultati(frmAnaRiepiloghi& f) { return !f.panGrid->isHidden() && f.frmImpostazioni->isHidden(); }

}  // namespace

class tst_frmAnaRiepiloghiSimple : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        if (frmAnaRiepiloghi::Caricata()) delete &frmAnaRiepiloghi::Istanza();
    }

    void presets_data() {
        QTest::addColumn<QDate>("oggi");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("tipoPeriodo");  // "" for twelve months
        QTest::addColumn<QStringList>("periodi");   // or the start and "fino a"
        // The last three months end with today's month and may cross the year: January 2006
        // reaches back to November 2005.
        QTest::newRow("ultimi 3 mesi") << QDate(2006, 1, 15) << 0 << "Mese"
                                       << QStringList{"Novembre 2005", "Dicembre 2005",
                                                      "Gennaio 2006"};
        QTest::newRow("anno mese per mese") << QDate(2006, 7, 9) << 1 << ""
                                            << QStringList{"Gennaio 2006", "Dicembre 2006"};
        // The three four-month periods cover the whole of today's year, the part still to come
        // included.
        QTest::newRow("quadrimestri") << QDate(2006, 7, 9) << 2 << "Quadrimestre"
                                      << QStringList{"Gen-Apr 2006", "Mag-Ago 2006",
                                                     "Set-Dic 2006"};
        // The twelve months end with today's month, so March 2006 starts in April 2005. In
        // December the start is January of the same year, the case in the next row.
        QTest::newRow("ultimi 12 mesi") << QDate(2006, 3, 20) << 3 << ""
                                        << QStringList{"Aprile 2005", "Marzo 2006"};
        QTest::newRow("ultimi 12 mesi in dicembre") << QDate(2006, 12, 1) << 3 << ""
                                                    << QStringList{"Gennaio 2006", "Dicembre 2006"};
        // The 31st is a day that many months lack; the comparison goes by month and year, one and
        // two years back.
        QTest::newRow("mese a confronto") << QDate(2006, 5, 31) << 4 << "Mese"
                                          << QStringList{"Maggio 2004", "Maggio 2005",
                                                         "Maggio 2006"};
        // The quarter is the one that holds today's month: May falls in Apr-Giu, and December, in
        // the next row, in Ott-Dic.
        QTest::newRow("trimestre a confronto") << QDate(2006, 5, 2) << 5 << "Trimestre"
                                               << QStringList{"Apr-Giu 2004", "Apr-Giu 2005",
                                                              "Apr-Giu 2006"};
        QTest::newRow("trimestre di dicembre") << QDate(2006, 12, 31) << 5 << "Trimestre"
                                               << QStringList{"Ott-Dic 2004", "Ott-Dic 2005",
                                                              "Ott-Dic 2006"};
        QTest::newRow("anni a confronto") << QDate(2006, 2, 2) << 6 << "Anno"
                                          << QStringList{"Gen-Dic 2004", "Gen-Dic 2005",
                                                         "Gen-Dic 2006"};
    }
    // Each preset from cmdSimple: the filters cleared, the kind kept, the
    // periods preset and computed (nothing in 2006: the warning).
    void presets() {
        QFETCH(QDate, oggi);
        QFETCH(int, preset);
        QFETCH(QString, tipoPeriodo);
        QFETCH(QStringList, periodi);
        Copione c;
        // The clock must be set before the chooser opens, as its text and its presets depend on
        // it.
        c.Ora = QDateTime(oggi, QTime(10, 0));
        ArchivioRiepiloghi a;
        const qint32 enel = a.Soggetto("Enel");
        frmAnaRiepiloghi& f = Finestra();
        Modali m;  // the window stays hidden: a modal one shown is not expected
        // Filters are moved off their first entry here, so that finding them at index 0 below
        // proves they were cleared.
        SelezionaID(f.cboRisorsa, a.cassa);
        SelezionaID(f.cboSoggetto, enel);
        f.cboGruppo->setCurrentIndex(1);
        // A preset of twelve months has no use for the kind of period; the unusual index 4 shows
        // that it is not touched.
        if (tipoPeriodo.isEmpty()) f.cboTipoPer->setCurrentIndex(4);  // left as it was
        QString descrizione;
        // Kind 3 of the chooser is "Soggetto", which sits at index 4 in cboTipo: the two
        // numberings differ.
        Scelta(m, preset, 3, &descrizione);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdSimple->click();
        QCOMPARE(m.Rimaste(), 0);
        // Read after the chooser has closed; this static flag tells a confirmed preset from
        // "Indietro".
        QVERIFY(frmAnaRiepiloghiSimple::Confermato);
        // The chooser's text closes with today's date, for instance ":  15/01/06" for 15 January
        // 2006.
        QVERIFY(descrizione.endsWith(":  " + oggi.toString("dd/MM/yy")));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Nessun movimento con i criteri impostati è stato trovato!"));
        for (QComboBox* filtro : {f.cboRisorsa, f.cboSoggetto, f.cboGruppo, f.cboDestinazione,
                                  f.cboRaggruppamento})
            QCOMPARE(filtro->currentIndex(), 0);
        QCOMPARE(f.cboTipo->currentText(), QString("Soggetto"));
        if (tipoPeriodo.isEmpty()) {
            QVERIFY(f.opt12Mes->isChecked());
            QVERIFY(!f.panMesi->isHidden());
            QCOMPARE(f.cboDaMese->currentText() + ' ' + f.cboDaAnno->currentText(), periodi[0]);
            QCOMPARE(f.lblAData->text(), periodi[1]);
            QCOMPARE(f.cboTipoPer->currentIndex(), 4);
        } else {
            QVERIFY(f.opt3Per->isChecked());
            QVERIFY(!f.panPeriodi->isHidden());
            QCOMPARE(f.cboTipoPer->currentText(), tipoPeriodo);
            QCOMPARE(Periodi(f), periodi);
        }
    }

    // A preset that finds something computes into the window, from either face.
    void calcolaEIndietro() {
        Copione c;
        c.Ora = QDateTime(QDate(2024, 3, 10), QTime(9, 0));
        ArchivioRiepiloghi a;
        frmAnaRiepiloghi& f = Finestra();
        Modali m;  // the window stays hidden: a modal one shown is not expected
        Scelta(m, 0, 0);  // the last three months by category
        f.cmdSimple->click();
        QVERIFY(Risultati(f));
        QCOMPARE(f.grd->UltimaRiga(), 6);
        QCOMPARE(RigaRiepilogo(f.grd, 6).first(), QString("SALDO EUR"));
        QCOMPARE(c.Conta("MsgBox"), 0);

        // "Indietro" from the result face leaves everything as it was.
        f.cboTipo->setCurrentIndex(4);
        Indietro(m);
        f.cmdSimple->click();
        QVERIFY(!frmAnaRiepiloghiSimple::Confermato);
        QVERIFY(Risultati(f));
        QCOMPARE(f.cboTipo->currentText(), QString("Soggetto"));
        QCOMPARE(f.grd->UltimaRiga(), 6);
        // The same from the settings face, which must stay up.
        f.cmdImpostazioni->click();
        Indietro(m);
        f.cmdSimple->click();
        QVERIFY(!Risultati(f));
        QCOMPARE(m.Rimaste(), 0);
    }

    // Zumbo: "Indietro" shows nothing and keeps the window loaded and hidden,
    // which the next opening shows as it was; a confirmed preset computes
    // and shows it; one that finds nothing shows it on its settings.
    void zumbo() {
        Copione c;
        c.Ora = QDateTime(QDate(2024, 3, 10), QTime(9, 0));
        ArchivioRiepiloghi a;
        Modali m;
        Mostrato().ImpostaMese(3);
        Mostrato().ImpostaAnno(2024);
        Indietro(m);
        frmAnaRiepiloghi::Zumbo();
        QCOMPARE(m.Rimaste(), 0);
        QVERIFY(frmAnaRiepiloghi::Caricata());
        QPointer<frmAnaRiepiloghi> f = &frmAnaRiepiloghi::Istanza();
        QVERIFY(!f->isVisible());
        // A change made in the hidden window; the preset's own kind has to replace it in the next
        // showing.
        f->cboTipo->setCurrentIndex(2);

        // Two modal windows follow each other within one call of Zumbo, the chooser and then the
        // summaries, so both handlers are queued beforehand.
        Scelta(m, 0, 0);
        bool risultati = false;
        QString tipo;
        // The state is copied out while the window is up, since closing it unloads it. The click
        // on cmdEsci is also what lets Zumbo return.
        m.Quando("frmAnaRiepiloghi", [&](QWidget* w) {
            auto* r = static_cast<frmAnaRiepiloghi*>(w);
            risultati = Risultati(*r);
            tipo = r->cboTipo->currentText();
            r->cmdEsci->click();
        });
        frmAnaRiepiloghi::Zumbo();
        QCOMPARE(m.Rimaste(), 0);
        QVERIFY(risultati);
        // Kind 0 of the chooser has replaced the entry set by hand above.
        QCOMPARE(tipo, QString("Gruppo"));
        QTRY_VERIFY(!f);  // closed: unloaded

        // Back to a date without movements. The window was unloaded, so this call loads it anew.
        c.Ora = QDateTime(QDate(2006, 1, 15), QTime(9, 0));
        Scelta(m, 0);
        QStringList periodi;
        m.Quando("frmAnaRiepiloghi", [&](QWidget* w) {
            auto* r = static_cast<frmAnaRiepiloghi*>(w);
            risultati = Risultati(*r);
            periodi = Periodi(*r);
            r->cmdEsci->click();
        });
        c.Rispondi("MsgBox", win::Pulsante::OK);
        frmAnaRiepiloghi::Zumbo();
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(c.Conta("MsgBox"), 1);
        // "risultati" was true after the previous showing, so false can only come from this one.
        QVERIFY(!risultati);
        QCOMPARE(periodi, QStringList({"Novembre 2005", "Dicembre 2005", "Gennaio 2006"}));
    }
};

ZOQ_TEST(tst_frmAnaRiepiloghiSimple)
#include "tst_frmAnaRiepiloghiSimple.moc"
