#pragma once
// The store's word that the shown period's figures changed: once the writes
// that changed them have committed (AggiornaTotaliDopoLeScritture), after a
// period is read, or when its figures could not be read. The windows that
// show the figures listen to it (the balance panel under the register grid,
// the floating totals panel), and one loaded later shows the last word
// said; the store knows none of them.
//
// A listener must not throw: what it shows it is given here or reads from
// TotaliCorrenti(), and the store has done every read before it speaks.

#include <QDate>
#include <QObject>

class AvvisoTotali : public QObject {
    Q_OBJECT
public:
    enum class Stato { NessunoAncora, Letti, NonLetti };

    static AvvisoTotali& Istanza();

    // The store's side.
    void DiCambiati(const QDate& dataSaldo);
    void DiNonLetti();

    // The last word said, for a window loaded after it.
    Stato Ultimo() const { return stato_; }
    const QDate& DataSaldo() const { return dataSaldo_; }

signals:
    // TotaliCorrenti() holds the shown period's figures. dataSaldo: the
    // date of the account's balance (the later of today and its last
    // settled transaction), invalid when nothing is settled.
    void Cambiati(const QDate& dataSaldo);
    // The shown period's figures could not be read: show the period with
    // blank amounts, never another period's.
    void NonLetti();

private:
    Stato stato_ = Stato::NessunoAncora;
    QDate dataSaldo_;
};
