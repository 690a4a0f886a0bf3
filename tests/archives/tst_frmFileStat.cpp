// Archive statistics: 24 rows in a fixed order, transactions without their
// transfer legs, transfers once, the first and last day, table counts.
#include <QFileInfo>
#include <QPointer>
#include <QTest>

#include "archives/frmFileStat.h"
#include "platform/grid/F1Book.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Rows are counted from 1, with the label in column 1 and the figure in column 2.
QString Etichetta(frmFileStat& f, int r) { return f.grd->TestoCella(r, 1); }
QString Valore(frmFileStat& f, int r) { return f.grd->TestoCella(r, 2); }
double Numero(frmFileStat& f, int r) { return f.grd->NumeroCella(r, 2); }

}  // namespace

// The form takes no archive as an argument, so each slot opens one first and builds the form after
// it.
class tst_frmFileStat : public QObject {
    Q_OBJECT
private slots:
    void archivioVuoto() {
        Copione c;
        ArchivioAperto a(ArchivioCon("Casa.zoq"));
        // A QPointer turns null by itself when its object is destroyed, so the check after close()
        // can tell whether the form survived.
        QPointer<frmFileStat> f = new frmFileStat;
        QCOMPARE(f->windowTitle(), QString("Statistiche archivio"));
        QVERIFY(f->isModal());
        QVERIFY(!f->testAttribute(Qt::WA_DeleteOnClose));  // whoever makes it deletes it
        QCOMPARE(f->grd->UltimaRiga(), 24);
        QCOMPARE(Valore(*f, 1), QString("Casa.zoq"));
        QCOMPARE(Numero(*f, 2), double(QFileInfo(a.percorso()).size()));
        for (int r : {3, 8, 18}) {
            QCOMPARE(Etichetta(*f, r), QString());
            QCOMPARE(Valore(*f, r), QString());
        }
        QCOMPARE(Etichetta(*f, 4), QString("Movimenti"));
        QCOMPARE(Numero(*f, 4), 0.0);
        QCOMPARE(Numero(*f, 5), 0.0);
        QCOMPARE(Valore(*f, 6), QString("-"));
        QCOMPARE(Valore(*f, 7), QString("-"));
        const QStringList etichette = {"Gruppi",
                                       "Sottogruppi",
                                       "Risorse",
                                       "Valute",
                                       "Modalità pagamento",
                                       "Descrizioni",
                                       "Destinazioni",
                                       "Soggetti",
                                       "Raggruppamenti",
                                       "",
                                       "Voci scadenzario",
                                       "Investimenti finanziari",
                                       "Nominativi rubrica",
                                       "Note agenda",
                                       "Annotazioni mensili",
                                       "Ricerche elenco mov. filtrati"};
        // Entry i belongs to row 9 + i: "Valute" (i = 3) is row 12, the blank one (i = 9) is row
        // 18 and the last (i = 15) is row 24, the grid's last row.
        for (int i = 0; i < etichette.size(); ++i) QCOMPARE(Etichetta(*f, 9 + i), etichette[i]);
        // The expected count is asked of the archive itself, so the test holds whatever rows a new
        // archive starts with.
        QCOMPARE(Numero(*f, 12), a.Valore("SELECT COUNT(*) FROM T_Valute").toDouble());
        QCOMPARE(Numero(*f, 9), a.Valore("SELECT COUNT(*) FROM T_Gruppi").toDouble());
        f->close();
        // A deletion on close would only be queued as an event; delivering it here keeps the next
        // check from passing too early.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.isNull());
        delete f.data();
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void movimentiEGiroconti() {
        Copione c;
        ArchivioAperto a;
        jet::Database& db = a.db();
        // The transactions below name these two rows as RisorsaID 1 and 2, so the order of the two
        // inserts matters.
        db.Execute(
            "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES "
            "('Cassa',0,1,0,0)");
        db.Execute(
            "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES "
            "('Banca',10,1,0,0)");
        const QString mov =
            "INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, Giroconto) VALUES (?,?,?,?,?)";
        // One transfer: a withdrawal and three deposits under one number.
        db.Execute(mov, {QDate(2004, 3, 10), 1, 0, 100, 7});
        for (int i = 0; i < 3; ++i) db.Execute(mov, {QDate(2004, 3, 10), 2, 33, 0, 7});
        // Two ordinary rows, one whose transfer number is Null.
        db.Execute(mov, {QDate(1999, 12, 31), 1, 5, 0, 0});
        // In SQL a Null is neither equal to 0 nor different from it, so a plain comparison would
        // lose this row from the count.
        db.Execute(mov, {QDate(2024, 2, 29), 1, 5, 0, QVariant()});
        frmFileStat f;
        // Six rows are in T_Mov: the two ordinary ones count here, and the four that share number
        // 7 count as one transfer in row 5.
        QCOMPARE(Numero(f, 4), 2.0);
        QCOMPARE(Numero(f, 5), 1.0);
        // The rows went in as 2004, 1999, 2024, so the first day must come from the dates and not
        // from the order of insertion.
        QCOMPARE(Valore(f, 6), QString("31/12/1999"));
        QCOMPARE(Valore(f, 7), QString("29/02/2024"));
        QCOMPARE(Numero(f, 11), 2.0);
    }
};

ZOQ_TEST(tst_frmFileStat)
#include "tst_frmFileStat.moc"
