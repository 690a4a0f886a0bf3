#pragma once
// CFG rows on a table recordset whose index is on dsc, raising their errors:
// for callers that keep several writes in one transaction.

#include <QString>

#include "platform/jet/jet.h"

bool LeggiConfManArc(const jet::RecordsetPtr& rs, const QString& chiave, QString& testo,
                     double& numero);
void ScriviConfManArc(const jet::RecordsetPtr& rs, const QString& chiave, const QString& testo,
                      double numero);

// One CFG row through a table recordset whose index is on dsc.
bool bConfRead(const jet::RecordsetPtr& rs, const QString& chiave, QString& testo, double& numero);
void ConfWriteManArc(const jet::RecordsetPtr& rs, const QString& chiave, const QString& testo,
                     double numero);
