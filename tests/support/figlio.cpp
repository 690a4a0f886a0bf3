/*
 * Reruns one test function in a child of the same test program and makes the child's exit code the
 * parent's verdict. An environment variable marks the child, so NelFiglio is true there and the
 * function runs its body instead of starting another child.
 */
#include "tests/support/figlio.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace zoqtest {

namespace {

constexpr const char* kSegnoFiglio = "ZOQ_NEL_FIGLIO";
constexpr int kAttesaFiglioMs = 180000;

}  // namespace

bool NelFiglio() { return !qEnvironmentVariableIsEmpty(kSegnoFiglio); }

void VerificaNelFiglio(const char* classe, const char* funzione,
                       const QList<QPair<QString, QString>>& variabili) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(kSegnoFiglio, QStringLiteral("1"));
    for (const auto& [nome, valore] : variabili) ambiente.insert(nome, valore);
    QProcess figlio;
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(classe), QString::fromLatin1(funzione)});
    // On failure QVERIFY2 returns from this function only, so the caller should return right after
    // the call.
    QVERIFY2(figlio.waitForFinished(kAttesaFiglioMs), "the child did not end");
    const QByteArray uscita = figlio.readAll();
    QVERIFY2(figlio.exitStatus() == QProcess::NormalExit && figlio.exitCode() == 0,
             uscita.constData());
}

}  // namespace zoqtest
