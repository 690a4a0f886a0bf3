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
#include <QVector>
#include <cerrno>

#include "platform/FileSostitutivo.h"
#include "platform/win/Cartelle.h"
#include "platform/win/LetturaImpostazioni.h"

namespace win {

namespace {

// A hive as its bytes and where its lines and sections lie in them. Nothing
// is decoded until a value is asked for: a hive of years holds thousands of
// values, of which a start reads a few dozen.
struct Riga {
    qsizetype inizio;  // first byte
    qsizetype fine;    // the "\n" that ends it, or the end of the file
};

struct Sezione {
    QString chiave;          // the key path its header names
    qsizetype intestazione;  // its header line
    qsizetype ultima;        // its last line (the header when it has none)
    // Hash of the folded name → the first line with a name of that hash;
    // made at the first look.
    mutable std::optional<QHash<quint64, qsizetype>> nomi;
};

struct Contenuto {
    QByteArray dati;
    QVector<Riga> righe;
    QVector<Sezione> sezioni;
    QHash<QString, int> indice;  // folded key path → its first section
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

// The key of a key path in the index: paths match ignoring case.
QString indice(const QString& chiave) { return chiave.trimmed().toCaseFolded(); }

// The key of a value's name: its folded UTF-8, names matching ignoring case.
QByteArray indiceNome(const QString& nome) { return nome.trimmed().toCaseFolded().toUtf8(); }

bool spazio(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

QByteArrayView senzaSpazi(QByteArrayView t) {
    while (!t.isEmpty() && spazio(t.front())) t = t.sliced(1);
    while (!t.isEmpty() && spazio(t.back())) t.chop(1);
    return t;
}

QByteArrayView testoRiga(const Contenuto& c, qsizetype i) {
    const Riga& r = c.righe[i];
    return QByteArrayView(c.dati).sliced(r.inizio, r.fine - r.inizio);
}

// The name as written and the text after the first "=" that no backslash
// escapes, both trimmed, when the line is a value's.
bool parti(QByteArrayView riga, QByteArrayView& nome, QByteArrayView& valore) {
    const QByteArrayView t = senzaSpazi(riga);
    if (t.isEmpty() || t.front() == ';') return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == '\\') {
            ++i;
        } else if (t[i] == '=') {
            if (i == 0) return false;
            nome = senzaSpazi(t.first(i));
            valore = senzaSpazi(t.sliced(i + 1));
            return true;
        }
    }
    return false;
}

QString nomeDecodificato(QByteArrayView nome) {
    return decodifica(QString::fromUtf8(nome.data(), nome.size()));
}

// A name of plain letters, digits and signs is its own key once lower-cased;
// any other is decoded and folded first.
bool semplice(QByteArrayView nome) {
    for (char c : nome)
        if (uchar(c) >= 0x80 || c == '\\') return false;
    return true;
}

QByteArray indiceDi(QByteArrayView nome) {
    if (!semplice(nome)) return indiceNome(nomeDecodificato(nome));
    QByteArray k(nome.data(), nome.size());
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return k;
}

// FNV-1a of a key, lower-casing as it goes (a no-op on a folded key).
quint64 hashDi(QByteArrayView k) {
    quint64 h = 14695981039346656037ULL;
    for (char c : k) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        h = (h ^ uchar(c)) * 1099511628211ULL;
    }
    return h;
}

quint64 hashNome(QByteArrayView nome) {
    return semplice(nome) ? hashDi(nome) : hashDi(indiceDi(nome));
}

Contenuto analizza(QByteArray dati) {
    Contenuto c;
    c.dati = std::move(dati);
    qsizetype p = c.dati.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (p < c.dati.size()) {
        qsizetype f = c.dati.indexOf('\n', p);
        if (f < 0) f = c.dati.size();
        const qsizetype i = c.righe.size();
        c.righe.push_back({p, f});
        const QByteArrayView t = senzaSpazi(testoRiga(c, i));
        if (t.startsWith('[')) {
            const qsizetype chiusa = t.lastIndexOf(']');
            const QByteArrayView nome = chiusa < 0 ? t.sliced(1) : t.sliced(1, chiusa - 1);
            c.sezioni.push_back({QString::fromUtf8(nome.data(), nome.size()).trimmed(), i, i, {}});
            c.indice.insert(indice(c.sezioni.back().chiave), int(c.sezioni.size() - 1));
        } else if (!c.sezioni.isEmpty()) {
            c.sezioni.back().ultima = i;
        }
        p = f + 1;
    }
    return c;
}

const Sezione* trovaSezione(const Contenuto& c, const QString& chiave) {
    const auto i = c.indice.constFind(indice(chiave));
    return i == c.indice.cend() ? nullptr : &c.sezioni[*i];
}

// The section's first line of that name, -1 when none.
qsizetype trovaRiga(const Contenuto& c, const Sezione& s, const QString& nome) {
    QByteArrayView n, v;
    if (!s.nomi) {
        s.nomi.emplace();
        s.nomi->reserve(s.ultima - s.intestazione);
        for (qsizetype i = s.ultima; i > s.intestazione; --i)
            if (parti(testoRiga(c, i), n, v)) s.nomi->insert(hashNome(n), i);
    }
    const QByteArray k = indiceNome(nome);
    const qsizetype i = s.nomi->value(hashDi(k), -1);
    if (i < 0 || (parti(testoRiga(c, i), n, v) && indiceDi(n) == k)) return i;
    // Two names of one hash: the first of this name, line by line.
    for (qsizetype j = s.intestazione + 1; j <= s.ultima; ++j)
        if (parti(testoRiga(c, j), n, v) && indiceDi(n) == k) return j;
    return -1;
}

// The bytes with [da, a) replaced by `testo`.
QByteArray sostituito(const QByteArray& dati, qsizetype da, qsizetype a, const QByteArray& testo) {
    QByteArray r;
    r.reserve(dati.size() - (a - da) + testo.size());
    r.append(QByteArrayView(dati).first(da));
    r.append(testo);
    r.append(QByteArrayView(dati).sliced(a));
    return r;
}

// The bytes with the line `riga` added after the line `dopo` (the end of
// the file for -1), each line ending in "\n".
QByteArray aggiunto(const Contenuto& c, qsizetype dopo, const QByteArray& riga) {
    const qsizetype fine = dopo < 0 ? c.dati.size() : c.righe[dopo].fine;
    if (fine < c.dati.size()) return sostituito(c.dati, fine + 1, fine + 1, riga + '\n');
    const bool aCapo = c.dati.isEmpty() || c.dati.endsWith('\n');
    return sostituito(c.dati, fine, fine, (aCapo ? QByteArray() : QByteArray("\n")) + riga + '\n');
}

// The folder of the hive, made (mode 0700) when missing.
bool cartellaPronta(const QString& cartella) {
    if (QFileInfo(cartella).isDir()) return true;
    if (!QDir().mkpath(cartella)) return false;
    ::chmod(QFile::encodeName(cartella).constData(), 0700);
    return true;
}

// Writes the whole file to a temporary name beside it (mode 0600), synced,
// then renames it into place (platform/FileSostitutivo.h). A failure is told
// once, and the file stays as it was.
bool salva(const QString& percorso, const QByteArray& dati) {
    FileSostitutivo nuovo(percorso,
                          QLatin1Char('.') + QFileInfo(percorso).fileName() + QLatin1Char('.'));
    int e = nuovo.fd() < 0 ? nuovo.ErroreCreazione() : nuovo.Scrivi(dati.constData(), dati.size());
    if (!e) {
        DataPrimaDelTic(nuovo.fd());
        e = nuovo.Concludi(0600);
    }
    if (!e) e = nuovo.Sostituisci();
    if (e) {
        ScritturaImpostazioniFallita(percorso, e);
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
        c.contenuto =
            analizza(c.file.Esito() == EsitoLettura::Letto ? c.file.Dati() : QByteArray());
    return c;
}

bool leggibile(const Copia& c) {
    return c.file.Esito() == EsitoLettura::Letto || c.file.Esito() == EsitoLettura::Assente;
}

// The hive's new bytes written into place, and kept as its copy.
bool registra(const QString& percorso, Copia& c, QByteArray dati) {
    if (dati.size() > kMassimoFileImpostazioni || !salva(percorso, dati)) return false;
    c.file.Scritto(percorso, dati);
    c.contenuto = analizza(std::move(dati));
    return true;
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
        const qsizetype i = trovaRiga(c.contenuto, *s, nome);
        QByteArrayView n, testo;
        if (i >= 0 && parti(testoRiga(c.contenuto, i), n, testo))
            v = valoreDi(QString::fromUtf8(testo.data(), testo.size()));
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
        if (leggibile(c))
            fatto = trovaSezione(c.contenuto, chiave) ||
                    registra(percorso_, c,
                             aggiunto(c.contenuto, -1, ('[' + chiave.trimmed() + ']').toUtf8()));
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
        const Contenuto& t = c.contenuto;
        const Sezione* s = leggibile(c) ? trovaSezione(t, chiave) : nullptr;
        const qsizetype i = s ? trovaRiga(t, *s, nome) : -1;
        // An existing value keeps the spelling of its name.
        QByteArrayView scritto, vecchio;
        const QString decodificato = i >= 0 && parti(testoRiga(t, i), scritto, vecchio)
                                         ? nomeDecodificato(scritto)
                                         : nome.trimmed();
        const QByteArray riga = (codificaNome(decodificato) + '=' + dato).toUtf8();
        if (!leggibile(c) || riga.size() > kMassimaRigaImpostazioni) {
            // Not over a file that was not read, nor a line the next start
            // could not read.
        } else if (i >= 0) {
            // The line's own end of line ("\r\n" too) stays.
            const Riga& r = t.righe[i];
            const qsizetype fine =
                r.fine > r.inizio && t.dati[r.fine - 1] == '\r' ? r.fine - 1 : r.fine;
            fatto = QByteArrayView(t.dati).sliced(r.inizio, fine - r.inizio) == riga ||
                    registra(percorso_, c, sostituito(t.dati, r.inizio, fine, riga));
        } else if (s) {
            fatto = registra(percorso_, c, aggiunto(t, s->ultima, riga));
        } else {
            fatto = registra(percorso_, c,
                             aggiunto(t, -1, ('[' + chiave.trimmed() + "]\n").toUtf8() + riga));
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
