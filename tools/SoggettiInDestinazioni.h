#pragma once
// The one-off conversion of payees into destinations, in one transaction:
// each payee, in ID order, gets its destination (the destination of the same
// name, compared as the names' unique index compares, else a new one under
// the payee's ID when that is free, else under a new counter ID, with the
// payee's name, notes and in-use flag); every transaction and due-date rule
// naming the payee then names that destination and no payee; the payee table
// is emptied. A destination already there keeps its name and notes. Errors
// are raised and leave the archive as it was.
void TrasformaSoggettiInDestinazioni();
