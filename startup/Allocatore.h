#pragma once
// The heap's policy for the program's process.

// Freed memory up to 8 MB stays with the process rather than going back to
// the system at once: loading a month of the register frees and takes
// again a few MB each time, and giving those pages back and faulting them
// in again cost several times the load's own work.
void ImpostaAllocatore();
