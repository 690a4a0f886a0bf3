// A stand-in for the desktop calculator in the register's tests: it runs
// for a minute at most, doing nothing, until the test ends it. Like the
// calculator it keeps one copy: a start while another copy of this same
// program file runs ends at once (a lock on a file in the temporary folder,
// named after the program file, so other builds do not meet it).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

int main() {
    char programma[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", programma, sizeof programma - 1);
    const std::string nome = n > 0 ? std::string(programma, size_t(n)) : std::string();
    const char* temp = std::getenv("TMPDIR");
    const std::string blocco = std::string(temp && *temp ? temp : "/tmp") + "/zoqcalc_finto-" +
                               std::to_string(getuid()) + "-" +
                               std::to_string(std::hash<std::string>{}(nome)) + ".lock";
    const int fd = open(blocco.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) return 0;  // another copy runs
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return 0;
}
