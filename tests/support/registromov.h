#pragma once
// The register as the store's tests drive it: an open master copy with the
// column layout loaded, frmMain's sheet holding the shown month, cells
// written by column key, and the archive's totals read back.

#include <QDate>
#include <QStringList>
#include <QVariantMap>

#include "tests/support/archivio.h"

class F1Book;
class QRandomGenerator;

namespace zoqtest {

class Registro {
public:
    explicit Registro(const QString& percorso = QString(), bool condiviso = false);
    ~Registro();

    ArchivioAperto archivio;
    F1Book* grd;

    // Master rows; the new ID.
    int Valuta(const QString& desc, const QString& simbolo, double cambio);
    int Risorsa(const QString& desc, int valutaID = 1, double saldoIni = 0);

    // The shown period and account, loaded into the sheet from the archive
    // (rows in date and ID order, then the new-transaction line), and the
    // shown totals recomputed.
    void Mostra(int mese, int anno, int risorsa);

    // Cells by key: a number becomes a number cell, anything else its text,
    // Null empties the cell.
    void Scrivi(int riga, const QVariantMap& celle);
    // A new transaction on the new line (the sheet grows by the next line,
    // as editing does), then SalvaRec. Returns the row used.
    int Nuovo(const QVariantMap& celle);
    // Cells of a stored row changed, then SalvaRec.
    void Modifica(int riga, const QVariantMap& celle);
    // The cells of a settled or unsettled transaction of the shown month.
    QVariantMap Movimento(int giorno, int risorsa, double ent, double usc, bool saldato,
                          int giroconto = 0);

    // One random change of the shown month: a new row (settled or not, at
    // times a transfer leg), a new amount, settled or unsettled, another
    // account or day, or a deletion.
    void OperazioneACaso(QRandomGenerator& g, const QList<int>& risorse);

    // T_Totali as "account dd/mm/yyyy G|- Ent Usc" lines in key order,
    // without rows whose sums are zero (within 1e-9) when senzaZeri.
    QStringList Totali(bool senzaZeri = false);
    // T_Mov as one line per row, in ID order.
    QStringList Movimenti();
    double Campo(const char* campo, int risorsa);
    // One row of T_Totali: Ent and Usc (0 and 0 when missing).
    QPair<double, double> Totale(int risorsa, const QDate& data, bool giroconto = false);
    int NumeroMovimenti();
    // The reorganisation finds nothing to change: T_Totali and the balances
    // of these accounts stay as they are (a failed comparison fails the test).
    void ComeRiorganizzato(const QList<int>& risorse);

private:
    int gruppo_ = 0;  // the category "Varie" of every transaction written here
};

}  // namespace zoqtest
