// Opening an archive as the open archive: the upgrade to 51 and its
// rollback, the version refusal, the settings rows and their defaults, the
// reorganisation at opening.
#include <QFile>
#include <QTest>

#include "archives/ManArcConfig.h"
#include "master/ScriptMaster.h"
#include "platform/grid/F1Book.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/AggiornamentoArchivio.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/modMain.h"
#include "tests/startup/Apertura.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/gestione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// An archive of the layout before 51 that says it is version 48.
QString Archivio48() {
    // The file is made in the layout before 51, then only its stored version number is changed to
    // 48. The tables stay as CreaArchivioLayout50 made them.
    const QString p = NuovoPercorso();
    CreaArchivioLayout50(CartellaSorgenti() + "master", p)->Close();
    EseguiSu(p, "UPDATE CFG SET nVal=48 WHERE dsc='DB_VERSION'");
    return p;
}

// The names come in the table's field order, so last() tells which column stands at the end. It
// reads the open archive and needs DbArchivio to be open.
QStringList Colonne(const QString& tabella) {
    QStringList r;
    auto rs = DatiArchivio().DbArchivio->OpenRecordset(tabella, jet::dbOpenTable);
    for (const jet::FieldInfo& f : rs->FieldInfos()) r << f.Name;
    return r;
}

// The error report's box: answered, its text kept.
void AttendiRapporto(Copione& c, QString& testo) {
    // The lambda holds testo by reference and runs later, when the box comes up inside bApriDB.
    // The caller's string must therefore still exist at that point.
    c.RispondiCon("MsgBox", [&testo](const QVariantMap& a) {
        testo = a["testo"].toString();
        return QVariant(int(win::Pulsante::OK));
    });
}

}  // namespace

// The tests share the program's global state: DatiArchivio(), ImpostazioniHP(), Mostrato() and the
// main window. Each one prepares an archive file with SQL where it needs one, calls bApriDB, then
// checks the globals, or the file itself through CfgDi and ValoreDi.
class tst_bApriDB : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each data row as well as around each plain test, so no
    // row inherits the previous row's archive manager settings.
    void init() { ManArcDiProva(); }

    void cleanup() {
        // A failed QVERIFY leaves its test at once, with the archive perhaps still open; it is
        // closed here so that the next test can start. The two conditions also cover tests that
        // opened nothing or have already closed the archive.
        TDatiArchivio& d = DatiArchivio();
        if (d.DbArchivio && d.DbArchivio->IsOpen()) ChiusuraArchivio(false);
        frmMain::Distruggi();
    }

    // The upgrade is checked twice: in the open archive through its tables, columns and index,
    // then in the file after the closing.
    void aggiornamentoA51() {
        Copione c;
        const QString p = Archivio48();
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        QCOMPARE(DatiArchivio().VersioneDB, short(51));
        QVERIFY(DatiArchivio().DbArchivio->EsisteTabella("T_ImportQZ"));
        // The new column has to be the last one in both tables, not merely present.
        QCOMPARE(Colonne("T_Mov").last(), QString("ImportQZ"));
        QCOMPARE(Colonne("T_MovBuffer").last(), QString("ImportQZ"));
        auto rs = DatiArchivio().DbArchivio->OpenRecordset("T_Mov", jet::dbOpenTable);
        // No value is compared here. The line is there to select an index of that name on T_Mov.
        rs->setIndex("ImportQZ");
        ChiusuraArchivio(false);
        // Read from the file after the closing, so it proves the new version was stored and not
        // just held in VersioneDB.
        QCOMPARE(CfgDi(p, "DB_VERSION").toInt(), 51);
        // No scripted call was made: the upgrade goes through without asking or telling the user
        // anything.
        QCOMPARE(c.Chiamate().size(), 0);
    }

    // The upgrade is made to fail midway on a column that already exists. The file must then look
    // as it did before: no T_ImportQZ table and version 48.
    void aggiornamentoFallitoNonCambiaNulla() {
        Copione c;
        const QString p = Archivio48();
        // The fourth statement will find its column already there (made as
        // the upgrade makes it: an archive of another definition would be
        // refused before the upgrade).
        EseguiSu(p, IstruzioniAggiornamento51()[3]);
        QString rapporto;
        // The answer has to be in place before the opening, because the report comes up while
        // bApriDB is running.
        AttendiRapporto(c, rapporto);
        QVERIFY(!bApriDB(ModoApertura::Percorso, p));
        QVERIFY(rapporto.contains("Procedura: modMain!bApriDB"));
        // A failed opening is expected to leave the database object in place but closed, which is
        // why it can still be asked.
        QVERIFY(!DatiArchivio().DbArchivio->IsOpen());
        // The connection is closed by now, so the question goes to the file's own schema table.
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM sqlite_master WHERE name='T_ImportQZ'").toInt(),
                 0);
        QCOMPARE(CfgDi(p, "DB_VERSION").toInt(), 48);
    }

    void versioneNonCompatibile() {
        Copione c;
        ManArcConfig().db_Exclusive = true;  // a connection left open would lock the file
        const QString p = NuovoArchivio();
        // Only the number is lowered. A stored 48 is upgraded in aggiornamentoA51, while this 50
        // must be refused with a message.
        EseguiSu(p, "UPDATE CFG SET nVal=50 WHERE dsc='DB_VERSION'");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!bApriDB(ModoApertura::Percorso, p));
        // The text is compared whole, down to the two spaces after "Archivio" and the line break,
        // so a change of wording in the program must be repeated here.
        const Chiamata avviso = c.Ultima("MsgBox");
        QCOMPARE(avviso.Argomenti["testo"].toString(),
                 QString("Archivio  non compatibile con la versione richiesta.\r\n"
                         "Viene richiesto un database V. 51 mentre il database aperto è: V. 50 "
                         "Per aprire questo archivio bisogna installare l'ultima revisione di "
                         "aggiornamento del programma."));
        QCOMPARE(avviso.Argomenti["titolo"].toString(), QString("Attenzione!"));
        QVERIFY(!DatiArchivio().DbArchivio->IsOpen());

        // The refused opening must have let go of the file. Renaming it, opening it again and
        // writing to it show that no connection is left on it.
        const QString nuovo = p + ".vecchio";
        QVERIFY(QFile::rename(p, nuovo));
        jet::DatabasePtr db = jet::OpenDatabase(nuovo, true);
        db->Execute("UPDATE CFG SET nVal=51 WHERE dsc='DB_VERSION'");
        db->Close();
    }

    void impostazioniPredefinite() {
        Copione c;
        // The clock is fixed because, with no opening month stored, the month shown is the current
        // one: 7/2012 below.
        c.Ora = QDateTime(QDate(2012, 7, 15), QTime(10, 0));
        DatiArchivio().bWinRepos = true;  // kept by every opening
        QVERIFY(bApriDB(ModoApertura::Percorso, NuovoArchivio()));
        const TDatiArchivio& d = DatiArchivio();
        QCOMPARE(d.NumDecimali, 2);
        QCOMPARE(d.FormatoNumeri, QString("#,##0.00"));
        QVERIFY(d.StartHP && !d.AutoSaldo && !d.SFONDOGRAFICIBIANCO && d.SfondoExcelDefault);
        QCOMPARE(d.ModoMain, ModoPrincipale::PaginaIniziale);
        QCOMPARE(d.ColonnaOrdine, short(0));
        QCOMPARE(d.IDValutaPrincipale, 1);
        QVERIFY(d.bWinRepos);
        QCOMPARE(TotaliCorrenti().ValutaCorrente, QString("EUR"));
        const TImpostazioniHP& hp = ImpostazioniHP();
        QCOMPARE(hp.HPRiga1, QString("Benvenuto!"));
        QCOMPARE(hp.HPRiga2, QString());
        QCOMPARE(hp.HPSecAvvisiGiornoNr, short(7));
        QVERIFY(hp.HPSecPerIniziare && hp.HPSecAvvisiGiorno && hp.HPSecSituazione);
        QCOMPARE(Mostrato().Mese(), short(7));
        QCOMPARE(Mostrato().Anno(), short(2012));
        // The opening creates the main window and sets its title but does not show it.
        QVERIFY(frmMain::Caricata() && !frmMain::Istanza().isVisible());
        QCOMPARE(frmMain::Istanza().windowTitle(),
                 QString("Vobra Fintello 5.0 Rev. 18 - Archivio in uso: Casa.zoq"));
    }

    // The opening reads its month once, on either start page: a month over
    // the grid's 3000 rows is told once, and the register shows it.
    void meseLettoUnaVolta_data() {
        // The flag is stored as -1 for true and 0 for false, the same values the CFG row receives.
        QTest::addColumn<int>("startHP");
        QTest::newRow("pagina d'avvio") << -1;
        QTest::newRow("registro") << 0;
    }
    void meseLettoUnaVolta() {
        QFETCH(int, startHP);
        Copione c;
        const QString p = NuovoArchivio();
        // MESEAPERTURA holds a date as a serial number. March 2012 is chosen so that the month
        // read at opening is the one filled below.
        EseguiSu(p, "INSERT INTO CFG (dsc, nVal, sVal) VALUES ('StartHP', ?, ''), "
                    "('MESEAPERTURA', ?, '')",
                 {startHP, jet::SerialeDaData(QDate(2012, 3, 1))});
        // The recursion starts at 1 and adds a row while i is below 3001, so it yields 3001
        // movements, one more than the limit. All are dated 10 March 2012.
        EseguiSu(p, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3001) "
                    "INSERT INTO T_Mov (dtA, RisorsaID, GruppoID, Ent, Usc, sal, Giroconto, Desc) "
                    "SELECT ?, (SELECT min(RisorsaID) FROM T_Risorse), "
                    "(SELECT min(GruppoID) FROM T_Gruppi), i, 0, '*', 0, 'n. ' || i FROM n",
                 {QDate(2012, 3, 10)});
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        // A second reading of the month would meet the limit again and bring up a second box, so
        // the count of 1 is what proves the single reading.
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Memoria esaurita: superato il limite di 3000 movimenti nello stesso "
                         "mese"));
        QCOMPARE(DatiArchivio().ModoMain,
                 startHP ? ModoPrincipale::PaginaIniziale : ModoPrincipale::Registro);
        // The number stays at the limit of 3000 although 3001 movements are stored.
        QCOMPARE(int(NrRigheMese), 3000);
        QCOMPARE(frmMain::Istanza().grd->UltimaRiga(), 3001);
    }

    void impostazioniLette_data() {
        // The first three columns are written to CFG as one row. The last is the resulting setting
        // turned into text, so that settings of different types fit one table.
        QTest::addColumn<QString>("dsc");
        QTest::addColumn<double>("nVal");
        QTest::addColumn<QString>("sVal");
        QTest::addColumn<QString>("atteso");
        // The day within each date is arbitrary, since only month and year are compared.
        const double marzo2004 = jet::SerialeDaData(QDate(2004, 3, 20));
        const double maggio2031 = jet::SerialeDaData(QDate(2031, 5, 2));
        const double maggio2080 = jet::SerialeDaData(QDate(2080, 5, 2));
        QTest::newRow("0 decimali") << "Decimals" << 0.0 << ""
                                    << "#,##0";
        // The name is in capitals here and in mixed case in the row above: settings must be found
        // whatever the case of dsc.
        QTest::newRow("3 decimali") << "DECIMALS" << 3.0 << ""
                                    << "#,##0.000";
        QTest::newRow("registro all'avvio") << "StartHP" << 0.0 << ""
                                            << "modo 1";
        // Zero counts as no month stored, and the opening falls back on the scripted clock, July
        // 2012.
        QTest::newRow("mese 0: oggi") << "MESEAPERTURA" << 0.0 << ""
                                      << "7/2012";
        QTest::newRow("marzo 2004") << "MESEAPERTURA" << marzo2004 << ""
                                    << "3/2004";
        QTest::newRow("anno 2031") << "MESEAPERTURA" << maggio2031 << ""
                                   << "5/2031";
        // 2031 is kept as it is, but 2080 must come out a century earlier, as 1980.
        QTest::newRow("anno 2080") << "MESEAPERTURA" << maggio2080 << ""
                                   << "5/1980";
        QTest::newRow("righe HP") << "HPRiga1" << 0.0 << "Ciao"
                                  << "Ciao";
        QTest::newRow("avvisi") << "HPSecAvvisiGiornoNr" << 3.0 << ""
                                << "3";
        QTest::newRow("saldo automatico") << "AutoSaldo" << -1.0 << ""
                                          << "vero";
    }

    void impostazioniLette() {
        QFETCH(QString, dsc);
        QFETCH(double, nVal);
        QFETCH(QString, sVal);
        QFETCH(QString, atteso);
        Copione c;
        c.Ora = QDateTime(QDate(2012, 7, 15), QTime(10, 0));
        const QString p = NuovoArchivio();
        EseguiSu(p, "INSERT INTO CFG (dsc, nVal, sVal) VALUES (?,?,?)", {dsc, nVal, sVal});
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        const TDatiArchivio& d = DatiArchivio();
        // Lower case brings "Decimals" and "DECIMALS" to the same branch.
        const QString k = dsc.toLower();
        QString letto;
        // A name without a branch leaves letto empty and fails the comparison, so a new data row
        // for another setting needs its own branch here.
        if (k == "decimals")
            letto = d.FormatoNumeri;
        else if (k == "starthp")
            letto = QString("modo %1").arg(short(d.ModoMain));
        else if (k == "meseapertura")
            letto = QString("%1/%2").arg(Mostrato().Mese()).arg(Mostrato().Anno());
        else if (k == "hpriga1")
            letto = ImpostazioniHP().HPRiga1;
        else if (k == "hpsecavvisigiornonr")
            letto = QString::number(ImpostazioniHP().HPSecAvvisiGiornoNr);
        else if (k == "autosaldo")
            letto = d.AutoSaldo ? "vero" : "falso";
        QCOMPARE(letto, atteso);
    }

    // TimesDelayRepair as stored before the opening (which adds one):
    // exactly 1 after it rebuilds balances and totals.
    void riorganizzazioneAllApertura_data() {
        // An invalid QVariant stands for an archive without the row. The opening then arrives at 1
        // just as it does from a stored 0, while a stored 1 becomes 2 and rebuilds nothing.
        QTest::addColumn<QVariant>("conteggio");
        QTest::addColumn<int>("riorganizzazioni");
        QTest::newRow("nessuno") << QVariant() << 1;
        QTest::newRow("0") << QVariant(0) << 1;
        QTest::newRow("1") << QVariant(1) << 0;
        QTest::newRow("4") << QVariant(4) << 0;
    }

    void riorganizzazioneAllApertura() {
        QFETCH(QVariant, conteggio);
        QFETCH(int, riorganizzazioni);
        Copione c;
        const QString p = NuovoArchivio();
        // The stored balance of 999 is wrong on purpose: it survives if nothing is rebuilt. The
        // movements below refer to this resource as number 1.
        EseguiSu(p,
                 "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo, InUso) VALUES "
                 "('Cassa',0,1,100,999,-1)");
        EseguiSu(p, "INSERT INTO T_Mov (dtA, RisorsaID, Ent, sal) VALUES (?,1,50,'*')",
                 {QDate(2010, 4, 2)});
        // This expense has no '*' in sal and must stay out of the balance: a rebuild gives 100 +
        // 50 = 150, not 130.
        EseguiSu(p, "INSERT INTO T_Mov (dtA, RisorsaID, Usc, sal) VALUES (?,1,20,NULL)",
                 {QDate(2010, 4, 3)});
        if (conteggio.isValid())
            EseguiSu(p, "INSERT INTO CFG (dsc, nVal) VALUES ('TimesDelayRepair', ?)", {conteggio});
        // The counter must exist before the opening, since it counts the reorganisations that
        // happen during it.
        Riorganizzazioni r;
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        QCOMPARE(r.Viste, riorganizzazioni);
        ChiusuraArchivio(false);
        QCOMPARE(ValoreDi(p, "SELECT Saldo FROM T_Risorse").toDouble(),
                 riorganizzazioni ? 150.0 : 999.0);
    }

    // The stored 3 becomes 4, which alone would not cause a rebuild, as the row "4" above shows.
    // With no movements in the archive one is expected all the same.
    void archivioVuotoRiorganizzato() {
        Copione c;
        const QString p = NuovoArchivio();
        EseguiSu(p, "INSERT INTO CFG (dsc, nVal) VALUES ('TimesDelayRepair', 3)");
        Riorganizzazioni r;
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        QCOMPARE(r.Viste, 1);
    }

    // With no currency marked as principal the opening fails after it has already written its
    // marks to the file. It must report the error and close the archive.
    void senzaValutaPrincipale() {
        Copione c;
        const QString p = NuovoArchivio();
        EseguiSu(p, "UPDATE T_Valute SET principale=0");
        QString rapporto;
        AttendiRapporto(c, rapporto);
        QVERIFY(!bApriDB(ModoApertura::Percorso, p));
        QVERIFY(rapporto.contains("Codice errore: 94"));
        QVERIFY(rapporto.contains("Procedura: modMain!bApriDB"));
        QVERIFY(!DatiArchivio().DbArchivio->IsOpen());
        // The marks of the opening stay: the next one repairs.
        QCOMPARE(CfgDi(p, "ChiusuraEseguita", "sVal").toString(), QString("NO"));
    }

    // In automatic mode the archive management comes up once. Leaving it without a choice makes
    // bApriDB return false, with no message box.
    void sceltaAnnullata() {
        Copione c;
        GestioneArchivi g;
        g.Esci();
        QVERIFY(!bApriDB(ModoApertura::Automatica, QString()));
        QCOMPARE(g.Viste, 1);
        QCOMPARE(c.Chiamate().size(), 0);
    }
};

ZOQ_TEST(tst_bApriDB)
#include "tst_bApriDB.moc"
