// The month in the register grid: what a load shows and how, the row limit,
// the sort column and its menu, an unsafe layout, a failing reload, one row
// written by ID and a name column refreshed from its master table.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "platform/grid/F1Book.h"
#include "register/AggiornaColonnaDesc.h"
#include "register/ColonneGriglia.h"
#include "register/ConfigGriglia.h"
#include "register/GrdRefresh.h"
#include "register/GrigliaMese.h"
#include "register/Mov2Grid.h"
#include "register/OrdinamentoColonna.h"
#include "register/StatoRegistro.h"
#include "register/TrovaValoreColonna.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

constexpr long kNero = 0;
constexpr long kGrigio = 100 + 100 * 256 + 100 * 65536;
constexpr long kRosso = 255;

// The error reports shown meanwhile, by procedure.
struct Rapporti {
    QStringList procedure;
    Rapporti() {
        ImpostaSegnalatoreErrori(
            [this](long, const QString&, const QString& procedura) { procedure << procedura; });
    }
    ~Rapporti() { ImpostaSegnalatoreErrori({}); }
};

const QDate kMarzo(2005, 3, 1);

QDate Marzo(int giorno) { return QDate(2005, 3, giorno); }

// Sorts the register by the column with that key, as its menu item does.
void OrdinaPer(const char* chiave) { frmMain::Istanza().mnuColonna(NumColonna(chiave))->trigger(); }

// Checks that the grid shows the month of March 2005 of that account (0:
// all) as its statement over Q_Mov reads it, every column of every row, in
// the sort by the descriptor ordine; the rows it read.
int ComeLaVista(Mese& m, int risorsa, short ordine, const QString& dove) {
    const jet::RecordsetPtr vista = RigheMeseRegistro(kMarzo, risorsa, OrdinamentoColonna(ordine));
    int r = 0;
    for (; !vista->Eof(); vista->MoveNext()) {
        ++r;
        for (short i = 0; i <= NrColonne; ++i) {
            const ColonnaGriglia& col = ColonneGriglia[i];
            const QVariant v = vista->Fields(col.Field).Value();
            const QString qui = dove + QString(", riga %1, %2").arg(r).arg(col.name);
            if (col.type == "NUM") {
                [&] {
                    QVERIFY2(m.grd->NumeroCella(r, col.Column) == NzNum(v).toDouble(),
                             qPrintable(qui));
                }();
            } else {
                const bool giroconto = col.name == "GRUPPO" &&
                                       NzNum(vista->Fields("Giroconto").Value()).toDouble() != 0;
                [&] {
                    QVERIFY2(m.grd->TestoCella(r, col.Column) ==
                                 (giroconto ? "< Giroconto >" : NzStr(v)),
                             qPrintable(qui));
                }();
            }
            if (QTest::currentTestFailed()) return r;
        }
    }
    return r;
}

}  // namespace

class tst_GrigliaMese : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { frmMain::Distruggi(); }

    void meseVuoto() {
        Mese m;
        Copione c;
        m.Vedi(3, 2005, 0);
        QCOMPARE(NrRigheMese, short(0));
        QCOMPARE(m.grd->UltimaRiga(), 1);
        QCOMPARE(m.Testo(1, "GRUPPO"), "<< nuovo mov. >>");
        QCOMPARE(m.grd->TitoloColonna(NumColonna("GIORNO")), "Giorno*");
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void righeEStili() {
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca");
        const int cassa = m.Risorsa("Cassa");
        const int saldata = m.Mov(banca, Marzo(3), 0, 40, true, 0, "=SOMMA(A1)");
        const int aperta = m.Mov(banca, Marzo(4), 0, 25, false);
        const int gamba = m.Mov(banca, Marzo(5), 0, 70, true, 7);
        m.Mov(cassa, Marzo(5), 70, 0, true, 7);
        m.Mov(cassa, Marzo(6), 12.5, 0, true);

        // One account: its transfer leg, in italics, named as a transfer.
        m.Vedi(3, 2005, banca);
        QCOMPARE(m.IDs(), QList<int>({saldata, aperta, gamba}));
        QCOMPARE(m.Testo(1, "DESCRIZIONE"), " =SOMMA(A1)");
        QCOMPARE(m.Testo(3, "GRUPPO"), "< Giroconto >");
        QVERIFY(m.Stile(3, "DESCRIZIONE").corsivo && m.Stile(3, "GIORNO").corsivo);
        QVERIFY(!m.Stile(1, "DESCRIZIONE").corsivo);
        QCOMPARE(m.Testo(4, "GRUPPO"), "<< nuovo mov. >>");
        QCOMPARE(m.grd->UltimaRiga(), 4);

        // Settled: black, expense red; unsettled: all grey.
        QCOMPARE(m.Stile(1, "DESCRIZIONE").colore, kNero);
        QCOMPARE(m.Stile(1, "USCITA").colore, kRosso);
        for (const char* chiave : {"GIORNO", "DESCRIZIONE", "ENTRATA", "USCITA"})
            QCOMPARE(m.Stile(2, chiave).colore, kGrigio);
        QCOMPARE(m.Testo(1, "USCITA"), "40,00");
        QCOMPARE(m.Stile(1, "DESCRIZIONE").orizzontale, short(2));

        // Another month over the same rows keeps nothing of the first's
        // styles or names: the settled ordinary row in row 2 is black.
        m.Vedi(3, 2005, cassa);
        QCOMPARE(NrRigheMese, short(2));
        QCOMPARE(m.Testo(1, "GRUPPO"), "< Giroconto >");
        QVERIFY(m.Testo(2, "GRUPPO") != "< Giroconto >");
        QVERIFY(!m.Stile(2, "DESCRIZIONE").corsivo);
        QCOMPARE(m.Stile(2, "DESCRIZIONE").colore, kNero);
        QCOMPARE(m.Testo(3, "GRUPPO"), "<< nuovo mov. >>");

        // All accounts: no transfer rows.
        m.Vedi(3, 2005, 0);
        QCOMPARE(NrRigheMese, short(3));
        for (int r = 1; r <= NrRigheMese; ++r) {
            QVERIFY(m.Numero(r, "GIROCONTO") == 0);
            QVERIFY(!m.Stile(r, "GRUPPO").corsivo);
        }
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // Rows of every kind (settled or not, transfer legs, sub-categories,
    // payees and other names missing or gone) show, in every sort order and
    // for one account or all, the rows, order and texts of the month's
    // statement over Q_Mov.
    void comeLaVista() {
        Mese m;
        Copione c;
        jet::Database& db = m.archivio.db();
        const int banca = m.Risorsa("Banca");
        const int cassa = m.Risorsa("Cassa", m.Valuta("Dollaro", "USD", 0.9));
        const auto id = [&](const char* tabella) {
            return m.archivio.Valore(QString("SELECT max(rowid) FROM %1").arg(tabella)).toInt();
        };
        QList<int> gruppi, sotto, soggetti, destinazioni, modalita;
        for (const char* nome : {"casa", "Àuto", "Bollette", "alimentari"}) {
            db.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, 2)", {nome});
            gruppi << id("T_Gruppi");
            db.Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES (?, ?)",
                       {QString("sotto %1").arg(nome), gruppi.back()});
            sotto << id("T_Sottogruppi");
        }
        for (const char* nome : {"Rossi", "bianchi", "Énel"}) {
            db.Execute("INSERT INTO T_Soggetti (Desc) VALUES (?)", {nome});
            soggetti << id("T_Soggetti");
            db.Execute("INSERT INTO T_Destinazioni (Desc) VALUES (?)",
                       {QString("per %1").arg(nome)});
            destinazioni << id("T_Destinazioni");
            db.Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES (?, ?)",
                       {QString("con %1").arg(nome), banca});
            modalita << id("T_Modalita");
        }
        const auto riga = [&](int risorsa, int giorno, double ent, double usc, bool saldata,
                              int giroconto, int k) {
            const auto o = [k](const QList<int>& l) {
                return k % (l.size() + 1) == l.size() ? QVariant()
                                                      : QVariant(l[k % (l.size() + 1)]);
            };
            db.Execute(
                "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal, Giroconto, Desc, GruppoID, "
                "SottogruppoID, SoggettoID, DestinazioneID, ModalitaID, Rif, \"check\") "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {Marzo(giorno), risorsa, ent, usc, saldata ? QVariant("*") : QVariant(), giroconto,
                 k % 3 ? QVariant(QString("voce %1").arg(k % 5)) : QVariant(), o(gruppi),
                 k % 2 ? o(sotto) : QVariant(), o(soggetti), o(destinazioni), o(modalita),
                 k % 4 ? QVariant(QString("R%1").arg(k % 3)) : QVariant(),
                 k % 2 ? QVariant("x") : QVariant()});
        };
        for (int k = 0; k < 24; ++k)
            riga(k % 3 ? banca : cassa, 1 + k % 4, k % 2 ? 0 : 10 + k % 3, k % 2 ? 5 + k % 4 : 0,
                 k % 5 != 0, 0, k);
        riga(banca, 2, 0, 70, true, 9, 1);  // a transfer's two legs
        riga(cassa, 2, 70, 0, false, 9, 2);
        {
            // A payee and a category gone from their tables.
            jet::SenzaRelazioni senza(db);
            db.Execute(
                "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, SoggettoID, GruppoID) "
                "VALUES (?, ?, 3, 0, 9999, 8888)",
                {Marzo(3), banca});
        }

        for (short ordine = 0; ordine <= NrColonne; ++ordine) {
            if (!ColonneGriglia[ordine].visible) continue;
            for (const int risorsa : {banca, 0}) {
                DatiArchivio().ColonnaOrdine = ordine;
                m.Vedi(3, 2005, risorsa);
                const QString dove =
                    QString("%1, conto %2").arg(ColonneGriglia[ordine].name).arg(risorsa);
                const int r = ComeLaVista(m, risorsa, ordine, dove);
                if (QTest::currentTestFailed()) return;
                QCOMPARE(int(NrRigheMese), r);
                QCOMPARE(r, risorsa ? 18 : 25);
            }
        }
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // A name changed in its table shows at the next load; one changed in a
    // transaction rolled back does not stay.
    void nomiCambiati() {
        Mese m;
        Copione c;
        jet::Database& db = m.archivio.db();
        const int banca = m.Risorsa("Banca");
        db.Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Rossi')");
        db.Execute(
            "INSERT INTO T_Mov (dtA, RisorsaID, Usc, SoggettoID) "
            "VALUES (?, ?, 5, (SELECT max(SoggettoID) FROM T_Soggetti))",
            {Marzo(2), banca});
        m.Vedi(3, 2005, banca);
        QCOMPARE(m.Testo(1, "SOGGETTO"), "Rossi");
        db.Execute("UPDATE T_Soggetti SET Desc='Verdi'");
        m.Vedi(3, 2005, banca);
        QCOMPARE(m.Testo(1, "SOGGETTO"), "Verdi");
        db.Execute("UPDATE T_Risorse SET Desc='Conto' WHERE RisorsaID=?", {banca});
        db.Execute("UPDATE T_Valute SET Valuta='LIT' WHERE ValutaID=1");
        m.Vedi(3, 2005, banca);
        QCOMPARE(m.Testo(1, "RISORSA"), "Conto");
        QCOMPARE(m.Testo(1, "VALUTA"), "LIT");

        db.BeginTrans();
        db.Execute("UPDATE T_Soggetti SET Desc='Bianchi'");
        m.Vedi(3, 2005, banca);
        QCOMPARE(m.Testo(1, "SOGGETTO"), "Bianchi");
        db.Rollback();
        m.Vedi(3, 2005, banca);
        QCOMPARE(m.Testo(1, "SOGGETTO"), "Verdi");
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // Values no program of ours writes, from another tool: a text in an
    // amount ("inf", a number to Qt, none to the engine), a blob and a
    // number in text columns, keys that are not whole numbers or are texts;
    // the grid shows them as the view reads them.
    void valoriInsoliti() {
        Mese m;
        Copione c;
        jet::Database& db = m.archivio.db();
        const int banca = m.Risorsa("Banca");
        {
            jet::SenzaRelazioni senza(db);
            db.Execute(
                "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, Desc, Rif, GruppoID, SoggettoID, sal) "
                "VALUES (?, ?, 'inf', 3, X'41', 7, 2.5, 'uno', 1)",
                {Marzo(2), banca});
            db.Execute(
                "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Desc, Rif, GruppoID) "
                "VALUES (?, ?, 4.75, '', '', 1.0)",
                {Marzo(3), banca});
        }
        m.Vedi(3, 2005, banca);
        QCOMPARE(ComeLaVista(m, banca, DatiArchivio().ColonnaOrdine, "insoliti"), 2);
        QCOMPARE(int(NrRigheMese), 2);
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void limiteDelMese_data() {
        QTest::addColumn<int>("righe");
        QTest::addColumn<bool>("messaggio");
        QTest::newRow("3000") << 3000 << false;
        QTest::newRow("3001") << 3001 << true;
    }
    void limiteDelMese() {
        QFETCH(int, righe);
        QFETCH(bool, messaggio);
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca");
        m.Righe(banca, Marzo(10), righe);
        if (messaggio) c.Rispondi("MsgBox", win::Pulsante::OK);
        m.Vedi(3, 2005, banca);
        QCOMPARE(int(NrRigheMese), 3000);
        QCOMPARE(m.grd->UltimaRiga(), 3001);
        QCOMPARE(m.Testo(3001, "GRUPPO"), "<< nuovo mov. >>");
        QCOMPARE(c.Conta("MsgBox"), messaggio ? 1 : 0);
        if (messaggio)
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                     "Memoria esaurita: superato il limite di 3000 movimenti nello stesso mese");
    }

    // The excess of a month is told once the grid holds the rows it tells
    // of, with the account list reading what the grid shows, and once for
    // the month, account and sort shown: reloading them tells nothing more.
    void meseTroppoLungo() {
        Mese m;
        Copione c;
        frmMain& f = frmMain::Istanza();
        const int banca = m.Risorsa("Banca");
        const int cassa = m.Risorsa("Cassa");
        m.Righe(banca, Marzo(10), 3000);
        for (int giorno = 1; giorno <= 5; ++giorno) m.Mov(cassa, Marzo(giorno), 0, 5);
        f.Aggiorna();
        f.cboRisorsa->setCurrentIndex(f.cboRisorsa->findData(banca));
        QCOMPARE(NrRigheMese, short(3000));  // one account's 3000: no message
        QCOMPARE(c.Conta("MsgBox"), 0);

        QStringList alMessaggio;
        c.RispondiCon("MsgBox", [&](const QVariantMap&) {
            alMessaggio = QStringList{f.cboRisorsa->currentText(), m.Testo(1, "RISORSA"),
                                      m.Testo(5, "RISORSA"), m.Testo(6, "RISORSA")};
            return int(win::Pulsante::OK);
        });
        f.cboRisorsa->setCurrentIndex(0);
        QCOMPARE(Mostrato().Risorsa(), 0);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(alMessaggio, (QStringList{" << Tutte >> ", "Cassa", "Cassa", "Banca"}));
        QCOMPARE(NrRigheMese, short(3000));

        // Reloaded as a print or a closing window reloads it: no message.
        f.FiltraLettura();
        f.FiltraLettura();
        QCOMPARE(c.Conta("MsgBox"), 1);
        // Another sort shows other rows, and tells it.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        OrdinaPer("USCITA");
        QCOMPARE(c.Conta("MsgBox"), 2);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        OrdinaPer("GIORNO");
        QCOMPARE(c.Conta("MsgBox"), 3);
        // Away and back: told again.
        m.Vedi(4, 2005, 0);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        m.Vedi(3, 2005, 0);
        QCOMPARE(c.Conta("MsgBox"), 4);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Memoria esaurita: superato il limite di 3000 movimenti nello stesso mese");
    }

    void ordinamento() {
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca");
        const int a = m.Mov(banca, Marzo(5), 100, 0);
        const int b = m.Mov(banca, Marzo(2), 0, 30);
        const int d = m.Mov(banca, Marzo(8), 50, 0);
        const int e = m.Mov(banca, Marzo(1), 0, 10);
        const int f = m.Mov(banca, Marzo(9), 50, 0);
        const int g = m.Mov(banca, Marzo(8), 50, 0);
        m.Vedi(3, 2005, banca);
        QCOMPARE(m.IDs(), QList<int>({e, b, a, d, g, f}));

        // Income first by amount, ties by day and then by ID; expense after.
        OrdinaPer("ENTRATA");
        QCOMPARE(m.IDs(), QList<int>({d, g, f, a, e, b}));
        QCOMPARE(m.grd->TitoloColonna(NumColonna("ENTRATA")), "Entrate*");
        QCOMPARE(m.grd->TitoloColonna(NumColonna("GIORNO")), "Giorno");
        QVERIFY(frmMain::Istanza().mnuColonna(NumColonna("ENTRATA"))->isChecked());
        QVERIFY(!frmMain::Istanza().mnuColonna(NumColonna("GIORNO"))->isChecked());
        QCOMPARE(m.grd->ColonnaAttiva(), int(NumColonna("ENTRATA")));

        OrdinaPer("USCITA");
        QCOMPARE(m.IDs(), QList<int>({e, b, d, g, f, a}));

        // Any other column sorts by its field.
        OrdinaPer("DESCRIZIONE");
        QCOMPARE(m.grd->TitoloColonna(NumColonna("DESCRIZIONE")), "Descrizione*");

        // A hidden sort column gives way to descriptor 0.
        ColonneGriglia[IndiceColonna("DESCRIZIONE")].visible = false;
        ApplicaConfigGriglia();
        frmMain::Istanza().FiltraLettura();
        QCOMPARE(DatiArchivio().ColonnaOrdine, short(0));
        QCOMPARE(m.grd->TitoloColonna(NumColonna("GIORNO")), "Giorno*");
        QVERIFY(frmMain::Istanza().mnuColonna(NumColonna("GIORNO"))->isChecked());
        QVERIFY(!frmMain::Istanza().mnuColonna(NumColonna("DESCRIZIONE")));
        QCOMPARE(m.IDs(), QList<int>({e, b, a, d, g, f}));
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void menuDiOrdinamento() {
        Mese m;
        m.archivio.db().Execute("UPDATE T_GRID SET Desc=NULL WHERE name='RIF'");
        CaricaConfigGriglia();
        ApplicaConfigGriglia();
        frmMain& f = frmMain::Istanza();
        QCOMPARE(f.mnuColonna(NumColonna("RIF"))->text(), "0");
        // The visible columns in grid order, each pointing at its descriptor.
        QStringList voci;
        for (QAction* a : f.mnuOrdinamentoColonne->actions())
            if (a->isVisible()) voci << a->property("Tag").toString();
        QStringList attese;
        for (short c = 1; c <= UltimaColonnaVisibile; ++c)
            if (IndiceDaNumColonna(c) >= 0 && ColonneGriglia[IndiceDaNumColonna(c)].visible)
                attese << QString::number(IndiceDaNumColonna(c));
        QCOMPARE(voci, attese);
        QVERIFY(!f.mnuColonna(0)->isVisible());
        QVERIFY(!f.mnuColonna(NumColonna("ID")));
        QVERIFY(m.grd->ColonnaNascosta(NumColonna("ID")));
        QCOMPARE(m.grd->UltimaColonna(), int(NumColonna("ID")));
    }

    void campoNonSicuro() {
        Mese m;
        Copione c;
        Rapporti r;
        const int banca = m.Risorsa("Banca");
        m.Mov(banca, Marzo(5), 100, 0);
        m.archivio.db().Execute("UPDATE T_GRID SET Field=? WHERE name='RIF'",
                                {"dta]; DROP TABLE T_Mov; --"});
        CaricaConfigGriglia();
        ApplicaConfigGriglia();
        DatiArchivio().ColonnaOrdine = IndiceColonna("RIF");
        m.Vedi(3, 2005, banca);
        QCOMPARE(r.procedure, QStringList{"GrdRefresh!GrdRefresh"});
        QVERIFY(m.archivio.db().EsisteTabella("T_Mov"));
        QCOMPARE(m.NumeroMovimenti(), 1);
        // Nothing of another month stays under the period, and the month
        // not read is no empty month: not even the new-transaction line.
        QCOMPARE(NrRigheMese, short(0));
        QCOMPARE(m.grd->UltimaRiga(), 0);
        QVERIFY(!DatiArchivio().bCaricamentoMese);
    }

    void ricaricaFallita() {
        Mese m;
        Copione c;
        Rapporti r;
        frmMain& f = frmMain::Istanza();
        const int banca = m.Risorsa("Banca");
        f.MostraData(QDate(2005, 2, 1));
        Mostrato().ImpostaRisorsa(banca);
        // The archive is gone: the month's load is told once, and no
        // figure of another period stays beside it...
        TDatiArchivio& d = DatiArchivio();
        d.DbArchivio->Close();
        f.FiltraLettura();
        QCOMPARE(r.procedure, QStringList{"GrdRefresh!GrdRefresh"});
        QCOMPARE(f.lblSaldoFin->text(), QString());
        QVERIFY(!d.bCaricamentoMese);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(m.grd->Ridisegno());
        // ...and the month buttons work again.
        r.procedure.clear();
        d.DbArchivio = jet::OpenDatabase(m.archivio.percorso(), true);
        ApriTabelleArchivio();
        m.Mov(banca, QDate(2005, 3, 4), 1, 0);
        f.cmdMese[3]->click();
        QCOMPARE(Mostrato().Mese(), short(3));
        QCOMPARE(NrRigheMese, short(1));
        QCOMPARE(r.procedure, QStringList());
    }

    void mov2Grid() {
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca");
        m.Mov(banca, Marzo(5), 100, 0);
        m.Vedi(3, 2005, banca);
        const int nuovo = m.Mov(banca, Marzo(1), 0, 8, false, 0, "Pane");
        short riga = 9;
        Mov2Grid(riga, nuovo);
        QCOMPARE(riga, short(2));
        QCOMPARE(NrRigheMese, short(2));
        QCOMPARE(m.grd->UltimaRiga(), 3);
        QCOMPARE(m.Testo(2, "DESCRIZIONE"), "Pane");
        QCOMPARE(m.Numero(2, "ID"), double(nuovo));
        QCOMPARE(m.Stile(2, "USCITA").colore, kGrigio);
        QCOMPARE(m.Testo(3, "GRUPPO"), "<< nuovo mov. >>");

        // An ID that is gone: the appended row stays empty.
        riga = 3;
        Mov2Grid(riga, 999999);
        QCOMPARE(riga, short(3));
        QCOMPARE(m.Testo(3, "GRUPPO"), QString());
        QCOMPARE(m.Testo(4, "GRUPPO"), "<< nuovo mov. >>");
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void ricercaNellaColonna() {
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca");
        const int primo = m.Mov(banca, Marzo(2), 10, 0, true, 0, "Affitto");
        m.Mov(banca, Marzo(3), 20, 0, true, 0, "Spesa");
        const int terzo = m.Mov(banca, Marzo(4), 10, 0, true, 0, "Affitto");
        m.Vedi(3, 2005, banca);
        const short id = NumColonna("ID");
        TrovaValoreColonna(terzo, id, true);
        QCOMPARE(m.grd->RigaAttiva(), 3);
        // By text from the active row on, by number from row 1.
        m.grd->RigaAttiva(2);
        TrovaValoreColonna(QString("Affitto"), NumColonna("DESCRIZIONE"), false);
        QCOMPARE(m.grd->RigaAttiva(), 3);
        TrovaValoreColonna(10.0, NumColonna("ENTRATA"), true);
        QCOMPARE(m.grd->RigaAttiva(), 1);
        QCOMPARE(m.Numero(1, "ID"), double(primo));
        // No match: the active row stays.
        TrovaValoreColonna(QString("Nulla"), NumColonna("DESCRIZIONE"), true);
        QCOMPARE(m.grd->RigaAttiva(), 1);

        QCOMPARE(NomeColonna(id), "ID");
        QCOMPARE(IndiceDaNumColonna(id), IndiceColonna("ID"));
        QCOMPARE(IndiceDaNumColonna(99), short(-1));
        bool errore = false;
        try {
            NomeColonna(99);
        } catch (const Errore& e) {
            errore = e.Number == 9;
        }
        QVERIFY(errore);
    }

    void colonneDeiNomi() {
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca");
        m.archivio.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Casa', 1)");
        const int casa = m.archivio.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
        m.Mov(banca, Marzo(2), 0, 5, true, 0, QString(), casa);
        m.Mov(banca, Marzo(3), 0, 6, true, 0, QString(), casa);
        m.Vedi(3, 2005, banca);
        QCOMPARE(m.Testo(1, "GRUPPO"), "Casa");

        m.archivio.db().Execute("UPDATE T_Gruppi SET Desc='Abitazione' WHERE GruppoID=?", {casa});
        m.grd->NumeroCella(2, NumColonna("GRUPPOID"), 424242);  // a row deleted meanwhile
        AggiornaColonnaDesc(IndiceColonna("GRUPPO"));
        QCOMPARE(m.Testo(1, "GRUPPO"), "Abitazione");
        QCOMPARE(m.Testo(2, "GRUPPO"), QString());
        QCOMPARE(m.Numero(2, "GRUPPOID"), 0.0);
        QCOMPARE(m.Testo(3, "GRUPPO"), "<< nuovo mov. >>");

        QCOMPARE(m.Testo(1, "VALUTA"), "EUR");
        m.archivio.db().Execute("UPDATE T_Valute SET Valuta='€' WHERE ValutaID=1");
        AggiornaColonnaDesc(IndiceColonna("VALUTA"));
        QCOMPARE(m.Testo(1, "VALUTA"), "€");

        // A column without a master table is left alone.
        const QString prima = m.Testo(1, "DESCRIZIONE");
        AggiornaColonnaDesc(IndiceColonna("DESCRIZIONE"));
        QCOMPARE(m.Testo(1, "DESCRIZIONE"), prima);
        QCOMPARE(c.Chiamate().size(), 0);
    }
};

ZOQ_TEST(tst_GrigliaMese)
#include "tst_GrigliaMese.moc"
