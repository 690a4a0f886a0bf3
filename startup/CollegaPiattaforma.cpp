/*
 * Gives the platform layer three functions of the program; none captures local state, so they stay
 * usable after this call returns.
 */
#include "startup/CollegaPiattaforma.h"

#include "platform/grid/FormatoNumero.h"
#include "platform/help/cHtmlHelp.h"
#include "platform/win/LetturaImpostazioni.h"
#include "startup/AnniRegistro.h"
#include "startup/AperturaProgrammi.h"
#include "startup/modGenerale.h"

void CollegaPiattaforma() {
    win::ImpostaAvvisoImpostazioni([](const QString& testo) { Avviso(testo); });
    GuidaHtml().ApriIndirizzo = [](const QString& indirizzo) { ApriURL(indirizzo); };
    grid::ImpostaAnnoDueCifre(AnnoDaDueCifre);
}
