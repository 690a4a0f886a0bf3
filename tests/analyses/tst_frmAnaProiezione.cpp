// The month projection: the register's month, an empty month, conversion
// over all accounts, transfers, colours and the row stored without a
// transfer number.
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "analyses/frmAnaProiezione.h"
#include "register/StatoRegistro.h"
#include "tests/analyses/Disponibilita.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// Drives the month projection window over a small archive and reads its labels back as text.
// FinestraProiezione puts the register on a month before it asks for the window, Importi gathers
// the nine amounts and InRosso tells whether a label is written in pure red. One case has no
// movements; the other mixes currencies, settled and unsettled amounts, a transfer and a movement
// of another month. The window is a single instance, so the test deletes it before loading another
// month.
bool InRosso(QLabel* l) { return l->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }

frmAnaProiezione& FinestraProiezione(short mese = 3, short anno = 2006) {
    Mostrato().ImpostaMese(mese);
    Mostrato().ImpostaAnno(anno);
    return frmAnaProiezione::Istanza();
}

// The nine amounts, row by row: settled, unsettled, total.
QStringList Importi(frmAnaProiezione& f) {
    QStringList l;
    for (QLabel* x : {f.lblEntrate_S, f.lblUscite_S, f.lblTS, f.lblEntrate_N, f.lblUscite_N,
                      f.lblTN, f.lblEntrate_T, f.lblUscite_T, f.lblTT})
        l << x->text();
    return l;
}

}  // namespace

class tst_frmAnaProiezione : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // Caricata is asked first because Istanza creates the window when there is none.
        if (frmAnaProiezione::Caricata()) delete &frmAnaProiezione::Istanza();
    }

    void meseVuoto() {
        Copione c;
        ArchivioDisponibilita a;
        a.Risorsa("Cassa", a.eur, 100);
        frmAnaProiezione& f = FinestraProiezione();
        QCOMPARE(f.windowTitle(), QString("Proiezione totali del mese corrente"));
        QCOMPARE(f.property("HelpContextID").toInt(), 53);
        QCOMPARE(f.lblInfo->text(), QString(" Marzo 2006 "));
        QCOMPARE(f.cboRisorsa->currentText(), QString("<< Tutte >>"));
        QCOMPARE(Importi(f), QStringList(9, "0,00"));
        // A total of exactly zero is already red, like a negative one; 170,00 in the next test is
        // not.
        for (QLabel* t : {f.lblTS, f.lblTN, f.lblTT}) QVERIFY(InRosso(t));
        QVERIFY(!InRosso(f.lblEntrate_S));
        QVERIFY(InRosso(f.lblUscite_S));
    }

    void mese() {
        Copione c;
        ArchivioDisponibilita a;
        a.db().Execute(
            "INSERT INTO T_Valute (Desc, Valuta, cambio, Principale) VALUES ('Doppio','DD',2,0)");
        const qint32 dd = a.Valore("SELECT ValutaID FROM T_Valute WHERE Valuta='DD'").toInt();
        const qint32 cassa = a.Risorsa("Cassa", a.eur, 0);
        const qint32 altro = a.Risorsa("Altro", a.eur, 0);
        const qint32 doppio = a.Risorsa("Doppio", dd, 0);
        a.Mov(QDate(2006, 3, 2), doppio, 100);
        a.Mov(QDate(2006, 3, 3), cassa, -30);
        a.Mov(QDate(2006, 3, 4), cassa, -20, false);
        a.Mov(QDate(2006, 3, 5), cassa, 15, false, QVariant());  // no transfer number
        a.Mov(QDate(2006, 3, 6), cassa, -40, true, 9);
        a.Mov(QDate(2006, 3, 6), altro, 40, true, 9);
        a.Mov(QDate(2006, 4, 1), cassa, -999);
        frmAnaProiezione& f = FinestraProiezione();
        QCOMPARE(f.lblSaldato->text(), QString("Saldato EUR"));
        QCOMPARE(f.lblNonSaldato->text(), QString("Non saldato EUR"));
        QCOMPARE(f.lblTotale->text(), QString("Totale EUR"));
        // Settled income is 100 DD at rate 2, so 200,00. Both legs of transfer 9 drop out over all
        // accounts; counted, they would give 240,00 and 70,00. The 999 of April is left out as
        // well.
        QCOMPARE(Importi(f), (QStringList{"200,00", "30,00", "170,00", "15,00", "20,00", "-5,00",
                                          "215,00", "50,00", "165,00"}));
        QVERIFY(!InRosso(f.lblTS));
        QVERIFY(InRosso(f.lblTN));
        f.cboRisorsa->setCurrentIndex(f.cboRisorsa->findText("Cassa"));
        // For one account the transfer's leg counts as an outflow: 30 + 40 = 70,00 settled, and 70
        // + 20 = 90,00 in total.
        QCOMPARE(Importi(f), (QStringList{"0,00", "70,00", "-70,00", "15,00", "20,00", "-5,00",
                                          "15,00", "90,00", "-75,00"}));
        f.cboRisorsa->setCurrentIndex(f.cboRisorsa->findText("Doppio"));
        // A single account is shown in its own currency, so the 100 stays unconverted.
        QCOMPARE(f.lblSaldato->text(), QString("Saldato DD"));
        QCOMPARE(f.lblEntrate_S->text(), QString("100,00"));
        // The figures follow the register's month.
        delete &f;
        QCOMPARE(FinestraProiezione(4, 2006).lblUscite_S->text(), QString("999,00"));
    }
};

ZOQ_TEST(tst_frmAnaProiezione)
#include "tst_frmAnaProiezione.moc"
