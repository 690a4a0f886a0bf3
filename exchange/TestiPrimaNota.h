#pragma once
// The texts of cash-journal entries: the document-type label, the
// description a transaction takes (document part and the entry's own text)
// and the line of the candidate list.

#include <QString>

#include "exchange/PrimaNotaQuarzeo.h"

namespace primanota {

// "Fatt.", "Fatt. forn.", ...; "" for an unknown letter.
QString GetInfoTipoDoc(const QString& tipo);
// "Fatt. 12 del 10/01/2024 (RB 30gg) - saldo"; the entry's Desc alone when
// it names no document.
QString GETMovimentoDesc(const VocePrimaNota& v);
// "15/03/2024 Banca (Bonifico +1.234,50 ) - Saldo - Rossi", or for a
// transfer "15/03/2024 giroconto ( 100,00) - Desc".
QString TestoElenco(const VocePrimaNota& v);

}  // namespace primanota
