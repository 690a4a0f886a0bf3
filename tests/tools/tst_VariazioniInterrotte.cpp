// Bulk changes cut short: a child process running a change over many rows
// (an account's deletion with its transfers, a category change, payees into
// destinations) is killed at moments spread over the run; each time the
// archive, opened again, holds the change whole or not at all, and its
// totals and balances are those the reorganisation rebuilds.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <cstdio>

#include "archives/RiorganizzazioneArchivio.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/interrotto.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"
#include "tools/SoggettiInDestinazioni.h"
#include "tools/VariazioniAutomatiche.h"

using namespace zoqtest;

namespace {

const char* kArchivioFiglio = "ZOQ_VARIAZIONE_INTERROTTA";
const char* kCambioFiglio = "ZOQ_VARIAZIONE_CAMBIO";
constexpr int kRighe = 30000;

// The ID of the row of tabella named desc.
int ID(Registro& r, const char* tabella, const char* chiave, const char* desc) {
    return r.archivio
        .Valore(QString("SELECT %1 FROM %2 WHERE Desc=?").arg(chiave, tabella), {desc})
        .toInt();
}

// The change a child runs: 0 Banca deleted with its transfers, 1 the rows
// of Spesa without sub-category to Casa, 2 payees into destinations.
bool Cambia(Registro& r, int cambio) {
    if (cambio == 2) {
        TrasformaSoggettiInDestinazioni();
        return true;
    }
    Variazione v;
    if (cambio == 0) {
        const int banca = ID(r, "T_Risorse", "RisorsaID", "Banca");
        v.elimina = true;
        v.dove = QStringLiteral("RisorsaID=") + QString::number(banca);
        v.totali = true;
        v.risorsaGiroconti = banca;
    } else {
        const int casa = ID(r, "T_Gruppi", "GruppoID", "Casa");
        const int spesa = ID(r, "T_Gruppi", "GruppoID", "Spesa");
        v.assegna = {{"GruppoID", casa, spesa}, {"SottogruppoID", QVariant(), 0}};
        v.dove = QStringLiteral("GruppoID=") + QString::number(spesa) +
                 QStringLiteral(" AND (SottogruppoID=0 or SottogruppoID is null)");
        v.bersagli = {{"T_Gruppi", "GruppoID", casa}};
    }
    return EseguiVariazione(v);
}

// The child: runs the change once, telling when it starts and ends, then
// waits to be killed.
[[noreturn]] void Figlio(const QString& percorso, int cambio) {
    Registro r(percorso);
    Copione c;
    std::printf("pronto\n");
    std::fflush(stdout);
    const bool fatto = Cambia(r, cambio);
    std::printf(fatto ? "fatto\n" : "fallito\n");
    std::fflush(stdout);
    for (;;) pause();
}

// kRighe rows over three accounts and twenty years, their MovIDs spread
// with gaps; every tenth row a leg of a transfer between Banca and Cassa,
// every third with a payee, settled and unsettled.
QString Archivio() {
    const QString percorso = CopiaMaster();
    Registro r(percorso);
    jet::Database& db = r.archivio.db();
    const int risorse[] = {r.Risorsa("Banca", 1, 1000), r.Risorsa("Cassa", 1, 100),
                           r.Risorsa("Carta", 1, 0)};
    QList<int> gruppi, soggetti;
    for (const char* g : {"Spesa", "Casa"}) {
        db.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, 1)", {g});
        gruppi << ID(r, "T_Gruppi", "GruppoID", g);
    }
    for (int s = 1; s <= 40; ++s) {
        const QByteArray nome = "Soggetto " + QByteArray::number(s);
        db.Execute("INSERT INTO T_Soggetti (Desc) VALUES (?)", {QString(nome)});
        soggetti << ID(r, "T_Soggetti", "SoggettoID", nome.constData());
    }
    jet::Transazione t(db);
    for (int i = 0; i < kRighe; ++i) {
        const bool giroconto = i % 10 >= 8;
        const int risorsa = risorse[giroconto ? (i % 10 == 8 ? 0 : 1) : i % 3];
        db.Execute("INSERT INTO T_Mov (MovID, dtA, RisorsaID, GruppoID, Ent, Usc, sal, Giroconto, "
                   "SoggettoID, Desc) VALUES (?,?,?,?,?,?,?,?,?,?)",
                   {1 + i * 3 + (i / 1000) * 2000, QDate(2000, 1, 1).addDays(i % 7300), risorsa,
                    giroconto ? QVariant() : QVariant(gruppi[i % 2]),
                    i % 10 == 9 ? 10.0 + i % 7 : (i % 4 == 0 ? 12.5 : 0.0),
                    i % 10 == 8 ? 10.0 + i % 7 : (i % 4 == 0 ? 0.0 : 3.25 + i % 5),
                    i % 7 == 0 ? QVariant() : QVariant("*"), giroconto ? 1 + i / 10 : 0,
                    i % 3 == 0 ? QVariant(soggetti[i % 40]) : QVariant(), QString("m%1").arg(i)});
    }
    t.Commit();
    RiorganizzaArchivio(false);
    return percorso;
}

// The archive's accounts.
QList<int> Risorse(Registro& r) {
    QList<int> risorse;
    const auto rs = r.archivio.db().OpenRecordset("SELECT RisorsaID FROM T_Risorse",
                                                  jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) risorse << rs->Fields(0).Value().toInt();
    return risorse;
}

// What tells the change made from the change not made: rows left, rows of
// each category, rows with a payee, payees.
QString Segni(Registro& r) {
    return QStringList{r.archivio.Valore("SELECT count(*) FROM T_Mov").toString(),
                       r.archivio.Valore("SELECT count(*) FROM T_Mov AS M JOIN T_Gruppi AS G ON "
                                         "G.GruppoID=M.GruppoID WHERE G.Desc='Spesa'")
                           .toString(),
                       r.archivio.Valore("SELECT count(*) FROM T_Mov AS M JOIN T_Gruppi AS G ON "
                                         "G.GruppoID=M.GruppoID WHERE G.Desc='Casa'")
                           .toString(),
                       r.archivio.Valore("SELECT count(*) FROM T_Mov WHERE SoggettoID IS NOT NULL")
                           .toString(),
                       r.archivio.Valore("SELECT count(*) FROM T_Soggetti").toString()}
        .join(' ');
}

struct Figli {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();

    Figli() {
        // The children's own test folders lie inside ours and go with it.
        const QString temporanea = CartellaProva() + "figli";
        QDir().mkpath(temporanea);
        ambiente.insert("TMPDIR", temporanea);
    }

    // A child started on percorso, standing before its change.
    void Avvia(QProcess& p, const QString& percorso, int cambio) {
        QProcessEnvironment a = ambiente;
        a.insert(kArchivioFiglio, percorso);
        a.insert(kCambioFiglio, QString::number(cambio));
        p.setProcessEnvironment(a);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {"tst_VariazioniInterrotte"});
        QVERIFY(p.waitForStarted());
        QByteArray uscita;
        while (!uscita.contains("pronto\n") && p.waitForReadyRead(30000))
            uscita += p.readAllStandardOutput();
        QVERIFY2(uscita.contains("pronto\n"), uscita.constData());
    }
};

}  // namespace

class tst_VariazioniInterrotte : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        const QString figlio = qEnvironmentVariable(kArchivioFiglio);
        if (!figlio.isEmpty()) Figlio(figlio, qEnvironmentVariableIntValue(kCambioFiglio));
    }

    void uccisaDuranteLaVariazione_data() {
        QTest::addColumn<int>("cambio");
        QTest::newRow("conto eliminato") << 0;
        QTest::newRow("cambio gruppo") << 1;
        QTest::newRow("soggetti in destinazioni") << 2;
    }
    void uccisaDuranteLaVariazione() {
        QFETCH(int, cambio);
        const QString master = Archivio();
        QString prima, dopo;
        {
            Registro r(master);
            prima = Segni(r);
        }
        Figli figli;
        // The change run whole once: what it leaves, and how long it takes.
        const QString intero = NuovoPercorso();
        QVERIFY(QFile::copy(master, intero));
        QProcess p;
        figli.Avvia(p, intero, cambio);
        if (QTest::currentTestFailed()) return;
        QElapsedTimer orologio;
        orologio.start();
        QByteArray uscita;
        while (!uscita.contains("\n") && p.waitForReadyRead(120000))
            uscita += p.readAllStandardOutput();
        const qint64 durata = orologio.elapsed();
        QCOMPARE(uscita, QByteArray("fatto\n"));
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(10000));
        {
            Registro r(intero);
            dopo = Segni(r);
            r.ComeRiorganizzato(Risorse(r));
        }
        QVERIFY(dopo != prima);

        // Killed at random moments of the run, and once as soon as the
        // engine's journal is on disk: the change half written.
        QRandomGenerator g(77 + cambio);
        int interrotte = 0, calde = 0;
        for (int giro = 0; giro < 7; ++giro) {
            const QString percorso = NuovoPercorso();
            const QString giornale = percorso + "-journal";
            QVERIFY(QFile::copy(master, percorso));
            QProcess f;
            figli.Avvia(f, percorso, cambio);
            if (QTest::currentTestFailed()) return;
            if (giro == 0) {
                QElapsedTimer attesa;
                attesa.start();
                while (!QFile::exists(giornale) && attesa.elapsed() < 60000) QThread::usleep(100);
            } else {
                QThread::msleep(quint64(g.bounded(qMax<qint64>(durata, 1))));
            }
            ::kill(pid_t(f.processId()), SIGKILL);
            QVERIFY(f.waitForFinished(10000));
            QCOMPARE(f.exitStatus(), QProcess::CrashExit);
            if (QFileInfo(giornale).size() > 0) ++calde;
            {
                // Opened again as the program opens it: what the kill left
                // half done is undone.
                Registro r(percorso);
                const QString segni = Segni(r);
                QVERIFY2(segni == prima || segni == dopo, qPrintable(segni));
                if (segni == prima) ++interrotte;
                r.ComeRiorganizzato(Risorse(r));
                if (QTest::currentTestFailed()) return;
            }
            QCOMPARE(Integrita(percorso), QString("ok"));
        }
        // Some kills fell inside the change, not only after it, and one left
        // the journal that undoes it.
        QVERIFY(interrotte > 0);
        QVERIFY(calde > 0);
    }
};

ZOQ_TEST(tst_VariazioniInterrotte)
#include "tst_VariazioniInterrotte.moc"
