// The settled mark read one way: marks of every shape through the C++
// reading and the SQL conditions, and a mark with blanks, as another tool
// leaves it, counted alike by the totals, the register, the balances, the
// statistics and the commands that invert it.
#include <QTest>
#include <numeric>

#include "analyses/Statistiche.h"
#include "archives/RiorganizzazioneArchivio.h"
#include "platform/grid/F1Book.h"
#include "register/Comandi.h"
#include "register/MovimentoSaldato.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "register/LettoriSaldi.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

constexpr long kNero = 0;
constexpr long kGrigio = 100 + 100 * 256 + 100 * 65536;

QDate Marzo(int giorno) { return QDate(2005, 3, giorno); }

// The mark written as another tool writes it: past the schema's one
// character, which the program itself never stores.
void Marca(jet::Database& db, int movID, const QVariant& sal) {
    db.Execute("PRAGMA ignore_check_constraints=ON");
    db.Execute("UPDATE T_Mov SET sal=? WHERE MovID=?", {sal, movID});
    db.Execute("PRAGMA ignore_check_constraints=OFF");
}

QString Sal(ArchivioAperto& a, int movID) {
    return a.Valore("SELECT ifnull(sal,'') FROM T_Mov WHERE MovID=?", {movID}).toString();
}

}  // namespace

class tst_MovimentoSaldato : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { frmMain::Distruggi(); }

    void ogniMarca() {
        struct Caso {
            const char* nome;
            QVariant sal;
            bool saldato;
        };
        const Caso casi[] = {
            {"asterisco", "*", true},         {"blank prima", " *", true},
            {"blank dopo", "* ", true},       {"blank ai lati", "  *  ", true},
            {"vuoto", "", false},             {"Null", QVariant(), false},
            {"solo blank", " ", false},       {"altra lettera", "x", false},
            {"due asterischi", "**", false},  {"blank in mezzo", "* *", false},
            {"tabulazione", "\t*", false},    // only spaces are blanks
        };
        ArchivioAperto a;
        a.db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) "
                       "VALUES ('Banca',10,1,0,0)");
        for (const Caso& c : casi) {
            a.db().Execute("INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc) VALUES (?,1,1,0)",
                           {Marzo(1)});
            const int id = a.Valore("SELECT max(MovID) FROM T_Mov").toInt();
            Marca(a.db(), id, c.sal);
            QVERIFY2(MovimentoSaldato(c.sal) == c.saldato, c.nome);
            QVERIFY2(MovimentoSaldato(c.sal.toString()) == c.saldato, c.nome);
            // On the table through an alias and on the view without one, each
            // row either settled or unsettled, never both nor neither.
            const auto conta = [&](const QString& sql) {
                return a.Valore(sql + " AND MovID=?", {id}).toInt();
            };
            const int si = conta("SELECT count(*) FROM T_Mov AS M WHERE " +
                                 SqlMovimentoSaldato("M"));
            const int no = conta("SELECT count(*) FROM T_Mov AS M WHERE " +
                                 SqlMovimentoNonSaldato("M"));
            QVERIFY2(si == (c.saldato ? 1 : 0) && no == 1 - si, c.nome);
            QVERIFY2(conta("SELECT count(*) FROM Q_Mov WHERE " + SqlMovimentoSaldato()) == si,
                     c.nome);
            QVERIFY2(conta("SELECT count(*) FROM Q_Mov WHERE " + SqlMovimentoNonSaldato()) == no,
                     c.nome);
        }
    }

    // The mark the program writes, stored as every writer stores it: "*", or
    // the empty text an empty cell of the register saves (never Null), read
    // back as written in C++ and in SQL.
    void marcaScritta() {
        ArchivioAperto a;
        a.db().Execute(
            "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) "
            "VALUES ('Banca',10,1,0,0)");
        for (const bool saldato : {true, false}) {
            a.db().Execute("INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, sal) VALUES (?,1,1,0,?)",
                           {Marzo(1), MarcaSaldato(saldato)});
            const int id = a.Valore("SELECT max(MovID) FROM T_Mov").toInt();
            QCOMPARE(a.Valore("SELECT quote(sal) FROM T_Mov WHERE MovID=?", {id}).toString(),
                     QString(saldato ? "'*'" : "''"));
            QCOMPARE(MovimentoSaldato(a.Valore("SELECT sal FROM T_Mov WHERE MovID=?", {id})),
                     saldato);
            const QString saldati =
                "SELECT count(*) FROM T_Mov WHERE MovID=? AND " + SqlMovimentoSaldato();
            QCOMPARE(a.Valore(saldati, {id}).toInt(), saldato ? 1 : 0);
        }
    }

    void marcaConBlankContataOvunque() {
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca", 1, 1000);
        const int g = m.archivio.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Varie'").toInt();
        m.Mov(banca, Marzo(2), 100, 0, true, 0, "a", g);
        const int blank = m.Mov(banca, Marzo(20), 0, 40, true, 0, "b", g);
        Marca(m.archivio.db(), blank, " *");
        m.Mov(banca, Marzo(5), 7, 0, false, 0, "c", g);
        const int lettera = m.Mov(banca, Marzo(6), 0, 5, false, 0, "d", g);
        Marca(m.archivio.db(), lettera, "x");

        // The totals and the balance as the rebuild counts them.
        RiorganizzaArchivio(false);
        QCOMPARE(m.Totale(banca, Marzo(1)), qMakePair(100.0, 40.0));
        QCOMPARE(m.Campo("Saldo", banca), 1060.0);

        // The register's month: settled and unsettled sums, one account and all.
        for (int risorsa : {banca, 0}) {
            double es = 0, us = 0, en = 0, un = 0;
            CalcolaTotaliMese(Marzo(1), risorsa, es, us, en, un);
            QCOMPARE(QList<double>({es, us, en, un}), QList<double>({100, 40, 7, 5}));
            double e = 0, u = 0;
            TotaliNonSaldati(Marzo(1), Marzo(31), risorsa, e, u);
            QCOMPARE(qMakePair(e, u), qMakePair(7.0, 5.0));
        }

        // The statistics of the month count the settled rows only.
        const statistiche::Tabella t = statistiche::Calcola(
            {Marzo(1), Marzo(31), banca, statistiche::Risorsa}, {}, {});
        double entrate = 0, uscite = 0, righe = 0;
        for (const statistiche::Riga& r : t.righe) {
            entrate += r.entrate;
            uscite += r.uscite;
            righe += r.numEntrate + r.numUscite;
        }
        QCOMPARE(entrate, 100.0);
        QCOMPARE(uscite, -40.0);
        QCOMPARE(righe, 2.0);

        // The grid draws it settled, the letter unsettled.
        m.Vedi(3, 2005, banca);
        const QList<int> ids = m.IDs();
        QCOMPARE(m.Stile(int(ids.indexOf(blank)) + 1, "DESCRIZIONE").colore, kNero);
        QCOMPARE(m.Stile(int(ids.indexOf(lettera)) + 1, "DESCRIZIONE").colore, kGrigio);

        // Opening balances taken back from the balances keep them.
        RiorganizzaArchivio(true);
        QCOMPARE(m.Campo("Saldo", banca), 1060.0);
        QCOMPARE(m.Campo("SaldoIni", banca), 1000.0);

        // Inverting turns what shows settled unsettled and the other way.
        m.Vedi(3, 2005, banca);
        m.grd->SelezionaArea(1, 1, NrRigheMese, 1);
        comandi::Esegui("mnuInvSaldo");
        QCOMPARE(Sal(m.archivio, blank), QString());
        QCOMPARE(Sal(m.archivio, lettera), QString("*"));
        QCOMPARE(m.Campo("Saldo", banca), 1000.0 + 7 - 5);
        QCOMPARE(c.Chiamate("MsgBox").size(), 0);
    }
};

ZOQ_TEST(tst_MovimentoSaldato)
#include "tst_MovimentoSaldato.moc"
