/*
 * Stores a child row in three steps: find it if it has an ID, check that its name is free under
 * the parent, then edit or add it. The duplicate check runs before Edit or AddNew, so a refused
 * name leaves no write begun.
 */
#include "masterdata/VoceFiglia.h"

#include "startup/NomiUguali.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

qint32 ScriviVoceFiglia(const jet::RecordsetPtr& rsp, qint32 ID, const QString& Desc,
                        const QString& campoPadre, qint32 padre) {
    jet::Recordset& rs = *rsp;
    if (ID != 0 && !TrovaID(rsp, ID)) return 0;
    // A row that keeps its name and parent makes no new pair.
    if (ID == 0 || NzStr(rs.Fields("Desc").Value()) != Desc ||
        rs.Fields(campoPadre).Value().toInt() != padre)
        ControllaNomeLibero({rs.Name(), QStringLiteral("Desc"), campoPadre, padre}, Desc, ID);
    if (ID != 0)
        rs.Edit();
    else
        rs.AddNew();
    try {
        rs.Fields("Desc") = Desc;
        rs.Fields(campoPadre) = padre;
        rs.Update();
    } catch (...) {
        // The recordset is shared: a pending edit would reach its next user.
        rs.AnnullaModifica();
        throw;
    }
    // After AddNew the current row is not the new one until the bookmark moves there; the ID is
    // then read from column 0.
    rs.setBookmark(rs.LastModified());
    return rs.Fields(0).Value().toInt();
}
