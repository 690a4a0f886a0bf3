// An archive's catalogue (sqlite_master) read before the engine parses it,
// and compared with the definitions the program's archives hold.
//
// The engine parses every definition of a catalogue as it opens a file, and
// a crafted one can take it down right there (a definition no statement
// makes, a virtual table whose module has faults of its own, a view named
// like a table of ours that leads the program's own queries elsewhere). So
// the rows are read here from the file's pages, as the file format lays
// them out: page 1 is the root of the catalogue's b-tree, its interior
// pages point to children, its leaves hold the rows, and a row longer than
// its page goes on in a chain of overflow pages. Every page number is
// checked against the file, no page is read twice, every cell and length
// is checked against its page, and no more pages and rows are read than a
// catalogue of ours can have.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <functional>

#include "platform/jet/cifrario.h"
#include "platform/jet/interno.h"

namespace jet {

namespace {

// Reads n bytes at a position of the file; false when they are not all there.
using LeggiByte = std::function<bool(qint64 posizione, char* dati, int n)>;

enum class Lettura { Letta, NonInChiaro, Danneggiata, Estranea };

// A catalogue of ours spans a few pages and rows of a few thousand bytes.
constexpr int kPagineMassime = 4096;
constexpr quint64 kRigaMassima = 1 << 20;
// Rows read past those of the program, to be named.
constexpr int kVociAggiunte = 64;

quint64 Be(const unsigned char* p, int n) {
    quint64 v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// A variable-length integer of the file format, within fine.
bool Varint(const unsigned char*& p, const unsigned char* fine, quint64* v) {
    quint64 r = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= fine) return false;
        const unsigned char b = *p++;
        if (i == 8) {
            *v = (r << 8) | b;
            return true;
        }
        r = (r << 7) | (b & 0x7f);
        if (!(b & 0x80)) break;
    }
    *v = r;
    return true;
}

class LettoreCatalogo {
public:
    LettoreCatalogo(LeggiByte leggi, qint64 dimensione, int massimo)
        : leggi_(std::move(leggi)), dimensione_(dimensione), massimo_(massimo) {}

    Lettura Leggi(QVector<VoceCatalogo>* voci) {
        QByteArray h(100, '\0');
        if (dimensione_ < 100 || !leggi_(0, h.data(), 100)) return Lettura::Danneggiata;
        if (!h.startsWith(QByteArray("SQLite format 3\0", 16))) return Lettura::NonInChiaro;
        const auto* u = reinterpret_cast<const unsigned char*>(h.constData());
        pagina_ = int(Be(u + 16, 2));
        if (pagina_ == 1) pagina_ = 65536;
        if (pagina_ < 512 || pagina_ > 65536 || (pagina_ & (pagina_ - 1)) != 0)
            return Lettura::Danneggiata;
        utile_ = pagina_ - u[20];
        if (utile_ < 480) return Lettura::Danneggiata;
        // Ours are UTF-8 (1), or new and empty (0), and keep a rollback
        // journal: a file in WAL mode could show the engine other pages.
        if (Be(u + 56, 4) > 1 || u[18] != 1 || u[19] != 1) return Lettura::Estranea;
        // The engine's own count, when its writer kept it, within the file.
        pagine_ = dimensione_ / pagina_;
        const quint64 contate = Be(u + 28, 4);
        if (contate > 0 && Be(u + 24, 4) == Be(u + 92, 4) && qint64(contate) < pagine_)
            pagine_ = qint64(contate);
        QVector<quint64> daLeggere{1};
        while (!daLeggere.isEmpty()) {
            const quint64 n = daLeggere.takeLast();
            QByteArray p;
            Lettura l = Pagina(n, &p);
            if (l == Lettura::Letta) l = Nodo(n, p, &daLeggere, voci);
            if (l != Lettura::Letta) return l;
        }
        return Lettura::Letta;
    }

    // The file's pages, once Leggi has read its header.
    qint64 Pagine() const { return pagine_; }

private:
    Lettura Pagina(quint64 n, QByteArray* p) {
        if (n == 0 || qint64(n) > pagine_ || lette_.contains(n)) return Lettura::Danneggiata;
        if (lette_.size() >= kPagineMassime) return Lettura::Estranea;
        lette_.insert(n);
        p->resize(pagina_);
        return leggi_(qint64(n - 1) * pagina_, p->data(), pagina_) ? Lettura::Letta
                                                                   : Lettura::Danneggiata;
    }

    // One page of the b-tree: its children queued, its rows read.
    Lettura Nodo(quint64 n, const QByteArray& p, QVector<quint64>* daLeggere,
                 QVector<VoceCatalogo>* voci) {
        const auto* d = reinterpret_cast<const unsigned char*>(p.constData());
        const int base = n == 1 ? 100 : 0;
        const bool foglia = d[base] == 0x0d;
        if (!foglia && d[base] != 0x05) return Lettura::Danneggiata;
        const int celle = int(Be(d + base + 3, 2));
        const int puntatori = base + (foglia ? 8 : 12);
        if (puntatori + 2 * celle > utile_) return Lettura::Danneggiata;
        if (!foglia) *daLeggere << Be(d + base + 8, 4);
        const unsigned char* fine = d + utile_;
        for (int i = 0; i < celle; ++i) {
            const int pos = int(Be(d + puntatori + 2 * i, 2));
            if (pos < puntatori + 2 * celle || pos >= utile_) return Lettura::Danneggiata;
            const unsigned char* c = d + pos;
            if (!foglia) {
                if (fine - c < 4) return Lettura::Danneggiata;
                *daLeggere << Be(c, 4);
                continue;
            }
            quint64 lunghezza = 0, rowid = 0;
            if (!Varint(c, fine, &lunghezza) || !Varint(c, fine, &rowid))
                return Lettura::Danneggiata;
            if (lunghezza > kRigaMassima || voci->size() >= massimo_) return Lettura::Estranea;
            QByteArray riga;
            Lettura l = Contenuto(c, fine, qint64(lunghezza), &riga);
            VoceCatalogo v;
            if (l == Lettura::Letta) l = Riga(riga, &v);
            if (l != Lettura::Letta) return l;
            voci->push_back(v);
        }
        return Lettura::Letta;
    }

    // A row's bytes: those on its page, then those of its overflow pages.
    Lettura Contenuto(const unsigned char* c, const unsigned char* fine, qint64 lunghezza,
                      QByteArray* riga) {
        const qint64 x = utile_ - 35;
        qint64 locale = lunghezza;
        if (lunghezza > x) {
            const qint64 m = (qint64(utile_ - 12) * 32 / 255) - 23;
            const qint64 k = m + (lunghezza - m) % (utile_ - 4);
            locale = k <= x ? k : m;
        }
        if (fine - c < locale + (locale < lunghezza ? 4 : 0)) return Lettura::Danneggiata;
        riga->append(reinterpret_cast<const char*>(c), qsizetype(locale));
        if (locale == lunghezza) return Lettura::Letta;
        quint64 prossima = Be(c + locale, 4);
        while (riga->size() < lunghezza) {
            QByteArray o;
            const Lettura l = Pagina(prossima, &o);
            if (l != Lettura::Letta) return l;
            const qint64 quanto = std::min<qint64>(lunghezza - riga->size(), utile_ - 4);
            riga->append(o.constData() + 4, qsizetype(quanto));
            prossima = Be(reinterpret_cast<const unsigned char*>(o.constData()), 4);
        }
        return Lettura::Letta;
    }

    // A record of five columns: type, name, tbl_name, rootpage, sql.
    static Lettura Riga(const QByteArray& riga, VoceCatalogo* v) {
        const auto* inizio = reinterpret_cast<const unsigned char*>(riga.constData());
        const unsigned char* fine = inizio + riga.size();
        const unsigned char* p = inizio;
        quint64 testa = 0;
        if (!Varint(p, fine, &testa) || testa > quint64(riga.size())) return Lettura::Danneggiata;
        const unsigned char* fineTesta = inizio + testa;
        const unsigned char* corpo = fineTesta;
        QVector<quint64> tipi;
        while (p < fineTesta && tipi.size() <= 5) {
            quint64 t = 0;
            if (!Varint(p, fineTesta, &t)) return Lettura::Danneggiata;
            tipi << t;
        }
        if (tipi.size() != 5) return Lettura::Estranea;
        QString testi[5];
        bool nullo[5] = {};
        qint64 numero = 0;
        for (int i = 0; i < 5; ++i) {
            const quint64 t = tipi[i];
            static const int kInteri[] = {0, 1, 2, 3, 4, 6, 8};
            if (t == 0) {
                nullo[i] = true;
            } else if (t >= 1 && t <= 6) {
                const int n = kInteri[t];
                if (fine - corpo < n) return Lettura::Danneggiata;
                quint64 u = Be(corpo, n);
                if (n < 8 && (corpo[0] & 0x80)) u |= ~quint64(0) << (8 * n);
                numero = qint64(u);
                corpo += n;
            } else if (t == 8 || t == 9) {
                numero = qint64(t - 8);
            } else if (t >= 13 && (t & 1)) {
                const quint64 n = (t - 13) / 2;
                if (quint64(fine - corpo) < n) return Lettura::Danneggiata;
                testi[i] = QString::fromUtf8(reinterpret_cast<const char*>(corpo), qsizetype(n));
                corpo += n;
            } else {
                return Lettura::Estranea;  // a real number, a blob, a reserved type
            }
            const bool testo = t >= 13;
            const bool atteso = i == 3 ? !testo && !nullo[i] : i == 4 ? testo || nullo[i] : testo;
            if (!atteso) return Lettura::Estranea;
        }
        v->Tipo = testi[0];
        v->Nome = testi[1];
        v->Tabella = testi[2];
        v->Radice = numero;
        v->SQL = testi[4];
        v->SenzaSQL = nullo[4];
        return Lettura::Letta;
    }

    LeggiByte leggi_;
    qint64 dimensione_;
    int massimo_;
    int pagina_ = 0;
    int utile_ = 0;
    qint64 pagine_ = 0;
    QSet<quint64> lette_;
};

// The catalogue as the engine gives it, for a file whose pages are read in
// clear only above its file (the engine's own decryption); rc the engine's
// code when it cannot give it, kCatalogoEstraneo for more rows than massimo.
void CatalogoDalMotore(sqlite3* db, int massimo, QVector<VoceCatalogo>* voci, int* rc) {
    sqlite3_stmt* s = nullptr;
    *rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master",
                             -1, &s, nullptr);
    while (*rc == SQLITE_OK && (*rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (voci->size() >= massimo) {
            *rc = kCatalogoEstraneo;
            break;
        }
        const auto testo = [s](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
        };
        voci->push_back({testo(0), testo(1), testo(2), sqlite3_column_int64(s, 3), testo(4),
                         sqlite3_column_type(s, 4) == SQLITE_NULL});
        *rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (*rc == SQLITE_DONE) *rc = SQLITE_OK;
}

// Read by a descriptor that never drops a lock of ours when it goes.
Lettura LeggiDalFile(const QString& percorso, QVector<VoceCatalogo>* catalogo, int massimo,
                     qint64* pagine = nullptr) {
    const DescrittoreFile d(percorso);
    const int fd = d.fd();
    if (fd < 0) return Lettura::Danneggiata;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Lettura::Danneggiata;
    LettoreCatalogo l(
        [fd](qint64 posizione, char* dati, int n) {
            return ::pread(fd, dati, size_t(n), off_t(posizione)) == ssize_t(n);
        },
        qint64(st.st_size), massimo);
    const Lettura esito = l.Leggi(catalogo);
    if (pagine) *pagine = l.Pagine();
    return esito;
}

}  // namespace

bool LeggiCatalogo(const QString& percorso, QVector<VoceCatalogo>* catalogo, int massimo) {
    return LeggiDalFile(percorso, catalogo, massimo) == Lettura::Letta;
}

EsitoCatalogo VerificaCatalogoFile(const QString& percorso, const SchemaArchivi& schema) {
    QVector<VoceCatalogo> catalogo;
    qint64 pagine = 0;
    switch (LeggiDalFile(percorso, &catalogo, schema.Voci(), &pagine)) {
        case Lettura::Letta:
            return schema.Estranee(catalogo, pagine).isEmpty() ? EsitoCatalogo::Ammesso
                                                               : EsitoCatalogo::Estraneo;
        case Lettura::Estranea:
            return EsitoCatalogo::Estraneo;
        case Lettura::NonInChiaro:
            return EsitoCatalogo::NonInChiaro;
        case Lettura::Danneggiata:
            break;
    }
    return EsitoCatalogo::Danneggiato;
}

int VerificaCatalogo(Connessione& c, const SchemaArchivi& schema, EsameCatalogo* esame) {
    // The engine's shared lock for the whole reading: a journal left by a
    // writer that died is rolled back first (when it belongs to the file),
    // and the code is checked on page 1. The statement parses nothing.
    int rc = sqlite3_exec(c.db, "BEGIN; PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_file* f = nullptr;
    sqlite3_int64 dimensione = 0;
    if (rc == SQLITE_OK &&
        (sqlite3_file_control(c.db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f ||
         !f->pMethods || f->pMethods->xFileSize(f, &dimensione) != SQLITE_OK))
        rc = SQLITE_CANTOPEN;
    // Rows besides the program's are read as well, a few, to be named.
    const int massimo = schema.Voci() + kVociAggiunte;
    QVector<VoceCatalogo> voci;
    qint64 pagine = 0;
    bool inForma = true;  // rows of a catalogue's form, within the bounds
    if (rc == SQLITE_OK) {
        LettoreCatalogo l(
            [f](qint64 posizione, char* dati, int n) {
                return f->pMethods->xRead(f, dati, n, posizione) == SQLITE_OK;
            },
            qint64(dimensione), massimo);
        switch (l.Leggi(&voci)) {
            case Lettura::Letta:
                pagine = l.Pagine();
                break;
            case Lettura::Estranea:
                rc = kCatalogoEstraneo;
                inForma = false;
                break;
            case Lettura::Danneggiata:
                rc = SQLITE_CORRUPT;
                break;
            case Lettura::NonInChiaro:
                // Decrypted above the file: the engine parses it, after the code.
                voci.clear();
                if (!c.cifrato) {
                    rc = SQLITE_NOTADB;
                } else {
                    CatalogoDalMotore(c.db, massimo, &voci, &rc);
                    inForma = rc != kCatalogoEstraneo;
                    pagine = dimensione / cifra::kPagina;
                }
                break;
        }
    }
    if (rc == SQLITE_OK || rc == kCatalogoEstraneo) {
        QVector<VoceEstranea> estranee = schema.Estranee(voci, pagine);
        if (!estranee.isEmpty()) rc = kCatalogoEstraneo;
        if (esame) {
            esame->ricostruibile = inForma && rc == kCatalogoEstraneo;
            for (const VoceEstranea& v : estranee)
                if (v.Perche != VoceEstranea::Motivo::Sconosciuta) esame->ricostruibile = false;
            esame->estranee = std::move(estranee);
        }
    }
    if (!sqlite3_get_autocommit(c.db)) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// --- the definitions admitted ---------------------------------------------------

namespace {

// The characters of a word as the engine reads them: ASCII letters and
// digits, "_", "$", and every character beyond ASCII.
bool Parola(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
           (u >= '0' && u <= '9') || u == '_' || u == '$';
}

bool Cifra(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The engine's blanks between words: no other character parts them.
bool Spazio(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\f' || u == '\r';
}

// The letters A to Z in lower case, every other character as it is: the
// engine compares names and keywords so.
QString MinuscoleAscii(QString s) {
    for (QChar& c : s)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return s;
}

// A definition as it compares: its words one blank apart, comments dropped,
// keywords and names in lower case (quoted names keep their quotes); strings,
// numbers and signs as written.
QString FormaConfrontabile(const QString& sql) {
    QStringList parole;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto chiusa = [&](QChar fine) {
        // From the quote at i to the one that closes it (doubled inside).
        qsizetype j = i + 1;
        while (j < n) {
            if (sql[j] == fine) {
                if (fine != QLatin1Char(']') && j + 1 < n && sql[j + 1] == fine) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    const auto segue = [&](qsizetype j, char a, char b) {
        return j + 1 < n && sql[j] == QLatin1Char(a) && sql[j + 1] == QLatin1Char(b);
    };
    while (i < n) {
        const QChar c = sql[i];
        if (Spazio(c)) {
            ++i;
        } else if (segue(i, '-', '-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
        } else if (segue(i, '/', '*')) {
            const qsizetype f = sql.indexOf(QLatin1String("*/"), i + 2);
            i = f < 0 ? n : f + 2;
        } else if (c == QLatin1Char('\'')) {
            const qsizetype f = chiusa(c);
            parole << sql.mid(i, f - i);
            i = f;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const qsizetype f = chiusa(c == QLatin1Char('[') ? QLatin1Char(']') : c);
            parole << MinuscoleAscii(sql.mid(i, f - i));
            i = f;
        } else if (Parola(c)) {
            qsizetype f = i;
            while (f < n && (Parola(sql[f]) || (Cifra(c) && sql[f] == QLatin1Char('.')))) ++f;
            parole << MinuscoleAscii(sql.mid(i, f - i));
            i = f;
        } else {
            static const char* const kDoppi[] = {"<>", "<=", ">=", "==", "!=", "||", "<<", ">>"};
            int l = 1;
            for (const char* d : kDoppi)
                if (segue(i, d[0], d[1])) l = 2;
            parole << sql.mid(i, l);
            i += l;
        }
    }
    return parole.join(QLatin1Char(' '));
}

QString Chiave(const VoceCatalogo& v) {
    return v.Tipo + QLatin1Char('\n') + MinuscoleAscii(v.Nome);
}

QString Forma(const VoceCatalogo& v) {
    return MinuscoleAscii(v.Tabella) + QLatin1Char('\n') +
           (v.SenzaSQL ? QStringLiteral("\x01") : FormaConfrontabile(v.SQL));
}

// The statistics tables the engine's ANALYZE makes, as it defines them.
const QVector<VoceCatalogo>& Statistiche() {
    static const QVector<VoceCatalogo> voci = [] {
        QVector<VoceCatalogo> v;
        for (const char* sql : {"CREATE TABLE sqlite_stat1(tbl,idx,stat)",
                                "CREATE TABLE sqlite_stat2(tbl,idx,sampleno,sample)",
                                "CREATE TABLE sqlite_stat3(tbl,idx,neq,nlt,ndlt,sample)",
                                "CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)"}) {
            const QString testo = QString::fromLatin1(sql);
            const QString nome =
                testo.section(QLatin1Char(' '), 2, 2).section(QLatin1Char('('), 0, 0);
            v.push_back({QStringLiteral("table"), nome, nome, 1, testo, false});
        }
        return v;
    }();
    return voci;
}

}  // namespace

void SchemaArchivi::Aggiungi(const VoceCatalogo& voce) {
    definizioni_[Chiave(voce)].insert(Forma(voce));
    nomi_.insert(MinuscoleAscii(voce.Nome));
}

int SchemaArchivi::Voci() const { return int(definizioni_.size() + Statistiche().size()); }

QVector<VoceEstranea> SchemaArchivi::Estranee(const QVector<VoceCatalogo>& catalogo,
                                              qint64 pagine) const {
    QVector<VoceEstranea> estranee;
    QSet<QString> visti;
    QHash<qint64, int> radici;  // a first page, and how many tables and indexes have it
    for (const VoceCatalogo& v : catalogo)
        if (v.Radice > 0) ++radici[v.Radice];
    for (const VoceCatalogo& v : catalogo) {
        using Motivo = VoceEstranea::Motivo;
        const QString chiave = Chiave(v);
        const auto it = definizioni_.constFind(chiave);
        // Tables and indexes have pages of their own, views and triggers none.
        const bool pagineProprie =
            v.Tipo == QLatin1String("table") || v.Tipo == QLatin1String("index");
        // A statistics table of the engine's, when it is none of the schema's.
        bool nota = it != definizioni_.constEnd();
        bool giusta = nota && it->contains(Forma(v));
        for (const VoceCatalogo& s : Statistiche())
            if (!nota && Chiave(s) == chiave) {
                nota = true;
                giusta = Forma(s) == Forma(v);
            }
        Motivo perche = Motivo::Sconosciuta;
        bool estranea = true;
        if (visti.contains(chiave))
            perche = Motivo::Ripetuta;
        else if (!giusta)
            perche = nota || nomi_.contains(MinuscoleAscii(v.Nome)) ? Motivo::Diversa
                                                                    : Motivo::Sconosciuta;
        else if (pagineProprie ? v.Radice < 1 || radici.value(v.Radice) > 1 ||
                                     (pagine > 0 && v.Radice > pagine)
                               : v.Radice != 0)
            perche = Motivo::Pagine;
        else
            estranea = false;
        if (estranea) estranee.push_back({v.Tipo, v.Nome, perche});
        visti.insert(chiave);
    }
    return estranee;
}

bool SchemaArchivi::Ammette(const QVector<VoceCatalogo>& catalogo, QString* estranea) const {
    const QVector<VoceEstranea> e = Estranee(catalogo);
    if (!e.isEmpty() && estranea) *estranea = e.first().Tipo + QLatin1Char(' ') + e.first().Nome;
    return e.isEmpty();
}

}  // namespace jet
