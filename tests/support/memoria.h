#pragma once
// The heap the test program holds now, measured in-process: the bytes the
// allocator has handed out and not had back (glibc's count, or the address
// sanitizer's in its build). For tests that repeat an action as a user does
// and look at what each round leaves behind.

#include <cstddef>

namespace zoqtest {

std::size_t MemoriaInUso();

}  // namespace zoqtest
