#pragma once
// The names a register row shows beside its keys (category, sub-category,
// account, destination, payee, payment mode, and the account's currency
// with its rate), read from their master tables once and held while the
// archive stays as it was: any row written in it since, by this connection
// or another, has them read again at the next use.

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace jet {
class Database;
struct ValoreGrezzo;
}

// Q_Mov's columns that are names looked up by a key of T_Mov, as the view
// spells them.
enum class NomeChiave {
    Gruppo,
    Sottogruppo,
    Risorsa,
    Destinazione,
    Soggetto,
    Modalita,
    Valuta,
    Cambio,
    ValutaID
};

// The name column that colonna (case ignored) is; none for a column of T_Mov.
std::optional<NomeChiave> ColonnaNome(const QString& colonna);
// The T_Mov column holding the key the name is found by.
QString ChiaveNome(NomeChiave n);
// The columns and joins of Q_Mov that give that name in SQL, as the view
// writes them: "G.\"Desc\" AS Gruppo" and its LEFT JOINs.
QString EspressioneNome(NomeChiave n);
QStringList JoinNome(NomeChiave n);

class NomiMese {
public:
    // The name for a row whose key column holds chiave, as the view's LEFT
    // JOIN gives it: Null when no row of the master table has that key.
    QVariant Valore(NomeChiave n, const QVariant& chiave) const;
    // The same for a key as the engine holds it (never Altro: that one is
    // read as a QVariant).
    const QVariant& Valore(NomeChiave n, const jet::ValoreGrezzo& chiave) const;

    // The names of db's archive, read again when it changed since the last
    // reading (or a transaction was open then).
    static const NomiMese& Di(const std::shared_ptr<jet::Database>& db);

private:
    static constexpr int kNomi = int(NomeChiave::ValutaID) + 1;
    QHash<qint64, QVariant> valori_[kNomi];
    // By key, where every key of the table is a small number (as counters
    // are): the same names without a hash a row.
    std::vector<QVariant> perChiave_[kNomi];
    bool soloPerChiave_[kNomi] = {};
    void Indicizza();
    const QVariant& PerChiave(NomeChiave n, std::optional<qint64> chiave) const;
};
