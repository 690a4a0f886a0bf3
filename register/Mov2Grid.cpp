// One transaction into a row of the register grid, whatever the sort order;
// many appended at once.
#include "register/Mov2Grid.h"

#include <QHash>

#include "platform/grid/F1Book.h"
#include "register/ColonneGriglia.h"
#include "register/GrigliaMese.h"
#include "register/MovimentoSaldato.h"
#include "register/StatoRegistro.h"
#include "register/StiliRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

// The current record into the row: numbers for "NUM" columns, texts for the
// others; GRUPPO as the record holds it, transfer or not.
void Rec2Grid(jet::Recordset& rs, int riga) {
    F1Book* g = frmMain::Istanza().grd;
    for (short i = 0; i <= NrColonne; ++i) {
        const ColonnaGriglia& c = ColonneGriglia[i];
        const QVariant v = rs.Fields(c.Field).Value();
        if (c.type.compare(QLatin1String("NUM"), Qt::CaseInsensitive) == 0)
            g->NumeroCella(riga, c.Column, NzNum(v).toDouble());
        else
            g->TestoCella(riga, c.Column, TestoFormulaSicuro(NzStr(v)));
    }
    ColoraRigaSaldata(MovimentoSaldato(rs["sal"].Value()), riga);
    CorsivoGiroconto(NzNum(rs["Giroconto"].Value()).toDouble() != 0, riga);
}

}  // namespace

void Mov2Grid(short& riga, qint32 movID) {
    try {
        F1Book* g = frmMain::Istanza().grd;
        if (riga > NrRigheMese) {
            // The new-transaction line becomes the appended row: its marker
            // moves to the new last line.
            ScriviNuovoMov(false);
            ++NrRigheMese;
            riga = NrRigheMese;
            g->UltimaRiga(NrRigheMese + 1);
            ScriviNuovoMov(true);
        }
        jet::RecordsetPtr rsMese = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT * FROM [Q_Mov] WHERE MovID=?"), jet::dbOpenSnapshot, {movID});
        if (!rsMese->Eof()) Rec2Grid(*rsMese, riga);
        rsMese->Close();
        AutoLarghezzaColonnaGrd(g, -1);
    } catch (...) {
        GestioneErrore(QStringLiteral("Mov2Grid!Mov2Grid"));
    }
}

void AccodaMov2Grid(const QVector<qint32>& movID) {
    if (movID.isEmpty()) return;
    try {
        F1Book* g = frmMain::Istanza().grd;
        // The rows appended first, the new-transaction line's marker moved
        // once to the new last line.
        QHash<qint32, int> righe;
        qint32 primo = movID.first(), ultimo = movID.first();
        for (qint32 id : movID) {
            righe.insert(id, NrRigheMese + 1 + int(righe.size()));
            primo = std::min(primo, id);
            ultimo = std::max(ultimo, id);
        }
        ScriviNuovoMov(false);
        NrRigheMese = short(NrRigheMese + righe.size());
        g->UltimaRiga(NrRigheMese + 1);
        ScriviNuovoMov(true);
        // One statement for all of them: the view's seven joins are
        // prepared once, not once a row.
        jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT * FROM [Q_Mov] WHERE MovID BETWEEN ? AND ?"),
            jet::dbOpenSnapshot, {primo, ultimo});
        const int campoID = rs->IndiceCampo(QStringLiteral("MovID"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const auto riga = righe.constFind(rs->Fields(campoID).Value().toInt());
            if (riga != righe.constEnd()) Rec2Grid(*rs, *riga);
        }
        rs->Close();
        AutoLarghezzaColonnaGrd(g, -1);
    } catch (...) {
        GestioneErrore(QStringLiteral("modMov!Mov2Grid"));
    }
}
