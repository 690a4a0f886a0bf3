// A print to a PDF file is written as an export is: a private file beside
// the chosen one, checked whole, synced and renamed over it, never through a
// link that someone planted at the name, with the mode of an export (the
// user's own file's, else a new file's; a coded archive's print the user's
// alone); a full disk told naming the file, the older file left as it was.
// So is the print of the preview's own button.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include "platform/ErroriSistema.h"
#include "platform/FileSostitutivo.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/StampaDocumento.h"
#include "tests/support/altroutente.h"
#include "tests/support/alveare.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/discopieno.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The month's rows, on one page.
int Disegna(QPrinter& p) {
    QPainter pittore;
    if (!pittore.begin(&p)) return 0;
    for (int i = 0; i < 40; ++i) pittore.drawText(100, 100 + 30 * i, QString("Riga %1").arg(i));
    return 1;
}

// Prints on the PDF printer to the file the dialog is answered with.
int Stampa(Copione& c, const QString& file) {
    QPrinter p(QPrinter::HighResolution);
    win::RendiStampantePdf(p);
    c.Rispondi("SalvaFile", file);
    return win::StampaDocumento(p, "Stampa", Disegna);
}

QByteArray Leggi(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Modo(const QString& p) {
    struct stat st {};
    if (::lstat(QFile::encodeName(p).constData(), &st) != 0) return "assente";
    return QString("%1%2 %3")
        .arg(S_ISREG(st.st_mode) ? "" : "non regolare ")
        .arg(st.st_mode & 0777, 0, 8)
        .arg(st.st_uid == ::geteuid() ? "mio" : "altrui");
}

QString ModoNuovo() { return QString("%1 mio").arg(win::ModoFileNuovo(), 0, 8); }

bool PdfIntero(const QString& p) {
    const QByteArray b = Leggi(p);
    return b.startsWith("%PDF") && b.contains("%%EOF");
}

QStringList Voci(const QString& c) {
    return QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

}  // namespace

class tst_StampaSuFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ImpostaDatiRiservati({}); }

    // In a folder a family shares: a link planted at Stampa.pdf toward the
    // other member's file, the member's own Registro.pdf open to everyone.
    // The print writes neither: each name gets a new file of the user's.
    void nomiPiantati() {
        AltroUtente altro;
        ZOQ_RICHIEDI_UTENTE(altro);
        const QString gruppo = altro.CartellaDelGruppo();
        QVERIFY(altro.CreaFile(gruppo + "bersaglio", "del vicino", 0666));
        QVERIFY(QFile::link(gruppo + "bersaglio", gruppo + "Stampa.pdf"));
        QVERIFY(altro.CreaFile(gruppo + "Registro.pdf", "vecchio", 0666));
        Copione c;
        for (const char* nome : {"Stampa.pdf", "Registro.pdf"}) {
            QCOMPARE(Stampa(c, gruppo + nome), 1);
            QVERIFY(PdfIntero(gruppo + nome));
            QCOMPARE(Modo(gruppo + nome), ModoNuovo());
        }
        QCOMPARE(Leggi(gruppo + "bersaglio"), QByteArray("del vicino"));
        QCOMPARE(Voci(gruppo), (QStringList{"Registro.pdf", "Stampa.pdf", "bersaglio"}));
    }

    // A file of the user's own keeps its mode; a coded archive's print is
    // the user's alone, new or not.
    void modoDelFile() {
        const QString cartella = NuovoPercorso(".stampe") + "/";
        QVERIFY(QDir().mkpath(cartella));
        Copione c;
        QCOMPARE(Stampa(c, cartella + "Nuovo.pdf"), 1);
        QCOMPARE(Modo(cartella + "Nuovo.pdf"), ModoNuovo());
        QVERIFY(ScriviFile(cartella + "Mio.pdf", "vecchio"));
        ::chmod(QFile::encodeName(cartella + "Mio.pdf").constData(), 0640);
        QCOMPARE(Stampa(c, cartella + "Mio.pdf"), 1);
        QCOMPARE(Modo(cartella + "Mio.pdf"), QString("640 mio"));
        ImpostaDatiRiservati([] { return true; });
        QCOMPARE(Stampa(c, cartella + "Mio.pdf"), 1);
        QCOMPARE(Modo(cartella + "Mio.pdf"), QString("600 mio"));
        QCOMPARE(Stampa(c, cartella + "Cifrato.pdf"), 1);
        QCOMPARE(Modo(cartella + "Cifrato.pdf"), QString("600 mio"));
        QCOMPARE(Voci(cartella), (QStringList{"Cifrato.pdf", "Mio.pdf", "Nuovo.pdf"}));
    }

    // The disk fills while the PDF is written: told naming the file, the
    // older one as it was, nothing left beside it; a folder that is not
    // there, named.
    void discoPieno() {
        DiscoPieno disco;
        ZOQ_RICHIEDI_DISCO(disco);
        const QString file = disco.Cartella() + "Registro.pdf";
        QVERIFY(ScriviFile(file, "vecchio"));
        disco.Riempi(4 * 1024);
        Copione c;
        QPrinter p(QPrinter::HighResolution);
        win::RendiStampantePdf(p);
        c.Rispondi("SalvaFile", file);
        const auto molte = [](QPrinter& q) {
            QPainter pittore;
            if (!pittore.begin(&q)) return 0;
            for (int pagina = 0; pagina < 20; ++pagina) {
                if (pagina) q.newPage();
                for (int i = 0; i < 60; ++i)
                    pittore.drawText(100, 100 + 40 * i, QString("Riga %1 %2").arg(pagina).arg(i));
            }
            return 20;
        };
        try {
            win::StampaDocumento(p, "Registro", molte);
            QFAIL("the print was to fail");
        } catch (const Errore& e) {
            QCOMPARE(e.Guasto, GuastoSistema::DiscoPieno);
            QCOMPARE(TestoErrore(e), TestoGuasto(GuastoSistema::DiscoPieno, file));
        }
        QVERIFY(win::StampantePdf(p));
        QCOMPARE(Leggi(file), QByteArray("vecchio"));
        QCOMPARE(Voci(disco.Cartella()), QStringList{"Registro.pdf"});

        const QString mancante = disco.Cartella() + "manca/Registro.pdf";
        try {
            Stampa(c, mancante);
            QFAIL("the print was to fail");
        } catch (const Errore& e) {
            QCOMPARE(e.Guasto, GuastoSistema::CartellaMancante);
        }
    }

    // The preview's own print button asks for the file through the seam and
    // writes it the same way: through no link planted at its name.
    void dallAnteprima() {
        const QString cartella = NuovoPercorso(".anteprima") + "/";
        QVERIFY(QDir().mkpath(cartella));
        QVERIFY(ScriviFile(cartella + "bersaglio", "altrui"));
        QVERIFY(QFile::link(cartella + "bersaglio", cartella + "Anteprima.pdf"));
        Copione c;
        c.Rispondi("SalvaFile", cartella + "Anteprima.pdf");
        QPrinter p(QPrinter::HighResolution);
        win::RendiStampantePdf(p);
        bool premuto = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            const QString testo = QCoreApplication::translate("QPrintPreviewDialog", "Print");
            for (QAction* a : d->findChildren<QAction*>())
                if (a->text() == testo && !premuto) {
                    premuto = true;
                    a->trigger();
                }
            if (d->isVisible()) d->reject();
        });
        win::InterfacciaQt().AnteprimaStampa(p, [](QPrinter* q) { Disegna(*q); });
        QVERIFY(premuto);
        QCOMPARE(c.Conta("SalvaFile"), 1);
        QVERIFY(PdfIntero(cartella + "Anteprima.pdf"));
        QCOMPARE(Modo(cartella + "Anteprima.pdf"), ModoNuovo());
        QCOMPARE(Leggi(cartella + "bersaglio"), QByteArray("altrui"));
        QVERIFY(win::StampantePdf(p));
    }
};

ZOQ_TEST(tst_StampaSuFile)
#include "tst_StampaSuFile.moc"
