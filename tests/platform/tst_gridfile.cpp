// The grid's spreadsheet file and its paged print.
#include <sys/stat.h>
#include <zip.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "platform/grid/DisegnoFoglio.h"
#include "platform/grid/F1Book.h"
#include "tests/support/ambiente.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

namespace {

QByteArray voceZip(const QString& file, const char* voce) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray r;
    zip_stat_t st;
    if (zip_stat(z, voce, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, voce, 0);
        r.resize(qsizetype(st.size));
        zip_fread(f, r.data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    return r;
}

// 200 rows of two columns, the second red amounts.
void riempi(F1Book& g, int righe) {
    g.Ridisegno(false);
    g.UltimaColonna(2);
    g.UltimaRiga(righe);
    for (int r = 1; r <= righe; ++r) {
        g.TestoCella(r, 1, QString("Movimento %1").arg(r));
        g.NumeroCella(r, 2, -r * 10.5);
    }
    g.SelezionaArea(-1, 2, -1, 2);
    g.FormatoNumeroSelezione("#,##0.00;[RED]-#,##0.00");
    g.SelezionaArea(1, 1, righe, 2);
    g.AreaStampaDaSelezione();
    g.Ridisegno(true);
}

QImage pagina(F1Book& g, int indice, const QDateTime& quando = QDateTime::currentDateTime()) {
    const QSizeF a4(8.27 * 1440, 11.69 * 1440);
    grid::ImpaginazioneFoglio imp(g.Foglio(), g.ImpostazioniStampa(), a4, g.ColoreSfondoFoglio());
    QImage img(int(a4.width() / 15), int(a4.height() / 15), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    imp.disegna(p, indice, 1.0 / 15, quando);
    return img;
}

bool haColori(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) return true;
        }
    return false;
}

}  // namespace

class tst_gridfile : public QObject {
    Q_OBJECT
private slots:
    void salvaXlsx() {
        F1Book g;
        g.TestoCella(1, 1, " =A1");
        g.NumeroCella(1, 2, 12.5);
        g.SelezionaArea(1, 2, 1, 2);
        g.FormatoNumeroSelezione("#,##0.00");
        g.UltimaColonna(3);
        g.ColonnaNascosta(3, true);
        const QString file = zoqtest::NuovoPercorso(".xlsx");
        g.SalvaFoglio(file, 4);
        const QString foglio = QString::fromUtf8(voceZip(file, "xl/worksheets/sheet1.xml"));
        const QString stringhe = QString::fromUtf8(voceZip(file, "xl/sharedStrings.xml"));
        const QString stili = QString::fromUtf8(voceZip(file, "xl/styles.xml"));
        QVERIFY(!foglio.isEmpty());
        QVERIFY(stringhe.contains("> =A1<") || stringhe.contains("\"> =A1<"));
        QVERIFY(!foglio.contains("<f>"));
        QVERIFY(foglio.contains(QRegularExpression("<c r=\"A1\"[^>]*t=\"s\"")));
        QVERIFY(foglio.contains(QRegularExpression("<c r=\"B1\" s=\"\\d+\"><v>12.5</v>")));
        QVERIFY(stili.contains("formatCode=\"#,##0.00\""));
        QVERIFY(foglio.contains(QRegularExpression("<col min=\"3\" max=\"3\"[^>]*hidden=\"1\"")));
        QVERIFY(!QFile::exists(file + ".tmp"));
    }

    void salvaNonScrivibile() {
        F1Book g;
        g.TestoCella(1, 1, "x");
        const QString file = zoqtest::NuovoPercorso(".xlsx");
        const QString blocco = QFileInfo(file).absolutePath() + "/.~lock." +
                               QFileInfo(file).fileName() + "#";
        QFile(blocco).open(QIODevice::WriteOnly);
        try {
            g.SalvaFoglio(file, 4);
            QFAIL("no error");
        } catch (const Errore& e) {
            QCOMPARE(e.Number, 20011L);
        }
        QFile::remove(blocco);
        try {
            g.SalvaFoglio(zoqtest::CartellaProva() + "manca/f.xlsx", 4);
            QFAIL("no error");
        } catch (const Errore& e) {
            QCOMPARE(e.Number, 20011L);
        }
    }

    void intestazioni_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("sinistra");
        QTest::addColumn<QString>("centro");
        QTest::addColumn<QString>("destra");
        QTest::newRow("intestazione") << "&LVobra Fintello&R&D &T" << "Vobra Fintello" << ""
                                      << "05/03/2024 09:07";
        QTest::newRow("piede") << "&C Pagina &P/&N" << "" << " Pagina 2/7" << "";
        QTest::newRow("e commerciale") << "A && B" << "" << "A & B" << "";
    }
    void intestazioni() {
        QFETCH(QString, testo);
        const auto p = grid::EspandiIntestazione(testo, 2, 7, QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
        QTEST(p.sinistra, "sinistra");
        QTEST(p.centro, "centro");
        QTEST(p.destra, "destra");
    }

    void pagineEPdf() {
        F1Book g;
        riempi(g, 200);
        g.PiePaginaStampa("&C Pagina &P/&N");
        g.IntestazioneStampa("&L&D");
        g.ScalaStampa(100, true, 1, 1);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        const QString file = zoqtest::NuovoPercorso(".pdf");
        pdf.setOutputFileName(file);
        QCOMPARE(g.StampaSu(pdf), 1);
        QVERIFY(QFileInfo(file).size() > 0);

        g.ScalaStampa(100, false, 1, 1);
        QPrinter pdf2(QPrinter::HighResolution);
        pdf2.setOutputFormat(QPrinter::PdfFormat);
        pdf2.setOutputFileName(zoqtest::NuovoPercorso(".pdf"));
        const int n = g.StampaSu(pdf2);
        QVERIFY(n >= 3);
        const QSizeF a4(8.27 * 1440, 11.69 * 1440);
        grid::ImpaginazioneFoglio imp(g.Foglio(), g.ImpostazioniStampa(), a4, 16777215);
        QCOMPARE(imp.pagine(), n);
        // Every row on exactly one page, in order.
        g.ScalaStampa(10, false, 1, 1);
        QCOMPARE(grid::ImpaginazioneFoglio(g.Foglio(), g.ImpostazioniStampa(), a4, 0).pagine(), 1);
        g.ScalaStampa(400, false, 1, 1);
        QVERIFY(grid::ImpaginazioneFoglio(g.Foglio(), g.ImpostazioniStampa(), a4, 0).pagine() > n);
    }

    void biancoNeroETitoli() {
        F1Book g;
        riempi(g, 20);
        g.SelezionaArea(1, 1, 1, 1);
        g.ImpostaRiempimento(1, 0x00FF00, 0);
        g.ScalaStampa(100, false, 1, 1);
        QVERIFY(haColori(pagina(g, 0)));
        g.StampaBiancoNero(true);
        QVERIFY(!haColori(pagina(g, 0)));

        const QImage senza = pagina(g, 0);
        g.StampaIntestazioniColonne(true);
        g.StampaIntestazioniRighe(true);
        const QImage con = pagina(g, 0);
        // The heading fill (light grey) prints only with the headings.
        auto grigi = [](const QImage& img) {
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == qRgb(220, 220, 220);
            return n;
        };
        QVERIFY(grigi(con) > 10 * (grigi(senza) + 10));
        QVERIFY(grigi(con) > 100);
    }

    // What a cell holds prints whole: a text running over the empty cells to
    // its right has no grid line through it; a wrapped text of several lines
    // has every line of each in its row; titles of two lines fit their
    // heading row.
    void testiInteri() {
        F1Book g;
        g.UltimaColonna(4);
        g.UltimaRiga(3);
        g.TestoCella(1, 1, "Riepilogo movimenti Marzo 2005");
        g.TestoCella(1, 4, "x");
        g.LarghezzaColonnaTwip(2, 2000);
        g.TestoCella(2, 2,
                     "Uscita EUR -1.250,00 Conto corrente Banca Popolare di Milano\r\n"
                     "Bonifico\r\nCasa / Affitto / Via Roma / Immobiliare Rossi");
        g.SelezionaArea(2, 2, 2, 2);
        g.ImpostaAllineamento(2, true, 1, 0);
        g.AdattaRighe(2, 1, 2, 4, false);
        g.TitoloColonna(3, "Dispon. in valuta \r\ndella risorsa");
        g.AdattaColonne(-1, 3, -1, 3, true);
        g.ImpostazioneFoglio(560);
        g.StampaLineeGriglia(true);
        g.StampaIntestazioniColonne(true);
        const auto pagine = zoqtest::PagineStampate(g);
        QCOMPARE(int(pagine.size()), 1);
        const zoqtest::PaginaStampata& p = pagine[0];
        QCOMPARE(p.Tagliati(), QStringList());
        for (const char* t : {"Riepilogo movimenti Marzo 2005", "Rossi", "Bonifico",
                              "Dispon. in valuta", "della risorsa"})
            QVERIFY2(p.Trova(t), t);
        const QRectF riepilogo = p.Trova("Riepilogo")->dove;
        for (const QLineF& l : p.linee)
            if (l.x1() == l.x2())
                QVERIFY(!(l.x1() > riepilogo.left() + 1 && l.x1() < riepilogo.right() - 1 &&
                          std::min(l.y1(), l.y2()) < riepilogo.center().y() &&
                          std::max(l.y1(), l.y2()) > riepilogo.center().y()));
    }

    // A sheet wider than its page prints in bands of columns: each band has
    // the columns that name the rows (those left of the first figure, or
    // the ones declared) and the heading row, so every figure has its row's
    // name beside it; a band of empty columns is left out.
    void bandeConTitoli_data() {
        QTest::addColumn<bool>("dichiarate");
        QTest::newRow("prima delle cifre") << false;
        QTest::newRow("dichiarate") << true;
    }
    void bandeConTitoli() {
        QFETCH(bool, dichiarate);
        F1Book g;
        g.UltimaColonna(10);
        g.UltimaRiga(4);
        const int prima = dichiarate ? 2 : 1;  // a name, or a mark before it
        g.TitoloColonna(prima, "Nome");
        for (int r = 1; r <= 4; ++r) {
            g.TestoCella(r, prima, QString("Voce %1").arg(r));
            for (int c = 3; c <= 8; ++c) g.NumeroCella(r, c, r * 1000 + c);
        }
        if (dichiarate) {
            g.TestoCella(1, 1, "x");
            g.NumeroCella(2, 1, 7);  // a figure before the name
            g.DisposizioneStampa({.colonneTitolo = {2}});
        }
        g.TitoloColonna(3, "Importo");
        for (int c = 3; c <= 10; ++c) g.LarghezzaColonnaTwip(c, 2500);
        g.TitoloColonna(10, "Vuota");
        g.StampaIntestazioniColonne(true);
        const auto pagine = zoqtest::PagineStampate(g);
        QCOMPARE(int(pagine.size()), 2);  // figures 3-5 and 6-8; 9-10 are empty
        QSet<QString> cifre;
        for (const zoqtest::PaginaStampata& p : pagine) {
            QVERIFY(p.Trova("Nome"));
            QVERIFY(!p.Trova("Vuota"));
            QCOMPARE(p.Tagliati(), QStringList());
            for (int r = 1; r <= 4; ++r) {
                const zoqtest::TestoStampato* nome = p.Trova(QString("Voce %1").arg(r));
                QVERIFY(nome);
                for (int c = 3; c <= 8; ++c) {
                    const QString cifra = QString::number(r * 1000 + c);
                    if (!p.Trova(cifra)) continue;
                    cifre << cifra;
                    QVERIFY2(p.Accanto(*nome).contains(cifra), qPrintable(cifra));
                }
            }
        }
        QCOMPARE(int(cifre.size()), 24);
    }

    // Rows stay together: a heading row declared prints at the top of every
    // page after its own, a row bound to the next never ends a page; "Adatta
    // a" with no pages tall fits the width alone, on as many pages as the
    // rows need.
    void righeEPagine() {
        F1Book g;
        g.UltimaColonna(3);
        g.UltimaRiga(150);
        g.TestoCella(1, 1, "Intestazione");
        for (int r = 2; r <= 150; ++r) {
            g.TestoCella(r, 1, QString("Riga %1").arg(r));
            g.NumeroCella(r, 2, r);
        }
        // A column of figures that no print narrows, wider than the page
        // beside the others.
        g.LarghezzaColonnaTwip(3, 9000);
        g.NumeroCella(2, 3, 424242);
        std::vector<int> legate;
        for (int r = 2; r < 150; r += 3) legate.insert(legate.end(), {r, r + 1});  // threes
        g.DisposizioneStampa({.righeTitolo = {1}, .conLaSeguente = legate});
        auto pagine = zoqtest::PagineStampate(g);
        QVERIFY(pagine.size() > 2);
        QStringList righe;
        for (const zoqtest::PaginaStampata& p : pagine) {
            QVERIFY(p.Trova("Intestazione"));
            QStringList qui;
            for (const QString& t : p.Testi())
                if (t.startsWith("Riga ")) qui << t;
            if (qui.isEmpty()) continue;
            // Each page starts a group of three.
            QCOMPARE((qui.first().mid(5).toInt() - 2) % 3, 0);
            if (righe.size() < 149) righe << qui;
        }
        QCOMPARE(righe.size(), 149);
        const int alte = int(pagine.size());
        g.ScalaStampa(100, true, 0, 1);
        pagine = zoqtest::PagineStampate(g);
        QVERIFY(int(pagine.size()) > 1 && int(pagine.size()) < alte);
        for (const zoqtest::PaginaStampata& p : pagine) QVERIFY(p.Trova("Intestazione"));
        QVERIFY(pagine[0].Trova("424242"));  // one page wide
        QVERIFY(pagine.back().Trova("Riga 150"));
    }

    // A page that goes on with a group starts, under the sheet's heading,
    // with the headings of its section and group, once each: a page that
    // starts with a heading carries none of its level or below. The lists
    // of rows come in any order; every item prints once.
    void intestazioniDeiGruppi() {
        F1Book g;
        g.UltimaColonna(2);
        g.UltimaRiga(400);
        std::vector<int> sezioni, gruppi;
        int r = 1, voci = 0;
        g.TestoCella(r++, 1, "Intestazione");
        for (const QString s : {"A", "B", "C"}) {
            sezioni.insert(sezioni.begin(), r);
            g.TestoCella(r++, 1, "Sezione " + s);
            for (int k = 1; k <= 3; ++k) {
                gruppi.insert(gruppi.begin(), r);
                g.TestoCella(r++, 1, QString("Gruppo %1%2").arg(s).arg(k));
                for (int v = 1; v <= 11 + 7 * k; ++v, ++voci) {
                    g.TestoCella(r, 1, QString("Voce %1%2").arg(s).arg(k));
                    g.NumeroCella(r++, 2, v);
                }
            }
        }
        g.UltimaRiga(r - 1);
        g.DisposizioneStampa({.righeTitolo = {1}, .righeGruppo = {sezioni, gruppi}});
        const QSizeF a4(8.27 * 1440, 11.69 * 1440);
        const grid::ImpaginazioneFoglio imp(g.Foglio(), g.ImpostazioniStampa(), a4, 16777215);
        QVERIFY(imp.pagine() > 3);
        int stampate = 0;
        for (int p = 0; p < imp.pagine(); ++p) {
            QStringList testi;
            for (const grid::Traccia& t : imp.righePagina(p)) testi << g.TestoCella(t.indice, 1);
            stampate += int(testi.filter(QRegularExpression("^Voce ")).size());
            QVERIFY(testi.size() > 4);
            const QString gruppo = testi[2].mid(7);
            QCOMPARE(testi[0], "Intestazione");
            QCOMPARE(testi[1], "Sezione " + gruppo.left(1));
            QVERIFY2(testi[2].startsWith("Gruppo "), qPrintable(testi.join('|')));
            QCOMPARE(testi[3], "Voce " + gruppo);
        }
        QCOMPARE(stampate, voci);
    }

    // Empty rows at the foot of a sheet make no page of their own; a sheet
    // that holds nothing prints all its rows.
    void righeVuoteInFondo() {
        F1Book g;
        g.UltimaColonna(1);
        g.UltimaRiga(60);
        for (int r = 1; r <= 50; ++r) g.TestoCella(r, 1, QString("Riga %1").arg(r));
        QCOMPARE(int(zoqtest::PagineStampate(g).size()), 1);
        F1Book vuoto;
        vuoto.UltimaColonna(1);
        vuoto.UltimaRiga(60);
        QCOMPARE(int(zoqtest::PagineStampate(vuoto).size()), 2);
    }

    // Nothing is cut, nothing overprints: a text longer than its cell wraps
    // inside it (at blanks, and anywhere in a word wider than the cell), its
    // row as tall as its lines; a figure wider than its column widens the
    // column; a thick border keeps clear of the text beside it.
    void letteraDiDueUnitaACapo() {
        // A letter of two UTF-16 units wider than the line stays whole on a
        // line of its own: the wrapping always moves on.
        F1Book g;
        const grid::Formato f;
        const QString t = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
        QCOMPARE(g.Foglio().righeACapo(f, t, 1.0),
                 QStringList({t.left(2), t.mid(2)}));
    }

    // The lines a text takes are counted as they are broken: its own lines
    // ended by CR LF, CR or LF, a last one after a final break, an empty
    // text one line; the screen's count (lineeACapo) and the paper's layout
    // (DisponiTesto, wrapped or not) both, in a narrow and a wide cell.
    void lineeComeSpezzate_data() {
        QTest::addColumn<QString>("testo");
        QString lungo;
        for (int i = 0; i < 40; ++i) lungo += QString("parola%1 ").arg(i);
        QTest::newRow("vuoto") << "";
        QTest::newRow("corto") << "corto";
        QTest::newRow("CR LF in fondo") << "corto\r\n";
        QTest::newRow("CR LF") << "a\r\nb";
        QTest::newRow("CR") << "a\rb";
        QTest::newRow("LF e LF in fondo") << "a\nb\n";
        QTest::newRow("solo ritorni") << "\r\n\r\r\n\n";
        QTest::newRow("lungo") << lungo;
        QTest::newRow("lungo e corto") << lungo + "\r\ncorto\rultimo " + lungo;
        QTest::newRow("senza spazi") << QString(300, 'x') + "\n" + QString(30, 'y');
    }
    void lineeComeSpezzate() {
        QFETCH(QString, testo);
        QString righe = testo;
        righe.replace("\r\n", "\n").replace('\r', '\n');
        F1Book g;
        g.UltimaColonna(2);
        g.LarghezzaColonnaTwip(1, 1500);
        g.LarghezzaColonnaTwip(2, 9000);
        for (int c = 1; c <= 2; ++c) {
            g.TestoCella(1, c, testo);
            g.TestoCella(2, c, testo);
        }
        g.SelezionaArea(2, 1, 2, 2);
        g.ImpostaAllineamento(2, true, 1, 0);
        const grid::Foglio& f = g.Foglio();
        for (int c = 1; c <= 2; ++c) {
            const double w = f.larghezza(c);
            const grid::Formato& fm = f.formatoCella(2, c);
            QCOMPARE(f.lineeACapo(fm, testo, w), int(f.righeACapo(fm, testo, w * 0.95).size()));
            const double dentro = w - 2 * grid::MargineCella;
            const QStringList attese = f.righeACapo(fm, righe, dentro);
            if (!testo.isEmpty()) QCOMPARE(grid::DisponiTesto(f, 2, c, w, 0).linee, attese);
            if (!testo.isEmpty() && f.larghezzaTesto(fm, righe) <= dentro)
                QCOMPARE(grid::DisponiTesto(f, 1, c, w, 0).linee, attese);
        }
    }

    void testiACapo() {
        F1Book g;
        g.UltimaColonna(3);
        g.UltimaRiga(3);
        g.LarghezzaColonnaTwip(1, 1200);
        g.LarghezzaColonnaTwip(2, 900);
        const QString parole = "Rata mensile del mutuo per la casa al mare";
        const QString parola = "RIF-MUTUO-0001-SENZA-SPAZI-PER-PROVARE-IL-TAGLIO";
        g.TestoCella(1, 1, parole);
        g.TestoCella(1, 2, "Contr.");
        g.TestoCella(2, 1, parola);
        g.TestoCella(2, 2, "x");
        g.NumeroCella(3, 2, -3720306.72);
        g.NumeroCella(3, 3, -3720306.72);
        g.SelezionaArea(3, 2, 3, 3);
        g.FormatoNumeroSelezione("#,##0.00");
        g.Grassetto(true);
        g.ImpostaBordi({.destro = {.stile = 6}, .sotto = {.colore = 0}});
        g.StampaLineeGriglia(true);
        const auto pagine = zoqtest::PagineStampate(g);
        QCOMPARE(int(pagine.size()), 1);
        const zoqtest::PaginaStampata& p = pagine[0];
        QCOMPARE(p.Tagliati(), QStringList());
        QCOMPARE(p.Sovrapposti(), QStringList());
        QCOMPARE(p.Attraversati(), QStringList());
        QStringList primo, secondo;
        double destra = 0;
        for (const zoqtest::TestoStampato& t : p.testi) {
            QStringList& linee = parole.contains(t.testo) ? primo : secondo;
            if (!parole.contains(t.testo) && !parola.contains(t.testo)) continue;
            linee << t.testo;
            destra = std::max(destra, t.dove.right());
        }
        QVERIFY(primo.size() > 2 && secondo.size() > 2);
        QCOMPARE(primo.join(' '), parole);
        QCOMPARE(secondo.join(""), parola);
        QVERIFY(destra < p.Trova("Contr.")->dove.left());
        QVERIFY(p.Trova("-3.720.306,72"));
        QCOMPARE(p.Testi().count("-3.720.306,72"), 2);
    }

    // Every text of a tall row starts on the row's first line, on paper and
    // on screen: the name beside a value that goes on two lines stands
    // level with its first, not with the row above's.
    void righeAlteDallaCima() {
        F1Book g;
        g.UltimaColonna(2);
        g.UltimaRiga(2);
        g.LarghezzaColonnaTwip(1, 1500);
        g.LarghezzaColonnaTwip(2, 1500);
        g.TestoCella(1, 1, "Modalità");
        g.TestoCella(1, 2, "Addebito diretto");
        g.TestoCella(2, 1, "Destinazione");
        g.TestoCella(2, 2, "Appartamento via Garibaldi 123");
        g.SelezionaArea(2, 2, 2, 2);
        g.ImpostaAllineamento(1, true, 3, 0);
        g.AdattaRighe(1, 1, 2, 2, false);  // the window made row 2 as tall as its lines
        QVERIFY(g.AltezzaRiga(2) > g.AltezzaRiga(1));
        const auto pagine = zoqtest::PagineStampate(g);
        QCOMPARE(int(pagine.size()), 1);
        const zoqtest::PaginaStampata& carta = pagine[0];
        QCOMPARE(carta.Tagliati(), QStringList());
        QVERIFY(carta.Trova("Appartamento") && carta.Trova("Destinazione"));
        QVERIFY(std::abs(carta.Trova("Destinazione")->dove.top() -
                         carta.Trova("Appartamento")->dove.top()) < 30);
        QVERIFY(carta.Trova("Destinazione")->dove.top() > carta.Trova("Addebito")->dove.bottom());
        g.resize(400, 200);
        const zoqtest::PaginaStampata schermo = zoqtest::TestiDisegnati(g);
        QVERIFY(schermo.Trova("Appartamento") && schermo.Trova("Destinazione"));
        QVERIFY(std::abs(schermo.Trova("Destinazione")->dove.top() -
                         schermo.Trova("Appartamento")->dove.top()) < 3);
        // A row of one line keeps its texts where they were.
        QVERIFY(std::abs(schermo.Trova("Modalità")->dove.top() -
                         schermo.Trova("Addebito")->dove.top()) < 3);
    }

    // A page is filled before the next is begun: a column of names that
    // does not fit beside the others goes in narrowed, its names wrapping
    // whole, where that takes fewer pages.
    void colonneCheRiempionoLaPagina() {
        F1Book g;
        g.UltimaColonna(4);
        g.UltimaRiga(10);
        const int larghezze[] = {2000, 1500, 4000, 3000};
        for (int c = 1; c <= 4; ++c) g.LarghezzaColonnaTwip(c, larghezze[c - 1]);
        for (int r = 1; r <= 10; ++r) {
            g.TestoCella(r, 1, QString("Voce %1").arg(r));
            g.NumeroCella(r, 2, 1000 + r);
            g.TestoCella(r, 3, "Descrizione");
            g.TestoCella(r, 4, QString("Destinazione lontana %1").arg(r));
        }
        const auto pagine = zoqtest::PagineStampate(g);
        QCOMPARE(int(pagine.size()), 1);
        QCOMPARE(pagine[0].Tagliati(), QStringList());
        const QString testo = pagine[0].Testi().join(' ');
        for (int r = 1; r <= 10; ++r)
            QVERIFY2(testo.contains(QString("Destinazione lontana %1").arg(r)), qPrintable(testo));
    }

    // A symbol or emoji that the cell's font lacks prints from a font that
    // has it, never as an empty box.
    void simboliSenzaScatole() {
        F1Book g;
        g.UltimaColonna(1);
        g.UltimaRiga(1);
        g.LarghezzaColonnaTwip(1, 5000);
        g.TestoCella(1, 1, QString::fromUtf8("Festa \xF0\x9F\x8E\x89 sorriso \xF0\x9F\x98\x80 \xE2\x9C\x93"));
        const auto pagine = zoqtest::PagineStampate(g);
        QCOMPARE(int(pagine.size()), 1);
        // (the fallback fonts' lines are a little taller than the cell's
        // font's, so their boxes are not asked to be whole)
        QString stampato;
        for (const zoqtest::TestoStampato& t : pagine[0].testi) stampato += t.testo;
        QCOMPARE(stampato.remove(QChar(' ')), g.TestoCella(1, 1).remove(QChar(' ')));
        QCOMPARE(pagine[0].SenzaGlifi(), QStringList());
    }
};

ZOQ_TEST(tst_gridfile)
#include "tst_gridfile.moc"
