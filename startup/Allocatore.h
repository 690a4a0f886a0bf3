#pragma once
// The process's policy for its heap and its address space.

// Freed memory up to 8 MB stays with the process rather than going back to
// the system at once: loading a month of the register frees and takes
// again a few MB each time, and giving those pages back and faulting them
// in again cost several times the load's own work.
//
// At most two malloc arenas: glibc gives each thread that meets another in
// the heap an arena of its own, each reserving 64 MB of address space, up to
// eight per processor; under a limit of the address space (ulimit -v) those
// reserves left no room for the stack of a new thread. Qt's raster engine
// hands the pieces of a large fill, scaling or conversion of a picture to
// the threads of QThreadPool::globalInstance() and waits for every piece: a
// piece whose thread could not be made was never done, and the paint waited
// for ever. Those threads therefore take stacks of 1 MB, and once made stay
// (no expiry), so that they are made at the first paints, while the address
// space still has room, rather than again later.
void ImpostaAllocatore();
