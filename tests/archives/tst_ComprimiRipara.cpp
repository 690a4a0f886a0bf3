// Repair and compaction in place: smaller file, same code, nothing in the
// temporary folder, the archive untouched when it fails.
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "archives/modManArc.h"
#include "platform/jet/jet.h"
#include "startup/FileCartelle.h"
#include "tests/support/finestre.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Limits the size of files this process writes while it lives.
class LimiteFile {
public:
    explicit LimiteFile(rlim_t byte) {
        getrlimit(RLIMIT_FSIZE, &prima_);
        signal(SIGXFSZ, SIG_IGN);
        rlimit r = prima_;
        r.rlim_cur = byte;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteFile() { setrlimit(RLIMIT_FSIZE, &prima_); }

private:
    rlimit prima_{};
};

QStringList Voci(const QString& cartella) {
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

class tst_ComprimiRipara : public QObject {
    Q_OBJECT
private slots:
    void init() { ManArcDiProva(CartellaProva()); }

    void comprimeTenendoIlCodice() {
        Copione c;
        const QString p = ArchivioCon("Casa.zoq", "ABC");
        {
            jet::DatabasePtr db = jet::OpenDatabase(p, true, false, ";pwd=ABC");
            db->Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Cassa',0,1)");
            jet::Transazione t(*db);
            for (int i = 0; i < 3000; ++i)
                db->Execute("INSERT INTO T_Mov (dtA, RisorsaID, Desc, Usc) VALUES (?,1,?,1)",
                            {QDate(2024, 1, 1), QString(60, QChar('a' + i % 26))});
            t.Commit();
            db->Execute("DELETE FROM T_Mov");
            db->Close();
        }
        const qint64 prima = QFileInfo(p).size();
        const QStringList temporanei = Voci(CartellaTemp());
        const QFileDevice::Permissions permessi = QFile::permissions(p);
        ComprimiRipara(p, false, ";pwd=ABC");
        QCOMPARE(c.Chiamate().size(), 0);
        QVERIFY2(QFileInfo(p).size() < prima / 2, "not compacted");
        QVERIFY(!InChiaro(p));
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Risorse", "ABC").toInt(), 1);
        QCOMPARE(Voci(CartellaTemp()), temporanei);
        QCOMPARE(Voci(QFileInfo(p).absolutePath()), QStringList{"Casa.zoq"});
        QCOMPARE(QFile::permissions(p), permessi);

        // From the manager: the closing text.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        ComprimiRipara(p, true, ";pwd=ABC");
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Riparazione e compressione dell'archivio terminata!"));
    }

    void codiciRifiutati() {
        Copione c;
        Finestre f;
        const QString p = ArchivioCon("Casa.zoq", "ABC");
        const QByteArray prima = Contenuto(p);
        // A wrong code: the user is asked, three times at most.
        f.Codice("x");
        f.Codice("y");
        f.Codice("z");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        ComprimiRipara(p, true, ";pwd=NO");
        QStringList testi;
        for (const auto& ch : c.Chiamate("MsgBox")) testi << ch.Argomenti["testo"].toString();
        QCOMPARE(testi, (QStringList{"Password errata!", "Password errata!",
                                     "Impossibile accedere all'archivio!"}));
        QCOMPARE(Contenuto(p), prima);

        // The right code typed at the prompt.
        c.Azzera();
        f.Codice("abc");
        ComprimiRipara(p, false, QString());
        QCOMPARE(c.Chiamate().size(), 0);
        QCOMPARE(f.Rimaste(), 0);
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Valute", "ABC").toInt(), 1);
    }

    void unErroreLasciaLArchivioComEra() {
        Copione c;
        const QString p = ArchivioCon();
        EseguiSu(p, "INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Cassa',0,1)");
        const QByteArray prima = Contenuto(p);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        {
            // The compacted copy cannot be written whole.
            LimiteFile limite(8192);
            ComprimiRipara(p, true, QString());
        }
        QCOMPARE(c.Conta("MsgBox"), 1);
        const QString testo = c.Ultima("MsgBox").Argomenti["testo"].toString();
        QVERIFY2(testo.endsWith("Procedura: modManArc!ComprimiRipara"), qPrintable(testo));
        QCOMPARE(Contenuto(p), prima);
        QCOMPARE(Voci(QFileInfo(p).absolutePath()), QStringList{"Casa.zoq"});
    }

    void archivioDanneggiato() {
        Copione c;
        const QString p = ArchivioCon();
        {
            jet::DatabasePtr db = jet::OpenDatabase(p, true);
            db->Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Cassa',0,1)");
            jet::Transazione t(*db);
            for (int i = 0; i < 2000; ++i)
                db->Execute("INSERT INTO T_Mov (dtA, RisorsaID, Desc, Usc) VALUES (?,1,?,1)",
                            {QDate(2024, 1, 1), QString(70, 'x')});
            t.Commit();
            db->Close();
        }
        // Garbage over the middle of the file.
        QByteArray b = Contenuto(p);
        for (int i = int(b.size() / 2); i < b.size() / 2 + 8192; ++i) b[i] = char(0xA5);
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(b);
        f.close();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        ComprimiRipara(p, true, QString());
        QCOMPARE(c.Conta("MsgBox"), 1);
        const QString testo = c.Ultima("MsgBox").Argomenti["testo"].toString();
        QVERIFY2(testo.startsWith("Si è verificato un errore"), qPrintable(testo));
        QVERIFY(testo.endsWith("Procedura: modManArc!ComprimiRipara"));
        QVERIFY(testo.contains("Codice errore: 3049"));
        QCOMPARE(Contenuto(p), b);
        QCOMPARE(Voci(QFileInfo(p).absolutePath()), QStringList{"Casa.zoq"});
    }
};

ZOQ_TEST(tst_ComprimiRipara)
#include "tst_ComprimiRipara.moc"
