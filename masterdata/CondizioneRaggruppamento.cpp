#include "masterdata/CondizioneRaggruppamento.h"

QString CondizioneRaggruppamento(qint32 raggruppamentoID) {
    const QString n = QString::number(raggruppamentoID);
    return QStringLiteral(
               "(GruppoID IN (SELECT GruppoID FROM T_RaggruppamentiRighe WHERE RaggruppamentoID = "
               "%1 "
               "AND GruppoID <> 0) OR SottogruppoID IN (SELECT SottogruppoID FROM "
               "T_RaggruppamentiRighe WHERE RaggruppamentoID = %1 AND SottogruppoID <> 0))")
        .arg(n);
}
