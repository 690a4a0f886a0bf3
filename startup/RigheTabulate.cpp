/*
 * Appends one tab-separated line to the caller's bytes, so repeated calls build up a table.
 */
#include "startup/RigheTabulate.h"

#include "platform/grid/TestiSenzaFormule.h"
#include "startup/modUtil.h"

void AggiungiRigaTabulata(QByteArray& testo, const QVector<QVariant>& valori) {
    for (const QVariant& v : valori) {
        QString campo = NzStr(v);
        for (QChar& c : campo)
            if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
        if (v.typeId() == QMetaType::QString && !campo.isEmpty()) {
            testo += '"';
            testo += TestoSenzaFormula(campo).replace(u'"', QStringLiteral("\"\"")).toUtf8();
            testo += '"';
        } else {
            testo += campo.toUtf8();
        }
        // The TAB follows the last value too: three values give three TABs before the line end.
        testo += '\t';
    }
    testo += "\r\n";
}
