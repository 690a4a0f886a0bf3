#pragma once
// The summary of the settled transactions: their net amounts tabulated by
// item (category, category and sub-category, account, destination or payee)
// and period, and the grid that shows them with a sum and an average column,
// the group totals and the income, expense and balance rows.
//
// Over all accounts every amount is converted into the main currency and
// transfer legs stay out; for one account the amounts stay in its currency
// and its transfer legs count under "<< Giroconti >>".

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/jet/jet.h"

class F1Book;

namespace riepilogo {

constexpr int MaxVoci = 500;
constexpr int MaxSottovoci = 150;
constexpr int MaxPeriodi = 12;

// The kind of summary chosen by its list text: the field of Q_Mov tabulated,
// the sub-item field ("Sottogruppo" mode only) and the heading of column 1.
struct Tipo {
    QString voce;
    QString campo;
    QString sottocampo;  // empty but in "Sottogruppo" mode
    QString titolo;
    bool conSottovoci() const { return !sottocampo.isEmpty(); }
};
// "Gruppo", "Sottogruppo", "Risorsa", "Destinazione", "Soggetto", in order.
const QStringList& VociTipo();
// The kind of that list text; none for any other text.
std::optional<Tipo> TipoDaVoce(const QString& voce);

// Period types and their entries (after "- < Nessuno > -").
extern const QString Nessuno;  // "- < Nessuno > -"
const QStringList& TipiPeriodo();  // "Mese" ... "Anno"
QStringList VociPeriodo(const QString& tipoPeriodo);

// One column of the summary: whether it takes part, its days (both included)
// and its heading; a period left out is headed by one blank.
struct Periodo {
    bool usato = false;
    QDate dal, al;
    QString titolo = QStringLiteral(" ");
};
// Period p (0 to 11) of the twelve months from the start month (1 to 12).
Periodo PeriodoDodiciMesi(int meseDa, int annoDa, int p);
// One of the three periods: an entry of the type's list in a year (as text).
Periodo PeriodoTre(const QString& tipoPeriodo, const QString& voce, const QString& anno);
// The last of the twelve months from a start month (1 to 12) and year, as
// the "fino a" label shows it: "Febbraio 2006".
QString FineDodiciMesi(int meseDa, int annoDa);

// What a summary reads: the kind, the periods and the five filters (0: off).
struct Criteri {
    Tipo tipo;
    std::vector<Periodo> periodi;  // 3 or 12
    qint32 raggruppamento = 0, gruppo = 0, risorsa = 0, destinazione = 0, soggetto = 0;
    int PeriodiUsati() const;
};

// An item with its sub-items; importi[livello][periodo], level 0 the item's
// own amounts, levels 1 to n its sub-items in order of first appearance.
struct Voce {
    QString etichetta;
    QStringList sottovoci;
    std::vector<std::array<double, MaxPeriodi>> importi;
};

struct Tabella {
    std::vector<Voce> voci;  // in order of first appearance
    bool troppeVoci = false;       // rows left out past MaxVoci items
    bool troppeSottovoci = false;  // rows left out past MaxSottovoci in an item
};

// The statement of one period, every value bound.
struct Istruzione {
    QString sql;
    QVariantList valori;
};
Istruzione IstruzionePeriodo(const Criteri& c, const Periodo& p);

// Reads the settled transactions of every period taking part, one snapshot
// each. inizio gets each snapshot before its rows are read, passo runs
// before each row (the progress bar, which lets the event loop run).
Tabella Calcola(const Criteri& c, const std::function<void(const jet::RecordsetPtr&)>& inizio,
                const std::function<void()>& passo);

// The sheet emptied and shaped for the criteria: one column per period, then
// "Somma" and "Media"; every heading a blank meanwhile.
void PreparaGriglia(F1Book* grd, const Criteri& c);
// Writes the table into the prepared sheet, with the total labels in that
// currency's symbol, then its colours and borders; the balance row is the
// sheet's last row.
void ScriviGriglia(F1Book* grd, const Criteri& c, const Tabella& t, const QString& valuta);

}  // namespace riepilogo
