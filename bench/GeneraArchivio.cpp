/*
 * Produces the benchmark archives: a copy of the master archive filled with pseudo-random
 * accounts, categories and transactions, together with the totals and balances that follow from
 * them. Archivio is the cached way in: it returns the file already on disk or has Genera make it.
 * Genera inserts the lookup rows first, since the transactions draw on their keys, then the
 * transactions while summing in memory, and last the sums. The ArchivioGenerato handed back also
 * names one account and one month that hold a known block of rows.
 */
#include "bench/GeneraArchivio.h"

#include "bench/SupportoBench.h"
#include "platform/jet/jet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVector>
#include <cstdio>
#include <map>
#include <random>
#include <tuple>

namespace bench {

namespace {

QString Master() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/master.db"); }

// The first column of each row as an integer, in the order of the query; an empty list when no row
// matches.
QVector<int> Chiavi(jet::Database& db, const QString& sql, const QVariantList& v = {}) {
    QVector<int> out;
    for (auto rs = db.OpenRecordset(sql, jet::dbOpenSnapshot, v); !rs->Eof(); rs->MoveNext())
        out << rs->Fields(0).Value().toInt();
    return out;
}

struct Totale {
    double ent = 0, usc = 0;
};

}  // namespace

// A trial run's small archives lie apart from the real ones.
QString CartellaDati() {
    const QString d = QCoreApplication::applicationDirPath() +
                      (Prova() ? QStringLiteral("/../bench-data-prova")
                               : QStringLiteral("/../bench-data"));
    QDir().mkpath(d);
    return QDir(d).absolutePath() + QLatin1Char('/');
}

ArchivioGenerato Genera(const QString& percorso, qint64 n, quint32 seme, const QString& codice) {
    // The work is done on a temporary name and renamed at the end, because Archivio takes a file
    // under the final name as complete. An interrupted run leaves only the .tmp, removed here by
    // the next one, as QFile::copy does not overwrite.
    const QString temp = percorso + QStringLiteral(".tmp");
    QFile::remove(temp);
    if (!QFile::copy(Master(), temp)) throw Errore(3024, Master());
    // QFile::copy carries the permissions over, so a read-only master would give a copy that
    // cannot be written.
    QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    ArchivioGenerato a;
    a.percorso = percorso;
    a.codice = codice;
    a.inizioMese = QDate(2005, 3, 1);
    a.fineMese = QDate(2005, 3, 31);

    jet::DatabasePtr db = jet::OpenDatabase(temp, true);
    // All draws come from this one generator, so adding, removing or moving a draw changes the
    // data generated after it.
    std::mt19937 caso(seme);
    auto intero = [&](int da, int a_) { return std::uniform_int_distribution<int>(da, a_)(caso); };
    auto prob = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(caso) < p; };

    db->BeginTrans();
    db->Execute("INSERT INTO T_Valute (Desc, Valuta, cambio, Principale) VALUES ('Dollaro USA','USD',0.92,0)");
    db->Execute("INSERT INTO T_Valute (Desc, Valuta, cambio, Principale) VALUES ('Franco svizzero','CHF',1.05,0)");
    struct Conto {
        const char* nome;
        int tipo;
        const char* valuta;
        double saldoIni;
    } conti[] = {{"Cassa", 0, "EUR", 500},        {"Conto corrente", 10, "EUR", 2500},
                 {"Libretto postale", 40, "EUR", 1000}, {"Conto dollari", 10, "USD", 0},
                 {"Conto franchi", 10, "CHF", 0},  {"Carta di credito", 60, "EUR", 0}};
    // The current balance starts equal to the opening one. The currency is looked up by its code;
    // a code absent from T_Valute would insert no account and shift the positions used below.
    for (const Conto& c : conti)
        db->Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) "
                    "SELECT ?, ?, ValutaID, ?, ? FROM T_Valute WHERE Valuta=?",
                    {c.nome, c.tipo, c.saldoIni, c.saldoIni, c.valuta});
    // Sorted by key so that risorse[i] is the account of conti[i]; the loop over the payment modes
    // relies on this pairing.
    const QVector<int> risorse = Chiavi(*db, "SELECT RisorsaID FROM T_Risorse ORDER BY RisorsaID");
    a.risorsaMese = risorse[1];
    db->Execute("UPDATE T_Risorse SET RisorsaLinkID=? WHERE Tipo=60", {a.risorsaMese});
    QHash<int, QVector<int>> modi;
    for (int i = 0; i < risorse.size(); ++i) {
        db->Execute("INSERT INTO T_Modalita (Desc, RisorsaID) SELECT Desc, ? FROM T_ModalitaPredefinite "
                    "WHERE TipoRisorsa=?",
                    {risorse[i], conti[i].tipo});
        modi[risorse[i]] = Chiavi(*db, "SELECT ModalitaID FROM T_Modalita WHERE RisorsaID=?", {risorse[i]});
    }
    QVector<int> gruppi, tipi;
    QHash<int, QVector<int>> sottogruppi;
    for (int g = 0; g < 24; ++g) {
        // The first 4 categories are income, the next 16 expense and the last 4 take either sign,
        // as the transaction loop reads them.
        const int tpo = g < 4 ? 0 : (g < 20 ? 1 : 2);
        db->Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, ?)", {QString("Categoria %1").arg(g + 1), tpo});
        const int id = Chiavi(*db, "SELECT max(GruppoID) FROM T_Gruppi").value(0);
        gruppi << id;
        tipi << tpo;
        for (int s = 0; s < 3; ++s)
            db->Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES (?, ?)",
                        {QString("Voce %1").arg(s + 1), id});
        sottogruppi[id] = Chiavi(*db, "SELECT SottogruppoID FROM T_Sottogruppi WHERE GruppoID=?", {id});
    }
    for (int s = 0; s < 300; ++s)
        db->Execute("INSERT INTO T_Soggetti (Desc) VALUES (?)", {QString("Soggetto %1").arg(s + 1, 3, 10, QChar('0'))});
    for (int s = 0; s < 12; ++s) db->Execute("INSERT INTO T_Destinazioni (Desc) VALUES (?)", {QString("Destinazione %1").arg(s + 1)});
    const QVector<int> soggetti = Chiavi(*db, "SELECT SoggettoID FROM T_Soggetti");
    const QVector<int> destinazioni = Chiavi(*db, "SELECT DestinazioneID FROM T_Destinazioni");
    QStringList descrizioni;
    for (int s = 0; s < 50; ++s) descrizioni << QString("Descrizione ricorrente %1").arg(s + 1);

    auto rs = db->OpenRecordset("T_Mov", jet::dbOpenTable);
    // Being ordered, the map also yields the T_Totali rows by account, then by date.
    std::map<std::tuple<int, int, bool>, Totale> totali;  // account, day serial, transfer
    QHash<int, double> saldo;
    const int giornoDa = int(jet::SerialeDaData(QDate(1990, 1, 1)));
    const int giornoA = int(jet::SerialeDaData(QDate(2025, 12, 31)));
    const int meseDa = int(jet::SerialeDaData(a.inizioMese)), meseA = int(jet::SerialeDaData(a.fineMese));
    int giroconto = 0;

    // Writes one transaction and, if it is settled, adds it to the totals and to the account's
    // balance. A zero key or an empty description leaves its field unset; giro is the transfer's
    // number, 0 for an ordinary row.
    auto scrivi = [&](int giorno, int ris, double ent, double usc, bool saldato, int gruppo, int sotto,
                      int giro, int modo, int sogg, int dest, const QString& desc) {
        rs->AddNew();
        rs->Fields("dtA") = double(giorno);
        rs->Fields("RisorsaID") = ris;
        rs->Fields("Ent") = ent;
        rs->Fields("Usc") = usc;
        if (saldato) rs->Fields("sal") = QStringLiteral("*");
        if (gruppo) rs->Fields("GruppoID") = gruppo;
        if (sotto) rs->Fields("SottogruppoID") = sotto;
        rs->Fields("Giroconto") = giro;
        if (modo) rs->Fields("ModalitaID") = modo;
        if (sogg) rs->Fields("SoggettoID") = sogg;
        if (dest) rs->Fields("DestinazioneID") = dest;
        if (!desc.isEmpty()) rs->Fields("Desc") = desc;
        rs->Update();
        ++a.righe;
        if (!saldato) return;
        const QDate d = jet::DataDaSeriale(giorno).date();
        // A settled row counts twice, under the first day of its month and under 31 December of
        // its year: one of 15 March 2005 goes to 1 March 2005 and to 31 December 2005. The two
        // keys cannot coincide, so both kinds share one map.
        const int mese = int(jet::SerialeDaData(QDate(d.year(), d.month(), 1)));
        const int anno = int(jet::SerialeDaData(QDate(d.year(), 12, 31)));
        for (int chiave : {mese, anno}) {
            Totale& t = totali[{ris, chiave, giro != 0}];
            t.ent += ent;
            t.usc += usc;
        }
        saldo[ris] += ent - usc;
    };
    // Drawn in whole cents, from 1.00 to 2000.00.
    auto importo = [&] { return intero(100, 200000) / 100.0; };

    // The step is in the body, because a transfer writes two rows and an ordinary transaction one.
    for (qint64 i = 0; i < n;) {
        // The first 3000 rows, or all of them when n is smaller, fall in the reported month on the
        // reported account.
        const bool delMese = i < 3000;
        int ris = delMese ? a.risorsaMese : risorse[intero(0, int(risorse.size()) - 1)];
        const int giorno = delMese ? intero(meseDa, meseA) : intero(giornoDa, giornoA);
        // Later rows drawn on that account and month move to the first account, which keeps the
        // block at its known size.
        if (!delMese && ris == a.risorsaMese && giorno >= meseDa && giorno <= meseA) ris = risorse[0];
        const bool saldato = prob(0.9);
        // A transfer needs room for both its rows; the test on i + 1 makes the archive end at
        // exactly n rows.
        if (!delMese && i + 1 < n && prob(0.05)) {
            int verso = risorse[intero(0, int(risorse.size()) - 1)];
            if (verso == ris) verso = ris == risorse[0] ? risorse[2] : risorse[0];
            if (verso == a.risorsaMese && giorno >= meseDa && giorno <= meseA) verso = risorse[2];
            const double x = importo();
            ++giroconto;
            const QVector<int>& m = modi[ris];
            // The two halves share date, amount, settled mark and number; only the outgoing one
            // gets a payment mode.
            scrivi(giorno, ris, 0, x, saldato, 0, 0, giroconto, m.isEmpty() ? 0 : m[intero(0, int(m.size()) - 1)], 0, 0, QStringLiteral("Giroconto"));
            scrivi(giorno, verso, x, 0, saldato, 0, 0, giroconto, 0, 0, 0, QStringLiteral("Giroconto"));
            i += 2;
            continue;
        }
        const int k = intero(0, int(gruppi.size()) - 1);
        const bool entrata = tipi[k] == 0 || (tipi[k] == 2 && prob(0.5));
        const double x = importo();
        const QVector<int>& sg = sottogruppi[gruppi[k]];
        const QVector<int>& m = modi[ris];
        // The subcategory is drawn from the chosen category's own and the mode from the account's
        // own, so the links agree. An account may have no modes, hence the test for an empty list.
        scrivi(giorno, ris, entrata ? x : 0, entrata ? 0 : x, saldato, gruppi[k],
               prob(0.6) ? sg[intero(0, int(sg.size()) - 1)] : 0, 0,
               prob(0.5) && !m.isEmpty() ? m[intero(0, int(m.size()) - 1)] : 0,
               prob(0.5) ? soggetti[intero(0, int(soggetti.size()) - 1)] : 0,
               prob(0.2) ? destinazioni[intero(0, int(destinazioni.size()) - 1)] : 0,
               prob(0.7) ? descrizioni[intero(0, int(descrizioni.size()) - 1)] : QString());
        ++i;
    }
    rs->Close();
    auto tot = db->OpenRecordset("T_Totali", jet::dbOpenTable);
    for (const auto& [k, t] : totali) {
        tot->AddNew();
        tot->Fields("RisorsaID") = std::get<0>(k);
        tot->Fields("dtA") = double(std::get<1>(k));
        tot->Fields("Giroconto") = std::get<2>(k);
        tot->Fields("Ent") = t.ent;
        tot->Fields("Usc") = t.usc;
        tot->Update();
    }
    // Only settled rows count: an account opened at 500 with 200 in and 50 out ends at 650. One
    // without settled rows is not in the map and keeps its opening figure.
    for (auto it = saldo.constBegin(); it != saldo.constEnd(); ++it)
        db->Execute("UPDATE T_Risorse SET Saldo=SaldoIni+? WHERE RisorsaID=?", {it.value(), it.key()});
    // The counter row takes the last transfer number used.
    db->Execute("UPDATE T_Cont SET ID=?", {giroconto});
    db->CommitTrans();
    if (!codice.isEmpty()) db->NewPassword(QString(), codice);
    db->Close();
    // QFile::rename does not replace an existing file, so the old archive goes first; the database
    // is already closed by then.
    QFile::remove(percorso);
    if (!QFile::rename(temp, percorso)) throw Errore(3051, percorso);
    return a;
}

// The file name carries the n asked for, before a trial run reduces it. A file found under that
// name is reused without being opened, so after a change to Genera the old files must be deleted
// by hand.
ArchivioGenerato Archivio(qint64 n, const QString& codice) {
    const QString nome = CartellaDati() + QStringLiteral("archivio-%1%2.zoq").arg(n).arg(codice.isEmpty() ? "" : "-cifrato");
    // In a trial run the archive named for n holds a few thousand rows: the
    // 3000 of the month, and fewer besides for the smaller one.
    n = Taglia(n, n <= 10000 ? 4000 : 8000);
    if (QFileInfo::exists(nome)) {
        ArchivioGenerato a;
        a.percorso = nome;
        a.codice = codice;
        // These values are written out, not read from the file, and must match what Genera
        // produces: the key of the second account, the same month and exactly n rows.
        a.risorsaMese = 2;
        a.inizioMese = QDate(2005, 3, 1);
        a.fineMese = QDate(2005, 3, 31);
        a.righe = n;
        return a;
    }
    std::fprintf(stderr, "Generating an archive of %lld transactions...\n", (long long)n);
    return Genera(nome, n, 20261215u, codice);
}

}  // namespace bench
