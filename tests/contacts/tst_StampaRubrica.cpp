// The address book's print dialog: one fixture per layout, the cells read
// from its grid after the print service was shown (and closed at once), the
// name range and payee filters, and the print types.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "contacts/frmStrRubricaStampa.h"
#include "platform/grid/F1Book.h"
#include "startup/frmStampaGrid.h"
#include "tests/contacts/Rubrica.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/modali.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using zoqtest::Rubrica;

namespace {

const QVariantMap kCompleta = {{"Ind", "-5"},       {"Nazione", "Italia"},  {"cap", "20100"},
                               {"Cit", "Milano"},   {"Prv", "MI"},          {"tel1", "0212"},
                               {"dsc1", "casa"},    {"tel2", "0234"},       {"tel3", "333"},
                               {"dsc3", "cell"},    {"Fax", "0299"},        {"piva", "01234567897"},
                               {"email", "a@b.it"}, {"web", "w.it"},        {"Rif", "00123"},
                               {"Lib", "libero"},   {"nte", "due\r\nrighe"}};

// A book of 40 entries of every kind: only a name, every field, long and
// accented names, notes of one line, of two and long ones; a few pages in
// each layout.
void VociVarie(Rubrica& r) {
    const QString cognomi[] = {"Rossi", "Èrba", "Bianchi", "d'Amico", "Verdi", "Zanetti"};
    for (int i = 0; i < 40; ++i) {
        QString nome = cognomi[i % 6] + QString(" %1").arg(i, 2, 10, QChar('0'));
        if (i % 11 == 3) nome += " amministrazione condominiale del complesso residenziale Tigli";
        if (i % 13 == 7) nome = "Senzaspazi" + QString(70, 'x') + QString::number(i);
        QVariantMap campi;
        if (i % 7 == 0) {
            r.Voce(nome);
            continue;
        }
        campi["Ind"] = QString("Via dei Mille %1").arg(i * 3);
        campi["cap"] = QString("%1").arg(i * 1013 % 100000, 5, 10, QChar('0'));
        campi["Cit"] = i % 2 ? "Milano" : "Reggio nell'Emilia";
        campi["Prv"] = i % 2 ? "MI" : "RE";
        campi["Nazione"] = "Italia";
        campi["tel1"] = QString("02%1").arg(i * 7919);
        if (i % 3) campi["dsc1"] = "ufficio";
        if (i % 2) campi["tel2"] = QString("333%1").arg(i * 104729);
        if (i % 4 == 1) campi["dsc2"] = "cellulare di servizio";
        if (i % 5 == 2) campi["tel3"] = "0000";
        if (i % 3 == 2) campi["Fax"] = QString("06%1").arg(i);
        if (i % 4 == 3) campi["piva"] = "01234567897";
        if (i % 2 == 0) campi["email"] = QString("voce%1@esempio.it").arg(i);
        if (i % 5 == 4) campi["web"] = "www.esempio.it";
        if (i % 3 == 1) campi["Rif"] = QString("00%1").arg(i);
        if (i % 6 == 5) campi["Lib"] = "libero";
        if (i % 4 == 2) campi["nte"] = "due\r\nrighe";
        if (i % 5 == 1) {
            QString note;
            for (int k = 0; k < 30 + i; ++k) note += QString("parola%1 ").arg(k);
            campi["nte"] = note;
        }
        r.Voce(nome, campi);
    }
}

// The sheet and its pages as text: each row's height, each cell's text and
// format, then each page's texts and lines with their places in twips.
QString Descrizione(const F1Book& g, const std::vector<zoqtest::PaginaStampata>& pagine) {
    QString s;
    const auto bordo = [](const grid::Bordo& b) {
        return QString("%1/%2").arg(b.stile).arg(b.colore);
    };
    for (int r = 1; r <= g.UltimaRiga(); ++r) {
        s += QString("riga %1 h%2").arg(r).arg(g.AltezzaRiga(r));
        for (int c = 1; c <= g.UltimaColonna(); ++c) {
            const grid::Formato& f = g.Foglio().formatoCella(r, c);
            const grid::Cella* x = g.Foglio().cella(r, c);
            s += QString(" | t%1 %2 %3%4 c%5 o%6 v%7 a%8 %9 %10 %11 %12 \"%13\"")
                     .arg(x ? int(x->tipo) : 0)
                     .arg(f.carattere + QString::number(f.dimensione))
                     .arg(f.grassetto ? "G" : "", f.corsivo ? "C" : "")
                     .arg(f.colore)
                     .arg(f.orizzontale)
                     .arg(f.verticale)
                     .arg(int(f.aCapo))
                     .arg(bordo(f.sopra), bordo(f.sotto), bordo(f.sinistro), bordo(f.destro))
                     .arg(QString(g.TestoCella(r, c)).replace("\r", "\\r").replace("\n", "\\n"));
        }
        s += '\n';
    }
    for (int c = 1; c <= g.UltimaColonna(); ++c)
        s += QString("colonna %1 w%2\n").arg(c).arg(g.LarghezzaColonnaTwip(c));
    for (size_t i = 0; i < pagine.size(); ++i) {
        s += QString("pagina %1\n").arg(i + 1);
        for (const zoqtest::TestoStampato& t : pagine[i].testi)
            s += QString("  %1 %2 %3 %4 \"%5\"\n")
                     .arg(qRound(t.dove.left()))
                     .arg(qRound(t.dove.top()))
                     .arg(qRound(t.dove.width()))
                     .arg(int(t.intero))
                     .arg(t.testo);
        for (const QLineF& l : pagine[i].linee)
            s += QString("  linea %1 %2 %3 %4\n")
                     .arg(qRound(l.x1()))
                     .arg(qRound(l.y1()))
                     .arg(qRound(l.x2()))
                     .arg(qRound(l.y2()));
    }
    return s;
}

}  // namespace

class tst_StampaRubrica : public QObject {
    Q_OBJECT

    std::unique_ptr<Rubrica> r;
    std::unique_ptr<zoqtest::Copione> c;
    std::unique_ptr<QPrinter> pdf;
    std::unique_ptr<frmStrRubricaStampa> d;

    // Prints with the dialog's choices; the print service's title, "" when
    // it did not open.
    QString Stampa() {
        zoqtest::Modali m;
        QString titolo;
        m.Quando("frmStampaGrid", [&titolo](QWidget* w) {
            titolo = w->windowTitle();
            static_cast<frmStampaGrid*>(w)->cmdEsci_Click();
        });
        d->cmdStampe->click();
        return titolo;
    }
    QString Cella(int riga, int colonna) { return d->grd->TestoCella(riga, colonna); }
    const grid::Formato& Formato(int riga, int colonna) {
        return d->grd->Foglio().formatoCella(riga, colonna);
    }
    QStringList Colonna(int colonna) {
        QStringList t;
        for (int i = 1; i <= d->grd->UltimaRiga(); ++i) t << Cella(i, colonna);
        return t;
    }
    // The rows with a line along their bottom edge.
    QList<int> LineeSotto() {
        QList<int> righe;
        for (int i = 1; i <= d->grd->UltimaRiga(); ++i)
            if (Formato(i, 1).sotto.stile == 1 && Formato(i, 2).sotto.stile == 1) righe << i;
        return righe;
    }
    // The dialog anew, as each opening makes it.
    void Dialogo() { d = std::make_unique<frmStrRubricaStampa>(); }
    // The dialog's choice of layout: 1 the whole book, 2 the short one, 3 the mini one.
    QRadioButton* Modello(int modello) const {
        return modello == 1 ? d->optRubComp : modello == 2 ? d->optRubRid : d->optMiniRub;
    }

private slots:
    void init() {
        r = std::make_unique<Rubrica>();
        c = std::make_unique<zoqtest::Copione>();
        pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdf->setOutputFormat(QPrinter::PdfFormat);
        pdf->setOutputFileName(zoqtest::NuovoPercorso(".pdf"));
        c->Stampante = pdf.get();
    }
    void cleanup() {
        d.reset();
        if (frmStampaGrid::Caricata()) delete &frmStampaGrid::Istanza();
        c.reset();
        r.reset();
    }

    void aspetto() {
        r->Soggetto("Paolo");
        r->Soggetto("Vecchio", false);
        Dialogo();
        QCOMPARE(d->windowTitle(), QString("Stampa rubrica"));
        QCOMPARE(d->property("HelpContextID").toInt(), 79);
        QVERIFY(d->optRubComp->isChecked() && !d->optRubRid->isChecked());
        QCOMPARE(d->cboSoggetto->count(), 2);
        QCOMPARE(d->cboSoggetto->currentText(), QString("< Tutti >"));
        QVERIFY(d->txtDa->text().isEmpty() && d->txtA->text().isEmpty());
        QVERIFY(d->grd->isHidden());
        QCOMPARE(d->grd->LarghezzaColonna(1), 18 * 256);
        QVERIFY(qAbs(d->grd->LarghezzaColonna(2) - 55 * 256) <= 1);  // kept in whole twips
        QVERIFY(!d->grd->MostraIntestazioniRighe() && !d->grd->MostraIntestazioniColonne());
        QCOMPARE(d->grd->Foglio().standard().carattere, QString("Arial"));
    }

    // An entry with only a name: the name in bold, an empty street and a
    // town row of six blanks, a line above and below.
    void completaSoloNome() {
        r->Voce("Solo");
        Dialogo();
        QCOMPARE(Stampa(), QString("Impostazioni di pagina per stampa rubrica completa"));
        QCOMPARE(d->grd->UltimaRiga(), 3);
        QCOMPARE(d->grd->UltimaColonna(), 2);
        QCOMPARE(Colonna(2), QStringList({"Solo", "", "      "}));
        QCOMPARE(Colonna(1), QStringList({"", "", ""}));
        QVERIFY(Formato(1, 2).grassetto && !Formato(2, 2).grassetto);
        QCOMPARE(Formato(1, 1).sopra.stile, short(1));
        QCOMPARE(Formato(2, 1).sopra.stile, short(0));
        QCOMPARE(LineeSotto(), QList<int>({3}));
        QVERIFY(Formato(1, 2).aCapo);
        QCOMPARE(Formato(1, 2).verticale, short(1));
        QCOMPARE(d->grd->LarghezzaColonna(1), 4608);
    }

    // Every field: labels in italics, every value as typed (digits keep
    // their zeros, nothing turns into an amount), "Tel. " alone without a
    // description.
    void completaTutto() {
        r->Voce("Pieno", kCompleta);
        Dialogo();
        QVERIFY(!Stampa().isEmpty());
        QCOMPARE(Colonna(1),
                 QStringList({"", "", "", "P.IVA/Cod.Fisc.", "Tel. casa", "Tel. ", "Tel. cell",
                              "Fax", "Email", "Sito web", "Riferimento", "Libero", "Note"}));
        QCOMPARE(Colonna(2), QStringList({"Pieno", "-5", "20100 Milano MI    Italia", "01234567897",
                                          "0212", "0234", "333", "0299", "a@b.it", "w.it", "00123",
                                          "libero", "due\r\nrighe" + QString(80, ' ')}));
        for (int i = 1; i <= 13; ++i) {
            QCOMPARE(int(d->grd->Foglio().cella(i, 2)->tipo), int(grid::Cella::Testo));
            QCOMPARE(Formato(i, 2).colore, 0L);
        }
        QVERIFY(Formato(5, 1).corsivo && !Formato(5, 2).corsivo);
        QCOMPARE(LineeSotto(), QList<int>({13}));
    }

    // Notes of 176 characters or more go over rows of at most 200 of them.
    void completaNoteLunghe() {
        QString note;
        for (int i = 0; i < 45; ++i) note += QString("parola%1 ").arg(i, 2, 10, QChar('0'));
        r->Voce("Lunga", {{"nte", note}});
        r->Voce("Media", {{"nte", QString(175, 'm')}});
        Dialogo();
        QVERIFY(!Stampa().isEmpty());
        // Lunga: name, street, town, then "Note" and the rows of the notes
        // up to the next entry's name.
        const int media = int(Colonna(2).indexOf("Media")) + 1;
        QCOMPARE(Cella(4, 1), QString("Note"));
        QVERIFY(media > 6);
        QString letta;
        for (int riga = 4; riga < media; ++riga) {
            QVERIFY(Cella(riga, 2).trimmed().size() <= 200);
            letta += Cella(riga, 2);
        }
        QCOMPARE(letta.remove(' '), QString(note).remove(' '));
        QCOMPARE(LineeSotto(), QList<int>({media - 1, media + 3}));
        // Media: 175 characters and the 80 blanks stay in one cell.
        QCOMPARE(Cella(media + 3, 2), QString(175, 'm') + QString(80, ' '));
        QCOMPARE(d->grd->UltimaRiga(), media + 3);
    }

    // Four rows per entry, never the third telephone; widths fitted.
    void ridotta() {
        r->Voce("Pieno", kCompleta);
        r->Voce("Solo");
        Dialogo();
        d->optRubRid->setChecked(true);
        QCOMPARE(Stampa(), QString("Impostazioni di pagina per stampa rubrica ridotta"));
        QCOMPARE(d->grd->UltimaRiga(), 8);
        QCOMPARE(Colonna(1), QStringList({"Pieno", "-5", "20100 Milano MI    Italia", "a@b.it",
                                          "Solo", "", "      ", ""}));
        QCOMPARE(Colonna(2),
                 QStringList({"Rif: 00123", "casa 0212", " 0234", "Fax 0299", "", "", "", ""}));
        QVERIFY(Formato(1, 1).grassetto && Formato(5, 1).grassetto);
        QCOMPARE(LineeSotto(), QList<int>({4, 8}));
        QVERIFY(!Formato(1, 1).aCapo);
        QVERIFY(d->grd->LarghezzaColonna(1) != 4608);
    }

    // One row per entry with its telephones, each number and its label on
    // a line of their own; a reference of blanks adds nothing; no lines
    // under the entries. A second print with other choices leaves nothing
    // of the first.
    void minirubricaEDopo() {
        r->Voce("Pieno", kCompleta);
        r->Voce("Senza", {{"Rif", "   "}});
        r->Voce("Rif", {{"Rif", " x "}});
        Dialogo();
        QVERIFY(!Stampa().isEmpty());
        QVERIFY(d->grd->UltimaRiga() > 3);
        d->optMiniRub->setChecked(true);
        QCOMPARE(Stampa(), QString("Impostazioni di pagina per stampa minirubrica telefonica"));
        QCOMPARE(d->grd->UltimaRiga(), 3);
        QCOMPARE(d->grd->Foglio().ultimaRigaUsata(), 3);
        QCOMPARE(Colonna(1), QStringList({"Pieno Rif.: 00123", "Rif Rif.: x", "Senza"}));
        QCOMPARE(Colonna(2), QStringList({"0212 casa\n0234\n333 cell", "", ""}));
        QCOMPARE(LineeSotto(), QList<int>());
        QCOMPARE(Formato(1, 1).sopra.stile, short(1));
        QVERIFY(!Formato(1, 1).corsivo && Formato(1, 1).grassetto);
        // The complete print after it keeps the widths it fitted.
        const int larghezza = d->grd->LarghezzaColonna(1);
        d->optRubComp->setChecked(true);
        QVERIFY(!Stampa().isEmpty());
        QCOMPARE(d->grd->LarghezzaColonna(1), larghezza);
    }

    // On paper the small address book gives each number a line with its
    // label after it, under the entry's name's line, none split between
    // two lines or two pages.
    void minirubricaStampata() {
        for (int i = 10; i < 40; ++i)
            r->Voce(QString("Voce %1").arg(i),
                    {{"tel1", QString("02123456%1").arg(i)},
                     {"dsc1", "ufficio amministrazione"},
                     {"tel2", QString("33312345%1").arg(i)},
                     {"dsc2", "cellulare"},
                     {"tel3", QString("06987654%1").arg(i)}});
        Dialogo();
        d->optMiniRub->setChecked(true);
        zoqtest::Modali m;
        const auto pagine = zoqtest::PagineDellaStampa(m, *d->grd, [&] { d->cmdStampe->click(); });
        QVERIFY(!pagine.empty());
        QStringList righe;
        for (const zoqtest::PaginaStampata& p : pagine) {
            QCOMPARE(p.Tagliati(), QStringList());
            righe << p.Testi();
        }
        for (int i = 10; i < 40; ++i) {
            const QString voce = QString::number(i);
            for (const QString& riga : {"02123456" + voce + " ufficio amministrazione",
                                        "33312345" + voce + " cellulare", "06987654" + voce})
                QVERIFY2(righe.contains(riga), qPrintable(riga + " in " + righe.join('|')));
        }
    }

    // Every layout prints a long name whole: 86 characters wrap at blanks in
    // the cell, 88 without a blank are broken at the cell's edge; the reduced
    // and the one-line layouts fit their widths within the page, and the
    // numbers print beside the name on the same page.
    void nomeLungo_data() {
        QTest::addColumn<int>("modello");
        QTest::addColumn<QString>("nome");
        const QString parole =
            "Amministrazione condominiale del complesso residenziale "
            "Parco dei Tigli di Milano Nord";
        const QString unita =
            "AmministrazioneCondominialeDelComplessoResidenzialeParcoDeiTigli"
            "PerProvareIlTaglioDelNom";
        QCOMPARE(parole.size(), 86);
        QCOMPARE(unita.size(), 88);
        for (const auto& [modello, nomeModello] :
             {std::pair{1, "completa"}, std::pair{2, "ridotta"}, std::pair{3, "minirubrica"}}) {
            QTest::newRow(QByteArray(nomeModello).append(" a parole").constData())
                << modello << parole;
            QTest::newRow(QByteArray(nomeModello).append(" senza spazi").constData())
                << modello << unita;
        }
    }
    void nomeLungo() {
        QFETCH(int, modello);
        QFETCH(QString, nome);
        r->Voce(nome, {{"tel1", "0212345678"}, {"dsc1", "ufficio"}, {"tel2", "3331234567"}});
        r->Voce("Bruno", {{"tel1", "0298765432"}});
        Dialogo();
        Modello(modello)->setChecked(true);
        zoqtest::Modali m;
        const auto pagine = zoqtest::PagineDellaStampa(m, *d->grd, [&] { d->cmdStampe->click(); });
        QCOMPARE(int(pagine.size()), 1);
        QCOMPARE(pagine[0].Tagliati(), QStringList());
        QCOMPARE(pagine[0].Sovrapposti(), QStringList());
        const QString testo = pagine[0].Testi().join("").remove(' ');
        QVERIFY2(testo.contains(QString(nome).remove(' ')), qPrintable(testo));
        QVERIFY(pagine[0].Trova("0212345678") && pagine[0].Trova("0298765432"));
        if (modello == 1) return;
        // The first number stands beside the name's first line.
        const QRectF numero = pagine[0].Trova("0212345678")->dove;
        const QRectF inizio = pagine[0].Trova("Amministrazione")->dove;
        QVERIFY(numero.left() > inizio.left());
        if (modello == 3) QVERIFY(std::abs(numero.top() - inizio.top()) < 60);
    }

    // An entry prints whole on one page: every page starts with a name.
    void vociIntere() {
        for (int i = 10; i < 60; ++i)
            r->Voce(QString("Voce %1").arg(i), {{"Ind", "Via dei Mille 12"}, {"tel1", "02"}});
        Dialogo();
        d->optRubRid->setChecked(true);
        zoqtest::Modali m;
        const auto pagine = zoqtest::PagineDellaStampa(m, *d->grd, [&] { d->cmdStampe->click(); });
        QVERIFY(pagine.size() > 1);
        for (const zoqtest::PaginaStampata& p : pagine) {
            QVERIFY(p.Testi().value(0).startsWith("Voce "));
            const QStringList testi = p.Testi();
            // The last name's street on its page.
            QVERIFY(testi.value(testi.lastIndexOf(QRegularExpression("Voce \\d+")) + 1)
                        .startsWith("Via"));
        }
    }

    // Each layout of a varied book prints as it always has: the sheet (texts,
    // formats, heights, widths) and every page's texts and lines, as
    // recorded in tests/contacts/stampe/. A difference leaves the new
    // description beside the test program and names it.
    void stampaInvariata_data() {
        QTest::addColumn<int>("modello");
        QTest::newRow("completa") << 1;
        QTest::newRow("ridotta") << 2;
        QTest::newRow("minirubrica") << 3;
    }
    void stampaInvariata() {
        QFETCH(int, modello);
        c->Ora = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
        VociVarie(*r);
        Dialogo();
        Modello(modello)->setChecked(true);
        zoqtest::Modali m;
        const auto pagine = zoqtest::PagineDellaStampa(m, *d->grd, [&] { d->cmdStampe->click(); });
        QVERIFY(pagine.size() > 1);
        const QString letta = Descrizione(*d->grd, pagine);
        QFile atteso(zoqtest::CartellaSorgenti() + "tests/contacts/stampe/" +
                     QTest::currentDataTag() + ".txt");
        if (!atteso.open(QIODevice::ReadOnly) || QString::fromUtf8(atteso.readAll()) != letta) {
            QFile nuovo(QCoreApplication::applicationDirPath() + "/stampa-rubrica-" +
                        QTest::currentDataTag() + ".txt");
            QVERIFY(nuovo.open(QIODevice::WriteOnly));
            nuovo.write(letta.toUtf8());
            QFAIL(qPrintable("stampa diversa da " + atteso.fileName() + ": " + nuovo.fileName()));
        }
    }

    // The range compares names as the list orders them, case ignored for
    // accented letters too, both bounds included; blanks count as no bound;
    // an apostrophe is only a character. Nothing matching: the message, and
    // no print window.
    void filtri_data() {
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<bool>("soloPaolo");
        QTest::addColumn<QString>("nomi");
        const QString tutti = "Àlfa Rossi,Bianchi,D'Amico,Èrba,M,Mario,zeta";
        QTest::newRow("all") << ""
                             << "" << false << tutti;
        QTest::newRow("blanks") << "  "
                                << "   " << false << tutti;
        QTest::newRow("up to M") << ""
                                 << "M" << false << "Àlfa Rossi,Bianchi,D'Amico,Èrba,M";
        QTest::newRow("from b") << "b"
                                << "c" << false << "Bianchi";
        QTest::newRow("apostrophe") << "d'amico"
                                    << "D'AMICO" << false << "D'Amico";
        QTest::newRow("to z, case ignored") << "n"
                                            << "ZETA" << false << "zeta";
        QTest::newRow("accented, case ignored") << "àlfa rossi"
                                                << "ÀLFA ROSSI" << false << "Àlfa Rossi";
        QTest::newRow("accented under its letter") << "e"
                                                   << "f" << false << "Èrba";
        QTest::newRow("payee") << ""
                               << "" << true << "Mario";
        QTest::newRow("payee and range") << "N"
                                         << "" << true << "";
        QTest::newRow("none") << "x"
                              << "y" << false << "";
    }
    void filtri() {
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(bool, soloPaolo);
        QFETCH(QString, nomi);
        const qint32 p = r->Soggetto("Paolo");
        for (const char* n : {"zeta", "Mario", "M", "D'Amico", "Bianchi", "Èrba", "Àlfa Rossi"})
            r->Voce(n, {{"SoggettoID", QString(n) == "Mario" ? p : 0}});
        Dialogo();
        d->optMiniRub->setChecked(true);
        d->txtDa->setText(da);
        d->txtA->setText(a);
        if (soloPaolo) d->cboSoggetto->setCurrentIndex(d->cboSoggetto->findText("Paolo"));
        if (nomi.isEmpty()) c->Rispondi("MsgBox", win::Pulsante::OK);
        const QString titolo = Stampa();
        if (nomi.isEmpty()) {
            QVERIFY(titolo.isEmpty());
            QCOMPARE(c->Ultima("MsgBox").Argomenti["testo"].toString(),
                     QString("Nessun nominativo trovato!"));
            QCOMPARE(c->Ultima("MsgBox").Argomenti["icona"].toInt(), int(win::Icona::Esclamazione));
            return;
        }
        QCOMPARE(Colonna(1).join(','), nomi);
        QCOMPARE(c->Conta("MsgBox"), 0);
    }
};

ZOQ_TEST(tst_StampaRubrica)
#include "tst_StampaRubrica.moc"
