/*
 * Looks up and stores single settings rows, each a number and a text under a key, through a
 * recordset the caller has opened and indexed. One pair of functions lets errors out, so a caller
 * can undo a group of writes; the other pair wraps it and passes errors to GestioneErrore. A false
 * from the wrapped read therefore means either a missing key or a failure.
 */
#include "archives/ConfManArc.h"

#include "startup/modGenerale.h"
#include "startup/modUtil.h"

bool LeggiConfManArc(const jet::RecordsetPtr& rs, const QString& chiave, QString& testo,
                     double& numero) {
    rs->Seek(QStringLiteral("="), chiave);
    // Cleared before the match is tested, so a missing key gives "" and 0, not the caller's old
    // values.
    testo.clear();
    numero = 0;
    if (rs->NoMatch()) return false;
    numero = NzNum(rs->Fields("nVal").Value()).toDouble();
    testo = NzStr(rs->Fields("sVal").Value());
    return true;
}

void ScriviConfManArc(const jet::RecordsetPtr& rs, const QString& chiave, const QString& testo,
                      double numero) {
    rs->Seek(QStringLiteral("="), chiave);
    if (rs->NoMatch()) {
        rs->AddNew();
        rs->Fields("dsc") = chiave;
    } else {
        rs->Edit();
    }
    rs->Fields("nVal") = numero;
    rs->Fields("sVal") = testo;
    try {
        rs->Update();
    } catch (...) {
        // The pending add or edit is dropped before the error goes on, so the caller's recordset
        // is not left halfway through a row.
        rs->AnnullaModifica();
        throw;
    }
}

bool bConfRead(const jet::RecordsetPtr& rs, const QString& chiave, QString& testo, double& numero) {
    try {
        return LeggiConfManArc(rs, chiave, testo, numero);
    } catch (...) {
        GestioneErrore(QStringLiteral("ConfManArc!bConfRead"));
        return false;
    }
}

void ConfWriteManArc(const jet::RecordsetPtr& rs, const QString& chiave, const QString& testo,
                     double numero) {
    try {
        ScriviConfManArc(rs, chiave, testo, numero);
    } catch (...) {
        GestioneErrore(QStringLiteral("ConfManArc!ConfWriteManArc"));
    }
}
