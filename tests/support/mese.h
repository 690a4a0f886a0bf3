#pragma once
// The register grid of frmMain on an open master copy, as the month load
// shows it: the layout applied, transactions written straight into T_Mov,
// the shown period and account reloaded, cells and styles read by key.

#include <QDate>
#include <QVariant>

#include "tests/support/registromov.h"

namespace grid {
struct Formato;
}

namespace zoqtest {

class Mese : public Registro {
public:
    Mese();
    ~Mese();

    // A transaction row; its MovID.
    int Mov(int risorsa, const QDate& giorno, double ent, double usc, bool saldato = true,
            int giroconto = 0, const QString& desc = QString(), int gruppo = 0);
    // n settled income rows of 1 to n, all on that day.
    void Righe(int risorsa, const QDate& giorno, int n);
    // The shown period and account, then the one reload (FiltraLettura).
    void Vedi(int mese, int anno, int risorsa);

    QString Testo(int riga, const char* chiave) const;
    double Numero(int riga, const char* chiave) const;
    const grid::Formato& Stile(int riga, const char* chiave) const;
    // The MovID column of rows 1 to NrRigheMese.
    QList<int> IDs() const;
};

}  // namespace zoqtest
