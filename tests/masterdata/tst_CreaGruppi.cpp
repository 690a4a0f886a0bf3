// The default categories: CreaGruppi on its own, and the lists of each kind
// of use on a fresh archive.
#include <QTest>

#include "masterdata/CreaGruppi.h"
#include "masterdata/ListeCategorie.h"
#include "tests/support/archivio.h"
#include "tests/support/registro.h"

namespace {

// A category as read back from the archive. Tipo starts at -1, a value no test stores, so a blank
// Categoria can't pass for one of type 0, 1 or 2.
struct Categoria {
    QString Nome;
    int Tipo = -1;
    QStringList Sotto;
};

// Every category by its ID order, with its sub-categories in the order written.
QVector<Categoria> Categorie(zoqtest::ArchivioAperto& a) {
    QVector<Categoria> r;
    auto g = a.db().OpenRecordset("SELECT GruppoID, [Desc], tpo FROM T_Gruppi ORDER BY GruppoID",
                                  jet::dbOpenSnapshot);
    // One inner query per category: field 0 is the ID that selects its sub-categories, fields 1
    // and 2 give the name and type.
    for (; !g->Eof(); g->MoveNext()) {
        Categoria c{g->Fields(1).Value().toString(), g->Fields(2).Value().toInt(), {}};
        auto s = a.db().OpenRecordset(
            "SELECT [Desc] FROM T_Sottogruppi WHERE GruppoID=? ORDER BY SottogruppoID",
            jet::dbOpenSnapshot, {g->Fields(0).Value()});
        for (; !s->Eof(); s->MoveNext()) c.Sotto << s->Fields(0).Value().toString();
        r << c;
    }
    return r;
}

// The comparison is exact, letter case included. A name that isn't there gives a blank Categoria,
// with Tipo -1 and no sub-categories.
Categoria Trova(const QVector<Categoria>& tutte, const QString& nome) {
    for (const Categoria& c : tutte)
        if (c.Nome == nome) return c;
    return {};
}

}  // namespace

// Each test that writes builds its own ArchivioAperto, which starts with no categories, so the
// expected counts are absolute and the tests can run in any order.
class tst_CreaGruppi : public QObject {
    Q_OBJECT
private slots:
    // "auto" finds the stored "Auto" whatever the case, so no second row appears. The 0 passed
    // here does not replace the stored type 1, and the blanks around "a" and "b" are trimmed.
    void categoriaEsistenteTieneIlTipo() {
        zoqtest::ArchivioAperto a;
        a.db().Execute("INSERT INTO T_Gruppi ([Desc], tpo) VALUES ('Auto', 1)");
        CreaGruppi(0, "auto", " a , b ");
        const auto c = Categorie(a);
        QCOMPARE(c.size(), 1);
        QCOMPARE(c[0].Nome, QString("Auto"));
        QCOMPARE(c[0].Tipo, 1);
        QCOMPARE(c[0].Sotto, QStringList({"a", "b"}));
        QCOMPARE(a.Valore("SELECT min(InUso) FROM T_Sottogruppi").toInt(), -1);
    }

    void liste_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QStringList>("sotto");
        QTest::newRow("vuota") << "" << QStringList();
        // Blanks around a piece go, those inside it stay.
        QTest::newRow("blank interni")
            << "  Luna Park ,Video HiFi" << QStringList({"Luna Park", "Video HiFi"});
        // An empty piece ends the reading: "y", after the double comma, is never created.
        QTest::newRow("pezzo vuoto chiude") << "x,,y" << QStringList({"x"});
        QTest::newRow("virgola finale") << "x," << QStringList({"x"});
        // Blanks alone trim to an empty first piece, so the category is stored without
        // sub-categories.
        QTest::newRow("solo blank") << "   " << QStringList();
    }
    void liste() {
        QFETCH(QString, lista);
        QFETCH(QStringList, sotto);
        zoqtest::ArchivioAperto a;
        CreaGruppi(2, "Nuova", lista);
        const auto c = Categorie(a);
        QCOMPARE(c.size(), 1);
        QCOMPARE(c[0].Tipo, 2);
        QCOMPARE(c[0].Sotto, sotto);
        QCOMPARE(a.Valore("SELECT min(InUso) FROM T_Gruppi").toInt(), -1);
    }

    // A second call on the same category adds just the names it lacks: "gas" is found as "Gas" and
    // skipped, "Acqua" goes after the two already there. The spelling stored first is the one that
    // stays.
    void sottocategoriaPresenteSaltata() {
        zoqtest::ArchivioAperto a;
        CreaGruppi(1, "Casa", "Luce,Gas");
        CreaGruppi(1, "CASA", "gas,Acqua");
        // Accented letters in another case: the same names.
        CreaGruppi(1, "PUBBLICITÀ", "Tassa pubblicità");
        // À and à must count as the same letter both for the category and for its sub-categories,
        // so "Radio" is the one new row here.
        CreaGruppi(1, "Pubblicità", "TASSA PUBBLICITÀ,Radio");
        const auto c = Categorie(a);
        QCOMPARE(c.size(), 2);
        QCOMPARE(c[0].Sotto, QStringList({"Luce", "Gas", "Acqua"}));
        QCOMPARE(c[1].Nome, QString("PUBBLICITÀ"));
        QCOMPARE(c[1].Sotto, QStringList({"Tassa pubblicità", "Radio"}));
    }

    void famiglia() {
        zoqtest::ArchivioAperto a;
        CreaCategorieUso('F', 0);
        const auto c = Categorie(a);
        QCOMPARE(c.size(), 16);
        QCOMPARE(c[0].Nome, QString("Stipendio"));
        QCOMPARE(c[0].Tipo, 0);
        QVERIFY(c[0].Sotto.isEmpty());
        // "Regali" stands under both "Entrate varie" and "Uscite varie": a sub-category's name has
        // to be unique within its category, not in the whole table.
        QCOMPARE(Trova(c, "Entrate varie").Sotto,
                 QStringList({"Interessi attivi", "Regali", "Rimborsi"}));
        QCOMPARE(Trova(c, "Uscite varie").Sotto,
                 QStringList({"Commissioni banca", "Interessi passivi", "Regali"}));
        // Compared letter for letter with the stored name, so the spelling here and in the list
        // can only change together.
        QCOMPARE(Trova(c, "Abitazione").Sotto.at(2), QString("Tingeggiatura"));
        // The loop starts at 1 because "Stipendio", at 0, is the one category without
        // sub-categories. The types are checked from 2 on.
        for (int i = 1; i < c.size(); ++i) QVERIFY(!c[i].Sotto.isEmpty());
        for (int i = 2; i < c.size(); ++i) QCOMPARE(c[i].Tipo, 1);
    }

    void personaleComeFamiglia() {
        zoqtest::ArchivioAperto f;
        CreaCategorieUso('F', 3);
        // CreaCategorieUso takes no archive as argument, so the family's list is copied out before
        // the second archive is opened.
        const auto famiglia = Categorie(f);
        zoqtest::ArchivioAperto p;
        CreaCategorieUso('P', 3);
        const auto personale = Categorie(p);
        // Equal sizes are checked first, because the loop uses one index for both lists.
        QCOMPARE(personale.size(), famiglia.size());
        for (int i = 0; i < famiglia.size(); ++i) {
            QCOMPARE(personale[i].Nome, famiglia[i].Nome);
            QCOMPARE(personale[i].Sotto, famiglia[i].Sotto);
        }
    }

    void settoreZero() {
        zoqtest::ArchivioAperto a;
        CreaCategorieUso('A', 0);
        const auto c = Categorie(a);
        int entrate = 0;
        // Counted over the whole list, since Trova stops at the first match and would hide a
        // duplicate. Each comparison adds 0 or 1.
        for (const Categoria& x : c) entrate += x.Nome == "Entrate varie";
        QCOMPARE(entrate, 1);
        const Categoria e = Trova(c, "Entrate varie");
        QCOMPARE(e.Tipo, 0);
        QCOMPARE(e.Sotto, QStringList({"Interessi attivi", "Vendita beni usati",
                                       "Recupero insoluti", "Cessione brevetti"}));
        QCOMPARE(Trova(c, "Spese generali").Sotto.size(), 9);
        const Categoria soci = Trova(c, "Trasferimento soci");
        QCOMPARE(soci.Tipo, 2);
        QCOMPARE(soci.Sotto, QStringList({"Ordinario", "Straordinario"}));
        // Sub-categories are read by ID, so the last one is the last written.
        QCOMPARE(Trova(c, "Automezzi").Sotto.last(), QString("Autocarri"));
    }

    void ogniSettore_data() {
        QTest::addColumn<int>("settore");
        QTest::addColumn<int>("categorie");    // distinct, after the business list
        QTest::addColumn<QString>("ultima");   // the sector's last category
        QTest::addColumn<int>("sottoUltima");  // its sub-categories
        QTest::newRow("0 Industria / Artigianato") << 0 << 18 << "Spese generali" << 9;
        QTest::newRow("1 Commercio al dettaglio") << 1 << 17 << "Merci c/acquisti" << 0;
        QTest::newRow("2 Commercio all'ingrosso") << 2 << 19 << "Spese di vendita" << 2;
        QTest::newRow("3 Agricoltura / Allevamento") << 3 << 16 << "Acquisti" << 6;
        QTest::newRow("4 Consulenza / Studio professionale")
            << 4 << 16 << "Movimentazioni c/terzi" << 6;
        QTest::newRow("5 Associazione / Club") << 5 << 15 << "Stipendi" << 2;
        QTest::newRow("6 Altro") << 6 << 12 << "Stipendi" << 0;
    }
    void ogniSettore() {
        QFETCH(int, settore);
        QFETCH(int, categorie);
        QFETCH(QString, ultima);
        QFETCH(int, sottoUltima);
        zoqtest::ArchivioAperto a;
        CreaCategorieUso('A', settore);  // an error fails the test
        const auto c = Categorie(a);
        QCOMPARE(c.size(), categorie);
        QCOMPARE(Trova(c, ultima).Sotto.size(), sottoUltima);
        QSet<QString> nomi;
        for (const Categoria& x : c) {
            // Lower case on both sides, because CreaGruppi treats names that differ in case as one
            // category. The message names the duplicate.
            QVERIFY2(!nomi.contains(x.Nome.toLower()), qPrintable(x.Nome));
            nomi << x.Nome.toLower();
            // A set drops repeats, so equal sizes mean that no name occurs twice under this
            // category.
            QCOMPARE(QSet<QString>(x.Sotto.begin(), x.Sotto.end()).size(), x.Sotto.size());
        }
        // Every name of the lists that ran stands under its category.
        int attese = 0;
        // Adds up the pieces of both lists, for example 3 for "a,b,c" and 0 for an empty text. The
        // sum equals the row count only while no sub-category is repeated within a category, since
        // CreaGruppi skips those it finds.
        for (auto lista : {ListaAttivita(), ListaSettore(settore)})
            for (const CategoriaPredefinita& v : lista)
                attese +=
                    int(QString::fromUtf8(v.Sottocategorie).split(',', Qt::SkipEmptyParts).size());
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Sottogruppi").toInt(), attese);
    }

    // Sectors run from 0 to 6; the numbers just outside give an empty list.
    void settoreFuoriElenco() { QVERIFY(ListaSettore(7).empty() && ListaSettore(-1).empty()); }
};

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// below the class.
ZOQ_TEST(tst_CreaGruppi)
#include "tst_CreaGruppi.moc"
