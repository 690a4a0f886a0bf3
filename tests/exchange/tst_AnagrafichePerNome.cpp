// Master rows found or created by name: trimming and cutting, case (accented
// letters too), the category's direction, rows under two parents, quotes,
// the empty name, the main currency of a new account.
#include <QTest>

#include "exchange/AnagrafichePerNome.h"
#include "tests/support/archivio.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

int Conta(ArchivioAperto& a, const QString& tabella) {
    return a.Valore("SELECT COUNT(*) FROM " + tabella).toInt();
}

}  // namespace

class tst_AnagrafichePerNome : public QObject {
    Q_OBJECT
private slots:
    void gruppoTagliatoEDirezione() {
        ArchivioAperto a;
        AnagrafichePerNome l;
        QString nome = "  Spese casa  ";
        const QVariant id = l.IDGruppo(nome, -10);
        QCOMPARE(nome, QString("Spese casa"));
        QCOMPARE(a.Valore("SELECT \"Desc\" FROM T_Gruppi WHERE GruppoID=?", {id}).toString(),
                 QString("Spese casa"));
        QCOMPARE(a.Valore("SELECT tpo FROM T_Gruppi WHERE GruppoID=?", {id}).toInt(), 1);

        // Another case finds it; an income turns it into "both", which stays.
        nome = "SPESE CASA";
        QCOMPARE(l.IDGruppo(nome, 20), id);
        QCOMPARE(a.Valore("SELECT tpo FROM T_Gruppi WHERE GruppoID=?", {id}).toInt(), 2);
        nome = "spese casa";
        QCOMPARE(l.IDGruppo(nome, 5), id);
        QCOMPARE(a.Valore("SELECT tpo FROM T_Gruppi WHERE GruppoID=?", {id}).toInt(), 2);
        QCOMPARE(Conta(a, "T_Gruppi"), 1);

        // New ones: income 0, a zero amount expense; used the same way, unchanged.
        struct Caso {
            const char* nome;
            double importo;
            int tpo;
        };
        for (const Caso& c : {Caso{"Stipendio", 100, 0}, Caso{"Varie", 0, 1},
                              Caso{"Stipendio", 50, 0}, Caso{"Varie", -3, 1}}) {
            QString n = c.nome;
            const QVariant g = l.IDGruppo(n, c.importo);
            QCOMPARE(a.Valore("SELECT tpo FROM T_Gruppi WHERE GruppoID=?", {g}).toInt(), c.tpo);
        }
        QCOMPARE(Conta(a, "T_Gruppi"), 3);
    }

    void nomiComeDati() {
        ArchivioAperto a;
        AnagrafichePerNome l;
        // An apostrophe is data, twice the same row.
        QString nome = "O'Reilly";
        const QVariant s = l.IDSoggetto(nome);
        nome = "O'Reilly";
        QCOMPARE(l.IDSoggetto(nome), s);
        QCOMPARE(Conta(a, "T_Soggetti"), 1);
        QCOMPARE(a.Valore("SELECT \"Desc\" FROM T_Soggetti").toString(), QString("O'Reilly"));
        // A text that looks like a command is a name as any other.
        nome = "![INIT]";
        QVERIFY(l.IDSoggetto(nome).isValid());
        QCOMPARE(Conta(a, "T_Soggetti"), 2);

        // 40 characters: the first 30, in the archive and in the caller's variable.
        nome = QString("Destinazione lunghissima oltre il limite").left(40);
        QCOMPARE(nome.size(), 40);
        const QVariant d = l.IDDestinazione(nome);
        QCOMPARE(nome, QString("Destinazione lunghissima oltre"));
        QCOMPARE(
            a.Valore("SELECT \"Desc\" FROM T_Destinazioni WHERE DestinazioneID=?", {d}).toString(),
            nome);

        // Empty and blank names: Null, nothing added.
        for (QString vuoto : {QString(), QString("   ")}) {
            QVERIFY(!l.IDRisorsa(vuoto).isValid());
            QVERIFY(!l.IDSoggetto(vuoto).isValid());
        }
        QCOMPARE(Conta(a, "T_Risorse"), 0);

        // Accented letters in another case find the row.
        nome = "CAFFÈ";
        const QVariant c = l.IDDestinazione(nome);
        nome = "caffè";
        QCOMPARE(l.IDDestinazione(nome), c);
        nome = "Caffe";
        QVERIFY(l.IDDestinazione(nome) != c);
    }

    void righeSottoDuePadri() {
        ArchivioAperto a;
        AnagrafichePerNome l;
        QString g1 = "Casa", g2 = "Auto", r1 = "Banca", r2 = "Cassa";
        const int gruppo1 = l.IDGruppo(g1, -1).toInt(), gruppo2 = l.IDGruppo(g2, -1).toInt();
        QString luce = "Luce";
        const QVariant s1 = l.IDSottogruppo(luce, gruppo1);
        luce = "LUCE";
        QCOMPARE(l.IDSottogruppo(luce, gruppo1), s1);
        luce = "Luce";
        const QVariant s2 = l.IDSottogruppo(luce, gruppo2);
        QVERIFY(s1 != s2);
        QCOMPARE(a.Valore("SELECT GruppoID FROM T_Sottogruppi WHERE SottogruppoID=?", {s2}).toInt(),
                 gruppo2);

        const QVariant ris1 = l.IDRisorsa(r1), ris2 = l.IDRisorsa(r2);
        QString bonifico = "Bonifico";
        const QVariant m1 = l.IDModalita(bonifico, ris1.toInt());
        const QVariant m2 = l.IDModalita(bonifico, ris2.toInt());
        QVERIFY(m1 != m2);
        QCOMPARE(Conta(a, "T_Modalita"), 2);
        // A new account: main currency, no payment modes of its own kind.
        QCOMPARE(a.Valore("SELECT ValutaID FROM T_Risorse WHERE RisorsaID=?", {ris1}).toInt(),
                 DatiArchivio().IDValutaPrincipale);
        QVERIFY(DatiArchivio().IDValutaPrincipale != 0);
    }
};

ZOQ_TEST(tst_AnagrafichePerNome)
#include "tst_AnagrafichePerNome.moc"
