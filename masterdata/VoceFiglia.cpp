#include "masterdata/VoceFiglia.h"

#include "startup/modUtilKTV.h"

qint32 ScriviVoceFiglia(const jet::RecordsetPtr& rsp, qint32 ID, const QString& Desc,
                        const QString& campoPadre, qint32 padre) {
    jet::Recordset& rs = *rsp;
    if (ID != 0) {
        if (!TrovaID(rsp, ID)) return 0;
        rs.Edit();
    } else {
        rs.AddNew();
    }
    try {
        rs.Fields("Desc") = Desc;
        rs.Fields(campoPadre) = padre;
        rs.Update();
    } catch (...) {
        if (rs.IsOpen() && rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
        throw;
    }
    rs.setBookmark(rs.LastModified());
    return rs.Fields(0).Value().toInt();
}
