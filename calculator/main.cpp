// Entry point of zoqcalc.
#include <cstdio>

int main() {
    std::fputs("Avvio del programma non ancora disponibile.\n", stderr);
    return 1;
}
