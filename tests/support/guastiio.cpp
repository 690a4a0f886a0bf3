/*
 * Starts this same test executable again, with a class and a function as arguments, in an
 * environment that preloads the failing library and names the operation and the file. Parent,
 * child and library signal each other through two marker files whose paths travel in that
 * environment. VerificaNelGuasto waits for the child and judges its exit, while FiglioNelGuasto
 * leaves it running for the test to follow.
 */
#include "tests/support/guastiio.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "tests/support/ambiente.h"

namespace zoqtest {

namespace {

// An unset variable gives an empty string, so outside the child ScritturaFerma finds no file and
// answers false.
QString Segnale(const char* nome) { return QString::fromLocal8Bit(qgetenv(nome)); }

QProcessEnvironment AmbienteNelGuasto(const QString& file, const QString& operazione,
                                      const QString& segnali) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Replaces an inherited LD_PRELOAD, while the rest of the parent's environment passes on.
    ambiente.insert("LD_PRELOAD", ZOQ_GUASTI_IO);
    ambiente.insert("ZOQ_GUASTO", operazione);
    ambiente.insert("ZOQ_GUASTO_FILE", file);
    ambiente.insert("ZOQ_GUASTO_FERMO", segnali + ".fermo");
    ambiente.insert("ZOQ_GUASTO_VIA", segnali + ".via");
    // The sanitizers' runtime need not come first: the library stands for
    // the C library under it.
    ambiente.insert("ASAN_OPTIONS",
                    ambiente.value("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
    return ambiente;
}

}  // namespace

// The variable set for the child is what stops the test function there from starting a child of
// its own.
bool NelGuasto() { return !qEnvironmentVariableIsEmpty("ZOQ_GUASTO"); }

void VerificaNelGuasto(const char* classe, const char* funzione, const QString& file,
                       const QString& operazione) {
    const QProcessEnvironment ambiente =
        AmbienteNelGuasto(file, operazione, NuovoPercorso(".guasto"));
    QProcess figlio;
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(classe), QString::fromLatin1(funzione)});
    QVERIFY2(figlio.waitForFinished(300000), "the child did not end");
    const QByteArray uscita = figlio.readAll();
    // A crash shows in the exit status, a failed check in the exit code, which in a Qt test counts
    // the failures. The merged channels put both outputs in the message.
    QVERIFY2(figlio.exitStatus() == QProcess::NormalExit && figlio.exitCode() == 0,
             uscita.constData());
}

bool ScritturaFerma() { return QFileInfo::exists(Segnale("ZOQ_GUASTO_FERMO")); }

void LasciaScrivere() {
    // Opening for writing creates the file. It stays empty, as the library only looks whether it
    // exists.
    QFile via(Segnale("ZOQ_GUASTO_VIA"));
    QVERIFY(via.open(QIODevice::WriteOnly));
}

FiglioNelGuasto::FiglioNelGuasto(const char* classe, const char* funzione, const QString& file,
                                 const QString& operazione, const QString& argomento)
    : figlio_(new QProcess) {
    const QString segnali = NuovoPercorso(".guasto");
    fermo_ = segnali + ".fermo";
    QProcessEnvironment ambiente = AmbienteNelGuasto(file, operazione, segnali);
    ambiente.insert("ZOQ_GUASTO_ARGOMENTO", argomento);
    figlio_->setProcessEnvironment(ambiente);
    figlio_->setProcessChannelMode(QProcess::MergedChannels);
    figlio_->start(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(classe), QString::fromLatin1(funzione)});
    // A child that cannot start is noticed later: Fermo finds it not running and returns false.
    figlio_->waitForStarted();
}

FiglioNelGuasto::~FiglioNelGuasto() {
    Uccidi();
    delete figlio_;
}

bool FiglioNelGuasto::Fermo(int millisecondi) {
    // The wait also stops when the child ends, so a dead child does not use up the whole time. The
    // second look at the marker tells the two cases apart. qWaitFor runs the event loop, which
    // lets QProcess learn of the end.
    return QTest::qWaitFor(
               [this] {
                   return QFileInfo::exists(fermo_) || figlio_->state() == QProcess::NotRunning;
               },
               millisecondi) &&
           QFileInfo::exists(fermo_);
}

void FiglioNelGuasto::Uccidi() {
    if (figlio_->state() == QProcess::NotRunning) return;
    figlio_->kill();  // SIGKILL
    figlio_->waitForFinished(30000);
}

// readAll consumes what it returns, so a second call gives only the output that came in between.
QString FiglioNelGuasto::Uscita() { return QString::fromLocal8Bit(figlio_->readAll()); }

QString ArgomentoNelGuasto() { return Segnale("ZOQ_GUASTO_ARGOMENTO"); }

}  // namespace zoqtest
