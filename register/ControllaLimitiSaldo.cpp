// The balance limits of an account: one warning per excursion.
#include "register/ControllaLimitiSaldo.h"

#include "register/ScritturaMovimenti.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

// Compares an account's stored balance with its limits, using the AvvisatoSforo flag on its record
// as memory between calls. An unknown ID or a zero LimiteAttivo returns without touching the
// record. With limits 0 and 1000, a balance of -50 warns and sets the flag, -80 stays silent, 20
// clears it, and -10 warns again.
void ControllaLimitiSaldo(qint32 risorsaID) {
    const jet::RecordsetPtr& rs = DatiArchivio().rsRisorse;
    if (!TrovaID(rs, risorsaID)) return;
    if (NzNum(rs->Fields("LimiteAttivo").Value()).toDouble() == 0) return;
    const double saldo = NzNum(rs->Fields("Saldo").Value()).toDouble();
    const double inferiore = NzNum(rs->Fields("LimiteInf").Value()).toDouble();
    const double superiore = NzNum(rs->Fields("LimiteSup").Value()).toDouble();
    const bool avvisato = NzNum(rs->Fields("AvvisatoSforo").Value()).toDouble() != 0;

    // The limits themselves are inside: a balance of exactly 1000 does not warn.
    if (saldo >= inferiore && saldo <= superiore) {
        if (avvisato) {
            rs->Edit();
            rs->Fields("AvvisatoSforo") = false;
            rs->Update();
        }
        return;
    }
    if (avvisato) return;
    const QString testo = QStringLiteral("Attenzione: il saldo attuale (") + FormattaNumero(saldo) +
                          QStringLiteral(") della risorsa '") + NzStr(rs->Fields("Desc").Value()) +
                          QStringLiteral("' è fuori dai limiti impostati di ") +
                          FormattaNumero(inferiore) + QStringLiteral(" e ") +
                          FormattaNumero(superiore);
    // The flag is written before the warning is queued, so a failed update throws without
    // announcing anything.
    rs->Edit();
    rs->Fields("AvvisatoSforo") = true;
    rs->Update();
    AvvisoDopoCommit(testo);
}
