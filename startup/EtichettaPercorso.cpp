#include "startup/EtichettaPercorso.h"

#include <QLabel>
#include <algorithm>

#include "startup/FinestraNelloSchermo.h"

namespace {

// The share of the screen's width a path's line may take: the window keeps
// room for its captions and its frame beside it.
constexpr int kQuartiDelloSchermo = 3;

}  // namespace

void MostraPercorso(QLabel* etichetta, const QString& percorso) {
    etichetta->setWordWrap(true);
    etichetta->setText(percorso);
    const QMargins m = etichetta->contentsMargins();
    const int riga = etichetta->fontMetrics().horizontalAdvance(percorso) + m.left() + m.right() +
                     2 * etichetta->margin() + 2;
    etichetta->setMinimumWidth(std::min(riga, AreaSchermo().width() * kQuartiDelloSchermo / 4));
}
