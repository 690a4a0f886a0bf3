// The 2002 documents import: the document total and the instalments of the
// header, the types without pro-forma documents, the documents taken into
// another one, the settled marks and the remembered file name.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "exchange/frmImportQZ02.h"
#include "tests/exchange/Quarzeo.h"
#include "tests/support/ambiente.h"
#include "tests/support/registro.h"

// Drives the 2002 import form from end to end: sample documents are written to a file, loaded into
// the form, listed and registered, and the resulting transactions are compared with the expected
// ones. One data-driven test passes each sample beside a dummy document that is unticked before
// registering. The other runs the form twice on the same archive, so its second pass depends on
// what the first one stored. The metatype declaration lets the document struct travel through the
// test's data columns.
Q_DECLARE_METATYPE(zoqtest::DocumentoQZ02)

using namespace zoqtest;

namespace {

QDate G(int g, int m = 3) { return QDate(2024, m, g); }

ConfigQuarzeo Config02() {
    ConfigQuarzeo c;
    c.Versione = 2002;
    c.Revisione = 3;
    return c;
}

// A sales invoice nr. 7 of 01/03/2024 to "Rossi": 250 + 55 VAT - 5 withheld,
// instalments of 100 on the first of March, April and May.
DocumentoQZ02 Fattura() {
    // Returns a fresh document at each call, so a row can change its copy without touching the
    // others.
    DocumentoQZ02 d;
    d.iddoc = 7;
    d.Data = G(1);
    d.num = 7;
    d.Anagr_Nome = "Rossi";
    d.ImportoNetto = 250.0;
    d.iva = 55.0;
    d.ritacconto = 5.0;
    // Just the second and third amounts are set. The first instalment is what remains of the
    // total: 250 + 55 - 5 = 300, less 100 and 100, gives 100.
    d.importorata2 = 100.0;
    d.importorata3 = 100.0;
    // The array counts from 0 and the descriptions from 1: DataRata[0] belongs to "Rata n.1".
    d.DataRata[0] = G(1);
    d.DataRata[1] = G(1, 4);
    d.DataRata[2] = G(1, 5);
    return d;
}

// Puts the list's index before each text, so a comparison also catches an entry that lands in the
// wrong list. The order is list first, then row.
QStringList Voci(const frmImportQZ02& f) {
    QStringList r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < f.lst[i]->count(); ++j)
            r << QString::number(i) + ":" + f.lst[i]->item(j)->text();
    return r;
}

}  // namespace

class tst_frmImportQZ02 : public QObject {
    Q_OBJECT
private slots:
    // The variable d is reused: a change stays in force for the rows that follow until d is set to
    // Fattura() again. Moving or removing a row can therefore alter the later ones.
    void rate_data() {
        QTest::addColumn<DocumentoQZ02>("doc");
        QTest::addColumn<QString>("voce");  // "" when not listed
        QTest::addColumn<QStringList>("righe");
        // Ends with the field separator, so what is appended is income, expense and the settled
        // mark, which is empty when not settled.
        const QString fatt = " - Fatt. nr. 7 del 01/03/2024 - Rossi|";
        DocumentoQZ02 d = Fattura();
        QTest::newRow("three instalments")
            << d << "0:Fatt. nr. 7 del 01/03/2024 (300,00) - Rossi"
            << QStringList{"01/03/2024|Rata n.1" + fatt + "100|0|", "01/04/2024|Rata n.2" + fatt + "100|0|",
                           "01/05/2024|Rata n.3" + fatt + "100|0|"};
        // Without its date the second instalment gives no transaction, but the third keeps its
        // number 3. The marks follow the same index as the dates.
        d.DataRata[1] = QVariant();
        d.SaldataRata[0] = true;
        d.SaldataRata[2] = true;
        QTest::newRow("second without a date")
            << d << "0:Fatt. nr. 7 del 01/03/2024 (300,00) - Rossi"
            << QStringList{"01/03/2024|Rata n.1" + fatt + "100|0|*", "01/05/2024|Rata n.3" + fatt + "100|0|*"};
        d = Fattura();
        // With no first date a single transaction is expected, on the document's date and without
        // the "Rata" prefix, although the other two dates are still set. Its mark comes from
        // Saldata.
        d.DataRata[0] = QVariant();
        d.Saldata = true;
        QTest::newRow("no instalments")
            << d << "0:Fatt. nr. 7 del 01/03/2024 (300,00) - Rossi"
            << QStringList{"01/03/2024|Fatt. nr. 7 del 01/03/2024 - Rossi|100|0|*"};
        d = Fattura();
        // The total is now 200, so the first instalment is 200 - 100 - 100 = 0 and is left out.
        // The null withholding counts as 0.
        d.ImportoNetto = 200.0;
        d.iva = 0.0;
        d.ritacconto = QVariant();
        QTest::newRow("first instalment 0")
            << d << "0:Fatt. nr. 7 del 01/03/2024 (200,00) - Rossi"
            << QStringList{"01/04/2024|Rata n.2" + fatt + "100|0|", "01/05/2024|Rata n.3" + fatt + "100|0|"};
        // A document of total 0 is still listed, yet it yields no transaction.
        d.ImportoNetto = 0.0;
        d.importorata2 = 0.0;
        d.importorata3 = QVariant();
        QTest::newRow("every instalment 0") << d << "0:Fatt. nr. 7 del 01/03/2024 (0,00) - Rossi" << QStringList{};
        d = Fattura();
        d.TipoDoc = "U";
        // The registration number and date show up in the transaction's description, while the
        // list entry keeps num and Data. The transaction itself is still dated by Data.
        d.reg_num = "R9";
        d.reg_data = G(3);
        d.causaledoc = "Merce";
        d.DataRata[0] = QVariant();
        QTest::newRow("purchase")
            << d << "1:Fatt. nr. 7 del 01/03/2024 (300,00) - Merce - Rossi"
            << QStringList{"01/03/2024|Fatt. nr. R9 del 03/03/2024 - Merce - Rossi|0|100|"};
        d.TipoDoc = "W";
        QTest::newRow("out of VAT, always settled")
            << d << "1:Fuori c. Iva nr. 7 del 01/03/2024 (300,00) - Merce - Rossi"
            << QStringList{"01/03/2024|Fuori c. Iva nr. 7 - Merce - Rossi|0|100|*"};
        d = Fattura();
        d.TipoDoc = "T";
        // With the other two amounts null, the whole 300 falls on the first instalment. Their
        // dates are still set but give no transaction.
        d.importorata2 = QVariant();
        d.importorata3 = QVariant();
        QTest::newRow("receipts, always settled")
            << d << "2:Corrispettivi del 01/03/2024 (300,00)"
            << QStringList{"01/03/2024|Rata n.1 - Corrispettivi|300|0|*"};
        d = Fattura();
        d.ImportatoInIDDOC = 17;
        QTest::newRow("taken into another document") << d << "" << QStringList{};
        d.ImportatoInIDDOC = 0;
        QTest::newRow("taken into none (0)") << d << "0:Fatt. nr. 7 del 01/03/2024 (300,00) - Rossi"
                                             << QStringList{"01/03/2024|Rata n.1" + fatt + "100|0|",
                                                            "01/04/2024|Rata n.2" + fatt + "100|0|",
                                                            "01/05/2024|Rata n.3" + fatt + "100|0|"};
        d = Fattura();
        d.TipoDoc = "L";
        QTest::newRow("no pro-forma in 2002") << d << "" << QStringList{};
    }
    void rate() {
        QFETCH(DocumentoQZ02, doc);
        QFETCH(QString, voce);
        QFETCH(QStringList, righe);
        ProvaQuarzeo p;
        DocumentoQZ02 altro;  // keeps the list from being empty
        altro.iddoc = 99;
        altro.Data = G(31);
        altro.num = 99;
        altro.ImportoNetto = 1.0;
        auto f = std::make_unique<frmImportQZ02>();
        f->show();
        // Both ends of the range count: the sample is dated on the first day and the extra
        // document on the last. Instalments due in April and May are still imported, so the range
        // applies to the document's date.
        QVERIFY(p.FinoAiCandidati(*f, p.Scrivi(Config02(), {TabellaDocumenti02({doc, altro})}),
                                  "01/03/2024", "31/03/2024")
                    .isEmpty());
        QStringList voci = Voci(*f);
        QCOMPARE(voci.removeAll("0:Fatt. nr. 99 del 31/03/2024 (1,00)"), 1);
        QCOMPARE(voci, voce.isEmpty() ? QStringList() : QStringList{voce});
        // The extra document is expected as the last entry of the sales list; unticking it leaves
        // just the sample's transactions to compare.
        f->lst[0]->item(f->lst[0]->count() - 1)->setCheckState(Qt::Unchecked);
        p.Registra(*f);
        QStringList r;
        for (const QString& m : p.Movimenti()) {
            r << m.section('|', 0, 4);
            // Field 8 is the import key, made of the import's id, a slash and the document's 7.
            QCOMPARE(m.section('|', 8, 8), QString("%1/7").arg(f->IDImportazione));
        }
        QCOMPARE(r, righe);
    }

    // The file name is remembered in the archive while it fits in 50 characters.
    void nomeFileRicordato() {
        ProvaQuarzeo p;
        const QString corto = p.Scrivi(Config02(), {TabellaDocumenti02({Fattura()})});
        QVERIFY(corto.size() <= 50);
        // Pads the name to exactly 51 characters, one over the limit: a folder path of 30 gets 17
        // letters, plus 4 for the extension. A folder path longer than 47 makes the size check
        // below fail.
        const QString lungo = CartellaProva() + QString(51 - CartellaProva().size() - 4, 'n') + ".qzt";
        QCOMPARE(lungo.size(), 51);
        QFile::copy(corto, lungo);
        // The order matters: the first pass finds nothing remembered and stores the short name,
        // the second finds that name and must leave none behind.
        for (const QString& file : {corto, lungo}) {
            auto f = std::make_unique<frmImportQZ02>();
            f->show();
            QCOMPARE(f->txtFileName->text(), file == corto ? QString() : corto);
            p.FinoAiCandidati(*f, file, "01/03/2024", "31/03/2024");
            p.Registra(*f);
            QCOMPARE(p.a.Valore("SELECT sVal FROM CFG WHERE dsc='ImpQZ02_NomeFile'").toString(),
                     file == corto ? corto : QString());
        }
    }
};

// The moc output has to be included below because a class with Q_OBJECT is defined in a .cpp file.
ZOQ_TEST(tst_frmImportQZ02)
#include "tst_frmImportQZ02.moc"
