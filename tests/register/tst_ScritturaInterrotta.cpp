// Saves cut short: a child process saving through the store is killed at
// random moments; each time the archive holds whole saves only, with totals
// and balances that match its settled transactions.
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "register/RegolaTotali.h"
#include "register/StatoRegistro.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"

using namespace zoqtest;

namespace {

// This variable is both the switch and the argument: when it is set, the process is a child and
// the value is the path of the archive to write.
const char* kArchivioFiglio = "ZOQ_SCRITTURA_INTERROTTA";

// The child: saves and deletes at random until it is killed.
[[noreturn]] void Figlio(const QString& percorso) {
    Registro r(percorso);
    Copione c;
    const QList<int> risorse{1, 2, 3};
    // Seeding with the process id gives the children different sequences of saves and deletes.
    QRandomGenerator g(quint32(QCoreApplication::applicationPid()));
    r.Mostra(3, 2005, 0);
    // The parent starts counting down to the kill only when it reads this line. Output to a pipe
    // is buffered, so without the flush the line could stay in the child.
    std::printf("pronto\n");
    std::fflush(stdout);
    for (;;) {
        r.OperazioneACaso(g, risorse);
        // A row that could not be saved is not kept in editing.
        RigaInModifica = 0;
        if (NrRigheMese > 400) r.Mostra(3, 2005, 0);
    }
}

using Chiave = std::tuple<int, qint64, bool>;  // account, day, transfer flag

// The archive after a kill: every row whole, T_Totali and every Saldo
// what the settled rows of T_Mov make.
void Verifica(const QString& percorso, int& righe) {
    // The expected totals are summed from T_Mov first, then compared with T_Totali and with the
    // balances. A failed check returns from this function only, so the caller has to ask whether
    // the test failed.
    jet::DatabasePtr db = jet::OpenDatabase(percorso, true);
    auto mov = db->OpenRecordset("SELECT sal, Ent, Usc, RisorsaID, dtA, Giroconto FROM T_Mov",
                                 jet::dbOpenSnapshot);
    QMap<Chiave, QPair<double, double>> attesi;
    QMap<int, double> movimenti;
    righe = 0;
    for (; !mov->Eof(); mov->MoveNext(), ++righe) {
        QVERIFY(mov->Fields(3).Value().isValid() && mov->Fields(4).Value().isValid());
        const EffettoTotali e =
            RegolaTotali(mov->Fields(0).Value(), mov->Fields(1).Value(), mov->Fields(2).Value(),
                         mov->Fields(3).Value(), mov->Fields(4).Value(), mov->Fields(5).Value(),
                         VersoTotali::Aggiungi);
        // Rows that do not count towards the totals, such as unsettled ones, are left out of the
        // balances too.
        if (!e.Conta) continue;
        const int risorsa = e.RisorsaID.toInt();
        // Each counted row goes into two totals, one for its month and one for its year.
        for (const QDate& d : {e.DataMese, e.DataAnno}) {
            auto& s = attesi[Chiave{risorsa, d.toJulianDay(), e.Giroconto}];
            s.first += e.E;
            s.second += e.U;
        }
        movimenti[risorsa] += e.E - e.U;
    }
    auto tot = db->OpenRecordset("SELECT RisorsaID, dtA, Giroconto, Ent, Usc FROM T_Totali",
                                 jet::dbOpenSnapshot);
    for (; !tot->Eof(); tot->MoveNext()) {
        const Chiave k{tot->Fields(0).Value().toInt(),
                       tot->Fields(1).Value().toDateTime().date().toJulianDay(),
                       tot->Fields(2).Value().toBool()};
        // Taking the entry out of the map does two jobs. A totals row with no transactions behind
        // it, or a second row for the same key, is compared with zero, and whatever is left at the
        // end is a missing totals row.
        const QPair<double, double> atteso = attesi.take(k);
        QVERIFY(std::fabs(tot->Fields(3).Value().toDouble() - atteso.first) < 1e-6);
        QVERIFY(std::fabs(tot->Fields(4).Value().toDouble() - atteso.second) < 1e-6);
    }
    QVERIFY2(attesi.isEmpty(), "righe di T_Totali mancanti");
    // The opening balance plus income less expenses must give Saldo: 500 with 80 in and 30 out
    // makes 550.
    auto ris =
        db->OpenRecordset("SELECT RisorsaID, SaldoIni, Saldo FROM T_Risorse", jet::dbOpenSnapshot);
    for (; !ris->Eof(); ris->MoveNext())
        QVERIFY(std::fabs(ris->Fields(1).Value().toDouble() +
                          movimenti.value(ris->Fields(0).Value().toInt()) -
                          ris->Fields(2).Value().toDouble()) < 1e-6);
    db->Close();
}

}  // namespace

class tst_ScritturaInterrotta : public QObject {
    Q_OBJECT
private slots:
    // Runs before the test functions. In a child Figlio does not return, so the child cannot reach
    // the test below and start children of its own.
    void initTestCase() {
        const QString figlio = qEnvironmentVariable(kArchivioFiglio);
        if (!figlio.isEmpty()) Figlio(figlio);
    }

    void uccisoAPiuRiprese() {
        const QString percorso = CopiaMaster();
        {
            // The block closes the parent's register before the first child opens the archive.
            Registro r(percorso);
            const int usd = r.Valuta("Dollaro", "$", 0.8);
            r.Risorsa("Banca", 1, 500);
            r.Risorsa("Cassa", 1, 20);
            r.Risorsa("Conto USA", usd, 100);
        }
        // The child's own test folder lies inside ours and goes with it.
        const QString temporanea = CartellaProva() + "figli";
        QDir().mkpath(temporanea);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(kArchivioFiglio, percorso);
        ambiente.insert("TMPDIR", temporanea);

        QRandomGenerator g(4242);
        int righe = 0, massimo = 0;
        // The rounds share one archive, so each child carries on from what the previous kill left.
        for (int giro = 0; giro < 8; ++giro) {
            QProcess p;
            p.setProcessEnvironment(ambiente);
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(), {"tst_ScritturaInterrotta"});
            QVERIFY(p.waitForStarted());
            QByteArray uscita;
            // The line may arrive in pieces, so the output is gathered until it is whole. The wait
            // gives up after 20 seconds without output.
            while (!uscita.contains("pronto\n") && p.waitForReadyRead(20000))
                uscita += p.readAllStandardOutput();
            QVERIFY2(uscita.contains("pronto\n"), uscita.constData());
            // Waits 20 to 169 ms, so the kill falls at different points of the child's work.
            QThread::msleep(20 + g.bounded(150));
            ::kill(pid_t(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(10000));
            // A child that had ended by itself would report a normal exit, and the round would
            // prove nothing.
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            Verifica(percorso, righe);
            if (QTest::currentTestFailed()) return;
            massimo = std::max(massimo, righe);
        }
        QVERIFY(massimo > 0);  // the children did save
    }
};

ZOQ_TEST(tst_ScritturaInterrotta)
#include "tst_ScritturaInterrotta.moc"
