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

class QProcess;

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

// The child started as VerificaNelGuasto starts it, left running: the test
// waits for its write to be held ("pausa"), kills it as a user's program
// is killed, or waits for its end. `argomento` reaches the child
// (ArgomentoNelGuasto): a path the parent made, say.
class FiglioNelGuasto {
public:
    FiglioNelGuasto(const char* classe, const char* funzione, const QString& file,
                    const QString& operazione, const QString& argomento = QString());
    ~FiglioNelGuasto();
    FiglioNelGuasto(const FiglioNelGuasto&) = delete;
    FiglioNelGuasto& operator=(const FiglioNelGuasto&) = delete;
    // Whether a write of the child's is held within the time.
    bool Fermo(int millisecondi = 30000);
    // SIGKILL, and its end waited for.
    void Uccidi();
    QString Uscita();

private:
    QProcess* figlio_;
    QString fermo_;
};
QString ArgomentoNelGuasto();

}  // namespace zoqtest
