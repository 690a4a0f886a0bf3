// The shown period's figures made known to the windows that show them.
#include <QDate>

#include "platform/win/Interfaccia.h"
#include "register/AggiornaTotali.h"
#include "register/AvvisoTotali.h"
#include "register/MovimentoSaldato.h"
#include "register/RicalcolaTotali.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"

namespace {

// The later of today and the last settled transaction's date; none: invalid.
// The latest date as max(dtA), which the date indexes of T_Mov answer with
// one probe (an ORDER BY dtA DESC LIMIT 1 over all accounts would sort the
// whole table).
QDate DataSaldo() {
    QString sql = QStringLiteral("SELECT max(dtA) FROM T_Mov WHERE ") + SqlMovimentoSaldato();
    QVariantList valori;
    if (Mostrato().Risorsa() != 0) {
        sql += QStringLiteral(" AND RisorsaID=?");
        valori << Mostrato().Risorsa();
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

}  // namespace

void AggiornaTotali() {
    static qint32 risorsaValuta = 0;
    static bool valutaCaricata = false;
    if (!valutaCaricata || risorsaValuta != Mostrato().Risorsa()) {
        risorsaValuta = Mostrato().Risorsa();
        valutaCaricata = true;
        CaricaValutaCorrente();
    }
    AvvisoTotali::Istanza().DiCambiati(DataSaldo());
}

void TotaliNonLetti() {
    TTotaliCorrenti& t = TotaliCorrenti();
    const QString valuta = t.ValutaCorrente;
    t = TTotaliCorrenti();
    t.ValutaCorrente = valuta;
    AvvisoTotali::Istanza().DiNonLetti();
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
