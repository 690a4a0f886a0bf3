// The 2006 documents import: list entries and transactions by document type,
// due dates and their settled marks, the documents left out, the import key
// with "only not imported", unticked entries and the tabs, amounts that are
// no amounts.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "exchange/frmImportQZ06.h"
#include "startup/DatiArchivio.h"
#include "tests/exchange/Quarzeo.h"
#include "tests/support/registro.h"

// Checks the 2006 import form by writing small files of documents, due dates and payment terms,
// walking the form to its list of candidates, registering, and reading the transactions back from
// the archive. The due dates refer to a document by its id, and the terms by their name, so the
// samples must keep these in step. One test covers the full path with a repeated import, a
// data-driven one covers the document types, and the rest cover long descriptions, ticks and
// invalid amounts. The metatype declarations are needed to pass the structs and the vector of due
// dates through data columns.
Q_DECLARE_METATYPE(zoqtest::DocumentoQZ06)
Q_DECLARE_METATYPE(QVector<zoqtest::ScadenzaQZ06>)

using namespace zoqtest;

namespace {

QDate GiornoQZ06(int g, int m = 1) { return QDate(2024, m, g); }

// The form must be shown, not just built, because a test checks isVisible() on the lists, which is
// false while the window is hidden. The caller owns the form, which is destroyed at the end of its
// scope.
std::unique_ptr<frmImportQZ06> Aperta() {
    auto f = std::make_unique<frmImportQZ06>();
    f->show();
    return f;
}

// The entries of the three lists, "<list>:<text>".
QStringList Voci(const frmImportQZ06& f) {
    // The leading index tells in which list an entry landed; the entries run list by list, then
    // row by row.
    QStringList r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < f.lst[i]->count(); ++j)
            r << QString::number(i) + ":" + f.lst[i]->item(j)->text();
    return r;
}

// "dd/mm/yyyy|Desc|Ent|Usc|sal" of each transaction.
QStringList RigheQZ06(ProvaQuarzeo& p) {
    // Keeps fields 0 to 4 of each transaction and drops the groups, the resource, the import key
    // and what follows, which fatturaConScadenze compares in full.
    QStringList r;
    for (const QString& m : p.Movimenti()) r << m.section('|', 0, 4);
    return r;
}

// The three tables are written even when there are no due dates or payments, so a file differs in
// its rows and not in its structure.
QVector<TabellaJet> Tabelle(const QVector<DocumentoQZ06>& d, const QVector<ScadenzaQZ06>& s = {},
                            const QVector<PagamentoQZ06>& t = {}) {
    return {TabellaDocumenti06(d), TabellaScadenze06(s), TabellaPagamenti06(t)};
}

// Here the total is given directly, not built from net amount and VAT as in the 2002 samples. Each
// document gets number 4 and the date 10/01/2024 unless the test changes them, so the id is what
// sets them apart.
DocumentoQZ06 Doc(qint32 id, const char* tipo, double totale) {
    DocumentoQZ06 d;
    d.iddoc = id;
    d.TipoDoc = QString(tipo);
    d.Data = GiornoQZ06(10);
    d.num = 4;
    d.TotDocNoRit = totale;
    return d;
}

}  // namespace

class tst_frmImportQZ06 : public QObject {
    Q_OBJECT
private slots:
    // A sales invoice with three due dates, imported, then skipped.
    void fatturaConScadenze() {
        ProvaQuarzeo p;
        // Four earlier imports make this one number 5, so the id expected below cannot be confused
        // with that of a first import.
        for (int i = 0; i < 4; ++i) p.a.db().Execute("INSERT INTO T_ImportQZ (DbGuid) VALUES (?)", {QString::number(i)});
        DocumentoQZ06 d = Doc(123, "I", 300);
        d.num = 12;
        d.numeraz = "/A";
        d.Anagr_Nome = "Rossi Srl";
        // The due dates are written out of order, April, February, March, to prove that they are
        // numbered by date: the February one becomes "Scad n.1" and is the one settled.
        const QString file = p.Scrivi({}, Tabelle({d}, {{123, GiornoQZ06(10, 4), 100.0, false},
                                                        {123, GiornoQZ06(10, 2), 100.0, true},
                                                        {123, GiornoQZ06(10, 3), 100.0, false}}));
        auto f = Aperta();
        QVERIFY(p.FinoAiCandidati(*f, file, "01/01/2024", "31/01/2024").isEmpty());
        QCOMPARE(f->IDImportazione, 5);
        QCOMPARE(Voci(*f), QStringList{"0:Fatt. nr. 12/A del 10/01/2024 (300,00) - Rossi Srl"});
        QCOMPARE(f->cmdTipo[0]->text(), QString("Vendite (1)"));
        QCOMPARE(f->cmdTipo[1]->text(), QString("Acquisti (0)"));
        QCOMPARE(f->cmdTipo[2]->text(), QString("Corrispettivi (0)"));
        // The form opens on the list that has entries; the buttons of the empty lists are
        // disabled.
        QVERIFY(f->cmdTipo[0]->isChecked() && f->cmdTipo[0]->isEnabled());
        QVERIFY(!f->cmdTipo[1]->isEnabled() && !f->cmdTipo[2]->isEnabled());
        QVERIFY(f->lst[0]->isVisible() && !f->lst[1]->isVisible());
        QCOMPARE(f->lst[0]->item(0)->checkState(), Qt::Checked);
        f->cboGrp[0]->setCurrentIndex(f->cboGrp[0]->findData(p.vendite));
        f->cboSubGrp[0]->setCurrentIndex(f->cboSubGrp[0]->findData(p.fatture));
        f->txtCheck->setText("Q");
        QCOMPARE(p.Registra(*f), QString("Importazione terminata:\r\n3 movimenti aggiunti."));
        // After the settled mark come group, subgroup, resource, the import key, the check text
        // and a final 0. The key 5/123 joins the import's id to the document's iddoc, not to its
        // number 12.
        const QString resto = QString("|%1|%2|%3|5/123|Q|0").arg(p.vendite).arg(p.fatture).arg(p.banca);
        const QString desc = " - Fatt. nr. 12/A del 10/01/2024 - Rossi Srl|100|0|";
        QCOMPARE(p.Movimenti(), QStringList({"10/02/2024|Scad n.1" + desc + "*" + resto,
                                             "10/03/2024|Scad n.2" + desc + resto,
                                             "10/04/2024|Scad n.3" + desc + resto}));
        // Three transactions of 100 were added, but the balance expected is 100, the amount of the
        // single settled one.
        QCOMPARE(p.a.Valore("SELECT Saldo FROM T_Risorse WHERE RisorsaID=?", {p.banca}).toDouble(), 100.0);

        // A second form on the same archive and file: the document is now known by its import key,
        // so "only not imported" leaves nothing to list and the form is on step 1.
        auto g = Aperta();
        QCOMPARE(p.FinoAiCandidati(*g, file, "01/01/2024", "31/01/2024", true),
                 QStringList{"Nessun documento o registrazione trovato!"});
        QCOMPARE(g->Passo, short(1));
        // Without the box, imported documents are listed again.
        g->chkOnlyNotImported->setChecked(false);
        // Trying again from the same step is enough for the cleared box to take effect.
        QVERIFY(p.Avanti(*g).isEmpty());
        QCOMPARE(Voci(*g).size(), 1);
    }

    // The samples v and w are copies of u with a few fields changed, while l and i are changed
    // between rows, so a row can depend on the assignments above it.
    void tipiDiDocumento_data() {
        QTest::addColumn<DocumentoQZ06>("doc");
        QTest::addColumn<QVector<ScadenzaQZ06>>("scadenze");
        QTest::addColumn<QString>("voce");       // "" when not listed
        QTest::addColumn<QStringList>("righe");
        DocumentoQZ06 u = Doc(1, "U", 50);
        // Registration date and document date differ on purpose: the transaction is dated 07/01,
        // while its description quotes the supplier's number F55 and the 05/01.
        u.Data = GiornoQZ06(7);
        u.numdoc = "F55";
        u.DataDoc = GiornoQZ06(5);
        u.causaledoc = "Merce";
        u.Anagr_Nome = "Beta";
        u.Pagam_Saldato = true;
        QTest::newRow("purchase, no due dates")
            << u << QVector<ScadenzaQZ06>{} << "1:Fatt. nr. F55 del 05/01/2024 (50,00) - Merce - Beta"
            << QStringList{"07/01/2024|Fatt. nr. F55 del 05/01/2024 - Merce - Beta|0|50|*"};
        DocumentoQZ06 v = u;
        v.TipoDoc = "V";
        // With a due date present, the settled mark is taken from it: the document says unsettled,
        // the due date says settled, and the transaction gets its "*". The null causaledoc simply
        // drops out of the text.
        v.Pagam_Saldato = false;
        v.causaledoc = QVariant();
        QTest::newRow("purchase credit note with a due date")
            << v << QVector<ScadenzaQZ06>{{1, GiornoQZ06(20), 50.0, true}}
            << "1:Nota accr. nr. F55 del 05/01/2024 (50,00) - Beta"
            << QStringList{"20/01/2024|Scad n.1 - Nota accr. nr. F55 del 05/01/2024 - Beta|0|50|*"};
        DocumentoQZ06 w = u;
        w.TipoDoc = "W";
        // For this type the two texts differ: the list entry shows numdoc and its date, the
        // transaction shows num with numeraz, "3/B", and no date. Unlike in the 2002 import, it is
        // not settled by its type.
        w.num = 3;
        w.numeraz = "/B";
        w.Pagam_Saldato = false;
        QTest::newRow("out of VAT")
            << w << QVector<ScadenzaQZ06>{} << "1:Fuori c. Iva nr. F55 del 05/01/2024 (50,00) - Merce - Beta"
            << QStringList{"07/01/2024|Fuori c. Iva nr. 3/B - Merce - Beta|0|50|"};
        DocumentoQZ06 t = Doc(1, "T", 80);
        // The name is set to show that receipts leave it out of both texts. Their due date is
        // unsettled, and the transaction is marked all the same.
        t.Anagr_Nome = "Cliente";
        QTest::newRow("receipts, always settled")
            << t << QVector<ScadenzaQZ06>{{1, GiornoQZ06(11), 80.0, false}}
            << "2:Corrispettivi del 10/01/2024 (80,00)"
            << QStringList{"11/01/2024|Scad n.1 - Corrispettivi|80|0|*"};
        // A negative total changes column instead of keeping its sign: -40 becomes an expense of
        // 40.
        QTest::newRow("sales credit note, negative")
            << Doc(1, "N", -40) << QVector<ScadenzaQZ06>{} << "0:Nota accr. nr. 4 del 10/01/2024 (-40,00)"
            << QStringList{"10/01/2024|Nota accr. nr. 4 del 10/01/2024|0|40|"};
        DocumentoQZ06 l = Doc(1, "L", 10);
        QTest::newRow("pro-forma no longer includable") << l << QVector<ScadenzaQZ06>{} << "" << QStringList{};
        // The same document as in the row before, with this flag as the single difference, is now
        // listed and imported.
        l.includibile = true;
        QTest::newRow("pro-forma includable")
            << l << QVector<ScadenzaQZ06>{} << "0:Fatt. pro-f. nr. 4 del 10/01/2024 (10,00)"
            << QStringList{"10/01/2024|Fatt. pro-f. nr. 4 del 10/01/2024|10|0|"};
        QTest::newRow("fee advice no longer includable")
            << Doc(1, "A", 10) << QVector<ScadenzaQZ06>{} << "" << QStringList{};
        QTest::newRow("unknown letter") << Doc(1, "X", 10) << QVector<ScadenzaQZ06>{} << "" << QStringList{};
        DocumentoQZ06 i = Doc(1, "I", 10);
        // The terms are looked up in the payments table written by the test; this name has the
        // type PagatoInDocInclusi there, which keeps the document out of the list.
        i.pagamento = "Pagato nei documenti";
        QTest::newRow("paid in the included documents") << i << QVector<ScadenzaQZ06>{} << "" << QStringList{};
        // Written in capitals, while the payments table has mixed case: the terms must match
        // regardless of case.
        i.pagamento = "NEL DOCUMENTO INCLUDENTE";
        QTest::newRow("paid in the including document") << i << QVector<ScadenzaQZ06>{} << "" << QStringList{};
        i.pagamento = "Rimessa diretta";
        // The due date without a date sorts first and uses up number 1, though it gives no
        // transaction. The one of 12/01 is therefore "Scad n.2" even though it is written first.
        QTest::newRow("other terms")
            << i
            << QVector<ScadenzaQZ06>{{1, GiornoQZ06(12), 10.0, false}, {1, QVariant(), 0.0, false}}
            << "0:Fatt. nr. 4 del 10/01/2024 (10,00)"
            << QStringList{"12/01/2024|Scad n.2 - Fatt. nr. 4 del 10/01/2024|10|0|"};
    }
    void tipiDiDocumento() {
        QFETCH(DocumentoQZ06, doc);
        QFETCH(QVector<ScadenzaQZ06>, scadenze);
        QFETCH(QString, voce);
        QFETCH(QStringList, righe);
        ProvaQuarzeo p;
        // Another document keeps the list from being empty.
        DocumentoQZ06 altro = Doc(2, "I", 1);
        // A date late in the range sets this entry apart from a sample with the same number 4, and
        // it is expected last in the sales list, where it is unticked below.
        altro.Data = GiornoQZ06(30);
        // Each name used in the pagamento field of the rows needs its line here, with the type
        // that decides whether the document is listed.
        const QString file =
            p.Scrivi({}, Tabelle({doc, altro}, scadenze,
                                 {{"Rimessa diretta", "Altro"},
                                  {"Pagato nei documenti", "PagatoInDocInclusi"},
                                  {"Nel documento includente", "PagamInDocIncludente"}}));
        auto f = Aperta();
        QVERIFY(p.FinoAiCandidati(*f, file, "01/01/2024", "31/01/2024").isEmpty());
        QStringList voci = Voci(*f);
        // Exactly one such entry must be there; removing it leaves the sample's own entry, or
        // nothing when the sample is left out.
        QCOMPARE(voci.removeAll("0:Fatt. nr. 4 del 30/01/2024 (1,00)"), 1);
        QCOMPARE(voci, voce.isEmpty() ? QStringList() : QStringList{voce});
        f->lst[0]->item(f->lst[0]->count() - 1)->setCheckState(Qt::Unchecked);
        p.Registra(*f);
        QCOMPARE(RigheQZ06(p), righe);
    }

    // The tenth due date's prefix is 12 characters: 68 of the description stay.
    void descrizioneTagliata() {
        ProvaQuarzeo p;
        DocumentoQZ06 d = Doc(1, "I", 100);
        d.Anagr_Nome = QString(80, 'x');
        QVector<ScadenzaQZ06> s;
        for (int k = 1; k <= 10; ++k) s << ScadenzaQZ06{1, GiornoQZ06(k, 2), 10.0, false};
        auto f = Aperta();
        p.FinoAiCandidati(*f, p.Scrivi({}, Tabelle({d}, s)), "01/01/2024", "31/01/2024");
        p.Registra(*f);
        // The whole text is 29 + 80 = 109 characters, well over the 80 that are kept, so the cut
        // shows in each transaction.
        const QString intera = "Fatt. nr. 4 del 10/01/2024 - " + QString(80, 'x');
        const QStringList r = RigheQZ06(p);
        QCOMPARE(r.size(), 10);
        QCOMPARE(r[0].section('|', 1, 1), ("Scad n.1 - " + intera).left(80));
        // The prefix "Scad n.1 - " has 11 characters and leaves 69 for the text; with two digits
        // one more is lost, but the number itself stays whole.
        QCOMPARE(r[9].section('|', 1, 1), "Scad n.10 - " + intera.left(68));
    }

    // Only ticked entries are written, across the lists; the buttons tick and
    // untick the list shown.
    void spunte() {
        ProvaQuarzeo p;
        // One purchase, one receipt and two sales put entries in each of the three lists; the
        // amounts 10, 20, 30 and 40 identify them in the result.
        DocumentoQZ06 acquisto = Doc(2, "U", 20);
        acquisto.numdoc = "F2";
        acquisto.DataDoc = GiornoQZ06(5);
        const QString file =
            p.Scrivi({}, Tabelle({Doc(1, "I", 10), acquisto, Doc(3, "T", 30), Doc(4, "I", 40)}));
        auto f = Aperta();
        p.FinoAiCandidati(*f, file, "01/01/2024", "31/01/2024");
        QCOMPARE(f->cmdTipo[1]->text(), QString("Acquisti (1)"));
        // Button 1 unticks and button 0 ticks. The sales list is the one shown, so the purchase
        // must keep its tick.
        f->findChild<QPushButton*>("cmdSeleziona(1)")->click();
        QCOMPARE(f->lst[0]->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(f->lst[1]->item(0)->checkState(), Qt::Checked);
        f->cmdTipo[2]->click();
        QVERIFY(f->lst[2]->isVisible() && !f->lst[0]->isVisible());
        QVERIFY(!f->cmdTipo[0]->isChecked());
        // The receipts are shown now: they are unticked and ticked again, so the 30 must be in the
        // result while the sales stay as they were.
        f->findChild<QPushButton*>("cmdSeleziona(1)")->click();
        f->findChild<QPushButton*>("cmdSeleziona(0)")->click();
        // Ticked by hand in a list that is not shown: the 40 is written and the 10, still
        // unticked, is not.
        f->lst[0]->item(1)->setCheckState(Qt::Checked);
        p.Registra(*f);
        QCOMPARE(RigheQZ06(p), QStringList({"10/01/2024|Fatt. nr. 4 del 10/01/2024|40|0|",
                                            "10/01/2024|Fatt. nr. F2 del 05/01/2024|0|20|",
                                            "10/01/2024|Corrispettivi|30|0|*"}));
    }

    // A due amount or a total that is no amount (not a number, infinite,
    // beyond the Currency range) stops the registration before anything is
    // written, naming its document; unticked, the other one is imported.
    void importiNonValidi_data() {
        // The flag tells where the amount goes: true puts it in a due date, false in the
        // document's total.
        QTest::addColumn<double>("importo");
        QTest::addColumn<bool>("scadenza");
        QTest::newRow("scadenza NaN") << qQNaN() << true;
        QTest::newRow("scadenza infinita") << qInf() << true;
        QTest::newRow("scadenza 1e300") << 1e300 << true;
        QTest::newRow("totale -infinito") << -qInf() << false;
        // Currency is a 64-bit integer counting ten-thousandths, so its maximum is
        // 922337203685477.5807. This value is just above it.
        QTest::newRow("totale oltre Currency") << 922337203685478.0 << false;
    }
    void importiNonValidi() {
        QFETCH(double, importo);
        QFETCH(bool, scadenza);
        ProvaQuarzeo p;
        DocumentoQZ06 buono = Doc(1, "I", 100);
        // When the due date carries the bad amount, the total stays a valid 100, so just one value
        // can cause the refusal.
        DocumentoQZ06 cattivo = Doc(2, "I", scadenza ? 100 : importo);
        cattivo.num = 5;
        cattivo.Anagr_Nome = "Rossi Srl";
        QVector<ScadenzaQZ06> s;
        // The bad amount comes second, after a valid due date and a valid document. If amounts
        // were checked while writing, those would already be in the archive.
        if (scadenza) s = {{2, GiornoQZ06(20), 50.0, false}, {2, GiornoQZ06(25), importo, false}};
        QVector<TabellaJet> t = Tabelle({buono, cattivo}, s);
        // A Currency column cannot hold NaN, infinity or values out of its range, so the columns
        // become Double before the file is written. The references are needed to change t itself
        // and not a copy.
        for (TabellaJet& x : t)
            for (ColonnaJet& c : x.Colonne)
                if (c.Tipo == jet::dbCurrency) c.Tipo = jet::dbDouble;
        auto f = Aperta();
        QVERIFY(p.FinoAiCandidati(*f, p.Scrivi({}, t), "01/01/2024", "31/01/2024").isEmpty());
        // Taken once the candidates are loaded, so that the comparison below covers just the
        // refused registration.
        const QString prima = p.Stato();
        QCOMPARE(p.Registra(*f, 1), QString());
        const QString documento =
            QString(scadenza ? "Scad n.2 - " : "") + "Fatt. nr. 5 del 10/01/2024 - Rossi Srl";
        QCOMPARE(p.c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Importo non valido in «" + documento +
                     "»: togliere la spunta alla voce per importare le altre.");
        QCOMPARE(p.Stato(), prima);
        QVERIFY(f->cmdRegistra->isEnabled());
        // The form stays usable after the refusal: going back, unticking the second entry, which
        // is the bad document, and registering again imports the good one. It has no due dates,
        // hence one transaction.
        f->cmdPrec->click();
        f->cmdPrec->click();
        f->lst[0]->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(p.Registra(*f), QString("Importazione terminata:\r\n1 movimenti aggiunti."));
    }
};

ZOQ_TEST(tst_frmImportQZ06)
#include "tst_frmImportQZ06.moc"
