// The one way a file takes another's place: private from its first byte,
// synced and closed with both results checked before the rename, nothing left
// behind on any failure; and the failures of a device told in words, naming
// the user's file.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "platform/ErroriSistema.h"
#include "platform/FileSostitutivo.h"
#include "tests/support/altroutente.h"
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

// A file nobody holds under a name of the program's private files: what a
// killed writer leaves.
void Abbandonato(const QString& p, const QByteArray& dati = "resto") {
    QVERIFY(ScriviFile(p, dati));
    ::chmod(QFile::encodeName(p).constData(), 0600);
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

    // The mode a replacing file takes: that of a regular file of the
    // user's own it replaces, never one that a link leads to or that
    // someone else put there.
    void modoDelFileSostituito() {
        AltroUtente altro;
        const QString c = altro.Riuscito() ? altro.CartellaDelGruppo() : Cartella();
        QVERIFY(ScriviFile(c + "mio.txt", "x"));
        ::chmod(QFile::encodeName(c + "mio.txt").constData(), 0640);
        QVERIFY(ScriviFile(c + "eseguibile", "x"));
        ::chmod(QFile::encodeName(c + "eseguibile").constData(), 0755);
        QVERIFY(QFile::link(c + "eseguibile", c + "collegamento.txt"));
        QCOMPARE(int(ModoSostituito(c + "mio.txt", 0600)), 0640);
        QCOMPARE(int(ModoSostituito(c + "collegamento.txt", 0600)), 0600);
        QCOMPARE(int(ModoSostituito(c + "nessuno.txt", 0644)), 0644);
        QCOMPARE(int(ModoSostituito(c, 0644)), 0644);
        if (!altro.Riuscito()) return;
        QVERIFY(altro.CreaFile(c + "suo.txt", "di un altro", 0666));
        QCOMPARE(Modo(c + "suo.txt"), 0666);
        QCOMPARE(int(ModoSostituito(c + "suo.txt", 0644)), 0644);
        // Replaced, it is the user's own and takes nothing of the other's.
        {
            FileSostitutivo f(c + "suo.txt", ".prova-");
            QCOMPARE(f.Scrivi("mio", 3), 0);
            QCOMPARE(f.Concludi(ModoSostituito(c + "suo.txt", 0644)), 0);
            QCOMPARE(f.Sostituisci(), 0);
        }
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(c + "suo.txt").constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0644);
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(Leggi(c + "suo.txt"), QByteArray("mio"));
    }

    // What a killed writer left is removed; what a writer holds, in this
    // process or another, of this user or another, is not; nor is anything
    // that only looks like a private file.
    void fileAbbandonati() {
        AltroUtente altro;
        const QString c = altro.Riuscito() ? altro.CartellaDelGruppo() : Cartella();
        Abbandonato(c + ".Casa.zoz.zoqtmpAb12Cd");
        Abbandonato(c + ".zoq-copia-zoqtmpXy34Zw");
        Abbandonato(c + ".Casa.zoq.codice.zoqtmp0123456789abcdef");
        Abbandonato(c + ".zoq-esportazione-zoqtmpQq11Rr");
        Abbandonato(c + ".zoq-esportazione-zoqtmpQq11Rr-journal");
        Abbandonato(c + ".vecchio.zoqtmpSs22Tt-journal");  // its file is gone
        // A writer of this process, one of another instance.
        FileSostitutivo vivo(c + "Casa.zoz", ".Casa.zoz.");
        QVERIFY(vivo.fd() >= 0);
        ScrittorePrivatoVivo istanza(c + ".Casa.zoz.zoqtmpIst123");
        QVERIFY(istanza.Pronto());
        // Not the program's, or not a private file's name.
        Abbandonato(c + ".bashrc.backup");
        Abbandonato(c + "appunti.zoqtmp.txt");
        Abbandonato(c + ".Casa.zoqtmp");
        Abbandonato(c + "Casa.zoz");
        QVERIFY(ScriviFile(c + "bersaglio", "resta"));
        QVERIFY(QFile::link(c + "bersaglio", c + ".link.zoqtmpLk12Lk"));
        QCOMPARE(::mkfifo(QFile::encodeName(c + ".pipe.zoqtmpPp12Pp").constData(), 0600), 0);
        QStringList altrui;
        std::unique_ptr<ScrittorePrivatoVivo> altroVivo;
        if (altro.Riuscito()) {
            // Another user's: one left, one held.
            QVERIFY(altro.CreaFile(c + ".Suo.zoz.zoqtmpAl12Al", "suo", 0600));
            altroVivo = std::make_unique<ScrittorePrivatoVivo>(c + ".Suo.zoz.zoqtmpAl34Al",
                                                               altro.Uid(), altro.Gid());
            QVERIFY(altroVivo->Pronto());
            altrui = QStringList{".Suo.zoz.zoqtmpAl12Al", ".Suo.zoz.zoqtmpAl34Al"};
        }
        const QStringList restano =
            QStringList{
                ".Casa.zoqtmp",   ".Casa.zoz.zoqtmpIst123", QFileInfo(vivo.Percorso()).fileName(),
                ".bashrc.backup", ".link.zoqtmpLk12Lk",     ".pipe.zoqtmpPp12Pp",
                "Casa.zoz",       "appunti.zoqtmp.txt",     "bersaglio"} +
            altrui;
        const auto ordinati = [](QStringList l) {
            l.sort();
            return l;
        };
        QCOMPARE(ordinati(RimuoviFileAbbandonati(c)),
                 (QStringList{".Casa.zoq.codice.zoqtmp0123456789abcdef", ".Casa.zoz.zoqtmpAb12Cd",
                              ".zoq-copia-zoqtmpXy34Zw", ".zoq-esportazione-zoqtmpQq11Rr"}));
        QCOMPARE(
            QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                              QDir::Name),
            ordinati(restano));
        QCOMPARE(Leggi(c + "bersaglio"), QByteArray("resta"));
        // Their writers gone, theirs go too; the other user's stay his.
        istanza.Uccidi();
        if (altroVivo) altroVivo->Uccidi();
        QCOMPARE(RimuoviFileAbbandonati(c), QStringList{".Casa.zoz.zoqtmpIst123"});
        QVERIFY(QFileInfo::exists(vivo.Percorso()));
        for (const QString& a : altrui) QVERIFY(QFileInfo::exists(c + a));
        QVERIFY(NomeFilePrivato(QFileInfo(vivo.Percorso()).fileName()));
    }

    // A private file stays its writer's from its first byte to its rename,
    // also once it is closed: no cleaner of another process takes it.
    void tenutoFinoAlNome() {
        const QString c = Cartella();
        FileSostitutivo f(c + "dati.txt", ".prova-");
        QCOMPARE(f.Scrivi("nuovo", 5), 0);
        // Another open file (as a cleaner of another process opens it) cannot
        // take the lock a cleaner needs.
        const int fd = ::open(QFile::encodeName(f.Percorso()).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(0x40000000) + 1024;
        fl.l_len = 2;
        QCOMPARE(::fcntl(fd, F_OFD_SETLK, &fl), -1);
        QCOMPARE(f.Concludi(0600), 0);
        QCOMPARE(::fcntl(fd, F_OFD_SETLK, &fl), -1);
        QCOMPARE(f.Sostituisci(), 0);
        ::close(fd);
        QCOMPARE(Voci(c), QStringList{"dati.txt"});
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
