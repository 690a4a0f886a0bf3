// The one way a file takes another's place: private from its first byte,
// synced and closed with both results checked before the rename, nothing left
// behind on any failure; and the failures of a device told in words, naming
// the user's file.
#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "platform/ErroriSistema.h"
#include "platform/FileSostitutivo.h"
#include "tests/support/alveare.h"
#include "tests/support/ambiente.h"
#include "tests/support/guastiio.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

QString Cartella() {
    static int n = 0;
    const QString c = CartellaProva() + QString("sostituzioni%1/").arg(++n);
    QDir().mkpath(c);
    return c;
}

QByteArray Leggi(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Voci(const QString& c) {
    return QDir(c).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

int Modo(const QString& p) {
    struct stat st {};
    return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

}  // namespace

class tst_FileSostitutivo : public QObject {
    Q_OBJECT
private slots:
    void privatoFinoAlNome() {
        const QString c = Cartella();
        QVERIFY(ScriviFile(c + "dati.txt", "vecchio"));
        ::chmod(QFile::encodeName(c + "dati.txt").constData(), 0644);
        {
            FileSostitutivo f(c + "dati.txt", ".prova-");
            QVERIFY(f.fd() >= 0);
            QVERIFY(QFileInfo(f.Percorso()).fileName().startsWith(".prova-"));
            QCOMPARE(Modo(f.Percorso()), 0600);
            QCOMPARE(f.Scrivi("nuovo", 5), 0);
            QCOMPARE(f.Concludi(ModoSostituito(c + "dati.txt", 0600)), 0);
            QCOMPARE(Leggi(c + "dati.txt"), QByteArray("vecchio"));
            QCOMPARE(f.Sostituisci(), 0);
        }
        QCOMPARE(Leggi(c + "dati.txt"), QByteArray("nuovo"));
        QCOMPARE(Modo(c + "dati.txt"), 0644);
        QCOMPARE(Voci(c), QStringList{"dati.txt"});

        // A new name is never taken over a file that has it; the private
        // file goes either way.
        {
            FileSostitutivo f(c + "dati.txt", ".prova-");
            QCOMPARE(f.Concludi(0600), 0);
            QCOMPARE(f.Collega(), EEXIST);
        }
        QCOMPARE(Leggi(c + "dati.txt"), QByteArray("nuovo"));
        {
            FileSostitutivo f(c + "altro.txt", ".prova-");
            QCOMPARE(f.Scrivi("altro", 5), 0);
            QCOMPARE(f.Concludi(0600), 0);
            QCOMPARE(f.Collega(), 0);
        }
        QCOMPARE(Voci(c), (QStringList{"altro.txt", "dati.txt"}));
        QCOMPARE(Modo(c + "altro.txt"), 0600);
    }

    // The kernel's write, sync or close of the new file fails: the step
    // tells it, the target stays, nothing is left beside it.
    void discoGuasto_data() {
        QTest::addColumn<QString>("operazione");
        QTest::newRow("write") << "write";
        QTest::newRow("fsync") << "fsync";
        QTest::newRow("close") << "close";
    }
    void discoGuasto() {
        QFETCH(QString, operazione);
        if (!NelGuasto())
            return VerificaNelGuasto(
                "tst_FileSostitutivo",
                QByteArray("discoGuasto:" + operazione.toLatin1()).constData(), ".prova-",
                operazione);
        const QString c = Cartella();
        QVERIFY(ScriviFile(c + "dati.txt", "vecchio"));
        {
            FileSostitutivo f(c + "dati.txt", ".prova-");
            const int scritto = f.Scrivi("nuovo", 5);
            const int concluso = scritto ? scritto : f.Concludi(0600);
            QCOMPARE(concluso, EIO);
            QCOMPARE(operazione == "write", scritto == EIO);
        }
        QCOMPARE(Leggi(c + "dati.txt"), QByteArray("vecchio"));
        QCOMPARE(Voci(c), QStringList{"dati.txt"});
    }

    // A device that fails, in words naming the user's file: by errno, by the
    // engine's extended codes of a read or of a write (whatever errno it
    // kept), and a private file's name given back as the user's.
    void guastiDelDispositivo() {
        const QString f = CartellaProva() + "Casa.zoq";
        QString n;
        QCOMPARE(GuastoScrittura(EIO, f, &n), GuastoSistema::ScritturaFallita);
        QCOMPARE(n, f);
        QCOMPARE(GuastoLettura(ENODEV, f, &n), GuastoSistema::LetturaFallita);
        QCOMPARE(GuastoLettura(ENOENT, f, &n), GuastoSistema::FileMancante);
        QCOMPARE(GuastoMotore(SQLITE_IOERR_READ, 0, f, &n), GuastoSistema::LetturaFallita);
        QCOMPARE(GuastoMotore(SQLITE_IOERR_SHORT_READ, EIO, f, &n), GuastoSistema::LetturaFallita);
        QCOMPARE(GuastoMotore(SQLITE_IOERR_FSYNC, EIO, f, &n), GuastoSistema::ScritturaFallita);
        QCOMPARE(GuastoMotore(SQLITE_IOERR_WRITE, 0, f, &n), GuastoSistema::ScritturaFallita);
        QCOMPARE(n, f);
        QCOMPARE(GuastoMotore(SQLITE_IOERR_WRITE, ENOSPC, f, &n), GuastoSistema::DiscoPieno);
        QCOMPARE(GuastoMotore(SQLITE_IOERR_NOMEM, 0, f, &n), GuastoSistema::Nessuno);
        QCOMPARE(TestoGuasto(GuastoSistema::ScritturaFallita, f),
                 "Errore di scrittura sul disco: il dispositivo non è riuscito a scrivere il file " +
                     f + ". Il disco potrebbe essere guasto o scollegato: controllarlo e riprovare.");
        QCOMPARE(TestoGuasto(GuastoSistema::LetturaFallita, f),
                 "Errore di lettura sul disco: il dispositivo non è riuscito a leggere il file " +
                     f + ". Il disco potrebbe essere guasto o scollegato: controllarlo e riprovare.");
        QCOMPARE(NumeroErroreFile(EIO), 57L);

        const QString temporaneo = CartellaProva() + ".zoq-esportazione-rG02YQ";
        const QString scelto = CartellaProva() + "esportazione.txt";
        Errore e = ErroreScrittura(EIO, temporaneo);
        NominaFileUtente(e, temporaneo, scelto);
        QCOMPARE(e.Percorso, scelto);
        QCOMPARE(TestoErrore(e), TestoGuasto(GuastoSistema::ScritturaFallita, scelto));
        // Without a cause, the description names it too.
        Errore foglio(20011, "Errore di scrittura del foglio di calcolo " + temporaneo + " (n. 5)");
        NominaFileUtente(foglio, temporaneo, scelto);
        QCOMPARE(foglio.Description, "Errore di scrittura del foglio di calcolo " + scelto + " (n. 5)");
    }
};

ZOQ_TEST(tst_FileSostitutivo)
#include "tst_FileSostitutivo.moc"
