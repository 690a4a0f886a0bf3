// Why the engine cannot open a damaged archive at all, told in place of its
// bare "malformed": pages cut off the end of the file, a page size in the
// header that the file does not have, or a list of tables and indexes that
// cannot be read. Nothing here mends: the repair needs all three.
//
// The header is read as it is: its page size (bytes 16-17, 1 for 65536) and,
// when the writer kept it (bytes 24-27 equal to 92-95), the number of its
// pages (bytes 28-31); a coded file's from its first page, decrypted here.
// A plain file's catalogue is then read from its pages, as LeggiCatalogo
// reads them, and then through the engine, which refuses it whole when
// any of its rows does not parse.

#include <QFile>

#include "platform/jet/cifrario.h"
#include "platform/jet/interno.h"

namespace jet {

namespace {

using Causa = ArchivioIrreparabile::Causa;

quint32 Intero(const QByteArray& b, int da, int byte) {
    quint32 v = 0;
    for (int i = 0; i < byte; ++i) v = (v << 8) | quint8(b.at(da + i));
    return v;
}

[[noreturn]] void Irreparabile(Causa causa, const QString& percorso) {
    throw ArchivioIrreparabile(causa, DescrizioneErrore(err::Danneggiato) + QStringLiteral(" (") +
                                          percorso + QLatin1Char(')'));
}

// The header against the file's size. A coded file's pages have the
// format's own size: only a page count beyond the file tells.
void DalleIntestazione(const QByteArray& inizio, qint64 dimensione, const QString& percorso,
                       bool cifrato) {
    qint64 pagina = Intero(inizio, 16, 2);
    if (pagina == 1) pagina = 65536;
    if (!cifrato && (pagina < 512 || pagina > 65536 || (pagina & (pagina - 1)) != 0))
        Irreparabile(Causa::DimensionePagine, percorso);
    if (cifrato) pagina = cifra::kPagina;
    const qint64 pagine = Intero(inizio, 28, 4);
    if (pagine == 0 || Intero(inizio, 24, 4) != Intero(inizio, 92, 4)) return;
    if (pagine * pagina == dimensione) return;
    for (qint64 altra = 512; !cifrato && altra <= 65536; altra *= 2)
        if (pagine * altra == dimensione) Irreparabile(Causa::DimensionePagine, percorso);
    if (pagine * pagina > dimensione) Irreparabile(Causa::Troncato, percorso);
}

// A coded file's first page decrypted with the code; false when it does not
// decrypt (another code, or the page itself damaged).
bool PrimaPaginaCifrata(const QString& percorso, const QByteArray& codice, QByteArray* pagina) {
    qint64 dimensione = 0;
    if (!LeggiInizioFile(percorso, cifra::kPagina, pagina, &dimensione) ||
        pagina->size() != cifra::kPagina)
        return false;
    cifra::Cifrario c;
    auto* b = reinterpret_cast<unsigned char*>(pagina->data());
    return c.Imposta(codice.constData(), int(codice.size()), b) && c.Decifra(b, 1);
}

class Lettore {
public:
    Lettore(const QString& percorso, const QByteArray& codice) {
        const QByteArray p = QFile::encodeName(percorso);
        ok_ = ApriMotore(p, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, &db_) == SQLITE_OK &&
              (codice.isEmpty() || ImpostaCodice(db_, "main", codice) == SQLITE_OK);
    }
    ~Lettore() { sqlite3_close_v2(db_); }
    Lettore(const Lettore&) = delete;
    Lettore& operator=(const Lettore&) = delete;

    bool Aperto() const { return ok_; }

    // The first value of each row; false when the statement fails.
    bool Righe(const QByteArray& sql, QList<QByteArray>* valori = nullptr, int colonne = 1) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            for (int i = 0; valori && i < colonne; ++i)
                *valori << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
        sqlite3_finalize(s);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

QByteArray Citata(const QByteArray& nome) {
    QByteArray q = nome;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

}  // namespace

void NominaDanno(const QString& percorso, const QString& connect) {
    QByteArray inizio;
    qint64 dimensione = 0;
    if (!LeggiInizioFile(percorso, 100, &inizio, &dimensione)) return;
    const bool chiaro =
        inizio.size() == 100 && inizio.startsWith(QByteArray("SQLite format 3\0", 16));
    // The code wiped however this ends.
    struct Codice {
        QByteArray b;
        ~Codice() { b.fill('\0'); }
    } codice{chiaro ? QByteArray() : CodiceDaConnect(connect).toUtf8()};
    if (!chiaro) {
        // A wrong code reads nothing at all: no cause to tell.
        QByteArray pagina;
        const bool letta = !codice.b.isEmpty() && PrimaPaginaCifrata(percorso, codice.b, &pagina);
        if (letta) inizio = pagina.left(100);
        pagina.fill('\0');
        if (!letta) return;
    }
    DalleIntestazione(inizio, dimensione, percorso, !chiaro);
    // A plain catalogue whose pages cannot be read is not given to the
    // engine's parse at all.
    QVector<VoceCatalogo> catalogo;
    if (chiaro && !LeggiCatalogo(percorso, &catalogo, RigheCatalogo))
        Irreparabile(Causa::Catalogo, percorso);
    Lettore l(percorso, codice.b);
    if (!l.Aperto()) return;
    QList<QByteArray> voci;
    if (!l.Righe("SELECT type, name FROM sqlite_master", &voci, 2))
        Irreparabile(Causa::Catalogo, percorso);
    // Every table and index of it has its columns.
    for (int i = 0; i + 1 < voci.size(); i += 2) {
        const QByteArray& tipo = voci[i];
        if (tipo != "table" && tipo != "index") continue;
        const QByteArray pragma = tipo == "table" ? "PRAGMA table_info(" : "PRAGMA index_info(";
        QList<QByteArray> colonne;
        if (!l.Righe(pragma + Citata(voci[i + 1]) + ')', &colonne) || colonne.isEmpty())
            Irreparabile(Causa::Catalogo, percorso);
    }
}

}  // namespace jet
