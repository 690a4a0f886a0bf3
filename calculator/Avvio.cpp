#include "calculator/Avvio.h"

#include "calculator/FCalcolatrice.h"
#include "calculator/Istanza.h"
#include "calculator/Servizi.h"

TAvvio::TAvvio() = default;
TAvvio::~TAvvio() {
    Finestra.reset();  // before the instance that shows it
    Istanza.reset();
}

bool Avvia_Calcolatrice(TAvvio& avvio) {
    avvio.Istanza = std::make_unique<Istanza_Unica>([&avvio] {
        if (avvio.Finestra) avvio.Finestra->Porta_Avanti();
    });
    if (avvio.Istanza->Avvia() == Istanza_Unica::Consegnata) {
        avvio.Codice_Uscita = 0;
        return false;
    }

    TConfigurazione config;
    const int codice = avvio.Righe_Config ? Leggi_Configurazione(config, *avvio.Righe_Config)
                                          : Leggi_Configurazione(config);
    if (codice < 1) {
        // A faulty key or start size has its own message; a picture that
        // did not load is followed by this one.
        if (codice == -3) Messaggio_Errore(QStringLiteral("Errore di caricamento risorse!"));
        avvio.Codice_Uscita = 1;
        return false;
    }
    avvio.Finestra = std::make_unique<TfrmCalcolatrice>(config);
    if (!avvio.Finestra->FormCreate()) {
        avvio.Codice_Uscita = 1;
        return false;
    }
    // Shown as a normal window: the desktop lists it, so it is found again.
    avvio.Finestra->show();
    return true;
}
