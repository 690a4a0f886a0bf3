#pragma once
// The chart types VtChart::TipoGrafico takes, by the numbers the program's
// charts are designed with.

namespace chart {
enum : short {
    GraficoBarre3D = 0,
    GraficoBarre = 1,
    GraficoLinee = 3,
    GraficoTorta3D = 13,
    GraficoTorta = 14,
};
}  // namespace chart
