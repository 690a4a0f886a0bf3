// Built into every program of the sanitizer build: the runtimes' settings,
// so that a test or a program run by hand behaves as under CTest.
//
// intercept_tls_get_addr=0: the AddressSanitizer runtime of GCC 12 can take
// a thread-local block of a loaded library for one of an old glibc and read
// a wrong range from it; the leak check at exit then dies ("Tracer caught
// signal 11") after every test has passed. Without the interception the leak
// check runs as usual, but does not scan those blocks for pointers.
// print_stacktrace=1: UBSan reports where a finding came from.
// The leak check leaves out what a library loses on its own (below).

extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// freexl 1.0.6 loses a few bytes of the sheet names it read when it gives
// up on a damaged workbook; its handle is closed all the same.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfreexl.so\n";
}
