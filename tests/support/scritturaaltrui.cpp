/*
 * Scripts the sqlcipher tool through its standard input. The constructor waits for a marker
 * selected after the SQL; the commit then comes from the script itself or from Termina.
 */
#include "tests/support/scritturaaltrui.h"

namespace zoqtest {

ScritturaAltrui::ScritturaAltrui(const QString& percorso, const QString& sql, int durata,
                                 bool esclusiva) {
    tool_.start(QStringLiteral("sqlcipher"), {percorso});
    if (!tool_.waitForStarted()) return;
    QByteArray comandi = QByteArray(".timeout 5000\nBEGIN ") +
                         (esclusiva ? "EXCLUSIVE" : "IMMEDIATE") + ";\n" + sql.toUtf8() +
                         ";\nSELECT 'pronto';\n";
    if (durata >= 0) {
        // The tool itself sleeps, in seconds: 1500 becomes 1.500.
        comandi += ".system sleep " + QByteArray::number(durata / 1000.0, 'f', 3) + "\nCOMMIT;\n";
        comandi += ".quit\n";
    }
    tool_.write(comandi);
    QByteArray uscita;
    while (!uscita.contains("pronto") && tool_.waitForReadyRead(10000))
        uscita += tool_.readAllStandardOutput();
    pronta_ = uscita.contains("pronto");
}

void ScritturaAltrui::Termina() {
    if (finita_) return;
    // Lets the destructor follow an explicit Termina without doing anything.
    finita_ = true;
    if (tool_.state() == QProcess::NotRunning) return;
    tool_.write("COMMIT;\n");
    // End of input makes a tool without .quit exit.
    tool_.closeWriteChannel();
    tool_.waitForFinished(15000);
    errori_ = QString::fromUtf8(tool_.readAllStandardError()).trimmed();
}

}  // namespace zoqtest
