// Whole rows of the register: the active row's transaction read and a
// transaction's row made active, F12 to the new-transaction line, the selection
// read as a range (either direction, clipped at the new line), and the
// deletion of a selection in one write that keeps transfer legs and, when an
// archive error stops it, leaves archive, totals and sheet as before.
#include <QAction>
#include <QTest>

#include "platform/grid/F1Book.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "tests/register/Editore.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

QDate MarzoSel(int giorno) { return QDate(2005, 3, giorno); }

// Six settled expenses of banca on days 1 to 6, the fourth a transfer leg.
QList<int> SeiRighe(Editore& e) {
    QList<int> id;
    for (int g = 1; g <= 6; ++g) id << e.Mov(e.banca, MarzoSel(g), 0, g, true, g == 4 ? 1 : 0);
    e.Vedi(3, 2005, e.banca);
    return id;
}

int Righe(Editore& e) { return e.archivio.Valore("SELECT count(*) FROM T_Mov").toInt(); }

}  // namespace

class tst_SelezioneMovimenti : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { frmMain::Distruggi(); }

    void f12VaSulNuovoMovimento() {
        Editore e;
        Copione c;
        e.Righe(e.banca, MarzoSel(10), 25);
        e.Vedi(3, 2005, e.banca);
        e.Vai(3, "DESCRIZIONE");
        e.grd->PrimaColonnaVisibile(5);
        e.Premi(Qt::Key_F12);
        QCOMPARE(e.grd->RigaAttiva(), 26);
        QCOMPARE(e.grd->ColonnaAttiva(), 1);
        QCOMPARE(e.grd->PrimaRigaVisibile(), 16);
        QCOMPARE(e.grd->PrimaColonnaVisibile(), 1);
    }

    // What the other windows read and set of the register's rows: the active
    // row's transaction (none on the new-transaction line), and a
    // transaction's row made active (one the month lacks leaves it be).
    void movimentoAttivo() {
        Editore e;
        SeiRighe(e);
        const QList<int> righe = e.IDs();
        frmMain& m = frmMain::Istanza();
        e.grd->RigaAttiva(3);
        QCOMPARE(m.MovimentoAttivo(), righe[2]);
        e.grd->RigaAttiva(NrRigheMese + 1);
        QCOMPARE(m.MovimentoAttivo(), 0);
        QVERIFY(m.AttivaMovimento(righe[4]));
        QCOMPARE(e.grd->RigaAttiva(), 5);
        QVERIFY(!m.AttivaMovimento(righe.last() + 1000));
        QCOMPARE(e.grd->RigaAttiva(), 5);
    }

    void cancellazione_data() {
        QTest::addColumn<int>("da");
        QTest::addColumn<int>("a");
        QTest::addColumn<QList<int>>("restano");  // positions in SeiRighe
        QTest::newRow("dall'alto") << 3 << 6 << QList<int>{0, 1, 3};
        QTest::newRow("dal basso") << 6 << 3 << QList<int>{0, 1, 3};
        QTest::newRow("fin nella nuova riga") << 5 << 8 << QList<int>{0, 1, 2, 3};
    }
    void cancellazione() {
        QFETCH(int, da);
        QFETCH(int, a);
        QFETCH(QList<int>, restano);
        Editore e;
        Copione c;
        const QList<int> id = SeiRighe(e);
        QList<int> attesi;
        for (int i : restano) attesi << id[i];
        c.Rispondi("MsgBox", win::Pulsante::Si);
        e.grd->SelezionaArea(da, -1, a, -1);
        frmMain::Istanza().CancellaMovSelezionati("Vuoi cancellare le righe selezionate?");
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(e.IDs(), attesi);
        QCOMPARE(Righe(e), attesi.size());
        QCOMPARE(e.grd->ModoSelezione(), F1Book::Selezione::Celle);
        QVERIFY(e.ComeRicostruiti());
    }

    void nienteDaCancellare_data() {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("avviso");
        QTest::newRow("sulla nuova riga") << 7 << "";
        QTest::newRow("nessuna riga") << 0 << "Non è stato selezionato alcun movimento!";
    }
    void nienteDaCancellare() {
        QFETCH(int, riga);
        QFETCH(QString, avviso);
        Editore e;
        Copione c;
        SeiRighe(e);
        if (!avviso.isEmpty()) c.Rispondi("MsgBox", win::Pulsante::OK);
        e.grd->SelezionaArea(riga, 1, riga, 1);
        frmMain::Istanza().CancellaMovSelezionati("Vuoi cancellare le righe selezionate?");
        QCOMPARE(c.Conta("MsgBox"), avviso.isEmpty() ? 0 : 1);
        if (!avviso.isEmpty()) QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), avviso);
        QCOMPARE(Righe(e), 6);
        QCOMPARE(e.grd->ModoSelezione(), F1Book::Selezione::Celle);
    }

    void noAllaDomanda() {
        Editore e;
        Copione c;
        SeiRighe(e);
        c.Rispondi("MsgBox", win::Pulsante::No);
        e.grd->SelezionaArea(1, -1, 6, -1);
        frmMain::Istanza().CancellaMovSelezionati("Vuoi cancellare le righe selezionate?");
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Vuoi cancellare le righe selezionate?");
        QCOMPARE(Righe(e), 6);
        QCOMPARE(NrRigheMese, 6);
        QCOMPARE(e.grd->ModoSelezione(), F1Book::Selezione::Celle);
    }

    // The third deletion fails in the archive: the whole selection stays,
    // with its totals and balances, and the sheet is the archive again.
    void erroreAllaTerzaCancellazione() {
        Editore e;
        Copione c;
        const QList<int> id = SeiRighe(e);
        const QStringList totali = e.Totali(true);
        const double saldo = e.Campo("Saldo", e.banca);
        e.archivio.db().Execute(
            QString("CREATE TRIGGER forzato BEFORE DELETE ON T_Mov WHEN old.MovID=%1 "
                    "BEGIN SELECT RAISE(ABORT, 'forzato'); END")
                .arg(id[5]));
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        e.grd->SelezionaArea(3, -1, 6, -1);
        frmMain::Istanza().CancellaMovSelezionati("Vuoi cancellare le righe selezionate?");
        QCOMPARE(c.Conta("MsgBox"), 2);
        QVERIFY(c.Ultima("MsgBox").Argomenti["testo"].toString().contains(
            "CancellaMovSelezionati"));
        QCOMPARE(Righe(e), 6);
        QCOMPARE(e.Totali(true), totali);
        QCOMPARE(e.Campo("Saldo", e.banca), saldo);
        QCOMPARE(e.IDs(), id);
        e.archivio.db().Execute("DROP TRIGGER forzato");
        QVERIFY(e.ComeRicostruiti());
    }
};

ZOQ_TEST(tst_SelezioneMovimenti)
#include "tst_SelezioneMovimenti.moc"
