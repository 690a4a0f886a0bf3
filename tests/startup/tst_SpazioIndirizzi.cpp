// The program's painting under a limit of the address space (ulimit -v), in
// a child process: with the heap's and the threads' policy of the program
// (ImpostaAllocatore) a large window paints and the child ends, where the
// malloc arenas of its threads used to leave no room for the threads Qt's
// raster engine waits for, and the first paint waited for ever.
#include <QProcess>
#include <QTest>

#include "tests/support/registro.h"

class tst_SpazioIndirizzi : public QObject {
    Q_OBJECT
private slots:
    void primaPitturaSottoLimite() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves its shadow memory beyond any such limit");
#endif
        // Where the arenas ended at, the paint waited for ever (here 300
        // and 350 MB on 8 processors) or a picture could not be allocated.
        for (const char* limite : {"250", "300", "350", "400", "500", "600"}) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral(ZOQ_PITTURA_LIMITATA), {QString::fromLatin1(limite)});
            QVERIFY(p.waitForStarted());
            // A paint that waits for ever: the child is ended, the test fails.
            const bool finito = p.waitForFinished(120000);
            if (!finito) p.kill(), p.waitForFinished();
            const QByteArray uscita = p.readAll();
            QVERIFY2(finito, limite);
            QCOMPARE(p.exitCode(), 0);
            QVERIFY2(uscita.contains("dipinto 1"), uscita.constData());
        }
    }
};

ZOQ_TEST(tst_SpazioIndirizzi)
#include "tst_SpazioIndirizzi.moc"
