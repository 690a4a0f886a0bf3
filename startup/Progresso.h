#pragma once
// The progress bars of long operations.

#include "platform/jet/jet.h"

class QProgressBar;

void ImpostaProgresso(QProgressBar* bar, const jet::RecordsetPtr& rs);
// For righe rows (0 leaves the bar as it was).
void ImpostaProgresso(QProgressBar* bar, long righe);
void AvanzaProgresso(QProgressBar* bar);
