// The store against the reorganisation: after a mixed run of saves and
// deletions, in one account and in all accounts, with two currencies, the
// rebuild from the transactions finds the totals and balances the store
// kept, and the shown totals equal a fresh recomputation.
#include <QRandomGenerator>
#include <QTest>
#include <cmath>

#include "archives/RiorganizzazioneArchivio.h"
#include "platform/grid/F1Book.h"
#include "register/ColonneGriglia.h"
#include "register/RicalcolaTotali.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"

using namespace zoqtest;

namespace {

// Compares the seven totals pairwise, with a tolerance because sums of doubles built up in
// different orders can differ in their last bits. A failed check returns from this helper only:
// the test is marked failed and the caller runs on.
void Uguali(const TTotaliCorrenti& a, const TTotaliCorrenti& b) {
    // Both arrays must list the fields in the same order: the index pairs them and is the "campo"
    // number in the message, so 4 means Disponibilita.
    const double x[] = {a.EntrateMese,   a.EntrateAnno,     a.UsciteMese,   a.UsciteAnno,
                        a.Disponibilita, a.SaldoInizioMese, a.SaldoFineMese};
    const double y[] = {b.EntrateMese,   b.EntrateAnno,     b.UsciteMese,   b.UsciteAnno,
                        b.Disponibilita, b.SaldoInizioMese, b.SaldoFineMese};
    for (int i = 0; i < 7; ++i)
        QVERIFY2(std::fabs(x[i] - y[i]) < 1e-9, qPrintable(QString("campo %1: %2 invece di %3")
                                                               .arg(i)
                                                               .arg(x[i], 0, 'f', 12)
                                                               .arg(y[i], 0, 'f', 12)));
}

}  // namespace

// One long scenario: changes at random, totals compared with a recomputation after each view, then
// everything compared once more across the reorganisation.
class tst_OracoloTotali : public QObject {
    Q_OBJECT
private slots:
    void corsaMista() {
        Registro r;
        Copione c;  // no limits: no box may appear
        const int usd = r.Valuta("Dollaro", "$", 0.8);
        const int banca = r.Risorsa("Banca", 1, 500);
        const int cassa = r.Risorsa("Cassa", 1, 20);
        const int conto = r.Risorsa("Conto USA", usd, 100);
        const QList<int> risorse{banca, cassa, conto};
        // The fixed seed gives the same sequence of operations on each run, so a failure can be
        // repeated.
        QRandomGenerator g(20050301);

        struct Vista {
            int mese, anno, risorsa;
        };
        // Resource 0 shows all accounts together. The last view goes back to December 2004, after
        // later months have been changed.
        const Vista viste[] = {{12, 2004, banca}, {1, 2005, 0},     {1, 2005, conto},
                               {3, 2005, 0},      {3, 2005, banca}, {12, 2004, 0}};
        for (const Vista& v : viste) {
            r.Mostra(v.mese, v.anno, v.risorsa);
            for (int passo = 0; passo < 30; ++passo) {
                r.OperazioneACaso(g, risorse);
                QCOMPARE(RigaInModifica, short(0));
            }
            // The copy must be taken before RicalcolaTotali, which renews what TotaliCorrenti
            // returns.
            const TTotaliCorrenti tenuti = TotaliCorrenti();
            RicalcolaTotali();
            Uguali(tenuti, TotaliCorrenti());
        }
        // Guards against an empty proof: the 180 steps must leave enough transactions, and at
        // least one transfer.
        QVERIFY(r.NumeroMovimenti() > 15);
        QVERIFY(r.archivio.Valore("SELECT count(*) FROM T_Mov WHERE Giroconto<>0").toInt() > 0);

        // Taken before the reorganisation, as the reference for the comparison after it.
        const QStringList totali = r.Totali(true);
        QList<double> saldi;
        for (int id : risorse) saldi << r.Campo("Saldo", id);
        RiorganizzaArchivio(false);
        QCOMPARE(r.Totali(true), totali);
        for (int i = 0; i < 3; ++i)
            QVERIFY(std::fabs(r.Campo("Saldo", risorse[i]) - saldi[i]) < 1e-9);
        QCOMPARE(c.Chiamate("MsgBox").size(), 0);
    }
};

ZOQ_TEST(tst_OracoloTotali)
#include "tst_OracoloTotali.moc"
