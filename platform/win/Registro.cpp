#include "platform/win/Registro.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QVector>
#include <cerrno>

#include "platform/win/Cartelle.h"

namespace win {

namespace {

// One line of a section: the decoded name and the raw text after "=".
struct Riga {
    QString testo;   // the line as written
    QString nome;    // decoded; empty for comments and blank lines
    QString valore;  // after "=", leading blanks removed
};

struct Sezione {
    QString intestazione;  // the line "[...]"
    QString chiave;        // the key path it names
    QVector<Riga> righe;
};

struct Contenuto {
    QVector<Riga> prima;  // lines before the first section
    QVector<Sezione> sezioni;
};

QString decodifica(QStringView s) {
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '\\' && i + 1 < s.size()) {
            const QChar d = s[i + 1];
            if (d == '\\' || d == '=' || d == '[' || d == ';') {
                r += d;
                ++i;
                continue;
            }
            if (d == 'n' || d == 'r') {
                r += d == 'n' ? QChar('\n') : QChar('\r');
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

QString codificaTesto(const QString& s) {
    QString r;
    for (QChar c : s) {
        if (c == '\\')
            r += QStringLiteral("\\\\");
        else if (c == '\n')
            r += QStringLiteral("\\n");
        else if (c == '\r')
            r += QStringLiteral("\\r");
        else
            r += c;
    }
    return r;
}

QString codificaNome(const QString& s) {
    QString r = codificaTesto(s);
    r.replace(QStringLiteral("="), QStringLiteral("\\="));
    if (r.startsWith('[') || r.startsWith(';')) r.prepend('\\');
    return r;
}

// Position of the first "=" not escaped by a backslash, -1 when none.
qsizetype uguale(QStringView riga) {
    for (qsizetype i = 0; i < riga.size(); ++i) {
        if (riga[i] == '\\') {
            ++i;
            continue;
        }
        if (riga[i] == '=') return i;
    }
    return -1;
}

Riga leggiRiga(const QString& testo) {
    Riga r{testo, {}, {}};
    const QStringView t = QStringView(testo).trimmed();
    if (t.isEmpty() || t.startsWith(';')) return r;
    const qsizetype u = uguale(t);
    if (u <= 0) return r;
    r.nome = decodifica(t.left(u).trimmed());
    r.valore = t.mid(u + 1).trimmed().toString();
    return r;
}

bool stessoNome(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Reads the file; false when it exists but cannot be read.
bool carica(const QString& percorso, Contenuto& c) {
    QFile f(percorso);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) return false;
    QString testo = QString::fromUtf8(f.readAll());
    if (f.error() != QFileDevice::NoError) return false;
    if (testo.startsWith(QChar(0xFEFF))) testo.remove(0, 1);
    QStringList righe = testo.split('\n');
    if (!righe.isEmpty() && righe.back().isEmpty()) righe.removeLast();
    for (QString riga : righe) {
        if (riga.endsWith('\r')) riga.chop(1);
        const QStringView t = QStringView(riga).trimmed();
        if (t.startsWith('[')) {
            const qsizetype fine = t.lastIndexOf(']');
            const QStringView nome = fine < 0 ? t.mid(1) : t.mid(1, fine - 1);
            c.sezioni.push_back({riga, nome.trimmed().toString(), {}});
        } else if (c.sezioni.isEmpty()) {
            c.prima.push_back(leggiRiga(riga));
        } else {
            c.sezioni.back().righe.push_back(leggiRiga(riga));
        }
    }
    return true;
}

bool scriviTutto(int fd, const QByteArray& dati) {
    qsizetype fatto = 0;
    while (fatto < dati.size()) {
        const ssize_t n = ::write(fd, dati.constData() + fatto, size_t(dati.size() - fatto));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        fatto += n;
    }
    return true;
}

// Writes the whole file to a temporary name beside it (mode 0600), then
// renames it into place.
bool salva(const QString& percorso, const Contenuto& c) {
    QString testo;
    for (const auto& r : c.prima) testo += r.testo + '\n';
    for (const auto& s : c.sezioni) {
        testo += s.intestazione + '\n';
        for (const auto& r : s.righe) testo += r.testo + '\n';
    }
    const QFileInfo info(percorso);
    const QString cartella = info.absolutePath();
    if (!QFileInfo(cartella).isDir()) {
        if (!QDir().mkpath(cartella)) return false;
        ::chmod(QFile::encodeName(cartella).constData(), 0700);
    }
    QByteArray modello = QFile::encodeName(percorso) + ".XXXXXX";
    const int fd = ::mkstemp(modello.data());
    if (fd < 0) return false;
    const bool scritto = scriviTutto(fd, testo.toUtf8()) && ::fsync(fd) == 0;
    const bool chiuso = ::close(fd) == 0;
    if (!scritto || !chiuso ||
        ::rename(modello.constData(), QFile::encodeName(percorso).constData()) != 0) {
        ::unlink(modello.constData());
        return false;
    }
    return true;
}

Sezione* trovaSezione(Contenuto& c, const QString& chiave) {
    for (auto& s : c.sezioni)
        if (stessoNome(s.chiave, chiave)) return &s;
    return nullptr;
}

Sezione& sezioneCreata(Contenuto& c, const QString& chiave) {
    if (Sezione* s = trovaSezione(c, chiave)) return *s;
    c.sezioni.push_back(
        {QStringLiteral("[") + chiave.trimmed() + QStringLiteral("]"), chiave.trimmed(), {}});
    return c.sezioni.back();
}

}  // namespace

bool Alveare::EsisteChiave(const QString& chiave) const {
    Contenuto c;
    if (!carica(percorso_, c)) return false;
    const QString k = chiave.trimmed();
    for (const auto& s : c.sezioni) {
        if (stessoNome(s.chiave, k)) return true;
        if (s.chiave.startsWith(k + '\\', Qt::CaseInsensitive)) return true;
    }
    return false;
}

std::optional<ValoreRegistro> Alveare::Leggi(const QString& chiave, const QString& nome) const {
    Contenuto c;
    if (!carica(percorso_, c)) return std::nullopt;
    const Sezione* s = trovaSezione(c, chiave);
    if (!s) return std::nullopt;
    for (const auto& r : s->righe) {
        if (r.nome.isEmpty() || !stessoNome(r.nome, nome)) continue;
        if (r.valore.startsWith(QLatin1String("sz:"), Qt::CaseInsensitive))
            return ValoreRegistro(decodifica(QStringView(r.valore).mid(3)));
        if (r.valore.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            bool ok = false;
            const qint64 n = r.valore.mid(6).trimmed().toLongLong(&ok);
            if (!ok || n < -2147483648LL || n > 4294967295LL) return std::nullopt;
            return ValoreRegistro(static_cast<qint32>(static_cast<quint32>(n)));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

bool Alveare::CreaChiave(const QString& chiave) {
    if (solaLettura_) return false;
    Contenuto c;
    if (!carica(percorso_, c)) return false;
    if (trovaSezione(c, chiave)) return QFileInfo::exists(percorso_) || salva(percorso_, c);
    sezioneCreata(c, chiave);
    return salva(percorso_, c);
}

bool Alveare::Scrivi(const QString& chiave, const QString& nome, const ValoreRegistro& valore) {
    if (solaLettura_) return false;
    Contenuto c;
    if (!carica(percorso_, c)) return false;
    Sezione& s = sezioneCreata(c, chiave);
    QString dato;
    if (const auto* n = std::get_if<qint32>(&valore))
        dato = QStringLiteral("dword:") + QString::number(*n);
    else
        dato = QStringLiteral("sz:") + codificaTesto(std::get<QString>(valore));
    Riga* esistente = nullptr;
    for (auto& r : s.righe)
        if (!r.nome.isEmpty() && stessoNome(r.nome, nome)) {
            esistente = &r;
            break;
        }
    const QString scritto = codificaNome(esistente ? esistente->nome : nome.trimmed());
    Riga nuova{scritto + '=' + dato, esistente ? esistente->nome : nome.trimmed(), dato};
    if (esistente)
        *esistente = nuova;
    else
        s.righe.push_back(nuova);
    return salva(percorso_, c);
}

Alveare HKCU() {
    return Alveare(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/Vobra/hkcu.ini"),
                   false);
}

Alveare HKLM() { return Alveare(CartellaProgramma() + QStringLiteral("/hklm.ini"), true); }

}  // namespace win
