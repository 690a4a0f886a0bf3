// The month print and the blank-grid print: the sheet handed to the print
// service (printed to PDF by its scripted dialog), with and without a result
// column, the exchange differences of all accounts, the month back in the
// grid afterwards with the user's active cell, the blank grid's rows and
// widths, and the answers and unsaved rows that print nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "archives/RiorganizzazioneArchivio.h"
#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/ColonneGriglia.h"
#include "register/StampeMese.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/Liste.h"
#include "startup/frmStampaGrid.h"
#include "tests/support/ambiente.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/infopdf.h"
#include "tests/support/mese.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// What the print service was handed.
struct Foglio {
    int righe = 0;
    QString titolo;
    std::shared_ptr<grid::Foglio> celle;
    QString Testo(int r, const char* chiave) const {
        return celle->testoMostrato(r, NumColonna(chiave));
    }
    const grid::Formato& Stile(int r, const char* chiave) const {
        return celle->formatoCella(r, NumColonna(chiave));
    }
};

// The fixture: Banca (EUR, opening 1000), a month of settled and unsettled
// rows in March 2005, a settled row in February, a PDF printer.
struct Stampa {
    Mese m;
    Copione c;
    QPrinter pdf{QPrinter::HighResolution};
    int banca = 0;

    Stampa() {
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(NuovoPercorso(".pdf"));
        c.Stampante = &pdf;
        c.Ora = QDateTime(QDate(2005, 3, 15), QTime(9, 0));
        banca = m.Risorsa("Banca", 1, 1000);
        frmMain::Istanza().Aggiorna();
    }

    // The shown month, its account chosen in the combo; the SALDO column as
    // narrow as designed and the description wide, so the result column is
    // the description.
    void Vedi(int risorsa) {
        frmMain& f = frmMain::Istanza();
        bCambioLista = true;
        f.cboRisorsa->setCurrentIndex(f.cboRisorsa->findData(risorsa));
        bCambioLista = false;
        m.Vedi(3, 2005, risorsa);
        f.grd->LarghezzaColonnaTwip(NumColonna("SALDO"), 300);
        f.grd->LarghezzaColonnaTwip(NumColonna("DESCRIZIONE"), 3000);
    }

    // Runs the print; when the dialog comes up it prints (or is left) and
    // closes. No title: it never came up.
    Foglio Esegui(void (*comando)(), bool stampa = true) {
        Foglio f;
        Comparse comparse;
        comparse.Quando("frmStampaGrid", [&](QWidget*) {
            frmStampaGrid& s = frmStampaGrid::Istanza();
            F1Book* g = frmMain::Istanza().grd;
            f.righe = g->UltimaRiga();
            f.titolo = s.windowTitle();
            f.celle = std::make_shared<grid::Foglio>(g->Foglio());
            if (stampa) s.cmdStampa_Click();
            s.cmdEsci_Click();
        });
        comando();
        return f;
    }
};

}  // namespace

class tst_StampeMese : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        RigaInModifica = 0;
        frmMain::Distruggi();
    }

    void slotRiempiti() {
        RiempiApertureStampe();
        QVERIFY(aperture::StampaMeseCorrente.Disponibile());
        QVERIFY(aperture::StampaGrigliaVuota.Disponibile());
    }

    void meseVuoto() {
        Stampa s;
        s.Vedi(s.banca);
        const Foglio f = s.Esegui(StampaMeseCorrente);
        QVERIFY(!f.titolo.isEmpty());
        QVERIFY(QFileInfo(s.pdf.outputFileName()).size() > 0);
        // The print (its job, its PDF) is named by the month it holds.
        QCOMPARE(LeggiInfoPdf(s.pdf.outputFileName()).titolo, QString("Registro marzo 2005"));
        QCOMPARE(f.Testo(3, "GIORNO"), QString("Riepilogo movimenti Marzo 2005"));
        QVERIFY(f.Stile(3, "GIORNO").grassetto);
        QCOMPARE(f.Testo(4, "GRUPPO"), QString("Totale mov. saldati"));
        QCOMPARE(f.Testo(5, "GRUPPO"), QString("Totale mov. non saldati"));
        QCOMPARE(f.Testo(5, "ENTRATA"), QString("0,00"));
        QCOMPARE(f.Testo(5, "USCITA"), QString("0,00"));
        QCOMPARE(f.Stile(5, "USCITA").colore, 0L);
        QCOMPARE(f.Testo(6, "GRUPPO"), QString("Totale complessivo"));
        QCOMPARE(f.Testo(4, "VALUTA"), QString("EUR"));
        // The new-transaction line loses its marker and gets the medium border.
        QCOMPARE(f.Testo(1, "GRUPPO"), QString());
        QCOMPARE(f.Stile(1, "GIORNO").sotto.stile, short(2));
        QCOMPARE(f.Stile(5, "GRUPPO").sotto.stile, short(6));
        // The result column is the description, and the account block follows.
        QCOMPARE(f.Testo(8, "GIORNO"), QString("Riepilogo disponibilità risorsa: Banca "));
        QCOMPARE(f.Testo(9, "GRUPPO"), QString("Disponibilità al 28 Febbraio 2005"));
        QCOMPARE(f.Testo(9, "DESCRIZIONE"), QString("1.000,00"));
        QCOMPARE(f.Testo(11, "GRUPPO"), QString("Disponibilità al 31 Marzo 2005"));
        QCOMPARE(f.righe, 12);
        // Afterwards the grid holds the month again and paints.
        F1Book* g = frmMain::Istanza().grd;
        QCOMPARE(g->UltimaRiga(), 1);
        QCOMPARE(g->TestoCella(1, NumColonna("GRUPPO")), QString("<< nuovo mov. >>"));
        QVERIFY(g->Ridisegno());
    }

    void riepilogoEDisponibilita() {
        Stampa s;
        s.m.Mov(s.banca, QDate(2005, 2, 10), 100, 0, true);
        s.m.Mov(s.banca, QDate(2005, 3, 5), 200, 0, true);
        s.m.Mov(s.banca, QDate(2005, 3, 10), 0, 50, true);
        s.m.Mov(s.banca, QDate(2005, 3, 20), 0, 30, false);
        s.m.Mov(s.banca, QDate(2005, 3, 21), 5, 0, false);
        RiorganizzaArchivio(false);
        s.Vedi(s.banca);
        QCOMPARE(NrRigheMese, short(4));
        const TTotaliCorrenti t = TotaliCorrenti();
        QCOMPARE(t.SaldoInizioMese, 1100.0);
        QCOMPARE(t.SaldoFineMese, 1250.0);
        F1Book* g = frmMain::Istanza().grd;
        g->RigaAttiva(3);
        g->ColonnaAttiva(NumColonna("DESCRIZIONE"));
        const int id = int(s.m.Numero(3, "ID"));
        // Left without printing: the sheet is the same.
        const Foglio f = s.Esegui(StampaMeseCorrente, false);
        const int n = 4;
        const auto riga = [&](int r) {
            return QStringList{f.Testo(r, "GRUPPO"), f.Testo(r, "VALUTA"), f.Testo(r, "ENTRATA"),
                               f.Testo(r, "USCITA"), f.Testo(r, "DESCRIZIONE")};
        };
        QCOMPARE(riga(n + 4),
                 (QStringList{"Totale mov. saldati", "EUR", "200,00", "-50,00", "150,00"}));
        QCOMPARE(riga(n + 5),
                 (QStringList{"Totale mov. non saldati", "EUR", "5,00", "-30,00", "-25,00"}));
        QCOMPARE(riga(n + 6),
                 (QStringList{"Totale complessivo", "EUR", "205,00", "-80,00", "125,00"}));
        QCOMPARE(f.Stile(n + 4, "USCITA").colore, 255L);
        QCOMPARE(f.Stile(n + 5, "DESCRIZIONE").colore, 255L);
        QVERIFY(f.Stile(n + 4, "ENTRATA").grassetto);
        QCOMPARE(f.Stile(n + 4, "ENTRATA").orizzontale, short(4));
        QCOMPARE(f.Stile(n + 4, "GRUPPO").orizzontale, short(2));
        QCOMPARE(f.Stile(n + 5, "SALDO").destro.stile, short(6));
        QCOMPARE(riga(n + 9),
                 (QStringList{"Disponibilità al 28 Febbraio 2005", "EUR", "", "", "1.100,00"}));
        QCOMPARE(riga(n + 10), (QStringList{"+ Totale mov. saldati", "EUR", "", "", "150,00"}));
        QCOMPARE(f.Stile(n + 10, "GRUPPO").sotto.stile, short(6));
        QCOMPARE(riga(n + 11),
                 (QStringList{"Disponibilità al 31 Marzo 2005", "EUR", "", "", "1.250,00"}));
        QCOMPARE(f.righe, n + 12);
        QCOMPARE(g->UltimaRiga(), n + 1);
        // The user stands where he stood before the print, on the same row.
        QCOMPARE(g->RigaAttiva(), 3);
        QCOMPARE(g->ColonnaAttiva(), int(NumColonna("DESCRIZIONE")));
        QCOMPARE(int(s.m.Numero(3, "ID")), id);
        s.Esegui(StampaMeseCorrente);
        QCOMPARE(g->RigaAttiva(), 3);
        QCOMPARE(g->ColonnaAttiva(), int(NumColonna("DESCRIZIONE")));
    }

    void senzaColonnaRisultato() {
        Stampa s;
        s.m.Mov(s.banca, QDate(2005, 3, 5), 200, 0, true);
        s.Vedi(s.banca);
        F1Book* g = frmMain::Istanza().grd;
        for (int c = NumColonna("SALDO") + 1; c <= g->UltimaColonna(); ++c)
            if (c != NumColonna("SOGGETTO")) g->ColonnaNascosta(c, true);
        g->LarghezzaColonnaTwip(NumColonna("SOGGETTO"), 400);
        const Foglio f = s.Esegui(StampaMeseCorrente);
        QCOMPARE(f.righe, 1 + 7);
        QCOMPARE(f.Testo(1 + 6, "GRUPPO"), QString("Totale complessivo"));
        QCOMPARE(f.Stile(1 + 5, "SALDO").sotto.stile, short(6));
        QCOMPARE(f.Stile(1 + 5, "SALDO").destro.stile, short(0));
    }

    void differenzeSuCambi_data() {
        QTest::addColumn<bool>("tutte");
        QTest::addColumn<bool>("differenza");
        QTest::newRow("tutte le risorse") << true << true;
        QTest::newRow("una risorsa") << false << false;
    }
    void differenzeSuCambi() {
        QFETCH(bool, tutte);
        QFETCH(bool, differenza);
        Stampa s;
        const int usd = s.m.Valuta("Dollaro", "USD", 0.8);
        const int conto = s.m.Risorsa("Conto USA", usd, 0);
        s.m.Mov(s.banca, QDate(2005, 3, 5), 0, 100, true, 9);
        s.m.Mov(conto, QDate(2005, 3, 5), 130, 0, true, 9);
        RiorganizzaArchivio(false);
        frmMain::Istanza().Aggiorna();
        s.Vedi(tutte ? 0 : s.banca);
        const Foglio f = s.Esegui(StampaMeseCorrente);
        const int n = NrRigheMese;
        QCOMPARE(f.Testo(n + 11, "GRUPPO") == "+ Differenze su cambi in giroconti", differenza);
        if (differenza) {
            QCOMPARE(f.Testo(n + 11, "DESCRIZIONE"), QString("4,00"));
            QCOMPARE(f.Testo(n + 12, "GRUPPO"), QString("Disponibilità al 31 Marzo 2005"));
            QCOMPARE(f.righe, n + 13);
        } else {
            QCOMPARE(f.righe, n + 12);
        }
    }

    // A month longer than the grid prints the grid's 3000 rows with the
    // month's totals and says so above them; the reload after the print does
    // not tell the excess again.
    void meseTroppoLungo_data() {
        QTest::addColumn<int>("righe");
        QTest::addColumn<QString>("avvertenza");
        QTest::newRow("3000") << 3000 << QString();
        QTest::newRow("3001") << 3001
                              << QString(
                                     "Sono elencati solo i primi 3000 dei 3001 movimenti del "
                                     "mese; i totali sono dell'intero mese.");
    }
    void meseTroppoLungo() {
        QFETCH(int, righe);
        QFETCH(QString, avvertenza);
        Stampa s;
        s.m.Righe(s.banca, QDate(2005, 3, 10), righe);  // incomes of 1 to righe
        RiorganizzaArchivio(false);
        if (righe > 3000) s.c.Rispondi("MsgBox", win::Pulsante::OK);
        s.Vedi(s.banca);
        const int avvisi = s.c.Conta("MsgBox");
        QCOMPARE(avvisi, righe > 3000 ? 1 : 0);
        // The warning prints whole.
        bool intera = false;
        {
            Comparse comparse;
            comparse.Quando("frmStampaGrid", [&](QWidget*) {
                for (const PaginaStampata& p : PagineStampate(*frmMain::Istanza().grd))
                    if (const TestoStampato* t = p.Trova("Sono elencati"))
                        intera = t->testo == avvertenza && t->intero;
                frmStampaGrid::Istanza().cmdEsci_Click();
            });
            StampaMeseCorrente();
        }
        QCOMPARE(intera, !avvertenza.isEmpty());
        for (int volta = 0; volta < 2; ++volta) {
            const Foglio f = s.Esegui(StampaMeseCorrente);
            QCOMPARE(f.Testo(3000 + 2, "GIORNO"), avvertenza);
            QCOMPARE(f.Testo(3000 + 3, "GIORNO"), QString("Riepilogo movimenti Marzo 2005"));
            QCOMPARE(f.Testo(3000 + 4, "ENTRATA"),
                     QLocale().toString(righe * (righe + 1) / 2.0, 'f', 2));
            QCOMPARE(NrRigheMese, short(3000));
            QCOMPARE(s.c.Conta("MsgBox"), avvisi);
        }
    }

    // At the print window's defaults a month wider than its page prints in
    // bands of columns, each with the day and the category: every amount
    // stands beside its row's day and category, every total beside its name.
    void giornoECategoriaAccanto() {
        Stampa s;
        s.m.archivio.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, 2)",
                                  {QString("Spese di manutenzione del tett")});
        const int gruppo = s.m.archivio.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
        for (int i = 1; i <= 4; ++i)
            s.m.Mov(s.banca, QDate(2005, 3, i * 5), i % 2 ? 1000 + i : 0, i % 2 ? 0 : 3000 + i,
                    true, 0, QString("Descrizione lunga del movimento numero %1").arg(i), gruppo);
        RiorganizzaArchivio(false);
        s.Vedi(s.banca);
        F1Book* g = frmMain::Istanza().grd;
        g->LarghezzaColonnaTwip(NumColonna("DESCRIZIONE"), 6000);
        std::vector<PaginaStampata> pagine;
        QList<QStringList> righe;  // day, category, amount
        Comparse comparse;
        comparse.Quando("frmStampaGrid", [&](QWidget*) {
            for (int r = 1; r <= 4; ++r)
                for (const char* k : {"ENTRATA", "USCITA"})
                    if (const QString a = g->TestoCella(r, NumColonna(k)); a != "0,00")
                        righe << QStringList{g->TestoCella(r, NumColonna("GIORNO")),
                                             g->TestoCella(r, NumColonna("GRUPPO")), a};
            frmStampaGrid::Istanza().optVert->setChecked(true);
            frmStampaGrid::Istanza().PreparaStampa();
            pagine = PagineStampate(*g);
            frmStampaGrid::Istanza().cmdEsci_Click();
        });
        StampaMeseCorrente();
        QCOMPARE(righe.size(), 4);
        QVERIFY(pagine.size() > 1);
        int importi = 0, totali = 0;
        for (const PaginaStampata& p : pagine) {
            QCOMPARE(p.Tagliati(), QStringList());
            QCOMPARE(p.Sovrapposti(), QStringList());
            QCOMPARE(p.Attraversati(), QStringList());  // the totals' borders clear of them
            QVERIFY(p.Trova("Giorno") && p.Trova("Gruppo"));
            for (const QStringList& riga : righe)
                for (const TestoStampato& a : p.testi) {
                    if (a.testo != riga[2]) continue;
                    ++importi;
                    const QStringList accanto = p.Accanto(a);
                    QVERIFY2(accanto.contains(riga[0]) && accanto.contains(riga[1]),
                             qPrintable(accanto.join('|')));
                }
            if (const TestoStampato* t = p.Trova("Totale mov. saldati")) {
                const QStringList accanto = p.Accanto(*t);
                if (accanto.contains("2.004,00") || accanto.contains("-6.006,00")) ++totali;
            }
        }
        QCOMPARE(importi, 4);
        QVERIFY(totali >= 1);
    }

    // Upright or turned, a row's currency, income and expense print on one
    // band: every page with the income's heading has the expense's and the
    // currency's. The first band, with the day, category and sub-category,
    // carries them too: the names of the rows never take a band of their
    // own, without a figure.
    void entrateEUsciteInsieme_data() {
        QTest::addColumn<bool>("orizzontale");
        QTest::newRow("verticale") << false;
        QTest::newRow("orizzontale") << true;
    }
    void entrateEUsciteInsieme() {
        QFETCH(bool, orizzontale);
        Stampa s;
        // Names at their longest.
        auto& db = s.m.archivio.db();
        db.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, 2)",
                   {QString("Spese di manutenzione del tett")});
        const int gruppo = s.m.archivio.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
        db.Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES (?, ?)",
                   {QString("Riparazione straordinaria del"), gruppo});
        db.Execute("UPDATE T_Risorse SET \"Desc\"=? WHERE RisorsaID=?",
                   {QString("Conto corrente cointestato Ba"), s.banca});
        for (int i = 1; i <= 4; ++i) {
            const int mov = s.m.Mov(s.banca, QDate(2005, 3, i * 5), i % 2 ? 1000 + i : 0,
                                    i % 2 ? 0 : 3000 + i, true, 0,
                                    QString("Descrizione lunga del movimento numero %1").arg(i), gruppo);
            db.Execute("UPDATE T_Mov SET SottogruppoID=(SELECT max(SottogruppoID) FROM T_Sottogruppi) "
                       "WHERE MovID=?", {mov});
        }
        RiorganizzaArchivio(false);
        s.Vedi(s.banca);
        F1Book* g = frmMain::Istanza().grd;
        g->LarghezzaColonnaTwip(NumColonna("DESCRIZIONE"), 6000);
        QStringList titoli;
        std::vector<PaginaStampata> pagine;
        Comparse comparse;
        comparse.Quando("frmStampaGrid", [&](QWidget*) {
            for (const char* k : {"VALUTA", "ENTRATA", "USCITA"})
                if (g->LarghezzaColonnaTwip(NumColonna(k)) > 0 && !g->ColonnaNascosta(NumColonna(k)))
                    titoli << g->Foglio().colonna(NumColonna(k)).titolo;
            (orizzontale ? frmStampaGrid::Istanza().optOrizz : frmStampaGrid::Istanza().optVert)
                ->setChecked(true);
            frmStampaGrid::Istanza().PreparaStampa();
            pagine = PagineStampate(*g);
            frmStampaGrid::Istanza().cmdEsci_Click();
        });
        StampaMeseCorrente();
        QVERIFY(titoli.size() >= 2);
        QVERIFY(!pagine.empty());
        const QStringList prima = pagine[0].Testi();
        for (const QString& t : titoli + QStringList{"Sottogruppo", "Riparazione", "1.001,00"})
            QVERIFY2(prima.join('|').contains(t), qPrintable(t + ": " + prima.join('|')));
        int conTitoli = 0;
        for (const PaginaStampata& p : pagine) {
            QStringList qui;
            for (const QString& t : titoli)
                if (p.Testi().contains(t)) qui << t;
            QVERIFY2(qui.isEmpty() || qui == titoli, qPrintable(qui.join('|')));
            conTitoli += !qui.isEmpty();
        }
        QVERIFY(conTitoli >= 1);
    }

    void grigliaVuota() {
        Stampa s;
        s.m.Mov(s.banca, QDate(2005, 3, 5), 200, 0, true);
        s.Vedi(s.banca);
        // A column whose key is not in the list takes the width before it.
        ColonnaGriglia& check = ColonneGriglia[IndiceColonna("CHECK")];
        const short cCheck = check.Column;
        check.name = "ALTRO";
        frmMain::Istanza().grd->RigaAttiva(2);
        frmMain::Istanza().grd->ColonnaAttiva(NumColonna("USCITA"));
        s.c.Rispondi("ChiediTesto", "2");
        const Foglio f = s.Esegui(StampaGrigliaVuota);
        check.name = "CHECK";
        QCOMPARE(s.c.Ultima("ChiediTesto").Argomenti["domanda"].toString(),
                 QString("Numero di righe vuote che si desidera stampare:"));
        QCOMPARE(s.c.Ultima("ChiediTesto").Argomenti["proposta"].toString(), QString("30"));
        QCOMPARE(s.c.Ultima("ChiediTesto").Argomenti["lunghezza"].toInt(), 3);
        QCOMPARE(f.righe, 2);
        QCOMPARE(f.celle->cella(1, NumColonna("ENTRATA")), nullptr);
        F1Book larghezze;  // the grid's own width unit, as the print set it
        const auto unita = [&](const char* chiave) {
            const int twip = f.celle->larghezza(NumColonna(chiave));
            larghezze.LarghezzaColonnaTwip(1, twip);
            return larghezze.LarghezzaColonna(1);
        };
        // Widths are kept in whole twips: a unit or two of rounding.
        for (const auto& [chiave, attesa] : {std::pair{"GRUPPO", 4000}, std::pair{"ENTRATA", 2000},
                                             std::pair{"DESCRIZIONE", 8000}})
            QVERIFY2(qAbs(unita(chiave) - attesa) <= 2, chiave);
        QCOMPARE(f.celle->larghezza(NumColonna("VALUTA")), 0);
        QCOMPARE(f.celle->larghezza(cCheck), f.celle->larghezza(NumColonna("RIF")));
        // Every heading prints whole: a column narrower than its heading
        // ("Giorno" at 1000, the settled mark at 400) is as wide as it.
        for (short c = 1; c <= UltimaColonnaVisibile; ++c) {
            const QString titolo = f.celle->colonna(c).titolo;
            if (f.celle->larghezza(c) == 0 || titolo.isEmpty()) continue;
            QVERIFY2(f.celle->larghezza(c) >= f.celle->larghezzaTesto(grid::Formato(), titolo),
                     qPrintable(titolo));
        }
        QCOMPARE(frmMain::Istanza().grd->UltimaRiga(), 2);
        QCOMPARE(frmMain::Istanza().grd->RigaAttiva(), 2);
        QCOMPARE(frmMain::Istanza().grd->ColonnaAttiva(), int(NumColonna("USCITA")));
    }

    // On paper, upright or turned, the blank grid's headings top every page,
    // each whole and clear of the next, and the day's column starts every
    // band of columns so the rows written by hand match.
    void grigliaVuotaSullaCarta_data() {
        QTest::addColumn<bool>("orizzontale");
        QTest::newRow("verticale") << false;
        QTest::newRow("orizzontale") << true;
    }
    void grigliaVuotaSullaCarta() {
        QFETCH(bool, orizzontale);
        Stampa s;
        s.Vedi(s.banca);
        s.c.Rispondi("ChiediTesto", "120");
        std::vector<PaginaStampata> pagine;
        bool linee = false;
        QImage immagine;
        Comparse comparse;
        comparse.Quando("frmStampaGrid", [&](QWidget*) {
            frmStampaGrid& f = frmStampaGrid::Istanza();
            (orizzontale ? f.optOrizz : f.optVert)->setChecked(true);
            linee = f.chkLineeGriglia->isChecked() && !f.chkLineeGriglia->isEnabled();
            f.PreparaStampa();
            pagine = PagineStampate(*frmMain::Istanza().grd);
            immagine = ImmaginePagina(*frmMain::Istanza().grd, 0, 50);
            f.cmdEsci_Click();
        });
        StampaGrigliaVuota();
        // A sheet to write on: its lines print whatever the saved choice, one
        // under every row down the first page.
        QVERIFY(linee);
        int righe = 0;
        const int x = immagine.width() * 3 / 10;
        for (int y = 1; y < immagine.height(); ++y)
            righe += qGray(immagine.pixel(x, y)) < 230 && qGray(immagine.pixel(x, y - 1)) >= 230;
        QVERIFY2(righe > 30, qPrintable(QString::number(righe)));
        QVERIFY(pagine.size() > 1);
        for (const PaginaStampata& p : pagine) {
            QCOMPARE(p.Tagliati(), QStringList());
            QCOMPARE(p.Sovrapposti(), QStringList());
            QVERIFY2(p.Trova("Giorno"), qPrintable(p.Testi().join('|')));
        }
    }

    // The blank grid hides the currency column for the print; the register
    // gets its columns back however the print window is used and left.
    void grigliaVuotaRiportaLeColonne_data() {
        QTest::addColumn<QString>("uso");
        for (const char* uso : {"anteprima", "stampa", "esci", "errore"}) QTest::newRow(uso) << uso;
    }
    void grigliaVuotaRiportaLeColonne() {
        QFETCH(QString, uso);
        Stampa s;
        s.m.Mov(s.banca, QDate(2005, 3, 5), 200, 0, true);
        s.m.Vedi(3, 2005, s.banca);  // the widths as the month load sets them
        F1Book* g = frmMain::Istanza().grd;
        const short valuta = NumColonna("VALUTA");
        const auto colonne = [g] {
            QList<int> l;
            for (int c = 1; c <= g->UltimaColonna(); ++c) l << g->LarghezzaColonnaTwip(c);
            return l;
        };
        const QList<int> prima = colonne();
        QVERIFY(prima[valuta - 1] > 0);
        s.c.Rispondi("ChiediTesto", "20");
        if (uso == "errore") {
            s.pdf.setOutputFileName("/nonexistent/folder/print.pdf");
            s.c.Rispondi("MsgBox", win::Pulsante::OK);
        }
        bool nascosta = false;
        Comparse comparse;
        comparse.Quando("frmStampaGrid", [&](QWidget*) {
            frmStampaGrid& f = frmStampaGrid::Istanza();
            nascosta = g->ColonnaNascosta(valuta);
            if (uso == "anteprima") f.cmdAnteprima_Click();
            if (uso == "stampa" || uso == "errore") f.cmdStampa_Click();
            f.cmdEsci_Click();
        });
        StampaGrigliaVuota();
        QVERIFY(nascosta);
        QCOMPARE(s.c.Conta("AnteprimaStampa"), uso == "anteprima" ? 1 : 0);
        QCOMPARE(s.c.Conta("MsgBox"), uso == "errore" ? 1 : 0);
        QCOMPARE(colonne(), prima);
        QCOMPARE(s.m.Testo(1, "VALUTA"), QString("EUR"));
        QCOMPARE(NrRigheMese, short(1));
        s.m.Vedi(4, 2005, s.banca);
        QVERIFY(!g->ColonnaNascosta(valuta));
    }

    void grigliaVuotaNonStampata_data() {
        QTest::addColumn<QString>("risposta");
        QTest::newRow("1") << "1";
        QTest::newRow("vuota") << "";
        QTest::newRow("abc") << "abc";
        QTest::newRow("-5") << "-5";
    }
    void grigliaVuotaNonStampata() {
        QFETCH(QString, risposta);
        Stampa s;
        s.Vedi(s.banca);
        s.c.Rispondi("ChiediTesto", risposta);
        QVERIFY(s.Esegui(StampaGrigliaVuota).titolo.isEmpty());
        QCOMPARE(frmMain::Istanza().grd->UltimaRiga(), 1);
    }

    void rigaNonSalvabile() {
        Stampa s;
        s.Vedi(s.banca);
        const int riga = NrRigheMese + 1;
        s.m.grd->UltimaRiga(riga + 1);
        s.m.Scrivi(riga, {{"DESCRIZIONE", QString("Senza giorno")}, {"USCITA", 5}});
        RigaInModifica = short(riga);
        for (void (*comando)() : {StampaMeseCorrente, StampaGrigliaVuota}) {
            QVERIFY(s.Esegui(comando).titolo.isEmpty());
            QCOMPARE(RigaInModifica, short(riga));
            QCOMPARE(s.m.Testo(riga, "DESCRIZIONE"), QString("Senza giorno"));
        }
        QCOMPARE(s.c.Conta("ChiediTesto"), 0);
        RigaInModifica = 0;
    }
};

ZOQ_TEST(tst_StampeMese)
#include "tst_StampeMese.moc"
