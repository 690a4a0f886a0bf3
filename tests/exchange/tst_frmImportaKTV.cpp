// The conversion of an earlier-product archive: the window with and without
// the earlier product installed, refused versions and applications, a run to
// its end (status lines, CFG merge, IDs, payment modes, currencies, the
// transfer counter, long notes), transactions left out for values the
// program cannot keep, failed runs that leave nothing, and a source with an
// access code.
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "archives/ManArcConfig.h"
#include "exchange/frmImportaKTV.h"
#include "register/frmMain.h"
#include "startup/AvviaRiorganizzazione.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/modMain.h"
#include "tests/fixtures/ArchivioKTV.h"
#include "tests/fixtures/ScrittoreJet.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/finestre.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The archive folder, a master archive with a "DECIMALS" row and a source of
// the earlier product; the archive manager's settings come back afterwards.
struct Ambiente {
    // This copy is made before the constructor body changes the settings, since members are
    // initialised first. The destructor writes it back.
    TManArcConfig prima = ManArcConfig();
    QString cartella = NuovoPercorso("-archivi") + "/";
    QString sorgente = NuovoPercorso(".ktv");

    explicit Ambiente(const OpzioniKTV& o = {}) {
        QDir().mkpath(cartella);
        const QString master = CopiaMaster();
        // The master's row is spelt "DECIMALS" with 2 and "due", while the source has "Decimals"
        // with 3 and "tre". The pair shows whether the merge treats the two spellings as one
        // setting. The master is closed before a conversion makes use of it.
        jet::DatabasePtr db = jet::OpenDatabase(master);
        db->Execute("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('DECIMALS', 2, 'due')");
        db->Close();
        TManArcConfig& cfg = ManArcConfig();
        cfg.db_DirArcDefault = cartella;
        cfg.db_Ext = ".zoq";
        cfg.db_master = master;
        cfg.MostraGestioneArchivi = false;
        ScriviArchivioKTV(sorgente, o);
        DatiArchivio().CodiceAccesso.clear();
    }
    // The conversion window is a single instance that outlives the test's references to it.
    // Without Scarica the next test would find it still showing the status list of this run.
    ~Ambiente() {
        ManArcConfig() = prima;
        DatiArchivio().CodiceAccesso.clear();
        frmImportaKTV::Scarica();
    }
    // Hidden files are included, so a temporary file with a leading dot would show up as well. An
    // empty list after a failed run therefore means that nothing at all was left in the folder.
    QStringList File() const {
        return QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

frmImportaKTV& Mostrata() {
    frmImportaKTV& f = frmImportaKTV::Istanza();
    f.show();
    return f;
}

// A run: the source chosen in the dialog and the new name typed.
frmImportaKTV& Converti(Copione& c, const QString& sorgente, const QString& nome = "Casa") {
    // Both answers are queued before the click because the dialogs come up while it is being
    // handled. The whole conversion runs inside that click, so the status list is complete on
    // return. A test that expects a message box queues its answer before calling this.
    frmImportaKTV& f = Mostrata();
    c.Rispondi("ApriFile", sorgente);
    c.Rispondi("ChiediTesto", nome);
    f.cmdApri->click();
    return f;
}

QStringList RigheElenco(const frmImportaKTV& f) {
    QStringList r;
    for (int i = 0; i < f.lstStato->count(); ++i) r << f.lstStato->item(i)->text();
    return r;
}

// A query without rows gives an invalid QVariant, which toInt reads as 0. Comparisons with 0 are
// therefore made on COUNT(*), which returns a row even for an empty table.
QVariant Valore(jet::Database& db, const QString& sql) {
    auto rs = db.OpenRecordset(sql, jet::dbOpenSnapshot);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

// A null value becomes an empty string. The queries that join several columns with || give null as
// soon as one part is null, so a missing balance or key shows up as an empty entry in the compared
// list.
QStringList Colonna(jet::Database& db, const QString& sql) {
    QStringList r;
    for (auto rs = db.OpenRecordset(sql, jet::dbOpenSnapshot); !rs->Eof(); rs->MoveNext())
        r << rs->Fields(0).Value().toString();
    return r;
}

TabellaJet& Tabella(QVector<TabellaJet>& t, const QString& nome) {
    for (TabellaJet& x : t)
        if (x.Nome == nome) return x;
    throw std::runtime_error("tabella assente");
}

// Once the window has settled, the status list shows its last line,
// selected and whole in view.
bool UltimaRigaInVista(const frmImportaKTV& f) {
    // The wait runs the event loop, so that pending layout and scrolling are done before anything
    // is measured. visualItemRect answers in viewport coordinates and can be compared directly
    // with the viewport's rectangle; a line that is partly cut off fails.
    QTest::qWait(100);
    const QListWidget& l = *f.lstStato;
    const int ultima = l.count() - 1;
    return l.currentRow() == ultima &&
           l.viewport()->rect().contains(l.visualItemRect(l.item(ultima)));
}

QByteArray Impronta(const QString& percorso) {
    QFile f(percorso);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

class tst_frmImportaKTV : public QObject {
    Q_OBJECT
private slots:
    // An archive is open here only if the test went on to open the converted one with bApriDB. It
    // is closed before the main window is destroyed.
    void cleanup() {
        TDatiArchivio& d = DatiArchivio();
        if (d.DbArchivio && d.DbArchivio->IsOpen()) ChiusuraArchivio(false);
        frmMain::Distruggi();
    }

    void prodottoPrecedente() {
        Ambiente a;
        {
            Copione c;
            frmImportaKTV& f = Mostrata();
            QCOMPARE(f.windowTitle(), QString("Importazione archivi KTV vers. 4.0"));
            QCOMPARE(f.property("HelpContextID").toInt(), 38);
            QVERIFY(f.panScelta->isVisible() && !f.panStato->isVisible());
            QVERIFY(!f.optKtv4->isEnabled());
            QVERIFY(f.optManuale->isChecked());
            // An empty path is the answer of a cancelled dialog. The choice panel must stay, and a
            // single recorded call shows that neither a name nor a message followed.
            c.Rispondi("ApriFile", "");
            f.cmdApri->click();
            const QVariantMap d = c.Ultima("ApriFile").Argomenti;
            QCOMPARE(d["titolo"].toString(), QString("Scelta dell'archivio da importare"));
            QCOMPARE(d["filtri"].toString(),
                     QString("Tutti i file (*.*)|*.*|Archivi Vobra Domanzo 4.0 (*.ktv)|*.ktv"));
            // The filter index counts from 1, so 2 selects the second pair, the *.ktv archives,
            // and not "all files".
            QCOMPARE(d["indice"].toInt(), 2);
            QCOMPARE(d["cartella"].toString(), QString());
            QVERIFY(f.panScelta->isVisible());
            QCOMPARE(c.Chiamate().size(), 1);
            // The window has to be built anew to notice the installation written next, since
            // Istanza would otherwise return the one made without it.
            frmImportaKTV::Scarica();
        }
        // This file stands in for the machine's registry. The "sz:" before the path marks a string
        // value and is not part of it: the dialog is expected to start in /opt/domanzo plus
        // /archivi.
        const QString hklm = CartellaProgramma() + "hklm.ini";
        QFile h(hklm);
        QVERIFY(h.open(QIODevice::WriteOnly));
        h.write("[Software\\Vobra\\Domanzo]\nDirectory=sz:/opt/domanzo\n");
        h.close();
        Copione c;
        frmImportaKTV& f = Mostrata();
        QVERIFY(f.optKtv4->isEnabled() && f.optKtv4->isChecked());
        // A path made of blanks counts as no choice, just like the empty one above; the folder is
        // checked at the end to show that nothing was created.
        c.Rispondi("ApriFile", "  ");
        f.cmdApri->click();
        QCOMPARE(c.Ultima("ApriFile").Argomenti["cartella"].toString(),
                 QString("/opt/domanzo/archivi"));
        // The file is removed so that later tests again run without the earlier product installed.
        QFile::remove(hklm);
        QVERIFY(a.File().isEmpty());
    }

    void versioneRifiutata_data() {
        QTest::addColumn<double>("versione");
        // The sources that convert have version 45. 51 is the version of the converted archive
        // itself and 39 is too old. 45.7 must not be cut down to 45, and 1e12 must not be squeezed
        // into a 16-bit number that might look valid.
        QTest::newRow("51") << 51.0;
        QTest::newRow("39") << 39.0;
        QTest::newRow("non intera") << 45.7;
        QTest::newRow("oltre 16 bit") << 1e12;
    }
    void versioneRifiutata() {
        QFETCH(double, versione);
        OpzioniKTV o;
        o.Versione = versione;
        Ambiente a(o);
        Copione c;
        frmImportaKTV& f = Mostrata();
        c.Rispondi("ApriFile", a.sorgente);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdApri->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Versione di database non supportata!"));
        // The version is checked before a name is asked for, so a refused source leads to no
        // second dialog and no file.
        QCOMPARE(c.Conta("ChiediTesto"), 0);
        QVERIFY(a.File().isEmpty());
        QVERIFY(f.panScelta->isVisible());
    }

    // An archive of another program is refused as such, not as a later
    // version.
    void altroProgramma() {
        // Only the application name differs here; the version stays at 45, which would be
        // accepted. The message must therefore come from the check on the program, and it quotes
        // both pairs of version and application.
        OpzioniKTV o;
        o.Applicazione = "QZT";
        Ambiente a(o);
        Copione c;
        frmImportaKTV& f = Mostrata();
        c.Rispondi("ApriFile", a.sorgente);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdApri->click();
        QCOMPARE(
            c.Ultima("MsgBox").Argomenti["testo"].toString(),
            "Archivio " + a.sorgente +
                " non compatibile con la versione richiesta.\r\nL'archivio è stato creato da un "
                "altro programma e non può essere aperto.\r\n\r\nDatabase Vers.45/QZT - "
                "Application Vers. 51/KTV");
        QCOMPARE(c.Conta("ChiediTesto"), 0);
        QVERIFY(a.File().isEmpty());
        QVERIFY(f.panScelta->isVisible());
    }

    void conversioneRiuscita() {
        Ambiente a;
        ::chmod(QFile::encodeName(ManArcConfig().db_master).constData(), 0644);
        // The source is hashed before and after the run, so even a change that left its rows alike
        // would be noticed.
        const QByteArray prima = Impronta(a.sorgente);
        Copione c;
        frmImportaKTV& f = Converti(c, a.sorgente);
        QCOMPARE(c.Ultima("ChiediTesto").Argomenti["proposta"].toString(),
                 QFileInfo(a.sorgente).completeBaseName());
        const QString nuovo = a.cartella + "Casa.zoq";
        const QStringList r = RigheElenco(f);
        QCOMPARE(r.mid(0, 3), (QStringList{"Inizio conversione archivio KTV4: " + a.sorgente,
                                           "Scrittura su file destinazione: " + nuovo, ""}));
        QVERIFY(r.contains("Descrizioni .....  3 rec."));
        QVERIFY(r.contains("Destinazioni .....  0 rec."));
        QVERIFY(r.contains("Risorse .....  3 rec."));
        QVERIFY(r.contains("Movimenti .....  5 rec."));
        // This source has no payment modes of its own, so no line for them appears. The modes
        // found in the new archive further down come from the defaults of each account's kind.
        QVERIFY(!r.join('|').contains("Modalità"));
        QCOMPARE(r.at(r.size() - 2), QString("CFG .....  3 rec."));
        QCOMPARE(r.last(), QString("Importazione terminata con successo!"));
        QVERIFY(UltimaRigaInVista(f));
        QVERIFY(f.cmdOK->isEnabled() && !f.panScelta->isVisible());
        QCOMPARE(f.ArchivioCreato, nuovo);
        // The folder must hold the finished archive alone, with no working or lock file beside it.
        QCOMPARE(a.File(), QStringList{"Casa.zoq"});
        // The owner's alone, whatever the master archive's mode (0644 here).
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(nuovo).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QCOMPARE(ManArcConfig().MostraGestioneArchivi, false);
        QCOMPARE(Impronta(a.sorgente), prima);
        // Two answers were queued, the source and the name. None left over, and no message box
        // answered, means that a successful run asks for nothing else.
        QCOMPARE(c.RisposteRimaste(), 0);

        jet::DatabasePtr db = jet::OpenDatabase(nuovo);
        jet::Database& d = *db;
        QCOMPARE(Valore(d, "SELECT nVal FROM CFG WHERE dsc='DB_VERSION'").toInt(), 51);
        // LIKE ignores case here, so the query would return two rows if the master's "DECIMALS"
        // had stayed beside the source's "Decimals". One row with the source's values shows that
        // the setting was replaced and not added.
        QCOMPARE(Colonna(d, "SELECT dsc || '=' || nVal || '/' || sVal FROM CFG "
                            "WHERE dsc LIKE 'decimals'"),
                 QStringList{"Decimals=3.0/tre"});
        QCOMPARE(Colonna(d, "SELECT MovID || ':' || GruppoID || ':' || RisorsaID FROM T_Mov "
                            "WHERE MovID<=101 ORDER BY MovID"),
                 (QStringList{"100:10:3", "101:11:3"}));
        QCOMPARE(Valore(d, "SELECT COUNT(*) FROM T_Mov WHERE ModalitaID IS NOT NULL").toInt(), 0);
        QCOMPARE(Valore(d, "SELECT COUNT(*) FROM T_Scadenze WHERE ModalitaID IS NULL").toInt(), 1);
        QVERIFY(jet::IsNull(Valore(d, "SELECT ModalitaPredefID FROM T_Risorse WHERE RisorsaID=3")));
        // Accounts in link order: the card after the account it names.
        QCOMPARE(Colonna(d, "SELECT RisorsaID FROM T_Risorse ORDER BY rowid"),
                 (QStringList{"3", "4", "7"}));
        // Each account its kind's default modes; kind 70 has none.
        QCOMPARE(Colonna(d, "SELECT RisorsaID || ':' || COUNT(*) FROM T_Modalita "
                            "GROUP BY RisorsaID ORDER BY RisorsaID"),
                 (QStringList{"3:6", "7:4"}));
        QCOMPARE(Colonna(d, "SELECT [Desc] FROM T_Modalita WHERE RisorsaID=3 ORDER BY ModalitaID"),
                 Colonna(d, "SELECT [Desc] FROM T_ModalitaPredefinite WHERE TipoRisorsa=10 "
                            "ORDER BY rowid"));
        QCOMPARE(Valore(d, "SELECT ValutaID FROM T_Risorse WHERE RisorsaID=4").toInt(), 5);
        QCOMPARE(Colonna(d, "SELECT ID FROM T_Cont"), QStringList{"7"});
        QCOMPARE(Valore(d, "SELECT COUNT(*) FROM T_Valute").toInt(), 2);
        QCOMPARE(Valore(d, "SELECT nte FROM T_Note").toString(), QString("Febbraio: più spese"));
        QCOMPARE(Colonna(d, "SELECT nte FROM T_Rubrica ORDER BY RubricaID"),
                 (QStringList{NotaLunga(3000), NotaLunga(1000)}));
        // Balances and totals are rebuilt in the conversion's write.
        QCOMPARE(Colonna(d, "SELECT RisorsaID || '=' || Saldo FROM T_Risorse ORDER BY RisorsaID"),
                 (QStringList{"3=550.0", "4=70.5", "7=0.0"}));
        // The opening balance stays apart from the running one: account 4 starts at 20.5 and the
        // 50 of the transfer brings it to the 70.5 checked above.
        QCOMPARE(Valore(d, "SELECT SaldoIni FROM T_Risorse WHERE RisorsaID=4").toDouble(), 20.5);
        QCOMPARE(Valore(d, "SELECT COUNT(*) FROM T_GRID").toInt(),
                 Valore(*jet::OpenDatabase(ManArcConfig().db_master), "SELECT COUNT(*) FROM T_GRID")
                     .toInt());
        db->Close();
    }

    // The main window's next steps: the new archive opens without a prompt
    // and the reorganisation makes balances and totals from the transactions.
    void aperturaDelNuovoArchivio() {
        OpzioniKTV o;
        o.Codice = "ABC";
        Ambiente a(o);
        Copione c;
        Finestre w;
        // One code is queued for the whole test. It is used up when the source is opened; opening
        // the new archive has to manage with the code kept from that, or it would ask for another.
        w.Codice("ABC");
        const QString creato = Converti(c, a.sorgente).ArchivioCreato;
        QVERIFY(!creato.isEmpty());
        QVERIFY(bApriDB(ModoApertura::Percorso, creato));
        QVERIFY(AvviaRiorganizzazione(false));
        jet::Database& d = *DatiArchivio().DbArchivio;
        // Banca: 100 + 1000 - 500 - the 50 of the transfer (30,25 unsettled).
        QCOMPARE(Colonna(d, "SELECT RisorsaID || '=' || Saldo FROM T_Risorse ORDER BY RisorsaID"),
                 (QStringList{"3=550.0", "4=70.5", "7=0.0"}));
        // T_Totali holds each settled amount twice over, which is why the sums over the
        // transactions are doubled before they are compared. Unsettled rows, without the asterisk
        // in sal, stay out of both sides.
        QCOMPARE(Valore(d, "SELECT SUM(Ent) || '/' || SUM(Usc) FROM T_Totali").toString(),
                 Valore(d, "SELECT (2*SUM(Ent)) || '/' || (2*SUM(Usc)) FROM T_Mov WHERE sal='*'")
                     .toString());
    }

    // With modes of its own the source keeps them; the defaults go only to
    // accounts without any. Without a transfer counter row one is made from
    // the transfers in use.
    void modalitaDellaSorgente() {
        // Account 3 has one mode in the source and keeps just that one, while account 7 has none
        // and receives its kind's four. The emptied counter table must still end at 7, the same
        // value as when the source supplies the row.
        OpzioniKTV o;
        o.ConModalita = true;
        o.Vuote = QStringList{"T_Cont"};
        Ambiente a(o);
        Copione c;
        frmImportaKTV& f = Converti(c, a.sorgente);
        QVERIFY(RigheElenco(f).contains("Modalità .....  1 rec."));
        QCOMPARE(RigheElenco(f).last(), QString("Importazione terminata con successo!"));
        jet::DatabasePtr db = jet::OpenDatabase(f.ArchivioCreato);
        QCOMPARE(Colonna(*db, "SELECT ModalitaID FROM T_Mov WHERE MovID=100"), QStringList{"55"});
        QCOMPARE(Colonna(*db, "SELECT RisorsaID || ':' || COUNT(*) FROM T_Modalita "
                              "GROUP BY RisorsaID ORDER BY RisorsaID"),
                 (QStringList{"3:1", "7:4"}));
        QCOMPARE(Colonna(*db, "SELECT ID FROM T_Cont"), QStringList{"7"});
        db->Close();
    }

    // A transaction the program cannot keep (no date or one outside the
    // register's years, an amount that is missing, not finite or beyond the
    // Currency range, a negative key) is left out and named; the rest is
    // converted and its balances are finite.
    void movimentiNonValidi() {
        const QVariant N;
        const auto giorno = [](int a, int m, int g) {
            return QDateTime(QDate(a, m, g), QTime(0, 0), Qt::UTC);
        };
        // The values of a case are key, date, income, expense and transfer number, followed by the
        // reason expected in the list; an empty reason means that the row is kept. The days come
        // in pairs around the limits: 31/12/1979 is refused and 1/1/1980 kept. A transfer number
        // of 0 means no transfer, while -3 is refused.
        const QVector<QPair<QVariantList, QString>> casi = {
            {{200, N, 0.0, 10.0, 0}, "data non valida"},
            {{201, giorno(1700, 1, 1), 0.0, 10.0, 0}, "data non valida"},
            {{202, giorno(9999, 12, 31), 0.0, 10.0, 0}, "data non valida"},
            {{203, giorno(1979, 12, 31), 0.0, 10.0, 0}, "data non valida"},
            {{204, giorno(2004, 3, 1), 0.0, qQNaN(), 0}, "Usc non è un numero valido"},
            {{205, giorno(2004, 3, 1), 0.0, qInf(), 0}, "Usc non è un numero valido"},
            {{206, giorno(2004, 3, 1), -qInf(), 0.0, 0}, "Ent non è un numero valido"},
            {{207, giorno(2004, 3, 1), 0.0, 1e300, 0}, "Usc non è un numero valido"},
            {{208, giorno(2004, 3, 1), N, 10.0, 0}, "Ent mancante"},
            {{-209, giorno(2004, 3, 1), 0.0, 10.0, 0}, "MovID non è una chiave valida"},
            {{0, giorno(2004, 3, 1), 0.0, 10.0, 0}, "MovID non è una chiave valida"},
            {{210, giorno(2004, 3, 1), 0.0, 10.0, -3}, "Giroconto non è una chiave valida"},
            // Kept: the register's first and last days.
            {{211, giorno(1980, 1, 1), 0.0, 10.0, 0}, ""},
            {{212, giorno(2079, 12, 31), 1e12, 0.0, 0}, ""},
        };
        OpzioniKTV o;
        o.Modifica = [&](QVector<TabellaJet>& t) {
            TabellaJet& mov = Tabella(t, "T_Mov");
            // A Currency column is a scaled integer and cannot hold NaN, infinity or 1e300. The
            // two amount columns are turned into doubles so that such values can be written to the
            // source at all.
            for (ColonnaJet& c : mov.Colonne)
                if (c.Nome == "Ent" || c.Nome == "Usc") c.Tipo = jet::dbDouble;
            // MovID, dtA, GruppoID, SottogruppoID, RisorsaID, Ent, Usc, sal,
            // Desc, SoggettoID, ModalitaID, Giroconto
            for (const auto& [v, perche] : casi)
                mov.Righe.push_back(
                    {v[0], v[1], 11, N, 3, v[2], v[3], QString("*"), QString("Caso"), N, N, v[4]});
        };
        Ambiente a(o);
        Copione c;
        frmImportaKTV& f = Converti(c, a.sorgente);
        const QStringList r = RigheElenco(f);
        QStringList attese;
        // The cases are appended to the table in this order, and the refusals are expected in the
        // same order, directly below the count of the transactions.
        for (const auto& [v, perche] : casi)
            if (!perche.isEmpty())
                attese << "  Movimento " + v[0].toString() + " non importato: " + perche;
        // The fixture's 5 transactions plus the two kept cases, 211 and 212, make 7. The other
        // twelve cases are the 12 reported near the end of the list.
        const int i = int(r.indexOf("Movimenti .....  7 rec."));
        QVERIFY2(i > 0, qPrintable(r.join('\n')));
        QCOMPARE(r.mid(i + 1, attese.size()), attese);
        QCOMPARE(r.mid(r.size() - 2), (QStringList{"Movimenti non importati: 12",
                                                   "Importazione terminata con successo!"}));
        QVERIFY(UltimaRigaInVista(f));
        jet::DatabasePtr db = jet::OpenDatabase(f.ArchivioCreato);
        QCOMPARE(Colonna(*db, "SELECT MovID FROM T_Mov WHERE MovID>=200 ORDER BY MovID"),
                 (QStringList{"211", "212"}));
        // The account stood at 550; the income of 1e12 from case 212 and the expense of 10 from
        // case 211 bring it to 1000000000540. A single NaN or infinity let through would have
        // spoilt this sum.
        QCOMPARE(Colonna(*db, "SELECT Saldo || '' FROM T_Risorse WHERE RisorsaID=3"),
                 QStringList{"1000000000540.0"});
        QCOMPARE(Valore(*db, "SELECT SUM(Ent) FROM T_Totali WHERE RisorsaID=3").toDouble(),
                 2 * (1000.0 + 1e12));
        db->Close();
    }

    // A transfer stands by both its legs: when one is left out, so is the
    // other, and both are listed; the accounts keep what they had without it.
    void girocontoSenzaUnaParte() {
        const QVariant N;
        const QDateTime giorno(QDate(2004, 3, 1), QTime(0, 0), Qt::UTC);
        OpzioniKTV o;
        o.Modifica = [&](QVector<TabellaJet>& t) {
            TabellaJet& mov = Tabella(t, "T_Mov");
            for (ColonnaJet& c : mov.Colonne)
                if (c.Nome == "Ent" || c.Nome == "Usc") c.Tipo = jet::dbDouble;
            // Leg 300 is refused for its NaN amount, while leg 301 is sound in itself. It can be
            // left out only because both carry transfer number 77.
            mov.Righe.push_back({300, giorno, 11, N, 3, 0.0, qQNaN(), QString("*"),
                                 QString("Giroconto «prova»"), N, N, 77});
            mov.Righe.push_back({301, giorno, 11, N, 3, 25.0, 0.0, QString("*"),
                                 QString("Giroconto «prova»"), N, N, 77});
        };
        Ambiente a(o);
        Copione c;
        frmImportaKTV& f = Converti(c, a.sorgente);
        const QStringList r = RigheElenco(f);
        const int i = int(r.indexOf("Movimenti .....  5 rec."));
        QVERIFY2(i > 0, qPrintable(r.join('\n')));
        QCOMPARE(r.mid(i + 1, 2),
                 (QStringList{"  Movimento 300 non importato: Usc non è un numero valido",
                              "  Movimento 301 non importato: l'altro movimento del giroconto 77 "
                              "non è importato"}));
        QCOMPARE(r.mid(r.size() - 2), (QStringList{"Movimenti non importati: 2",
                                                   "Importazione terminata con successo!"}));
        jet::DatabasePtr db = jet::OpenDatabase(f.ArchivioCreato);
        QCOMPARE(Colonna(*db, "SELECT MovID FROM T_Mov WHERE Giroconto=77"), QStringList());
        // The balance is the 550 of the unchanged fixture. Had leg 301 been kept without its
        // partner, the account would show 575.
        QCOMPARE(Colonna(*db, "SELECT Saldo || '' FROM T_Risorse WHERE RisorsaID=3"),
                 QStringList{"550.0"});
        db->Close();
    }

    // Any other row that the program cannot keep ends the conversion, the
    // row and its value named: other rows may refer to it.
    void righeNonValide_data() {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<QString>("riga");
        // The text after the bar belongs to the error report and the text before it to the status
        // list. The key named is that of the first row in the source table, since that is the row
        // altered; for T_Gruppi the altered field is the key itself, hence GruppoID -10.
        QTest::newRow("saldo infinito")
            << "T_Risorse"
            << "SaldoIni" << QVariant(qInf())
            << "Risorse .....   ERRORE|T_Risorse RisorsaID 7: SaldoIni non è un numero valido";
        QTest::newRow("cambio NaN")
            << "T_Valute"
            << "cambio" << QVariant(qQNaN())
            << "Valute .....   ERRORE|T_Valute ValutaID 5: cambio non è un numero valido";
        QTest::newRow("contatore negativo")
            << "T_Gruppi"
            << "GruppoID" << QVariant(-10)
            << "Gruppi .....   ERRORE|T_Gruppi GruppoID -10: GruppoID non è una chiave valida";
        QTest::newRow("chiave negativa") << "T_Scadenze"
                                         << "RisorsaID" << QVariant(-3)
                                         << "Scadenze .....   ERRORE|T_Scadenze ScadenzaID 30: "
                                            "RisorsaID non è una chiave valida";
    }
    void righeNonValide() {
        QFETCH(QString, tabella);
        QFETCH(QString, campo);
        QFETCH(QVariant, valore);
        QFETCH(QString, riga);
        OpzioniKTV o;
        o.Modifica = [&](QVector<TabellaJet>& t) {
            TabellaJet& x = Tabella(t, tabella);
            for (int i = 0; i < x.Colonne.size(); ++i) {
                if (x.Colonne[i].Nome != campo) continue;
                // A Currency column is retyped as double, as it could not store the infinity or
                // the NaN. The value then goes into row 0 alone.
                if (x.Colonne[i].Tipo == jet::dbCurrency) x.Colonne[i].Tipo = jet::dbDouble;
                x.Righe[0][i] = valore;
            }
        };
        Ambiente a(o);
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);  // the error report
        frmImportaKTV& f = Converti(c, a.sorgente);
        const QStringList r = RigheElenco(f);
        QCOMPARE(r.mid(r.size() - 2),
                 (QStringList{riga.section('|', 0, 0), "Importazione annullata!"}));
        const QString rapporto = c.Ultima("MsgBox").Argomenti["testo"].toString();
        QVERIFY2(rapporto.contains("3317") && rapporto.contains(riga.section('|', 1)),
                 qPrintable(rapporto));
        QVERIFY(a.File().isEmpty());
        QCOMPARE(f.ArchivioCreato, QString());
    }

    // A damaged source (a memo's header without its inline bit) is refused
    // as a file that is not a readable database.
    void sorgenteDanneggiata() {
        Ambiente a;
        QFile file(a.sorgente);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray b = file.readAll();
        QByteArray nota;
        // Low byte first and then a zero byte is how UTF-16 little-endian stores these plain
        // letters, so this gives the note's bytes as they lie in the file.
        for (QChar ch : QString("il datore di lavoro")) nota += char(ch.unicode()), nota += '\0';
        // The header takes the 12 bytes before the text, and its fourth byte carries the flag
        // 0x80. If the text were not found, indexOf would give -1 and i would be -13, which the
        // check below stops before anything is altered.
        const qsizetype i = b.indexOf(nota) - 12;
        QVERIFY(i > 0 && quint8(b[i + 3]) == 0x80);
        b[i + 3] = 0;
        // Reading left the position at the end of the file, so without the seek the data would be
        // appended. The length has not changed, so the write covers the old content exactly, and
        // closing the file flushes it before the conversion reads it.
        file.seek(0);
        file.write(b);
        file.close();
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);  // the error report
        frmImportaKTV& f = Converti(c, a.sorgente);
        const QStringList r = RigheElenco(f);
        QCOMPARE(r.mid(r.size() - 2),
                 (QStringList{"Soggetti .....   ERRORE", "Importazione annullata!"}));
        QVERIFY(c.Ultima("MsgBox").Argomenti["testo"].toString().contains("3343"));
        QVERIFY(a.File().isEmpty());
    }

    // A source that is a FIFO is told and never opened (its opening would
    // wait for a writer); nothing is converted.
    void sorgenteNonRegolare() {
        Ambiente a;
        const QString fifo = NuovoPercorso(".ktv");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        frmImportaKTV& f = Mostrata();
        c.Rispondi("ApriFile", fifo);
        f.cmdApri->click();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 fifo + " non è un file regolare ma una pipe (FIFO): non può essere aperto.");
        // The FIFO is turned down before the name is asked for, and the window stays on the choice
        // of the source.
        QCOMPARE(c.Conta("ChiediTesto"), 0);
        QVERIFY(f.panScelta->isVisible());
        QVERIFY(a.File().isEmpty());
    }

    void conversioneFallita() {
        OpzioniKTV o;
        // The tables converted before T_Note have been written by the time it turns out to be
        // missing. The run must still leave neither a file nor a name in ArchivioCreato, and the
        // OK button must work so that the window can be closed.
        o.Senza = QStringList{"T_Note"};
        Ambiente a(o);
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);  // the error report
        frmImportaKTV& f = Converti(c, a.sorgente);
        const QStringList r = RigheElenco(f);
        QCOMPARE(r.at(r.size() - 2), QString("Note .....   ERRORE"));
        QCOMPARE(r.last(), QString("Importazione annullata!"));
        QVERIFY(c.Ultima("MsgBox").Argomenti["testo"].toString().contains(
            "frmImportaKTV!Converti4to5"));
        QVERIFY(a.File().isEmpty());
        QCOMPARE(f.ArchivioCreato, QString());
        QVERIFY(f.cmdOK->isEnabled());
    }

    // The new archive's tables are emptied inside the conversion's
    // transaction: one the engine refuses to empty (a due date of the master
    // still names its category) fails the whole conversion, told, and leaves
    // nothing, rather than a converted archive that keeps the master's rows.
    void svuotamentoRifiutato() {
        Ambiente a;
        {
            jet::DatabasePtr master = jet::OpenDatabase(ManArcConfig().db_master);
            // The due date refers to the category, so the engine refuses to delete the category
            // while that row exists. Both rows sit in the master and are therefore part of the new
            // archive from the start, whatever the source contains.
            master->Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Vacanze', 2)");
            master->Execute(
                "INSERT INTO T_Scadenze (Desc, Tipo, GruppoID) VALUES ('Campeggio', "
                "'M', (SELECT GruppoID FROM T_Gruppi WHERE Desc='Vacanze'))");
            master->Close();
        }
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);  // the error report
        frmImportaKTV& f = Converti(c, a.sorgente);
        QCOMPARE(RigheElenco(f).last(), QString("Importazione annullata!"));
        const QString rapporto = c.Ultima("MsgBox").Argomenti["testo"].toString();
        QVERIFY2(rapporto.contains(QString::number(jet::err::InUsoEliminazione)) &&
                     rapporto.contains("frmImportaKTV!Converti4to5"),
                 qPrintable(rapporto));
        QVERIFY(a.File().isEmpty());
        QCOMPARE(f.ArchivioCreato, QString());
    }

    void codiceDiAccesso() {
        OpzioniKTV o;
        o.Codice = "ABC";
        Ambiente a(o);
        const QByteArray prima = Impronta(a.sorgente);
        {
            Copione c;
            Finestre w;
            // Three wrong codes open three windows but bring up two messages: the third failure
            // ends the attempt without one of its own. No name is asked for afterwards.
            w.Codice("x");
            w.Codice("y");
            w.Codice("z");
            c.Rispondi("ApriFile", a.sorgente);
            c.Rispondi("MsgBox", win::Pulsante::OK);
            c.Rispondi("MsgBox", win::Pulsante::OK);
            frmImportaKTV& f = Mostrata();
            f.cmdApri->click();
            QCOMPARE(w.Nomi(), (QStringList{"frmManArcAskPwd", "frmManArcAskPwd",
                                            "frmManArcAskPwd"}));
            QCOMPARE(c.Conta("MsgBox"), 2);
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), QString("Password errata!"));
            QCOMPARE(c.Conta("ChiediTesto"), 0);
            QVERIFY(a.File().isEmpty());
        }
        Copione c;
        Finestre w;
        // The code is typed in lower case and accepted, and it is kept as "ABC", the form in which
        // the source has it.
        w.Codice("abc");
        frmImportaKTV& f = Converti(c, a.sorgente);
        QCOMPARE(RigheElenco(f).last(), QString("Importazione terminata con successo!"));
        QCOMPARE(DatiArchivio().CodiceAccesso, QString("ABC"));
        QVERIFY(QTest::qWaitFor([&] { return w.Rimaste() == 0; }, 1000));
        // The new archive must be protected by the source's code. Opening and first reading share
        // one try block, so the refusal counts at whichever of the two it is raised; the error
        // number keeps another failure from passing for it.
        bool rifiutato = false;
        try {
            jet::OpenDatabase(f.ArchivioCreato)->OpenRecordset("CFG");
        } catch (const Errore& e) {
            rifiutato = e.Number == jet::err::CodiceErrato;
        }
        QVERIFY(rifiutato);
        jet::DatabasePtr db = jet::OpenDatabase(f.ArchivioCreato, false, false, ";pwd=ABC");
        QCOMPARE(Valore(*db, "SELECT COUNT(*) FROM T_Mov").toInt(), 5);
        db->Close();
        // The hash was taken before the wrong codes, so it covers both the refused attempt and the
        // conversion.
        QCOMPARE(Impronta(a.sorgente), prima);
    }
};

ZOQ_TEST(tst_frmImportaKTV)
#include "tst_frmImportaKTV.moc"
