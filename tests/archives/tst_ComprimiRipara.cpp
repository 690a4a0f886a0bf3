// Repair and compaction in place: smaller file, same code, nothing in the
// temporary folder, a progress window while it works, the archive untouched
// when it fails.
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <functional>

#include "archives/ArchivioLibero.h"
#include "archives/ComprimiRipara.h"
#include "archives/ElencoArchivi.h"
#include "archives/frmManArcRecupero.h"
#include "platform/jet/jet.h"
#include "startup/FileCartelle.h"
#include "startup/modGenerale.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/finestre.h"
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

const QString kFinestra = QStringLiteral("frmComprimiRiparaShow");

// Counts the showings of the progress window while it lives.
class Mostrate : public QObject {
public:
    Mostrate() { qApp->installEventFilter(this); }
    ~Mostrate() override { qApp->removeEventFilter(this); }
    int Volte = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->objectName() == kFinestra) ++Volte;
        return false;
    }
};

// Runs an action when the progress window comes up, the work under way.
class AllaComparsa : public QObject {
public:
    explicit AllaComparsa(std::function<void()> azione) : azione_(std::move(azione)) {
        qApp->installEventFilter(this);
    }
    ~AllaComparsa() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->objectName() == kFinestra && azione_) {
            auto azione = std::move(azione_);
            azione_ = nullptr;
            azione();
        }
        return false;
    }

private:
    std::function<void()> azione_;
};

bool FinestraVisibile() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == kFinestra && w->isVisible()) return true;
    return false;
}

// "Ottimizza / Ripara" of the manager, or the recovery window's attempt.
void Ripara(const QString& percorso, const QString& connect, bool dallaFinestraDiRecupero) {
    if (!dallaFinestraDiRecupero) {
        ComprimiRipara(percorso, true, connect);
        return;
    }
    frmManArcRecupero& f = frmManArcRecupero::Istanza();
    f.lblio->setText(percorso);
    f.Connect = connect;
    f.cmdRecupero_Click();
    frmManArcRecupero::Scarica();
}

QString Connect(const QString& codice) { return codice.isEmpty() ? QString() : ";pwd=" + codice; }

// The words of a repair that cannot mend, after its cause.
const QString kLasciatoComEra =
    ". La riparazione non è possibile e l'archivio è stato lasciato com'era: ripristinare una "
    "copia di sicurezza.";

// The date ArchivioPieno gives a transaction.
QString DataDi(qint64 movID) {
    return QDate(2024, 1, 1).addDays((movID - 1) % 300).toString("dd/MM/yyyy");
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
        Mostrate m;
        ComprimiRipara(p, false, ";pwd=ABC");
        QCOMPARE(m.Volte, 1);
        QVERIFY(!FinestraVisibile());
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
        Mostrate m;
        ComprimiRipara(p, true, ";pwd=NO");
        // Refused codes start no work: no progress window comes up.
        QCOMPARE(m.Volte, 0);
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
        QVERIFY2(testo.endsWith("Procedura: ComprimiRipara!ComprimiRipara"), qPrintable(testo));
        QCOMPARE(Contenuto(p), prima);
        QCOMPARE(Voci(QFileInfo(p).absolutePath()), QStringList{"Casa.zoq"});
    }

    // A disk without room for the compacted copy is told in words that name
    // the archive; nothing else is written and the archive stays as it was.
    void discoPienoNominato_data() {
        QTest::addColumn<qint64>("liberi");
        QTest::newRow("nessun byte") << qint64(0);
        QTest::newRow("pochi KB") << qint64(16 * 1024);
        QTest::newRow("qualche centinaio di KB") << qint64(-1);  // half the archive
    }
    void discoPienoNominato() {
        QFETCH(qint64, liberi);
        DiscoPieno disco;
        ZOQ_RICHIEDI_DISCO(disco);
        const QString p = disco.Cartella() + "Casa.zoq";
        QVERIFY(QFile::copy(ArchivioPieno(), p));
        const QByteArray prima = Contenuto(p);
        disco.Riempi(liberi < 0 ? prima.size() / 2 : liberi);
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        ComprimiRipara(p, true, QString());
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Disco pieno: non c'è spazio per scrivere il file " + p +
                     ". Liberare spazio sul disco e riprovare.\r\rCodice errore: 3026\r"
                     "Procedura: ComprimiRipara!ComprimiRipara");
        QVERIFY(Contenuto(p) == prima);
        QCOMPARE(Voci(disco.Cartella()), QStringList{"Casa.zoq"});
    }

    void unAltroUtenteLoHaAperto() {
        // Nothing is put in the place of a file another user has open: from
        // the manager the user is told, the opening's upkeep says nothing.
        Copione c;
        const QString p = ArchivioCon();
        const QByteArray prima = Contenuto(p);
        jet::DatabasePtr altro = jet::OpenDatabase(p);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        ComprimiRipara(p, true, QString());
        ComprimiRipara(p, false, QString());
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), TestoArchivioInUso);
        altro->Close();
        QCOMPARE(Contenuto(p), prima);
        QCOMPARE(Voci(QFileInfo(p).absolutePath()), QStringList{"Casa.zoq"});
    }

    void dannoMendatoDallaCopia_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("danno");
        QTest::addColumn<bool>("dallaFinestraDiRecupero");
        for (bool recupero : {false, true}) {
            const char* via = recupero ? " (recupero)" : "";
            QTest::addRow("indice azzerato%s", via) << QString() << "indice" << recupero;
            QTest::addRow("indice azzerato, archivio con codice%s", via)
                << QString("ABC") << "indice" << recupero;
            QTest::addRow("lista delle pagine libere fuori dal file%s", via)
                << QString() << "lista libera" << recupero;
        }
    }

    void dannoMendatoDallaCopia() {
        // Only an index page, or the list of free pages, is damaged: every
        // row still reads from its table. The repair makes the archive anew
        // from the tables, as "Ottimizza / Ripara" and as the recovery
        // window's attempt.
        QFETCH(QString, codice);
        QFETCH(QString, danno);
        QFETCH(bool, dallaFinestraDiRecupero);
        Copione c;
        const QString p = ArchivioPieno(codice);
        // The last ten rows deleted: their numbers are never given again.
        EseguiSu(p, "DELETE FROM T_Mov WHERE MovID > 1990", codice);
        const QString indici = "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
                               "WHERE type IN ('index','view') ORDER BY name)";
        const QString schema = ValoreDi(p, indici, codice).toString();
        if (danno == "indice")
            AzzeraPagina(p, PaginaRadice(p, "T_Mov__x_dtA", codice), codice);
        else
            ListaLiberaFuoriDalFile(p);
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Mov NOT INDEXED", codice).toInt(), 1990);
        const QString connect = codice.isEmpty() ? QString() : ";pwd=" + codice;

        c.Rispondi("MsgBox", win::Pulsante::OK);
        Ripara(p, connect, dallaFinestraDiRecupero);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 dallaFinestraDiRecupero
                     ? QString("Recupero dati terminato: ora bisogna riavviare il programma.")
                     : QString("Riparazione e compressione dell'archivio terminata!"));
        QCOMPARE(ValoreDi(p, "PRAGMA integrity_check", codice).toString(), QString("ok"));
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Mov", codice).toInt(), 1990);
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Mov INDEXED BY T_Mov__x_dtA WHERE dtA > 0",
                          codice)
                     .toInt(),
                 1990);
        QCOMPARE(ValoreDi(p, indici, codice).toString(), schema);
        QCOMPARE(ValoreDi(p, "SELECT seq FROM sqlite_sequence WHERE name='T_Mov'", codice).toInt(),
                 2000);
        QCOMPARE(InChiaro(p), codice.isEmpty());
        QCOMPARE(Voci(QFileInfo(p).absolutePath()), QStringList{"Casa.zoq"});
    }

    void tabellaIllegibileNominata_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("dallaFinestraDiRecupero");
        QTest::addRow("senza codice") << QString() << false;
        QTest::addRow("con codice") << QString("ABC") << false;
        QTest::addRow("dalla finestra di recupero") << QString() << true;
    }

    void tabellaIllegibileNominata() {
        // The first page of the transactions' own table is lost: the repair
        // names what it cannot read, once the progress window is gone, and
        // leaves the file as it was.
        QFETCH(QString, codice);
        QFETCH(bool, dallaFinestraDiRecupero);
        Copione c;
        const QString p = ArchivioPieno(codice);
        AzzeraPagina(p, PaginaRadice(p, "T_Mov", codice), codice);
        const QByteArray b = Contenuto(p);
        bool finestraAperta = true;
        c.RispondiCon("MsgBox", [&](const QVariantMap&) {
            finestraAperta = FinestraVisibile();
            return int(win::Pulsante::OK);
        });
        Ripara(p, codice.isEmpty() ? QString() : ";pwd=" + codice, dallaFinestraDiRecupero);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QVERIFY(!finestraAperta);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "L'archivio è danneggiato: non è possibile leggere i movimenti (T_Mov)" +
                     kLasciatoComEra);
        QCOMPARE(Contenuto(p), b);
        QCOMPARE(Voci(QFileInfo(p).absolutePath()), QStringList{"Casa.zoq"});
        QVERIFY(!QApplication::overrideCursor());
    }

    void righePerduteNominatePrimaDellaSostituzione_data() {
        QTest::addColumn<QString>("danno");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("dallaFinestraDiRecupero");
        for (bool recupero : {false, true}) {
            const char* via = recupero ? " (recupero)" : "";
            QTest::addRow("una foglia conta una cella in meno%s", via)
                << "cella" << QString() << recupero;
            QTest::addRow("una foglia conta una cella in meno, archivio con codice%s", via)
                << "cella" << QString("ABC") << recupero;
            QTest::addRow("la radice dimentica un figlio%s", via)
                << "figlio" << QString() << recupero;
        }
        QTest::addRow("la radice dimentica un figlio, archivio con codice")
            << "figlio" << QString("ABC") << false;
    }

    void righePerduteNominatePrimaDellaSostituzione() {
        // Pages that hide rows read without error: the indexes still list
        // the rows, the copy from the tables would not have them. The user
        // is told which before anything replaces the archive: No leaves it
        // as it was, Yes repairs it and keeps the damaged file beside it,
        // where the manager lists no archive. (The coded archives get the
        // same loss through their code: rows missing from the table, still
        // in its indexes.)
        QFETCH(QString, danno);
        QFETCH(QString, codice);
        QFETCH(bool, dallaFinestraDiRecupero);
        Copione c;
        const QString p = ArchivioPieno();
        const qint64 pagina =
            danno == "cella" ? FogliaCon(p, "T_Mov", 1050) : PaginaRadice(p, "T_Mov");
        UnaCellaInMeno(p, pagina);
        if (danno == "cella")
            QVERIFY(
                ValoreDi(p, "PRAGMA integrity_check")
                    .toString()
                    .contains(
                        QString("Fragmentation of 95 bytes reported as 0 on page %1").arg(pagina)));
        if (!codice.isEmpty()) DaiCodice(p, codice);
        const QList<qint64> letti = MovIDLetti(p, codice);
        QList<qint64> persi;
        for (qint64 id = 1; id <= 2000; ++id)
            if (!letti.contains(id)) persi << id;
        if (danno == "cella")
            QCOMPARE(persi, QList<qint64>{1050});
        else
            QVERIFY2(persi.size() >= 42 && persi.size() <= 80,
                     qPrintable(QString::number(persi.size())));
        const QByteArray danneggiato = Contenuto(p);
        const QString cartella = QFileInfo(p).absolutePath();

        c.Rispondi("MsgBox", win::Pulsante::No);
        Ripara(p, Connect(codice), dallaFinestraDiRecupero);
        QCOMPARE(c.Conta("MsgBox"), 1);
        const QString domanda = c.Ultima("MsgBox").Argomenti["testo"].toString();
        QStringList movimenti;
        for (int i = 0; i < persi.size() && i < 30; ++i)
            movimenti << QString("MovID %1 del %2").arg(persi[i]).arg(DataDi(persi[i]));
        QString righe =
            (persi.size() == 1 ? QString("1 riga") : QString("%1 righe").arg(persi.size())) +
            " dei movimenti (T_Mov): " + movimenti.join(", ");
        if (persi.size() > 30) righe += QString(" e altri %1").arg(persi.size() - 30);
        QCOMPARE(domanda,
                 "L'archivio è danneggiato: la riparazione non può recuperare " + righe +
                     ".\r\n\r\nContinuare la riparazione senza queste righe? L'archivio "
                     "danneggiato sarà conservato così com'è accanto a quello riparato, con il "
                     "nome Casa.zoq.danneggiato. Rispondendo No l'archivio resta com'era.");
        QCOMPARE(c.Ultima("MsgBox").Argomenti["pulsanti"].toInt(), int(win::Pulsanti::SiNo));
        QCOMPARE(Contenuto(p), danneggiato);
        QCOMPARE(Voci(cartella), QStringList{"Casa.zoq"});

        c.Azzera();
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Ripara(p, Connect(codice), dallaFinestraDiRecupero);
        QCOMPARE(c.Conta("MsgBox"), 2);
        QCOMPARE(c.Chiamate("MsgBox")[0].Argomenti["testo"].toString(), domanda);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 dallaFinestraDiRecupero
                     ? QString("Recupero dati terminato: ora bisogna riavviare il programma.")
                     : QString("Riparazione e compressione dell'archivio terminata!"));
        QCOMPARE(ValoreDi(p, "PRAGMA integrity_check", codice).toString(), QString("ok"));
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Mov", codice).toInt(), 2000 - persi.size());
        QCOMPARE(MovIDLetti(p, codice), letti);
        QCOMPARE(InChiaro(p), codice.isEmpty());
        QCOMPARE(Voci(cartella), (QStringList{"Casa.zoq", "Casa.zoq.danneggiato"}));
        QCOMPARE(Contenuto(cartella + "/Casa.zoq.danneggiato"), danneggiato);
        QCOMPARE(ElencoArchivi(cartella, ".zoq"), QStringList{"Casa.zoq"});
        QVERIFY(!QApplication::overrideCursor());
    }

    void causaNominata_data() {
        QTest::addColumn<QString>("danno");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("causa");
        QTest::addColumn<bool>("dallaFinestraDiRecupero");
        const QString catalogo =
            "non è possibile leggere l'elenco delle tabelle e degli indici (sqlite_master)";
        const QString troncato = "il file è più corto del dovuto, ne mancano le ultime pagine";
        const QString pagina =
            "l'intestazione del file indica una dimensione delle pagine che il file non ha";
        for (bool recupero : {false, true}) {
            const char* via = recupero ? " (recupero)" : "";
            QTest::addRow("catalogo%s", via) << "catalogo" << QString() << catalogo << recupero;
            QTest::addRow("catalogo, archivio con codice%s", via)
                << "catalogo" << QString("ABC") << catalogo << recupero;
            QTest::addRow("ultime pagine tagliate%s", via)
                << "troncato" << QString() << troncato << recupero;
            QTest::addRow("ultime pagine tagliate, archivio con codice%s", via)
                << "troncato" << QString("ABC") << troncato << recupero;
            QTest::addRow("dimensione delle pagine 2048%s", via)
                << "pagina 2048" << QString() << pagina << recupero;
            QTest::addRow("dimensione delle pagine non valida%s", via)
                << "pagina 4660" << QString() << pagina << recupero;
        }
    }

    void causaNominata() {
        // Damage the engine cannot open at all: the cause in words, not the
        // error report, and the file left byte for byte.
        QFETCH(QString, danno);
        QFETCH(QString, codice);
        QFETCH(QString, causa);
        QFETCH(bool, dallaFinestraDiRecupero);
        Copione c;
        const QString p = ArchivioPieno(codice);
        if (danno == "catalogo")
            DannoAlCatalogo(p, codice);
        else if (danno == "troncato")
            TagliaPagine(p, 5, codice);
        else
            DimensionePagina(p, quint16(danno.section(' ', 1).toUInt()));
        const QByteArray b = Contenuto(p);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Ripara(p, Connect(codice), dallaFinestraDiRecupero);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "L'archivio è danneggiato: " + causa + kLasciatoComEra);
        QCOMPARE(Contenuto(p), b);
        QCOMPARE(Voci(QFileInfo(p).absolutePath()), QStringList{"Casa.zoq"});
    }

    void indiceUnicoRipetutoNominato_data() {
        QTest::addColumn<QString>("codice");
        QTest::addRow("senza codice") << QString();
        QTest::addRow("con codice") << QString("ABC");
    }

    void indiceUnicoRipetutoNominato() {
        // Two currencies of the same name, which their unique index forbids:
        // named as such, not as a table that cannot be read.
        QFETCH(QString, codice);
        Copione c;
        const QString p = ArchivioCon("Casa.zoq", codice);
        DescrizioneRipetuta(p, codice);
        QCOMPARE(
            ValoreDi(p, "SELECT sum(\"Desc\"='Euro') FROM T_Valute NOT INDEXED", codice).toInt(),
            2);
        const QByteArray b = Contenuto(p);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Ripara(p, Connect(codice), false);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "L'archivio è danneggiato: più righe delle valute (T_Valute) hanno lo stesso "
                 "valore in Desc, che non può ripetersi" +
                     kLasciatoComEra);
        QCOMPARE(Contenuto(p), b);
        QCOMPARE(Voci(QFileInfo(p).absolutePath()), QStringList{"Casa.zoq"});
    }

    // A sync client renames its own archive over the path while the repair
    // works on the archive: the repaired copy does not take that file's
    // place. The moved archive's message is told; the other file, and the
    // folder, stay as the other program left them.
    void sostituitoDuranteLaRiparazione_data() {
        QTest::addColumn<bool>("danneggiato");
        QTest::newRow("integro, compresso") << false;
        QTest::newRow("danneggiato, rifatto dalle tabelle") << true;
    }
    void sostituitoDuranteLaRiparazione() {
        QFETCH(bool, danneggiato);
        Copione c;
        const QString p = ArchivioPieno(QString());
        if (danneggiato) ListaLiberaFuoriDalFile(p);
        const QString cartella = QFileInfo(p).absolutePath();
        const QString altro = cartella + "/.sincronizzato.zoq";
        QVERIFY(QFile::copy(CartellaProgramma() + "master.db", altro));
        EseguiSu(altro, "INSERT INTO T_Soggetti (Desc) VALUES ('Altrui')");
        const QByteArray altrui = Contenuto(altro);
        bool rinominato = false;
        AllaComparsa sincronizzazione(
            [&] { rinominato = ::rename(QFile::encodeName(altro), QFile::encodeName(p)) == 0; });
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Ripara(p, QString(), false);
        QVERIFY(rinominato);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), TestoArchivioSpostato);
        QCOMPARE(Contenuto(p), altrui);
        QCOMPARE(Voci(cartella), QStringList{"Casa.zoq"});
    }

    // An archive reached through a link to a file on another disk: the
    // file the link names is repaired and compacted in its own folder, the
    // link stays a link, a coded archive stays coded, and nothing is left
    // beside either.
    void archivioDietroUnCollegamento_data() {
        QTest::addColumn<QString>("codice");
        QTest::newRow("senza codice") << QString();
        QTest::newRow("con codice") << QString("ABC");
    }
    void archivioDietroUnCollegamento() {
        QFETCH(QString, codice);
        DiscoPieno disco(16 << 20);
        ZOQ_RICHIEDI_DISCO(disco);
        Copione c;
        const QString vero = disco.Cartella() + "Vero.zoq";
        QVERIFY(QFile::copy(ArchivioPieno(codice), vero));
        EseguiSu(vero, "DELETE FROM T_Mov WHERE MovID > 500", codice);
        const qint64 prima = QFileInfo(vero).size();
        const QString collegamento = NuovaCartella() + "Casa.zoq";
        QVERIFY(QFile::link(vero, collegamento));
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Ripara(collegamento, Connect(codice), false);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Riparazione e compressione dell'archivio terminata!"));
        QVERIFY(QFileInfo(collegamento).isSymLink());
        QCOMPARE(QFileInfo(collegamento).symLinkTarget(), vero);
        QVERIFY(QFileInfo(vero).size() < prima);
        QCOMPARE(InChiaro(vero), codice.isEmpty());
        QCOMPARE(ValoreDi(collegamento, "SELECT count(*) FROM T_Mov", codice).toInt(), 500);
        QCOMPARE(Voci(disco.Cartella()), QStringList{"Vero.zoq"});
        QCOMPARE(Voci(QFileInfo(collegamento).absolutePath()), QStringList{"Casa.zoq"});
    }

    void nessunAltroScriveNelFrattempo() {
        // While the archive is checked and copied, another program's write
        // is refused. Afterwards it can write.
        Copione c;
        const QString p = ArchivioPieno(QString());
        QString scrittura;
        AllaComparsa prova([&] {
            QProcess tool;
            tool.start("sqlcipher", {p, "UPDATE T_Mov SET Usc=2;"});
            tool.waitForFinished();
            scrittura = QString::fromUtf8(tool.readAllStandardError());
        });
        ComprimiRipara(p, false, QString());
        QCOMPARE(c.Chiamate().size(), 0);
        QVERIFY2(scrittura.contains("database is locked"), qPrintable(scrittura));
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Mov WHERE Usc=1").toInt(), 2000);
        Strumento(p, "UPDATE T_Mov SET Usc=2;");
    }

    void indiceNonConformeRicostruito() {
        // An index that no longer matches its table's rows, which the engine's
        // check of the structure does not see, is found and rebuilt.
        Copione c;
        const QString p = ArchivioPieno(QString());
        const QString indice =
            ValoreDi(p, "SELECT sql FROM sqlite_master WHERE name='T_Mov__x_dtA'").toString();
        QVERIFY(!indice.isEmpty());
        // Rows changed while the index, made partial on nothing, is not kept up.
        Strumento(p, "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql='" + indice +
                         " WHERE 0' WHERE name='T_Mov__x_dtA';");
        Strumento(p, "UPDATE T_Mov SET dtA=dtA+1000;");
        Strumento(p, "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql='" + indice +
                         "' WHERE name='T_Mov__x_dtA';");
        QVERIFY(ValoreDi(p, "PRAGMA integrity_check").toString() != "ok");
        QCOMPARE(ValoreDi(p, "PRAGMA quick_check").toString(), QString("ok"));

        ComprimiRipara(p, false, QString());
        QCOMPARE(c.Chiamate().size(), 0);
        QCOMPARE(ValoreDi(p, "PRAGMA integrity_check").toString(), QString("ok"));
        QCOMPARE(Voci(QFileInfo(p).absolutePath()), QStringList{"Casa.zoq"});
        QCOMPARE(ValoreDi(p, "SELECT sql FROM sqlite_master WHERE name='T_Mov__x_dtA'").toString(),
                 indice);
        // Looked up through that index, every moved row is found.
        const QString moved = QString::number(jet::SerialeDaData(QDate(2024, 1, 1)) + 1000);
        QCOMPARE(ValoreDi(p, "SELECT count(*) FROM T_Mov INDEXED BY T_Mov__x_dtA WHERE dtA>=" +
                                 moved)
                     .toInt(),
                 2000);
    }
};

ZOQ_TEST(tst_ComprimiRipara)
#include "tst_ComprimiRipara.moc"
