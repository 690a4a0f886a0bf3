#pragma once
// A name column of the register rewritten after master data changed.

// Rewrites the name column of that descriptor (GRUPPO, SOTTOGRUPPO, RISORSA,
// DESTINAZIONE, SOGGETTO, MODALITA, VALUTA) from its master table by the ID
// column its LinkID names; a row whose master row is gone gets ID 0 and no
// name. Other keys: nothing. No handler of its own.
void AggiornaColonnaDesc(short indice);
