/*
 * Lists the unsettled transactions of one month in a grid, with their total. Carica puts the
 * register's month and year into the selector and then calls CaricaScadenze, which is also the
 * function given to the selector to call back. CaricaScadenze takes the period from the selector
 * alone, clears the sheet and writes it again from the query, so the selector must be set before
 * it runs.
 */
#include "planner/frmStrScadenzeMese.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <cmath>

#include "planner/SceltaMese.h"
#include "platform/grid/F1Book.h"
#include "register/MovimentoSaldato.h"
#include "register/StatoRegistro.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

using Unica = win::IstanzaUnica<frmStrScadenzeMese>;

// In column order: CaricaScadenze writes columns 1 to 7 by number, so a heading moved here must be
// moved there too.
const QStringList Titoli{QStringLiteral("  Data  "),        QStringLiteral("   Gruppo   "),
                         QStringLiteral("  Sottogruppo  "), QStringLiteral("   Risorsa   "),
                         QStringLiteral("Val"),             QStringLiteral("   Importo   "),
                         QStringLiteral("Descrizione")};

}  // namespace

frmStrScadenzeMese& frmStrScadenzeMese::Istanza() { return Unica::Istanza(); }

bool frmStrScadenzeMese::Caricata() { return Unica::Caricata(); }

frmStrScadenzeMese::frmStrScadenzeMese()
    : FinestraAnalisi({.nome = QStringLiteral("frmStrScadenzeMese"),
                       .titolo = QStringLiteral("Scadenze mensili"),
                       .argomentoGuida = 85,
                       .tipoStampa = QStringLiteral("Scadenze"),
                       .sfondoBianco = true,
                       .nomePannelloGriglia = QStringLiteral("pan")},
                      nullptr) {
    mese = std::make_unique<SceltaMese>(this, [this] { CaricaScadenze(); });
    cboMese = mese->cboMese;
    cboAnno = mese->cboAnno;
    UpDown1 = mese->UpDown1;
    mese->riga->addStretch();
    corpo->insertLayout(0, mese->riga);
    cmdStampa->setToolTip(QStringLiteral("Stampa"));
    QList<QWidget*> ordine = mese->OrdineTab();
    ordine << grd << cmdStampa << cmdToExcel << cmdAiuto << cmdEsci;
    for (qsizetype i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
}

// Defined here, where SceltaMese is a complete type, because the unique_ptr needs that to delete
// it.
frmStrScadenzeMese::~frmStrScadenzeMese() = default;

void frmStrScadenzeMese::Carica() {
    mese->Imposta(Mostrato().Mese(), Mostrato().Anno());
    CaricaScadenze();
    cboMese->setFocus();
}

grid::DisposizioneStampa frmStrScadenzeMese::DisposizioneStampa() const {
    // Column 4 is held to column 5 and column 5 to column 6, which keeps all three on the same
    // page.
    return {.colonneConLaSeguente = {4, 5}};
}

void frmStrScadenzeMese::CaricaScadenze() {
    Clessidra clessidra;
    try {
        // Declared inside the try, so it is released before the catch block runs, while the
        // hourglass lasts until the method ends.
        SenzaRidisegno ridisegno(grd);
        AzzeraFoglio(Titoli);
        const short m = mese->Mese();
        const short a = mese->Anno();
        // The month ends before the next one's 1st: its last day whole.
        const QDate primo(a, m, 1);
        // For December 2024 the limits are 01/12/2024 and 01/01/2025, as addMonths carries into
        // the next year.
        jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT * FROM Q_Mov WHERE ") + SqlMovimentoNonSaldato() +
                QStringLiteral(" AND dtA>=? AND dtA<? ORDER BY dtA, MovID"),
            jet::dbOpenSnapshot, {primo, primo.addMonths(1)});
        // The total in ten-thousandths, rounded at every row.
        qint64 totale = 0;
        int r = 2;
        const QLocale locale;
        for (; !rs->Eof(); rs->MoveNext()) {
            ++r;
            const double importo = NzNum(rs->Fields("Ent").Value()).toDouble() -
                                   NzNum(rs->Fields("Usc").Value()).toDouble();
            // Whole ten-thousandths keep binary fractions from piling up: 0.1 and 0.2 become 1000
            // and 2000, and 3000 gives exactly 0.3 when divided again.
            totale = std::llround(double(totale) + importo * 10000.0);
            const QDate giorno = jet::ComeData(rs->Fields("dtA").Value()).toDateTime().date();
            ScriviCella(grd, locale.toString(giorno, QLocale::ShortFormat), r, 1, 2, {});
            int c = 2;
            for (const char* campo : {"Gruppo", "Sottogruppo", "risorsa", "Valuta"})
                ScriviCella(grd, NzStr(rs->Fields(campo).Value()), r, c++, 2, {});
            ScriviCella(grd, importo, r, 6, 4, {.grassetto = true, .rossoSeNegativo = true});
            ScriviCella(grd, NzStr(rs->Fields("Desc").Value()), r, 7, 2, {});
        }
        rs->Close();
        // Leaves one blank row before the total: three transactions fill rows 3 to 5 and the total
        // goes to row 7. An empty month has its total, 0, in row 4.
        r += 2;
        ScriviCella(grd, QStringLiteral("Totale"), r, 4, 2, {.grassetto = true});
        ScriviCella(grd, double(totale) / 10000.0, r, 6, 4,
                    {.grassetto = true, .rossoSeNegativo = true});
        AutoLarghezzaColonne(grd, {r});
        // The title is written after the columns have been fitted, so its long text does not widen
        // column 1.
        ScriviCella(grd, QStringLiteral("Movimenti non saldati di ") + mese->Testo(), 1, 1, 2,
                    {.grassetto = true});
        grd->UltimaRiga(r);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmStrScadenzeMese!CaricaScadenze"));
    }
}
