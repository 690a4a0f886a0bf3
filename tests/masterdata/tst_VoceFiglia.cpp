// Names written under a parent row: the field's size counts every character
// of the name, and no NUL reaches the archive.
#include <QTest>

#include "masterdata/VoceFiglia.h"
#include "tests/support/archivio.h"
#include "tests/support/errore.h"
#include "tests/support/registro.h"

// Both tests write rows through ScriviVoceFiglia on the shared sub-category recordset, then read
// the table with separate SQL, so the checks see what was stored and not what the recordset holds.
// An id of 0 adds a row and returns its new id; another id rewrites that row. Each test opens its
// own archive and inserts the parents first, because the writes name them by the ids 1 and 2.
class tst_VoceFiglia : public QObject {
    Q_OBJECT

private slots:
    void nomiAlLimiteDelCampo() {
        zoqtest::ArchivioAperto a;
        a.db().Execute("INSERT INTO T_Gruppi ([Desc], tpo) VALUES ('Casa',1)");
        // Built from a QChar because a literal "\0" converted to QString ends at the NUL and gives
        // an empty string.
        const QString nul(QChar(0));
        const QString emoji = QString::fromUtf8("\xF0\x9F\x8F\xA0");  // one character, two QChar
        struct Caso {
            const char* nome;
            QString desc;
            long errore;
            // SQL hex() writes capital digits and toHex small ones, hence the toUpper on the
            // expected values.
            QString scritto;  // hex of the stored bytes
        } casi[] = {
            {"nome semplice", "Affitto", 0, QByteArray("Affitto").toHex().toUpper()},
            {"NUL tolto", "Lu" + nul + "ce", 0, QByteArray("Luce").toHex().toUpper()},
            {"NUL davanti a un nome lungo", "Ab" + nul + QString(9999, 'x'),
             jet::err::CampoTroppoPiccolo, QString()},
            {"30 caratteri", QString(30, 'a'), 0, QByteArray(30, 'a').toHex().toUpper()},
            {"31 caratteri", QString(31, 'b'), jet::err::CampoTroppoPiccolo, QString()},
            {"29 caratteri e un simbolo", QString(29, 'c') + emoji, 0,
             (QByteArray(29, 'c') + emoji.toUtf8()).toHex().toUpper()},
        };
        const jet::RecordsetPtr& rs = DatiArchivio().rsSottogruppi;
        for (const Caso& c : casi) {
            long errore = 0;
            qint32 id = 0;
            try {
                id = ScriviVoceFiglia(rs, 0, c.desc, "GruppoID", 1);
            } catch (const Errore& e) {
                errore = e.Number;
            }
            QVERIFY2(errore == c.errore, c.nome);
            // The next case uses the same recordset, so a refused write must not leave its edit
            // open.
            QCOMPARE(rs->EditMode(), int(jet::dbEditNone));
            if (c.errore) continue;
            QCOMPARE(a.Valore("SELECT hex([Desc]) FROM T_Sottogruppi WHERE SottogruppoID=?", {id})
                         .toString(),
                     c.scritto);
        }
        // Four of the six cases expect no error, so the two refused names must have left no row
        // behind.
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Sottogruppi").toInt(), 4);

        // A rename that does not fit leaves the stored name.
        const qint32 id = a.Valore("SELECT SottogruppoID FROM T_Sottogruppi WHERE [Desc]='Luce'").toInt();
        long errore = 0;
        try {
            // Without the NUL the name has 2 + 40 = 42 characters, over the limit of 30 that the
            // cases above fix.
            ScriviVoceFiglia(rs, id, "Lu" + nul + QString(40, 'y'), "GruppoID", 1);
        } catch (const Errore& e) {
            errore = e.Number;
        }
        QCOMPARE(errore, jet::err::CampoTroppoPiccolo);
        QCOMPARE(a.Valore("SELECT [Desc] FROM T_Sottogruppi WHERE SottogruppoID=?", {id}).toString(),
                 QString("Luce"));
    }

    // One name under one parent, accented letters in any case included; the
    // same name under another parent is another row, and a row keeps its
    // own name when written again.
    void nomeUnicoSottoIlPadre() {
        zoqtest::ArchivioAperto a;
        a.db().Execute("INSERT INTO T_Gruppi ([Desc], tpo) VALUES ('Casa',1), ('Auto',1)");
        const jet::RecordsetPtr& rs = DatiArchivio().rsSottogruppi;
        const qint32 spese = ScriviVoceFiglia(rs, 0, "SPESE CONDOMINIALITÀ", "GruppoID", 1);
        const qint32 altra = ScriviVoceFiglia(rs, 0, "Affitto", "GruppoID", 1);
        const auto scrivi = [&](qint32 id, const QString& nome, qint32 padre) {
            return zoqtest::NumeroErrore(
                [&] { ScriviVoceFiglia(rs, id, nome, "GruppoID", padre); });
        };
        // The two names differ in the case of the accented letter too, so a comparison folding
        // only ASCII letters would let this one through.
        QCOMPARE(scrivi(0, "spese condominialità", 1), jet::err::Duplicato);
        QCOMPARE(scrivi(altra, "Spese Condominialità", 1), jet::err::Duplicato);
        QCOMPARE(rs->EditMode(), int(jet::dbEditNone));
        QCOMPARE(scrivi(0, "spese condominialità", 2), 0L);
        // The duplicate check has to leave out the row being written, or saving it unchanged would
        // fail.
        QCOMPARE(scrivi(spese, "SPESE CONDOMINIALITÀ", 1), 0L);
        // The two rows written first and the one under parent 2; the refused writes add none.
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Sottogruppi").toInt(), 3);
        QCOMPARE(
            a.Valore("SELECT [Desc] FROM T_Sottogruppi WHERE SottogruppoID=?", {altra}).toString(),
            QString("Affitto"));
    }
};

ZOQ_TEST(tst_VoceFiglia)
#include "tst_VoceFiglia.moc"
