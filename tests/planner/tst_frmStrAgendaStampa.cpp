// The agenda print: opened from the agenda on its month after saving, one
// block per day with its heading and note rows, long notes over several
// rows, bad dates, an empty range and a range typed backwards.
#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "planner/frmStrAgenda.h"
#include "planner/frmStrAgendaStampa.h"
#include "platform/grid/F1Book.h"
#include "startup/CasellaData.h"
#include "startup/LarghezzaStampa.h"
#include "startup/frmStampaGrid.h"
#include "tests/planner/Agenda.h"
#include "tests/support/ambiente.h"
#include "tests/support/modali.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

const QString Blanks(50, ' ');

// The print dialog of the next showing gets the action, then Esci.
void Dialogo(Modali& m, std::function<void(frmStrAgendaStampa&)> azione) {
    m.Quando("frmStrAgendaStampa", [azione](QWidget* w) {
        auto& d = *static_cast<frmStrAgendaStampa*>(w);
        azione(d);
        d.cmdEsci->click();
    });
}

// The range typed and printed into a PDF; the sheet as it was printed.
QStringList Stampa(Modali& m, Copione& c, frmStrAgendaStampa& d, const QString& da,
                   const QString& a) {
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(NuovoPercorso(".pdf"));
    c.Stampante = &pdf;
    QStringList righe;
    m.Quando("frmStampaGrid", [&](QWidget*) {
        for (int r = 1; r <= d.grd->UltimaRiga(); ++r) righe << d.grd->TestoCella(r, 1);
        frmStampaGrid& s = frmStampaGrid::Istanza();
        s.cmdStampa_Click();
        s.cmdEsci_Click();
    });
    d.txt_Da->setText(da);
    d.txt_A->setText(a);
    d.cmdStampa->click();
    c.Stampante = nullptr;
    if (!righe.isEmpty() && QFileInfo(pdf.outputFileName()).size() == 0) righe << "<nessun PDF>";
    return righe;
}

}  // namespace

class tst_frmStrAgendaStampa : public QObject {
    Q_OBJECT
private slots:
    // The agenda's button saves first and offers the shown month.
    void dallAgenda() {
        Agenda a;
        Modali m;
        frmStrAgenda& f = frmStrAgenda::Istanza();
        f.CaricaData({2026, 12, 14});
        f.show();
        f.txtNote->setPlainText("Dentista");
        QStringList note;
        Dialogo(m, [&](frmStrAgendaStampa& d) {
            note = a.Note();
            QCOMPARE(d.windowTitle(), "Stampa Agenda");
            QCOMPARE(d.txt_Da->text(), "01-12-2026");
            QCOMPARE(d.txt_A->text(), "31-12-2026");
            QCOMPARE(d.Command3D2->toolTip(), "Calendario");
        });
        f.cmdStampa->click();
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(note, QStringList{"14/12/2026|Dentista|0"});
    }

    // Three days in the range, the neighbours outside it; a long note.
    void blocchi() {
        Agenda a;
        Modali m;
        const QString lunga(300, 'x');
        a.Nota({2026, 11, 30}, "fuori");
        a.Nota({2026, 12, 1}, "Primo");
        a.Nota({2026, 12, 14}, lunga);
        a.Nota({2026, 12, 31}, "Ultimo");
        a.Nota({2027, 1, 1}, "fuori");
        QStringList righe, indietro;
        Dialogo(m, [&](frmStrAgendaStampa& d) {
            righe = Stampa(m, a.copione, d, "01-12-2026", "31-12-2026");
            const grid::Foglio& s = d.grd->Foglio();
            QCOMPARE(d.grd->UltimaRiga(), 7);
            for (int r : {1, 3, 6}) QVERIFY(s.formatoCella(r, 1).grassetto);
            QCOMPARE(s.formatoCella(1, 1).sopra.stile, short(1));
            for (int r : {2, 5, 7}) QCOMPARE(s.formatoCella(r, 1).sotto.stile, short(1));
            QCOMPARE(s.formatoCella(4, 1).sotto.stile, short(0));
            QCOMPARE(s.formatoCella(4, 1).orizzontale, short(2));
            QVERIFY(s.formatoCella(4, 1).aCapo);
            QCOMPARE(s.formatoCella(4, 1).verticale, short(1));
            QCOMPARE(d.grd->LarghezzaColonnaTwip(1), LarghezzaPagina);
            indietro = Stampa(m, a.copione, d, "31-12-2026", "01-12-2026");
        });
        frmStrAgendaStampa::Mostra({2026, 12, 1}, {2026, 12, 31}, nullptr);
        // The long note is cut by the grid's long-text rule: after 199
        // letters, then at the line break that ends it.
        QCOMPARE(righe, (QStringList{"Martedi 01 Dicembre 2026", "Primo\r\n" + Blanks,
                                     "Lunedi 14 Dicembre 2026", lunga.left(199) + Blanks,
                                     lunga.mid(199) + Blanks, "Giovedi 31 Dicembre 2026",
                                     "Ultimo\r\n" + Blanks}));
        QCOMPARE(indietro, righe);
    }

    // On paper every letter of a note shows, a word without blanks broken
    // at the column's edge within the page; its rows are as tall as their
    // lines; a day's heading never ends a page without its note; no empty
    // heading bar tops the pages.
    void pagine() {
        Agenda a;
        Modali m;
        const QString lunga(650, 'x');
        for (int g = 1; g <= 24; ++g)
            a.Nota({2026, 12, g}, g % 4 == 1 ? lunga : QString("Nota breve del giorno %1").arg(g));
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        a.copione.Stampante = &pdf;
        std::vector<PaginaStampata> pagine;
        QImage prima;
        Dialogo(m, [&](frmStrAgendaStampa& d) {
            d.txt_Da->setText("01-12-2026");
            d.txt_A->setText("31-12-2026");
            pagine = PagineDellaStampa(m, *d.grd, [&] { d.cmdStampa->click(); });
            prima = ImmaginePagina(*d.grd, 0, 50);
        });
        frmStrAgendaStampa::Mostra({2026, 12, 1}, {2026, 12, 31}, nullptr);
        QVERIFY(pagine.size() > 1);
        const double margine = 11906 - 2.5 / 2.54 * 1440;  // A4's right margin
        qsizetype lettere = 0;
        for (const PaginaStampata& p : pagine) {
            QCOMPARE(p.Tagliati(), QStringList());
            QCOMPARE(p.Sovrapposti(), QStringList());
            const TestoStampato* ultimo = nullptr;
            for (size_t i = 0; i < p.testi.size(); ++i) {
                const TestoStampato& t = p.testi[i];
                if (!t.testo.startsWith('x')) continue;
                QVERIFY(t.dove.right() <= margine);
                lettere += t.testo.count('x');
                // A note's lines one under the other, rows and all.
                if (i > 0 && p.testi[i - 1].testo.startsWith('x'))
                    QVERIFY(t.dove.top() - p.testi[i - 1].dove.bottom() < 100);
            }
            for (const TestoStampato& t : p.testi)
                if (!t.testo.startsWith("Vobra") && !t.testo.contains("Pagina") &&
                    !t.testo.contains(":") && (!ultimo || t.dove.top() > ultimo->dove.top()))
                    ultimo = &t;
            QVERIFY(ultimo && !ultimo->testo.endsWith("2026"));
        }
        QCOMPARE(lettere, 6 * 650);
        // No run of the headings' grey across the page.
        for (int y = 0; y < prima.height(); ++y)
            for (int x = 0, grigi = 0; x < prima.width(); ++x) {
                grigi = prima.pixel(x, y) == qRgb(220, 220, 220) ? grigi + 1 : 0;
                QVERIFY(grigi < 50);
            }
    }

    void errori() {
        Agenda a;
        Modali m;
        a.Nota({2026, 12, 14}, "Dentista");
        Dialogo(m, [&](frmStrAgendaStampa& d) {
            a.copione.Rispondi("MsgBox", win::Pulsante::OK);
            d.txt_Da->setText("32-12-2026");
            d.cmdStampa->click();
            QCOMPARE(a.copione.Ultima("MsgBox").Argomenti["testo"].toString(),
                     "Data non corretta!");
            QCOMPARE(QApplication::focusWidget(), d.txt_Da);
            QCOMPARE(d.txt_Da->selectedText(), QString("32-12-2026"));
            a.copione.Rispondi("MsgBox", win::Pulsante::OK);
            d.txt_Da->setText("01-11-2026");
            d.txt_A->setText("30-11-2026");
            d.cmdStampa->click();
            QCOMPARE(a.copione.Ultima("MsgBox").Argomenti["testo"].toString(),
                     "Nessuna nota dell'agenda trovata nell'intervallo specificato!");
        });
        frmStrAgendaStampa::Mostra({2026, 12, 1}, {2026, 12, 31}, nullptr);
        QCOMPARE(a.copione.Conta("MsgBox"), 2);
        QVERIFY(m.Inattese.isEmpty());
    }
};

ZOQ_TEST(tst_frmStrAgendaStampa)
#include "tst_frmStrAgendaStampa.moc"
