// The column layout applied to the register grid and its sort menu, and the
// configurable part of it written back to T_GRID.
#include <QAction>

#include "platform/grid/F1Book.h"
#include "register/ColonneGriglia.h"
#include "register/ConfigGriglia.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"

// Moves the column layout held in ColonneGriglia two ways: into the archive's T_GRID rows, and
// onto the grid with its sort menu. Saving updates existing rows only, so a descriptor whose name
// is not found is passed over. Applying clears the menu before filling it again.
void SalvaConfigGriglia() {
    jet::Database& db = *DatiArchivio().DbArchivio;
    jet::Transazione t(db);
    jet::RecordsetPtr rs =
        db.OpenRecordset(QStringLiteral("select * from T_GRID"), jet::dbOpenDynaset);
    for (short i = 1; i <= NrColonne; ++i) {
        const ColonnaGriglia& c = ColonneGriglia[i];
        if (!c.userconfig) continue;
        // The key is bound: a key holding quotes finds its own row.
        rs->FindFirst(QStringLiteral("name=?"), {c.name});
        if (rs->NoMatch()) continue;
        rs->Edit();
        rs->Fields("Caption") = c.Caption;
        rs->Fields("Column") = c.Column;
        rs->Fields("visible") = c.visible;
        rs->Fields("width") = c.width;
        rs->Update();
    }
    rs->Close();
    t.Commit();
}

void ApplicaConfigGriglia() {
    frmMain& f = frmMain::Istanza();
    F1Book* g = f.grd;

    // Elements whose text is no longer "Colonna" were filled by an earlier call; unloading them
    // keeps a column hidden since then out of the menu.
    for (short indice : f.IndiciMnuColonna()) {
        QAction* a = f.mnuColonna(indice);
        if (a->text() != QLatin1String("Colonna")) f.ScaricaMnuColonna(indice);
    }
    for (short indice : f.IndiciMnuColonna()) {
        QAction* a = f.mnuColonna(indice);
        a->setVisible(true);
        a->setProperty("Tag", QStringLiteral("-1"));
    }

    // Hidden columns count too: with columns 1, 2 and 5, the last one hidden, the grid gets 5
    // columns while UltimaColonnaVisibile ends at 2.
    short massima = 0;
    for (short i = 0; i <= NrColonne; ++i) massima = std::max(massima, ColonneGriglia[i].Column);
    g->UltimaColonna(massima);

    UltimaColonnaVisibile = 1;
    for (short i = 0; i <= NrColonne; ++i) {
        const ColonnaGriglia& c = ColonneGriglia[i];
        g->TitoloColonna(c.Column, c.Caption);
        g->ColonnaNascosta(c.Column, !c.visible);
        if (!c.visible) continue;
        UltimaColonnaVisibile = std::max(UltimaColonnaVisibile, c.Column);
        QAction* a = f.mnuColonna(c.Column);
        if (!a) a = f.CaricaMnuColonna(c.Column);
        a->setText(c.Desc);
        a->setProperty("Tag", QString::number(i));
        a->setVisible(true);
    }
    // Element 0, if present, was made visible by the reset above and is hidden again here.
    if (QAction* modello = f.mnuColonna(0)) modello->setVisible(false);
}
