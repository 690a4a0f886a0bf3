// Why the engine cannot open a damaged archive at all, told in place of its
// bare "malformed": pages cut off the end of the file, a page size in the
// header that the file does not have, or a list of tables and indexes that
// cannot be read. Nothing here mends: the repair needs all three.
//
// A plain file's header is read as it is: its page size (bytes 16-17, 1 for
// 65536) and, when the writer kept it (bytes 24-27 equal to 92-95), the
// number of its pages (bytes 28-31); then its catalogue's pages, as
// LeggiCatalogo reads them. A coded file's header is read through
// the engine, with the schema's errors set aside (writable_schema), so that
// the page count and the catalogue read even where the catalogue's rows do
// not parse.

#include <QFile>

#include "platform/jet/interno.h"

namespace jet {

namespace {

using Causa = ArchivioIrreparabile::Causa;

// The rows of a catalogue read at the most, whatever its archive.
constexpr int kRigheCatalogo = 100000;

quint32 Intero(const QByteArray& b, int da, int byte) {
    quint32 v = 0;
    for (int i = 0; i < byte; ++i) v = (v << 8) | quint8(b.at(da + i));
    return v;
}

[[noreturn]] void Irreparabile(Causa causa, const QString& percorso) {
    throw ArchivioIrreparabile(causa, DescrizioneErrore(err::Danneggiato) + QStringLiteral(" (") +
                                          percorso + QLatin1Char(')'));
}

// The header of a plain file against its size.
void DalleIntestazione(const QByteArray& inizio, qint64 dimensione, const QString& percorso) {
    qint64 pagina = Intero(inizio, 16, 2);
    if (pagina == 1) pagina = 65536;
    if (pagina < 512 || pagina > 65536 || (pagina & (pagina - 1)) != 0)
        Irreparabile(Causa::DimensionePagine, percorso);
    const qint64 pagine = Intero(inizio, 28, 4);
    if (pagine == 0 || Intero(inizio, 24, 4) != Intero(inizio, 92, 4)) return;
    if (pagine * pagina == dimensione) return;
    for (qint64 altra = 512; altra <= 65536; altra *= 2)
        if (pagine * altra == dimensione) Irreparabile(Causa::DimensionePagine, percorso);
    if (pagine * pagina > dimensione) Irreparabile(Causa::Troncato, percorso);
}

class Lettore {
public:
    Lettore(const QString& percorso, const QByteArray& codice) {
        const QByteArray p = QFile::encodeName(percorso);
        if (sqlite3_open_v2(p.constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            return;
        if (!codice.isEmpty()) sqlite3_key(db_, codice.constData(), int(codice.size()));
        ok_ =
            sqlite3_exec(db_, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr) == SQLITE_OK;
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

    qint64 Numero(const char* sql) {
        QList<QByteArray> v;
        return Righe(sql, &v) && !v.isEmpty() ? v.first().toLongLong() : -1;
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
    if (chiaro) DalleIntestazione(inizio, dimensione, percorso);
    // A plain catalogue whose pages cannot be read is not given to the
    // engine's parse at all.
    QVector<VoceCatalogo> catalogo;
    if (chiaro && !LeggiCatalogo(percorso, &catalogo, kRigheCatalogo))
        Irreparabile(Causa::Catalogo, percorso);
    QByteArray codice = chiaro ? QByteArray() : CodiceDaConnect(connect).toUtf8();
    if (!chiaro && codice.isEmpty()) return;
    Lettore l(percorso, codice);
    codice.fill('\0');
    if (!l.Aperto()) return;
    // A wrong code reads nothing at all: no cause to tell.
    const qint64 pagine = l.Numero("PRAGMA page_count");
    const qint64 pagina = l.Numero("PRAGMA page_size");
    if (pagine <= 0 || pagina <= 0) return;
    if (pagine * pagina > dimensione) Irreparabile(Causa::Troncato, percorso);
    QList<QByteArray> voci;
    if (!l.Righe("SELECT type, name FROM sqlite_master", &voci, 2))
        Irreparabile(Causa::Catalogo, percorso);
    // A row whose definition does not parse is set aside by the engine.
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
