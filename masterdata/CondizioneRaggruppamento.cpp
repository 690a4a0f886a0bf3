/*
 * Builds the grouping filter from one shared text with two placeholders, either writing the ID
 * into it or returning it with the values to bind.
 */
#include "masterdata/CondizioneRaggruppamento.h"

namespace {

// The condition with "?" standing for the grouping's ID, twice.
const QString& Testo() {
    static const QString t = QStringLiteral(
        "(GruppoID IN (SELECT GruppoID FROM T_RaggruppamentiRighe WHERE RaggruppamentoID = ? "
        "AND GruppoID <> 0) OR SottogruppoID IN (SELECT SottogruppoID FROM "
        "T_RaggruppamentiRighe WHERE RaggruppamentoID = ? AND SottogruppoID <> 0))");
    return t;
}

}  // namespace

QString CondizioneRaggruppamento(qint32 raggruppamentoID) {
    QString t = Testo();
    // The replace works on a copy and fills both placeholders, leaving the shared text intact for
    // later calls.
    return t.replace(QLatin1Char('?'), QString::number(raggruppamentoID));
}

CondizioneLegata CondizioneRaggruppamentoLegata(qint32 raggruppamentoID) {
    return {Testo(), {raggruppamentoID, raggruppamentoID}};
}
