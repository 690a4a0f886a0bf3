#pragma once
// The register's shown period and account, and the state of its sheet,
// shared with every window that reads or follows the main window's register.

#include <QDate>
#include <QtGlobal>

// The period and account the register shows: one object, set by the main
// window's navigation (and by the tests and benchmarks that stand in for
// it), read by every window that follows the register.
class MeseMostrato {
public:
    short Mese() const { return mese_; }         // 1-12
    short Anno() const { return anno_; }         // the register's years (startup/AnniRegistro.h)
    qint32 Risorsa() const { return risorsa_; }  // account ID, 0 = all accounts
    QDate Primo() const { return QDate(anno_, mese_, 1); }
    QDate Ultimo() const { return Primo().addMonths(1).addDays(-1); }

    void ImpostaMese(short mese) { mese_ = mese; }
    void ImpostaAnno(short anno) { anno_ = anno; }
    void ImpostaRisorsa(qint32 risorsa) { risorsa_ = risorsa; }

private:
    short mese_ = 1;
    short anno_ = 1980;
    qint32 risorsa_ = 0;
};

MeseMostrato& Mostrato();

// Transaction rows in the register sheet; row NrRigheMese + 1 is the
// new-transaction line.
extern short NrRigheMese;
// The sheet row whose edits are not stored yet, 0 = none.
extern short RigaInModifica;
