#pragma once
// A test function run again in a child process of its test program, with
// more in its environment than the test has: a preloaded library (the clock
// of libfaketime), another locale. The child is this process's own program,
// so what it checks it reads in its own windows.
//
//   void mezzanotte() {
//       if (!zoqtest::NelFiglio())
//           return zoqtest::VerificaNelFiglio("tst_X", "mezzanotte", {{"TZ", "Europe/Rome"}});
//       ... the body, in the child ...
//   }

#include <QList>
#include <QPair>
#include <QString>

namespace zoqtest {

// In the child.
bool NelFiglio();
// Runs the test function in the child with the variables added to the
// environment and checks that it passed (its output shown when not).
void VerificaNelFiglio(const char* classe, const char* funzione,
                       const QList<QPair<QString, QString>>& variabili);

}  // namespace zoqtest
