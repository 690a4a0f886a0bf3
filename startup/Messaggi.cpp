// MostraMessaggio, the one way of the program's boxes, and its forms
// (Messaggio, Avviso, MessaggioSemplice, DomandaSemplice, RifiutaValore);
// ChiediTesto, the input box.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "platform/jet/jet.h"
#include "platform/win/Clessidra.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/RiprendiCasella.h"
#include "startup/frmAsk.h"
#include "startup/frmMsgBoxHelp.h"
#include "startup/modGenerale.h"

namespace {

const QString kTitoloAttenzione = QStringLiteral("Attenzione!");

// Takes the hourglass away at the moment the box appears, which for a postponed box is after the
// write. The help box hands back no button, so its answer is OK.
win::Pulsante MostraOra(const QString& testo, const FormaMessaggio& forma) {
    win::TogliClessidra();
    if (forma.aiuto == 0)
        return win::Interfaccia::Corrente().MsgBox(testo, forma.titolo, forma.icona,
                                                   forma.pulsanti);
    frmMsgBoxHelp::Carica(forma.titolo, testo, forma.aiuto);
    return win::Pulsante::OK;
}

}  // namespace

win::Pulsante MostraMessaggio(const QString& testo, const FormaMessaggio& forma) {
    // A box that only reports waits for the write's end, so that no box is
    // up holding the archive's lock.
    if (forma.aiuto != 0 || forma.pulsanti == win::Pulsanti::OK) {
        // Text and form are captured by copy: the box may come up after this call has returned,
        // when references to the caller's values would be dead.
        jet::DopoLeScritture([testo, forma] { MostraOra(testo, forma); });
        return win::Pulsante::OK;
    }
    return MostraOra(testo, forma);
}

RispostaMessaggio Messaggio(const QString& testo, TipoMessaggio tipo) {
    // The form starts with OK alone, so the kinds that set no buttons are reports and may be
    // postponed; the two questions are asked at once.
    FormaMessaggio forma{.titolo = kTitoloAttenzione};
    switch (tipo) {
        case TipoMessaggio::Avviso:
            forma.icona = win::Icona::Esclamazione;
            break;
        case TipoMessaggio::DomandaAnnullabile:
            forma.icona = win::Icona::Domanda;
            forma.pulsanti = win::Pulsanti::SiNoAnnulla;
            break;
        case TipoMessaggio::Domanda:
            forma.icona = win::Icona::Domanda;
            forma.pulsanti = win::Pulsanti::SiNo;
            break;
        case TipoMessaggio::SenzaIcona:
            break;
    }
    switch (MostraMessaggio(testo, forma)) {
        case win::Pulsante::Si:
            return RispostaMessaggio::Si;
        case win::Pulsante::No:
            return RispostaMessaggio::No;
        case win::Pulsante::Annulla:
            return RispostaMessaggio::Annulla;
        // OK leaves the switch and becomes the answer of the kinds that only report.
        case win::Pulsante::OK:
            break;
    }
    return RispostaMessaggio::OK;
}

void Avviso(const QString& testo) { Messaggio(testo, TipoMessaggio::Avviso); }

void MessaggioSemplice(const QString& testo) { MostraMessaggio(testo); }

bool DomandaSemplice(const QString& testo) {
    // Any answer other than Yes counts as No.
    return MostraMessaggio(testo, {.pulsanti = win::Pulsanti::SiNo}) == win::Pulsante::Si;
}

bool RifiutaValore(const QString& testo, QWidget* casella) {
    // During an open write the warning is postponed, but the box gets the keyboard back at once.
    Avviso(testo);
    win::RiprendiCasella(casella);
    return false;
}

QString ChiediTesto(const QString& domanda, const QString& proposta, short lunghezza) {
    // The window exists only if the Interfaccia runs this lambda. It captures by reference, so it
    // has to run before ChiediTesto returns.
    return win::Interfaccia::Corrente().ChiediTesto(domanda, proposta, lunghezza, [&] {
        frmAsk finestra(QApplication::activeWindow());
        finestra.lblAsk->setText(domanda);
        finestra.txtAsk->setText(proposta);
        // 0 or less: no limit of our own, only the box's.
        finestra.txtAsk->setMaxLength(lunghezza > 0 ? lunghezza : 32767);
        finestra.exec();
        // The result of exec is not looked at: whatever txtAsk holds is the answer, so frmAsk must
        // leave it empty when cancelled.
        return finestra.txtAsk->text();
    });
}

QString ChiediFinoAPreso(const QString& proposta,
                         const std::function<QString(const QString& testo)>& chiedi,
                         const std::function<bool(const QString& risposta)>& prendi) {
    QString testo = proposta;
    for (;;) {
        const QString risposta = chiedi(testo);
        // An empty answer ends the loop before prendi sees it, so leaving the prompt brings no
        // refusal message. If "abc" is refused, the next prompt starts with "abc".
        if (risposta.isEmpty() || prendi(risposta)) return risposta;
        testo = risposta;
    }
}
