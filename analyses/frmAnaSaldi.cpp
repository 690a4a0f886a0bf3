/*
 * Builds a month-by-month balance sheet in a grid. The constructor lays out the choices, Form_Load
 * fills them, and Ricalcola turns them into rows: title in row 1, balance before the period in row
 * 3, one row per month from row 4. Settled figures come from SaldiRead and TotaliRead; for a
 * projection NonSaldatiPerMese adds the unsettled ones, fetched once and then indexed by month. A
 * running balance ties the rows together, so they must be computed in date order. The chart window
 * reads the finished grid, which makes this row layout a contract between the two.
 */
#include "analyses/frmAnaSaldi.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <utility>
#include <vector>

#include "analyses/frmAnaSaldiGrafici.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "register/LettoriSaldi.h"
#include "register/MovimentoSaldato.h"
#include "register/StatoRegistro.h"
#include "startup/AnniRegistro.h"
#include "startup/CaricaMesi.h"
#include "startup/Controlli.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmAnaSaldi>;

// One byte per colour channel, 208 in each, so the value is the same grey whichever end red sits
// at.
constexpr long GrigioChiaroLinea = 208 + 208 * 256 + 208 * 65536;
// Month rows start one below this. The chart window has its own constant, 4, for the first month
// row, so moving this row means changing that one too.
constexpr int RigaSaldoPrecedente = 3;

// Labels a month by its last day, because the balance in that row is the one at the month's end: 1
// February 2024 gives a label starting with 29 and ending with 2024.
QString EtichettaMese(const QDate& d) {
    return QString::number(UltimoGiornoMese(short(d.month()), short(d.year()))) + QLatin1Char(' ') +
           NomeMese(short(d.month())) + d.toString(QStringLiteral(" yyyy"));
}

// The projection's unsettled income and expense in one pass through the
// table, summed by the engine per month: [0] the rows since 1980 before s,
// then one pair per month from s to e's month, each row in the month of its
// day. No index knows the settled mark, and a pass reads each page of the
// table once where a walk of the date index over many months reads them many
// times (the unary + keeps the indexes out). All accounts: the rows of no
// transfer, each at its currency's rate; one account: all its rows as they are.
std::vector<std::pair<double, double>> NonSaldatiPerMese(const QDate& s, const QDate& e,
                                                         qint32 risorsa) {
    // Months are numbered year * 12 + month so that they run on across a year's end. From March to
    // May 2024 primo is 24291 and the last month 24293, which gives 4 slots: slot 0 for the
    // earlier rows, then March in 1, April in 2 and May in 3. Slots start at zero, so a month
    // without rows needs no handling.
    const int primo = s.year() * 12 + s.month();
    std::vector<std::pair<double, double>> somme(size_t(e.year() * 12 + e.month() - primo + 2));
    // Bound by position, so the order must follow the question marks in the SQL: the start in the
    // CASE, then the lower and upper date bounds; the account, if there is one, goes last. The
    // upper bound is the first day after the last month and is excluded, so the whole of that
    // month's last day counts.
    QVariantList valori{s, PrimoGiornoRegistro(), QDate(e.year(), e.month(), 1).addMonths(1)};
    QString sql = QStringLiteral(
        "SELECT CASE WHEN +M.dtA < ? THEN 0 ELSE Year(M.dtA) * 12 + Month(M.dtA) END AS m, ");
    if (risorsa != 0) {
        sql += QStringLiteral(
            "sum(ifnull(M.Ent,0)), sum(ifnull(M.Usc,0)) FROM T_Mov AS M "
            "WHERE %1 AND +M.dtA >= ? AND +M.dtA < ? "
            "AND +M.RisorsaID = ?").arg(SqlMovimentoNonSaldato(QStringLiteral("M")));
        valori << risorsa;
    } else {
        // The outer joins keep a row whose account or currency is not found, but its missing rate
        // counts as 0 and the row adds nothing. A null transfer mark counts as no transfer.
        sql += QStringLiteral(
            "sum(ifnull(M.Ent,0)*ifnull(V.cambio,0)), sum(ifnull(M.Usc,0)*ifnull(V.cambio,0)) "
            "FROM T_Mov AS M LEFT JOIN T_Risorse AS R ON R.RisorsaID=M.RisorsaID "
            "LEFT JOIN T_Valute AS V ON V.ValutaID=R.ValutaID "
            "WHERE %1 AND +M.dtA >= ? AND +M.dtA < ? "
            "AND ifnull(+M.Giroconto,0)=0").arg(SqlMovimentoNonSaldato(QStringLiteral("M")));
    }
    sql += QStringLiteral(" GROUP BY m");
    jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    for (; !rs->Eof(); rs->MoveNext()) {
        const int m = rs->Fields(0).Value().toInt();
        // Month 24292 with primo 24291 goes to slot 2. For a month before primo the conversion to
        // size_t would wrap round, so the next line tests m itself as well as the slot before
        // anything is written.
        const size_t i = m == 0 ? 0 : size_t(m - primo + 1);
        if (m != 0 && (m < primo || i >= somme.size())) continue;
        // Plain assignment is enough: GROUP BY m returns one record for each m, so no slot is
        // filled twice.
        somme[i] = {NzNum(rs->Fields(1).Value()).toDouble(),
                    NzNum(rs->Fields(2).Value()).toDouble()};
    }
    rs->Close();
    return somme;
}

}  // namespace

frmAnaSaldi& frmAnaSaldi::Istanza() { return Unica::IstanzaCaricata(); }

bool frmAnaSaldi::Caricata() { return Unica::Caricata(); }

frmAnaSaldi::frmAnaSaldi()
    : FinestraAnalisi({.nome = QStringLiteral("frmAnaSaldi"),
                       .titolo = QStringLiteral("Andamento disponibilità risorse"),
                       .argomentoGuida = 211,
                       .tipoStampa = QStringLiteral("Saldi"),
                       .sfondoBianco = true,
                       .elaboraAllaPrimaAttivazione = true,
                       .nomePannelloGriglia = QStringLiteral("panGrd")},
                      nullptr) {
    // The grid, its panel and the print, spreadsheet, help and exit buttons come from the base
    // class; the choices go in above them, at position 0 of the body.
    auto* scelte = new QGridLayout;
    cboRisorsa = Elenco(this, "cboRisorsa", false);
    QLabel* lblRisorsa = Etichetta(this, "lblRisorsa", QStringLiteral("R&isorsa"));
    lblRisorsa->setBuddy(cboRisorsa);
    scelte->addWidget(lblRisorsa, 0, 0);
    scelte->addWidget(cboRisorsa, 0, 1, 1, 2);
    const QString testi[2] = {QStringLiteral("&Da"), QStringLiteral("&A")};
    for (int i = 0; i < 2; ++i) {
        cboMese[i] = Elenco(this, "", false);
        cboMese[i]->setObjectName(QStringLiteral("cboMese(%1)").arg(i));
        cboAnno[i] = Elenco(this, "", false);
        cboAnno[i]->setObjectName(QStringLiteral("cboAnno(%1)").arg(i));
        cboAnno[i]->setMinimumContentsLength(5);
        QLabel* l = Etichetta(this, "", testi[i]);
        l->setObjectName(QStringLiteral("lblPeriodo(%1)").arg(i));
        l->setBuddy(cboMese[i]);
        scelte->addWidget(l, i + 1, 0);
        scelte->addWidget(cboMese[i], i + 1, 1);
        scelte->addWidget(cboAnno[i], i + 1, 2);
    }
    optReale = Opzione(this, "optReale", QStringLiteral("Disponibilità reale"));
    optProiezione = Opzione(this, "optProiezione",
                            QStringLiteral("Proiezione disponibilità (anche mov. non saldati)"));
    scelte->addWidget(optReale, 1, 3);
    scelte->addWidget(optProiezione, 2, 3);
    scelte->setColumnStretch(4, 1);
    corpo->insertLayout(0, scelte);

    cmdRicalcola = PulsanteEditor(this, "cmdRicalcola", QStringLiteral("&Elabora"));
    cmdGrafico = PulsanteEditor(this, "cmdGrafico", QStringLiteral("&Grafici"));
    // Positions are looked up from the neighbouring buttons at each insertion, so the shift caused
    // by the first insertion does not misplace the second.
    pulsanti->insertWidget(pulsanti->indexOf(cmdStampa), cmdRicalcola);
    pulsanti->insertWidget(pulsanti->indexOf(cmdToExcel) + 1, cmdGrafico);
    grd->MostraIntestazioniRighe(false);

    // Tab order is chained pair by pair through this list. A control added to the window has to be
    // put in here, or it keeps the place its creation gave it.
    const QList<QWidget*> ordine{cboRisorsa, cboMese[0],    cboAnno[0], cboMese[1],   cboAnno[1],
                                 optReale,   optProiezione, grd,        cmdRicalcola, cmdStampa,
                                 cmdToExcel, cmdGrafico,    cmdAiuto,   cmdEsci};
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    connect(cmdRicalcola, &QPushButton::clicked, this, [this] { Ricalcola(); });
    connect(cmdGrafico, &QPushButton::clicked, this, [this] { cmdGrafico_Click(); });
}

// Presets all accounts and January to December of the register's shown year, so the first
// computation gives twelve month rows, 4 to 15. The month lists must hold January at index 0,
// since Ricalcola takes the month as index + 1.
void frmAnaSaldi::Form_Load() {
    CaricaCTR(QStringLiteral("T_RISORSE"), cboRisorsa, QStringLiteral("<< Tutte >>"),
              QStringLiteral("InUso=-1"));
    SelezionaPrimo(cboRisorsa);
    for (int i = 0; i < 2; ++i) {
        CaricaMesi(cboMese[i]);
        CaricaAnni(cboAnno[i]);
        SelezionaAnno(cboAnno[i], Mostrato().Anno());
    }
    cboMese[0]->setCurrentIndex(0);
    cboMese[1]->setCurrentIndex(11);
    optReale->setChecked(true);
}

// Pending events are handled first, so the window can paint before the computation holds it up.
// The grid is shown afterwards, also when Ricalcola has returned early.
void frmAnaSaldi::PrimaAttivazione() {
    QCoreApplication::processEvents();
    Ricalcola();
    grd->setVisible(true);
    cboRisorsa->setFocus();
}

void frmAnaSaldi::Ricalcola() {
    using namespace colori_analisi;
    // Taken before anything else and held to the end of the method, so it spans the processEvents
    // call below, during which another click on the button can arrive.
    Elaborazione occupata(this);
    if (!occupata) return;
    // Both ends are first days of a month; e stands for its whole month, not for one day.
    const QDate s(cboAnno[0]->currentText().toInt(), cboMese[0]->currentIndex() + 1, 1);
    const QDate e(cboAnno[1]->currentText().toInt(), cboMese[1]->currentIndex() + 1, 1);
    // Strictly later: the same month at both ends is refused, so a computed sheet has at least two
    // month rows.
    if (!(e > s)) {
        Avviso(QStringLiteral(
            "La Data di inizio elaborazione deve essere inferiore alla data finale!"));
        return;
    }
    Clessidra clessidra;
    QCoreApplication::processEvents();
    SenzaRidisegno ridisegno(grd);
    const qint32 risorsa = LeggiID(cboRisorsa);
    const bool proiezione = optProiezione->isChecked();
    // These headings also become the names of the chart's series, columns 2 to 5.
    AzzeraFoglio({QStringLiteral(" "), QStringLiteral("Entrate"), QStringLiteral("Uscite"),
                  QStringLiteral("Saldo"),
                  QStringLiteral("Disponibilità ") + DescValutaRisorsa(risorsa)});
    const QString titolo = (proiezione ? QStringLiteral("Proiezione disponibilità ")
                                       : QStringLiteral("Disponibilità ")) +
                           cboRisorsa->currentText() + QStringLiteral(" da ") +
                           NomeMese(short(s.month())) + s.toString(QStringLiteral(" yyyy")) +
                           QStringLiteral(" a ") + NomeMese(short(e.month())) +
                           e.toString(QStringLiteral(" yyyy"));
    grd->UltimaRiga(RigaSaldoPrecedente);
    ScriviCella(grd, titolo, 1, 1, 2, {.grassetto = true});

    // The balance before the period.
    const QDate prima = s.addDays(-1);
    double saldo = SaldiRead(prima, risorsa);
    double entrate = 0, uscite = 0;
    std::vector<std::pair<double, double>> nonSaldati;
    if (proiezione) {
        nonSaldati = NonSaldatiPerMese(s, e, risorsa);
        // Slot 0 holds the unsettled rows from before the period; without them each projected
        // balance below would be off by the same amount.
        saldo += nonSaldati[0].first - nonSaldati[0].second;
    }
    ScriviCella(grd, QStringLiteral("Saldo precedente"), RigaSaldoPrecedente, 1, 2,
                {.grassetto = true});
    ScriviCella(grd, saldo, RigaSaldoPrecedente, 5, 4,
                {.grassetto = true, .rossoSeNegativo = true});

    int r = RigaSaldoPrecedente + 1;
    // r and d advance together, which keeps row and month slot in step: row 4 is the first month.
    for (QDate d = s; d <= e; d = d.addMonths(1), ++r) {
        TotaliRead(d, risorsa, PeriodoTotali::Mese, TotaliDi::Movimenti, entrate, uscite);
        if (risorsa == 0) {
            // What the transfers leave in the main currency once converted.
            double giroEnt = 0, giroUsc = 0;
            TotaliRead(d, 0, PeriodoTotali::Mese, TotaliDi::SoloGiroconti, giroEnt, giroUsc);
            // With 105 in and 100 out, netto is 5 and raises the income; with 100 in and 105 out
            // it is -5, and subtracting it raises the expense by 5. Either way one column takes
            // the difference and neither is lowered.
            const double netto = giroEnt - giroUsc;
            if (netto > 0)
                entrate += netto;
            else
                uscite -= netto;
        }
        if (proiezione) {
            // Row 4 minus 3 is slot 1, the first month. The vector is empty unless a projection
            // was asked for, so it may be indexed only under this flag.
            entrate += nonSaldati[size_t(r - RigaSaldoPrecedente)].first;
            uscite += nonSaldati[size_t(r - RigaSaldoPrecedente)].second;
        }
        // Expense is a positive figure here and changes sign only when written. From 1000, with
        // 500 in and 200 out, the cells show 500, -200, 300 and 1300.
        saldo += entrate - uscite;
        grd->UltimaRiga(r);
        ScriviCella(grd, EtichettaMese(d), r, 1, 2, {});
        ScriviCella(grd, entrate, r, 2, 4, {.rossoSeNegativo = true});
        ScriviCella(grd, -uscite, r, 3, 4, {.rossoSeNegativo = true});
        ScriviCella(grd, entrate - uscite, r, 4, 4, {.rossoSeNegativo = true});
        ScriviCella(grd, saldo, r, 5, 4, {.grassetto = true, .rossoSeNegativo = true});
    }
    // The loop leaves r one past the last month written.
    const int ultima = r - 1;
    grd->UltimaRiga(ultima);

    // No lines between the month rows; a light grey one under the balance
    // before the period.
    Riempi(1, 1, RigaSaldoPrecedente, grd->UltimaColonna(), Bianco);
    grd->SelezionaArea(RigaSaldoPrecedente, 1, RigaSaldoPrecedente, grd->UltimaColonna());
    grd->ImpostaBordi({.sotto = {1, GrigioChiaroLinea}});
    // Stops one row short, so the line under the last month is left alone.
    if (ultima - 1 >= RigaSaldoPrecedente + 1) {
        grd->SelezionaArea(RigaSaldoPrecedente + 1, 1, ultima - 1, grd->UltimaColonna());
        grd->ImpostaBordi({.sotto = {1, Bianco}});
    }
    // The border steps work on the selection and have moved it; this puts it back on the first
    // cell.
    grd->SelezionaArea(1, 1, 1, 1);
    grd->AdattaColonne(1, 2, ultima, grd->UltimaColonna(), false);
    RiempiLarghezza(1, 255, false);
}

// Hands over the grid itself, so the chart shows what was last computed, not choices changed since
// then.
void frmAnaSaldi::cmdGrafico_Click() { frmAnaSaldiGrafici::Istanza().Mostra(grd, this); }
