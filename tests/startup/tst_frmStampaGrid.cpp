// The grid print dialog on an archive copy: print types, default and saved
// page layouts, the settings applied to the grid, pages printed to PDF, no
// printer, the white background.
#include "tests/support/registro.h"

#include <QTest>

#include "platform/grid/F1Book.h"
#include "platform/win/StampaDocumento.h"
#include "startup/DatiArchivio.h"
#include "startup/frmStampaGrid.h"
#include "startup/modGenerale.h"
#include "startup/modUtilKTV.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/infopdf.h"
#include "tests/support/paginestampate.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>
#include <functional>

namespace {

// Runs azione on the dialog while Mostra holds it open, then closes it.
void conDialogo(F1Book* g, const QString& tipo, bool bianco,
                const std::function<void(frmStampaGrid&)>& azione, const QString& nome = {}) {
    QTimer::singleShot(0, [azione] {
        if (!frmStampaGrid::Caricata()) return;
        frmStampaGrid& f = frmStampaGrid::Istanza();
        azione(f);
        f.cmdEsci_Click();
    });
    frmStampaGrid::Istanza().Mostra(g, tipo, bianco, {}, nome);
    QTest::qWait(1);
}

int righeCfg(const QString& prefisso) {
    auto rs = DatiArchivio().DbArchivio->OpenRecordset(
        "select count(*) from CFG where dsc like ?", jet::dbOpenSnapshot, {prefisso + "%"});
    return rs->Fields(0).Value().toInt();
}

}  // namespace

class tst_frmStampaGrid : public QObject {
    Q_OBJECT
    zoqtest::Copione* c = nullptr;
    QPrinter* pdf = nullptr;
    F1Book* g = nullptr;

private slots:
    void init() {
        DatiArchivio().DbArchivio = zoqtest::ApriCopiaMaster();
        ApriTabelleArchivio();
        c = new zoqtest::Copione;
        pdf = new QPrinter(QPrinter::HighResolution);
        pdf->setOutputFormat(QPrinter::PdfFormat);
        pdf->setOutputFileName(zoqtest::NuovoPercorso(".pdf"));
        c->Stampante = pdf;
        c->Ora = QDateTime(QDate(2024, 3, 5), QTime(9, 7));
        g = new F1Book;
        g->UltimaColonna(2);
        g->UltimaRiga(200);
        for (int r = 1; r <= 200; ++r) g->TestoCella(r, 1, QString("riga %1").arg(r));
    }
    void cleanup() {
        delete g;
        delete c;
        delete pdf;
        DatiArchivio().DbArchivio.reset();
    }

    void tipoSconosciuto() {
        c->Rispondi("MsgBox", win::Pulsante::OK);
        frmStampaGrid::Istanza().Mostra(g, "Rubrica4", true);
        QCOMPARE(c->Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Rubrica4: tipo stampa sconosciuto!"));
        QCOMPARE(c->Ultima("MsgBox").Argomenti["icona"].toInt(), int(win::Icona::Nessuna));
        QCOMPARE(righeCfg("GRIDPRINT_"), 0);
    }

    void titoli() {
        for (const char* k : {"riepiloghi", "RIEPILOGHI"})
            conDialogo(g, k, true, [](frmStampaGrid& f) {
                QCOMPARE(f.windowTitle(), QString("Impostazioni di pagina per stampa riepiloghi"));
            });
        conDialogo(g, "Gruppi", true, [](frmStampaGrid& f) {
            QCOMPARE(f.windowTitle(), QString("Impostazioni di pagina per stampa elenco movimenti"));
            f.cmdSalva_Click();
        });
        QCOMPARE(righeCfg("GRIDPRINT_GR_"), 18);
        QCOMPARE(righeCfg("GRIDPRINT_SE_"), 0);
    }

    void predefiniti() {
        conDialogo(g, "Mese", true, [](frmStampaGrid& f) {
            for (QLineEdit* t : {f.txtSuperiore, f.txtInferiore, f.txtSinistro, f.txtDestro})
                QCOMPARE(t->text(), QString("2,5"));
            QCOMPARE(f.txtMargineIntestazione->text(), QString("1"));
            QCOMPARE(f.txtMarginePie->text(), QString("1"));
            QCOMPARE(f.txtIntestazione->text(), QString("&LVobra Fintello&R&D &T"));
            QCOMPARE(f.txtPie->text(), QString("&C Pagina &P/&N"));
            QVERIFY(f.optPropImposta->isChecked());
            QCOMPARE(f.txtScala->text(), QString("100"));
            QCOMPARE(f.txtNrPagLar->text(), QString("1"));
            QCOMPARE(f.txtNrPagAlt->text(), QString("1"));
            QVERIFY(f.chkCentraVert->isChecked() && f.chkCentraOrizz->isChecked());
            QVERIFY(f.chkBiancoNero->isChecked() && !f.chkLineeGriglia->isChecked());
            QVERIFY(!f.chkNumeriLettere->isChecked());
            QVERIFY(f.optVert->isChecked());
            QVERIFY(!f.txtNrPagLar->isEnabled() && f.txtScala->isEnabled());
        });
    }

    // A page is filled before the next is begun: at the first settings
    // ("Centra verticale" ticked) every page of a print of several pages
    // tall starts at the top margin, the last one too; a print of one page
    // is centred.
    void pagineDallAlto() {
        std::vector<zoqtest::PaginaStampata> pagine;
        conDialogo(g, "Mese", true, [&](frmStampaGrid& f) {
            QVERIFY(f.chkCentraVert->isChecked());
            f.PreparaStampa();
            pagine = zoqtest::PagineStampate(*g);
        });
        QVERIFY(pagine.size() > 2);
        const double margine = 2.5 / 2.54 * 1440;
        for (const zoqtest::PaginaStampata& p : pagine) {
            const zoqtest::TestoStampato* primo = p.Trova("riga ");
            QVERIFY(primo);
            QVERIFY2(primo->dove.top() - margine < 300, qPrintable(primo->testo));
        }
        g->UltimaRiga(5);
        conDialogo(g, "Mese", true, [&](frmStampaGrid& f) {
            f.PreparaStampa();
            pagine = zoqtest::PagineStampate(*g);
        });
        QCOMPARE(int(pagine.size()), 1);
        QVERIFY(pagine[0].Trova("riga 1")->dove.top() > margine + 3000);
    }

    // A table wider than the page upright that fits it turned is offered
    // turned where no orientation is saved for its print, and so is one
    // that upright leaves a column alone on its last page's width and turned
    // does not; a saved orientation holds, and a table that fits upright
    // stays upright.
    void offertaGirata() {
        const auto tabella = [](F1Book& t, int colonne, int larghezza) {
            t.UltimaColonna(colonne);
            t.UltimaRiga(5);
            for (int c = 1; c <= colonne; ++c) {
                t.LarghezzaColonnaTwip(c, larghezza);
                for (int r = 1; r <= 5; ++r) t.NumeroCella(r, c, r * 1000 + c);
            }
        };
        F1Book largo;
        tabella(largo, 3, 4000);
        conDialogo(&largo, "Riepiloghi", true, [](frmStampaGrid& f) {
            QVERIFY(f.optOrizz->isChecked());
            f.optVert->setChecked(true);
            f.cmdSalva_Click();
        });
        conDialogo(&largo, "Riepiloghi", true,
                   [](frmStampaGrid& f) { QVERIFY(f.optVert->isChecked()); });
        conDialogo(g, "Saldi", true, [](frmStampaGrid& f) { QVERIFY(f.optVert->isChecked()); });

        // Nine columns of figures: upright four, four and one alone; turned
        // seven and two.
        F1Book nove;
        tabella(nove, 9, 2000);
        std::vector<zoqtest::PaginaStampata> dritte, girate;
        conDialogo(&nove, "Disponibile", true, [&](frmStampaGrid& f) {
            QVERIFY(f.optOrizz->isChecked());
            f.PreparaStampa();
            girate = zoqtest::PagineStampate(nove);
            f.optVert->setChecked(true);
            f.PreparaStampa();
            dritte = zoqtest::PagineStampate(nove);
        });
        QCOMPARE(int(dritte.size()), 3);
        QCOMPARE(int(girate.size()), 2);
        QVERIFY(girate[1].Trova("5009") && girate[1].Trova("5008"));
    }

    void salva() {
        conDialogo(g, "MESE", true, [](frmStampaGrid& f) {
            f.optPropAdatta->setChecked(true);
            f.txtIntestazione->clear();
            f.cmdSalva_Click();
        });
        QCOMPARE(righeCfg("GRIDPRINT_ME_"), 18);
        QCOMPARE(righeCfg("GRIDPRINT_RI_"), 0);
        double v = 0;
        QString s;
        QVERIFY(ConfReadNum("GRIDPRINT_ME_COMPR", v));
        QCOMPARE(v, -1.0);
        QVERIFY(ConfReadNum("GRIDPRINT_ME_ORIVERT", v));
        QCOMPARE(v, -1.0);
        QVERIFY(ConfReadNum("GRIDPRINT_ME_CENTVER", v));
        QCOMPARE(v, 1.0);
        QVERIFY(ConfReadStr("GRIDPRINT_ME_CENTVER", s));
        QCOMPARE(s, QString());
        QVERIFY(ConfReadStr("GRIDPRINT_ME_MARSUP", s));
        QCOMPARE(s, QString("2,5"));
        QVERIFY(ConfReadNum("GRIDPRINT_ME_MARSUP", v));
        QCOMPARE(v, 0.0);
        conDialogo(g, "MESE", true, [](frmStampaGrid& f) {
            QCOMPARE(f.txtIntestazione->text(), QString());
            QVERIFY(f.optPropAdatta->isChecked());
        });
    }

    void applicati() {
        conDialogo(g, "MESE", true, [this](frmStampaGrid& f) {
            f.txtSuperiore->setText("2,5");
            f.txtInferiore->setText("3");
            f.txtSinistro->setText("abc");
            f.txtDestro->setText("-1");
            g->MargineSinistro(0.33);
            f.txtScala->setText("5");
            f.txtNrPagAlt->setText("7");  // inactive: ignored
            f.PreparaStampa();
            QVERIFY(std::abs(g->MargineSuperiore() - 0.98425) < 1e-5);
            QVERIFY(std::abs(g->MargineInferiore() - 1.18110) < 1e-5);
            QCOMPARE(g->MargineSinistro(), 0.33);
            QVERIFY(g->MargineDestro() < 0);
            QCOMPARE(g->ImpostazioniStampa().scala, 10);
            QVERIFY(!g->ImpostazioniStampa().adatta);
            f.txtScala->setText("900");
            f.PreparaStampa();
            QCOMPARE(g->ImpostazioniStampa().scala, 400);
            f.txtScala->clear();
            f.PreparaStampa();
            QCOMPARE(g->ImpostazioniStampa().scala, 100);
            f.optPropAdatta->setChecked(true);
            f.txtScala->setText("5");
            f.txtNrPagAlt->setText("0");
            f.txtNrPagLar->clear();
            f.PreparaStampa();
            QVERIFY(g->ImpostazioniStampa().adatta);
            QCOMPARE(g->ImpostazioniStampa().pagineAltezza, 1);
            QCOMPARE(g->ImpostazioniStampa().pagineLarghezza, 1);
            QCOMPARE(g->ImpostazioniStampa().scala, 100);
            QCOMPARE(g->NomeDocumento(), QString("Registro"));
        });
    }

    // The sheet's row numbers and column letters print only when the box
    // asks for them, as the grid shows them; the window's own column titles
    // print as the grid shows them, over every page.
    void numeriELettere() {
        const auto pagina = [this](frmStampaGrid& f, bool numeri) {
            f.chkNumeriLettere->setChecked(numeri);
            f.PreparaStampa();
            return zoqtest::PagineStampate(*g);
        };
        conDialogo(g, "SCHEDE", true, [&](frmStampaGrid& f) {
            auto pagine = pagina(f, false);
            QVERIFY(pagine.size() > 1);
            for (const char* t : {"A", "B", "1", "2"}) QVERIFY2(!pagine[0].Testi().contains(t), t);
            QCOMPARE(pagine[0].Testi().value(0), QString("riga 1"));
            // Nor an empty heading bar in their place.
            const QImage immagine = zoqtest::ImmaginePagina(*g, 0, 50);
            for (int y = 0; y < immagine.height(); ++y)
                for (int x = 0, grigi = 0; x < immagine.width(); ++x) {
                    grigi = immagine.pixel(x, y) == qRgb(220, 220, 220) ? grigi + 1 : 0;
                    QVERIFY(grigi < 20);
                }
            pagine = pagina(f, true);
            for (const char* t : {"A", "B", "1", "2"}) QVERIFY2(pagine[0].Testi().contains(t), t);

            g->TitoloColonna(1, "Descrizione");
            g->AdattaColonne(-1, 1, -1, 1, true);
            g->MostraIntestazioniRighe(false);  // as the window shows it
            pagine = pagina(f, false);
            for (const auto& p : pagine) {
                QVERIFY(p.Testi().contains("Descrizione"));
                QVERIFY(!p.Testi().contains("B") && !p.Testi().contains("1"));
            }
            pagine = pagina(f, true);
            QVERIFY(pagine[0].Testi().contains("B") && !pagine[0].Testi().contains("1"));
            g->MostraIntestazioniColonne(false);
            QVERIFY(!pagina(f, true)[0].Testi().contains("Descrizione"));
            f.cmdSalva_Click();
        });
        double v = 0;
        QVERIFY(ConfReadNum("GRIDPRINT_SL_TITOLI", v));
        QCOMPARE(v, 1.0);
        conDialogo(g, "SCHEDE", true,
                   [](frmStampaGrid& f) { QVERIFY(f.chkNumeriLettere->isChecked()); });
    }

    // "Adatta a" with its pages-tall box left empty fits the width asked and
    // prints as many pages tall as the rows need; a number there is the
    // most pages tall.
    void adattaInLarghezza() {
        g->LarghezzaColonnaTwip(2, 12000);  // wider than the page
        g->TestoCella(1, 2, "in fondo");
        conDialogo(g, "MESE", true, [this](frmStampaGrid& f) {
            f.optPropAdatta->setChecked(true);
            f.txtNrPagLar->setText("1");
            f.txtNrPagAlt->clear();
            f.PreparaStampa();
            auto pagine = zoqtest::PagineStampate(*g);
            QCOMPARE(g->ImpostazioniStampa().pagineAltezza, 0);
            QVERIFY(pagine.size() > 1);
            for (const auto& p : pagine) QCOMPARE(p.Tagliati(), QStringList());
            QVERIFY(pagine[0].Trova("in fondo"));  // one page wide
            QVERIFY(pagine.back().Trova("riga 200"));
            f.txtNrPagAlt->setText("1");
            f.PreparaStampa();
            QCOMPARE(int(zoqtest::PagineStampate(*g).size()), 1);
        });
    }

    // "Stampante ..." opens the choice of the printer as what it is.
    void sceltaDellaStampante() {
        c->Rispondi("ImpostaStampante", true);
        conDialogo(g, "MESE", true, [](frmStampaGrid& f) { f.cmdStampante->click(); });
        QCOMPARE(c->Ultima("ImpostaStampante").Argomenti["titolo"].toString(),
                 QString("Selezione stampante"));
    }

    // The margins and the scale take digits (a point typed as the comma);
    // Alt with a letter types nothing there.
    void tastiDeiNumeri() {
        conDialogo(g, "MESE", true, [](frmStampaGrid& f) {
            f.txtSuperiore->setText("2");
            f.txtSuperiore->setFocus();
            f.txtSuperiore->end(false);
            QTest::keyClicks(f.txtSuperiore, ".5x");
            QTest::keyClick(f.txtSuperiore, Qt::Key_O, Qt::AltModifier);
            QCOMPARE(f.txtSuperiore->text(), QString("2,5"));
            f.txtScala->setText("10");
            f.txtScala->end(false);
            QTest::keyClicks(f.txtScala, ",0");
            QTest::keyClick(f.txtScala, Qt::Key_O, Qt::AltModifier);
            QCOMPARE(f.txtScala->text(), QString("100"));
        });
    }

    void sfondoBianco() {
        g->ColoreSfondoFoglio(0xC0FFFF);
        conDialogo(g, "MESE", true, [this](frmStampaGrid& f) {
            f.cmdAnteprima_Click();
            QCOMPARE(c->Conta("AnteprimaStampa"), 1);
            f.cmdStampa_Click();
        });
        QCOMPARE(g->ColoreSfondoFoglio(), 0xC0FFFFL);
        c->Stampante = nullptr;  // the print fails
        int errori = 0;
        ImpostaSegnalatoreErrori([&](long, const QString&, const QString& p) {
            errori += p == "frmStampaGrid!Stampa";
        });
        c->Stampante = pdf;
        conDialogo(g, "SELEZIONI", false, [this](frmStampaGrid& f) {
            c->Stampante = nullptr;
            f.cmdStampa_Click();
        });
        ImpostaSegnalatoreErrori({});
        QCOMPARE(errori, 1);
        QCOMPARE(g->ColoreSfondoFoglio(), 0xC0FFFFL);
    }

    // No printer on the system: the PDF printer previews, and each print asks
    // for its file; a cancelled choice prints nothing, a file that cannot be
    // written is an error of the print.
    void senzaStampanteSuFilePdf() {
        QPrinter senza(QPrinter::HighResolution);
        win::RendiStampantePdf(senza);
        c->Stampante = &senza;
        const QString file = zoqtest::NuovoPercorso(".pdf");
        c->Rispondi("SalvaFile", file);
        c->Rispondi("SalvaFile", QString());
        c->Rispondi("SalvaFile", zoqtest::CartellaProva() + "manca/stampa.pdf");
        const QString dopo = zoqtest::NuovoPercorso(".pdf");
        c->Rispondi("SalvaFile", dopo);
        QStringList errori;
        ImpostaSegnalatoreErrori([&](long, const QString&, const QString& p) { errori << p; });
        conDialogo(g, "MESE", true, [this](frmStampaGrid& f) {
            QCOMPARE(f.lblPrinter->text(), QString("File PDF (nessuna stampante installata)"));
            f.cmdAnteprima_Click();
            f.cmdStampa_Click();
            QVERIFY(win::StampantePdf(*c->Stampante));  // the next print asks again
            f.cmdStampa_Click();
            f.cmdStampa_Click();
            f.cmdStampa_Click();  // a failed print leaves the printer usable
        });
        ImpostaSegnalatoreErrori({});
        QCOMPARE(c->Conta("AnteprimaStampa"), 1);
        QCOMPARE(c->Conta("SalvaFile"), 4);
        const auto dialogo = c->Chiamate("SalvaFile").first().Argomenti;
        QCOMPARE(dialogo["nome"].toString(), QString("Registro.pdf"));
        QCOMPARE(dialogo["filtri"].toString(), QString("File PDF|*.pdf"));
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF"));
        QVERIFY(QFileInfo(dopo).size() > 0);
        QCOMPARE(errori, QStringList{"frmStampaGrid!Stampa"});
        QVERIFY(win::StampantePdf(senza));
    }

    // A print is named by what it prints, the caller's name or the print
    // type's own: its PDF's title (a printer's job) and the file a print
    // without a printer proposes, which takes no slash for a folder.
    void nomeDellaStampa_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("file");
        QTest::newRow("del chiamante") << "Mese" << "Registro marzo 2025" << "Registro marzo 2025"
                                       << "Registro marzo 2025.pdf";
        QTest::newRow("del tipo") << "Rubrica1" << "" << "Rubrica" << "Rubrica.pdf";
        QTest::newRow("solo spazi") << "RUBRICA3" << " \t " << "Minirubrica telefonica"
                                    << "Minirubrica telefonica.pdf";
        QTest::newRow("con barre") << "Schede" << "Scheda  casa/auto\n" << "Scheda casa/auto"
                                   << "Scheda casa-auto.pdf";
    }
    void nomeDellaStampa() {
        QFETCH(QString, tipo);
        QFETCH(QString, nome);
        QFETCH(QString, titolo);
        QFETCH(QString, file);
        conDialogo(g, tipo, true, [](frmStampaGrid& f) { f.cmdStampa_Click(); }, nome);
        QCOMPARE(zoqtest::LeggiInfoPdf(pdf->outputFileName()).titolo, titolo);
        QPrinter senza(QPrinter::HighResolution);
        win::RendiStampantePdf(senza);
        c->Stampante = &senza;
        c->Rispondi("SalvaFile", QString());
        conDialogo(g, tipo, true, [](frmStampaGrid& f) { f.cmdStampa_Click(); }, nome);
        QCOMPARE(c->Ultima("SalvaFile").Argomenti["nome"].toString(), file);
    }

    // After a preview, a print and a failed print the grid's selection and
    // active cell are the caller's, and its handlers heard of no change.
    void selezioneDelChiamante() {
        g->SelezionaArea(7, 2, 9, 2);
        int cambi = 0;
        QObject::connect(g, &F1Book::SelChange, [&cambi] { ++cambi; });
        const bool mostra = g->MostraSelezione();
        int errori = 0;
        ImpostaSegnalatoreErrori([&](long, const QString&, const QString&) { ++errori; });
        conDialogo(g, "GIROCONTI", true, [this](frmStampaGrid& f) {
            f.cmdAnteprima_Click();
            f.cmdStampa_Click();
            c->Stampante = nullptr;
            f.cmdStampa_Click();
            c->Stampante = pdf;
        });
        ImpostaSegnalatoreErrori({});
        QCOMPARE(errori, 1);
        int r1, c1, r2, c2;
        g->LeggiSelezione(0, r1, c1, r2, c2);
        QCOMPARE(QList<int>({r1, c1, r2, c2}), QList<int>({7, 2, 9, 2}));
        QCOMPARE(g->RigaAttiva(), 7);
        QCOMPARE(g->ColonnaAttiva(), 2);
        QCOMPARE(cambi, 0);
        QCOMPARE(g->MostraSelezione(), mostra);
        QVERIFY(g->Ridisegno());
    }

    void nessunaStampante() {
        c->Stampante = nullptr;
        c->Rispondi("MsgBox", win::Pulsante::OK);
        frmStampaGrid::Istanza().Mostra(g, "MESE", true);
        QCOMPARE(c->Ultima("MsgBox").Argomenti["testo"].toString(),
                 c->MotivoNessunaStampante + "\r\n" +
                     "E' probabile che non sia stata installata alcuna stampante nel sistema!");
    }
};


ZOQ_TEST(tst_frmStampaGrid)
#include "tst_frmStampaGrid.moc"
