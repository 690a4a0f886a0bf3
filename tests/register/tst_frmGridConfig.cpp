// The column set-up window and the command that opens it: what it offers,
// moving and hiding columns, closing it, what is written back to T_GRID.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/grid/F1Book.h"
#include "register/ColonneGriglia.h"
#include "register/ConfigGriglia.h"
#include "register/StatoRegistro.h"
#include "register/frmGridConfig.h"
#include "register/frmMain.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

QStringList Voci(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

void Seleziona(QListWidget* l, const QString& testo) {
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == testo) l->setCurrentRow(i);
}

ColonnaGriglia& Colonna(const char* chiave) { return ColonneGriglia[IndiceColonna(chiave)]; }

// Runs the action on the set-up window once it is up, from the command of
// the main window; the window is always left.
void ConLaFinestra(const std::function<void(frmGridConfig&)>& azione) {
    QTimer::singleShot(0, [azione] {
        frmGridConfig* f = frmGridConfig::Istanza();
        QVERIFY(f && f->isVisible());
        azione(*f);
        if (f->isVisible()) f->close();
    });
    frmMain::Istanza().cmdGridConfig_Click();
}

}  // namespace

class tst_frmGridConfig : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { frmMain::Distruggi(); }

    void offerteEScambi() {
        Mese m;
        Copione c;
        // A hidden column between two shown ones.
        m.archivio.db().Execute("UPDATE T_GRID SET visible=0 WHERE name='DESTINAZIONE'");
        m.archivio.db().Execute("UPDATE T_GRID SET userconfig=-1 WHERE name='GIORNO'");
        CaricaConfigGriglia();
        ApplicaConfigGriglia();
        const short soggetto = Colonna("SOGGETTO").Column;          // 10
        const short destinazione = Colonna("DESTINAZIONE").Column;  // 11
        const short modalita = Colonna("MODALITA").Column;          // 12

        ConLaFinestra([&](frmGridConfig& f) {
            // In grid order; descriptor 0 never, nor the columns not
            // offered; the hidden one on its own list.
            QCOMPARE(Voci(f.lstVis), QStringList({"Sottogruppo", "Valuta", "Sal.", "Descrizione",
                                                  "Soggetto", "Modalità", "Rif.", "Contr."}));
            QCOMPARE(Voci(f.lstNonVis), QStringList({"Destinazione"}));
            QVERIFY(!Voci(f.lstVis).contains("Giorno"));

            Seleziona(f.lstVis, "Soggetto");
            f.cmdDown->click();
            QCOMPARE(Colonna("SOGGETTO").Column, modalita);
            QCOMPARE(Colonna("MODALITA").Column, soggetto);
            QCOMPARE(Colonna("DESTINAZIONE").Column, destinazione);
            QCOMPARE(f.lstVis->currentItem()->text(), "Soggetto");
            QCOMPARE(f.lstVis->item(f.lstVis->currentRow() - 1)->text(), "Modalità");
            f.cmdUp->click();
            QCOMPARE(Colonna("SOGGETTO").Column, soggetto);

            // At the ends, or with nothing selected, nothing moves.
            f.lstVis->setCurrentRow(0);
            f.cmdUp->click();
            QCOMPARE(Voci(f.lstVis).first(), "Sottogruppo");
            f.lstNonVis->setCurrentRow(-1);
            f.cmdToVis->click();
            QCOMPARE(f.lstNonVis->count(), 1);

            // Hidden and shown again, each in its grid place.
            Seleziona(f.lstVis, "Valuta");
            f.cmdToNonVis->click();
            QCOMPARE(Voci(f.lstNonVis), QStringList({"Valuta", "Destinazione"}));
            Seleziona(f.lstNonVis, "Destinazione");
            f.cmdToVis->click();
            QVERIFY(Voci(f.lstVis).indexOf("Destinazione") ==
                    Voci(f.lstVis).indexOf("Soggetto") + 1);
            // The close box keeps every change.
            f.close();
        });
        QVERIFY(!Colonna("VALUTA").visible);
        QVERIFY(Colonna("DESTINAZIONE").visible);
        QVERIFY(m.grd->ColonnaNascosta(Colonna("VALUTA").Column));
        QVERIFY(!m.grd->ColonnaNascosta(Colonna("DESTINAZIONE").Column));
        QCOMPARE(m.archivio.Valore("SELECT visible+0 FROM T_GRID WHERE name='VALUTA'").toInt(), 0);
        QCOMPARE(
            m.archivio.Valore("SELECT visible+0 FROM T_GRID WHERE name='DESTINAZIONE'").toInt(),
            -1);
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void soloLeColonneConfigurabili() {
        Mese m;
        Copione c;
        m.archivio.db().Execute("UPDATE T_GRID SET userconfig=-1 WHERE name='GIORNO'");
        CaricaConfigGriglia();
        // Changes in memory that the set-up must not write: descriptor 0, a
        // column not offered.
        Colonna("GIORNO").Caption = "Data";
        Colonna("RISORSA").Caption = "Conto";
        Colonna("RIF").Caption = "Riferimento";
        Colonna("RIF").width = 1234;
        ConLaFinestra([](frmGridConfig& f) {
            Seleziona(f.lstVis, "Riferimento");
            f.cmdToNonVis_Click();
            f.cmdEsci->click();
        });
        const auto riga = [&](const char* nome) {
            return m.archivio
                .Valore(
                    "SELECT Caption || '|' || \"Column\" || '|' || visible || '|' || width "
                    "FROM T_GRID WHERE name=?",
                    {QString(nome)})
                .toString();
        };
        QCOMPARE(riga("RIF"), "Riferimento|13|0|1234.0");
        QCOMPARE(riga("GIORNO"), "Giorno|1|-1|600.0");
        QCOMPARE(riga("RISORSA"), "Risorsa|4|-1|2000.0");
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void nonApreConRigaDaSalvare() {
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca");
        m.Vedi(3, 2005, banca);
        // A new row with no day cannot be stored: the set-up does not open.
        m.grd->UltimaRiga(2);
        m.Scrivi(1, {{"DESCRIZIONE", QString("Senza giorno")}, {"USCITA", 5}});
        RigaInModifica = 1;
        frmMain::Istanza().cmdGridConfig_Click();
        QVERIFY(!frmGridConfig::Istanza());
        QCOMPARE(frmMain::Istanza().lblStop->text(), "Inserire giorno");
        RigaInModifica = 0;
    }
};

ZOQ_TEST(tst_frmGridConfig)
#include "tst_frmGridConfig.moc"
