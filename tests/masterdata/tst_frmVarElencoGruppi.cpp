// The category list window: headings by type, categories and their indented
// sub-categories, its formats, and its print settings kept as "Gruppi".
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "masterdata/frmVarElencoGruppi.h"
#include "platform/grid/F1Book.h"
#include "startup/frmStampaGrid.h"
#include "tests/masterdata/Gruppi.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using namespace zoqtest;

// Each slot builds its own script, archive and window, so no test depends on what another left
// behind.
class tst_frmVarElencoGruppi : public QObject {
    Q_OBJECT
private slots:
    void elenco() {
        Copione c;
        ArchivioGruppi a;
        // Auto keeps its place in row 4 although InUso is cleared here, so the list must not drop
        // categories that are out of use.
        a.db().Execute("DELETE FROM T_Gruppi WHERE GruppoID = ?", {a.soci});
        a.db().Execute("UPDATE T_Gruppi SET InUso = 0 WHERE GruppoID = ?", {a.autom});
        // Nothing here deletes the window: it must delete itself when closed, and the QPointer
        // turns null when it does.
        QPointer<frmVarElencoGruppi> f = new frmVarElencoGruppi;
        QCOMPARE(f->windowTitle(), QString("Elenco gruppi / sottogruppi"));
        QCOMPARE(f->property("HelpContextID").toInt(), 106);
        F1Book* g = f->grd;
        const QStringList attese{"ENTRATE", "Stipendio",   "USCITE",
                                 "Auto",    "    Benzina", "    Bollo"};
        QCOMPARE(g->UltimaRiga(), 6);
        for (int r = 1; r <= 6; ++r) QCOMPARE(g->TestoCella(r, 1), attese[r - 1]);
        // Three equal bytes, 227 * 65793 = 14935011; with equal channels the byte order of the
        // colour makes no difference.
        const long grigio = 227 + 227 * 256 + 227 * 65536;
        for (int r : {1, 3}) {
            const grid::Formato& h = g->Foglio().formatoCella(r, 1);
            QVERIFY(h.grassetto);
            QCOMPARE(h.orizzontale, short(3));
            QCOMPARE(h.motivo, short(1));
            QCOMPARE(h.coloreMotivo, grigio);
            QCOMPARE(g->Foglio().formatoCella(r, 2).coloreMotivo, grigio);  // the whole row
        }
        // Bold alone marks a category: Auto is bold without the headings' pattern, and its
        // sub-category Benzina is not bold.
        QVERIFY(g->Foglio().formatoCella(4, 1).grassetto);
        QVERIFY(!g->Foglio().formatoCella(5, 1).grassetto);
        QCOMPARE(g->Foglio().formatoCella(4, 1).motivo, short(0));

        // Its page settings are kept for the print type "Gruppi".
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(NuovoPercorso(".pdf"));
        c.Stampante = &pdf;
        // Queued before the click, since the print window is expected to hold the click until it
        // is closed. The timer fires in that window's event loop, saves the settings and leaves,
        // which lets the click return.
        QTimer::singleShot(0, [] {
            frmStampaGrid& s = frmStampaGrid::Istanza();
            s.cmdSalva_Click();
            s.cmdEsci_Click();
        });
        f->cmdStampa->click();
        QCOMPARE(a.Valore("SELECT count(*) FROM CFG WHERE dsc LIKE 'GRIDPRINT_GR_%'").toInt(), 18);
        f->cmdEsci->click();
        // The deletion asked for by closing is only posted; without this call it would wait for an
        // event loop and f would still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
    }

    // On paper the list has no column headings of its own: no empty grey
    // bar tops the page.
    void pagina() {
        Copione c;
        ArchivioGruppi a;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        frmVarElencoGruppi f;
        // The window is on the stack, so closing it must not delete it.
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        Modali m;
        QImage immagine;
        const auto pagine = PagineDellaStampa(m, *f.grd, [&] {
            f.cmdStampa->click();
            immagine = ImmaginePagina(*f.grd, 0, 50);
        });
        QCOMPARE(int(pagine.size()), 1);
        QCOMPARE(pagine[0].Tagliati(), QStringList());
        QVERIFY(pagine[0].Trova("ENTRATE") && pagine[0].Trova("    Bollo"));
        // The headings' grey is nowhere in a run across the page.
        for (int y = 0; y < immagine.height(); ++y)
            for (int x = 0, grigi = 0; x < immagine.width(); ++x) {
                // The run starts again at 0 on each row and at any other colour: 49 grey pixels in
                // a row pass, the 50th fails.
                grigi = immagine.pixel(x, y) == qRgb(220, 220, 220) ? grigi + 1 : 0;
                QVERIFY(grigi < 50);
            }
    }

    // A page that goes on with a category's sub-categories starts with its
    // type's heading and the category's name.
    void intestazioniRipetute() {
        Copione c;
        ArchivioGruppi a;
        for (int i = 1; i <= 90; ++i) a.Sottogruppo(a.autom, QString("Ricambio %1").arg(i));
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        c.Stampante = &pdf;
        frmVarElencoGruppi f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        Modali m;
        const auto pagine = PagineDellaStampa(m, *f.grd, [&] { f.cmdStampa->click(); });
        QVERIFY(pagine.size() > 1);
        // Page 0 is left out because it starts with the list itself. value(2) gives an empty
        // string on a page with fewer than three texts, so the check fails instead of reading past
        // the end.
        for (size_t i = 1; i < pagine.size(); ++i) {
            const QStringList testi = pagine[i].Testi();
            QCOMPARE(testi.mid(0, 2), QStringList({"USCITE", "Auto"}));
            QVERIFY(testi.value(2).startsWith("    "));
        }
    }

    void senzaGruppi() {
        Copione c;
        ArchivioAperto a;
        frmVarElencoGruppi f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        // With no categories there is no type heading either, and no message.
        QCOMPARE(f.grd->TestoCella(1, 1), QString());
        QCOMPARE(c.Conta("MsgBox"), 0);
    }
};

ZOQ_TEST(tst_frmVarElencoGruppi)
#include "tst_frmVarElencoGruppi.moc"
