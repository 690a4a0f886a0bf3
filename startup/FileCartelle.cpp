/*
 * Finds the program's folders, splits paths and tests files, keeping no state between calls. The
 * splitting works on the text alone, while the tests and the per-user folder go to the disk. A
 * failed folder lookup comes back as an empty string, which sends CartellaDatiUtente to the
 * program folder through PercorsoCompleto.
 */
#include "startup/FileCartelle.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "startup/modGenerale.h"

QString CartellaSpeciale(qint32 numero) {
    try {
        return win::CartellaDiSistema(numero);
    } catch (const std::exception& e) {
        MostraMessaggio(QString::fromLocal8Bit(e.what()), {.icona = win::Icona::Critica});
        return QString();
    }
}

QString CartellaDatiUtente(const QString& nome) {
    const QString dati = CartellaSpeciale(26);
    if (dati.isEmpty()) return PercorsoCompleto(nome);
    const QString cartella = dati + QStringLiteral("Vobra/Fintello5/");
    // mkpath also succeeds when the folder is already there, so repeated calls are harmless.
    if (!QDir().mkpath(cartella)) return PercorsoCompleto(nome);
    return cartella + nome;
}

QString CartellaTemp() { return win::CartellaTemporanea(); }

QString PercorsoCompleto(const QString& percorso) {
    if (percorso.startsWith('/')) return percorso;
    return win::CartellaProgramma() + '/' + percorso;
}

QString PercorsoConBarra(const QString& percorso) {
    return percorso.endsWith('/') ? percorso : percorso + '/';
}

// With no "/" lastIndexOf gives -1, so mid(0) returns the whole text.
QString NomeFile(const QString& percorso) { return percorso.mid(percorso.lastIndexOf('/') + 1); }

QString DividiPercorso(const QString& percorso, short parte) {
    const qsizetype barra = percorso.lastIndexOf('/');
    const qsizetype punto = percorso.lastIndexOf('.');
    switch (parte) {
        case 1:
            return percorso.mid(barra + 1);
        case 2:
            return percorso.left(barra + 1);
        case 3:
            // A dot before the last "/" belongs to a folder: in "/a.b/c" the dot is at 2 and the
            // slash at 4, so there is no extension.
            return punto >= 0 && punto > barra ? percorso.mid(punto) : QString();
        case 4:
            return punto > 0 && punto > barra ? percorso.left(punto) : percorso;
        default:
            return QString();
    }
}

void DividiUnita(const QString& percorso, QString& unita, QString& resto) {
    unita.clear();
    resto = percorso;
}

bool EsisteFile(const QString& percorso) {
    if (percorso.isEmpty()) return false;
    const QString nome = NomeFile(percorso);
    if (nome.contains('*') || nome.contains('?')) {
        const QString cartella = DividiPercorso(percorso, 2);
        // A bare pattern such as "*.txt" has no folder part and is matched in the current
        // directory.
        const QDir d(cartella.isEmpty() ? QStringLiteral(".") : cartella);
        return !d.entryList({nome}, QDir::Files | QDir::Hidden).isEmpty();
    }
    return QFileInfo(percorso).isFile();
}

bool StessoFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    // A path that cannot be reached equals nothing, not even itself.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode)) return false;
    // Inode numbers are unique only within one device, so both must agree.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
