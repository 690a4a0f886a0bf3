// The transaction store's operations on their own: each keeps the totals
// and balances as the reorganisation rebuilds them, in every mode of a
// write; a row that cannot be stored leaves nothing behind; a transfer's
// legs are written, replaced and deleted together.
#include <QSignalSpy>
#include <QTest>

#include "analyses/frmAnaTotali.h"

#include "platform/errore.h"
#include "register/AvvisoTotali.h"
#include "register/ScritturaMovimenti.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "startup/DatiArchivio.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"

using namespace zoqtest;

// Lets ModoScrittura be stored in a test data column and fetched back.
Q_DECLARE_METATYPE(ModoScrittura)

namespace {

// Returns a function that fills the record when the store calls it. The values are captured by
// copy, so they outlive this call. A settled row has "*" in sal, an unsettled one has null.
CompilaMov Riga(int giorno, int risorsa, double ent, double usc, bool saldato = true) {
    return [=](jet::Recordset& mov) {
        mov["dtA"] = QDate(2005, 3, giorno);
        mov["RisorsaID"] = risorsa;
        mov["Ent"] = ent;
        mov["Usc"] = usc;
        mov["sal"] = saldato ? QVariant("*") : QVariant();
    };
}

// Sets the expense alone: used with Modifica, it leaves the account, date and settled mark as
// stored.
CompilaMov Uscita(double usc) {
    return [=](jet::Recordset& mov) { mov["Usc"] = usc; };
}

}  // namespace

class tst_ScritturaMovimenti : public QObject {
    Q_OBJECT
private slots:
    // The store says once, after the commit, that the figures changed; it
    // loads no window to show them.
    void totaliAnnunciatiDopoIlCommit() {
        Registro r;
        Copione c;
        c.Ora = QDateTime(QDate(2005, 3, 1), QTime(10, 0));
        if (frmAnaTotali::Caricata()) frmAnaTotali::Istanza().close();
        // Carries out deletions still pending after the close, so that a window waiting to be
        // deleted is not taken for a loaded one at the end of the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int banca = r.Risorsa("Banca", 1, 100);
        r.Mostra(3, 2005, banca);
        // The spy starts after the setup, so only announcements made by the write below are
        // counted.
        QSignalSpy cambiati(&AvvisoTotali::Istanza(), &AvvisoTotali::Cambiati);
        {
            ScritturaMovimenti s;
            for (int giorno : {2, 3, 4}) s.Aggiungi(Riga(giorno, banca, 0, 10));
            QCOMPARE(cambiati.count(), 0);
            s.Commit();
        }
        QCOMPARE(cambiati.count(), 1);
        // Three rows make one announcement, which carries the date of the last one, 4 March. Their
        // expenses add up to 30.
        QCOMPARE(cambiati[0][0].toDate(), QDate(2005, 3, 4));
        QCOMPARE(TotaliCorrenti().UsciteMese, 30.0);
        QVERIFY(!frmAnaTotali::Caricata());
    }

    // The flags decide what a write does besides storing rows: limiti, whether a crossed limit is
    // reported and marked on the account; totaliMostrati, whether the figures in TotaliCorrenti
    // follow; totaliRaccolti, whether T_Totali is left untouched until the commit.
    void modiDellaScrittura_data() {
        QTest::addColumn<ModoScrittura>("modo");
        QTest::newRow("ordinaria") << ModoScrittura{};
        QTest::newRow("senza limiti") << ModoScrittura{.limiti = false};
        QTest::newRow("senza totali mostrati")
            << ModoScrittura{.totaliMostrati = false, .limiti = false};
        QTest::newRow("totali raccolti") << ModoScrittura{.limiti = false, .totaliRaccolti = true};
    }

    void modiDellaScrittura() {
        QFETCH(ModoScrittura, modo);
        Registro r;
        Copione c;
        const int banca = r.Risorsa("Banca", 1, 100);
        const int cassa = r.Risorsa("Cassa", 1, 10);
        // With 0 as the lower limit, spending 120 from an opening balance of 100 ends at -20 and
        // crosses it.
        r.archivio.db().Execute(
            "UPDATE T_Risorse SET LimiteAttivo=-1, LimiteInf=0, LimiteSup=1000 WHERE RisorsaID=?",
            {banca});
        r.Mostra(3, 2005, 0);
        if (modo.limiti) c.Rispondi("MsgBox", win::Pulsante::OK);
        // TotaliCorrenti is shared state, so the test compares the change from here and not the
        // bare figure.
        const TTotaliCorrenti prima = TotaliCorrenti();
        {
            ScritturaMovimenti s(modo);
            // The five steps leave the bank at 100 - 120 = -20, since the 150 is replaced. The
            // cash account stays at 10, because the 30 is deleted and the unsettled 7 does not
            // count.
            const qint32 spesa = s.Aggiungi(Riga(3, banca, 0, 150));
            const qint32 entrata = s.Aggiungi(Riga(4, cassa, 30, 0));
            s.Aggiungi(Riga(5, cassa, 0, 7, false));
            QVERIFY(s.Modifica(spesa, Uscita(120)));
            QVERIFY(s.Elimina(entrata));
            // Gathered totals reach the archive only with the commit.
            QCOMPARE(r.Totali(true).isEmpty(), modo.totaliRaccolti);
            QCOMPARE(c.Conta("MsgBox"), 0);  // no box inside the write
            s.Commit();
        }
        // The one settled expense left appears twice, under the first day of its month and the
        // last day of its year.
        QCOMPARE(r.Totali(true),
                 QStringList({QString("%1 01/03/2005 - 0.000000000 120.000000000").arg(banca),
                              QString("%1 31/12/2005 - 0.000000000 120.000000000").arg(banca)}));
        QCOMPARE(r.Campo("Saldo", banca), -20.0);
        QCOMPARE(r.Campo("Saldo", cassa), 10.0);
        QCOMPARE(c.Conta("MsgBox"), modo.limiti ? 1 : 0);
        // The account is marked as warned only when limits are checked.
        QCOMPARE(r.archivio.Valore("SELECT AvvisatoSforo FROM T_Risorse WHERE RisorsaID=?", {banca})
                     .toBool(),
                 modo.limiti);
        QCOMPARE(TotaliCorrenti().UsciteMese - prima.UsciteMese, modo.totaliMostrati ? 120.0 : 0.0);
        r.ComeRiorganizzato({banca, cassa});
    }

    // A row refused by its writer or by the archive: the record being
    // written goes, the write rolls back whole, and the next one stores.
    void rigaNonMemorizzata_data() {
        QTest::addColumn<bool>("nuova");
        QTest::addColumn<bool>("dallaScrittore");
        QTest::newRow("nuova, rifiutata dall'archivio") << true << false;
        QTest::newRow("nuova, rifiutata da chi scrive") << true << true;
        QTest::newRow("modificata, rifiutata dall'archivio") << false << false;
        QTest::newRow("modificata, rifiutata da chi scrive") << false << true;
    }

    // The same failure is tried on a new row and on a stored one, raised either by the filling
    // function or by the archive. The rows, totals, balance and shown figures must then match
    // those taken before it.
    void rigaNonMemorizzata() {
        QFETCH(bool, nuova);
        QFETCH(bool, dallaScrittore);
        Registro r;
        Copione c;
        const int banca = r.Risorsa("Banca", 1, 100);
        r.Mostra(3, 2005, banca);
        qint32 id = 0;
        {
            ScritturaMovimenti s;
            id = s.Aggiungi(Riga(2, banca, 40, 0));
            s.Commit();
        }
        const QStringList movimenti = r.Movimenti(), totali = r.Totali();
        const TTotaliCorrenti mostrati = TotaliCorrenti();
        // The row is filled with good values before it fails, so there is a half-made record to
        // undo.
        const CompilaMov rifiutata = [&](jet::Recordset& mov) {
            Riga(3, banca, 25, 0)(mov);
            if (dallaScrittore) throw Errore(94, "Uso non valido di Null");
            mov["sal"] = "**";  // longer than the field
        };
        long numero = 0;
        try {
            // The write lives inside the try block: an exception destroys it before its Commit has
            // succeeded, and that is what rolls it back.
            ScritturaMovimenti s;
            if (nuova)
                s.Aggiungi(rifiutata);
            else
                s.Modifica(id, rifiutata);
            s.Commit();
        } catch (const Errore& e) {
            numero = e.Number;
        }
        QVERIFY(numero != 0);
        // The store writes through this shared recordset. A record left open in it would get in
        // the way of the next write.
        QCOMPARE(DatiArchivio().rsMov->EditMode(), jet::dbEditNone);
        QCOMPARE(r.Movimenti(), movimenti);
        QCOMPARE(r.Totali(), totali);
        QCOMPARE(r.Campo("Saldo", banca), 140.0);
        QVERIFY(TotaliCorrenti() == mostrati);
        {
            // A second write shows that the failed one left no transaction open: the balance goes
            // from 140 to 145.
            ScritturaMovimenti s;
            s.Aggiungi(Riga(4, banca, 5, 0));
            s.Commit();
        }
        QCOMPARE(r.NumeroMovimenti(), 2);
        QCOMPARE(r.Campo("Saldo", banca), 145.0);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // An id that does not exist makes Modifica and Elimina return false and not throw. The write
    // can still be committed, and it adds neither rows nor totals.
    void movimentoAssente() {
        Registro r;
        const int banca = r.Risorsa("Banca", 1, 100);
        r.Mostra(3, 2005, banca);
        ScritturaMovimenti s;
        QVERIFY(!s.Modifica(4711, Uscita(1)));
        QVERIFY(!s.Elimina(4711));
        s.Commit();
        QCOMPARE(r.NumeroMovimenti(), 0);
        QCOMPARE(r.Totali(), QStringList());
    }

    void gambeDelGiroconto() {
        Registro r;
        Copione c;
        const int banca = r.Risorsa("Banca", 1, 500);
        const int cassa = r.Risorsa("Cassa", 1, 0);
        const int conto = r.Risorsa("Conto", 1, 0);
        r.Mostra(3, 2005, 0);
        // Lists the legs of one transfer in the order they were stored, as account, income,
        // expense and due-date link, with "-" for no link.
        const auto gambe = [&](const QString& numero) {
            QStringList righe;
            auto rs = r.archivio.db().OpenRecordset(
                "SELECT RisorsaID, Ent, Usc, ScadenzaID FROM T_Mov WHERE Giroconto=" + numero +
                    " ORDER BY MovID",
                jet::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext())
                righe << QString("%1 %2 %3 %4")
                             .arg(rs->Fields(0).Value().toInt())
                             .arg(rs->Fields(1).Value().toDouble())
                             .arg(rs->Fields(2).Value().toDouble())
                             .arg(rs->Fields(3).Value().isNull()
                                      ? "-"
                                      : rs->Fields(3).Value().toString());
            return righe;
        };

        qint32 numero = 0;
        {
            ScritturaMovimenti s;
            // The returned number is what ties the legs together: it is stored in Giroconto on
            // both rows, and the later calls find them by it.
            numero = s.AggiungiGiroconto({Riga(5, banca, 0, 100), Riga(5, cassa, 100, 0)});
            s.Commit();
        }
        const QString n = QString::number(numero);
        QVERIFY(numero != 0);
        QCOMPARE(gambe(n),
                 QStringList({QString("%1 0 100 -").arg(banca), QString("%1 100 0 -").arg(cassa)}));
        QCOMPARE(r.Campo("Saldo", banca), 400.0);

        // Replaced: the same number, the due-date link of the stored legs.
        r.archivio.db().Execute("UPDATE T_Mov SET ScadenzaID=9 WHERE Giroconto=?", {numero});
        {
            ScritturaMovimenti s;
            // Two legs become three, and 80 out still equals 30 plus 50 in. Riga does not set
            // ScadenzaID, so the 9 found afterwards can only come from the legs being replaced.
            s.SostituisciGiroconto(
                numero, {Riga(6, banca, 0, 80), Riga(6, cassa, 30, 0), Riga(6, conto, 50, 0)});
            s.Commit();
        }
        QCOMPARE(gambe(n),
                 QStringList({QString("%1 0 80 9").arg(banca), QString("%1 30 0 9").arg(cassa),
                              QString("%1 50 0 9").arg(conto)}));
        // Three rows in the whole table show that the two old legs are gone.
        QCOMPARE(r.archivio.Valore("SELECT count(*) FROM T_Mov").toInt(), 3);
        r.ComeRiorganizzato({banca, cassa, conto});

        {
            ScritturaMovimenti s;
            // One call removes the three legs, and the bank returns to its opening 500.
            s.EliminaGiroconto(numero);
            s.Commit();
        }
        QCOMPARE(r.NumeroMovimenti(), 0);
        QCOMPARE(r.Campo("Saldo", banca), 500.0);
        r.ComeRiorganizzato({banca, cassa, conto});
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    void senzaContatore() {
        Registro r;
        const int banca = r.Risorsa("Banca", 1, 500);
        const int cassa = r.Risorsa("Cassa", 1, 0);
        r.Mostra(3, 2005, 0);
        // With this table empty there is no number to give a transfer, and the store raises
        // SenzaContatoreGiroconti.
        r.archivio.db().Execute("DELETE FROM T_Cont");
        bool sollevato = false;
        try {
            ScritturaMovimenti s;
            s.AggiungiGiroconto({Riga(5, banca, 0, 100), Riga(5, cassa, 100, 0)});
            s.Commit();
        } catch (const SenzaContatoreGiroconti&) {
            sollevato = true;
        }
        QVERIFY(sollevato);
        // The exception leaves no leg behind, and the bank keeps its 500.
        QCOMPARE(r.NumeroMovimenti(), 0);
        QCOMPARE(r.Campo("Saldo", banca), 500.0);
    }
};

ZOQ_TEST(tst_ScritturaMovimenti)
#include "tst_ScritturaMovimenti.moc"
