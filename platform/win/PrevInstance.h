#pragma once
// The previous-instance test: a lock file in the program's private runtime
// folder, held by the first running instance for as long as it lives. A lock
// left by a process that has died does not count. The test is advisory: an
// instance that goes on without the lock simply does not hold it.

#include <QString>

namespace win {

// True when another running instance holds the lock. Otherwise this process
// takes the lock (if it does not hold it already) and keeps it until it ends.
bool PrevInstance();

// The lock file's path; "" when the runtime folder is unusable (then no other
// instance can be seen).
QString FileIstanza();

// Lets the lock go (tests play a second instance with it).
void RilasciaIstanza();

}  // namespace win
