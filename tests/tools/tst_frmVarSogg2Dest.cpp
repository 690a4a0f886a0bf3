// Payees into destinations on one small archive with both collisions (a
// destination holding a payee's ID, one holding its name in other case):
// the destinations made or joined, the rows and due dates moved, the payee
// table emptied, balances untouched; the questions and a refused write.
#include <QPushButton>
#include <QTest>

#include "archives/RiorganizzazioneArchivio.h"
#include "register/frmMain.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"
#include "tools/SoggettiInDestinazioni.h"
#include "tools/frmVarSogg2Dest.h"

using namespace zoqtest;

namespace {

// Destinations 5 "Casa" and 8 "Verdi"; payees 5 "Rossi" (notes, not in
// use), 7 "verdi" and 12 "Bianchi"; rows and due dates naming them.
struct Soggetti {
    Registro r;
    Copione c;
    int banca = 0;

    void Esegui(const QString& sql, const QVariantList& valori = {}) {
        r.archivio.db().Execute(sql, valori);
    }

    Soggetti() {
        banca = r.Risorsa("Banca", 1, 1000);
        Esegui("INSERT INTO T_Destinazioni (DestinazioneID, Desc, Note) VALUES (5, 'Casa', 'c'), "
               "(8, 'Verdi', 'v')");
        Esegui("INSERT INTO T_Soggetti (SoggettoID, Desc, Note, InUso) VALUES (5, 'Rossi', "
               "'amico', 0), (7, 'verdi', NULL, -1), (12, 'Bianchi', NULL, -1)");
        const auto mov = [&](const char* desc, QVariant sogg, QVariant dest) {
            Esegui("INSERT INTO T_Mov (dtA, RisorsaID, Desc, Usc, Ent, sal, Giroconto, SoggettoID, "
                   "DestinazioneID) VALUES (?,?,?,10,0,'*',0,?,?)",
                   {QDate(2005, 3, 1), banca, desc, sogg, dest});
        };
        mov("m1", 5, 8);
        mov("m2", 7, QVariant());
        mov("m3", QVariant(), 5);
        mov("m4", 12, QVariant());
        Esegui("INSERT INTO T_Scadenze (Desc, SoggettoID, DestinazioneID) VALUES ('s1', 5, NULL), "
               "('s2', NULL, 8)");
        RiorganizzaArchivio(false);
    }

    // "desc destination payee" for the rows, then the due dates, by name;
    // the destinations as "ID name notes inuse".
    QStringList Stato() {
        QStringList s;
        for (const char* t : {"T_Mov", "T_Scadenze"}) {
            const auto rs = r.archivio.db().OpenRecordset(
                QString("SELECT X.Desc, coalesce(D.Desc, '-'), coalesce(CAST(X.SoggettoID AS TEXT), "
                        "'-') FROM %1 AS X LEFT JOIN T_Destinazioni AS D ON "
                        "D.DestinazioneID=X.DestinazioneID ORDER BY X.Desc")
                    .arg(t),
                jet::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext())
                s << rs->Fields(0).Value().toString() + ' ' + rs->Fields(1).Value().toString() +
                         ' ' + rs->Fields(2).Value().toString();
        }
        const auto rs = r.archivio.db().OpenRecordset(
            "SELECT DestinazioneID, Desc, coalesce(Note, 'Null'), InUso FROM T_Destinazioni "
            "ORDER BY Desc",
            jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            s << QString("%1 %2 %3 %4")
                     .arg(QList<int>{5, 8, 12}.contains(rs->Fields(0).Value().toInt())
                              ? rs->Fields(0).Value().toString()
                              : "nuovo",
                          rs->Fields(1).Value().toString(), rs->Fields(2).Value().toString(),
                          rs->Fields(3).Value().toString());
        s << "soggetti " + r.archivio.Valore("SELECT count(*) FROM T_Soggetti").toString();
        return s;
    }

    // Avvia with the answers to the two questions; the messages shown after them.
    QStringList Avvia(frmVarSogg2Dest& f, win::Pulsante prima, win::Pulsante seconda,
                      bool errore = false) {
        c.Rispondi("MsgBox", prima);
        if (prima == win::Pulsante::Si) c.Rispondi("MsgBox", seconda);
        if (errore) c.Rispondi("MsgBox", win::Pulsante::OK);
        const int n = c.Conta("MsgBox");
        f.cmdAvvia->click();
        QStringList t;
        const auto boxes = c.Chiamate("MsgBox");
        for (int i = n; i < boxes.size(); ++i) t << boxes[i].Argomenti["testo"].toString();
        return t;
    }
};

const QString kPrima = "Vuoi veramente spostare le informazioni dei 'Soggetti' nelle 'Destinazioni'?";
const QString kSeconda = "Il processo sarà irreversibile e sarebbe consigliabile fare prima una "
                         "copia di sicurezza. Vuoi veramente continuare?";

}  // namespace

class tst_frmVarSogg2Dest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { frmMain::Distruggi(); }

    void trasformazione() {
        Soggetti s;
        const QStringList totali = s.r.Totali();
        const double saldo = s.r.Campo("Saldo", s.banca);
        frmVarSogg2Dest f;
        f.show();
        QCOMPARE(s.Avvia(f, win::Pulsante::Si, win::Pulsante::Si), (QStringList{kPrima, kSeconda}));
        QVERIFY(!f.isVisible());
        // Rossi's ID 5 belongs to Casa: Rossi gets a new one. "verdi" joins
        // Verdi, which keeps its name and notes. Bianchi keeps its ID 12.
        QCOMPARE(s.Stato(), (QStringList{"m1 Rossi -", "m2 Verdi -", "m3 Casa -", "m4 Bianchi -",
                                         "s1 Rossi -", "s2 Verdi -",
                                         "12 Bianchi  true", "5 Casa c true",
                                         "nuovo Rossi amico false", "8 Verdi v true", "soggetti 0"}));
        QCOMPARE(s.r.Totali(), totali);
        QCOMPARE(s.r.Campo("Saldo", s.banca), saldo);
    }

    // No to either question, or a refused write: nothing changes.
    void nienteCambia() {
        Soggetti s;
        const QStringList prima = s.Stato();
        frmVarSogg2Dest f;
        f.show();
        QCOMPARE(s.Avvia(f, win::Pulsante::No, win::Pulsante::No), QStringList{kPrima});
        QCOMPARE(s.Avvia(f, win::Pulsante::Si, win::Pulsante::No), (QStringList{kPrima, kSeconda}));
        QCOMPARE(s.Stato(), prima);
        s.Esegui("CREATE TRIGGER no_dest BEFORE INSERT ON T_Destinazioni WHEN NEW.Desc='Bianchi' "
                 "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
        const QStringList m = s.Avvia(f, win::Pulsante::Si, win::Pulsante::Si, true);
        QCOMPARE(m.size(), 3);
        QVERIFY2(m[2].contains("frmVarSogg2Dest!cmdAvvia_Click"), qPrintable(m[2]));
        QCOMPARE(s.Stato(), prima);
        QVERIFY(f.isVisible());
    }

    // A payee joins the destination of its name in any letter case,
    // accented letters too.
    void nomeAccentato() {
        Registro r;
        jet::Database& db = r.archivio.db();
        db.Execute("INSERT INTO T_Destinazioni (DestinazioneID, Desc) VALUES (3, 'Caffè Nerò')");
        db.Execute("INSERT INTO T_Soggetti (SoggettoID, Desc) VALUES (4, 'CAFFÈ NERÒ')");
        TrasformaSoggettiInDestinazioni();
        QCOMPARE(r.archivio.Valore("SELECT group_concat(DestinazioneID || Desc) FROM "
                                   "T_Destinazioni"),
                 QVariant("3Caffè Nerò"));
    }

    // More payees than one statement carries: every row reaches its own
    // payee's destination, and the relations are checked again afterwards.
    void moltiSoggetti() {
        Registro r;
        Copione c;
        const int banca = r.Risorsa("Banca", 1, 1000);
        jet::Database& db = r.archivio.db();
        const QString serie =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 650) ";
        db.Execute(serie + "INSERT INTO T_Soggetti (SoggettoID, Desc, InUso) "
                           "SELECT i, 'Soggetto è ' || i, -1 FROM n");
        db.Execute(serie + "INSERT INTO T_Mov (dtA, RisorsaID, Desc, Usc, Ent, sal, Giroconto, "
                           "SoggettoID) SELECT ?, ?, i, 1, 0, '*', 0, i FROM n",
                   {QDate(2005, 3, 1), banca});
        TrasformaSoggettiInDestinazioni();
        QCOMPARE(r.archivio
                     .Valore("SELECT count(*) FROM T_Mov AS M JOIN T_Destinazioni AS D USING "
                             "(DestinazioneID) WHERE M.SoggettoID IS NULL AND "
                             "D.Desc = 'Soggetto è ' || M.Desc")
                     .toInt(),
                 650);
        QCOMPARE(r.archivio.Valore("SELECT count(*) FROM T_Soggetti").toInt(), 0);
        try {
            db.Execute("UPDATE T_Mov SET DestinazioneID=99999");
            QFAIL("a row named a destination that does not exist");
        } catch (const Errore& e) {
            QCOMPARE(e.Number, long(jet::err::InUsoRiferimento));
        }
    }
};

ZOQ_TEST(tst_frmVarSogg2Dest)
#include "tst_frmVarSogg2Dest.moc"
