#pragma once
// Fills, at start-up, the window slots (register/Aperture.h) of the analyses:
// the budget table and the budget variance, the filtered transaction list,
// the summaries and the statistics monitor.

void RiempiApertureBudget();
void RiempiApertureElencoMov();
void RiempiApertureRiepiloghi();
void RiempiApertureMonitorStat();
