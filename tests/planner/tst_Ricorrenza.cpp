// The dates of a schedule: days, weeks, days of the month with their
// roll-over, the last day, the n-th and last weekday, count against end date.
#include <QTest>

#include "planner/Ricorrenza.h"
#include "platform/errore.h"
#include "tests/support/registro.h"

namespace {

// Positions of the window's lists.
enum { Giorni = 0, Settimane = 1, Mesi = 2 };
// Sunday is 0 here, whereas QDate::dayOfWeek gives it 7.
enum { Domenica = 0, Lunedi, Martedi, Mercoledi, Giovedi, Venerdi, Sabato };
// Positions start from 0: day 31 is 30, which puts UltimoGiorno right after it at 31.
int Giorno(int g) { return g - 1; }  // " 1" .. " 31"
enum { UltimoGiorno = 31, Primo = 33, Secondo = 34, Terzo = 35, Ultimo = 36 };

// Takes the boxes through both steps, reading and date building, as one text. A schedule with no
// dates gives an empty string.
QString Date(const CaselleRicorrenza& c) {
    QStringList r;
    for (const QDate& d : DateRicorrenza(RicorrenzaDaCaselle(c))) r << d.toString("dd/MM/yyyy");
    return r.join(' ');
}

// The presence of an end date decides which limit rules: without al the count is used, with it
// PerNVolte is false and volte is left empty.
CaselleRicorrenza Caselle(int unita, const char* ogni, int per, int gio, const char* dal,
                          const char* volte, const char* al = "") {
    CaselleRicorrenza c;
    c.TpoPer = unita;
    c.OgniN = ogni;
    c.Per = per;
    c.Gio = gio;
    c.Dal = dal;
    c.PerN = volte;
    c.Al = al;
    c.PerNVolte = QString(al).isEmpty();
    return c;
}

}  // namespace

Q_DECLARE_METATYPE(CaselleRicorrenza)

class tst_Ricorrenza : public QObject {
    Q_OBJECT
private slots:
    void date_data() {
        QTest::addColumn<CaselleRicorrenza>("caselle");
        QTest::addColumn<QString>("attese");
        QTest::newRow("3 giorni") << Caselle(Giorni, "3", -1, -1, "10-01-2024", "4")
                                  << "10/01/2024 13/01/2024 16/01/2024 19/01/2024";
        QTest::newRow("giorno bisestile") << Caselle(Giorni, "1", -1, -1, "27-02-2024", "4")
                                          << "27/02/2024 28/02/2024 29/02/2024 01/03/2024";
        // 3 January 2024 is a Wednesday: the first date is the following Monday, the 8th, and the
        // steps of 14 days run from there. The next row shows that a start already on a Monday
        // counts.
        QTest::newRow("2 settimane lunedi") << Caselle(Settimane, "2", Lunedi, -1, "03-01-2024", "3")
                                            << "08/01/2024 22/01/2024 05/02/2024";
        QTest::newRow("settimana dal lunedi") << Caselle(Settimane, "1", Lunedi, -1, "08-01-2024", "2")
                                              << "08/01/2024 15/01/2024";
        // A day the month lacks runs over into the next one: 31 February 2023 becomes 3 March.
        // Each date is worked out from its own month, not from the date before, so March still has
        // its 31st.
        QTest::newRow("31 fino a dicembre")
            << Caselle(Mesi, "1", Giorno(31), -1, "31-01-2023", "", "31-12-2023")
            << "31/01/2023 03/03/2023 31/03/2023 01/05/2023 31/05/2023 01/07/2023 31/07/2023 "
               "31/08/2023 01/10/2023 31/10/2023 01/12/2023 31/12/2023";
        // 30 January is before the start and is skipped; 30 February 2024 then becomes 1 March.
        QTest::newRow("30 dal 31 gennaio bisestile")
            << Caselle(Mesi, "1", Giorno(30), -1, "31-01-2024", "3")
            << "01/03/2024 30/03/2024 30/04/2024";
        // 2025 and 2026 have no 29 February, so both give 1 March.
        QTest::newRow("29 febbraio ogni 12 mesi")
            << Caselle(Mesi, "12", Giorno(29), -1, "29-02-2024", "3")
            << "29/02/2024 01/03/2025 01/03/2026";
        // The first date would be 10/02/2024, one day past the end, so there is none. With the end
        // on that very day, in the next row, it is included.
        QTest::newRow("10 fino a prima del primo")
            << Caselle(Mesi, "1", Giorno(10), -1, "15-01-2024", "", "09-02-2024") << "";
        QTest::newRow("10 fino al primo")
            << Caselle(Mesi, "1", Giorno(10), -1, "15-01-2024", "", "10-02-2024") << "10/02/2024";
        // 15 November is before the start, so the series begins one month later, not two; the step
        // of 2 applies only from December on.
        QTest::newRow("15 ogni 2 mesi oltre l'anno")
            << Caselle(Mesi, "2", Giorno(15), -1, "20-11-2024", "3")
            << "15/12/2024 15/02/2025 15/04/2025";
        QTest::newRow("ultimo giorno") << Caselle(Mesi, "1", UltimoGiorno, -1, "15-02-2024", "3")
                                       << "29/02/2024 31/03/2024 30/04/2024";
        // Unlike a plain day of the month, the n-th weekday is not held to the start: 6 January is
        // kept though the start is the 20th.
        QTest::newRow("primo lunedi prima dell'inizio")
            << Caselle(Mesi, "1", Primo, Lunedi, "20-01-2025", "3")
            << "06/01/2025 03/02/2025 03/03/2025";
        QTest::newRow("ultimo venerdi") << Caselle(Mesi, "1", Ultimo, Venerdi, "20-01-2025", "3")
                                        << "31/01/2025 28/02/2025 28/03/2025";
        QTest::newRow("terzo mercoledi") << Caselle(Mesi, "1", Terzo, Mercoledi, "01-01-2024", "3")
                                         << "17/01/2024 21/02/2024 20/03/2024";
        // A month with five Wednesdays: the last one is the fifth.
        QTest::newRow("ultimo mercoledi, il quinto")
            << Caselle(Mesi, "1", Ultimo, Mercoledi, "01-01-2024", "2") << "31/01/2024 28/02/2024";
        // 1 June 2024 is itself a Saturday, so the second is the 8th. The end date, 13 July, is
        // included.
        QTest::newRow("secondo sabato fino al giorno")
            << Caselle(Mesi, "1", Secondo, Sabato, "01-06-2024", "", "13-07-2024")
            << "08/06/2024 13/07/2024";
    }
    void date() {
        QFETCH(CaselleRicorrenza, caselle);
        QFETCH(QString, attese);
        QCOMPARE(Date(caselle), attese);
    }

    void limiti() {
        // A count or step past 16 bits, the 32768th date, a year past 9999.
        const auto numero = [](const CaselleRicorrenza& c) {
            // Gives the number of the error thrown, or 0 if the dates were built.
            try {
                DateRicorrenza(RicorrenzaDaCaselle(c));
            } catch (const Errore& e) {
                return e.Number;
            }
            return 0L;
        };
        QCOMPARE(numero(Caselle(Giorni, "1", -1, -1, "01-01-2024", "40000")), 6L);
        QCOMPARE(numero(Caselle(Giorni, "32768", -1, -1, "01-01-2024", "1")), 6L);
        // 32767 dates are the most a schedule may have, and they must all come out.
        QCOMPARE(DateRicorrenza(RicorrenzaDaCaselle(Caselle(Giorni, "1", -1, -1, "01-01-2024",
                                                            "32767")))
                     .size(),
                 32767);
        // No count is given here: the days up to 2200 are over 64,000, so the limit holds for end
        // dates too.
        QCOMPARE(numero(Caselle(Giorni, "1", -1, -1, "01-01-2024", "", "31-12-2200")), 6L);
        // Yearly from 9998, the third date would fall in the year 10000.
        QCOMPARE(numero(Caselle(Mesi, "12", Giorno(1), -1, "01-01-9998", "5")), 6L);
        // A weekday that no list gives would never be found.
        QCOMPARE(numero(Caselle(Settimane, "1", -1, -1, "01-01-2024", "2")), 5L);
        QCOMPARE(numero(Caselle(Mesi, "1", Ultimo, -1, "01-01-2024", "2")), 5L);
        // 31 February gives error 13, the type mismatch, not the overflow above.
        QCOMPARE(numero(Caselle(Giorni, "1", -1, -1, "31-02-2024", "2")), 13L);

        // Leading digits with an optional minus; the rest is ignored.
        const Ricorrenza r = RicorrenzaDaCaselle(Caselle(Giorni, " 7 giorni", -1, -1, "01-01-2024",
                                                         "-3x"));
        QCOMPARE(r.S, short(7));
        // The sign is kept: reading the boxes does not refuse a negative count.
        QCOMPARE(r.N, short(-3));
        QCOMPARE(r.TestoDal, QString("01-01-2024"));
    }
};

ZOQ_TEST(tst_Ricorrenza)
#include "tst_Ricorrenza.moc"
