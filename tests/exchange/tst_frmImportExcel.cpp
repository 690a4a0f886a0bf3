// The import window: the file dialog and its folder kept in the archive,
// the run right after showing with its log and summary, the window that
// cannot be closed while the import runs, help, and the menu item.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "exchange/AperturaScambio.h"
#include "exchange/frmImportExcel.h"
#include "platform/ErroriSistema.h"
#include "register/Aperture.h"
#include "register/Comandi.h"
#include "register/frmMain.h"
#include "startup/FileCartelle.h"
#include "startup/modUtilKTV.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/fogli.h"
#include "tests/support/mese.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"
#include "tests/support/vfsguasto.h"

using namespace zoqtest;

namespace {

QString Foglio(const QString& nome, const Righe& righe) {
    const QString cartella = CartellaProva() + "fogli/";
    QDir().mkpath(cartella);
    ScriviCsv(cartella + nome, righe);
    return cartella + nome;
}

// The window's log after importing the file chosen in its dialog.
QStringList Log(Copione& c, const QString& file) {
    c.Rispondi("ApriFile", file);
    frmImportExcel f;
    QTimer::singleShot(0, &f, [&] {
        QTRY_VERIFY(f.cmdEsci->isEnabled());
        f.cmdEsci->click();
    });
    f.Carica();
    return f.txtStato->toPlainText().split('\n');
}

}  // namespace

class tst_frmImportExcel : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { frmMain::Distruggi(); }

    void importazioneDallaFinestra() {
        ArchivioAperto a;
        Copione c;
        c.Ora = QDateTime(QDate(2024, 3, 20), QTime(9, 5, 7));
        const QString file = Foglio("mesi.csv", Righe{{"Data", "Gruppo", "Risorsa", "Uscita"},
                                                      {"01/03/2024", "Casa", "Cassa", "2,5"},
                                                      {"02/03/2024", "Casa", "", "1"}});
        c.Rispondi("ApriFile", file);
        frmImportExcel f;
        QStringList durante;
        bool chiusa = true;
        QTimer::singleShot(0, &f, [&] {
            // Shown, the import not yet run: neither the close box nor Escape closes it.
            durante << f.windowTitle() << QString::number(f.cmdEsci->isEnabled());
            chiusa = ChiudiDallUtente(&f);
            QTest::keyClick(&f, Qt::Key_Escape);
            durante << QString::number(f.isVisible());
            QTRY_VERIFY(f.cmdEsci->isEnabled());
            QVERIFY(f.cmdEsci->hasFocus());
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        f.Carica();
        QVERIFY(!chiusa);
        QCOMPARE(durante, QStringList({"Importazione Excel", "0", "1"}));
        QVERIFY(!f.isVisible());

        const QVariantMap d = c.Ultima("ApriFile").Argomenti;
        // The dialog opens on every kind the import reads.
        QCOMPARE(
            d["filtri"].toString(),
            QString("Tutti i file importabili|*.xlsx;*.xls;*.ods;*.csv|File Excel|*.xlsx;*.xls|"
                    "File OpenDocument|*.ods|File CSV|*.csv|Tutti i file (*.*)|*.*"));
        QCOMPARE(d["indice"].toInt(), 1);
        QCOMPARE(d["cartella"].toString(), CartellaSpeciale(5));
        QString cartella;
        QVERIFY(ConfReadStr("DIR_IMPORTEXCEL", cartella));
        QCOMPARE(cartella, CartellaProva() + "fogli/");

        QCOMPARE(f.lblFile->text(), file);
        QCOMPARE(f.lblRigheImportate->text(), QString("1"));
        QCOMPARE(f.txtStato->toPlainText().split('\n'),
                 QStringList({"> File Excel: " + file, "> Inizio importazione 20/03/2024 09:05:07",
                              "> Colonna 'S' (saldo) non trovata: tutti i movimenti importati "
                              "saranno considerati saldati",
                              "> ERRORE riga 3: Risorsa assente! ",
                              "> Fine importazione 20/03/2024 09:05:07", "> 1 righe importate",
                              "> 1 righe non importate causa errori (per maggiori informazioni, "
                              "premere il pulsante sottostante e consultare la guida in linea)."}));
        QVERIFY(f.txtStato->isReadOnly());
        QCOMPARE(f.property("HelpContextID").toInt(), 33);
        QCOMPARE(f.cmdAiuto->toolTip(), QString("Guida in linea"));
    }

    void secondaVoltaEAnnullo() {
        ArchivioAperto a;
        Copione c;
        ConfWrite("DIR_IMPORTEXCEL", "/tmp/dove/", 0);
        // Cancelled: no window.
        c.Rispondi("ApriFile", "  ");
        frmImportExcel f;
        f.Carica();
        QCOMPARE(c.Ultima("ApriFile").Argomenti["cartella"].toString(), QString("/tmp/dove/"));
        QVERIFY(f.txtStato->toPlainText().isEmpty());

        // A clean run ends with "Nessun errore rilevato!".
        const QString file =
            Foglio("buono.csv", Righe{{"Data", "Gruppo", "Risorsa", "Uscita", "S"},
                                      {"01/03/2024", "Casa", "Cassa", "2,5", "*"}});
        QCOMPARE(Log(c, file).mid(3),
                 QStringList({"> 1 righe importate", "> Nessun errore rilevato!"}));
    }

    // An import that the disk fills up part-way stores nothing and ends its
    // log with the cause, never with "Nessun errore rilevato!".
    void causaInFondoAlLog() {
        DiscoPieno disco;
        ZOQ_RICHIEDI_DISCO(disco);
        const QString p = disco.Cartella() + "Casa.zoq";
        QVERIFY(QFile::copy(CopiaMaster(), p));
        ArchivioAperto a(p);
        Copione c;
        Righe righe{{"Data", "Gruppo", "Risorsa", "Uscita", "S", "Descrizione"}};
        for (int i = 0; i < 600; ++i)
            righe << QVector<QVariant>{"01/03/2024", "Casa", "Cassa",
                                       "2,5",        "*",    "Spesa numero " + QString::number(i)};
        const QString file = Foglio("pieno.csv", righe);
        disco.Riempi(16 * 1024);  // room for the dialog's folder, not for the rows
        c.Rispondi("MsgBox", win::Pulsante::OK);
        const QStringList log = Log(c, file);
        QCOMPARE(c.Conta("MsgBox"), 1);
        const QString causa = "Disco pieno: non c'è spazio per scrivere il file " + p +
                              ". Liberare spazio sul disco e riprovare.";
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 causa + "\r\rCodice errore: 3026\rProcedura: frmImportExcel!ImportExcelFile");
        QCOMPARE(log.mid(2, 1),
                 QStringList{"> Importazione annullata: nessuna riga è stata registrata."});
        QCOMPARE(log.mid(4), QStringList({"> 0 righe importate", "> ERRORE: " + causa}));
        disco.Svuota();
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Mov").toInt(), 0);
    }

    // The reading of the file moves its bar from its first figure to the
    // whole, and the window answers while it reads: what waits for the
    // message loop runs before the reading ends.
    void letturaConAvanzamento() {
        ArchivioAperto a;
        Copione c;
        Righe righe{{"Data", "Gruppo", "Risorsa", "Uscita"}};
        for (int i = 0; i < 2000; ++i)
            righe << QVector<QVariant>{"01/03/2024", "Casa", "Cassa", QString::number(i + 1)};
        c.Rispondi("ApriFile", Foglio("lettura.csv", righe));
        frmImportExcel f;
        QVector<int> valori;
        connect(f.prgLettura, &QProgressBar::valueChanged, &f, [&](int v) { valori << v; });
        // A timer that fires whenever the message loop runs.
        int durante = -1, importateDurante = -1;
        QTimer sonda;
        connect(&sonda, &QTimer::timeout, &f, [&] {
            if (durante < 0 && !valori.isEmpty() && valori.last() < 1000) {
                durante = valori.last();
                importateDurante = f.RigheImportate();
            }
        });
        sonda.start(0);
        QTimer::singleShot(0, &f, [&] {
            QTRY_VERIFY(f.cmdEsci->isEnabled());
            f.cmdEsci->click();
        });
        f.Carica();
        sonda.stop();
        QCOMPARE(f.RigheImportate(), 2000);
        QVERIFY2(durante >= 0 && durante < 1000, qPrintable(QString::number(durante)));
        QCOMPARE(importateDurante, 0);
        QCOMPARE(valori.last(), 1000);
        QVERIFY(std::is_sorted(valori.cbegin(), valori.cend()));
        QVERIFY(valori.size() > 10);
        QCOMPARE(f.prgLettura->text(), QString("Lettura del file: 100%"));
    }

    // A sheet whose reading fails part way: once the import has ended the
    // bar is empty, with no figure left as if the reading went on.
    void letturaInterrotta() {
        ArchivioAperto a;
        Copione c;
        Righe righe{{"Data", "Gruppo", "Risorsa", "Uscita"}};
        for (int i = 0; i < 2000; ++i)
            righe << QVector<QVariant>{"01/03/2024", "Casa", "Cassa", QString::number(i + 1)};
        const QString file = CartellaProva() + "interrotta.xlsx";
        ScriviXlsx(file, righe);
        {
            // Bytes spoilt in the middle of the package: in the sheet, its
            // largest entry, whose inflating then fails half way.
            QFile z(file);
            QVERIFY(z.open(QIODevice::ReadWrite));
            QByteArray b = z.readAll();
            for (qsizetype i = b.size() / 2; i < b.size() / 2 + 200; ++i) b[i] = char(b[i] ^ 0x5a);
            z.seek(0);
            z.write(b);
        }
        c.Rispondi("ApriFile", file);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        frmImportExcel f;
        int massimo = 0;
        connect(f.prgLettura, &QProgressBar::valueChanged, &f,
                [&](int v) { massimo = std::max(massimo, v); });
        QTimer::singleShot(0, &f, [&] {
            QTRY_VERIFY(f.cmdEsci->isEnabled());
            f.cmdEsci->click();
        });
        f.Carica();
        QVERIFY(f.txtStato->toPlainText().contains("ERRORE: "));
        QVERIFY2(massimo > 0 && massimo < 1000, qPrintable(QString::number(massimo)));
        QCOMPARE(f.prgLettura->text(), QString());
    }

    // Rows left unread below an empty row are told, and counted as not
    // imported in the summary.
    void righeDopoRigaVuota() {
        ArchivioAperto a;
        Copione c;
        c.Ora = QDateTime(QDate(2024, 3, 20), QTime(9, 5, 7));
        const QString file = Foglio("vuota.csv", Righe{{"Data", "Gruppo", "Risorsa", "Uscita", "S"},
                                                       {"01/03/2024", "Casa", "Cassa", "2,5", "*"},
                                                       {},
                                                       {"02/03/2024", "Casa", "Cassa", "1", "*"},
                                                       {"03/03/2024", "Casa", "Cassa", "1", "*"}});
        QCOMPARE(Log(c, file).mid(2),
                 QStringList({"> Riga 3 vuota: le righe seguenti non sono state importate.",
                              "> Fine importazione 20/03/2024 09:05:07", "> 1 righe importate",
                              "> 2 righe non importate causa errori (per maggiori informazioni, "
                              "premere il pulsante sottostante e consultare la guida in linea)."}));
    }

    // A disk that fills, or fails, part way through the rows: told once, at
    // once, naming the archive; no row registered (nor a category or
    // account made for them), and the same file imported whole once there
    // is room.
    void discoPieno_data() {
        QTest::addColumn<bool>("guasto");
        QTest::newRow("pieno") << false;
        QTest::newRow("guasto") << true;
    }
    void discoPieno() {
        QFETCH(bool, guasto);
        VfsGuasto disco;
        Registro r;
        Copione c;
        c.Ora = QDateTime(QDate(2024, 3, 20), QTime(9, 5, 7));
        Righe righe{{"Data", "Gruppo", "Risorsa", "Entrata", "S"}};
        for (int i = 1; i <= 300; ++i)
            righe.push_back(
                {QString("%1/03/2024").arg(1 + i % 28), "Stipendio", "Conto", "1,5", "*"});
        const QString file = Foglio("molte.csv", righe);
        const int gruppi = r.archivio.Valore("SELECT count(*) FROM T_Gruppi").toInt();
        // Room for the window's note of the folder (what the same note took
        // once stored), not for the rows.
        ConfWrite("DIR_IMPORTEXCEL", CartellaProva() + "fogli/", 0);
        const qint64 prima = disco.Scritti();
        ConfWrite("DIR_IMPORTEXCEL", CartellaProva() + "fogli/", 0);

        disco.Concedi(disco.Scritti() - prima + 4096,
                      guasto ? VfsGuasto::Guasto::ErroreIO : VfsGuasto::Guasto::Pieno);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        const QStringList log = Log(c, file);
        QVERIFY(disco.Rifiuti() > 0);
        QCOMPARE(c.Conta("MsgBox"), 1);
        const QString archivio = DatiArchivio().DbArchivio->Name();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 guasto ? TestoGuasto(GuastoSistema::ScritturaFallita, archivio) +
                              "\r\rCodice errore: 3043\rProcedura: frmImportExcel!ImportExcelFile"
                        : RapportoDiscoPienoDi(archivio, "frmImportExcel!ImportExcelFile"));
        QVERIFY2(log.contains("> Importazione annullata: nessuna riga è stata registrata."),
                 qPrintable(log.join('\n')));
        // A failing disk kept the journal the rollback could not remove: it
        // is read back once the disk works.
        if (guasto) disco.SenzaLimiti();
        NessunaScritturaAperta();
        QCOMPARE(r.NumeroMovimenti(), 0);
        QCOMPARE(r.archivio.Valore("SELECT count(*) FROM T_Gruppi").toInt(), gruppi);
        QCOMPARE(r.archivio.Valore("SELECT count(*) FROM T_Risorse").toInt(), 0);

        disco.SenzaLimiti();
        QVERIFY(Log(c, file).contains("> 300 righe importate"));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(r.NumeroMovimenti(), 300);
        const int conto =
            r.archivio.Valore("SELECT RisorsaID FROM T_Risorse WHERE Desc='Conto'").toInt();
        QCOMPARE(r.Campo("Saldo", conto), 450.0);
        r.ComeRiorganizzato({conto});
        NessunaScritturaAperta();
    }

    // Started from the main window on its home page, as the user starts it:
    // while the rows are written nothing shown moves (no figure that is not
    // committed) and no widget piles up; the window stays up however it is
    // asked to close; once committed, the home page and the balance panel
    // show the committed balance.
    void dallaPaginaAvvio() {
        Mese m;
        Copione c;
        aperture::frmImportExcel.Svuota();
        RiempiApertureScambio();
        const int banca = m.Risorsa("Banca", 1, 100);
        m.Vedi(3, 2024, banca);
        frmMain& f = frmMain::Istanza();
        f.show();
        f.ModalitaMain(ModoPrincipale::PaginaIniziale);
        const auto saldoPagina = [&f] {
            for (short i = 1; f.lblHPTesto(i); ++i)
                if (f.lblHPTesto(i)->text().startsWith("Il saldo finanziario"))
                    return f.lblHPTesto(i)->text();
            return QString();
        };
        const QString saldo = "Il saldo finanziario complessivo è di %1 EUR";
        QCOMPARE(saldoPagina(), saldo.arg("100,00"));
        const QString pannello = f.lblSaldo->text();

        Righe righe{{"Data", "Gruppo", "Risorsa", "Entrata", "S"}};
        for (int i = 0; i < 2000; ++i)
            righe.push_back(
                {QString("%1/03/2024").arg(1 + i % 28), "Stipendio", "Banca", "1", "*"});
        c.Rispondi("ApriFile", Foglio("pagina.csv", righe));

        const int widget = QApplication::allWidgets().size();
        QStringList mostrati;
        int massimo = widget, campioni = 0;
        bool chiusa = false;
        QString dopo, pannelloDopo;
        QTimer campiona;
        campiona.setInterval(0);
        connect(&campiona, &QTimer::timeout, &f, [&] {
            auto* w = dynamic_cast<frmImportExcel*>(QApplication::activeModalWidget());
            if (!w) return;
            if (w->cmdEsci->isEnabled()) {
                dopo = saldoPagina();
                pannelloDopo = f.lblSaldo->text();
                campiona.stop();
                w->cmdEsci->click();
                return;
            }
            if (w->RigheImportate() == 0) return;
            if (campioni++ == 0) {
                chiusa = ChiudiDallUtente(w) || !w->isVisible();
                QTest::keyClick(w, Qt::Key_Escape);
                chiusa = chiusa || !w->isVisible();
            }
            mostrati << saldoPagina() + " | " + f.lblSaldo->text();
            massimo = qMax(massimo, int(QApplication::allWidgets().size()));
        });
        campiona.start();
        comandi::Esegui("mnuImportExcel");

        QCOMPARE(m.NumeroMovimenti(), 2000);
        QVERIFY(campioni > 0);
        QVERIFY(!chiusa);
        mostrati.removeDuplicates();
        QCOMPARE(mostrati, QStringList{saldo.arg("100,00") + " | " + pannello});
        QVERIFY2(massimo - widget < 50, qPrintable(QString::number(massimo - widget)));
        QCOMPARE(dopo, saldo.arg("2.100,00"));
        QCOMPARE(pannelloDopo, QString("2.100,00"));
        QCOMPARE(saldoPagina(), saldo.arg("2.100,00"));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    void voceDiMenu() {
        ArchivioAperto a;
        aperture::frmImportExcel.Svuota();
        RiempiApertureScambio();
        QVERIFY(aperture::frmImportExcel.Disponibile());
        frmMain& m = frmMain::Istanza();
        QVERIFY(m.findChild<QAction*>("mnuImportExcel")->isEnabled());
    }
};

ZOQ_TEST(tst_frmImportExcel)
#include "tst_frmImportExcel.moc"
