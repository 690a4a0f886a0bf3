// Moving the register's row to another month: the date checks, the totals
// of both months after the one write, an unsettled row, a row gone meanwhile,
// a refused write, and the menu command reloading the month.
#include <QPushButton>
#include <QTest>

#include "archives/RiorganizzazioneArchivio.h"
#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/Comandi.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"
#include "tools/AperturaStrumenti.h"
#include "tools/frmSpostaMov.h"

using namespace zoqtest;

namespace {

// Banca (opening balance 1000) in March 2006: a settled expense of 40 on the
// 10th and an unsettled one of 7 on the 20th, the totals rebuilt.
struct Spostamento {
    Mese m;
    Copione c;
    int banca = 0, saldato = 0, aperto = 0;

    Spostamento() {
        banca = m.Risorsa("Banca", 1, 1000);
        saldato = m.Mov(banca, QDate(2006, 3, 10), 0, 40);
        aperto = m.Mov(banca, QDate(2006, 3, 20), 0, 7, false);
        RiorganizzaArchivio(false);
        m.Vedi(3, 2006, banca);
    }

    // The window on the row, the date typed, Conferma; the messages shown.
    QStringList Conferma(int movID, const QString& data) {
        frmSpostaMov& f = frmSpostaMov::Istanza();
        f.show();
        if (!f.txtDta->text().isEmpty()) return {"casella non vuota all'apertura"};
        m.grd->RigaAttiva(m.IDs().indexOf(movID) + 1);
        f.txtDta->setText(data);
        const int prima = c.Conta("MsgBox");
        // The answer to a message, if one comes up (an OK left over does no harm).
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        QStringList testi;
        const auto boxes = c.Chiamate("MsgBox");
        for (int i = prima; i < boxes.size(); ++i) testi << boxes[i].Argomenti["testo"].toString();
        return testi;
    }

    QDate Data(int movID) {
        return jet::ComeData(m.archivio.Valore("SELECT dtA FROM T_Mov WHERE MovID=?", {movID}))
            .toDateTime()
            .date();
    }
};

}  // namespace

class tst_frmSpostaMov : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        frmSpostaMov::Scarica();
        aperture::frmSpostaMov.Svuota();
        frmMain::Distruggi();
    }

    void controlli_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("messaggio");  // "" moved
        const QString anni =
            "Lo spostamento deve avvenire un un anno compreso tra il 1980 e il 2079";
        QTest::newRow("non una data") << "abc" << "Data di spostamento non valida!";
        QTest::newRow("stesso mese") << "28-03-2006"
                                     << "Lo spostamento di data deve avvenire in un mese diverso "
                                        "da quello del movimento!";
        QTest::newRow("stesso mese, altro anno") << "10-03-2007" << "";
        QTest::newRow("prima del 1980") << "31-12-1979" << anni;
        QTest::newRow("dopo il 2079") << "01-01-2080" << anni;
        QTest::newRow("dopo il 2030") << "15-12-2036" << "";
        QTest::newRow("primo giorno ammesso") << "01-01-1980" << "";
        QTest::newRow("ultimo giorno ammesso") << "31-12-2079" << "";
    }
    void controlli() {
        QFETCH(QString, data);
        QFETCH(QString, messaggio);
        Spostamento s;
        const QStringList testi = s.Conferma(s.saldato, data);
        frmSpostaMov& f = frmSpostaMov::Istanza();
        if (messaggio.isEmpty()) {
            QCOMPARE(testi, QStringList());
            QVERIFY(!f.isVisible());
            QCOMPARE(s.Data(s.saldato).month(), data.mid(3, 2).toInt());
        } else {
            QCOMPARE(testi, QStringList{messaggio});
            QVERIFY(f.isVisible());
            QCOMPARE(f.txtDta->selectedText(), data);  // to be typed over
            QCOMPARE(s.Data(s.saldato), QDate(2006, 3, 10));
        }
    }

    // The month rows of both months change by the amount, the year row and
    // the balance stay; as the reorganisation would have it.
    void totali() {
        Spostamento s;
        const auto marzo = s.m.Totale(s.banca, QDate(2006, 3, 1));
        const auto anno = s.m.Totale(s.banca, QDate(2006, 12, 31));
        QCOMPARE(marzo.second, 40.0);
        QCOMPARE(s.Conferma(s.saldato, "05-05-2006"), QStringList());
        QCOMPARE(s.Data(s.saldato), QDate(2006, 5, 5));
        QCOMPARE(s.m.Totale(s.banca, QDate(2006, 3, 1)).second, 0.0);
        QCOMPARE(s.m.Totale(s.banca, QDate(2006, 5, 1)).second, 40.0);
        QCOMPARE(s.m.Totale(s.banca, QDate(2006, 12, 31)), anno);
        QCOMPARE(s.m.Campo("Saldo", s.banca), 960.0);
        // Into another year: both year rows follow.
        s.m.Vedi(5, 2006, s.banca);
        QCOMPARE(s.Conferma(s.saldato, "05-01-2007"), QStringList());
        QCOMPARE(s.m.Totale(s.banca, QDate(2006, 12, 31)).second, 0.0);
        QCOMPARE(s.m.Totale(s.banca, QDate(2007, 12, 31)).second, 40.0);
        // An unsettled row changes no totals.
        s.m.Vedi(3, 2006, s.banca);
        const QStringList prima = s.m.Totali();
        QCOMPARE(s.Conferma(s.aperto, "01-02-2006"), QStringList());
        QCOMPARE(s.Data(s.aperto), QDate(2006, 2, 1));
        QCOMPARE(s.m.Totali(), prima);
        const QStringList fatti = s.m.Totali(true);
        RiorganizzaArchivio(false);
        QCOMPARE(s.m.Totali(true), fatti);
        QCOMPARE(s.m.Campo("Saldo", s.banca), 960.0);
    }

    // A row deleted meanwhile: the message, and the window closes.
    void rigaScomparsa() {
        Spostamento s;
        s.m.grd->RigaAttiva(1);
        s.m.archivio.db().Execute("DELETE FROM T_Mov WHERE MovID=?", {s.saldato});
        frmSpostaMov& f = frmSpostaMov::Istanza();
        f.show();
        f.txtDta->setText("05-05-2006");
        s.c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdConferma->click();
        QCOMPARE(s.c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Errore: movimento da modificare non trovato!");
        QVERIFY(!f.isVisible());
    }

    // A refused totals write: one report, the row and the totals as they
    // were, the window still open.
    void scritturaRifiutata() {
        Spostamento s;
        for (const char* evento : {"INSERT", "UPDATE"})
            s.m.archivio.db().Execute(QString("CREATE TRIGGER no_%1 BEFORE %1 ON T_Totali BEGIN "
                                              "SELECT RAISE(ABORT, 'rifiutato'); END")
                                          .arg(evento));
        const QStringList prima = s.m.Totali();
        const QStringList testi = s.Conferma(s.saldato, "05-05-2006");
        QCOMPARE(testi.size(), 1);
        QVERIFY2(testi[0].contains("rifiutato"), qPrintable(testi[0]));
        QCOMPARE(s.Data(s.saldato), QDate(2006, 3, 10));
        QCOMPARE(s.m.Totali(), prima);
        QCOMPARE(s.m.Campo("Saldo", s.banca), 960.0);
        QVERIFY(frmSpostaMov::Istanza().isVisible());
    }

    // The menu command: the whole row selected, the window, then March
    // reloaded without the row.
    void dalMenu() {
        Spostamento s;
        Modali modali;
        RiempiApertureStrumenti();
        QVERIFY(frmMain::Istanza().findChild<QAction*>("mnuSpostaMov")->isEnabled());
        s.m.grd->RigaAttiva(1);
        modali.Quando("frmSpostaMov", [&](QWidget* w) {
            auto& f = *static_cast<frmSpostaMov*>(w);
            QCOMPARE(s.m.grd->ModoSelezione(), F1Book::Selezione::Righe);
            f.txtDta->setText("05-05-2006");
            f.cmdConferma->click();
        });
        comandi::Esegui("mnuSpostaMov");
        QCOMPARE(modali.Rimaste(), 0);
        QCOMPARE(s.m.IDs(), QList<int>{s.aperto});
        QCOMPARE(s.m.grd->ModoSelezione(), F1Book::Selezione::Celle);
        QCOMPARE(s.c.Conta("MsgBox"), 0);
    }
};

ZOQ_TEST(tst_frmSpostaMov)
#include "tst_frmSpostaMov.moc"
