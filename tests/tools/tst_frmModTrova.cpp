// The find window: each mode walked from the first match to the last and
// back, across months in the register's order, one account and all
// accounts; the register following the found row; the searches that beep.
#include <QAction>
#include <QComboBox>
#include <QToolButton>
#include <algorithm>
#include <QPushButton>
#include <QTest>

#include "platform/grid/F1Book.h"
#include "platform/win/CasellaMascherata.h"
#include "register/Aperture.h"
#include "register/ColonneGriglia.h"
#include "register/Comandi.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Liste.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/registro.h"
#include "tools/AperturaStrumenti.h"
#include "tools/frmModTrova.h"

using namespace zoqtest;

namespace {

// March and May 2005 on Banca, April on Cassa, a transfer in March.
struct Archivio {
    Mese m;
    int banca = 0, cassa = 0;
    QMap<QString, int> id;  // rows by name

    Archivio() {
        banca = m.Risorsa("Banca");
        cassa = m.Risorsa("Cassa");
        jet::Database& db = m.archivio.db();
        db.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Alimentari', 1)");
        const int gruppo = m.archivio.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
        db.Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES ('Supermarket', ?)", {gruppo});
        const int sotto = m.archivio.Valore("SELECT max(SottogruppoID) FROM T_Sottogruppi").toInt();

        id["spesa"] = m.Mov(banca, QDate(2005, 3, 5), 0, 12.5, true, 0, "Spesa", gruppo);
        db.Execute("UPDATE T_Mov SET SottogruppoID=? WHERE MovID=?", {sotto, id["spesa"]});
        // Alimentari without its sub-category: "alimentari\supermarket" is
        // no text of this row.
        id["pane"] = m.Mov(banca, QDate(2005, 3, 10), 0, 30, false, 0, "Pane", gruppo);
        id["prelievo"] = m.Mov(banca, QDate(2005, 3, 12), 0, 100, true, 7);
        id["versamento"] = m.Mov(cassa, QDate(2005, 3, 12), 100, 0, true, 7);
        id["cassa"] = m.Mov(cassa, QDate(2005, 4, 2), 0, 12.5, true, 0, "Spesa cassa");
        id["maggio"] = m.Mov(banca, QDate(2005, 5, 3), 0, 12.5, true, 0, "SPESA maggio");
        db.Execute("UPDATE T_Mov SET sal='' WHERE MovID=?", {id["maggio"]});
        id["stipendio"] = m.Mov(banca, QDate(2005, 5, 8), 50, 0, true, 0, "Stipendio");
    }

    // The shown month, its account chosen in the main window's list as the
    // user chooses it (0: all accounts).
    void Vedi(int mese, int risorsa) {
        frmMain& f = frmMain::Istanza();
        f.Aggiorna();
        bCambioLista = true;
        f.cboRisorsa->setCurrentIndex(f.cboRisorsa->findData(risorsa));
        bCambioLista = false;
        m.Vedi(mese, 2005, risorsa);
    }

    QStringList Nomi(const QList<int>& ids) const {
        QStringList n;
        for (int i : ids) n << id.key(i, QString::number(i));
        return n;
    }
};

// The MovID of the register's active row; 0 on the new-transaction line.
int IDAttivo(const Mese& m) {
    const int r = frmMain::Istanza().grd->RigaAttiva();
    return r >= 1 && r <= NrRigheMese ? int(m.Numero(r, "ID")) : 0;
}

void Imposta(frmModTrova& f, int modo, const QString& testo) {
    f.cboTipo->setCurrentIndex(modo);
    f.txtTrova->clear();
    // Typed, through the window's key filter.
    QTest::keyClicks(f.txtTrova, testo);
}

// From the first (last) match on, next (previous) until the beep.
QList<int> Percorso(const Mese& m, Copione& c, frmModTrova& f, bool avanti) {
    QList<int> trovati;
    const int beep = c.Conta("Beep");
    (avanti ? f.cmdPrimo : f.cmdUltimo)->click();
    while (c.Conta("Beep") == beep && trovati.size() < 20) {
        // Only a row of the shown month can be the active one.
        trovati << IDAttivo(m);
        (avanti ? f.cmdSucc : f.cmdPrec)->click();
    }
    return trovati;
}

}  // namespace

class tst_frmModTrova : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // The slots RiempiApertureStrumenti filled.
        aperture::frmModTrova.Svuota();
        aperture::frmSpostaMov.Svuota();
        aperture::frmVarVariazioni.Svuota();
        aperture::frmOperAddebitoCartaCr.Svuota();
        aperture::frmGiroconti.Svuota();
        aperture::NuovoGiroconto.Svuota();
        aperture::frmGirocontiEdit.Svuota();
        frmMain::Distruggi();
    }

    void ordineEModi_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("tutte");
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("importo digitato col punto")
            << 2 << "12.5" << false << QStringList{"spesa", "maggio"};
        QTest::newRow("importo, tutte le risorse")
            << 2 << "12.5" << true << QStringList{"spesa", "cassa", "maggio"};
        QTest::newRow("trattino cerca zero")
            << 2 << "-" << false
            << QStringList{"spesa", "pane", "prelievo", "maggio", "stipendio"};
        QTest::newRow("zero senza giroconti")
            << 2 << "-" << true << QStringList{"spesa", "pane", "cassa", "maggio", "stipendio"};
        QTest::newRow("due colonne adiacenti")
            << 0 << "alimentari\\supermarket" << false << QStringList{"spesa"};
        QTest::newRow("nome della risorsa")
            << 0 << "banca" << true << QStringList{"spesa", "pane", "maggio", "stipendio"};
        QTest::newRow("importo nel testo della riga")
            << 0 << "\\100\\" << false << QStringList{"prelievo"};
        QTest::newRow("descrizioni senza maiuscole")
            << 1 << "spesa" << true << QStringList{"spesa", "cassa", "maggio"};
        QTest::newRow("non saldati") << 3 << "" << false << QStringList{"pane", "maggio"};
    }
    void ordineEModi() {
        QFETCH(int, modo);
        QFETCH(QString, testo);
        QFETCH(bool, tutte);
        QFETCH(QStringList, attesi);
        Archivio a;
        Copione c;
        a.Vedi(3, tutte ? 0 : a.banca);
        frmModTrova& f = frmModTrova::Istanza();
        Imposta(f, modo, testo);
        if (modo == 2) QCOMPARE(f.txtTrova->text(), testo == "12.5" ? "12,5" : testo);
        QCOMPARE(f.txtTrova->isHidden(), modo == 3);
        QCOMPARE(a.Nomi(Percorso(a.m, c, f, true)), attesi);
        std::reverse(attesi.begin(), attesi.end());
        QCOMPARE(a.Nomi(Percorso(a.m, c, f, false)), attesi);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // Another sort column: the order within each month is the register's.
    void ordineDelRegistro() {
        Archivio a;
        Copione c;
        DatiArchivio().ColonnaOrdine = IndiceColonna("DESCRIZIONE");
        a.Vedi(3, a.banca);
        QCOMPARE(a.Nomi(a.m.IDs()), (QStringList{"prelievo", "pane", "spesa"}));
        frmModTrova& f = frmModTrova::Istanza();
        Imposta(f, 2, "-");
        QCOMPARE(a.Nomi(Percorso(a.m, c, f, true)),
                 (QStringList{"prelievo", "pane", "spesa", "maggio", "stipendio"}));
    }

    // Searches that find nothing beep and change nothing.
    void senzaEsito() {
        Archivio a;
        Copione c;
        a.Vedi(3, a.banca);
        frmModTrova& f = frmModTrova::Istanza();
        F1Book* grd = frmMain::Istanza().grd;
        const auto fermo = [&](QPushButton* p, int riga) {
            grd->RigaAttiva(riga);
            const int beep = c.Conta("Beep");
            p->click();
            QCOMPARE(c.Conta("Beep"), beep + 1);
            QCOMPARE(grd->RigaAttiva(), riga);
            QCOMPARE(Mostrato().Mese(), short(3));
        };
        Imposta(f, 2, "12,5");
        // The new-transaction line holds no transaction.
        fermo(f.cmdSucc, NrRigheMese + 1);
        fermo(f.cmdPrec, NrRigheMese + 1);
        // Before the first match.
        fermo(f.cmdPrec, 1);
        // Nothing anywhere.
        Imposta(f, 1, "nessuna");
        fermo(f.cmdPrimo, 2);
        fermo(f.cmdUltimo, 2);
        // An empty box searches nothing, without a sign.
        Imposta(f, 0, "   ");
        f.cmdPrimo->click();
        QCOMPARE(c.Conta("Beep"), 5);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // The menu item and toolbar button once the slot is filled; Enter in
    // the box searches the next, Escape closes the window.
    void dalMenu() {
        Archivio a;
        Copione c;
        a.Vedi(3, a.banca);
        frmMain& m = frmMain::Istanza();
        RiempiApertureStrumenti();
        for (const char* voce : {"mnuTrova", "mnuSpostaMov", "mnuVariazioni"})
            QVERIFY2(m.findChild<QAction*>(voce)->isEnabled(), voce);
        QCOMPARE(comandi::ComandoTB(7), "mnuTrova");
        QVERIFY(m.cmdTB(7)->isEnabled());
        comandi::Esegui("mnuTrova");
        QVERIFY(frmModTrova::Caricata());
        frmModTrova& f = frmModTrova::Istanza();
        QVERIFY(f.isVisible());
        m.grd->RigaAttiva(1);
        Imposta(f, 1, "spesa");
        QTest::keyClick(f.txtTrova, Qt::Key_Return);
        QCOMPARE(Mostrato().Mese(), short(5));
        QCOMPARE(IDAttivo(a.m), a.id["maggio"]);
        QTest::keyClick(f.txtTrova, Qt::Key_Escape);
        QTRY_VERIFY(!frmModTrova::Caricata());
    }

    // A register row that cannot be stored blocks the search.
    void rigaNonSalvabile() {
        Archivio a;
        Copione c;
        a.Vedi(3, a.banca);
        QVariantMap celle = a.m.Movimento(1, a.banca, 10, 0, true);
        celle.remove("GIORNO");
        a.m.Scrivi(NrRigheMese + 1, celle);
        RigaInModifica = short(NrRigheMese + 1);
        frmModTrova& f = frmModTrova::Istanza();
        Imposta(f, 2, "50");
        f.cmdPrimo->click();
        QCOMPARE(Mostrato().Mese(), short(3));
        QVERIFY(RigaInModifica != 0);
        QCOMPARE(c.Conta("Beep"), 0);
        RigaInModifica = 0;
        f.cmdPrimo->click();
        QCOMPARE(Mostrato().Mese(), short(5));
        QCOMPARE(IDAttivo(a.m), a.id["stipendio"]);
    }
};

ZOQ_TEST(tst_frmModTrova)
#include "tst_frmModTrova.moc"
