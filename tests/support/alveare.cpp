/*
 * Locates the settings hive, builds hive text and unreadable values in memory, and writes a given
 * text to disk.
 */
#include "tests/support/alveare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace zoqtest {

QString PercorsoAlveare() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vobra/hkcu.ini");
}

// `valori` needs a final newline, or the first generated line joins its last one. Whole lines are
// added, so the result can pass `byte` by part of a line.
QByteArray AlveareGrande(qint64 byte, const QByteArray& valori) {
    QByteArray t = "[Software\\Vobra\\Fintello5]\n" + valori;
    // Six values per window: i = 7 gives frmFinestra1.Win_1=dword:105. Nothing is added when
    // `valori` already fills half of `byte`.
    for (int i = 0; t.size() < byte / 2; ++i)
        t += "frmFinestra" + QByteArray::number(i / 6) + ".Win_" + QByteArray::number(i % 6) +
             "=dword:" + QByteArray::number(i * 15) + '\n';
    for (int i = 0; t.size() < byte; ++i) {
        // A new key opens every 40 values, so i = 80 starts Chiave2.
        if (i % 40 == 0)
            t += "[Software\\Altro\\Programma\\Chiave" + QByteArray::number(i / 40) + "]\n";
        t += "Valore" + QByteArray::number(i) + "=sz:" + QByteArray(48, 'a' + i % 26) + '\n';
    }
    return t;
}

void RigheValoriIlleggibili() {
    QTest::addColumn<QByteArray>("valore");
    QTest::addColumn<bool>("siNo");
    for (const char* v : {"sz:", "sz:xyz", "dword:", "dword:abc", "dw:1", "dword:99999999999"})
        QTest::newRow(v) << QByteArray(v) << false;
    QTest::newRow("sz:99999999999") << QByteArray("sz:99999999999") << true;
}

bool ScriviFile(const QString& percorso, const QByteArray& dati) {
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    // A failed mkpath shows up here, as open then fails; a short write also counts as failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

}  // namespace zoqtest
