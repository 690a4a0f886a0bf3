// The default payment modes of a new account, by its kind.
#include <QTest>

#include "masterdata/ModalitaPredefinite.h"
#include "tests/support/archivio.h"
#include "tests/support/registro.h"

// Checks the payment modes AggiungiModalitaPredefinite writes for an account, given its ID and its
// kind. Each test opens its own archive, has Conto insert an account and return its ID, calls the
// function, then compares what Modi reads back from T_Modalita in ID order. Both the set of modes
// and their sequence count.
class tst_ModalitaPredefinite : public QObject {
    Q_OBJECT

    static QStringList Modi(zoqtest::ArchivioAperto& a, qint32 risorsa) {
        QStringList r;
        auto rs = a.db().OpenRecordset(
            "SELECT [Desc] FROM T_Modalita WHERE RisorsaID=? ORDER BY ModalitaID",
            jet::dbOpenSnapshot, {risorsa});
        for (; !rs->Eof(); rs->MoveNext()) r << rs->Fields(0).Value().toString();
        return r;
    }
    static qint32 Conto(zoqtest::ArchivioAperto& a, const QString& nome, short tipo) {
        a.db().Execute("INSERT INTO T_Risorse ([Desc], Tipo, ValutaID) VALUES (?,?,1)",
                       {nome, tipo});
        // The ID is looked up by name, so two accounts in one test need different names.
        return a.Valore("SELECT RisorsaID FROM T_Risorse WHERE [Desc]=?", {nome}).toInt();
    }

private slots:
    void modiDelTipoInOrdine() {
        zoqtest::ArchivioAperto a;
        const qint32 banca = Conto(a, "Banca", 10);
        const qint32 cassa = Conto(a, "Cassa", 0);
        const qint32 altro = Conto(a, "Altro", 70);
        AggiungiModalitaPredefinite(banca, 10);
        AggiungiModalitaPredefinite(cassa, 0);
        AggiungiModalitaPredefinite(altro, 70);
        QCOMPARE(Modi(a, banca), QStringList({"Assegno", "Bonifico", "Bancomat", "Addebito diretto",
                                              "Versamento", "Prelievo contanti"}));
        QCOMPARE(Modi(a, cassa), QStringList({"Contanti"}));
        QCOMPARE(Modi(a, altro), QStringList());  // a kind without defaults gets none
    }

    void dentroLaTransazioneDelChiamante() {
        zoqtest::ArchivioAperto a;
        const qint32 posta = Conto(a, "Posta", 20);
        // The caller owns this transaction: the seven modes are visible inside it, and its
        // Rollback must remove them all, which a commit made by the function itself would prevent.
        a.db().BeginTrans();
        AggiungiModalitaPredefinite(posta, 20);
        QCOMPARE(Modi(a, posta).size(), 7);
        a.db().Rollback();
        QCOMPARE(Modi(a, posta), QStringList());
    }
};

ZOQ_TEST(tst_ModalitaPredefinite)
#include "tst_ModalitaPredefinite.moc"
