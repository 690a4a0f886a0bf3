// The schema of the program's archives: the master archive's catalogue and
// what it was before the upgrade to 51. The upgrade adds tables and an index,
// which an archive of the previous layout simply lacks, and adds a column to
// two tables: the engine writes that column's definition into the table's
// own, after a comma and a blank, so the table's definition of before is its
// master's without it.

#include "startup/SchemaArchivio.h"

#include <QRegularExpression>

#include "archives/ManArcConfig.h"
#include "startup/AggiornamentoArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"

namespace {

// The definitions of a catalogue as they were before the upgrade's columns.
QVector<jet::VoceCatalogo> PrimaDelleColonne(QVector<jet::VoceCatalogo> catalogo) {
    static const QRegularExpression alter(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\S+)\\s+ADD\\s+(?:COLUMN\\s+)?(.*?)[\\s;]*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QStringList& istruzioni = IstruzioniAggiornamento51();
    for (auto i = istruzioni.crbegin(); i != istruzioni.crend(); ++i) {
        const auto m = alter.match(*i);
        if (!m.hasMatch()) continue;
        const QString colonna = QStringLiteral(", ") + m.captured(2);
        for (jet::VoceCatalogo& v : catalogo) {
            if (v.Tipo != QLatin1String("table") ||
                v.Nome.compare(m.captured(1), Qt::CaseInsensitive) != 0)
                continue;
            const qsizetype p = v.SQL.lastIndexOf(colonna);
            if (p >= 0) v.SQL.remove(p, colonna.size());
        }
    }
    return catalogo;
}

}  // namespace

const jet::SchemaArchivi& SchemaDelProgramma() {
    // Made once, by whichever thread asks first; a failed reading is tried
    // again at the next call.
    static const jet::SchemaArchivi schema = [] {
        const QString nome = ManArcConfig().db_master.trimmed();
        const QString master =
            PercorsoCompleto(nome.isEmpty() ? QStringLiteral("master.db") : nome);
        QVector<jet::VoceCatalogo> catalogo;
        if (!jet::LeggiCatalogo(master, &catalogo, jet::RigheCatalogo))
            throw Errore(53, QStringLiteral("Impossibile trovare il file: ") + master);
        jet::SchemaArchivi s;
        for (const jet::VoceCatalogo& v : catalogo) s.Aggiungi(v);
        for (const jet::VoceCatalogo& v : PrimaDelleColonne(catalogo)) s.Aggiungi(v);
        return s;
    }();
    return schema;
}
