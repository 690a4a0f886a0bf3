// The sort terms of a register column. A Field comes from the archive's
// T_GRID, which may be someone else's file: only a column Q_Mov really has
// reaches SQL, and quoted.
#include "platform/errore.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/OrdinamentoColonna.h"
#include "startup/DatiArchivio.h"

namespace {

// Q_Mov's column named so (case ignored), as the view spells it; "" when none.
QString ColonnaQMov(const QString& campo) {
    const jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT * FROM [Q_Mov] LIMIT 0"), jet::dbOpenSnapshot);
    for (const jet::FieldInfo& f : rs->FieldInfos())
        if (f.Name.compare(campo, Qt::CaseInsensitive) == 0) return f.Name;
    return QString();
}

QString Identificatore(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

}  // namespace

QString OrdinamentoColonna(short indice) {
    if (indice < 0 || indice > NrColonne)
        throw Errore(9, QStringLiteral("Indice non incluso nell'intervallo"));
    const ColonnaGriglia& c = ColonneGriglia[indice];
    const auto chiave = [&c](const char* k) {
        return c.name.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
    };
    if (chiave(ChiaviGriglia::Giorno)) return QStringLiteral("[dta]");
    if (chiave(ChiaviGriglia::Gruppo)) return QStringLiteral("[gruppo],[sottogruppo]");
    if (chiave(ChiaviGriglia::Entrata)) return QStringLiteral("[usc],[ent]");
    if (chiave(ChiaviGriglia::Uscita)) return QStringLiteral("[ent],[usc]");
    const QString colonna = ColonnaQMov(c.Field);
    if (colonna.isEmpty()) jet::Solleva(jet::err::ColonnaSconosciuta, c.Field);
    return Identificatore(colonna);
}
