/*
 * Builds a small household accounts database for the tests and writes it as a Jet file. The tables
 * are first assembled in memory, each with its name, columns and rows, and the options then decide
 * which are left out or emptied before the rest go to the Jet writer. Rows refer to one another by
 * fixed ids, so changing an id in one table means changing it in the tables that name it. The
 * values in a row follow the order of that table's columns.
 */
#include "tests/exchange/ArchivioKTV.h"

#include "tests/support/ScrittoreJet.h"

namespace zoqtest {

namespace {

using C = ColonnaJet;

// Midnight in UTC keeps the dates independent of the time zone and clock changes of the machine
// running the tests.
QDateTime Giorno(int a, int m, int g) { return QDateTime(QDate(a, m, g), QTime(0, 0), Qt::UTC); }

}  // namespace

void ScriviArchivioKTV(const QString& percorso, const OpzioniKTV& o) {
    const QVariant N;  // Null
    // 55 is the row written to T_Modalita below. Without that table the account, the due item and
    // the movements carry 9 instead, an id that no row in the file explains.
    const QVariant modo = o.ConModalita ? QVariant(55) : QVariant(9);
    QVector<TabellaJet> t;
    // Each setting uses the column that suits it: the version is a number in nVal, the application
    // name a text in sVal. The version is converted to double to match its column.
    t.push_back({"CFG",
                 {{"dsc", jet::dbText, 50}, {"nVal", jet::dbDouble}, {"sVal", jet::dbMemo}},
                 {{QString("DB_VERSION"), double(o.Versione), QString()},
                  {QString("DB_APPLICATION"), 0.0, QString("KTV")},
                  {QString("Decimals"), 3.0, QString("tre")}}});
    t.push_back({"T_Descrizioni",
                 {{"DescrizioneID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 80}},
                 {{1, QString("Affitto")}, {2, QString("Spesa")}, {3, QString("Stipendio")}}});
    // Has columns but no rows whatever the options say, so a reader always meets at least one
    // empty table unless this one is left out.
    t.push_back({"T_Destinazioni",
                 {{"DestinazioneID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 30}},
                 {}});
    t.push_back({"T_Soggetti",
                 {{"SoggettoID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 30},
                  {"Note", jet::dbMemo}},
                 {{4, QString("Ditta Rossi"), QString("il datore di lavoro")}}});
    t.push_back({"T_Gruppi",
                 {{"GruppoID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 30},
                  {"tpo", jet::dbInteger}, {"InUso", jet::dbBoolean}},
                 {{10, QString("Entrate"), 1, true}, {11, QString("Casa"), 2, true}}});
    // Subgroup 20 belongs to group 11, and movement 101 names both, so the pair has to stay
    // consistent.
    t.push_back({"T_Sottogruppi",
                 {{"SottogruppoID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 30},
                  {"GruppoID", jet::dbLong}, {"InUso", jet::dbBoolean}},
                 {{20, QString("Affitto"), 11, true}}});
    t.push_back({"T_Valute",
                 {{"ValutaID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 30},
                  {"Valuta", jet::dbText, 4}, {"cambio", jet::dbDouble},
                  {"Principale", jet::dbBoolean}},
                 {{5, QString("Euro"), QString("EUR"), 1.0, true},
                  {6, QString("Dollaro"), QString("USD"), 1.1, false}}});
    // The card comes first in the table but names the bank account.
    t.push_back({"T_Risorse",
                 {{"RisorsaID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 30},
                  {"Tipo", jet::dbInteger}, {"ValutaID", jet::dbLong},
                  {"SaldoIni", jet::dbCurrency}, {"Saldo", jet::dbCurrency},
                  {"RisorsaLinkID", jet::dbLong}, {"ModalitaPredefID", jet::dbLong},
                  {"InUso", jet::dbBoolean}},
                 {{7, QString("Carta"), 60, 5, 0.0, 0.0, 3, N, true},
                  {3, QString("Banca"), 10, 5, 100.0, 0.0, N, modo, true},
                  {4, QString("Salvadanaio"), 70, N, 20.5, 0.0, N, N, true}}});
    // Row 55 names account 3, while account 3 names 55 as its ModalitaPredefID. Whichever table is
    // read first therefore refers to an id of the other.
    if (o.ConModalita)
        t.push_back({"T_Modalita",
                     {{"ModalitaID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 30},
                      {"RisorsaID", jet::dbLong}},
                     {{55, QString("Bonifico"), 3}}});
    t.push_back({"T_Scadenze",
                 {{"ScadenzaID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 80},
                  {"Tipo", jet::dbText, 1}, {"RisorsaID", jet::dbLong},
                  {"ModalitaID", jet::dbLong}, {"imp", jet::dbCurrency}, {"dtaDa", jet::dbDate}},
                 {{30, QString("Affitto mensile"), QString("U"), 3, modo, 500.0,
                   Giorno(2004, 1, 1)}}});
    // Movements 103 and 104 are the two halves of one transfer: 50 leaves account 3 and enters
    // account 4 on the same day, without a group and with the same Giroconto, 7. Movement 102 is
    // the one without the "*". Starting from 100, account 3 comes to 100 + 1000 - 500 - 30.25 - 50
    // = 519.75, while the Saldo written for it is 0.
    TabellaJet mov{"T_Mov",
                   {{"MovID", jet::dbLong, 0, true}, {"dtA", jet::dbDate},
                    {"GruppoID", jet::dbLong}, {"SottogruppoID", jet::dbLong},
                    {"RisorsaID", jet::dbLong}, {"Ent", jet::dbCurrency},
                    {"Usc", jet::dbCurrency}, {"sal", jet::dbText, 1},
                    {"Desc", jet::dbText, 80}, {"SoggettoID", jet::dbLong},
                    {"ModalitaID", jet::dbLong}, {"Giroconto", jet::dbLong}},
                   {{100, Giorno(2004, 2, 1), 10, N, 3, 1000.0, 0.0, QString("*"),
                     QString("Stipendio"), 4, modo, 0},
                    {101, Giorno(2004, 2, 3), 11, 20, 3, 0.0, 500.0, QString("*"),
                     QString("Affitto"), N, modo, 0},
                    {102, Giorno(2004, 2, 5), 11, N, 3, 0.0, 30.25, QString(""),
                     QString("Spesa da saldare"), N, N, 0},
                    {103, Giorno(2004, 2, 6), N, N, 3, 0.0, 50.0, QString("*"),
                     QString("Giroconto"), N, N, 7},
                    {104, Giorno(2004, 2, 6), N, N, 4, 50.0, 0.0, QString("*"),
                     QString("Giroconto"), N, N, 7}}};
    // These rows come on top of the five fixed ones and are made from their index instead of being
    // listed in Righe.
    mov.NumeroGenerate = o.MovimentiInPiu;
    // The same index gives the same row each time. For i = 700 the id is 1700, the date is back at
    // 1 January 2003 because it repeats every 700 days, and the amount is 700 % 97 + 0.25 = 21.25.
    // Ids from 1000 up stay clear of the fixed 100 to 104, and quarters are exact in a double, so
    // sums gain no rounding error.
    mov.Genera = [](qint64 i) {
        return QVariantList{int(1000 + i), Giorno(2003, 1, 1).addDays(i % 700), 11, QVariant(),
                            3, 0.0, double(i % 97) + 0.25, QString("*"),
                            QString("Movimento generato %1").arg(i), QVariant(), QVariant(), 0};
    };
    // The list takes a copy, so the count and the generator must be set before this.
    t.push_back(mov);
    t.push_back({"T_Raggruppamenti",
                 {{"RaggruppamentoID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 30}},
                 {{40, QString("Fisse")}}});
    t.push_back({"T_RaggruppamentiRighe",
                 {{"RaggruppamentoRigaID", jet::dbLong, 0, true},
                  {"RaggruppamentoID", jet::dbLong}, {"GruppoID", jet::dbLong}},
                 {{41, 40, 11}}});
    t.push_back({"T_SchedeLibere",
                 {{"SchedaID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 100}},
                 {{50, QString("Auto")}}});
    // Lines have no id of their own; they are told apart by the sheet, here 50, and the row
    // number.
    t.push_back({"T_SchedeLibereRighe",
                 {{"SchedaID", jet::dbLong}, {"row", jet::dbInteger}, {"Desc", jet::dbText, 100},
                  {"valore", jet::dbDouble}},
                 {{50, 1, QString("Bollo"), 180.0}}});
    t.push_back({"T_Investimenti",
                 {{"InvestimentoID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 30},
                  {"ValutaID", jet::dbLong}, {"CapitaleIni", jet::dbCurrency}},
                 {{60, QString("BTP"), 5, 1000.0}}});
    t.push_back({"T_Rubrica",
                 {{"RubricaID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 100},
                  {"tel1", jet::dbText, 18}, {"nte", jet::dbMemo}},
                 {{70, QString("Mario Rossi"), QString("0123 456"), N}}});
    t.push_back({"T_Ricerche",
                 {{"RicercaID", jet::dbLong, 0, true}, {"Desc", jet::dbText, 30},
                  {"RisorsaID", jet::dbLong}},
                 {{80, QString("Banca"), 3}}});
    // The accented letter takes one memo beyond plain ASCII.
    t.push_back({"T_Note",
                 {{"dtA", jet::dbDate}, {"nte", jet::dbMemo}},
                 {{Giorno(2004, 2, 1), QString("Febbraio: più spese")}}});
    t.push_back({"T_Agenda",
                 {{"Data", jet::dbDate}, {"Note", jet::dbMemo}, {"Ricorda", jet::dbBoolean}},
                 {{Giorno(2004, 2, 10), QString("Dentista"), true}}});
    t.push_back({"T_Cont", {{"ID", jet::dbLong}}, {{7}}});

    // Senza is tested first, so a table named in both lists is left out. Names that match no table
    // are ignored. References are not adjusted: without T_Gruppi the movements still carry groups
    // 10 and 11.
    QVector<TabellaJet> scelte;
    for (TabellaJet& x : t) {
        if (o.Senza.contains(x.Nome)) continue;
        // An emptied table keeps its columns. The generated count has to be cleared along with the
        // rows, or T_Mov would still be filled from its generator.
        if (o.Vuote.contains(x.Nome)) {
            x.Righe.clear();
            x.NumeroGenerate = 0;
        }
        scelte.push_back(x);
    }
    ScriviArchivioJet(percorso, scelte, o.Codice);
}

}  // namespace zoqtest
