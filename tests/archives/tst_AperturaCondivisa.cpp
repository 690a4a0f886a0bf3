// Two users on one archive opened shared (ManArc.db_Exclusive 0): the second
// user's opening goes on without a box while the first has the archive, the
// repair and compaction that need it alone are left for a later opening
// that has it alone, and only the last user to close marks it closed. The
// archive manager renames, deletes or repairs no archive another user has
// open; it duplicates and backs it up.
#include <unistd.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "archives/ArchivioLibero.h"
#include "archives/ManArcConfig.h"
#include "archives/bManArc.h"
#include "archives/frmManarc.h"
#include "register/frmMain.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/bApriDB.h"
#include "startup/modMain.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/finestre.h"
#include "tests/support/interrotto.h"
#include "tests/support/registro.h"
#include "tests/support/scritturaaltrui.h"

using namespace zoqtest;

namespace {

const char* kAltroUtente = "ZOQ_ALTRO_UTENTE";

// The other user, a process of its own: opens the archive as the program
// does, says "aperto", works until its input is closed, then closes the
// archive as the program does and says "chiuso".
[[noreturn]] void AltroUtente(const QString& percorso) {
    ManArcDiProva(QFileInfo(percorso).absolutePath() + "/");
    bool aperto = false;
    {
        Copione c;
        aperto = bApriDB(ModoApertura::Percorso, percorso) && c.Chiamate().isEmpty();
    }
    std::printf(aperto ? "aperto\n" : "errore\n");
    std::fflush(stdout);
    char b = 0;
    while (std::fread(&b, 1, 1, stdin) == 1) {
    }
    if (aperto) ChiusuraArchivio(false);
    std::printf("chiuso\n");
    std::fflush(stdout);
    ::_exit(0);
}

class Utente {
public:
    explicit Utente(const QString& percorso) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(kAltroUtente, percorso);
        // The child's own test folder lies inside ours and goes with it.
        const QString temporanea = CartellaProva() + "figli";
        QDir().mkpath(temporanea);
        ambiente.insert("TMPDIR", temporanea);
        p_.setProcessEnvironment(ambiente);
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.start(QCoreApplication::applicationFilePath(), {"tst_AperturaCondivisa"});
        Aperto = p_.waitForStarted() && Detto("aperto\n");
    }
    ~Utente() {
        p_.closeWriteChannel();
        if (!p_.waitForFinished(20000)) p_.kill();
    }
    bool Chiudi() {
        p_.closeWriteChannel();
        return Detto("chiuso\n") && p_.waitForFinished(20000);
    }
    bool Aperto = false;

private:
    bool Detto(const QByteArray& parola) {
        while (!uscita_.contains(parola) && p_.waitForReadyRead(30000))
            uscita_ += p_.readAllStandardOutput();
        return uscita_.contains(parola);
    }
    QProcess p_;
    QByteArray uscita_;
};

QString Chiusura(const QString& percorso) {
    return CfgDi(percorso, "ChiusuraEseguita", "sVal").toString();
}

// Any box fails the test.
bool ApertoSenzaMessaggi(const QString& percorso) {
    Copione c;
    return bApriDB(ModoApertura::Percorso, percorso) && c.Chiamate().isEmpty();
}

}  // namespace

class tst_AperturaCondivisa : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        const QString altro = qEnvironmentVariable(kAltroUtente);
        if (!altro.isEmpty()) AltroUtente(altro);
    }
    void init() { ManArcDiProva(CartellaProva()); }
    void cleanup() {
        jet::ImpostaAttesaBlocchi(0);
        TDatiArchivio& d = DatiArchivio();
        if (d.DbArchivio && d.DbArchivio->IsOpen()) ChiusuraArchivio(false);
        frmMain::Distruggi();
    }

    void secondoUtente() {
        const QString p = ArchivioCon();
        EseguiSu(p, "INSERT INTO T_Risorse (Desc, Tipo, ValutaID) VALUES ('Cassa', 0, 1)");
        // A compaction at every second opening, beside the one after an
        // unclean close.
        ManArcConfig().db_TimesDelayRepair = 2;
        const qint64 file = Inode(p);
        Utente a(p);
        QVERIFY(a.Aperto);
        QCOMPARE(Chiusura(p), QString("NO"));
        QCOMPARE(CfgDi(p, "TimesDelayRepair").toInt(), 1);

        // B starts while A works: A's "NO" and the count both ask for a
        // compaction, which is left for later; the opening is counted.
        QVERIFY(ApertoSenzaMessaggi(p));
        QCOMPARE(Inode(p), file);
        QCOMPARE(CfgDi(p, "Accessi").toInt(), 2);
        QCOMPARE(CfgDi(p, "TimesDelayRepair").toInt(), 2);
        QCOMPARE(Chiusura(p), QString("NO"));

        // A closes while B works: not closed yet. B, the last, closes it.
        QVERIFY(a.Chiudi());
        QCOMPARE(Chiusura(p), QString("NO"));
        ChiusuraArchivio(false);
        QCOMPARE(Chiusura(p), QString("OK"));

        // The next opening has the archive alone: the compaction left due runs.
        QVERIFY(ApertoSenzaMessaggi(p));
        QVERIFY(Inode(p) != file);
        QCOMPARE(CfgDi(p, "TimesDelayRepair").toInt(), 1);
        QCOMPARE(CfgDi(p, "Accessi").toInt(), 3);
    }

    void gestioneDiUnArchivioAperto() {
        const QString p = ArchivioCon();
        const QString cartella = DividiPercorso(p, 2);
        const QString copie = NuovaCartella();
        Utente a(p);
        QVERIFY(a.Aperto);
        const qint64 file = Inode(p);
        Copione c;
        Finestre w;
        ManArcConfig().DirCorrente = cartella;
        ManArcConfig().db_DirCopie = copie;
        frmManarc& f = frmManarc::Istanza();
        f.show();
        // Renaming, deleting and repairing are refused before anything is asked.
        for (QPushButton* b : {f.cmdRinominare, f.cmdEliminare, f.cmdCorreggere}) {
            c.Azzera();
            c.Rispondi("MsgBox", win::Pulsante::OK);
            b->click();
            QCOMPARE(c.Chiamate().size(), 1);
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), TestoArchivioInUso);
        }
        QCOMPARE(FileDi(cartella), QStringList{"Casa.zoq"});
        QCOMPARE(Inode(p), file);

        // A duplicate and a backup copy go on.
        c.Azzera();
        c.Rispondi("ChiediTesto", "Copia");
        f.cmdDuplica->click();
        f.lstFile->setCurrentRow(0);
        w.Quando("frmManArcCopieSic",
                 [](QWidget* d) { d->findChild<QAbstractButton*>("cmdEseguiCopia")->click(); });
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdEseguiCopie->click();
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Copia di sicurezza eseguita!"));
        QCOMPARE(FileDi(cartella), (QStringList{"Casa.zoq", "Copia.zoq"}));
        QCOMPARE(Integrita(cartella + "Copia.zoq"), QString("ok"));
        QCOMPARE(FileDi(copie), QStringList{"Casa.zoz"});

        // Once the other user has closed it, it can be renamed.
        QVERIFY(a.Chiudi());
        f.lstFile->setCurrentRow(0);
        c.Rispondi("ChiediTesto", "Nuovo");
        f.cmdRinominare->click();
        QCOMPARE(FileDi(cartella), (QStringList{"Copia.zoq", "Nuovo.zoq"}));
        frmManarc::Scarica();
    }

    void righeDiManutenzioneDuranteUnaScritturaLunga() {
        // Another program's write outlasts the wait: the opening goes on,
        // its upkeep rows left for a later opening.
        const QString p = ArchivioCon();
        jet::ImpostaAttesaBlocchi(300);
        ScritturaAltrui altro(p, "INSERT INTO CFG (dsc, sVal, nVal) VALUES ('Altrui', '', 1)", -1);
        QVERIFY(altro.Pronta());
        Copione c;
        jet::DatabasePtr db;
        QString percorso = p, codice;
        short versione = 0;
        QVERIFY(bManArc(ModoApertura::Percorso, db, percorso, versione, codice, false));
        QCOMPARE(c.Chiamate().size(), 0);
        QCOMPARE(versione, short(51));
        db->Close();
        altro.Termina();
        QVERIFY(!CfgDi(p, "Accessi").isValid());
        QVERIFY(!CfgDi(p, "ChiusuraEseguita", "sVal").isValid());
    }
};

ZOQ_TEST(tst_AperturaCondivisa)
#include "tst_AperturaCondivisa.moc"
