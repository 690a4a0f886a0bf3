#include "masterdata/CreaGruppi.h"

#include <QStringList>

#include "startup/DatiArchivio.h"

namespace {

QStringList NomiLista(const QString& lista) {
    QStringList nomi;
    if (lista.isEmpty()) return nomi;
    for (const QString& pezzo : (lista + QLatin1Char(',')).split(QLatin1Char(','))) {
        const QString nome = pezzo.trimmed();
        if (nome.isEmpty()) break;
        nomi << nome;
    }
    return nomi;
}

}  // namespace

void CreaGruppi(short tipo, const QString& nome, const QString& lista) {
    TDatiArchivio& d = DatiArchivio();
    jet::Database& db = *d.DbArchivio;
    const QStringList nomi = NomiLista(lista);

    // Names compare without regard to case (the column's collation).
    qint32 gruppoID = 0;
    {
        jet::RecordsetPtr rs = db.OpenRecordset(
            QStringLiteral("SELECT GruppoID FROM T_Gruppi WHERE [Desc]=? ORDER BY GruppoID"),
            jet::dbOpenSnapshot, {nome});
        if (!rs->Eof()) gruppoID = rs->Fields(0).Value().toInt();
        rs->Close();
    }
    if (gruppoID == 0) {
        jet::Recordset& g = *d.rsGruppi;
        try {
            g.AddNew();
            g.Fields("Desc") = nome;
            g.Fields("tpo") = tipo;
            g.Update();
        } catch (...) {
            if (g.EditMode() != jet::dbEditNone) g.CancelUpdate();
            throw;
        }
        g.setBookmark(g.LastModified());
        gruppoID = g.Fields("GruppoID").Value().toInt();
    }

    jet::Recordset& s = *d.rsSottogruppi;
    for (const QString& sotto : nomi) {
        jet::RecordsetPtr c = db.OpenRecordset(
            QStringLiteral("SELECT SottogruppoID FROM T_Sottogruppi WHERE GruppoID=? AND [Desc]=?"),
            jet::dbOpenSnapshot, {gruppoID, sotto});
        const bool esiste = !c->Eof();
        c->Close();
        if (esiste) continue;
        try {
            s.AddNew();
            s.Fields("Desc") = sotto;
            s.Fields("GruppoID") = gruppoID;
            s.Update();
        } catch (...) {
            if (s.EditMode() != jet::dbEditNone) s.CancelUpdate();
            throw;
        }
    }
}

void CreaGruppi(std::span<const CategoriaPredefinita> lista) {
    for (const CategoriaPredefinita& c : lista)
        CreaGruppi(c.Tipo, QString::fromUtf8(c.Nome), QString::fromUtf8(c.Sottocategorie));
}

void CreaCategorieUso(QChar uso, int settore) {
    if (uso == QLatin1Char('A')) {
        CreaGruppi(ListaAttivita());
        CreaGruppi(ListaSettore(settore));
    } else {
        CreaGruppi(ListaFamiglia());
    }
}
