/*
 * Shows or hides the value label of a chart point and whitens a chart's backdrop. The label shown
 * is remembered in a dynamic property of the chart itself, so hiding it needs no series or point
 * from the caller.
 */
#include "startup/Grafici.h"

#include <QPoint>
#include <QVariant>

#include "platform/chart/VtChart.h"
#include "startup/DatiArchivio.h"

namespace {
const char* const Proprieta = "UltimaEtichettaPunto";
}

EtichettaMostrata UltimaEtichettaPunto(const VtChart* grf) {
    // The point is kept as x and the series as y; a chart without the property gives (0, 0).
    const QPoint p = grf->property(Proprieta).toPoint();
    return {p.x(), p.y()};
}

void MostraEtichettaPunto(VtChart* grf, bool mostra, qint32 componente, qint32 serie, qint32 punto) {
    if (!mostra) {
        const EtichettaMostrata u = UltimaEtichettaPunto(grf);
        serie = u.serie;
        punto = u.punto;
        componente = 0;
    }
    // The bounds are checked for a remembered label too, as the chart may have fewer rows or
    // columns than when it was shown.
    if (serie != 0 && punto != 0 && punto <= grf->NumRigheGrafico() &&
        serie <= grf->NumColonneGrafico()) {
        chart::EtichettaPunto e;
        e.Posizione = 7;
        e.Componenti = componente;
        e.FormatoValore = DatiArchivio().FormatoNumeri;
        e.StileRiempimento = mostra ? 1 : 0;
        e.ColoreRiempimento = chart::Rgb(250, 250, 200);
        e.StileCornice = mostra ? 1 : 0;
        e.LarghezzaCornice = 1;
        e.ColoreCornice = 0;
        e.NomeCarattere = QStringLiteral("Arial");
        e.DimensioneCarattere = 8;
        e.StileCarattere = 0;
        e.ColoreCarattere = 0;
        grf->EtichettaDatoPunto(serie, punto, e);
        if (mostra) grf->setProperty(Proprieta, QPoint(punto, serie));
    }
    // Forgotten even when out of bounds, so a second hide finds series 0 and does nothing.
    if (!mostra) grf->setProperty(Proprieta, QPoint(0, 0));
}

void SfondoGraficoBianco(VtChart* grf) {
    if (!DatiArchivio().SFONDOGRAFICIBIANCO) return;
    chart::Sfondo s = grf->SfondoGrafico();
    s.fill.style = 1;
    s.fill.color = chart::Rgb(255, 255, 255);
    grf->SfondoGrafico(s);
}
