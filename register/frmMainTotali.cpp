// The balance panel under the register grid, which follows the store's word
// that the shown period's figures changed (AvvisoTotali).
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "platform/win/Interfaccia.h"
#include "register/AvvisoTotali.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/VistaAggiornata.h"
#include "register/frmMain.h"
#include "startup/Griglie.h"
#include "startup/modUtil.h"

namespace {

// The year has two digits to keep the caption short; the tooltips built with DataLunga spell the
// date out.
QString AlData(const QDate& d) {
    return QStringLiteral("al ") + d.toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(':');
}

QString DataLunga(const QDate& d) { return QLocale().toString(d, QLocale::LongFormat); }

}  // namespace

// Connects first and then replays the last known state, because a notice sent before the
// connection would otherwise be missed and the panel would stay unfilled. Call it once per window,
// since a second call would connect the slots twice.
void frmMain::AscoltaTotali() {
    AvvisoTotali& avviso = AvvisoTotali::Istanza();
    connect(&avviso, &AvvisoTotali::Cambiati, this, &frmMain::MostraTotali);
    connect(&avviso, &AvvisoTotali::NonLetti, this, &frmMain::SvuotaTotali);
    if (avviso.Ultimo() == AvvisoTotali::Stato::Letti) MostraTotali(avviso.DataSaldo());
    if (avviso.Ultimo() == AvvisoTotali::Stato::NonLetti) SvuotaTotali();
}

// The opening balance is dated the day before the period starts: for March the captions name the
// last day of February and 31 March.
void frmMain::MostraPeriodoTotali() {
    const QDate inizio = Mostrato().Primo().addDays(-1);
    lblDtaSaldoIni->setText(AlData(inizio));
    lblDtaSaldoIni->setToolTip(DataLunga(inizio));
    const QDate fine(Mostrato().Anno(), Mostrato().Mese(),
                     UltimoGiornoMese(Mostrato().Mese(), Mostrato().Anno()));
    lblDtaSaldoFin->setText(AlData(fine));
    lblDtaSaldoFin->setToolTip(DataLunga(fine));
}

void frmMain::MostraTotali(const QDate& dataSaldo) {
    const TTotaliCorrenti& t = TotaliCorrenti();
    MostraPeriodoTotali();
    cmdDisp->setText(QStringLiteral("Disponibilità ") + t.ValutaCorrente + QStringLiteral(" ..."));
    MostraImportoLabel(lblSaldoIni, t.SaldoInizioMese);
    MostraImportoLabel(lblSaldoFin, t.SaldoFineMese);
    // A valid date means the balance is stated as of that day; without one the caption reads
    // "oggi:" and the tooltip gives the current date.
    if (dataSaldo.isValid()) {
        lblDataOggi->setText(AlData(dataSaldo));
        lblDataOggi->setToolTip(DataLunga(dataSaldo));
    } else {
        lblDataOggi->setText(QStringLiteral("oggi:"));
        lblDataOggi->setToolTip(DataLunga(win::Interfaccia::Corrente().Oggi()));
    }
    MostraImportoLabel(lblSaldo, t.Disponibilita);

    // What else the window shows of the data follows it.
    AggiornaGiornoBarra();
    AggiornaPaginaAvvio();
}

// The period captions are still updated, so they match the month on show, while the three amounts
// go blank rather than keep figures of an earlier reading.
void frmMain::SvuotaTotali() {
    MostraPeriodoTotali();
    for (QLabel* l : {lblSaldoIni, lblSaldoFin, lblSaldo}) l->clear();
}
