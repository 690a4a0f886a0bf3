// The confirmation of a rule (its checks, their messages, focus and box
// corrections), the row written, and the deletion of a rule with its rows.
#include <QListWidget>
#include <QTest>
#include <functional>

#include "planner/ConfermaScadenza.h"
#include "planner/Scadenze.h"
#include "startup/DatiArchivio.h"
#include "startup/Liste.h"
#include "startup/SupportoEditor.h"
#include "startup/TABCancella.h"
#include "tests/planner/Scadenzario.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

using Modifica = std::function<void(ValoriScadenza&)>;

// A transaction rule that passes every check.
ValoriScadenza Valida() {
    // Monthly on day 1 (Per 0), three times from 01/01/2024. The check runs with no archive open,
    // so the IDs need only be other than 0.
    ValoriScadenza v;
    v.Descrizione = "Affitto";
    v.GruppoID = 1;
    v.RisorsaID = 1;
    v.Importo = "10";
    v.Dal = "01-01-2024";
    v.OgniN = "1";
    v.PerN = "3";
    v.TpoPer = 2;
    v.Per = 0;
    return v;
}

}  // namespace

// Lets a std::function travel through a test data column; it has to stand outside the unnamed
// namespace and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(Modifica)

class tst_ConfermaScadenza : public QObject {
    Q_OBJECT
private slots:
    // Each row spoils the valid rule through "modifica" and names the message and the box to
    // focus, both empty when the rule passes or no box is named. Rows with two faults pin the
    // order of the checks, since one message is reported.
    void controlli_data() {
        QTest::addColumn<Modifica>("modifica");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("fuoco");
        QTest::addColumn<Modifica>("verifica");  // the boxes afterwards
        // Serves both as "change nothing" and as "nothing to verify in the boxes".
        const Modifica niente = [](ValoriScadenza&) {};
        QTest::newRow("valida") << niente << "" << "" << niente;
        // Blanks count as no description, and this is reported ahead of the wrong date.
        QTest::newRow("senza descrizione")
            << Modifica([](ValoriScadenza& v) { v.Descrizione = "  "; v.Dal = "x"; })
            << "Specificare una descrizione della scadenza!" << "txt_sCod" << niente;
        // 31 February is no date, and the date is reported ahead of the missing category.
        QTest::newRow("senza gruppo, data errata")
            << Modifica([](ValoriScadenza& v) { v.GruppoID = 0; v.Dal = "31-02-2024"; })
            << "'Dalla data' obbligatoria!" << "txtDtaDa" << niente;
        QTest::newRow("senza gruppo") << Modifica([](ValoriScadenza& v) { v.GruppoID = 0; })
                                      << "'Gruppo' obbligatorio!" << "" << niente;
        QTest::newRow("senza risorsa") << Modifica([](ValoriScadenza& v) { v.RisorsaID = 0; })
                                       << "'Risorsa' obbligatoria!" << "" << niente;
        // A step without a number is refused and its box emptied, so "verifica" looks at the value
        // left in v.
        QTest::newRow("ogni n. meno")
            << Modifica([](ValoriScadenza& v) { v.OgniN = "-"; }) << "'Ogni n.' obbligatorio!"
            << "txtOgniN" << Modifica([](ValoriScadenza& v) { QCOMPARE(v.OgniN, QString()); });
        // Pasted: the step as a whole number is 0.
        QTest::newRow("ogni n. sotto uno")
            << Modifica([](ValoriScadenza& v) { v.OgniN = "0.5"; }) << "'Ogni n.' obbligatorio!"
            << "txtOgniN" << Modifica([](ValoriScadenza& v) { QCOMPARE(v.OgniN, QString()); });
        // Step, date and category are all wrong: the step is the one reported.
        QTest::newRow("ogni n. dopo la data")
            << Modifica([](ValoriScadenza& v) { v.OgniN = "0"; v.Dal = ""; v.GruppoID = 0; })
            << "'Ogni n.' obbligatorio!" << "txtOgniN" << niente;
        // A withdrawal account alone is no transfer; a destination account is needed as well.
        QTest::newRow("solo prelievo")
            << Modifica([](ValoriScadenza& v) {
                   v.Giroconto = true;
                   v.Trasferimento.GirRisorsaID = 1;
               })
            << "Giroconto non specificato!" << "" << niente;
        // With the transfer defined, neither the missing category nor the amount "abc" is held
        // against the rule.
        QTest::newRow("giroconto definito")
            << Modifica([](ValoriScadenza& v) {
                   v.Giroconto = true;
                   v.GruppoID = 0;
                   v.Importo = "abc";
                   v.Trasferimento.GirRisorsaID = 1;
                   v.Trasferimento.GirRisorsa1ID = 2;
               })
            << "" << "" << niente;
        QTest::newRow("tipo periodo") << Modifica([](ValoriScadenza& v) { v.TpoPer = -1; })
                                      << "Tipo periodo obbligatorio!" << "cboTpoPer" << niente;
        // Weeks need a weekday in Per; the next row shows that days do not.
        QTest::newRow("settimane senza periodo")
            << Modifica([](ValoriScadenza& v) { v.TpoPer = 1; v.Per = -1; })
            << "Periodo obbligatorio!" << "cboPer" << niente;
        QTest::newRow("giorni senza periodo")
            << Modifica([](ValoriScadenza& v) { v.TpoPer = 0; v.Per = -1; }) << "" << ""
            << niente;
        QTest::newRow("per n. zero")
            << Modifica([](ValoriScadenza& v) { v.PerN = "0"; }) << "'Per n. volte' obbligatorio!"
            << "txtPerN" << Modifica([](ValoriScadenza& v) { QCOMPARE(v.PerN, QString()); });
        // The count's message wins over the step's, yet the step's box is emptied too: the
        // correction does not wait for its own message.
        QTest::newRow("per n. non numerico")
            << Modifica([](ValoriScadenza& v) { v.PerN = "tre"; v.OgniN = "x"; })
            << "'Per n. volte' obbligatorio!" << "txtPerN"
            << Modifica([](ValoriScadenza& v) { QCOMPARE(v.OgniN, QString()); });
        // When the end date rules, the count is not required, and its empty box becomes "0" even
        // though the rule is refused for 31 April.
        QTest::newRow("fino a data errata")
            << Modifica([](ValoriScadenza& v) { v.PerNVolte = false; v.PerN = ""; v.Al = "31-04-2024"; })
            << "'Fino all data' obbligatoria!" << "txtDtaA"
            << Modifica([](ValoriScadenza& v) { QCOMPARE(v.PerN, QString("0")); });
        // Both dates are valid here, only their order is wrong, and no box gets the focus.
        QTest::newRow("fine prima dell'inizio")
            << Modifica([](ValoriScadenza& v) { v.PerNVolte = false; v.Al = "31-12-2023"; })
            << "'A data' deve essere maggiore di 'Da data'!" << "" << niente;
        // Equal dates are accepted: the rule still makes its row of 01/01/2024.
        QTest::newRow("fine uguale all'inizio")
            << Modifica([](ValoriScadenza& v) { v.PerNVolte = false; v.Al = "01-01-2024"; })
            << "" << "" << niente;
        // Every date of a rule in the register's years, the last one of n too.
        const QString anni = "La data deve essere compresa tra il 1980 e il 2079!";
        const auto mensile = [](const char* dal, const char* volte) {
            // Captured by value because the function runs in controlli, after this one has
            // returned; the pointers are to string literals, which stay valid.
            return Modifica([=](ValoriScadenza& v) {
                v.Dal = dal;
                v.Per = 14;  // day 15
                v.PerN = volte;
            });
        };
        const auto finoAl = [](const char* al) {
            return Modifica([=](ValoriScadenza& v) {
                v.PerNVolte = false;
                v.PerN = "";
                v.Al = al;
            });
        };
        // One day before the first year allowed; the next two rows test the end date on both sides
        // of 31/12/2079.
        QTest::newRow("dal 1979") << Modifica([](ValoriScadenza& v) { v.Dal = "31-12-1979"; })
                                  << anni << "txtDtaDa" << niente;
        QTest::newRow("fino al 2080") << finoAl("01-01-2080") << anni << "txtDtaA" << niente;
        QTest::newRow("fino al 2079") << finoAl("31-12-2079") << "" << "" << niente;
        QTest::newRow("120 rate al 2036") << mensile("15-01-2027", "120") << "" << "" << niente;
        // 60 monthly dates from 15/01/2075 end on 15/12/2079, still inside. One more, in the next
        // row, falls on 15/01/2080 and is refused at the count, though the start date is fine.
        QTest::newRow("ultima nel 2079") << mensile("15-01-2075", "60") << "" << "" << niente;
        QTest::newRow("ultima nel 2080")
            << mensile("15-01-2075", "61")
            << "L'ultima scadenza cadrebbe il 15-01-2080: le date devono essere comprese tra il "
               "1980 e il 2079!"
            << "txtPerN" << niente;
        // A rule until a date that would make no row is refused, naming the
        // date it would begin on.
        const auto finoDal = [](const char* dal, int tipo, int per, const char* al, int gio = -1) {
            return Modifica([=](ValoriScadenza& v) {
                v.PerNVolte = false;
                v.PerN = "";
                v.Dal = dal;
                v.TpoPer = tipo;
                v.Per = per;
                v.Gio = gio;
                v.Al = al;
            });
        };
        // Per 4 is day 5. 5 December comes before the start, so the first date is 05/01/2080, past
        // the end. The message is the one about no rows, not the one about the years.
        QTest::newRow("il 5 dopo la fine")
            << finoDal("10-12-2079", 2, 4, "31-12-2079")
            << "La prima scadenza cadrebbe il 05-01-2080, dopo la data finale (31-12-2079): la "
               "voce non creerebbe alcun movimento!"
            << "txtDtaA" << niente;
        // 2 January 2024 is a Tuesday, so the first Monday is the 8th, two days after the end.
        QTest::newRow("lunedi dopo la fine")
            << finoDal("02-01-2024", 1, 1, "06-01-2024")
            << "La prima scadenza cadrebbe il 08-01-2024, dopo la data finale (06-01-2024): la "
               "voce non creerebbe alcun movimento!"
            << "txtDtaA" << niente;
        // The first date falls exactly on the end date, which is included, so there is one row.
        QTest::newRow("il 5 alla fine") << finoDal("10-12-2024", 2, 4, "05-01-2025") << "" << ""
                                        << niente;
        // The first Monday of the start's month, before the start: one row.
        QTest::newRow("primo lunedi prima dell'inizio")
            << finoDal("20-01-2025", 2, 33, "25-01-2025", 1) << "" << "" << niente;
        // A blank amount is not an error: it passes and the box is set to "0".
        QTest::newRow("importo vuoto")
            << Modifica([](ValoriScadenza& v) { v.Importo = " "; }) << "" << ""
            << Modifica([](ValoriScadenza& v) { QCOMPARE(v.Importo, QString("0")); });
        QTest::newRow("importo negativo") << Modifica([](ValoriScadenza& v) { v.Importo = "-12,50"; })
                                          << "" << "" << niente;
        QTest::newRow("importo non valido")
            << Modifica([](ValoriScadenza& v) { v.Importo = "abc"; })
            << "Digitare un importo valido!" << "" << niente;
        // Numbers no amount can be; "1.000" typed, more decimals than are kept.
        for (const QString& t : {"1" + QString(310, '0'), QString("1e400"), QString("nan"),
                                 QString("inf"), QString("-inf"), QString("1e300"),
                                 QString("1,000")})
            QTest::newRow(qPrintable("importo " + t.left(12)))
                << Modifica([t](ValoriScadenza& v) { v.Importo = t; })
                << "Digitare un importo valido!" << "" << niente;
    }
    void controlli() {
        QFETCH(Modifica, modifica);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        QFETCH(Modifica, verifica);
        // A fresh valid rule for each row, so one row's change cannot reach the next.
        ValoriScadenza v = Valida();
        modifica(v);
        const EsitoControllo e = ControllaScadenza(v);
        QCOMPARE(e.Messaggio, messaggio);
        QCOMPARE(e.Fuoco, fuoco);
        // Last, because the check itself corrects the boxes of v. A QCOMPARE failing in here
        // leaves only the lambda, but the test is still marked as failed.
        verifica(v);
    }

    void riga() {
        Scadenzario s;
        ValoriScadenza v = s.Movimento(s.uscite, "-12,50");
        // An ID of 0 means no choice and must be stored as Null, as checked below.
        v.SoggettoID = 0;
        const int id = s.Salva(v);
        QCOMPARE(s.Campo(id, "Tipo").toString(), QString("M"));
        QCOMPARE(s.Campo(id, "tposca").toInt(), 1);
        QCOMPARE(s.Campo(id, "dtaA").toDouble(), 0.0);
        QCOMPARE(s.Campo(id, "perN").toDouble(), 5.0);
        // The amount typed with a comma is stored as a number.
        QCOMPARE(s.Campo(id, "imp").toDouble(), -12.5);
        QCOMPARE(s.Campo(id, "dtaDa").toDate(), QDate(2024, 1, 10));
        QVERIFY(!s.Campo(id, "SoggettoID").isValid());
        QVERIFY(!s.Campo(id, "risorsa1id").isValid());

        // Until a date with an empty count, in days; then a transfer, which
        // keeps the category it had.
        v.PerNVolte = false;
        v.PerN = "";
        v.Al = "20-01-2024";
        v.TpoPer = 0;
        v.Per = -1;
        // Saving with the ID rewrites the same row: tposca goes from 1 to 0, and the empty count
        // is stored as 0 instead of the old 5.
        s.Salva(v, id);
        QCOMPARE(s.Campo(id, "tposca").toInt(), 0);
        QCOMPARE(s.Campo(id, "perN").toDouble(), 0.0);
        QCOMPARE(s.Campo(id, "Per").toInt(), -1);
        QCOMPARE(s.Campo(id, "dtaA").toDate(), QDate(2024, 1, 20));
        ValoriScadenza g = s.Giroconto(false);
        // The transfer's own description would be Risparmio. The old one is kept so that "affitto"
        // below still has an "Affitto" to collide with.
        g.Descrizione = v.Descrizione;
        s.Salva(g, id);
        QCOMPARE(s.Campo(id, "Tipo").toString(), QString("G"));
        // The transfer boxes give no category, so this value can only come from the earlier save.
        QCOMPARE(s.Campo(id, "GruppoID").toInt(), s.uscite);
        QCOMPARE(s.Campo(id, "risorsa1id").toInt(), s.cassa);
        // With two accounts only, the unused leg has a Null account and an amount of 0.
        QVERIFY(!s.Campo(id, "risorsa2id").isValid());
        QCOMPARE(s.Campo(id, "imp2").toDouble(), 0.0);

        // Descriptions are unique in any letter case.
        ValoriScadenza doppia = s.Movimento(s.uscite, "1", "affitto");
        // Stays 0 if no error is thrown, and the comparison below then fails.
        long numero = 0;
        try {
            s.Salva(doppia);
        } catch (const Errore& e) {
            numero = e.Number;
        }
        QCOMPARE(numero, long(jet::err::Duplicato));
        // The refused row was cancelled, so the first rule is still the only one.
        QCOMPARE(s.r.archivio.Valore("SELECT count(*) FROM T_Scadenze").toInt(), 1);
    }

    // Three deletions in turn: answered No, refused because of a settled row, and carried out. A
    // second rule stands by to show that only the chosen one is touched.
    void cancellazione() {
        Scadenzario s;
        Copione c;
        ValoriScadenza v = s.Movimento(s.uscite, "10");
        const int id = s.Salva(v);
        const int altra = s.Salva(s.Movimento(s.uscite, "20", "Luce"));
        QVERIFY(s.Genera(id, v));
        QVERIFY(s.Genera(altra, s.Movimento(s.uscite, "20", "Luce")));
        QListWidget lista;
        const auto seleziona = [&](int scadenza) {
            // The list is loaded again from the table before the entry with this rule's ID is
            // selected.
            CaricaCTR("T_SCADENZE", Lista(&lista), QString(), QString());
            for (int i = 0; i < lista.count(); ++i)
                if (Lista(&lista).ItemData(i) == scadenza) lista.setCurrentRow(i);
        };
        const auto cancella = [&] {
            // Tenuto keeps what EliminaScadenza has done even when the rule turns out to be in
            // use, which is why the unsettled rows go while the rule stays.
            TABCancella(DatiArchivio().rsScadenze, Lista(&lista), QString(), EliminaScadenza,
                        LavoroSeInUso::Tenuto);
        };

        seleziona(id);
        // Answers are queued before the call that asks for them.
        c.Rispondi("MsgBox", win::Pulsante::No);
        cancella();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Vuoi cancellare la voce Affitto ?"));
        QCOMPARE(s.Righe(id).size(), 5);

        // A settled row keeps the rule and its entry; its unsettled rows go.
        const int saldata = s.MovID(id)[1];
        s.Salda(saldata);
        // Taken after settling, as the text includes sal.
        const QString rigaSaldata = s.Righe(id)[1];
        const QStringList altre = s.Righe(altra);
        // Two boxes in this order: the question, then the refusal.
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        cancella();
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Impossibile cancellare una voce utilizzata nei movimenti o nello "
                         "scadenzario!"));
        // Four of the five rows are gone. The MovID check after it shows that the settled row is
        // the same record, not one made again.
        QCOMPARE(s.Righe(id), QStringList{rigaSaldata});
        QCOMPARE(s.MovID(id), QList<int>{saldata});
        QCOMPARE(s.Righe(altra), altre);
        QCOMPARE(lista.count(), 2);
        QVERIFY(s.Campo(id, "Desc").isValid());
        // Removing rows must also take their amounts out of the held totals and balances.
        s.TotaliEsatti();

        // Only unsettled rows: they go with the rule.
        seleziona(altra);
        c.Rispondi("MsgBox", win::Pulsante::Si);
        cancella();
        QCOMPARE(lista.count(), 1);
        QVERIFY(!s.Campo(altra, "Desc").isValid());
        QCOMPARE(s.Righe(altra), QStringList());
        QCOMPARE(s.Righe(id), QStringList{rigaSaldata});

        s.TotaliEsatti();
        // Each queued answer was used, so no expected box failed to appear.
        QCOMPARE(c.RisposteRimaste(), 0);
    }
};

ZOQ_TEST(tst_ConfermaScadenza)
#include "tst_ConfermaScadenza.moc"
