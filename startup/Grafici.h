#pragma once
// Helpers of the chart windows: the value label of a chart point and the
// white chart backdrop.

#include <QtGlobal>

class VtChart;

// The point and series whose label MostraEtichettaPunto showed last on a
// chart, (0, 0) when none; kept with the chart.
struct EtichettaMostrata {
    qint32 punto = 0, serie = 0;
};
EtichettaMostrata UltimaEtichettaPunto(const VtChart* grf);

// With mostra, shows the label of that series and point (components: 1 value,
// 2 percentage, 4 series name, 8 point name) in the archive's number format,
// framed on a tinted fill, Arial 8, and remembers it; without, hides the
// label shown last. Nothing happens for a series or point of 0 or past the
// chart's columns or rows.
void MostraEtichettaPunto(VtChart* grf, bool mostra, qint32 componente, qint32 serie, qint32 punto);

// A solid white backdrop when the archive's setting SFONDOGRAFICIBIANCO is on.
void SfondoGraficoBianco(VtChart* grf);
