// Showing the shown period's figures: the totals panel and the balance
// panel under the register grid.
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "analyses/frmAnaTotali.h"
#include "platform/win/Interfaccia.h"
#include "register/AggiornaTotali.h"
#include "register/MovimentoSaldato.h"
#include "register/RicalcolaTotali.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/VistaAggiornata.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

QString AlData(const QDate& d) {
    return QStringLiteral("al ") + d.toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(':');
}

QString DataLunga(const QDate& d) { return QLocale().toString(d, QLocale::LongFormat); }

// The later of today and the last settled transaction's date; none: invalid.
// The latest date as max(dtA), which the date indexes of T_Mov answer with
// one probe (an ORDER BY dtA DESC LIMIT 1 over all accounts would sort the
// whole table).
QDate DataSaldo() {
    QString sql = QStringLiteral("SELECT max(dtA) FROM T_Mov WHERE ") + SqlMovimentoSaldato();
    QVariantList valori;
    if (RisorsaCorrente != 0) {
        sql += QStringLiteral(" AND RisorsaID=?");
        valori << RisorsaCorrente;
    }
    jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    QDate d;
    const QVariant ultima = rs->Eof() ? QVariant() : jet::ComeData(rs->Fields(0).Value());
    if (ultima.isValid())
        d = std::max(ultima.toDateTime().date(), win::Interfaccia::Corrente().Oggi());
    rs->Close();
    return d;
}

// The shown month's and year's names and the dates of its balances.
void MostraPeriodo(frmAnaTotali& p, frmMain& m) {
    p.lblMese->setText(NomeMese(MeseCorrente) + QLatin1Char(' ') + QString::number(AnnoCorrente));
    p.lblAnno->setText(QStringLiteral("Anno ") + QString::number(AnnoCorrente));
    const QDate inizio = QDate(AnnoCorrente, MeseCorrente, 1).addDays(-1);
    m.lblDtaSaldoIni->setText(AlData(inizio));
    m.lblDtaSaldoIni->setToolTip(DataLunga(inizio));
    const QDate fine(AnnoCorrente, MeseCorrente, UltimoGiornoMese(MeseCorrente, AnnoCorrente));
    m.lblDtaSaldoFin->setText(AlData(fine));
    m.lblDtaSaldoFin->setToolTip(DataLunga(fine));
}

}  // namespace

void AggiornaTotali() {
    static qint32 risorsaValuta = 0;
    static bool valutaCaricata = false;
    if (!valutaCaricata || risorsaValuta != RisorsaCorrente) {
        risorsaValuta = RisorsaCorrente;
        valutaCaricata = true;
        CaricaValutaCorrente();
    }
    const TTotaliCorrenti& t = TotaliCorrenti();
    const QString& valuta = t.ValutaCorrente;

    frmAnaTotali& p = frmAnaTotali::Istanza();
    frmMain& m = frmMain::Istanza();
    MostraPeriodo(p, m);
    p.lblEntrate->setText(QStringLiteral("Entrate ") + valuta);
    p.lblUscite->setText(QStringLiteral("Uscite ") + valuta);
    p.lblTotale->setText(QStringLiteral("Totale ") + valuta);
    MostraImportoLabel(p.lblEntrateMese, t.EntrateMese);
    MostraImportoLabel(p.lblUsciteMese, -t.UsciteMese);
    MostraImportoLabel(p.lblTotaleMese, t.EntrateMese - t.UsciteMese);
    MostraImportoLabel(p.lblEntrateAnno, t.EntrateAnno);
    MostraImportoLabel(p.lblUsciteAnno, -t.UsciteAnno);
    MostraImportoLabel(p.lblTotaleAnno, t.EntrateAnno - t.UsciteAnno);

    m.cmdDisp->setText(QStringLiteral("Disponibilità ") + valuta + QStringLiteral(" ..."));
    MostraImportoLabel(m.lblSaldoIni, t.SaldoInizioMese);
    MostraImportoLabel(m.lblSaldoFin, t.SaldoFineMese);

    const QDate saldo = DataSaldo();
    if (saldo.isValid()) {
        m.lblDataOggi->setText(AlData(saldo));
        m.lblDataOggi->setToolTip(DataLunga(saldo));
    } else {
        m.lblDataOggi->setText(QStringLiteral("oggi:"));
        m.lblDataOggi->setToolTip(DataLunga(win::Interfaccia::Corrente().Oggi()));
    }
    MostraImportoLabel(m.lblSaldo, t.Disponibilita);

    // What else the window shows of the data follows it.
    AggiornaGiornoBarra();
    AggiornaPaginaAvvio();
}

void TotaliNonLetti() {
    try {
        TTotaliCorrenti& t = TotaliCorrenti();
        const QString valuta = t.ValutaCorrente;
        t = TTotaliCorrenti();
        t.ValutaCorrente = valuta;
        frmAnaTotali& p = frmAnaTotali::Istanza();
        frmMain& m = frmMain::Istanza();
        MostraPeriodo(p, m);
        for (QLabel* l : {p.lblEntrateMese, p.lblUsciteMese, p.lblTotaleMese, p.lblEntrateAnno,
                          p.lblUsciteAnno, p.lblTotaleAnno, m.lblSaldoIni, m.lblSaldoFin,
                          m.lblSaldo})
            l->clear();
    } catch (...) {
        // Runs for a failure to read the month, which is told: nothing it
        // meets may take that report's place.
    }
}

void AggiornaTotaliDopoLeScritture() {
    static bool inAttesa = false;
    if (jet::ScrittureAperte() == 0) {
        AggiornaTotali();
        return;
    }
    if (inAttesa) return;
    inAttesa = true;
    jet::DopoLeScritture([] {
        inAttesa = false;
        const jet::DatabasePtr& db = DatiArchivio().DbArchivio;
        if (!db || !db->IsOpen()) return;
        try {
            AggiornaTotali();
        } catch (...) {
            GestioneErrore(QStringLiteral("AggiornaTotali!AggiornaTotali"));
        }
    });
}
