#pragma once
// Many rows of a statement read at once, without a recordset step per row.

#include <QByteArray>
#include <QVariant>

namespace jet {

// The SQL aggregate RACCOLTA(v1, ... vn), n from 1 to 8, which every
// connection registers: each row's values as numbers (Null as NaN), in the
// order the rows reach it, in one blob: many rows read with no recordset
// step per row. Raccolta reads the blob; an aggregate of no rows gives Null,
// no rows.
class Raccolta {
public:
    explicit Raccolta(const QVariant& risultato);
    qsizetype Righe() const { return righe_; }
    // riga from 0 below Righe(), colonna from 0 below the values of a row.
    double Valore(qsizetype riga, int colonna) const;

private:
    QByteArray dati_;
    int colonne_ = 0;
    qsizetype righe_ = 0;
};

}  // namespace jet
