// Entry point of zoq5.
#include <sqlcipher/sqlite3.h>

#include <cstdio>

int main() {
    // The archive engine must be the SQLCipher build the program was made with.
    if (sqlite3_libversion_number() < SQLITE_VERSION_NUMBER) return 2;
    std::fputs("Avvio del programma non ancora disponibile.\n", stderr);
    return 1;
}
