// Amounts in cells and labels in the archive's number format, progress over a
// recordset, and a grid sent to the spreadsheet program.

#include "platform/grid/F1Book.h"
#include "platform/win/Cartelle.h"
#include "startup/Griglie.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <sys/stat.h>

namespace {
bool Rosso(QLabel& l) { return l.palette().color(QPalette::WindowText) == QColor(255, 0, 0); }
}  // namespace

class tst_Importi : public QObject {
    Q_OBJECT
private slots:
    void init() { DatiArchivio().FormatoNumeri = "#,##0.00"; }

    void scriviCella() {
        F1Book g;
        g.UltimaRiga(5);
        g.UltimaColonna(5);
        ScriviCella(&g, QString("1234,5"), 1, 1, 0, false, false, false, 0);
        QCOMPARE(g.NumeroCella(1, 1), 1234.5);
        QCOMPARE(g.TestoCella(1, 1), "1.234,50");
        ScriviCella(&g, QString("Affitto"), 2, 1, 0, true, false, false, 0);
        QCOMPARE(g.TestoCella(2, 1), "Affitto");
        QCOMPARE(g.NumeroCella(2, 1), 0.0);
        ScriviCella(&g, -3, 3, 1, 0, false, false, true, 0);
        g.SelezionaArea(3, 1, 3, 1);
        QCOMPARE(g.ColoreCarattere(), 255L);
        ScriviCella(&g, 3, 4, 1, 0, false, false, true, 255);
        g.SelezionaArea(4, 1, 4, 1);
        QCOMPARE(g.ColoreCarattere(), 0L);
    }

    void importoInEtichetta() {
        QLabel l;
        MostraImportoLabel(&l, 0);
        QVERIFY(Rosso(l));
        QCOMPARE(l.text(), "0,00");
        MostraImportoLabel(&l, 0.01);
        QVERIFY(!Rosso(l));
        MostraImportoLabel(&l, -1234.5);
        QCOMPARE(l.text(), "-1.234,50");
        QVERIFY(Rosso(l));
    }

    void progressoSuRecordset() {
        zoqtest::ArchivioAperto a;
        for (int i = 0; i < 7; ++i) a.db().Execute("INSERT INTO T_Descrizioni (Desc) VALUES (?)", {QString("d%1").arg(i)});
        auto rs = a.db().OpenRecordset("SELECT * FROM T_Descrizioni", jet::dbOpenSnapshot);
        QProgressBar b;
        ImpostaProgresso(&b, rs);
        QCOMPARE(b.maximum(), 8);
        QCOMPARE(b.value(), 0);
        QVERIFY(!rs->Bof() && !rs->Eof());
        QCOMPARE(rs->Fields("Desc").Value().toString(), "d0");
    }

    void esportaAlFoglioDiCalcolo() {
        F1Book g;
        g.UltimaRiga(2);
        g.UltimaColonna(2);
        g.TestoCella(1, 1, "Conto");
        const QString percorso = win::CartellaTemporanea() + "EsportazioneVobra.xlsx";
        {
            zoqtest::Copione c;
            c.Rispondi("ApriDocumento", 42);
            EsportaGrigliaExcel(&g);
            QCOMPARE(c.Conta("ApriDocumento"), 1);
            QCOMPARE(c.Ultima("ApriDocumento").Argomenti["percorso"].toString(), percorso);
        }
        QVERIFY(QFileInfo::exists(percorso));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(percorso).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);

        const QString blocco = win::CartellaTemporanea() + ".~lock.EsportazioneVobra.xlsx#";
        QFile f(blocco);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        EsportaGrigliaExcel(&g);
        QCOMPARE(c.Conta("ApriDocumento"), 0);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Impossibile scrivere il file " + percorso + "\r\n\r\n" +
                     "Il file è probabilmente già in uso da parte di Excel oppure il file è "
                     "protetto da scrittura!");
        QFile::remove(blocco);
    }

    // The desktop could not show the written file: the message says why in
    // this system's terms, never that Excel is missing.
    void foglioCheNonSiApre_data() {
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("nessun programma") << int(win::apertura::NessunaAssociazione)
                                          << "\r\nIn questo sistema nessun programma apre i fogli di calcolo!\r\n\r\n"
                                             "31 - Nessun programma associato al tipo di file";
        QTest::newRow("accesso negato") << int(win::apertura::AccessoNegato)
                                        << "\r\n\r\n5 - Accesso negato";
    }
    void foglioCheNonSiApre() {
        QFETCH(int, esito);
        QFETCH(QString, atteso);
        F1Book g;
        g.UltimaRiga(1);
        g.UltimaColonna(1);
        g.TestoCella(1, 1, "Caffè «prova» 3€");
        const QString percorso = win::CartellaTemporanea() + "EsportazioneVobra.xlsx";
        zoqtest::Copione c;
        c.Rispondi("ApriDocumento", esito);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        EsportaGrigliaExcel(&g);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Impossibile aprire il file " + percorso + atteso);
    }
};

ZOQ_TEST(tst_Importi)
#include "tst_Importi.moc"
