// Deleting the selected master row after confirmation.
#include <QListWidget>
#include <QTest>

#include "startup/DatiArchivio.h"
#include "startup/SupportoEditor.h"
#include "startup/TABCancella.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

namespace {

// Returns the new row's id. last_insert_rowid() belongs to the connection, so it must be read from
// the same database before another insert.
qint32 inserisci(jet::Database& db, const QString& sql, const QVariantList& valori) {
    db.Execute(sql, valori);
    auto rs = db.OpenRecordset("SELECT last_insert_rowid()", jet::dbOpenSnapshot);
    return rs->Fields(0).Value().toInt();
}

long righe(jet::Database& db, const QString& tabella) {
    auto rs = db.OpenRecordset("SELECT COUNT(*) FROM " + tabella, jet::dbOpenSnapshot);
    return rs->Fields(0).Value().toInt();
}

}  // namespace

// Deletes rows through a list selection and checks the list, the table and the message boxes
// together. init builds a chain of references: a movement uses Cassa, and Cassa uses the currency
// Franco, so neither can go, while Banca and Posta are free. Each test queues the answers to the
// boxes in a Copione, selects an entry by id and calls TABCancella with the matching recordset.
class tst_TABCancella : public QObject {
    Q_OBJECT

    jet::RecordsetPtr rsRisorse, rsValute;
    // A member that outlives each test, so init has to clear it before filling it again.
    QListWidget lst;
    qint32 cassa = 0, banca = 0, posta = 0, valuta = 0;

private slots:
    // The order matters: the currency comes before the resource that refers to it, and the
    // resource before its movement, because each insert needs the id returned by an earlier one.
    void init() {
        DatiArchivio().DbArchivio = zoqtest::ApriCopiaMaster();
        auto& db = *DatiArchivio().DbArchivio;
        valuta = inserisci(
            db, "INSERT INTO T_Valute (\"Desc\", Valuta, cambio) VALUES ('Franco', 'CHF', 1.1)",
            {});
        cassa =
            inserisci(db, "INSERT INTO T_Risorse (\"Desc\", Tipo, ValutaID) VALUES ('Cassa', 0, ?)",
                      {valuta});
        banca = inserisci(db, "INSERT INTO T_Risorse (\"Desc\", Tipo) VALUES ('Banca', 1)", {});
        posta = inserisci(db, "INSERT INTO T_Risorse (\"Desc\", Tipo) VALUES ('Posta', 1)", {});
        inserisci(db, "INSERT INTO T_Mov (RisorsaID, Ent, \"Desc\") VALUES (?, 10, 'x')", {cassa});
        rsRisorse = db.OpenRecordset("T_Risorse", jet::dbOpenTable);
        rsValute = db.OpenRecordset("T_Valute", jet::dbOpenTable);
        lst.clear();
        AggiungiVoce(&lst, "Banca", banca);
        AggiungiVoce(&lst, "Cassa", cassa);
        AggiungiVoce(&lst, "Posta", posta);
    }
    // The recordsets are released before the database they were opened from.
    void cleanup() {
        rsRisorse.reset();
        rsValute.reset();
        DatiArchivio().DbArchivio.reset();
    }

    // Two answers are queued in the order of the boxes: yes to the question, then OK to the
    // refusal. The entry must remain in the list, still selected, and T_Risorse must keep its 3
    // rows.
    void voceUsataRestaEDiceIlPerche() {
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        SelezionaID(&lst, cassa);
        TABCancella(rsRisorse, &lst);
        const auto box = c.Chiamate("MsgBox");
        QCOMPARE(box.size(), 2);
        QCOMPARE(box[0].Argomenti["testo"].toString(), QString("Vuoi cancellare la voce Cassa ?"));
        QCOMPARE(box[0].Argomenti["pulsanti"].toInt(), int(win::Pulsanti::SiNo));
        QCOMPARE(box[1].Argomenti["testo"].toString(),
                 QString("Impossibile cancellare una voce utilizzata nei movimenti o nello "
                         "scadenzario!"));
        QCOMPARE(box[1].Argomenti["icona"].toInt(), int(win::Icona::Esclamazione));
        QCOMPARE(lst.count(), 3);
        QCOMPARE(LeggiID(&lst), cassa);
        QCOMPARE(righe(*DatiArchivio().DbArchivio, "T_Risorse"), 3L);
    }

    // The third argument replaces the standard refusal text. Franco cannot be deleted because
    // Cassa refers to it.
    void messaggioDelChiamante() {
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QListWidget valute;
        AggiungiVoce(&valute, "Franco", valuta);
        SelezionaID(&valute, valuta);
        const QString m =
            "Impossibile eliminare una valuta utilizzata da risorse o voci dei "
            "rendimenti su investimenti finanziari!";
        TABCancella(rsValute, &valute, m);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), m);
        QCOMPARE(valute.count(), 1);
    }

    // Just one box: answering no ends the operation, with the selection and the table unchanged.
    void noNonCancella() {
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::No);
        SelezionaID(&lst, banca);
        TABCancella(rsRisorse, &lst);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(lst.count(), 3);
        QCOMPARE(LeggiID(&lst), banca);
        QCOMPARE(righe(*DatiArchivio().DbArchivio, "T_Risorse"), 3L);
    }

    // After a deletion the entry that moves into the same position is selected, or the new last
    // one if there is none. Posta at index 2 leaves Cassa at 1; then Banca at index 0 leaves Cassa
    // at 0.
    void cancellaESelezionaLaSeguente() {
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::Si);
        SelezionaID(&lst, posta);
        TABCancella(rsRisorse, &lst);
        QCOMPARE(lst.count(), 2);
        QCOMPARE(lst.currentItem()->text(), QString("Cassa"));  // the new last
        SelezionaID(&lst, banca);
        TABCancella(rsRisorse, &lst);
        QCOMPARE(lst.currentItem()->text(), QString("Cassa"));  // the one now in its place
        QCOMPARE(righe(*DatiArchivio().DbArchivio, "T_Risorse"), 1L);
    }

    // Two cases end without any box: no current entry, and an entry whose id 999 has no row in
    // T_Risorse.
    void nienteSelezionato() {
        zoqtest::Copione c;
        lst.setCurrentRow(-1);
        TABCancella(rsRisorse, &lst);
        AggiungiVoce(&lst, "Sparita", 999);
        SelezionaID(&lst, 999);
        TABCancella(rsRisorse, &lst);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }
};

ZOQ_TEST(tst_TABCancella)
#include "tst_TABCancella.moc"
