// The master tables' names held for the register's month.
#include "register/NomiMese.h"

#include <cmath>

#include "platform/jet/jet.h"

namespace {

struct Descrizione {
    NomeChiave nome;
    const char* colonna;  // of Q_Mov
    const char* chiave;   // of T_Mov
    const char* espressione;
    const char* join;  // the second join, when the name needs the account's currency
};

const QString kJoinRisorse =
    QStringLiteral("LEFT JOIN T_Risorse AS R ON R.RisorsaID = T_Mov.RisorsaID");
const QString kJoinValute = QStringLiteral("LEFT JOIN T_Valute AS V ON V.ValutaID = R.ValutaID");

const Descrizione kNomi[] = {
    {NomeChiave::Gruppo, "Gruppo", "GruppoID", "G.\"Desc\" AS Gruppo",
     "LEFT JOIN T_Gruppi AS G ON G.GruppoID = T_Mov.GruppoID"},
    {NomeChiave::Sottogruppo, "Sottogruppo", "SottogruppoID", "S.\"Desc\" AS Sottogruppo",
     "LEFT JOIN T_Sottogruppi AS S ON S.SottogruppoID = T_Mov.SottogruppoID"},
    {NomeChiave::Risorsa, "risorsa", "RisorsaID", "R.\"Desc\" AS risorsa", nullptr},
    {NomeChiave::Destinazione, "destinazione", "DestinazioneID", "D.\"Desc\" AS destinazione",
     "LEFT JOIN T_Destinazioni AS D ON D.DestinazioneID = T_Mov.DestinazioneID"},
    {NomeChiave::Soggetto, "Soggetto", "SoggettoID", "P.\"Desc\" AS Soggetto",
     "LEFT JOIN T_Soggetti AS P ON P.SoggettoID = T_Mov.SoggettoID"},
    {NomeChiave::Modalita, "modalita", "ModalitaID", "M.\"Desc\" AS modalita",
     "LEFT JOIN T_Modalita AS M ON M.ModalitaID = T_Mov.ModalitaID"},
    {NomeChiave::Valuta, "Valuta", "RisorsaID", "V.Valuta AS Valuta", nullptr},
    {NomeChiave::Cambio, "cambio", "RisorsaID", "V.cambio AS cambio", nullptr},
    {NomeChiave::ValutaID, "ValutaID", "RisorsaID", "R.ValutaID AS ValutaID", nullptr},
};

const Descrizione& DescrizioneDi(NomeChiave n) { return kNomi[int(n)]; }

// A key as the join compares it: a whole number, else none.
std::optional<qint64> Chiave(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            return v.toLongLong();
        case QMetaType::Double: {
            const double d = v.toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e18) return qint64(d);
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// What tells that the archive has changed: the rows this connection has
// written, and the commits of others.
struct Stato {
    qint64 scritte = -1, versione = -1;
    bool operator==(const Stato&) const = default;
};

Stato StatoDi(jet::Database& db) {
    const jet::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version"),
        jet::dbOpenSnapshot);
    const Stato s{rs->Fields(0).Value().toLongLong(), rs->Fields(1).Value().toLongLong()};
    rs->Close();
    return s;
}

}  // namespace

std::optional<NomeChiave> ColonnaNome(const QString& colonna) {
    for (const Descrizione& d : kNomi)
        if (colonna.compare(QLatin1String(d.colonna), Qt::CaseInsensitive) == 0) return d.nome;
    return std::nullopt;
}

QString ChiaveNome(NomeChiave n) { return QLatin1String(DescrizioneDi(n).chiave); }

QString EspressioneNome(NomeChiave n) { return QLatin1String(DescrizioneDi(n).espressione); }

QStringList JoinNome(NomeChiave n) {
    switch (n) {
        case NomeChiave::Risorsa:
        case NomeChiave::ValutaID:
            return {kJoinRisorse};
        case NomeChiave::Valuta:
        case NomeChiave::Cambio:
            return {kJoinRisorse, kJoinValute};
        default:
            return {QLatin1String(DescrizioneDi(n).join)};
    }
}

const QVariant& NomiMese::PerChiave(NomeChiave n, std::optional<qint64> k) const {
    static const QVariant nessuno;
    if (!k) return nessuno;
    const std::vector<QVariant>& v = perChiave_[int(n)];
    if (*k >= 0 && *k < qint64(v.size())) return v[size_t(*k)];
    if (soloPerChiave_[int(n)]) return nessuno;
    const auto it = valori_[int(n)].constFind(*k);
    return it == valori_[int(n)].constEnd() ? nessuno : *it;
}

QVariant NomiMese::Valore(NomeChiave n, const QVariant& chiave) const {
    return PerChiave(n, Chiave(chiave));
}

const QVariant& NomiMese::Valore(NomeChiave n, const jet::ValoreGrezzo& chiave) const {
    switch (chiave.tipo) {
        case jet::ValoreGrezzo::Intero:
            return PerChiave(n, chiave.intero);
        case jet::ValoreGrezzo::Reale:
            return PerChiave(n, Chiave(QVariant(chiave.reale)));
        default:
            // Null or a text: no key, as the join finds none.
            return PerChiave(n, std::nullopt);
    }
}

// A table's keys go in a vector when they are no larger than this, and the
// vector at most kVuoti times as long as the table, plus kVuotiSempre: the
// names of a few hundred rows whose counter went far cost no megabytes.
constexpr qint64 kChiaviInVettore = 1 << 16;
constexpr qint64 kVuoti = 4, kVuotiSempre = 256;

void NomiMese::Indicizza() {
    for (int n = 0; n < kNomi; ++n) {
        const QHash<qint64, QVariant>& h = valori_[n];
        qint64 massimo = -1;
        bool piccole = true;
        for (auto it = h.cbegin(); it != h.cend() && piccole; ++it) {
            piccole = it.key() >= 0 && it.key() < kChiaviInVettore;
            massimo = std::max(massimo, it.key());
        }
        if (!piccole || massimo + 1 > kVuoti * h.size() + kVuotiSempre) continue;
        perChiave_[n].assign(size_t(massimo + 1), QVariant());
        for (auto it = h.cbegin(); it != h.cend(); ++it)
            perChiave_[n][size_t(it.key())] = it.value();
        soloPerChiave_[n] = true;
    }
}

const NomiMese& NomiMese::Di(const std::shared_ptr<jet::Database>& db) {
    static NomiMese nomi;
    static std::weak_ptr<jet::Database> di;
    static Stato letto;
    const Stato ora = StatoDi(*db);
    if (di.lock() == db && letto == ora) return nomi;

    NomiMese n;
    const auto leggi = [&db](const char* sql, auto&& riga) {
        const jet::RecordsetPtr rs = db->OpenRecordset(QLatin1String(sql), jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) riga(*rs);
        rs->Close();
    };
    const auto semplice = [&](NomeChiave nome, const char* sql) {
        leggi(sql, [&](jet::Recordset& rs) {
            if (const auto k = Chiave(rs.Fields(0).Value()))
                n.valori_[int(nome)].insert(*k, rs.Fields(1).Value());
        });
    };
    semplice(NomeChiave::Gruppo, "SELECT GruppoID, \"Desc\" FROM T_Gruppi");
    semplice(NomeChiave::Sottogruppo, "SELECT SottogruppoID, \"Desc\" FROM T_Sottogruppi");
    semplice(NomeChiave::Destinazione, "SELECT DestinazioneID, \"Desc\" FROM T_Destinazioni");
    semplice(NomeChiave::Soggetto, "SELECT SoggettoID, \"Desc\" FROM T_Soggetti");
    semplice(NomeChiave::Modalita, "SELECT ModalitaID, \"Desc\" FROM T_Modalita");
    // The account's currency as the two joins give it: through the
    // account's ValutaID, Null where either row is missing.
    leggi(
        "SELECT R.RisorsaID, R.\"Desc\", R.ValutaID, V.Valuta, V.cambio FROM T_Risorse AS R "
        "LEFT JOIN T_Valute AS V ON V.ValutaID = R.ValutaID",
        [&](jet::Recordset& rs) {
            const auto k = Chiave(rs.Fields(0).Value());
            if (!k) return;
            n.valori_[int(NomeChiave::Risorsa)].insert(*k, rs.Fields(1).Value());
            n.valori_[int(NomeChiave::ValutaID)].insert(*k, rs.Fields(2).Value());
            n.valori_[int(NomeChiave::Valuta)].insert(*k, rs.Fields(3).Value());
            n.valori_[int(NomeChiave::Cambio)].insert(*k, rs.Fields(4).Value());
        });
    n.Indicizza();
    nomi = std::move(n);
    // Names read inside a transaction may yet be rolled back: they serve
    // this reading only.
    const bool stabili = db->LivelloTransazione() == 0;
    di = stabili ? db : std::weak_ptr<jet::Database>();
    letto = ora;
    return nomi;
}
