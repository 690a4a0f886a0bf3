// Messaggio, Avviso, MessaggioSemplice, DomandaSemplice, RifiutaValore and ChiediTesto: the
// program's boxes, through the seam.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "platform/jet/jet.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/RiprendiCasella.h"
#include "startup/frmAsk.h"
#include "startup/modGenerale.h"

namespace {

void SenzaClessidra() {
    if (qApp)
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// A box with OK alone only reports: while a write transaction is open it
// waits for the write's end, so that no box is up holding the archive's lock.
void Rapporto(const QString& testo, const QString& titolo, win::Icona icona) {
    jet::DopoLeScritture([testo, titolo, icona] {
        SenzaClessidra();
        win::Interfaccia::Corrente().MsgBox(testo, titolo, icona, win::Pulsanti::OK);
    });
}

}  // namespace

short Messaggio(const QString& testo, short tipo) {
    win::Icona icona = win::Icona::Nessuna;
    win::Pulsanti pulsanti = win::Pulsanti::OK;
    switch (tipo) {
        case 0:
            icona = win::Icona::Esclamazione;
            break;
        case 1:
            icona = win::Icona::Domanda;
            pulsanti = win::Pulsanti::SiNoAnnulla;
            break;
        case 2:
            icona = win::Icona::Domanda;
            pulsanti = win::Pulsanti::SiNo;
            break;
        default:
            break;
    }
    if (pulsanti == win::Pulsanti::OK) {
        Rapporto(testo, QStringLiteral("Attenzione!"), icona);
        return -1;
    }
    SenzaClessidra();
    switch (win::Interfaccia::Corrente().MsgBox(testo, QStringLiteral("Attenzione!"), icona,
                                                pulsanti)) {
        case win::Pulsante::Si:
            return 1;
        case win::Pulsante::No:
            return 0;
        case win::Pulsante::Annulla:
            return 2;
        case win::Pulsante::OK:
            break;
    }
    return -1;
}

void Avviso(const QString& testo) { Messaggio(testo, 0); }

void MessaggioSemplice(const QString& testo) {
    Rapporto(testo, TitoloProgramma, win::Icona::Nessuna);
}

bool RifiutaValore(const QString& testo, QWidget* casella) {
    Avviso(testo);
    win::RiprendiCasella(casella);
    return false;
}

bool DomandaSemplice(const QString& testo) {
    SenzaClessidra();
    return win::Interfaccia::Corrente().MsgBox(testo, TitoloProgramma, win::Icona::Nessuna,
                                               win::Pulsanti::SiNo) == win::Pulsante::Si;
}

QString ChiediTesto(const QString& domanda, const QString& proposta, short lunghezza) {
    return win::Interfaccia::Corrente().ChiediTesto(domanda, proposta, lunghezza, [&] {
        frmAsk finestra(QApplication::activeWindow());
        finestra.lblAsk->setText(domanda);
        finestra.txtAsk->setText(proposta);
        // 0 or less: no limit of our own, only the box's.
        finestra.txtAsk->setMaxLength(lunghezza > 0 ? lunghezza : 32767);
        finestra.exec();
        return finestra.txtAsk->text();
    });
}

QString ChiediFinoAPreso(const QString& proposta,
                         const std::function<QString(const QString& testo)>& chiedi,
                         const std::function<bool(const QString& risposta)>& prendi) {
    QString testo = proposta;
    for (;;) {
        const QString risposta = chiedi(testo);
        if (risposta.isEmpty() || prendi(risposta)) return risposta;
        testo = risposta;
    }
}
