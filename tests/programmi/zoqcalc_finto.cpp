// A stand-in for the desktop calculator in the register's tests: it runs
// for a minute at most, doing nothing, until the test ends it.
#include <chrono>
#include <thread>

int main() {
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return 0;
}
