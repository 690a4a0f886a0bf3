// What copies, dates, replaces or reopens an archive by its path when
// another program has put its own file there (a sync client's rename over
// it) or taken the archive away: the File menu's backup and its reopening,
// the automatic copy at close, the reopening after the manager, and the
// manager's commands. Nothing is copied, written or opened in the user's
// name, the moved archive's message is told once, and what the other
// program put at the path stays byte for byte.
#include <stdio.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "archives/ManArcConfig.h"
#include "archives/frmManarc.h"
#include "register/Comandi.h"
#include "register/frmMain.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/modGenerale.h"
#include "startup/modMain.h"
#include "startup/modUtilKTV.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/gestione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

QStringList TestiDelloSpostamento(const Copione& c) {
    QStringList r;
    for (const auto& m : c.Chiamate("MsgBox")) r << m.Argomenti["testo"].toString();
    return r;
}

// What another program does to the archive's path: "sopra" renames an
// archive of its own over it (as a sync client replaces a file), "spostato"
// moves the archive to another folder, "eliminato" deletes it. The bytes
// then at the path, empty when nothing is there.
QByteArray CambiaIlPercorso(const QString& p, const QString& come) {
    if (come == "sopra") {
        const QString altro = QFileInfo(p).absolutePath() + "/.sincronizzato.zoq";
        QFile::copy(CartellaProgramma() + "master.db", altro);
        EseguiSu(altro, "INSERT INTO CFG (dsc, sVal, nVal) VALUES ('Altrui', 'sync', 7)");
        const QByteArray b = Contenuto(altro);
        // One rename over the path, replacing what was there.
        if (::rename(QFile::encodeName(altro), QFile::encodeName(p)) != 0) return {};
        return b;
    }
    if (come == "spostato")
        QFile::rename(p, NuovaCartella() + QFileInfo(p).fileName());
    else
        QFile::remove(p);
    return {};
}

void ModiDelloSpostamento() {
    QTest::addColumn<QString>("come");
    QTest::newRow("un altro file rinominato sopra") << "sopra";
    QTest::newRow("spostato in un'altra cartella") << "spostato";
    QTest::newRow("eliminato") << "eliminato";
}

// The path as the other program left it: its file byte for byte, or nothing.
bool ComeLoLasciaLAltro(const QString& p, const QByteArray& altrui) {
    return altrui.isEmpty() ? !QFileInfo::exists(p) : Contenuto(p) == altrui;
}

// The archive opened as the program's, one account saved.
QString ApertoConUnaRigaSalvata() {
    const QString p = ArchivioCon("Casa.zoq");
    if (!bApriDB(ModoApertura::Percorso, p)) return {};
    TDatiArchivio& d = DatiArchivio();
    d.rsRisorse->AddNew();
    d.rsRisorse->Fields("Desc") = QString("Banca");
    d.rsRisorse->Fields("Tipo") = 10;
    d.rsRisorse->Fields("ValutaID") = d.IDValutaPrincipale;
    d.rsRisorse->Update();
    return p;
}

// The backup dialog's copy into the backup folder, as a user asks it.
void CopiaNellaCartellaDelleCopie(QWidget* w) {
    w->findChild<QRadioButton*>("optDirectory")->setChecked(true);
    w->findChild<QPushButton*>("cmdEseguiCopia")->click();
}

// The program ended (no archive could be opened again): one application
// loop, run and left, gives the event loops back to the tests.
void DopoLaFineDelProgramma() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
}

}  // namespace

class tst_ArchivioSpostato : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ManArcDiProva(CartellaProva());
        ManArcConfig().db_Exclusive = true;
        ManArcConfig().db_DirCopie = NuovaCartella();
    }
    void cleanup() {
        // Closed without the clean close's writes: the file may be another's.
        TDatiArchivio& d = DatiArchivio();
        if (d.DbArchivio && d.DbArchivio->IsOpen()) d.DbArchivio->Close();
        frmMain::Distruggi();
        frmManarc::Scarica();
    }

    // The backup command with the path no longer holding the open archive:
    // refused before anything is closed; the archive stays open, nothing is
    // zipped or dated, the backup dialog never comes.
    void copiaDalMenu_data() { ModiDelloSpostamento(); }
    void copiaDalMenu() {
        QFETCH(QString, come);
        Copione c;
        const QString p = ApertoConUnaRigaSalvata();
        QVERIFY(!p.isEmpty());
        const QByteArray altrui = CambiaIlPercorso(p, come);
        Comparse finestre;
        finestre.Quando("frmManArcCopieSic", CopiaNellaCartellaDelleCopie);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        comandi::Esegui("mnuFileCopieSicurezza");
        QCOMPARE(TestiDelloSpostamento(c), QStringList{TestoArchivioSpostato});
        QCOMPARE(finestre.Viste, QStringList());
        QCOMPARE(FileDi(ManArcConfig().db_DirCopie), QStringList());
        QVERIFY(DatiArchivio().DbArchivio->IsOpen());
        QCOMPARE(DatiArchivio().NomeArchivio, p);
        QVERIFY(ComeLoLasciaLAltro(p, altrui));
    }

    // A sync client's rename while the backup dialog is up (the archive
    // closed for its copy): the other program's file is neither zipped as
    // the user's backup nor dated, nor opened again as the user's archive:
    // the manager asks instead, and leaving it ends the program.
    void sostituitoMentreSiSceglieLaCopia() {
        Copione c;
        const QString p = ApertoConUnaRigaSalvata();
        QVERIFY(!p.isEmpty());
        QByteArray altrui;
        Comparse finestre;
        finestre.Quando("frmManArcCopieSic", [&](QWidget* w) {
            altrui = CambiaIlPercorso(p, "sopra");
            CopiaNellaCartellaDelleCopie(w);
        });
        GestioneArchivi g;
        g.Esci();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        comandi::Esegui("mnuFileCopieSicurezza");
        QCOMPARE(finestre.Viste, QStringList{"frmManArcCopieSic"});
        QCOMPARE(TestiDelloSpostamento(c), QStringList{TestoArchivioSpostato});
        QCOMPARE(FileDi(ManArcConfig().db_DirCopie), QStringList());
        QCOMPARE(g.Viste, 1);
        QVERIFY(!altrui.isEmpty());
        QVERIFY(ComeLoLasciaLAltro(p, altrui));
        QVERIFY(!frmMain::Caricata());
        DopoLaFineDelProgramma();
    }

    // The automatic copy of a close: none of the file put in the archive's
    // place, whose bytes stay as the other program left them (no clean
    // close's mark either); told once.
    void copiaAutomaticaAllaChiusura() {
        Copione c;
        const QString p = ApertoConUnaRigaSalvata();
        QVERIFY(!p.isEmpty());
        ConfWrite("COPIAAUTOMATICA", QString(), 1);
        const QByteArray altrui = CambiaIlPercorso(p, "sopra");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        ChiusuraArchivio(true);
        QCOMPARE(TestiDelloSpostamento(c), QStringList{TestoArchivioSpostato});
        QCOMPARE(FileDi(ManArcConfig().db_DirCopie), QStringList());
        QVERIFY(ComeLoLasciaLAltro(p, altrui));
    }

    // "Apertura / gestione archivi" left without a choice: the archive
    // closed is not opened again when the path holds another file; the
    // manager asks again.
    void riaperturaDopoLaGestione() {
        Copione c;
        const QString p = ApertoConUnaRigaSalvata();
        QVERIFY(!p.isEmpty());
        GestioneArchivi g;
        g.Quando([&](frmManarc& m) {
            CambiaIlPercorso(p, "sopra");
            m.cmdEsci->click();
        });
        g.Esci();
        comandi::Esegui("mnuFileApri");
        QCOMPARE(g.Viste, 2);
        QCOMPARE(TestiDelloSpostamento(c), QStringList());
        QCOMPARE(CfgDi(p, "Altrui").toInt(), 7);
        QCOMPARE(CfgDi(p, "Accessi").toInt(), 0);
        QVERIFY(!frmMain::Caricata());
        DopoLaFineDelProgramma();
    }

    // The manager's commands on the chosen archive, when another program
    // puts its own file in its place while the command asks its question:
    // the other file is neither renamed, deleted, duplicated nor zipped.
    void comandiDellaGestione_data() {
        QTest::addColumn<QString>("comando");
        QTest::newRow("Rinomina") << "cmdRinominare";
        QTest::newRow("Elimina") << "cmdEliminare";
        QTest::newRow("Duplica") << "cmdDuplica";
        QTest::newRow("Esegui copia sic.") << "cmdEseguiCopie";
    }
    void comandiDellaGestione() {
        QFETCH(QString, comando);
        Copione c;
        const QString p = ArchivioCon("Casa.zoq");
        const QString cartella = QFileInfo(p).absolutePath();
        QByteArray altrui;
        Comparse finestre;
        if (comando == "cmdEliminare") {
            c.RispondiCon("MsgBox", [&](const QVariantMap&) {
                altrui = CambiaIlPercorso(p, "sopra");
                return QVariant(int(win::Pulsante::Si));
            });
        } else if (comando == "cmdEseguiCopie") {
            finestre.Quando("frmManArcCopieSic", [&](QWidget* w) {
                altrui = CambiaIlPercorso(p, "sopra");
                CopiaNellaCartellaDelleCopie(w);
            });
        } else {
            c.RispondiCon("ChiediTesto", [&](const QVariantMap&) {
                altrui = CambiaIlPercorso(p, "sopra");
                return QVariant(QString("Conti"));
            });
        }
        c.Rispondi("MsgBox", win::Pulsante::OK);
        ManArcConfig().DirCorrente = cartella + "/";
        frmManarc& m = frmManarc::Istanza();
        m.show();
        m.SelezionaFile("Casa.zoq");
        m.findChild<QPushButton*>(comando)->click();
        QVERIFY(!altrui.isEmpty());
        QCOMPARE(TestiDelloSpostamento(c).mid(comando == "cmdEliminare" ? 1 : 0),
                 QStringList{TestoArchivioSpostato});
        QCOMPARE(FileDi(cartella), QStringList{"Casa.zoq"});
        QVERIFY(ComeLoLasciaLAltro(p, altrui));
        QCOMPARE(FileDi(ManArcConfig().db_DirCopie), QStringList());
    }
};

ZOQ_TEST(tst_ArchivioSpostato)
#include "tst_ArchivioSpostato.moc"
