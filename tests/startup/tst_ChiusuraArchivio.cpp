// Closing the open archive: the clean-close mark, dead recordsets, the side
// windows, and the main window's closing.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "archives/modManArc.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modMain.h"
#include "tests/startup/Apertura.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

class tst_ChiusuraArchivio : public QObject {
    Q_OBJECT
private slots:
    void init() { ManArcDiProva(); }
    void cleanup() { frmMain::Distruggi(); }

    void segnoDiChiusuraERecordsetChiusi() {
        Copione c;
        const QString p = NuovoArchivio();
        QVERIFY(bApriDB(2, p));
        TDatiArchivio& d = DatiArchivio();
        ChiusuraArchivio(false);
        QVERIFY(!d.DbArchivio->IsOpen());
        const jet::RecordsetPtr tutti[] = {d.rsRisorse,      d.rsMov,          d.rsGruppi,
                                           d.rsSottogruppi,  d.rsSoggetti,     d.rsModalita,
                                           d.rsTotali,       d.rsCFG,          d.rsDestinazioni,
                                           d.rsDescrizioni,  d.rsValute,       d.rsRaggruppamenti,
                                           d.rsScadenze,     d.rsRubrica,      d.rsAgenda,
                                           d.rsSchedeLibere, d.rsInvestimenti, d.rsCont};
        for (const jet::RecordsetPtr& rs : tutti) {
            QVERIFY(rs);
            bool errore = false;
            try {
                rs->MoveFirst();
                rs->Fields(0).Value();
            } catch (const Errore& e) {
                errore = e.Number == jet::err::OggettoChiuso;
            }
            QVERIFY2(errore, qPrintable(rs->Name()));
        }
        QCOMPARE(CfgDi(p, "ChiusuraEseguita", "sVal").toString(), QString("OK"));
        QCOMPARE(c.Chiamate().size(), 0);
    }

    void soloLeFinestreLateraliVisibili() {
        Copione c;
        QVERIFY(bApriDB(2, NuovoArchivio()));
        QPointer<QWidget> agenda = new QWidget;
        agenda->setObjectName("frmStrAgenda");
        agenda->show();
        QPointer<QWidget> note = new QWidget;  // loaded, hidden
        note->setObjectName("frmStrNote");
        QPointer<QWidget> altra = new QWidget;
        altra->setObjectName("frmAltra");
        altra->show();
        ChiusuraArchivio(true);
        QVERIFY(agenda.isNull());
        QVERIFY(!note.isNull());
        QVERIFY(!altra.isNull() && altra->isVisible());
        delete note.data();
        delete altra.data();
    }

    void chiusuraDellaFinestraPrincipale() {
        Copione c;
        const QString p = NuovoArchivio();
        EseguiSu(p, "INSERT INTO CFG (dsc, nVal) VALUES ('COPIAAUTOMATICA', 1)");
        QVERIFY(bApriDB(2, p));
        frmMain::Istanza().show();
        QPointer<QWidget> altra = new QWidget;
        altra->setAttribute(Qt::WA_DeleteOnClose);
        altra->show();
        QVERIFY(frmMain::Istanza().close());
        QVERIFY(!frmMain::Caricata());
        QVERIFY(!DatiArchivio().DbArchivio->IsOpen());
        QCOMPARE(CfgDi(p, "ChiusuraEseguita", "sVal").toString(), QString("OK"));
        QTRY_VERIFY(altra.isNull());
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!w->isVisible());

        // The clean mark: the next opening does not compact.
        const qint64 prima = Inode(p);
        QVERIFY(bApriDB(2, p));
        QCOMPARE(Inode(p), prima);
        ChiusuraArchivio(false);
        QCOMPARE(c.Chiamate().size(), 0);
    }
};

ZOQ_TEST(tst_ChiusuraArchivio)
#include "tst_ChiusuraArchivio.moc"
