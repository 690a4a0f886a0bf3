#pragma once
// A disk that fails under the program where the failure really happens, in
// the kernel's calls: the test function runs again in a child process of
// this test program with the library of tests/support/guastiio preloaded,
// which fails `operazione` ("write", "fsync", "close", "read") with EIO on
// every file whose path holds `file`, or ("pausa") holds its writes as a
// disk that does not answer, until the test lets them go.
//
//   void sincroniaFallita() {
//       if (!zoqtest::NelGuasto())
//           return zoqtest::VerificaNelGuasto("tst_X", "sincroniaFallita", ".zoqtmp", "fsync");
//       ... the body, in the child: the fsync of every ".zoqtmp" file fails ...
//   }

#include <QString>

namespace zoqtest {

// In the child the failures apply.
bool NelGuasto();
// Runs the test function in the child and checks that it passed (its
// output shown when not).
void VerificaNelGuasto(const char* classe, const char* funzione, const QString& file,
                       const QString& operazione);

// In the child of a "pausa": whether a write is held now, and letting the
// held writes (and every later one) go.
bool ScritturaFerma();
void LasciaScrivere();

}  // namespace zoqtest
