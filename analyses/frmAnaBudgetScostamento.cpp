/*
 * Compares actual amounts with budgets, per category and month, over a range of months in one
 * year. Prepara fills the choice lists and must run before the window is shown, because the first
 * activation already computes from them; the button repeats the computation through the same
 * Elabora. Ricalcola first loads the actual amounts into a hash keyed by category and month, then
 * walks the categories and writes three rows for each: actual, budget and difference. Column sums
 * gathered on the way become three total rows at the bottom.
 */
#include "analyses/frmAnaBudgetScostamento.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVector>

#include "platform/grid/F1Book.h"
#include "platform/win/Clessidra.h"
#include "startup/CaricaMesi.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Liste.h"
#include "startup/Progresso.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmAnaBudgetScostamento>;

// Key of one category's month in the actual amounts.
qint64 Chiave(qint64 gruppoID, int mese) { return gruppoID * 16 + mese; }

}  // namespace

frmAnaBudgetScostamento& frmAnaBudgetScostamento::Istanza() { return Unica::Istanza(); }

bool frmAnaBudgetScostamento::Caricata() { return Unica::Caricata(); }

frmAnaBudgetScostamento::frmAnaBudgetScostamento()
    : FinestraAnalisi({.nome = QStringLiteral("frmAnaBudgetScostamento"),
                       .titolo = QStringLiteral("Analisi scostamenti budget"),
                       .argomentoGuida = 75,
                       .tipoStampa = QStringLiteral("ScostamentiBudget"),
                       .sfondoBianco = true,
                       .elaboraAllaPrimaAttivazione = true},
                      nullptr) {
    Label1 = new QLabel(QStringLiteral("Analisi budget per l'anno"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboAnno = new QComboBox(this);
    cboAnno->setObjectName(QStringLiteral("cboAnno"));
    cboMeseDa = new QComboBox(this);
    cboMeseDa->setObjectName(QStringLiteral("cboMeseDa"));
    cboMeseA = new QComboBox(this);
    cboMeseA->setObjectName(QStringLiteral("cboMeseA"));
    chkSoloBudget = new QCheckBox(
        QStringLiteral("Considerare solo gruppi con valori di budget impostati"), this);
    chkSoloBudget->setObjectName(QStringLiteral("chkSoloBudget"));
    // The first run happens before the user can touch the box, so by default it covers only the
    // categories of the budget query.
    chkSoloBudget->setChecked(true);
    cmdRicalcola = new QPushButton(QStringLiteral("&Elabora"), this);
    cmdRicalcola->setObjectName(QStringLiteral("cmdRicalcola"));

    auto* scelta = new QHBoxLayout;
    scelta->addWidget(Label1);
    scelta->addWidget(cboAnno);
    scelta->addWidget(cboMeseDa);
    scelta->addWidget(cboMeseA);
    scelta->addWidget(chkSoloBudget);
    scelta->addStretch();
    // Position 0 puts the choices ahead of whatever the base class has already placed in this
    // layout; the button below goes first in its row in the same way.
    corpo->insertLayout(0, scelta);
    pulsanti->insertWidget(0, cmdRicalcola);

    connect(cmdRicalcola, &QPushButton::clicked, this, [this] { cmdRicalcola_Click(); });
}

// The lists are filled before anything is selected in them, since clearing and refilling would
// lose the choice. bCambioLista is raised around the fills and the month selections, but is down
// while SelezionaAnno runs.
void frmAnaBudgetScostamento::Prepara(short meseDa, short meseA, short anno) {
    InizializzaGriglia(grd);
    bCambioLista = true;
    CaricaAnni(cboAnno);
    cboMeseDa->clear();
    cboMeseA->clear();
    CaricaMesi(cboMeseDa);
    CaricaMesi(cboMeseA);
    bCambioLista = false;
    SelezionaAnno(cboAnno, anno);
    bCambioLista = true;
    // Months count from 1 and list positions from 0, so March (3) selects index 2. A month outside
    // 1 to 12 leaves the list's selection as it stands after the fill.
    if (meseDa >= 1 && meseDa <= 12) cboMeseDa->setCurrentIndex(meseDa - 1);
    if (meseA >= 1 && meseA <= 12) cboMeseA->setCurrentIndex(meseA - 1);
    bCambioLista = false;
}

void frmAnaBudgetScostamento::Carica(short meseDa, short meseA, short anno, QWidget* proprietario) {
    Prepara(meseDa, meseA, anno);
    MostraModale(proprietario);
}

void frmAnaBudgetScostamento::PrimaAttivazione() { Elabora(); }

void frmAnaBudgetScostamento::cmdRicalcola_Click() { Elabora(); }

// Leaves before hiding the grid if a computation is under way, so the running one keeps its
// display. The grid is shown again whatever Ricalcola did, even when it refused the months or
// found no category; Ricalcola handles its own exceptions, so control comes back here.
void frmAnaBudgetScostamento::Elabora() {
    if (InElaborazione()) return;
    grd->setVisible(false);
    QCoreApplication::processEvents();
    Ricalcola();
    grd->setVisible(true);
    // The month check keeps the focus where it put it.
    if (!mesiInvertiti_) grd->setFocus();
}

void frmAnaBudgetScostamento::cmdStampa_Click() {
    FinestraAnalisi::cmdStampa_Click();
    update();
}

void frmAnaBudgetScostamento::Ricalcola() {
    using namespace colori_analisi;
    try {
        const int a = cboMeseDa->currentIndex() + 1;
        const int b = cboMeseA->currentIndex() + 1;
        // Set on each run that gets this far, before the early return: Elabora reads it afterwards
        // to decide whether the grid may take the focus, and a valid range clears it again.
        mesiInvertiti_ = a > b;
        if (a > b) {
            RifiutaValore(QStringLiteral("Il mese iniziale non deve essere maggiore del mese finale"),
                          cboMeseDa);
            return;
        }
        const int anno = cboAnno->currentText().toInt();
        Elaborazione occupata(this);
        if (!occupata) return;

        Clessidra clessidra;
        QStringList titoli{QStringLiteral("Anno ") + cboAnno->currentText()};
        for (int m = a; m <= b; ++m) titoli << NomeMese(short(m));
        titoli << QStringLiteral("Totale");
        AzzeraFoglio(titoli);
        // The last column, holding the row total: column 1 is the label and the months start at 2.
        // March to May (a = 3, b = 5) gives 5, with the months in columns 2 to 4.
        const int ultima = b - a + 3;

        jet::Database& db = *DatiArchivio().DbArchivio;
        // The actual amounts of the year and months, read once and looked up
        // per category: the first row of each category and month counts.
        QHash<qint64, double> effettivi;
        {
            // The inner block releases this recordset before the categories are opened under the
            // same name.
            jet::RecordsetPtr rs = db.OpenRecordset(
                QStringLiteral("SELECT GruppoID, Mese, Entrata, uscita FROM Q_AnaBudgetScostamenti "
                               "WHERE Anno = ? AND Mese BETWEEN ? AND ? AND GruppoID IS NOT NULL"),
                jet::dbOpenSnapshot, {anno, a, b});
            while (!rs->Eof()) {
                // The key is the category times 16 plus the month. Months stay below 16, so two
                // pairs never share a key: category 7 in March gives 115, category 8 in January
                // 129.
                const qint64 k =
                    Chiave(rs->Fields(0).Value().toLongLong(), rs->Fields(1).Value().toInt());
                // Income minus expense, so 200 in and 350 out is stored as -150.
                if (!effettivi.contains(k))
                    effettivi.insert(k, NzNum(rs->Fields(2).Value()).toDouble() -
                                            NzNum(rs->Fields(3).Value()).toDouble());
                rs->MoveNext();
            }
            rs->Close();
        }

        // Both sources must supply Desc, GruppoID and the budget columns of the chosen months,
        // which the loop reads by name. With the box cleared, categories without a budget are
        // listed too.
        jet::RecordsetPtr rs = db.OpenRecordset(
            chkSoloBudget->isChecked()
                ? QStringLiteral(
                      "SELECT * FROM Q_AnaBudgetGruppiSoloBudget ORDER BY Desc COLLATE ITALIANO")
                : QStringLiteral("SELECT * FROM T_Gruppi ORDER BY Desc COLLATE ITALIANO"),
            jet::dbOpenSnapshot);
        ImpostaProgresso(Progress, rs);
        // Indexed by sheet column like the cells, so slots 0 and 1 are unused, and so is the one
        // at ultima: the grand totals are added up separately.
        QVector<double> sommeEff(ultima + 1, 0.0), sommeBud(ultima + 1, 0.0);
        // Each category takes three rows and r is the first of them: -2 + 3 puts the first
        // category on rows 1 to 3, the next on 4 to 6. Without categories r stays at -2, which the
        // test after the loop relies on.
        int r = -2;
        while (!rs->Eof()) {
            AvanzaProgresso(Progress);
            r += 3;
            double sommaEff = 0, sommaBud = 0;
            Riempi(r, -1, r, -1, GrigioChiaro);
            LineaSopra(r, 1, GrigioLinea);
            Riempi(r + 1, 1, r + 1, 1, VerdeChiaro);
            Riempi(r + 2, 1, r + 2, 1, VerdeChiaro);
            ScriviCella(grd, NzStr(rs->Fields("Desc").Value()), r, 1, 2,
                        {.grassetto = true, .rossoSeNegativo = true});
            ScriviCella(grd, QStringLiteral("   Budget"), r + 1, 1, 2,
                        {.corsivo = true, .rossoSeNegativo = true});
            ScriviCella(grd, QStringLiteral("   Scostamento"), r + 2, 1, 2,
                        {.corsivo = true, .rossoSeNegativo = true});
            const qint64 gruppoID = rs->Fields("GruppoID").Value().toLongLong();
            for (int m = b; m >= a; --m) {
                const int c = m - a + 2;
                // A category without transactions in the month has no entry and counts as zero, so
                // its budget still shows against it.
                const double x = effettivi.value(Chiave(gruppoID, m), 0.0);
                sommaEff += x;
                sommeEff[c] += x;
                ScriviCella(grd, x, r, c, 4, {.grassetto = true, .rossoSeNegativo = true});
                const double y =
                    NzNum(rs->Fields(QStringLiteral("budget%1").arg(m)).Value()).toDouble();
                sommaBud += y;
                sommeBud[c] += y;
                ScriviCella(grd, y, r + 1, c, 4, {.rossoSeNegativo = true});
                // Actual minus budget, both signed: expenses of -350 against a budget of -300 give
                // -50, an overspend, and 250 of income against 200 gives 50.
                ScriviCella(grd, x - y, r + 2, c, 4, {.rossoSeNegativo = true});
            }
            ScriviCella(grd, sommaEff, r, ultima, 4, {.grassetto = true, .rossoSeNegativo = true});
            ScriviCella(grd, sommaBud, r + 1, ultima, 4, {.rossoSeNegativo = true});
            ScriviCella(grd, sommaEff - sommaBud, r + 2, ultima, 4, {.rossoSeNegativo = true});
            rs->MoveNext();
        }
        rs->Close();
        Progress->setVisible(false);
        clessidra.Fine();

        // True only when no category was read. Categories whose actual amounts are all zero still
        // get their rows and the totals.
        if (r < 1) {
            Avviso(QStringLiteral("Nessun movimento trovato nell'intervallo specificato!"));
            return;
        }

        // r is still the first row of the last category, so the totals start right below its three
        // rows: with two categories r is 4 and the totals take rows 7 to 9.
        const int t = r + 3;
        Riempi(t, -1, t + 2, -1, GrigioChiaro);
        LineaSopra(t, 2, Nero);
        const QString valuta = DescValutaRisorsa(0);
        ScriviCella(grd, QStringLiteral("Totale gruppi ") + valuta, t, 1, 2,
                    {.grassetto = true, .rossoSeNegativo = true});
        ScriviCella(grd, QStringLiteral("Totale budget ") + valuta, t + 1, 1, 2,
                    {.grassetto = true, .rossoSeNegativo = true});
        ScriviCella(grd, QStringLiteral("Scostamento ") + valuta, t + 2, 1, 2,
                    {.grassetto = true, .rossoSeNegativo = true});
        double totEff = 0, totBud = 0;
        // Stops short of the total column, whose three cells are written after the loop from the
        // sums gathered here.
        for (int c = 2; c < ultima; ++c) {
            ScriviCella(grd, sommeEff[c], t, c, 4, {.grassetto = true, .rossoSeNegativo = true});
            ScriviCella(grd, sommeBud[c], t + 1, c, 4,
                        {.grassetto = true, .rossoSeNegativo = true});
            ScriviCella(grd, sommeEff[c] - sommeBud[c], t + 2, c, 4,
                        {.grassetto = true, .rossoSeNegativo = true});
            totEff += sommeEff[c];
            totBud += sommeBud[c];
        }
        ScriviCella(grd, totEff, t, ultima, 4, {.grassetto = true, .rossoSeNegativo = true});
        ScriviCella(grd, totBud, t + 1, ultima, 4, {.grassetto = true, .rossoSeNegativo = true});
        ScriviCella(grd, totEff - totBud, t + 2, ultima, 4,
                    {.grassetto = true, .rossoSeNegativo = true});

        grd->UltimaRiga(t + 2);
        RidimensionaGriglia();
    } catch (...) {
        // Needed for a failure inside the loop, which skips the hiding after it. The early returns
        // above do not pass here: one comes before the bar is set up, the other after it is
        // hidden.
        Progress->setVisible(false);
        win::TogliClessidra();
        GestioneErrore(NomeFinestra() + QStringLiteral("!Ricalcola"));
    }
}
