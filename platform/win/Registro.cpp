#include "platform/win/Registro.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStringList>
#include <QVector>
#include <cerrno>

#include "platform/win/Cartelle.h"
#include "platform/win/LetturaImpostazioni.h"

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
    QHash<QString, int> indice;  // name → its first line
};

struct Contenuto {
    QVector<Riga> prima;  // lines before the first section
    QVector<Sezione> sezioni;
    QHash<QString, int> indice;  // key path → its first section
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

// A value's text after "=" by its type tag; nothing for another tag or a
// number that is not one.
std::optional<ValoreRegistro> valoreDi(const QString& valore) {
    if (valore.startsWith(QLatin1String("sz:"), Qt::CaseInsensitive))
        return ValoreRegistro(decodifica(QStringView(valore).mid(3)));
    if (valore.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        bool ok = false;
        const qint64 n = valore.mid(6).trimmed().toLongLong(&ok);
        if (!ok || n < -2147483648LL || n > 4294967295LL) return std::nullopt;
        return ValoreRegistro(static_cast<qint32>(static_cast<quint32>(n)));
    }
    return std::nullopt;
}

bool stessoNome(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The key of a name or a key path in the indexes: names match ignoring case.
QString indice(const QString& nome) { return nome.trimmed().toCaseFolded(); }

// The indexes give the first section of a path and the first line of a name,
// as a search from the top would find them.
Contenuto analizza(const QByteArray& dati) {
    Contenuto c;
    QString testo = QString::fromUtf8(dati);
    if (testo.startsWith(QChar(0xFEFF))) testo.remove(0, 1);
    QStringList righe = testo.split('\n');
    if (!righe.isEmpty() && righe.back().isEmpty()) righe.removeLast();
    for (QString& riga : righe) {
        if (riga.endsWith('\r')) riga.chop(1);
        const QStringView t = QStringView(riga).trimmed();
        if (t.startsWith('[')) {
            const qsizetype fine = t.lastIndexOf(']');
            const QStringView nome = fine < 0 ? t.mid(1) : t.mid(1, fine - 1);
            c.sezioni.push_back({riga, nome.trimmed().toString(), {}, {}});
            c.indice.insert(indice(c.sezioni.back().chiave), int(c.sezioni.size() - 1));
        } else if (c.sezioni.isEmpty()) {
            c.prima.push_back(leggiRiga(riga));
        } else {
            Sezione& s = c.sezioni.back();
            s.righe.push_back(leggiRiga(riga));
            if (!s.righe.back().nome.isEmpty())
                s.indice.insert(indice(s.righe.back().nome), int(s.righe.size() - 1));
        }
    }
    return c;
}

QByteArray testo(const Contenuto& c) {
    QString t;
    for (const auto& r : c.prima) t += r.testo + '\n';
    for (const auto& s : c.sezioni) {
        t += s.intestazione + '\n';
        for (const auto& r : s.righe) t += r.testo + '\n';
    }
    return t.toUtf8();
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

// The folder of the hive, made (mode 0700) when missing.
bool cartellaPronta(const QString& cartella) {
    if (QFileInfo(cartella).isDir()) return true;
    if (!QDir().mkpath(cartella)) return false;
    ::chmod(QFile::encodeName(cartella).constData(), 0700);
    return true;
}

// Writes the whole file to a temporary name beside it (mode 0600), then
// renames it into place.
bool salva(const QString& percorso, const QByteArray& dati) {
    QByteArray modello = QFile::encodeName(percorso) + ".XXXXXX";
    const int fd = ::mkstemp(modello.data());
    if (fd < 0) return false;
    const bool scritto = scriviTutto(fd, dati) && ::fsync(fd) == 0;
    const bool chiuso = ::close(fd) == 0;
    if (!scritto || !chiuso ||
        ::rename(modello.constData(), QFile::encodeName(percorso).constData()) != 0) {
        ::unlink(modello.constData());
        return false;
    }
    ContaScrittura();
    return true;
}

// Writers of one hive take turns: each holds the lock of its folder from
// reading the file to renaming the new one into place, so no change made
// by another program between the two is written over. A writer that does
// not let go within two seconds is not waited for.
class TurnoDiScrittura {
public:
    explicit TurnoDiScrittura(const QString& cartella)
        : fd_(::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        for (int i = 0; fd_ >= 0 && i < 200; ++i) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
            ::usleep(10000);
        }
    }
    ~TurnoDiScrittura() {
        if (fd_ >= 0) ::close(fd_);
    }
    TurnoDiScrittura(const TurnoDiScrittura&) = delete;
    TurnoDiScrittura& operator=(const TurnoDiScrittura&) = delete;

private:
    int fd_;
};

// Each hive's copy in memory, by path.
struct Copia {
    CopiaFile file;
    Contenuto contenuto;
};

Copia& aggiornata(const QString& percorso) {
    static QHash<QString, Copia> copie;
    Copia& c = copie[percorso];
    if (c.file.Aggiorna(percorso))
        c.contenuto = c.file.Esito() == EsitoLettura::Letto ? analizza(c.file.Dati()) : Contenuto();
    return c;
}

bool leggibile(const Copia& c) {
    return c.file.Esito() == EsitoLettura::Letto || c.file.Esito() == EsitoLettura::Assente;
}

const Sezione* trovaSezione(const Contenuto& c, const QString& chiave) {
    const auto i = c.indice.constFind(indice(chiave));
    return i == c.indice.cend() ? nullptr : &c.sezioni[*i];
}

Sezione& sezioneCreata(Contenuto& c, const QString& chiave) {
    if (const auto i = c.indice.constFind(indice(chiave)); i != c.indice.cend())
        return c.sezioni[*i];
    c.sezioni.push_back(
        {QStringLiteral("[") + chiave.trimmed() + QStringLiteral("]"), chiave.trimmed(), {}, {}});
    c.indice.insert(indice(chiave), int(c.sezioni.size() - 1));
    return c.sezioni.back();
}

// The hive's new text written into place; the copy follows the file, or is
// read again when the write failed.
bool registra(const QString& percorso, Copia& c) {
    const QByteArray dati = testo(c.contenuto);
    if (dati.size() <= kMassimoFileImpostazioni && salva(percorso, dati)) {
        c.file.Scritto(percorso, dati);
        return true;
    }
    c.file.Dimentica();
    return false;
}

}  // namespace

bool Alveare::EsisteChiave(const QString& chiave) const {
    bool esiste = false;
    const Copia& c = aggiornata(percorso_);
    const QString k = chiave.trimmed();
    for (const auto& s : c.contenuto.sezioni)
        if (stessoNome(s.chiave, k) || s.chiave.startsWith(k + '\\', Qt::CaseInsensitive)) {
            esiste = true;
            break;
        }
    AvvisaFileFuoriLimite();
    return esiste;
}

std::optional<ValoreRegistro> Alveare::Leggi(const QString& chiave, const QString& nome) const {
    std::optional<ValoreRegistro> v;
    const Copia& c = aggiornata(percorso_);
    if (const Sezione* s = trovaSezione(c.contenuto, chiave)) {
        const auto i = s->indice.constFind(indice(nome));
        if (i != s->indice.cend()) v = valoreDi(s->righe[*i].valore);
    }
    AvvisaFileFuoriLimite();
    return v;
}

bool Alveare::CreaChiave(const QString& chiave) {
    if (solaLettura_) return false;
    const QString cartella = QFileInfo(percorso_).absolutePath();
    if (!cartellaPronta(cartella)) return false;
    bool fatto = false;
    {
        TurnoDiScrittura turno(cartella);
        Copia& c = aggiornata(percorso_);
        if (leggibile(c)) {
            if (trovaSezione(c.contenuto, chiave)) {
                fatto = true;
            } else {
                sezioneCreata(c.contenuto, chiave);
                fatto = registra(percorso_, c);
            }
        }
    }
    AvvisaFileFuoriLimite();
    return fatto;
}

bool Alveare::Scrivi(const QString& chiave, const QString& nome, const ValoreRegistro& valore) {
    if (solaLettura_) return false;
    const QString cartella = QFileInfo(percorso_).absolutePath();
    if (!cartellaPronta(cartella)) return false;
    QString dato;
    if (const auto* n = std::get_if<qint32>(&valore))
        dato = QStringLiteral("dword:") + QString::number(*n);
    else
        dato = QStringLiteral("sz:") + codificaTesto(std::get<QString>(valore));
    bool fatto = false;
    {
        TurnoDiScrittura turno(cartella);
        Copia& c = aggiornata(percorso_);
        if (leggibile(c)) {
            Sezione& s = sezioneCreata(c.contenuto, chiave);
            const auto i = s.indice.constFind(indice(nome));
            Riga* esistente = i == s.indice.cend() ? nullptr : &s.righe[*i];
            const QString decodificato = esistente ? esistente->nome : nome.trimmed();
            Riga nuova{codificaNome(decodificato) + '=' + dato, decodificato, dato};
            if (nuova.testo.toUtf8().size() > kMassimaRigaImpostazioni) {
                // A line the next start could not read is not written.
                c.file.Dimentica();
            } else if (esistente && esistente->testo == nuova.testo) {
                fatto = true;  // the value is already there: nothing changes
            } else {
                if (esistente) {
                    *esistente = nuova;
                } else {
                    s.righe.push_back(nuova);
                    s.indice.insert(indice(decodificato), int(s.righe.size() - 1));
                }
                fatto = registra(percorso_, c);
            }
        }
    }
    AvvisaFileFuoriLimite();
    return fatto;
}

Alveare HKCU() {
    return Alveare(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/Vobra/hkcu.ini"),
                   false);
}

Alveare HKLM() { return Alveare(CartellaProgramma() + QStringLiteral("/hklm.ini"), true); }

}  // namespace win
